// Hooks of the in-app banner and its controller: the skin's size at every
// sizing of the banner, the skin laid over the banner at every layout pass,
// the host's round mask left off while a skin is shown, and the title and
// message colours of the banner settings.

#include "lustrine/hooks/pages/LSBannerHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSTabBannerHelpers.h"
#include "lustrine/hooks/pages/LSSkinnedBannerView.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <algorithm>

const char LSBannerSkinViewKey = 0;

namespace {

/// Written only by the banner's sizing, read by its layout, its mask and the
/// controller's mask pass.
CGFloat g_skinWidth = 0, g_skinHeight = 0;

constexpr std::string_view kAccessoryPrefix = "lsa:";

bool bannerOn() {
    if (!LSStartupReady()) return false;
    LSSettings* settings = LSSettings::shared();
    return settings->pluginEnabled() && settings->bannerEnabled();
}

/// The skin picture the settings name: a theme accessory for "lsa:" and its
/// id, else a file of the banner assets folder, taken only as one plain name
/// of that folder. Nil for no reference and for one that finds no picture.
Strong<UIImage> skinImage() {
    Strong<NSString> reference = LSTrimmedString(LSSettings::shared()->bannerLightBgAsset());
    const std::string_view text = reference->view();
    if (text.empty()) return nullptr;
    if (text.starts_with(kAccessoryPrefix))
        return LSThemeResourceStore::shared()->accessoryImageForRef(text.substr(kAccessoryPrefix.size()));
    Strong<NSString> path = LSPathInFolder(LSBannerAssetsPath(), reference);
    return path ? LSCachedImageAtPath(path) : nullptr;
}

/// What the host answers for one of its selectors; nil when it has no such
/// method, answers something else or raises.
template <class T>
T* hostMember(NSObject* host, const char* selector) {
    if (!host) return nullptr;
    const SEL sel = objc::sel_registerName(selector);
    try {
        if (!objc::respondsToSelector(host, sel)) return nullptr;
        return objc::as<T>(objc::send<NSObject*>(host, sel));
    } catch (const NSException&) {
        return nullptr;
    }
}

LSSkinnedBannerView* keptSkin(UIView* banner) {
    return objc::as<LSSkinnedBannerView>(objc::objc_getAssociatedObject(banner, &LSBannerSkinViewKey));
}

void showView(UIView* view) {
    if (!view) return;
    view->setHidden(false);
    view->setAlpha(1);
}

/// The host's content as the host shows it: its named views, and every view
/// the kept skin hid.
void restoreHostContent(UIView* banner) {
    showView(hostMember<UIView>(banner, "contentView"));
    showView(hostMember<UIView>(banner, "maskContainerView"));
    if (UIImageView* head = hostMember<UIImageView>(banner, "headImageView")) {
        showView(head);
        head->setClipsToBounds(true);
    }
    showView(hostMember<UILabel>(banner, "titleLabel"));
    showView(hostMember<UILabel>(banner, "messageLabel"));
    if (LSSkinnedBannerView* kept = keptSkin(banner)) kept->showHiddenHostViews();
}

void removeSkin(UIView* banner) {
    LSSkinnedBannerView* kept = keptSkin(banner);
    if (!kept) return;
    kept->showHiddenHostViews();
    kept->removeFromSuperview();
    objc::objc_setAssociatedObject(banner, &LSBannerSkinViewKey, nullptr, objc::AssociationPolicy::RetainNonatomic);
}

/// The sender's avatar: the notification's own icon, else the first picture
/// inside the host's avatar view.
UIImage* senderAvatar(UIView* banner) {
    if (LSSettings::shared()->bannerHideAvatar()) return nullptr;
    if (UIImage* icon = hostMember<UIImage>(hostMember<NSObject>(banner, "notifyItem"), "customIconImage")) return icon;
    return LSFirstImageInViewTree(hostMember<UIView>(banner, "headImageView"));
}

NSString* labelText(UILabel* label) { return label ? label->text() : nullptr; }

UIColor* titleFallback() { return UIColor::labelColor(); }
Strong<UIColor> messageFallback() { return UIColor::colorWithWhite(0.4, 1); }

} // namespace

Strong<UIColor> LSColorFromHexOrDefault(NSStringArg hex, Arg<UIColor> fallback) {
    Strong<NSString> trimmed = LSTrimmedString(hex);
    if (trimmed->length() == 0) return Strong<UIColor>(fallback.get());
    return LSColorFromHex(trimmed);
}

CGSize LSBannerSkinSize() { return CGSizeMake(g_skinWidth, g_skinHeight); }

void LSHookBanner_sizeToFitWidth(UIView* self, SEL cmd, CGFloat width) {
    orig_Banner_sizeToFitWidth(self, cmd, width);
    g_skinWidth = g_skinHeight = 0;
    if (!bannerOn()) return;
    Strong<UIImage> skin = skinImage();
    if (!skin) return;
    const CGSize size = skin->size();
    const NSInteger percent = std::clamp<NSInteger>(LSSettings::shared()->bannerWidthPercent(), 20, 100);
    g_skinWidth = CGFloat(percent) / 100 * width;
    // A picture without height counts as one point high; a very tall one is
    // held to ten times the width.
    const CGFloat aspect = size.width / std::max<CGFloat>(size.height, 1);
    g_skinHeight = g_skinWidth / std::max<CGFloat>(aspect, 0.1);
}

