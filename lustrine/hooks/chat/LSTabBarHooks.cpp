/*
 * Restyles the host's tab bar in two ways that can be switched separately: a theme picture or
 * animation laid behind the items, and a floating bar shown in place of the host's own content.
 * Most hooks on the bar run the host's original method and then reapply the wanted state through
 * two methods added to the bar's class, which are reached by selector. Both extra views hang on
 * the bar as associated objects, so they live as long as the bar does. A process-wide flag marks a
 * themed bar as hidden and suspends background and layout work until a pop, or a show request at a
 * tab's root, clears it. Pops also start a short repeating timer that walks the windows and
 * repairs the floating state. The shared state has no lock and relies on the main thread.
 */
#include "lustrine/hooks/chat/LSTabBarHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/ui/LSGIFView.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

// The address is the key and the value is not read, so two constants that both hold 0 still name
// two separate associations.
const char lsFloatingTabBarKey = 0;
const char lsTabBarBackgroundKey = 0;

namespace {

/// Set on a navigation controller while one of its pops runs, cleared in the
/// next main-queue turn.
const char lsPopGuardKey = 0;

// One flag for the whole process, not one per bar. It becomes true when a themed bar is hidden;
// while it is true, layoutSubviews stops right after the host's own layout, for the theme and the
// floating bar alike.
bool g_hiddenByPush = false;
// Counts calls that got past the style check: one per call, however many windows were walked.
size_t g_layoutPasses = 0;
/// The repair timers still running; each is dropped at its deadline.
std::vector<dispatch_source_t> g_repairTimers;

// The two walk limits count views taken off a work list, not depth. When one is reached the walk
// ends, even with views still waiting.
constexpr size_t kStateWalkLimit = 200;
constexpr size_t kWindowWalkLimit = 5000;
constexpr int kResponderLimit = 20;

/// Runs a block of layer changes without implicit animations.
class ActionlessTransaction {
public:
    // Must be a named local: the changes covered are those made until the end of its scope. The
    // commit in the destructor also runs on an early return or an exception, so begin and commit
    // stay paired.
    ActionlessTransaction() {
        CATransaction::begin();
        CATransaction::setDisableActions(true);
    }
    ~ActionlessTransaction() { CATransaction::commit(); }
    // A copy would commit a second time for a single begin.
    ActionlessTransaction(const ActionlessTransaction&) = delete;
    ActionlessTransaction& operator=(const ActionlessTransaction&) = delete;
};

// Start-up is tested first, so the settings and the theme are not asked before it is done. The
// alias test matters too: with a theme that has no bar picture, the host's own background calls go
// through unchanged.
bool themedBar() {
    return LSStartupReady() && LSThemingActive() && LSSettings::shared()->themeTabBarEnabled() &&
           LSThemeHasAlias("bar_tab");
}

const std::string& barBackgroundWord() { return LSChatHostNameText(LSChatHostName::NavBackgroundWord); }

// Borrowed pointer, retained by the bar. It is null until a layout pass has made the floating bar,
// and callers have to cope with that.
UIView* floatingBarOf(const UIView* bar) {
    return objc::as<UIView>(objc::objc_getAssociatedObject(bar, &lsFloatingTabBarKey));
}

// Null until lsApplyTabBarBackground has found a picture or an animation to show.
UIView* backgroundViewOf(const UIView* bar) {
    return objc::as<UIView>(objc::objc_getAssociatedObject(bar, &lsTabBarBackgroundKey));
}

/// The host's own background view of the bar, when it has one.
UIView* hostBackgroundView(UIView* bar) {
    static const SEL kBackgroundView = SEL_("backgroundView");
    // Key-value lookup raises an exception for an unknown key. Both this test and the catch below
    // end in null, which callers treat as a bar without a background view.
    if (!objc::respondsToSelector(bar, kBackgroundView)) return nullptr;
    try {
        // The bar keeps its background view: the pointer outlives the answer.
        Strong<NSObject> view = bar->valueForKey("backgroundView");
        return objc::as<UIView>(view.get());
    } catch (const NSException&) {
        return nullptr;
    }
}

/// Makes a layer draw nothing by masking it with an empty shape; a mask
/// that already is a shape stays.
void maskAway(CALayer* layer) {
    // This runs again on each state pass, so a layer that is already masked is left alone instead
    // of getting a new mask every time.
    if (objc::as<CAShapeLayer>(layer->mask())) return;
    Strong<CAShapeLayer> mask = CAShapeLayer::layer();
    // The empty path covers no pixels, so the mask is transparent everywhere and hides the layer
    // with its sublayers, even if the host later sets hidden back to NO.
    mask->setPath(CGPathCreateWithRect(CGRectMake(0, 0, 0, 0), nullptr));
    layer->setMask(mask.get());
}

// Sent by selector because the method is added to the bar's class at run time. An object without
// it would raise, so code that meets arbitrary tab bars has to test for it first.
void applyState(UIView* bar, UIView* floating) {
    objc::msg<void(id)>(bar, SEL_("lsApplyLiquidTabBarState:"), floating);
}

UITabBarController* tabControllerAbove(UIView* bar) {
    UIResponder* r = bar->nextResponder();
    // Looks at no more than 20 responders, starting above the bar itself; null means that no tab
    // controller was found among them.
    for (int seen = 0; r && seen < kResponderLimit; ++seen, r = r->nextResponder()) {
        if (auto* controller = objc::as<UITabBarController>(r)) return controller;
    }
    return nullptr;
}

/// The themed view inside the host's background view, in front, with the
/// host's blur views beside it hidden; the system bar background hidden.
void placeThemedBackground(UIView* bar, UIView* themed) {
    if (UIView* host = hostBackgroundView(bar)) {
        for (const Strong<UIView>& v : host->subviews()) {
            if (v.get() != themed && objc::as<UIVisualEffectView>(v.get())) v->setHidden(true);
        }
        // Moved only when it sits elsewhere: this also runs from layoutSubviews, where needless
        // changes to the hierarchy could ask for yet another layout.
        if (themed->superview() != host) host->addSubview(themed);
        host->bringSubviewToFront(themed);
    } else if (themed->superview() != bar) {
        // Without a host background view the themed view goes to index 0, behind the bar's items,
        // so it doesn't cover them.
        bar->insertSubview(themed, 0);
    }
}

void hideSystemBarBackground(UIView* bar) {
    for (const Strong<UIView>& v : bar->subviews()) {
        // Matches part of the class name among direct subviews and stops at the first hit.
        if (LSClassNameContains(v.get(), "_UIBarBackground")) {
            v->setHidden(true);
            return;
        }
    }
}

/// A plain full-width blur strip near the bottom of the window, left behind
/// by the host's own bar.
bool isStrayBottomBlur(UIView* v, UIWindow* window) {
    // The name must match exactly, so subclasses of UIView don't qualify. A view outside a window
    // is refused because the conversion below needs window coordinates.
    if (LSClassNameOf(v) != "UIView" || !v->window()) return false;
    const CGRect f = v->convertRectToView(v->bounds(), nullptr);
    const CGRect w = window->bounds();
    // In a 390 by 844 window the width must lie within 388 to 392, the height within 60 to 110 and
    // the top within 675.2 to 844. A full-width strip 83 high at y 761 fits; the same strip at y
    // 600 does not.
    if (std::fabs(f.size.width - w.size.width) > 2) return false;
    if (f.size.height < 60 || f.size.height > 110) return false;
    const CGFloat top = f.origin.y;
    if (top < 0.8 * w.size.height || top > w.size.height) return false;
    for (const Strong<UIView>& s : v->subviews()) {
        // The blur has to be a direct child; one nested deeper doesn't count.
        if (objc::as<UIVisualEffectView>(s.get())) return true;
    }
    return false;
}

/// The slot of the host bar's selected item among its first four, or
/// `otherwise` when it is none of them.
NSInteger selectedSlot(UITabBar* bar, NSInteger otherwise) {
    // Items are compared by identity. layoutSubviews passes the floating bar's current index as
    // `otherwise`, so a missing bar, item list or selection compares as unchanged and causes no
    // new button layout.
    UITabBarItem* selected = bar ? bar->selectedItem() : nullptr;
    Strong<NSArray> items = bar ? bar->items() : nullptr;
    for (NSUInteger i = 0; selected && items && i < items->count() && i < kLSFloatingTabSlots; ++i) {
        if (items->objectAtIndex(i) == selected) return NSInteger(i);
    }
    return otherwise;
}

/// What a mirrored badge shows: whether it is hidden, its text, dot or pill.
struct BadgeLook {
    bool hidden;
    std::string text;
    CGFloat radius;
    // Compares all three fields. The radius takes part because a dot and a pill can have the same
    // text.
    bool operator==(const BadgeLook&) const = default;
};

/// Mirrors the host's badges again and answers whether any mirrored badge
/// changed. The host sets a badge on its item and lays its bar out again,
/// which leaves the floating bar's frame as it was.
bool badgesChanged(LSFloatingTabBarView* bar) {
    auto look = [bar] {
        std::array<BadgeLook, kLSFloatingTabSlots> all;
        // The text is copied into a string, so the first snapshot keeps the old wording when the
        // sync rewrites the same labels. A label without text counts as empty.
        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            UILabel* label = bar->badgeLabel(i);
            NSString* text = label->text();
            all[i] = {label->isHidden(), text ? std::string(text->view()) : std::string(), label->layer()->cornerRadius()};
        }
        return all;
    };
    const auto before = look();
    // The sync happens whatever the answer, so calling this is more than a query.
    bar->syncBadgesFromBar();
    return look() != before;
}

