#include "host/views/HostCells.h"

#include "host/assets/HostAssets.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "host/services/MMBubbleImageProvider.h"
#include "host/services/WCSVGImage.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/UIFont.h"

#include <ctime>

using host::afterSuper;
using host::override_;

namespace {

template <class C, void (*Build)(C*)>
Strong<UITableViewCell> initWithStyle(C* self, SEL cmd, NSInteger style, NSString* reuseIdentifier) {
    objc::sendSuper<Strong<UITableViewCell>>(self, C::class_(), cmd, style, reuseIdentifier);
    Build(self);
    return Strong<UITableViewCell>(self);
}
template <class T>
Strong<T> addTo(UIView* parent, Strong<T> child) {
    parent->addSubview(child.get());
    return child;
}
CGFloat width(UIView* v) { return v->bounds().size.width; }
CGFloat height(UIView* v) { return v->bounds().size.height; }

/// "09:41", "昨天", "星期一" or "6月3日", as the session list shows times.
std::string shortTime(double seconds) {
    const double age = kHostDataNow - seconds;
    std::time_t t = static_cast<std::time_t>(seconds) + 8 * 3600;   // the host shows China time
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    if (age < 9 * 3600) std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    else if (age < 33 * 3600) std::snprintf(buf, sizeof buf, "昨天");
    else std::snprintf(buf, sizeof buf, "%d月%d日", tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

void tintForPage(UITableViewCell* cell) {
    if (!cell->backgroundColor()) cell->setBackgroundColor(HostColor("BG_2").get());
}

} // namespace

// --- settings-style rows

static void Setting_build(MMSettingTableViewCell* self) {
    UIView* content = self->contentView();
    self->m_iconView = addTo(content, UIView::make<MMCellIconImageView>());
    self->m_titleLabel = addTo(content, host::label(17, HostColor("FG_0").get()));
    self->m_valueLabel = addTo(content, host::label(15, HostColor("FG_1").get()));
    self->m_valueLabel->setTextAlignment(NSTextAlignmentRight);
    self->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
}
static void Setting_layout(MMSettingTableViewCell* self) {
    UIView* content = self->contentView();
    const bool icon = self->m_iconView->image() != nullptr;
    self->m_iconView->setHidden(!icon);
    self->m_iconView->setFrame(CGRectMake(16, (height(content) - 24) / 2, 24, 24));
    const CGFloat x = icon ? 56 : 16;
    self->m_titleLabel->setFrame(CGRectMake(x, 0, width(content) * 0.6 - x, height(content)));
    self->m_valueLabel->setFrame(CGRectMake(width(content) * 0.5, 0, width(content) * 0.5 - 8, height(content)));
}
static void Setting_moved(MMSettingTableViewCell* self) { tintForPage(self); }
OBJC_CLASS_IMPL(MMSettingTableViewCell, UITableViewCell) {
    override_(cls, "initWithStyle:reuseIdentifier:", &initWithStyle<MMSettingTableViewCell, &Setting_build>);
    override_(cls, "didMoveToSuperview", &afterSuper<MMSettingTableViewCell, &Setting_moved>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<MMSettingTableViewCell>);
    override_(cls, "layoutSubviews", &afterSuper<MMSettingTableViewCell, &Setting_layout>);
    objc::class_addIvar(cls, "m_iconView", &MMSettingTableViewCell::m_iconView);
    objc::class_addIvar(cls, "m_titleLabel", &MMSettingTableViewCell::m_titleLabel);
}

static void Wallet_build(WCPayWalletFunctionCell* self) {
    self->m_iconView = addTo(self->contentView(), UIView::make<MMCellIconImageView>());
    self->m_titleLabel = addTo(self->contentView(), host::label(16, HostColor("FG_0").get()));
}
static void Wallet_layout(WCPayWalletFunctionCell* self) {
    UIView* content = self->contentView();
    self->m_iconView->setFrame(CGRectMake(16, (height(content) - 28) / 2, 28, 28));
    self->m_titleLabel->setFrame(CGRectMake(60, 0, width(content) - 76, height(content)));
}
OBJC_CLASS_IMPL(WCPayWalletFunctionCell, UITableViewCell) {
    override_(cls, "initWithStyle:reuseIdentifier:", &initWithStyle<WCPayWalletFunctionCell, &Wallet_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCPayWalletFunctionCell, &Wallet_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCPayWalletFunctionCell>);
}

// --- Moments cells

static void TLCell_build(WCTimeLineCell* self) {
    UIView* content = self->contentView();
    self->m_avatarView = addTo(content, UIView::make<UIImageView>());
    self->m_avatarView->layer()->setCornerRadius(4);
    self->m_avatarView->setClipsToBounds(true);
    self->m_nameLabel = addTo(content, host::label(16, HostColor("Link").get(), true));
    self->m_timeLabel = addTo(content, host::label(12, HostColor("FG_2").get()));
    self->m_contentBlock = addTo(content, UIView::make<WCTimeLineContentView>());
    self->setSelectionStyle(UITableViewCellSelectionStyleNone);
}
static void TLCell_layout(WCTimeLineCell* self) {
    UIView* content = self->contentView();
    self->m_avatarView->setFrame(CGRectMake(12, 12, 42, 42));
    self->m_nameLabel->setFrame(CGRectMake(64, 12, width(content) - 76, 20));
    self->m_contentBlock->setFrame(CGRectMake(64, 36, width(content) - 80, std::max<CGFloat>(0, height(content) - 66)));
    self->m_timeLabel->setFrame(CGRectMake(64, height(content) - 26, 200, 16));
}
OBJC_CLASS_IMPL(WCTimeLineCell, UITableViewCell) {
    override_(cls, "initWithStyle:reuseIdentifier:", &initWithStyle<WCTimeLineCell, &TLCell_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineCell, &TLCell_layout>);
    objc::class_addIvar(cls, "m_item", &WCTimeLineCell::m_item);
}

static void TLMedia_layout(WCTimeLineMediaCell* self) {
    if (!self->m_mediaView) self->m_mediaView = addTo(self->contentView(), UIView::make<UIImageView>());
    self->m_mediaView->setFrame(CGRectMake(64, 4, 160, std::max<CGFloat>(0, height(self) - 8)));
}
OBJC_CLASS_IMPL(WCTimeLineMediaCell, UITableViewCell) {
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineMediaCell, &TLMedia_layout>);
}
static void TLComment_layout(WCTimeLineCommentCell* self) {
    if (!self->m_commentLabel) self->m_commentLabel = addTo(self->contentView(), host::label(14, HostColor("FG_0").get()));
    self->m_commentLabel->setFrame(CGRectMake(72, 0, width(self) - 88, height(self)));
}
OBJC_CLASS_IMPL(WCTimeLineCommentCell, UITableViewCell) {
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineCommentCell, &TLComment_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCTimeLineCommentCell>);
}
static void TLLike_layout(WCTimeLineLikeCell* self) {
    if (!self->m_likeLabel) self->m_likeLabel = addTo(self->contentView(), host::label(14, HostColor("Link").get()));
    self->m_likeLabel->setFrame(CGRectMake(72, 0, width(self) - 88, height(self)));
}
OBJC_CLASS_IMPL(WCTimeLineLikeCell, UITableViewCell) {
    override_(cls, "layoutSubviews", &afterSuper<WCTimeLineLikeCell, &TLLike_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<WCTimeLineLikeCell>);
}