void LSHookBanner_layoutSubviews(UIView* self, SEL cmd) {
    if (!bannerOn()) {
        // A skin kept from when the feature was on goes, and the host's
        // content comes back: the banner view is reused for every message.
        if (keptSkin(self)) {
            restoreHostContent(self);
            removeSkin(self);
        }
        orig_Banner_layoutSubviews(self, cmd);
        return;
    }
    restoreHostContent(self);
    orig_Banner_layoutSubviews(self, cmd);

    Strong<UIImage> skin = skinImage();
    UIView* content = hostMember<UIView>(self, "contentView");
    UIView* maskContainer = hostMember<UIView>(self, "maskContainerView");
    if (!skin || !content) {
        removeSkin(self);
        return;
    }
    Strong<LSSkinnedBannerView> skinned(keptSkin(self));
    if (!skinned) {
        skinned = LSSkinnedBannerView::make();
        objc::objc_setAssociatedObject(self, &LSBannerSkinViewKey, skinned.get(), objc::AssociationPolicy::RetainNonatomic);
    }
    LSSettings* settings = LSSettings::shared();
    const CGSize bounds = self->bounds().size;
    const CGFloat w = g_skinWidth > 0 ? g_skinWidth : bounds.width;
    const CGFloat h = g_skinHeight > 0 ? g_skinHeight : bounds.height;
    skinned->setFrame(CGRectMake((bounds.width - w) * 0.5 + CGFloat(settings->bannerLeftOffset()),
                                 (bounds.height - h) * 0.5 + CGFloat(settings->bannerTopOffset()), w, h));

    UILabel* title = hostMember<UILabel>(self, "titleLabel");
    UILabel* message = hostMember<UILabel>(self, "messageLabel");
    skinned->applySkin(skin.get(), senderAvatar(self), labelText(title), labelText(message));

    if (skinned->superview() != self) self->addSubview(skinned.get());
    self->bringSubviewToFront(skinned.get());
    self->setClipsToBounds(false);
    if (maskContainer) maskContainer->layer()->setMask(nullptr);
    content->setAlpha(1);
    content->setBackgroundColor(UIColor::clearColor());
    // A copy: hiding a view may make the host rearrange its content.
    const std::vector<Strong<UIView>> hostViews = content->subviews();
    for (const Strong<UIView>& view : hostViews) skinned->noteHiddenHostView(view.get());
    skinned->noteHiddenHostView(hostMember<UIView>(self, "headImageView"));
    skinned->noteHiddenHostView(title);
    skinned->noteHiddenHostView(message);
}

void LSHookBanner_updateRoundCornerMask(UIView* self, SEL cmd) {
    if (bannerOn() && g_skinHeight > 0) return;
    orig_Banner_updateRoundCornerMask(self, cmd);
}

void LSHookBanner_setupLayout(UIView* self, SEL cmd) { orig_Banner_setupLayout(self, cmd); }

void LSHookBanner_updateWithItem(UIView* self, SEL cmd, id item) {
    orig_Banner_updateWithItem(self, cmd, item);
    if (!bannerOn()) return;
    LSSettings* settings = LSSettings::shared();
    if (UILabel* title = hostMember<UILabel>(self, "titleLabel"))
        title->setTextColor(LSColorFromHexOrDefault(settings->bannerTitleColorHex(), titleFallback()));
    if (UILabel* message = hostMember<UILabel>(self, "messageLabel"))
        message->setTextColor(LSColorFromHexOrDefault(settings->bannerMessageColorHex(), messageFallback()));
}

void LSAddedBannerController_lsApplyBannerMask(UIViewController* self, SEL) {
    if (!bannerOn() || g_skinWidth <= 0) return;
    UIView* banner = hostMember<UIView>(self, "msgPushNotifyView");
    if (!banner || !banner->superview()) return;
    banner->setClipsToBounds(false);
    if (UIView* maskContainer = hostMember<UIView>(banner, "maskContainerView")) maskContainer->layer()->setMask(nullptr);
    // Centred without the user's offsets: the banner's next layout pass
    // places it with them. That pass is asked for here, as a layout of the
    // controller's view alone would otherwise leave the offsets off.
    if (LSSkinnedBannerView* kept = keptSkin(banner)) {
        const CGSize bounds = banner->bounds().size;
        kept->setFrame(CGRectMake((bounds.width - g_skinWidth) * 0.5, (bounds.height - g_skinHeight) * 0.5, g_skinWidth,
                                  g_skinHeight));
        banner->setNeedsLayout();
    }
}

void LSHookBannerController_relayoutUI(UIViewController* self, SEL cmd) {
    orig_BannerController_relayoutUI(self, cmd);
    objc::send<void>(self, SEL_("lsApplyBannerMask"));
}

void LSHookBannerController_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_BannerController_viewDidLayoutSubviews(self, cmd);
    objc::send<void>(self, SEL_("lsApplyBannerMask"));
}
