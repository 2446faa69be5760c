#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/hooks/pages/LSNavigationBarHooks.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/ui/LSWeakProxy.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CADisplayLink.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <initializer_list>
#include <string>
#include <vector>

// --- BaseController: the bar of every host page

namespace {

/// Process-wide: a page that keeps the host's bar is on screen.
bool g_hostBarPageVisible = false;

constexpr CGFloat kShortBarEnd = 80;
constexpr CGFloat kBarContent = 44;
constexpr CGFloat kHeaderMin = 50;
constexpr CGFloat kHeaderMax = 200;
constexpr CGFloat kFaded = 0.01;

void markYes(NSObject* object, const char& key) {
    objc::objc_setAssociatedObject(object, &key, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}

void sendIfResponds(NSObject* object, const char* selector) {
    SEL sel = objc::sel_registerName(selector);
    if (objc::respondsToSelector(object, sel)) objc::send<void>(object, sel);
}

const std::string& navWord(LSNavBarWord w) { return LSNavBarWordText(w); }

bool nameHas(const NSObject* object, LSNavBarWord w) { return LSClassNameContains(object, navWord(w)); }

bool nameHasAny(const NSObject* object, std::initializer_list<LSNavBarWord> words) {
    for (LSNavBarWord w : words) {
        if (nameHas(object, w)) return true;
    }
    return false;
}

bool nameIs(const NSObject* object, LSNavBarWord w) { return LSClassNameOf(object) == navWord(w); }

bool nameHasRange(const NSObject* object, LSNavBarWord first, LSNavBarWord last) {
    for (auto w = size_t(first); w <= size_t(last); ++w) {
        if (nameHas(object, LSNavBarWord(w))) return true;
    }
    return false;
}

/// Themed, the bar switch on: the colour getters and the bar pass may act.
bool barSwitchOn() { return LSThemingActive() && LSSettings::shared()->themeNavBarEnabled(); }
/// Bar-themed: also a bar image in the theme.
bool barThemed() { return barSwitchOn() && LSThemeHasAlias("bar_nav"); }

bool isOwnHeaderPage(const UIViewController* c) {
    return LSClassNameContains(c, "TimeLine") || nameIs(c, LSNavBarWord::OwnHeaderPage);
}
bool isMomentsPage(const UIViewController* c) { return nameIs(c, LSNavBarWord::MomentsPage); }
bool isFadingPage(const UIViewController* c) { return nameHas(c, LSNavBarWord::FadingBar); }
bool isChatPage(const UIViewController* c) { return nameHas(c, LSNavBarWord::ChatPage); }


UINavigationBar* barOf(UIViewController* c) {
    UINavigationController* nav = c ? c->navigationController() : nullptr;
    return nav ? nav->navigationBar() : nullptr;
}

bool barGone(const UINavigationBar* bar) { return bar->isHidden() || bar->alpha() < kFaded; }

bool keepsHostBar(UIViewController* c) {
    if (nameHasAny(c, {LSNavBarWord::MePageA, LSNavBarWord::MePageB})) return LSSettings::shared()->themeMeNavBarHidden();
    if (LSIsOwnClass(c) || nameHasRange(c, LSNavBarWord::HostBarA, LSNavBarWord::HostBarN)) return true;
    if (nameHasRange(c, LSNavBarWord::AlwaysThemedA, LSNavBarWord::AlwaysThemedC)) return false;
    UINavigationController* nav = c->navigationController();
    UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    if (!bar) return false;
    return nav->isNavigationBarHidden() || bar->isHidden();
}

UIImageView* taggedChild(UIView* view, NSInteger tag) {
    if (!view) return nullptr;
    for (const Strong<UIView>& s : view->subviews()) {
        if (s->tag() == tag) return objc::as<UIImageView>(s.get());
    }
    return nullptr;
}

UIImageView* barImageViewOf(UIViewController* c) { return taggedChild(c->viewIfLoaded(), kLSNavBarImageTag); }

void hideBarImage(UIViewController* c) {
    if (UIImageView* v = barImageViewOf(c)) v->setHidden(true);
}

void clearColours(UIView* view) {
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

bool hasEffectChild(const UIView* view) {
    for (const Strong<UIView>& s : view->subviews()) {
        if (objc::as<UIVisualEffectView>(s.get())) return true;
    }
    return false;
}

void hideEffectChildren(UIView* view) {
    for (const Strong<UIView>& s : view->subviews()) {
        if (!objc::as<UIVisualEffectView>(s.get())) continue;
        s->setHidden(true);
        s->setAlpha(0);
    }
}

bool headerShaped(const UIView* v) {
    const CGRect f = v->frame();
    return f.origin.x == 0 && f.origin.y == 0 && f.size.height > kHeaderMin && f.size.height < kHeaderMax;
}

/// The header image view (91701) of a page's own header, made when missing.
UIImageView* headerImageView(UIView* header) {
    UIImageView* view = taggedChild(header, kLSHeaderBarImageTag);
    if (view) return view;
    Strong<UIImageView> made = UIView::make<UIImageView>(header->bounds());
    made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    made->setContentMode(UIViewContentModeScaleToFill);
    made->setTag(kLSHeaderBarImageTag);
    header->addSubview(made.get());
    // The header holds it from here on.
    return taggedChild(header, kLSHeaderBarImageTag);
}

/// The bar is seen through: every view but its content cleared, blurs and
/// tall plain backdrops gone, a chat bar image left in it hidden.
void clearBarSubviews(UINavigationBar* bar) {
    const std::string& content = LSChatHostNameText(LSChatHostName::NavContentWord);
    const std::string& buttons = LSChatHostNameText(LSChatHostName::NavButtonWord);
    for (const Strong<UIView>& s : bar->subviews()) {
        if (LSClassNameContains(s.get(), content) || LSClassNameContains(s.get(), buttons)) continue;
        LSMakeTransparent(s.get());
        hideEffectChildren(s.get());
        if (LSClassNameOf(s.get()) == "UIView" && s->frame().size.height > 50) s->setAlpha(0);
        if (UIView* chatImage = s->viewWithTag(kLSChatNavBarImageTag); chatImage && chatImage != s.get()) {
            chatImage->setHidden(true);
            chatImage->setAlpha(0);
        }
    }
}

/// The header card of a profile page: its plain strip and separators go.
void clearHeaderCard(UIView* root) {
    markYes(root, lsNavBarMarkerKey);
    for (const Strong<UIView>& s : root->subviews()) {
        UIView* v = s.get();
        if (LSClassNameContains(v, "HeadImage") || LSClassNameContains(v, "Avatar") || LSClassNameContains(v, "FakeHead")) continue;
        const CGRect f = v->frame();
        if (LSClassNameOf(v) == "UIView" && f.origin.y == 0 && f.size.height > kHeaderMin && f.size.height < kHeaderMax) {
            clearColours(v);
            v->setAlpha(0);
        } else if (LSClassNameContains(v, "MMUIView")) {
            v->setHidden(true);
        }
    }
    for (const Strong<UIView>& s : root->subviews()) {
        auto* table = objc::as<UITableView>(s.get());
        if (!table) continue;
        markYes(table, lsNavBarMarkerKey);
        table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
        table->setSeparatorColor(UIColor::clearColor());
        for (const Strong<UIView>& t : table->subviews()) {
            if (LSClassNameContains(t.get(), "MMUIView")) t->setHidden(true);
        }
        break;
    }
}

/// The bar's height as the image needs it: where the bar ends in the
/// window; a bar that ends too high stands for the page's top inset, else
/// the key window's plus the bar's content.
CGFloat barImageHeight(UIView* root, UINavigationBar* bar) {
    const CGFloat end = CGRectGetMaxY(bar->convertRectToView(bar->bounds(), nullptr));
    if (end >= kShortBarEnd) return end;
    const CGFloat inset = root->safeAreaInsets().top;
    if (inset >= kBarContent) return inset;
    if (UIWindow* key = LSKeyWindow()) return key->safeAreaInsets().top + kBarContent;
    return end;
}

void applyNavigationBarTheme(UIViewController* c) {
    if (!c || !barSwitchOn()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bar_nav");
    UINavigationBar* bar = barOf(c);
    UIView* root = c->viewIfLoaded();
    if (!image || !bar || !root) return;

    // Pages whose bar the host fades: no image while the bar is away.
    const bool fading = isFadingPage(c);
    if ((fading || nameHas(c, LSNavBarWord::FadingBarExtra)) && barGone(bar)) {
        hideBarImage(c);
        return;
    }
    if (!fading && bar->alpha() < 1.0) bar->setAlpha(1.0);

    LSMakeNavigationBarTransparent(bar);
    clearBarSubviews(bar);

    // The chat lays its own bar image into its header bar, under the bar;
    // an image of the page's own over it would hide that one.
    if (isChatPage(c)) {
        sendIfResponds(c, "lsApplyChatNavBar");
        hideBarImage(c);
        return;
    }
    if (nameHas(c, LSNavBarWord::HeaderCardPage)) clearHeaderCard(root);
    if (keepsHostBar(c)) {
        hideBarImage(c);
        return;
    }

    Strong<UIImageView> imageView(barImageViewOf(c));
    if (!imageView) {
        imageView = UIView::make<UIImageView>(CGRectZero);
        imageView->setTag(kLSNavBarImageTag);
        imageView->setContentMode(UIViewContentModeScaleToFill);
        imageView->setUserInteractionEnabled(false);
        imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        imageView->setClipsToBounds(true);
        root->addSubview(imageView.get());
    }
    imageView->setImage(image.get());
    imageView->setHidden(false);
    imageView->setBackgroundColor(UIColor::clearColor());

    const CGFloat height = barImageHeight(root, bar);
    if (height >= kBarContent) {
        // A page that starts below the bar gets the image hung above it.
        const bool below = root->safeAreaInsets().top < 10 && height > 50;
        imageView->setFrame(CGRectMake(0, below ? -height : 0, root->bounds().size.width, height));
        imageView->setClipsToBounds(false);
    }
    if (isOwnHeaderPage(c)) imageView->setHidden(true);
    if (fading) {
        imageView->setHidden(barGone(bar));
        if (!barGone(bar)) {
            for (const Strong<UIView>& s : root->subviews()) {
                if (s->tag() == kLSNavBarImageTag || !headerShaped(s.get()) || !hasEffectChild(s.get())) continue;
                clearColours(s.get());
                hideEffectChildren(s.get());
            }
        }
    }
    root->bringSubviewToFront(imageView.get());
}

/// The page's own header: a top strip with a blur in it, shown.
UIView* ownHeaderOf(UIView* root, bool mustShow) {
    for (const Strong<UIView>& s : root->subviews()) {
        UIView* v = s.get();
        if (v->tag() == kLSNavBarImageTag || v->tag() == kLSPageImageTag) continue;
        if (!headerShaped(v) || objc::as<UIScrollView>(v)) continue;
        if (!mustShow) return v;
        if (v->alpha() > kFaded && !v->isHidden() && hasEffectChild(v)) return v;
    }
    return nullptr;
}

void skinOwnHeader(UIView* header, UIImage* image) {
    UIImageView* view = headerImageView(header);
    view->setFrame(header->bounds());
    view->setImage(image);
}

void applyMomentsTableWalk(UIView* view, UIView* root, UIImage* image, NSInteger depth) {
    if (depth > 6) return;
    for (const Strong<UIView>& s : view->subviews()) {
        if (auto* table = objc::as<UITableView>(s.get())) {
            table->setBackgroundColor(UIColor::clearColor());
            table->setOpaque(false);
            markYes(table, lsTableDoneKey);
            markYes(table, lsTimelineTableKey);
            auto* background = objc::as<UIImageView>(table->backgroundView());
            if (background && background->tag() == kLSPageImageTag) {
                background->setImage(image);
            } else {
                Strong<UIImageView> made = LSMakeStillBackgroundView(image, root->bounds());
                made->setTag(kLSPageImageTag);
                table->setBackgroundView(made.get());
            }
            if (UIView* header = table->tableHeaderView()) {
                header->setBackgroundColor(UIColor::clearColor());
                for (const Strong<UIView>& h : header->subviews()) {
                    auto* picture = objc::as<UIImageView>(h.get());
                    if (picture && picture->image()) continue;
                    clearColours(h.get());
                }
            }
        }
        applyMomentsTableWalk(s.get(), root, image, depth + 1);
    }
}

void applyMomentsTableBackground(UIViewController* c) {
    if (!c || !LSThemingActive() || !LSSettings::shared()->themeMomentsBgEnabled()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    UIView* root = c->viewIfLoaded();
    if (!image || !root) return;
    applyMomentsTableWalk(root, root, image.get(), 0);
}

std::vector<UITableViewCell*> visibleCellsOf(UITableView* table) {
    std::vector<UITableViewCell*> cells;
    Strong<NSArray> visible = table->visibleCells();
    for (NSUInteger i = 0; visible && i < visible->count(); ++i) {
        if (auto* cell = objc::as<UITableViewCell>(visible->objectAtIndex(i))) cells.push_back(cell);
    }
    return cells;
}

bool onScreen(UIViewController* c) { return c && c->isViewLoaded() && c->view()->window(); }

/// Runs the bar pass again after `seconds`, while the page is still shown.
void applyAgainAfter(UIViewController* c, double seconds) {
    Weak<UIViewController> weak(c);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(seconds * double(NSEC_PER_SEC))), dispatch_get_main_queue(), [weak] {
        Strong<UIViewController> page = weak.lock();
        if (onScreen(page.get())) applyNavigationBarTheme(page.get());
    });
}

void stopDisplayLink(UIViewController* c) {
    auto* link = objc::as<CADisplayLink>(objc::objc_getAssociatedObject(c, &lsNavBarDisplayLinkKey));
    if (link) link->invalidate();
    objc::objc_setAssociatedObject(c, &lsNavBarDisplayLinkKey, nullptr, objc::AssociationPolicy::Retain);
}

void startDisplayLink(UIViewController* c) {
    if (objc::objc_getAssociatedObject(c, &lsNavBarDisplayLinkKey)) return;
    // The link retains its target: the proxy keeps the page free to go.
    Strong<LSWeakProxy> proxy = LSWeakProxy::proxyWithTarget(c);
    Strong<CADisplayLink> link = CADisplayLink::displayLinkWithTarget(proxy.get(), SEL_("lsNavigationBarTick:"));
    link->setPreferredFramesPerSecond(kLSNavBarTicksPerSecond);
    link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    objc::objc_setAssociatedObject(c, &lsNavBarDisplayLinkKey, link.get(), objc::AssociationPolicy::Retain);
}

/// The image view at the page's top inset, while it shows.
void fitBarImageToInset(UIViewController* c, CGFloat height) {
    UIImageView* imageView = barImageViewOf(c);
    if (!imageView || imageView->isHidden() || height < kBarContent) return;
    imageView->setFrame(CGRectMake(0, 0, c->view()->bounds().size.width, height));
}

void followFadingBar(UIViewController* c) {
    UINavigationBar* bar = barOf(c);
    UIImageView* imageView = barImageViewOf(c);
    if (!isFadingPage(c) || !bar || !imageView) return;
    imageView->setHidden(barGone(bar));
    if (!imageView->isHidden()) c->view()->bringSubviewToFront(imageView);
}

/// The cell pass of a timeline page: the cells of its list tables cleared.
void clearListCellsWalk(UIView* view, NSInteger depth) {
    if (!view || depth > 6) return;
    for (const Strong<UIView>& s : view->subviews()) {
        auto* table = objc::as<UITableView>(s.get());
        if (table && objc::objc_getAssociatedObject(table, &lsTimelineTableKey)) {
            for (UITableViewCell* cell : visibleCellsOf(table)) {
                LSMakeTransparent(cell);
                LSMakeTransparent(cell->contentView());
                LSClearCellContentBackgrounds(cell, 0);
            }
        }
        clearListCellsWalk(s.get(), depth + 1);
    }
}

/// The first 91880 image view at each level, six levels down: the walk
/// goes into the views before it and stops at it.
void setPageImageWalk(UIView* view, UIImage* image, NSInteger depth) {
    if (!view || depth > 6) return;
    for (const Strong<UIView>& s : view->subviews()) {
        auto* picture = objc::as<UIImageView>(s.get());
        if (picture && picture->tag() == kLSPageImageTag) {
            picture->setImage(image);
            return;
        }
        setPageImageWalk(s.get(), image, depth + 1);
    }
}

void refreshThemedTable(UIViewController* c) {
    UIView* root = c->view();
    UITableView* table = LSFindTableView(c);
    if (!table || !objc::objc_getAssociatedObject(table, &lsTableDoneKey)) return;
    Strong<UIColor> cellColour = LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0);
    clearColours(table);
    clearColours(root);
    for (const Strong<UIView>& s : root->subviews()) {
        UIView* v = s.get();
        const NSInteger tag = v->tag();
        if (v == table || objc::as<UITableView>(v) || tag == kLSTableBackgroundTag || tag == kLSPageImageTag || tag == kLSNavBarImageTag)
            continue;
        LSMakeTransparent(v);
    }
    for (UITableViewCell* cell : visibleCellsOf(table)) {
        cell->setBackgroundColor(cellColour.get());
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
    }
    if (!objc::objc_getAssociatedObject(table, &lsTimelineTableKey)) return;
    for (const Strong<UIView>& s : table->subviews()) {
        if (objc::as<UITableViewCell>(s.get()) || LSClassNameOf(s.get()) == "_UIScrollViewScrollIndicator") continue;
        LSClearViewBackground(s.get());
        for (const Strong<UIView>& child : s->subviews()) LSClearViewBackground(child.get());
    }
    clearColours(root);
    for (const Strong<UIView>& s : root->subviews()) {
        const NSInteger tag = s->tag();
        if (tag == kLSPageImageTag || tag == kLSNavBarImageTag || objc::as<UITableView>(s.get())) continue;
        LSClearViewBackground(s.get());
    }
}

} // namespace

const char lsNavBarDisplayLinkKey = 0;

BOOL LSHostBarPageVisible() { return g_hostBarPageVisible; }

Strong<NSObject> LSHookBaseController_navigationBarBackgroundColor(UIViewController* self, SEL cmd) {
    if (barThemed() && !isOwnHeaderPage(self)) return Strong<NSObject>(UIColor::clearColor());
    return orig_BaseController_navigationBarBackgroundColor(self, cmd);
}

Strong<NSObject> LSHookBaseController_navigationBarBlurEffect(UIViewController* self, SEL cmd) {
    if (barThemed() && !keepsHostBar(self)) return nullptr;
    return orig_BaseController_navigationBarBlurEffect(self, cmd);
}

BOOL LSHookBaseController_showNavigationBarSepLine(UIViewController* self, SEL cmd) {
    if (barThemed() && !keepsHostBar(self)) return NO;
    return orig_BaseController_showNavigationBarSepLine(self, cmd);
}

Strong<NSObject> LSHookBaseController_getForegroundColor(UIViewController* self, SEL cmd) {
    if (barThemed() && !keepsHostBar(self)) return nullptr;
    return orig_BaseController_getForegroundColor(self, cmd);
}

namespace {

/// The theme's colour of a light/dark pair of the configuration, or null.
template <class Light, class Dark>
Strong<UIColor> themeColour(Light light, Dark dark) {
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    return config ? LSColorForAppearance((config->*light)(), (config->*dark)()) : nullptr;
}

} // namespace

Strong<NSObject> LSHookBaseController_navigationTitleColor(UIViewController* self, SEL cmd) {
    if (LSThemingActive() && !keepsHostBar(self)) {
        if (Strong<UIColor> colour = themeColour(&LSThemeConfig::navTitleColor, &LSThemeConfig::navTitleColorDark)) return colour;
    }
    return orig_BaseController_navigationTitleColor(self, cmd);
}

Strong<NSObject> LSHookBaseController_getDefaultForegroundColor(UIViewController* self, SEL cmd) {
    if (LSThemingActive() && !keepsHostBar(self)) {
        if (Strong<UIColor> colour = themeColour(&LSThemeConfig::navTintColor, &LSThemeConfig::navTintColorDark)) return colour;
    }
    return orig_BaseController_getDefaultForegroundColor(self, cmd);
}

UIStatusBarStyle LSHookBaseController_preferredStatusBarStyle(UIViewController* self, SEL cmd) {
    LSThemeConfig* config = LSThemingActive() ? LSThemeResourceStore::shared()->activeConfig() : nullptr;
    NSString* style = config ? config->statusBarStyle() : nullptr;
    if (style && style->view() == "light") return UIStatusBarStyleLightContent;
    if (style && style->view() == "dark") return UIStatusBarStyleDarkContent;
    return orig_BaseController_preferredStatusBarStyle(self, cmd);
}

void LSHookBaseController_removeNavigationBarBkg(UIViewController* self, SEL cmd) {
    // The host may not take the bar's background away from a themed bar.
    if (barThemed() && !isOwnHeaderPage(self)) return;
    orig_BaseController_removeNavigationBarBkg(self, cmd);
}

void LSHookBaseController_onNavigationBarBackgroundColorChange(UIViewController* self, SEL cmd) {
    orig_BaseController_onNavigationBarBackgroundColorChange(self, cmd);
    if (!g_hostBarPageVisible) applyNavigationBarTheme(self);
}

void LSHookBaseController_updateNavigationBar(UIViewController* self, SEL cmd) {
    orig_BaseController_updateNavigationBar(self, cmd);
    if (!g_hostBarPageVisible) applyNavigationBarTheme(self);
}

void LSHookBaseController_restoreNavigationBarBkg(UIViewController* self, SEL cmd) {
    orig_BaseController_restoreNavigationBarBkg(self, cmd);
    if (!g_hostBarPageVisible) applyNavigationBarTheme(self);
}

void LSHookBaseController_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_BaseController_viewDidLoad(self, cmd);
    if (isMomentsPage(self)) applyMomentsTableBackground(self);
}

