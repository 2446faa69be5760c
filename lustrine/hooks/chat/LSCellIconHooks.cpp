// The cell and item icon hooks: icons that the host sets by a row title or an
// account name, never by an image name the image-by-name hooks could see.
// After the host has laid such a view out, the hooks take its title or
// account, map it through fixed tables to a host image name and put the
// theme's icon into the view's image view. The settings-style rows also get
// the translucent cell colour of the page background feature.

#include "lustrine/hooks/chat/LSCellIconHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSIconHelpers.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <map>
#include <string>

const char lsThemedIconKey = 0;
const char lsThemedIconTitleKey = 0;
const char lsHostIconKey = 0;

namespace {

using NameTable = std::map<std::string, std::string, std::less<>>;

const std::string* lookup(const NameTable& table, std::string_view key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

bool hasText(const NSString* s) { return s && !s->view().empty(); }

NSString* labelText(UIView* view) {
    auto* label = objc::as<UILabel>(view);
    return label && hasText(label->text()) ? label->text() : nullptr;
}

/// The theme's icon for a host image name, trying the plain name, then the
/// name with ".png", then (unless `withScaleMark` is false) with "@3x".
Strong<UIImage> iconForName(const std::string& name, bool withScaleMark) {
    for (const char* suffix : {"", ".png", "@3x"}) {
        if (!withScaleMark && std::string_view(suffix) == "@3x") break;
        const Strong<NSString> spelling = NSStr(name + suffix);
        if (Strong<UIImage> icon = LSThemeIconForHostName(spelling.get())) return icon;
    }
    return nullptr;
}

Strong<UIImage> inOriginal(const Strong<UIImage>& image) {
    return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
}

BOOL gate() { return LSStartupReady() && LSThemingActive(); }

BOOL cellGate() { return gate() && LSSettings::shared()->themePageBgEnabled(); }

Strong<UIColor> cellColor() { return LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0); }

// --- settings-style cells

/// What the walk of a settings-style cell found: the last non-empty label
/// text and the last icon image view.
struct CellParts {
    NSString* title = nullptr;
    UIImageView* iconView = nullptr;
};

constexpr int kCellWalkDepth = 3;

/// Set while the cell hook itself shows a theme icon, so that the icon view's
/// hook does not take it for the host's image.
bool s_showingThemeIcon = false;

/// Walks the cell's tree to depth 3; with `clear`, every plain view on the
/// way (all but the page background view) is made transparent.
void walkCell(UIView* view, int depth, bool clear, CellParts& parts) {
    const std::string& iconWord = LSCellIconHostNameText(LSCellIconHostName::IconViewWord);
    for (const Strong<UIView>& s : view->subviews()) {
        UIView* v = s.get();
        if (NSString* text = labelText(v)) {
            parts.title = text;
            continue;
        }
        if (LSClassNameContains(v, iconWord)) {
            parts.iconView = objc::as<UIImageView>(v);
            continue;
        }
        // A round card's fill is the row's colour.
        if (objc::as<UIImageView>(v) || v->tag() == kLSRoundCardViewTag) continue;
        if (clear && v->tag() != kLSTableBackgroundTag) LSMakeTransparent(v);
        if (depth < kCellWalkDepth) walkCell(v, depth + 1, clear, parts);
    }
}

/// The theme icon for a row title, in always-original rendering; nil when
/// the wallet table has no row of that title or the theme no icon for it.
Strong<UIImage> walletIconForTitle(const NSString* title) {
    const std::string* name = title ? lookup(LSWalletRowIcons(), title->view()) : nullptr;
    return name ? inOriginal(iconForName(*name, false)) : nullptr;
}

/// The settings-style cell that holds `view`, or null.
UIView* enclosingSettingCell(UIView* view) {
    static const Class s_cell = LSHostClass(LSHostRole::SettingCell);
    if (!s_cell) return nullptr;
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (objc::object_isKindOfClass(v, s_cell)) return v;
    }
    return nullptr;
}

NSString* markedTitle(UIView* iconView) { return objc::as<NSString>(objc::objc_getAssociatedObject(iconView, &lsThemedIconTitleKey)); }

void setMark(UIView* iconView, UIImage* icon, NSString* title) {
    objc::objc_setAssociatedObject(iconView, &lsThemedIconKey, icon, objc::AssociationPolicy::Retain);
    const Strong<NSString> copy = title ? NSStr(title->view()) : nullptr;
    objc::objc_setAssociatedObject(iconView, &lsThemedIconTitleKey, copy.get(), objc::AssociationPolicy::Retain);
}