// --- message cell

static void Message_build(WCMessageTableViewCell* self) {
    self->setSelectionStyle(UITableViewCellSelectionStyleNone);
    self->setBackgroundColor(UIColor::clearColor());
    self->m_timeView = addTo<ChatTimeCellView>(self, UIView::make<ChatTimeCellView>());
    self->m_headImageView = addTo<MMHeadImageView>(self, MMHeadImageView::makeForUser("", false));
    self->m_nameLabel = addTo(self, host::label(12, HostColor("FG_1").get()));
}
static UILabel* Message_getNameLabel(WCMessageTableViewCell* self, SEL) { return self->m_nameLabel.get(); }
static void Message_setNameColor(WCMessageTableViewCell* self, SEL) { self->m_nameLabel->setTextColor(HostColor("FG_1").get()); }
static void Message_layout(WCMessageTableViewCell* self) {
    WCMessageWrap* m = self->m_message.get();
    const CGFloat w = width(self);
    CGFloat y = 0;
    self->m_timeView->setHidden(!m || !m->m_bShowTime);
    if (m && m->m_bShowTime) {
        self->m_timeView->setFrame(CGRectMake(0, 0, w, 30));
        y = 30;
    }
    const bool sender = m && m->m_bIsSender;
    const bool system = m && m->m_uiMessageType == WCMessageTypeSystem;
    self->m_headImageView->setHidden(system);
    self->m_headImageView->setFrame(CGRectMake(sender ? w - 12 - 40 : 12, y + 6, 40, 40));
    const bool showName = !sender && m && !HostIsEmpty(m->m_nsRealChatUsr);
    self->m_nameLabel->setHidden(!showName);
    self->m_nameLabel->setFrame(CGRectMake(64, y + 4, w - 128, 16));
    if (self->m_contentBlock) {
        const CGFloat top = y + (showName ? 22 : 6);
        const CGFloat cw = std::min<CGFloat>(w - 128, 260), ch = std::max<CGFloat>(40, height(self) - top - 6);
        self->m_contentBlock->setFrame(system ? CGRectMake(40, y + 4, w - 80, 24)
                                              : CGRectMake(sender ? w - 64 - cw : 64, top, cw, ch));
    }
}
static void Message_prepareForReuse(WCMessageTableViewCell* self) { self->m_nameLabel->setText(""); }
OBJC_CLASS_IMPL(WCMessageTableViewCell, UITableViewCell) {
    override_(cls, "initWithStyle:reuseIdentifier:", &initWithStyle<WCMessageTableViewCell, &Message_build>);
    HostAddMethod(cls, "getNameLabel", &Message_getNameLabel);
    HostAddMethod(cls, "setChatRoomNameLabelTextColor", &Message_setNameColor);
    override_(cls, "layoutSubviews", &afterSuper<WCMessageTableViewCell, &Message_layout>);
    override_(cls, "setHighlighted:", &host::afterSuperBool<WCMessageTableViewCell>);
    override_(cls, "setHighlighted:animated:", &host::afterSuperHighlightAnimated<WCMessageTableViewCell>);
    override_(cls, "prepareForReuse", &afterSuper<WCMessageTableViewCell, &Message_prepareForReuse>);
    objc::class_addIvar(cls, "m_message", &WCMessageTableViewCell::m_message);
    objc::class_addIvar(cls, "m_headImageView", &WCMessageTableViewCell::m_headImageView);
}