void LSHookBaseController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseController_viewWillAppear(self, cmd, animated);
    if (isMomentsPage(self)) applyMomentsTableBackground(self);
    if (!keepsHostBar(self)) applyNavigationBarTheme(self);
    if (UIViewControllerTransitionCoordinator* coordinator = self->transitionCoordinator()) {
        // A swipe back that is let go: the page stays, and so must its bar.
        Weak<UIViewController> weak(self);
        auto handler = objc::makeBlock<void(id)>([weak](id context) {
            auto* transition = objc::as<UIViewControllerTransitionCoordinator>(context);
            if (!transition || !transition->isCancelled()) return;
            dispatch_async(dispatch_get_main_queue(), [weak] {
                Strong<UIViewController> page = weak.lock();
                if (!page) return;
                if (UINavigationBar* bar = barOf(page.get()); bar && bar->alpha() < 1.0) bar->setAlpha(1.0);
                applyNavigationBarTheme(page.get());
            });
        });
        coordinator->notifyWhenInteractionChangesUsingBlock(handler.get());
    }
    if (!isOwnHeaderPage(self) || !barThemed()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bar_nav");
    UIView* header = image ? ownHeaderOf(self->view(), false) : nullptr;
    if (header && hasEffectChild(header)) skinOwnHeader(header, image.get());
}

