#include "lustrine/hooks/loader/LSNavBarBackground.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIBarAppearance.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <string>
#include <vector>

namespace {

/// Below this the measured bar end is no full bar (a bar not yet laid out,
/// or one without the status bar above it).
constexpr CGFloat kShortBar = 80;
constexpr CGFloat kBarContent = 44;

BOOL navBarGate() { return LSThemingActive() && LSSettings::shared()->themeNavBarEnabled(); }

std::vector<Strong<UIView>> subviewsOf(const UIView* view) { return view ? view->subviews() : std::vector<Strong<UIView>>(); }

void hideEffectChildren(UIView* view) {
    for (const Strong<UIView>& child : subviewsOf(view)) {
        if (!objc::as<UIVisualEffectView>(child.get())) continue;
        child->setHidden(true);
        child->setAlpha(0);
    }
}

void clearColours(UIView* view) {
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

/// The bar's height in window space: where its bottom edge lies. A bar that
/// ends too high is taken as the page's top inset plus the bar's content.
CGFloat barHeight(UIViewController* controller, UINavigationBar* bar) {
    CGFloat h = CGRectGetMaxY(bar->convertRectToView(bar->bounds(), nullptr));
    if (h >= kShortBar) return h;
    const CGFloat inset = controller->view()->safeAreaInsets().top;
    if (inset >= kBarContent) return inset + kBarContent;
    if (UIWindow* key = LSKeyWindow()) h = key->safeAreaInsets().top + kBarContent;
    return h;
}

UIImageView* barImageViewOf(UIView* root) {
    for (const Strong<UIView>& s : subviewsOf(root)) {
        if (s->tag() == kLSNavBarImageTag) return objc::as<UIImageView>(s.get());
    }
    return nullptr;
}

/// Every view of the bar but its content (title, buttons) is cleared, its
/// blur hidden, and a plain tall backdrop faded out.
void clearBarChrome(UINavigationBar* bar) {
    const std::string& contentWord = LSChatHostNameText(LSChatHostName::NavContentWord);
    const std::string& buttonWord = LSChatHostNameText(LSChatHostName::NavButtonWord);
    for (const Strong<UIView>& s : subviewsOf(bar)) {
        if (LSClassNameContains(s.get(), contentWord) || LSClassNameContains(s.get(), buttonWord)) continue;
        LSMakeTransparent(s.get());
        hideEffectChildren(s.get());
        if (LSClassNameOf(s.get()) == "UIView" && s->frame().size.height > 50) s->setAlpha(0);
    }
    bar->setBackgroundColor(UIColor::clearColor());
}

/// The theme's bar colours for the controller's appearance; an empty colour
/// leaves the host's.
void applyBarColours(UIViewController* controller, UINavigationBar* bar) {
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return;
    // The page's own style decides, whatever the light-mode setting says:
    // the bar follows what the page shows.
    Strong<UITraitCollection> traits = controller->traitCollection();
    const bool dark = traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
    NSString* tint = dark ? config->navTintColorDark() : config->navTintColor();
    if (tint && !tint->view().empty()) bar->setTintColor(LSColorFromHex(tint));
    NSString* title = dark ? config->navTitleColorDark() : config->navTitleColor();
    if (title && !title->view().empty()) {
        bar->setTitleTextAttributes(
            NSDictionary::fromPairs({{NSForegroundColorAttributeName, Strong<NSObject>(LSColorFromHex(title))}}));
    }
}

bool isDigits(std::string_view text) {
    if (text.empty() || text.size() > 4) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

} // namespace

void LSApplyNavBarBackground(UIViewController* controller) {
    if (!controller || !navBarGate()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bar_nav");
    if (!image) return;
    UINavigationController* navigation = controller->navigationController();
    UINavigationBar* bar = navigation ? navigation->navigationBar() : nullptr;
    UIView* root = controller->viewIfLoaded();
    if (!bar || !root) return;

    const CGFloat height = barHeight(controller, bar);
    const CGFloat width = root->bounds().size.width;
    Strong<UIImageView> imageView(barImageViewOf(root));
    if (!imageView) {
        imageView = UIView::make<UIImageView>(CGRectMake(0, 0, width, height));
        imageView->setTag(kLSNavBarImageTag);
        imageView->setContentMode(UIViewContentModeScaleToFill);
        imageView->setClipsToBounds(true);
        imageView->setUserInteractionEnabled(false);
        imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        imageView->setBackgroundColor(UIColor::clearColor());
        root->addSubview(imageView.get());
    }
    imageView->setImage(image.get());
    imageView->setHidden(false);
    imageView->setFrame(CGRectMake(0, 0, width, height));

    // The host's own backdrop under the bar: a full-width strip at the top.
    for (const Strong<UIView>& s : subviewsOf(root)) {
        UIView* v = s.get();
        if (v->tag() == kLSNavBarImageTag || v->tag() == kLSTableBackgroundTag) continue;
        if (objc::as<UIScrollView>(v)) continue;
        const CGRect f = v->frame();
        if (f.origin.x != 0 || f.origin.y != 0 || f.size.width < width - 1 || f.size.height <= 40 || f.size.height >= 200) continue;
        LSMakeTransparent(v);
        hideEffectChildren(v);
    }
    root->bringSubviewToFront(imageView.get());

    LSMakeNavigationBarTransparent(bar);
    clearBarChrome(bar);
    applyBarColours(controller, bar);
}

void LSMakeNavigationBarTransparent(UINavigationBar* bar) {
    Strong<UIImage> empty = objc::make<UIImage>();
    bar->setBackgroundImage(empty.get(), UIBarMetricsDefault);
    bar->setShadowImage(empty.get());
    bar->setTranslucent(true);
    Strong<UINavigationBarAppearance> appearance = objc::make<UINavigationBarAppearance>();
    appearance->configureWithTransparentBackground();
    appearance->setShadowImage(nullptr);
    appearance->setShadowColor(nullptr);
    bar->setStandardAppearance(appearance.get());
    bar->setScrollEdgeAppearance(appearance.get());
    bar->setCompactScrollEdgeAppearance(appearance.get());
}

void LSHideHostNavBarEffects(UIView* root) {
    if (!root || !navBarGate() || !LSSettings::shared()->themeNavBarEnabled() || !LSThemeHasAlias("bar_nav")) return;
    const std::string& backdropWord = LSPageChromeWordText(LSPageChromeWord::BarBackdrop);
    try {
        for (const Strong<UIView>& s : subviewsOf(root)) {
            if (!LSClassNameContains(s.get(), backdropWord) && s->tag() != kLSHostBarBackdropTag) continue;
            hideEffectChildren(s.get());
            clearColours(s.get());
        }
    } catch (const NSException&) {
        // A host view that refuses ends the pass; the bar keeps its look.
    }
}

void LSHideBarTitleLabels(UIView* view, NSInteger depth) {
    if (!view || depth > 6) return;
    for (const Strong<UIView>& s : subviewsOf(view)) {
        if (auto* label = objc::as<UILabel>(s.get())) {
            Strong<NSString> text = label->text();
            if (text && isDigits(text->view()) && label->frame().size.width < 60) {
                label->setHidden(true);
                label->setAlpha(0);
            }
        }
        LSHideBarTitleLabels(s.get(), depth + 1);
    }
}

BOOL LSIsInThemedNavBar(UIView* view) {
    UIView* parent = view ? view->superview() : nullptr;
    UIView* grandparent = parent ? parent->superview() : nullptr;
    if (!objc::as<UINavigationBar>(grandparent)) return NO;
    return LSClassNameContains(parent, LSChatHostNameText(LSChatHostName::NavBackgroundWord));
}

BOOL LSNavBarThemedForView(UIView* view) {
    if (!navBarGate() || !LSThemeHasAlias("bar_nav")) return NO;
    UIView* parent = view ? view->superview() : nullptr;
    UIResponder* responder = parent ? parent->superview() : nullptr;
    UINavigationController* navigation = nullptr;
    for (; responder && !navigation; responder = responder->nextResponder()) navigation = objc::as<UINavigationController>(responder);
    if (!navigation) return NO;
    UIViewController* top = navigation->topViewController();
    if (LSIsClearBarPage(top)) return YES;
    UIViewController* visible = navigation->visibleViewController();
    return visible && visible != top && LSIsClearBarPage(visible);
}

BOOL LSIsClearBarPage(const NSObject* page) {
    return page && (LSClassNameContains(page, LSPageChromeWordText(LSPageChromeWord::ClearBarPageA)) ||
                    LSClassNameContains(page, LSPageChromeWordText(LSPageChromeWord::ClearBarPageB)) ||
                    LSClassNameContains(page, LSNavBarWordText(LSNavBarWord::ChatPage)));
}