void WCMessageTableViewCell::setMessage(WCMessageWrap* message) {
    m_message = message;
    if (m_contentBlock) {
        m_contentBlock->removeFromSuperview();
        m_contentBlock = nullptr;
    }
    if (!message) return;
    MMContactMgr* contacts = HostContactMgr();
    WCContact* sender = message->m_oSenderContact.get();
    m_nameLabel->setText(sender ? sender->displayName().get() : nullptr);
    m_nameLabel->setTextColor(HostColor("FG_1").get());
    if (sender) m_headImageView->m_headImageView->setImage(HostAvatarImage(HostText(sender->userName()), 40).get());
    else if (contacts && message->m_bIsSender) m_headImageView->m_headImageView->setImage(HostAvatarImage(HostText(contacts->selfContact()->userName()), 40).get());
    const std::string time = shortTime(message->m_uiCreateTime);
    m_timeView->setTimeText(time);
    Strong<MMMessageContentView> content;
    switch (message->m_uiMessageType) {
    case WCMessageTypeVoice: {
        auto voice = UIView::make<MMVoiceMessageContentView>();
        voice->m_voiceView = addTo(voice.get(), UIView::make<VoicePlayingView>());
        voice->m_durationLabel = addTo(voice.get(), host::label(14, HostColor("FG_1").get()));
        voice->m_durationLabel->setText(std::to_string(message->m_uiVoiceTime) + "\"");
        content = voice;
        break;
    }
    case WCMessageTypeApp: {
        auto hb = UIView::make<WCRedEnvelopesMessageView>();
        content = hb;
        break;
    }
    default: {
        auto text = UIView::make<MMTextMessageContentView>();
        text->m_richTextView = addTo(text.get(), UIView::make<MMRichTextView>());
        text->m_richTextView->setNumberOfLines(0);
        text->m_richTextView->setFont(UIFont::systemFontOfSize(message->m_uiMessageType == WCMessageTypeSystem ? 12 : 17).get());
        text->m_richTextView->setText(message->m_uiMessageType == WCMessageTypeImage ? HostStr("[图片]").get() : message->m_nsContent.get());
        content = text;
        break;
    }
    }
    content->m_message = message;
    if (message->m_uiMessageType != WCMessageTypeSystem && message->m_uiMessageType != WCMessageTypeApp) {
        content->m_bubbleView = UIView::make<UIImageView>();
        content->insertSubview(content->m_bubbleView.get(), 0);
        const bool sent = message->m_bIsSender;
        MMBubbleImageProvider* provider = MMBubbleImageProvider::providerForSender(sent);
        const bool dark = traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
        content->m_bubbleView->setImage(provider->bubbleImage(dark).get());
    }
    if (auto* hb = objc::as<WCRedEnvelopesMessageView>(content.get())) {
        hb->updateTitleLabel();
        hb->updateDescLabel();
    }
    m_contentBlock = content;
    addSubview(content.get());
    setNeedsLayout();
}