void LSHookBaseController_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseController_viewDidAppear(self, cmd, animated);
    const bool ownHeader = isOwnHeaderPage(self);
    if (keepsHostBar(self)) {
        g_hostBarPageVisible = true;
        applyNavigationBarTheme(self);
    } else if (!ownHeader) {
        applyNavigationBarTheme(self);
    }
    if (ownHeader) {
        if (isMomentsPage(self)) applyMomentsTableBackground(self);
        if (barSwitchOn()) startDisplayLink(self);
    }
    if (isFadingPage(self) || nameHas(self, LSNavBarWord::HeaderCardPage)) {
        applyAgainAfter(self, 0.3);
        applyAgainAfter(self, 0.8);
    }
    UINavigationController* nav = self->navigationController();
    if (nameHas(self, LSNavBarWord::SwipeBack) && nav && nav->viewControllers()->count() >= 2) {
        if (UIGestureRecognizer* pop = nav->interactivePopGestureRecognizer()) {
            pop->setEnabled(true);
            pop->setDelegate(nullptr);
        }
    }
}

void LSHookBaseController_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    if (keepsHostBar(self)) g_hostBarPageVisible = false;
    if (isOwnHeaderPage(self)) stopDisplayLink(self);
    orig_BaseController_viewWillDisappear(self, cmd, animated);
}