void clearPopGuard(UINavigationController* nav) {
    // Storing null removes the association, and the next pop on this controller goes through
    // again.
    objc::objc_setAssociatedObject(nav, &lsPopGuardKey, nullptr, objc::AssociationPolicy::Retain);
}

} // namespace

bool LSFloatingTabBarStyleOn() {
    LSSettings* settings = LSSettings::shared();
    return settings->liquidChatEnabled() && settings->liquidTabBarFloat();
}

bool LSTabBarHiddenByPush() { return g_hiddenByPush; }

size_t LSFloatingTabBarLayoutPasses() { return g_layoutPasses; }

// Repairs every window of every connected window scene: bars get their state applied again and
// stray blur strips are hidden. Each window has its own budget of 5000 views.
void LSLayoutFloatingTabBar() {
    if (!LSFloatingTabBarStyleOn()) return;
    ++g_layoutPasses;
    static const SEL kApply = SEL_("lsApplyLiquidTabBarState:");
    for (const Strong<NSObject>& scene : UIApplication::sharedApplication()->connectedScenes()) {
        auto* windowScene = objc::as<UIWindowScene>(scene.get());
        if (!windowScene) continue;
        for (const Strong<UIWindow>& window : windowScene->windows()) {
            std::vector<Strong<UIView>> work{Strong<UIView>(window.get())};
            for (size_t seen = 0; !work.empty() && seen < kWindowWalkLimit; ++seen) {
                // The strong reference keeps the view alive while it is handled, even if the calls
                // below take it out of its parent.
                Strong<UIView> v = work.back();
                work.pop_back();
                if (objc::as<UITabBar>(v.get())) {
                    // Other UITabBar classes may lack the added method. In either case the walk
                    // doesn't enter the bar, since its subtree is the state method's job.
                    if (objc::respondsToSelector(v.get(), kApply)) applyState(v.get(), floatingBarOf(v.get()));
                    continue;
                }
                if (isStrayBottomBlur(v.get(), window.get())) {
                    if (!v->isHidden()) v->setHidden(true);
                    continue;
                }
                for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
            }
        }
    }
}