// --- other rows

static void Highlight_build(MMHighlightTableViewCell* self) {
    self->m_rowLabel = addTo(self->contentView(), UIView::make<MMRowLabelView>());
}
static void Highlight_layout(MMHighlightTableViewCell* self) {
    self->m_rowLabel->setFrame(CGRectMake(16, 0, width(self->contentView()) - 32, height(self->contentView())));
}
OBJC_CLASS_IMPL(MMHighlightTableViewCell, UITableViewCell) {
    override_(cls, "initWithStyle:reuseIdentifier:", &initWithStyle<MMHighlightTableViewCell, &Highlight_build>);
    override_(cls, "setHighlighted:", &host::afterSuperBool<MMHighlightTableViewCell>);
    override_(cls, "setHighlighted:animated:", &host::afterSuperHighlightAnimated<MMHighlightTableViewCell>);
    override_(cls, "layoutSubviews", &afterSuper<MMHighlightTableViewCell, &Highlight_layout>);
}

static void Alpha_layout(MMAlphaTableViewCell* self) { tintForPage(self); }
OBJC_CLASS_IMPL(MMAlphaTableViewCell, UITableViewCell) {
    override_(cls, "layoutSubviews", &afterSuper<MMAlphaTableViewCell, &Alpha_layout>);
    override_(cls, "setBackgroundColor:", &host::afterSuperColor<MMAlphaTableViewCell>);
}

static void Separator_layout(MMSeparatorTableViewCell* self) {
    if (!self->m_separatorLine) {
        self->m_separatorLine = addTo(self, UIView::make());
        self->m_separatorLine->setBackgroundColor(HostColor("Separator_0").get());
    }
    self->m_separatorLine->setFrame(CGRectMake(16, height(self) - 0.5, std::max<CGFloat>(0, width(self) - 16), 0.5));
}
OBJC_CLASS_IMPL(MMSeparatorTableViewCell, UITableViewCell) {
    override_(cls, "setFrame:", &host::afterSuperFrame<MMSeparatorTableViewCell>);
    override_(cls, "layoutSubviews", &afterSuper<MMSeparatorTableViewCell, &Separator_layout>);
}