void LSHookBaseController_viewSafeAreaInsetsDidChange(UIViewController* self, SEL cmd) {
    orig_BaseController_viewSafeAreaInsetsDidChange(self, cmd);
    UIView* root = self->viewIfLoaded();
    if (!root) return;
    fitBarImageToInset(self, root->safeAreaInsets().top);
    followFadingBar(self);
}

void LSHookBaseController_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_BaseController_viewDidLayoutSubviews(self, cmd);
    UINavigationBar* bar = barOf(self);
    UIView* root = self->viewIfLoaded();
    if (!root || !bar || !LSIsClearBarPage(self) || !barSwitchOn()) return;
    for (const Strong<UIView>& s : bar->subviews()) hideEffectChildren(s.get());
    const std::string& container = navWord(LSNavBarWord::Container);
    for (UIView* v = root->superview(); v; v = v->superview()) {
        if (!LSClassNameContains(v, container)) continue;
        clearColours(v);
        break;
    }
    if (!LSClassNameContains(self, LSPageChromeWordText(LSPageChromeWord::ClearBarPageA))) return;
    CGFloat height = CGRectGetMaxY(bar->convertRectToView(bar->bounds(), nullptr));
    if (height < kBarContent) height = root->safeAreaInsets().top;
    fitBarImageToInset(self, height);
    followFadingBar(self);
}