void LSScheduleFloatingTabBarLayout() {
    // Without the floating bar every tick would do nothing: no timer then.
    if (!LSFloatingTabBarStyleOn()) return;
    // One pass runs at once, so the bar is right before the timer's first tick. Every call starts
    // a timer of its own, and calls close together run side by side until their own deadlines.
    LSLayoutFloatingTabBar();
    dispatch_source_t timer = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, dispatch_get_main_queue());
    const CFTimeInterval deadline = CACurrentMediaTime() + kLSFloatingRepairDuration;
    OS_dispatch_source* source = timer.get();
    // The interval is given in seconds and needed in nanoseconds: 0.1 would become 100000000.
    dispatch_source_set_timer(source, dispatch_time(DISPATCH_TIME_NOW, 0),
                              uint64_t(kLSFloatingRepairInterval * double(NSEC_PER_SEC)), 0);
    // The handler holds a plain pointer, since a strong one would make the source keep itself
    // alive through its own handler. The entry in g_repairTimers is what keeps the source valid.
    dispatch_source_set_event_handler(source, [source, deadline] {
        if (CACurrentMediaTime() < deadline) {
            LSLayoutFloatingTabBar();
            return;
        }
        dispatch_source_cancel(source);
        // Dropped after this turn: the handler that runs now belongs to it.
        dispatch_async(dispatch_get_main_queue(), [source] {
            // Matched by pointer, so other repair timers that are still running stay in the list.
            std::erase_if(g_repairTimers, [source](const dispatch_source_t& t) { return t.get() == source; });
        });
    });
    g_repairTimers.push_back(timer);
    // A dispatch source is created suspended, so no tick can come before the timer is stored in
    // the list above.
    dispatch_resume(source);
}