/// Takes the mark off and shows the image the host last set, which the mark
/// had covered.
void clearMark(UIImageView* iconView) {
    Strong<UIImage> host(objc::as<UIImage>(objc::objc_getAssociatedObject(iconView, &lsHostIconKey)));
    const bool covered = objc::objc_getAssociatedObject(iconView, &lsThemedIconKey) != nullptr;
    setMark(iconView, nullptr, nullptr);
    objc::objc_setAssociatedObject(iconView, &lsHostIconKey, nullptr, objc::AssociationPolicy::Retain);
    if (covered) iconView->setImage(host.get());
}

// --- item views and session avatars

constexpr int kItemWalkDepth = 6;

struct ItemParts {
    NSString* title = nullptr;
    UIImageView* iconView = nullptr;
};

void walkItem(UIView* view, int depth, ItemParts& parts) {
    const std::string& iconClass = LSCellIconHostNameText(LSCellIconHostName::ItemIconViewClass);
    for (const Strong<UIView>& s : view->subviews()) {
        UIView* v = s.get();
        if (!parts.title) parts.title = labelText(v);
        if (LSClassNameOf(v) == iconClass) parts.iconView = objc::as<UIImageView>(v);
        if (depth < kItemWalkDepth) walkItem(v, depth + 1, parts);
    }
}

NSObject* ivarValue(NSObject* object, const std::string& name) {
    const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(object), name.c_str());
    return ivar ? static_cast<NSObject*>(objc::object_getIvar(object, ivar)) : nullptr;
}

Strong<NSString> stringForKey(NSObject* object, const std::string& key) {
    const Strong<objc::Object> value = object->valueForKey(key);
    return Strong<NSString>(objc::as<NSString>(value.get()));
}

} // namespace

const NameTable& LSWalletRowIcons() {
    static const NameTable s_table = {
        {"Q币充值", "wallet_qb"},       {"微粒贷借钱", "wallet_wld"},   {"京东购物", "wallet_jd"},
        {"手机充值", "wallet_sjcz"},    {"会员卡", "wallet_vip"},       {"拼多多", "wallet_pdd"},
        {"保险服务", "wallet_bx"},      {"收付款记录", "wcpay_records"}, {"信用卡还款", "wallet_xyk"},
        {"滴滴出行", "wallet_dd"},      {"出行服务", "wallet_cx"},      {"火车票", "wallet_hc"},
        {"医疗健康", "wallet_yljk"},    {"火车票机票", "wallet_hc"},    {"品牌发现", "wallet_ppfx"},
        {"理财通", "wallet_lct"},       {"唯品会", "wallet_viptm"},     {"生活缴费", "wallet_shjf"},
        {"唯品会特卖", "wallet_viptm"}, {"电影演出", "wallet_dy"},      {"城市服务", "wallet_cs"},
        {"电影演出玩乐", "wallet_dy"},  {"微粒贷", "wallet_wld"},       {"美团团购", "wallet_mttg"},
        {"腾讯公益", "wallet_txgy"},    {"美团外卖", "wallet_mt"},      {"转账", "wallet_zz"},
        {"转转", "wallet_zzeh"},        {"转转二手", "wallet_zzeh"},    {"酒店民宿", "wallet_jdms"},
    };
    return s_table;
}

const NameTable& LSEnterpriseItemIcons() {
    static const NameTable s_table = {
        {"企业微信联系人", "EnterpriseChatBrandHead"},
        {"企业微信通知", "EnterpriseChatBrandHead"},
        {"未命名企业", "EnterpriseBrand_NoSessionLogo"},
    };
    return s_table;
}

const NameTable& LSSystemAccountIcons() {
    static const NameTable s_table = {
        {"brandservicesessionholder", "brandservicesessionholder"},
        {"brandsessionholder", "brandsessionholder"},
        {"filehelper", "filehelper"},
        {"gh_3dfda90e39d6", "home_avatar_wxpay"},
        {"gh_43f2581f6fd6", "Plugins_WeSport_avatar"},
        {"gh_8b19ed7a40bd", "EnterpriseBrand_NoSessionLogo"},
        {"gh_b200e90e52bb", "qqmail"},
        {"gh_da84c11a0df6", "EnterpriseChatBrandHead"},
        {"gh_f0a92aa7146c", "home_avatar_wxcollect"},
        {"newsapp", "home_avatar_qqnews"},
        {"notification_messages", "home_avatar_service_msg"},
        {"qqmail", "qqmail"},
        {"weixin", "home_avatar_wxteam"},
    };
    return s_table;
}

// --- icon image views of settings-style cells