BOOL LSAddedBaseController_lsNavBarOptionA(UIViewController* self, SEL) { return keepsHostBar(self); }

BOOL LSAddedBaseController_lsShouldThemeNavigationBar(UIViewController* self, SEL) { return barThemed() && !keepsHostBar(self); }

BOOL LSAddedBaseController_lsNavBarOptionB(UIViewController*, SEL) { return barThemed(); }

BOOL LSAddedBaseController_lsIsNavBarExcludedController(UIViewController* self, SEL) { return isOwnHeaderPage(self); }

BOOL LSAddedBaseController_lsIsMomentsController(UIViewController* self, SEL) { return isMomentsPage(self); }

void LSAddedBaseController_lsApplyNavigationBarTheme(UIViewController* self, SEL) { applyNavigationBarTheme(self); }

void LSAddedBaseController_lsApplyMomentsNavigationBackground(UIViewController* self, SEL) { applyMomentsTableBackground(self); }

void LSAddedBaseController_lsNavBarNoop(UIViewController*, SEL) {}

void LSAddedBaseController_lsNavigationBarTick(UIViewController* self, SEL, id) {
    if (isMomentsPage(self)) applyMomentsTableBackground(self);
    Strong<UIImage> image = LSThemeImageForAlias("bar_nav");
    UIView* root = self->viewIfLoaded();
    if (!image || !root) return;
    UIView* header = ownHeaderOf(root, true);
    if (!header) {
        hideBarImage(self);
        return;
    }
    clearColours(header);
    for (const Strong<UIView>& s : header->subviews()) {
        if (objc::as<UIVisualEffectView>(s.get())) {
            s->setHidden(true);
            s->setAlpha(0);
        }
        if (s->tag() != kLSHeaderBarImageTag) clearColours(s.get());
    }
    skinOwnHeader(header, image.get());
    if (UIImageView* imageView = barImageViewOf(self)) {
        imageView->setHidden(false);
        const CGFloat inset = root->safeAreaInsets().top;
        if (inset >= kBarContent) imageView->setFrame(CGRectMake(0, 0, root->bounds().size.width, inset));
        root->bringSubviewToFront(imageView);
    }
}