// --- MMTabBar

BOOL LSHookMMTabBar_pointInside_withEvent(UIView* self, SEL cmd, CGPoint point, id event) {
    if (LSFloatingTabBarStyleOn()) {
        const CGRect b = self->bounds();
        // The floating bar stands out above the host bar, where y is negative. UIKit doesn't look
        // for touched subviews outside the area accepted here, so without the extra rise its upper
        // part would ignore taps.
        if (point.x >= 0 && point.x <= b.size.width && point.y >= -kLSFloatingTabBarTouchRise && point.y <= b.size.height)
            return YES;
    }
    return orig_MMTabBar_pointInside_withEvent(self, cmd, point, event);
}

void LSHookMMTabBar_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_MMTabBar_setFrame(self, cmd, frame);
    // The floating bar may still be null here; the host's content is then hidden all the same.
    if (LSFloatingTabBarStyleOn()) applyState(self, floatingBarOf(self));
}

void LSHookMMTabBar_didAddSubview(UIView* self, SEL cmd, id subview) {
    orig_MMTabBar_didAddSubview(self, cmd, subview);
    if (!LSFloatingTabBarStyleOn()) return;
    auto* view = objc::as<UIView>(subview);
    // Hides a background view the moment it is added instead of waiting for the next layout pass.
    if (view && LSClassNameContains(view, barBackgroundWord())) view->setHidden(true);
}

void LSHookMMTabBar_setTabBarBackgroundColor_useBlur(UIView* self, SEL cmd, id colour, BOOL useBlur) {
    // The call is dropped, not kept for later: while the bar is themed, the host's colour and blur
    // must not replace the picture.
    if (themedBar()) return;
    orig_MMTabBar_setTabBarBackgroundColor_useBlur(self, cmd, colour, useBlur);
}

void LSHookMMTabBar_configureClearBackground(UIView* self, SEL cmd) {
    if (themedBar()) return;
    orig_MMTabBar_configureClearBackground(self, cmd);
}

void LSHookMMTabBar_addCustomBackground(UIView* self, SEL cmd) {
    orig_MMTabBar_addCustomBackground(self, cmd);
    // Runs after the original, so the theme is laid over whatever background the host has just
    // added. A hidden or fully transparent bar is skipped.
    if (g_hiddenByPush || !themedBar() || self->alpha() <= 0 || self->isHidden()) return;
    ActionlessTransaction transaction;
    objc::send<void>(self, SEL_("lsApplyTabBarBackground"));
}

void LSHookMMTabBar_traitCollectionDidChange(UIView* self, SEL cmd, id previous) {
    orig_MMTabBar_traitCollectionDidChange(self, cmd, previous);
    auto* before = objc::as<UITraitCollection>(previous);
    UITraitCollection* now = self->traitCollection();
    // Goes on only when the interface style differs, such as light to dark, and then looks the
    // theme picture up again. Other trait changes, and a call without a previous collection, leave
    // the background as it is.
    if (!before || !now || before->userInterfaceStyle() == now->userInterfaceStyle() || !themedBar()) return;
    ActionlessTransaction transaction;
    objc::send<void>(self, SEL_("lsApplyTabBarBackground"));
}