OBJC_CLASS_IMPL(MMSessionNameLabel, UILabel) {
    override_(cls, "layoutSubviews", &afterSuper<MMSessionNameLabel>);
}

static void Session_build(WCSessionTableViewCell* self) {
    UIView* content = self->contentView();
    self->m_headView = addTo(content, UIView::make<MMSessionHeadView>());
    self->m_nameLabel = addTo<MMSessionNameLabel>(content, UIView::make<MMSessionNameLabel>());
    self->m_nameLabel->setFont(UIFont::systemFontOfSize(17).get());
    self->m_nameLabel->setTextColor(HostColor("FG_0").get());
    self->m_messageLabel = addTo(content, host::label(14, HostColor("FG_1").get()));
    self->m_timeLabel = addTo(content, host::label(12, HostColor("FG_2").get()));
    self->m_timeLabel->setTextAlignment(NSTextAlignmentRight);
    self->m_badgeView = addTo(content, UIView::make<MMBadgeView>(CGRectMake(0, 0, 18, 18)));
    self->m_muteView = addTo(content, UIView::make<UIImageView>());
    self->m_muteView->setImage(WCSVGImage::imageNamed("icons_outlined_mute", CGSizeMake(14, 14), HostColor("FG_2").get()).get());
}
static void Session_layout(WCSessionTableViewCell* self) {
    UIView* content = self->contentView();
    const CGFloat w = width(content), h = height(content);
    self->m_headView->setFrame(CGRectMake(16, (h - 48) / 2, 48, 48));
    self->m_nameLabel->setFrame(CGRectMake(76, h / 2 - 22, w - 76 - 90, 22));
    self->m_messageLabel->setFrame(CGRectMake(76, h / 2 + 2, w - 76 - 40, 18));
    self->m_timeLabel->setFrame(CGRectMake(w - 16 - 80, h / 2 - 20, 80, 16));
    self->m_muteView->setFrame(CGRectMake(w - 16 - 14, h / 2 + 4, 14, 14));
    const CGRect b = self->m_badgeView->frame();
    self->m_badgeView->setFrame(CGRectMake(16 + 48 - b.size.width / 2, (h - 48) / 2 - 6, b.size.width, b.size.height));
}
OBJC_CLASS_IMPL(WCSessionTableViewCell, UITableViewCell) {
    override_(cls, "initWithStyle:reuseIdentifier:", &initWithStyle<WCSessionTableViewCell, &Session_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCSessionTableViewCell, &Session_layout>);
    objc::class_addIvar(cls, "m_session", &WCSessionTableViewCell::m_session);
    objc::class_addIvar(cls, "m_headView", &WCSessionTableViewCell::m_headView);
    objc::class_addIvar(cls, "m_nameLabel", &WCSessionTableViewCell::m_nameLabel);
}

void WCSessionTableViewCell::setSession(MMSessionInfo* session) {
    m_session = session;
    if (!session) return;
    WCContact* contact = session->m_contact.get();
    m_headView->m_oContact = contact;
    m_headView->updateHeadView();
    m_nameLabel->setText(contact ? contact->displayName().get() : session->userName());
    std::string preview = HostText(session->m_nsLastMsgText);
    if (!HostIsEmpty(session->m_nsLastSenderName)) preview = HostText(session->m_nsLastSenderName) + ": " + preview;
    if (session->m_bIsMuted && session->m_uUnReadCount > 0) preview = "[" + std::to_string(session->m_uUnReadCount) + "条] " + preview;
    if (session->m_bHasAtMe) preview = "[有人@我] " + preview;
    m_messageLabel->setText(preview);
    m_timeLabel->setText(shortTime(session->m_uLastTime));
    m_muteView->setHidden(!session->m_bIsMuted);
    if (session->m_uUnReadCount == 0) m_badgeView->setBadgeValue(nullptr);
    else if (session->m_bIsMuted) m_badgeView->setBadgeValue("");
    else m_badgeView->setBadgeValue(session->m_uUnReadCount > 99 ? std::string("…") : std::to_string(session->m_uUnReadCount));
    setBackgroundColor(session->m_bIsTop ? HostColor("BG_1").get() : HostColor("BG_2").get());
}