void LSHookBaseController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseController_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    // The launch image follows the style; the file cache holds the other
    // appearance's pictures; the page background takes the new variant.
    LSRecordInterfaceStyle();
    LSClearImageCache();
    LSRefreshPageBackground(self);
    UIView* root = self->viewIfLoaded();
    if (!root) return;

    // The bar image crossfades to the other appearance's picture.
    if (UIImageView* imageView = barImageViewOf(self)) {
        Strong<CATransition> fade = CATransition::animation();
        fade->setType(kCATransitionFade);
        fade->setDuration(kLSBarImageFadeDuration);
        imageView->layer()->addAnimation(fade.get(), kLSBarImageFadeKey);
    }
    applyNavigationBarTheme(self);

    if (isMomentsPage(self)) {
        applyMomentsTableBackground(self);
        clearListCellsWalk(root, 0);
        Weak<UIViewController> weak(self);
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(0.3 * double(NSEC_PER_SEC))), dispatch_get_main_queue(), [weak] {
            Strong<UIViewController> page = weak.lock();
            if (!onScreen(page.get())) return;
            applyMomentsTableBackground(page.get());
            clearListCellsWalk(page->view(), 0);
        });
    }
    if (isOwnHeaderPage(self)) {
        Strong<UIImage> bar = LSThemeImageForAlias("bar_nav");
        if (UIImageView* imageView = barImageViewOf(self)) imageView->setImage(bar.get());
        if (UIView* header = ownHeaderOf(root, false)) {
            if (UIImageView* view = taggedChild(header, kLSHeaderBarImageTag)) view->setImage(bar.get());
        }
    }

    auto* alias = objc::as<NSString>(objc::objc_getAssociatedObject(root, &lsPageAliasKey));
    Strong<UIImage> page = alias && alias->view() == "bg_moments" ? LSThemeImageForAlias("bg_moments") : nullptr;
    if (!page) page = LSThemeImageForAlias("bg_global");
    if (page) {
        setPageImageWalk(root, page.get(), 0);
        if (UITableView* table = LSFindTableView(self)) {
            auto* background = objc::as<UIImageView>(table->backgroundView());
            if (background && background->tag() == kLSPageImageTag) background->setImage(page.get());
        }
    }
    refreshThemedTable(self);
}

// --- NavigationBar

void LSHookNavigationBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_NavigationBar_layoutSubviews(self, cmd);
    auto* bar = objc::as<UINavigationBar>(self);
    if (!bar) return;
    // The home page's avatar header stands out of the bar, in front of it.
    if (UIView* avatar = bar->viewWithTag(kLSHomeAvatarHeaderTag); avatar && avatar != self && !avatar->isHidden()) {
        bar->setClipsToBounds(false);
        if (UIView* parent = avatar->superview()) parent->bringSubviewToFront(avatar);
    }
    if (LSThemingActive()) LSHideBarTitleLabels(bar, 0);
    LSSettings* settings = LSSettings::shared();
    if (settings->liquidChatEnabled() && settings->liquidNavBarTransparent()) {
        const std::string& background = LSChatHostNameText(LSChatHostName::NavBackgroundWord);
        for (const Strong<UIView>& s : bar->subviews()) {
            if (!LSClassNameContains(s.get(), background)) continue;
            s->setHidden(true);
            if (s->alpha() > kFaded) s->setAlpha(0);
        }
    }
    if (!barThemed()) return;
    UINavigationController* nav = nullptr;
    for (UIResponder* r = bar->nextResponder(); r && !nav; r = r->nextResponder()) nav = objc::as<UINavigationController>(r);
    UIViewController* top = nav ? nav->topViewController() : nullptr;
    if (!LSIsClearBarPage(top)) return;

    LSMakeTransparent(bar);
    // Setting a tint lays the bar out again: only when there is one to take.
    if (bar->barTintColor()) bar->setBarTintColor(nullptr);
    const std::string& content = LSChatHostNameText(LSChatHostName::NavContentWord);
    const std::string& buttons = LSChatHostNameText(LSChatHostName::NavButtonWord);
    for (const Strong<UIView>& s : bar->subviews()) {
        if (LSClassNameContains(s.get(), content) || LSClassNameContains(s.get(), buttons)) continue;
        LSMakeTransparent(s.get());
        s->layer()->setOpacity(1.0);
        for (const Strong<UIView>& child : s->subviews()) {
            LSMakeTransparent(child.get());
            if (objc::as<UIVisualEffectView>(child.get())) {
                child->setHidden(true);
                child->setAlpha(0);
            } else if (objc::as<UIImageView>(child.get()) && child->frame().size.height <= 1) {
                child->setHidden(true);
            }
        }
    }
}

// --- UIVisualEffectView: a themed bar's blur stays hidden

namespace {

bool keptHidden(UIView* view) { return LSIsInThemedNavBar(view) && LSNavBarThemedForView(view); }

} // namespace

void LSHookUIVisualEffectView_setHidden(UIView* self, SEL cmd, BOOL hidden) {
    if (!hidden && keptHidden(self)) hidden = YES;
    orig_UIVisualEffectView_setHidden(self, cmd, hidden);
}

void LSHookUIVisualEffectView_setAlpha(UIView* self, SEL cmd, CGFloat alpha) {
    if (alpha > kFaded && keptHidden(self)) alpha = 0;
    orig_UIVisualEffectView_setAlpha(self, cmd, alpha);
}

void LSHookUIVisualEffectView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UIVisualEffectView_didMoveToSuperview(self, cmd);
    if (LSStartupReady() && keptHidden(self)) self->setHidden(true);
}

// --- UIViewController: page backgrounds on the host's other pages