void LSHookMMTabBar_didMoveToWindow(UIView* self, SEL cmd) {
    orig_MMTabBar_didMoveToWindow(self, cmd);
    // UIKit also calls this when the bar leaves its window; the window is null then and there is
    // nothing to theme.
    if (!self->window() || self->isHidden() || g_hiddenByPush || !themedBar()) return;
    ActionlessTransaction transaction;
    objc::send<void>(self, SEL_("lsApplyTabBarBackground"));
}

Strong<NSObject> LSHookMMTabBar_snapshotViewAfterScreenUpdates(UIView* self, SEL cmd, BOOL afterUpdates) {
    UIView* themed = backgroundViewOf(self);
    if (!themed || !LSStartupReady() || !LSThemingActive() || !LSSettings::shared()->themeTabBarEnabled())
        return orig_MMTabBar_snapshotViewAfterScreenUpdates(self, cmd, afterUpdates);
    // The snapshot the host takes for its transitions shows the theme.
    if (UIView* host = hostBackgroundView(self); host && themed->superview() == host) host->bringSubviewToFront(themed);
    // YES replaces the caller's value so that the reordering just done is rendered into the
    // snapshot; with NO it could show the previous screen contents.
    return orig_MMTabBar_snapshotViewAfterScreenUpdates(self, cmd, YES);
}

// Three cases: showing with the floating style on, any call without a theme, and hiding or showing
// a themed bar. A hide with the floating style on falls through to the later two.
void LSHookMMTabBar_setHidden(UIView* self, SEL cmd, BOOL hidden) {
    if (LSFloatingTabBarStyleOn() && !hidden) {
        // Applied before the original so the host's content doesn't flash up, and again after it
        // because showing the bar may reveal views. The timer then catches changes that come
        // later.
        applyState(self, floatingBarOf(self));
        orig_MMTabBar_setHidden(self, cmd, NO);
        applyState(self, floatingBarOf(self));
        LSScheduleFloatingTabBarLayout();
        return;
    }
    if (!themedBar()) {
        orig_MMTabBar_setHidden(self, cmd, hidden);
        return;
    }
    UIView* themed = backgroundViewOf(self);
    if (hidden) {
        // Set before the original runs, so a layout pass it triggers already sees the bar as
        // hidden and leaves the theme alone.
        g_hiddenByPush = true;
        if (themed) themed->setHidden(true);
        ActionlessTransaction transaction;
        orig_MMTabBar_setHidden(self, cmd, YES);
        return;
    }
    if (g_hiddenByPush) {
        // The host asks to show the bar again: only the root of the tab
        // shows it; other requests wait for a pop.
        UITabBarController* tabs = tabControllerAbove(self);
        auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
        Strong<NSArray> stack = nav ? nav->viewControllers() : nullptr;
        // With a chat open above the list the stack holds 2 controllers and the request is
        // ignored; with 1 it goes on. A missing tab or navigation controller also counts as not at
        // the root. The pop hooks clear the flag before they call the host, so a show request
        // during a pop doesn't reach this test.
        if (!stack || stack->count() > 1) return;
        g_hiddenByPush = false;
    }
    ActionlessTransaction transaction;
    orig_MMTabBar_setHidden(self, cmd, NO);
    if (themed) themed->setHidden(false);
}

void LSHookMMTabBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_MMTabBar_layoutSubviews(self, cmd);
    if (g_hiddenByPush) return;
    if (themedBar()) {
        ActionlessTransaction transaction;
        // Places an existing themed view but doesn't make one; that is the job of
        // lsApplyTabBarBackground.
        if (UIView* themed = backgroundViewOf(self)) {
            themed->setFrame(self->bounds());
            placeThemedBackground(self, themed);
            hideSystemBarBackground(self);
        }
    }
    if (!LSFloatingTabBarStyleOn()) return;

    // The floating bar reaches above the host bar's bounds, so clipping by the bar or by its
    // parent would cut off its top.
    self->setClipsToBounds(false);
    if (UIView* parent = self->superview(); parent && parent->clipsToBounds()) parent->setClipsToBounds(false);
    // Done before the floating bar is looked up or made, so the host's content is hidden even in a
    // pass where making it fails.
    applyState(self, floatingBarOf(self));

    UIView* floating = floatingBarOf(self);
    if (!floating) {
        Strong<LSFloatingTabBarView> made = LSFloatingTabBarView::makeForTabBar(objc::as<UITabBar>(self));
        if (!made) return;
        // The association keeps the view alive once `made` goes out of scope, which is what makes
        // the plain pointer below valid.
        objc::objc_setAssociatedObject(self, &lsFloatingTabBarKey, made.get(), objc::AssociationPolicy::Retain);
        floating = made.get();
    }
    // Attaches a newly made bar and also brings back one that has been removed or moved to another
    // parent.
    if (floating->superview() != self) {
        floating->removeFromSuperview();
        self->addSubview(floating);
    }
    // The inset is taken off both sides: with an inset of 20, a bar 390 wide gives x 20 and width
    // 350. The negative y lifts the floating bar above the host bar's top edge.
    const CGRect target = CGRectMake(kLSFloatingTabBarInset, -kLSFloatingTabBarRise,
                                     self->bounds().size.width - 2 * kLSFloatingTabBarInset, kLSFloatingTabBarHeight);
    auto* glassBar = objc::as<LSFloatingTabBarView>(floating);
    // An unchanged frame is not written again, so a layout pass that changes nothing doesn't set
    // off more work.
    if (!(floating->frame() == target)) {
        floating->setFrame(target);
        if (glassBar) glassBar->layoutButtons();
    } else if (glassBar && (selectedSlot(objc::as<UITabBar>(self), glassBar->currentIndex()) != glassBar->currentIndex() ||
                            badgesChanged(glassBar))) {
        // The host selected another tab from its code (no tap on the
        // floating bar), or changed a badge: the pill and the badges follow.
        glassBar->layoutButtons();
    }
    self->bringSubviewToFront(floating);
}

void LSAddedMMTabBar_lsApplyLiquidTabBarState(UIView* self, SEL, id floatingBar) {
    // Hides all the host draws in the bar except badges and the floating bar. It is safe to
    // repeat, since views already hidden or masked are skipped, and that lets the hooks and the
    // repair timer call it freely.
    if (!LSFloatingTabBarStyleOn()) return;
    auto* floating = objc::as<UIView>(floatingBar);
    UIView* host = hostBackgroundView(self);
    if (host) {
        maskAway(host->layer());
        if (!host->isHidden()) host->setHidden(true);
    }
    // The host's badges are spared: the floating bar reads them, and the
    // item views around them are hidden all the same.
    Class badgeClass = LSHostClass(LSHostRole::Badge);
    std::vector<Strong<UIView>> work;
    for (const Strong<UIView>& v : self->subviews()) {
        if (v.get() != floating) work.push_back(v);
    }
    // The host's background view may also be among the subviews above; visiting it twice does no
    // more than repeat the checks.
    if (host) work.emplace_back(host);
    const std::string& fragment = barBackgroundWord();
    for (size_t seen = 0; !work.empty() && seen < kStateWalkLimit; ++seen) {
        Strong<UIView> v = work.back();
        work.pop_back();
        if (v.get() == floating) continue;
        // Skips the badge with everything below it, so its text and hidden state stay as the host
        // set them.
        if (badgeClass && objc::object_isKindOfClass(v.get(), badgeClass)) continue;
        if (!v->isHidden()) v->setHidden(true);
        // Blur and background views get a mask besides being hidden, so they stay blank even when
        // the host unhides them.
        if (objc::as<UIVisualEffectView>(v.get()) || LSClassNameContains(v.get(), fragment)) maskAway(v->layer());
        for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
    }
    if (floating) self->bringSubviewToFront(floating);
}