void LSHookIconImageView_setImage(UIView* self, SEL cmd, id image) {
    auto* marked = objc::as<UIImage>(objc::objc_getAssociatedObject(self, &lsThemedIconKey));
    if (!marked || s_showingThemeIcon) {
        orig_IconImageView_setImage(self, cmd, image);
        return;
    }
    // The host's image stays known, to come back when the mark goes.
    objc::objc_setAssociatedObject(self, &lsHostIconKey, image, objc::AssociationPolicy::Retain);
    if (!cellGate()) {
        orig_IconImageView_setImage(self, cmd, image);
        return;
    }
    // A reused cell shows another row: its new title, set before its icon,
    // decides whether the mark still stands.
    CellParts parts;
    if (UIView* cell = enclosingSettingCell(self)) walkCell(cell, 0, false, parts);
    NSString* was = markedTitle(self);
    if (!parts.title || !was || !parts.title->isEqualToString(was)) {
        setMark(self, nullptr, nullptr);
        orig_IconImageView_setImage(self, cmd, image);
        return;
    }
    orig_IconImageView_setImage(self, cmd, marked);
}

// --- settings-style cells

void LSHookSettingCell_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_SettingCell_didMoveToSuperview(self, cmd);
    if (!cellGate() || !self->superview()) return;
    self->setBackgroundColor(cellColor());
    self->setOpaque(false);
    if (auto* cell = objc::as<UITableViewCell>(self)) {
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->setOpaque(false);
    }
}

void LSHookSettingCell_setBackgroundColor(UIView* self, SEL cmd, id colour) {
    if (!cellGate()) {
        orig_SettingCell_setBackgroundColor(self, cmd, colour);
        return;
    }
    const Strong<UIColor> fill = cellColor();
    orig_SettingCell_setBackgroundColor(self, cmd, fill.get());
    if (auto* cell = objc::as<UITableViewCell>(self)) LSSetClearColour(cell->contentView());
}

void LSHookSettingCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_SettingCell_layoutSubviews(self, cmd);
    if (!cellGate()) return;
    self->setBackgroundColor(cellColor());
    self->setOpaque(false);

    CellParts parts;
    walkCell(self, 0, true, parts);
    if (!parts.iconView) return;
    Strong<UIImage> icon = walletIconForTitle(parts.title);
    if (!icon) {
        // A cell reused for a row without a theme icon gets the host's back.
        clearMark(parts.iconView);
        return;
    }
    if (!objc::objc_getAssociatedObject(parts.iconView, &lsThemedIconKey))
        objc::objc_setAssociatedObject(parts.iconView, &lsHostIconKey, parts.iconView->image(), objc::AssociationPolicy::Retain);
    setMark(parts.iconView, icon.get(), parts.title);
    s_showingThemeIcon = true;
    parts.iconView->setImage(icon.get());
    s_showingThemeIcon = false;
}

// --- enterprise entries

void LSHookItemIconView_layoutSubviews(UIView* self, SEL cmd) {
    orig_ItemIconView_layoutSubviews(self, cmd);
    if (!gate()) return;
    ItemParts parts;
    walkItem(self, 0, parts);
    if (!parts.title || !parts.iconView) return;
    const std::string* name = lookup(LSEnterpriseItemIcons(), parts.title->view());
    if (!name) return;
    if (Strong<UIImage> icon = inOriginal(iconForName(*name, true))) parts.iconView->setImage(icon.get());
}

// --- session avatars of system accounts

void LSHookHeadView_updateHeadView(UIView* self, SEL cmd) {
    orig_HeadView_updateHeadView(self, cmd);
    if (!LSStartupReady() || !LSSettings::shared()->pluginEnabled() || !LSThemingActive()) return;
    try {
        NSObject* contact = ivarValue(self, LSCellIconHostNameText(LSCellIconHostName::HeadContactIvar));
        if (!contact) return;
        Strong<NSString> account = stringForKey(contact, LSChatHostNameText(LSChatHostName::RealUserName));
        if (!hasText(account.get()))
            account = stringForKey(contact, LSCellIconHostNameText(LSCellIconHostName::HeadImageUserName));
        if (!hasText(account.get())) return;
        const std::string* name = lookup(LSSystemAccountIcons(), account->view());
        if (!name) return;
        Strong<UIImage> icon = inOriginal(iconForName(*name, true));
        if (!icon) return;
        auto* container = objc::as<UIView>(ivarValue(self, LSCellIconHostNameText(LSCellIconHostName::HeadContainerIvar)));
        if (!container) return;
        for (const Strong<UIView>& s : container->subviews()) {
            auto* imageView = objc::as<UIImageView>(s.get());
            if (!imageView || imageView->isHidden() || imageView->alpha() <= 0) continue;
            imageView->setImage(icon.get());
            return;
        }
    } catch (const NSException&) {
        // A host that keeps something else there keeps its own avatar.
    }
}