namespace {

constexpr CGFloat kBarContentHeight = 44;
/// The top inset of a page without a window: the status bar and the bar of
/// the phone the host is laid out for.
constexpr CGFloat kTopInsetWithoutWindow = 97;

bool nameHasChromeWord(const NSObject* object, std::initializer_list<LSPageChromeWord> words) {
    for (LSPageChromeWord w : words) {
        if (LSClassNameContains(object, LSPageChromeWordText(w))) return true;
    }
    return false;
}

/// The Moments family: the timeline pages, but for the one timeline page
/// that is a plain list.
bool isMomentsFamily(const UIViewController* controller) {
    return LSClassNameContains(controller, "TimeLine") && !nameHasChromeWord(controller, {LSPageChromeWord::MomentsException});
}

/// Pages the generic path leaves alone: containers, the list pages that lay
/// their own background, the chat and pages with backgrounds of their own.
bool eligible(UIViewController* controller) {
    if (objc::as<UINavigationController>(controller) || objc::as<UITabBarController>(controller)) return false;
    if (LSPageClassMatches(controller)) return false;
    if (Class chat = LSHostClass(LSHostRole::ChatPage); chat && objc::object_isKindOfClass(controller, chat)) return false;
    if (!controller->navigationController()) return false;
    UIView* root = controller->viewIfLoaded();
    if (!root || objc::objc_getAssociatedObject(root, &lsPageAliasKey)) return false;
    return !nameHasChromeWord(controller, {LSPageChromeWord::ExcludedA, LSPageChromeWord::ExcludedB, LSPageChromeWord::ExcludedC});
}

void markClear(UIView* view) {
    LSMakeTransparent(view);
    LSClearViewBackground(view);
}

/// A timeline page's image view: the root view's background view, else a new
/// page image view (tag 91880).
Strong<UIImageView> pageImageView(UIView* root, UIImage* image) {
    Strong<UIImageView> view = LSMakeStillBackgroundView(image, root->bounds());
    view->setTag(kLSPageImageTag);
    return view;
}

/// The top inset that keeps the first post clear of the bar: the page's own
/// safe area, else the window's with the bar's content, else the phone's.
CGFloat timelineTopInset(UIViewController* controller) {
    UIView* root = controller->view();
    CGFloat top = root->safeAreaInsets().top;
    if (top >= kBarContentHeight) return top;
    UIWindow* window = root->window();
    return window ? window->safeAreaInsets().top + kBarContentHeight : kTopInsetWithoutWindow;
}

void applyMomentsBackground(UIViewController* controller) {
    if (!LSSettings::shared()->themeMomentsBgEnabled()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    if (!image) return;
    UIView* root = controller->view();
    // Marked first: whatever follows, the appear hook is done with the page.
    objc::objc_setAssociatedObject(root, &lsPageAliasKey, NSStr("bg_moments"), objc::AssociationPolicy::Retain);

    UITableView* table = LSFindTableView(controller);
    if (!table) table = LSFindFirstTableWalk(root, 0);
    controller->setEdgesForExtendedLayout(UIRectEdgeAll);
    controller->setExtendedLayoutIncludesOpaqueBars(true);

    if (!table) {
        for (const Strong<UIView>& s : root->subviews()) {
            if (!objc::as<UIScrollView>(s.get())) continue;
            s->setBackgroundColor(UIColor::clearColor());
            s->setOpaque(false);
            root->insertSubview(pageImageView(root, image.get()), 0);
            break;
        }
        LSClearPageChromeLater(controller);
        return;
    }

    table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentAutomatic);
    const CGFloat top = timelineTopInset(controller);
    const UIEdgeInsets inset = table->contentInset();
    if (inset.top < top) {
        const UIEdgeInsets raised = UIEdgeInsetsMake(top, inset.left, inset.bottom, inset.right);
        table->setContentInset(raised);
        table->setScrollIndicatorInsets(raised);
    }

    auto* tableBackground = objc::as<UIImageView>(table->backgroundView());
    if (tableBackground && tableBackground->tag() == kLSPageImageTag) tableBackground->setImage(image.get());
    else table->setBackgroundView(pageImageView(root, image.get()));
    LSMakeTransparent(table);
    table->setSeparatorColor(UIColor::colorWithWhite(0.5, 0.2));
    objc::objc_setAssociatedObject(table, &lsTableDoneKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    objc::objc_setAssociatedObject(table, &lsTimelineTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);

    UIView* footer = table->tableFooterView();
    if (!footer || footer->tag() != kLSEmptyFooterTag) {
        Strong<UIView> empty = UIView::make(CGRectZero);
        empty->setTag(kLSEmptyFooterTag);
        empty->setBackgroundColor(UIColor::clearColor());
        table->setTableFooterView(empty.get());
    }

    LSClearTableSubviews(root, table, 0);
    markClear(root);
    auto* rootBackground = objc::as<UIImageView>(objc::objc_getAssociatedObject(root, &lsBackgroundViewKey));
    if (!rootBackground) {
        Strong<UIImageView> made = pageImageView(root, image.get());
        root->insertSubview(made.get(), 0);
        objc::objc_setAssociatedObject(root, &lsBackgroundViewKey, made.get(), objc::AssociationPolicy::Retain);
        rootBackground = made.get();
    }
    rootBackground->setImage(image.get());

    for (const Strong<UIView>& s : root->subviews()) {
        if (s->tag() == kLSPageImageTag || objc::as<UITableView>(s.get())) continue;
        markClear(s.get());
    }
    for (const Strong<UIView>& s : table->subviews()) {
        if (objc::as<UITableViewCell>(s.get()) || LSClassNameOf(s.get()) == "_UIScrollViewScrollIndicator") continue;
        markClear(s.get());
        for (const Strong<UIView>& child : s->subviews()) markClear(child.get());
    }
    LSClearPageChromeLater(controller);
}

} // namespace

void LSHookUIViewController_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_UIViewController_viewWillAppear(self, cmd, animated);
    if (!LSThemingActive()) return;
    LSSettings* settings = LSSettings::shared();
    if (settings->themePageBgEnabled() && nameHasChromeWord(self, {LSPageChromeWord::TablePageA, LSPageChromeWord::TablePageB}))
        LSApplyTablePageBackground(self);
    if (!eligible(self)) return;
    if (isMomentsFamily(self)) {
        applyMomentsBackground(self);
        return;
    }
    if (settings->themePageBgEnabled() && LSFindTableView(self)) LSApplyPageBackground(self, "bg_global");
}

void LSHookUIViewController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_UIViewController_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSStartupReady() || !LSInterfaceStyleChanged(self, previousTraits)) return;
    UIView* root = self->viewIfLoaded();
    auto* alias = root ? objc::as<NSString>(objc::objc_getAssociatedObject(root, &lsPageAliasKey)) : nullptr;
    if (!alias || alias->view() != "bg_moments") return;
    LSClearImageCache();
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    if (!image) return;
    if (UITableView* table = LSFindTableView(self)) {
        auto* background = objc::as<UIImageView>(table->backgroundView());
        if (background && background->tag() == kLSPageImageTag) background->setImage(image.get());
    }
    LSSetTaggedBackgroundImageWalk(root, image.get(), 0);
}

// --- BarButton

void LSHookBarButton_setImage_forState(UIView* self, SEL cmd, id image, NSUInteger state) {
    // Under a themed bar the host's tint would recolour the icons: they
    // keep their own colours.
    auto* picture = objc::as<UIImage>(static_cast<objc::Object*>(image));
    if (picture && LSStartupReady() && picture->renderingMode() != UIImageRenderingModeAlwaysOriginal && LSThemingActive() &&
        LSSettings::shared()->themeNavBarEnabled()) {
        Strong<UIImage> original = picture->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
        orig_BarButton_setImage_forState(self, cmd, original.get(), state);
        return;
    }
    orig_BarButton_setImage_forState(self, cmd, image, state);
}