// --- tables

// The unread hint stays at the top of the visible rect while the messages scroll.
static void ChatTable_scrolled(MMChatMessageTableView* self) {
    if (self->m_floatingHint) self->m_floatingHint->setTransform(CGAffineTransformMakeTranslation(0, self->contentOffset().y));
}
OBJC_CLASS_IMPL(MMChatMessageTableView, UITableView) {
    override_(cls, "setContentOffset:", &host::afterSuperOffset<MMChatMessageTableView, &ChatTable_scrolled>);
}
static void BgTable_moved(MMBackgroundTableView* self) {
    if (self->window() && !self->backgroundView()) {
        Strong<UIView> bg = UIView::make<MMPageBackgroundView>(self->bounds());
        self->setBackgroundView(bg.get());
    }
}
OBJC_CLASS_IMPL(MMBackgroundTableView, UITableView) {
    override_(cls, "didMoveToWindow", &afterSuper<MMBackgroundTableView, &BgTable_moved>);
}
OBJC_CLASS_IMPL(MMGroupedTableView, UITableView) {
    override_(cls, "layoutSubviews", &afterSuper<MMGroupedTableView>);
    override_(cls, "reloadData", &afterSuper<MMGroupedTableView>);
}
static void SectionHF_layout(MMTableSectionHeaderFooterView* self) {
    if (UILabel* l = self->textLabel()) l->setTextColor(HostColor("FG_1").get());
}
OBJC_CLASS_IMPL(MMTableSectionHeaderFooterView, UITableViewHeaderFooterView) {
    override_(cls, "layoutSubviews", &afterSuper<MMTableSectionHeaderFooterView, &SectionHF_layout>);
}

// --- tab bar

const HostTabItem* HostTabItems() {
    static const HostTabItem s_items[4] = {
        {"微信", "tabbar_mainNormal", "tabbar_mainSelected"},
        {"通讯录", "tabbar_contactsNormal", "tabbar_contactsSelected"},
        {"发现", "tabbar_discoverNormal", "tabbar_discoverSelected"},
        {"我", "tabbar_meNormal", "tabbar_meSelected"},
    };
    return s_items;
}