void LSAddedMMTabBar_lsApplyTabBarBackground(UIView* self, SEL) {
    if (g_hiddenByPush) return;
    auto* bar = objc::as<UITabBar>(self);
    if (!bar) return;
    Strong<UIImage> image = LSThemeImageForAlias("bar_tab");
    if (image) bar->setBackgroundImage(image.get());
    const bool animated = LSThemeAliasIsGIF("bar_tab");
    // With neither a picture nor an animation the method stops before it makes a view or touches
    // the shadow line.
    if (!image && !animated) return;

    UIView* themed = backgroundViewOf(self);
    if (!themed) {
        Strong<UIView> made;
        // If no animated view can be made, a plain image view takes its place.
        if (animated) made = LSMakeGIFBackgroundView("bar_tab", self->bounds());
        if (!made) made = UIView::make<UIImageView>(self->bounds());
        // The picture mustn't take touches meant for the tab items.
        made->setUserInteractionEnabled(false);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        made->setContentMode(UIViewContentModeScaleToFill);
        objc::objc_setAssociatedObject(self, &lsTabBarBackgroundKey, made.get(), objc::AssociationPolicy::Retain);
        themed = made.get();
    }
    themed->setFrame(self->bounds());
    // The still picture goes to a plain image view; an LSGIFView is left to its own animation.
    if (auto* still = objc::as<UIImageView>(themed); image && still && !objc::as<LSGIFView>(themed)) still->setImage(image.get());
    placeThemedBackground(self, themed);
    hideSystemBarBackground(self);
    // An empty image in place of the default shadow removes the thin line along the bar's top
    // edge.
    Strong<UIImage> none = objc::make<UIImage>();
    bar->setShadowImage(none.get());
}

// --- UINavigationController

void LSHookUINavigationController_pushViewController_animated(UIViewController* self, SEL cmd, id controller,
                                                               BOOL animated) {
    orig_UINavigationController_pushViewController_animated(self, cmd, controller, animated);
}

Strong<NSObject> LSHookUINavigationController_popViewControllerAnimated(UIViewController* self, SEL cmd, BOOL animated) {
    // A second pop in the same turn would pop a screen the user never saw
    // while the floating bar's repair runs; the host's own double pops with
    // the style off, and pops of other stacks, go through.
    const bool guarded = LSFloatingTabBarStyleOn();
    // Null is also what UIKit returns when there was nothing to pop, so callers already have to
    // handle it. The guard is kept per navigation controller.
    if (guarded && objc::objc_getAssociatedObject(self, &lsPopGuardKey)) return nullptr;
    auto* nav = objc::as<UINavigationController>(self);
    if (guarded && nav) {
        Strong<NSNumber> on = NSNumber::numberWithBool(true);
        objc::objc_setAssociatedObject(self, &lsPopGuardKey, on.get(), objc::AssociationPolicy::Retain);
    }
    // Cleared before the original runs, because the host may ask to show the bar during the pop
    // and setHidden would otherwise test the stack first.
    g_hiddenByPush = false;
    LSLayoutFloatingTabBar();
    Strong<NSObject> popped = orig_UINavigationController_popViewControllerAnimated(self, cmd, animated);
    LSScheduleFloatingTabBarLayout();
    if (guarded && nav) {
        // The weak reference lets the controller go away before the queued block runs. Two pops in
        // one turn give one pop and one null; once the block has run, the next pop is accepted.
        Weak<UINavigationController> weak(nav);
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (Strong<UINavigationController> n = weak.lock()) clearPopGuard(n.get());
        });
    }
    return popped;
}

Strong<NSObject> LSHookUINavigationController_popToRootViewControllerAnimated(UIViewController* self, SEL cmd,
                                                                              BOOL animated) {
    // Same order as the single pop: flag, repair, original, timer. There is no guard, so a
    // repeated call reaches the host.
    g_hiddenByPush = false;
    LSLayoutFloatingTabBar();
    Strong<NSObject> popped = orig_UINavigationController_popToRootViewControllerAnimated(self, cmd, animated);
    LSScheduleFloatingTabBarLayout();
    return popped;
}

Strong<NSObject> LSHookUINavigationController_popToViewController_animated(UIViewController* self, SEL cmd,
                                                                           id controller, BOOL animated) {
    // Popping to a given screen can end above the root; the flag is cleared here all the same, so
    // a later show request isn't held back by the stack test.
    g_hiddenByPush = false;
    LSLayoutFloatingTabBar();
    Strong<NSObject> popped = orig_UINavigationController_popToViewController_animated(self, cmd, controller, animated);
    LSScheduleFloatingTabBarLayout();
    return popped;
}