static void TabBar_layout(MMTabBar* self) {
    const CGFloat w = width(self);
    if (self->m_backgroundView) {
        self->m_backgroundView->setFrame(self->bounds());
        self->sendSubviewToBack(self->m_backgroundView.get());
    }
    if (self->m_topLine) self->m_topLine->setFrame(CGRectMake(0, 0, w, 1.0 / 3));
    const CGFloat itemW = self->m_itemViews.empty() ? 0 : w / CGFloat(self->m_itemViews.size());
    for (size_t i = 0; i < self->m_itemViews.size(); ++i) {
        self->m_itemViews[i]->setFrame(CGRectMake(itemW * i, 0, itemW, 49));
        self->bringSubviewToFront(self->m_itemViews[i].get());
    }
}
static bool TabBar_pointInside(MMTabBar* self, SEL cmd, CGPoint p, NSObject* event) {
    return objc::sendSuper<bool>(self, MMTabBar::class_(), cmd, p, event);
}
static void TabBar_didAddSubview(MMTabBar* self, SEL cmd, UIView* view) {
    objc::sendSuper<void>(self, MMTabBar::class_(), cmd, view);
    if (self->m_topLine && view != self->m_topLine.get()) self->bringSubviewToFront(self->m_topLine.get());
}
static void TabBar_setBackgroundColorUseBlur(MMTabBar* self, SEL, UIColor* color, bool useBlur) {
    self->m_tabBarBackgroundColor = color;
    self->m_useBlur = useBlur;
    if (self->m_backgroundView) self->m_backgroundView->setBackgroundColor(color);
}
static void TabBar_addCustomBackground(MMTabBar* self, SEL) {
    if (!self->m_backgroundView) {
        self->m_backgroundView = UIView::make(self->bounds());
        self->m_backgroundView->setUserInteractionEnabled(false);
        self->m_backgroundView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        self->insertSubview(self->m_backgroundView.get(), 0);
    }
    self->m_backgroundView->setBackgroundColor(self->m_tabBarBackgroundColor ? self->m_tabBarBackgroundColor.get()
                                                                              : HostColor("TabBar_BG").get());
    if (!self->m_topLine) {
        self->m_topLine = UIView::make();
        self->m_topLine->setBackgroundColor(HostColor("Separator_0").get());
        self->addSubview(self->m_topLine.get());
    }
}
static void TabBar_configureClearBackground(MMTabBar* self, SEL) {
    self->setBackgroundImage(UIImage::imageNamed("tabbar_bg").get());
    self->setShadowImage(nullptr);
}
static void TabBar_traits(MMTabBar* self, UITraitCollection*) { objc::send<void>(self, SEL_("addCustomBackground")); }
static void TabBar_moved(MMTabBar* self) {
    if (self->window()) objc::send<void>(self, SEL_("addCustomBackground"));
}
static Strong<UIView> TabBar_snapshot(MMTabBar* self, SEL cmd, bool after) {
    return objc::sendSuper<Strong<UIView>>(self, MMTabBar::class_(), cmd, after);
}
static UIView* TabBar_backgroundView(MMTabBar* self, SEL) { return self->m_backgroundView.get(); }
OBJC_CLASS_IMPL(MMTabBar, UITabBar) {
    override_(cls, "pointInside:withEvent:", &TabBar_pointInside);
    override_(cls, "setFrame:", &host::afterSuperFrame<MMTabBar>);
    override_(cls, "didAddSubview:", &TabBar_didAddSubview);
    HostAddMethod(cls, "setTabBarBackgroundColor:useBlur:", &TabBar_setBackgroundColorUseBlur);
    HostAddMethod(cls, "addCustomBackground", &TabBar_addCustomBackground);
    HostAddMethod(cls, "configureClearBackground", &TabBar_configureClearBackground);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMTabBar, &TabBar_traits>);
    override_(cls, "didMoveToWindow", &afterSuper<MMTabBar, &TabBar_moved>);
    override_(cls, "snapshotViewAfterScreenUpdates:", &TabBar_snapshot);
    override_(cls, "setHidden:", &host::afterSuperBool<MMTabBar>);
    override_(cls, "layoutSubviews", &afterSuper<MMTabBar, &TabBar_layout>);
    HostAddMethod(cls, "backgroundView", &TabBar_backgroundView);
}

void MMTabBar::setUpItems() {
    objc::send<void>(this, SEL_("addCustomBackground"));
    for (const auto& v : m_itemViews) v->removeFromSuperview();
    m_itemViews.clear();
    for (int i = 0; i < 4; ++i) {
        const HostTabItem& item = HostTabItems()[i];
        Strong<MMTabBarItemView> view = UIView::make<MMTabBarItemView>();
        view->m_textLabel->setText(item.title);
        view->m_normalImageName = HostStr(item.normalImage);
        view->m_selectedImageName = HostStr(item.selectedImage);
        addSubview(view.get());
        m_itemViews.push_back(view);
    }
    selectItem(0);
    setNeedsLayout();
}

void MMTabBar::selectItem(NSUInteger index) {
    for (size_t i = 0; i < m_itemViews.size(); ++i) m_itemViews[i]->setSelected(i == index);
}

OBJC_CLASS_IMPL(MMNavigationBar, UINavigationBar) {
    override_(cls, "layoutSubviews", &afterSuper<MMNavigationBar>);
}
