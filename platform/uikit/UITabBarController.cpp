/*
 * Shows one child controller at a time above which a tab bar floats, and keeps the child list, the
 * bar's items and the selected index in step. Taps arrive from the bar as _tabBarItemClicked:,
 * pass the delegate's veto and end in setSelectedIndex:, the same route that selection from code
 * takes. showSelected() then updates the bar and, if the container is on screen, swaps the child
 * views in a transition. Off screen the swap is put off, and viewWillAppear: inserts the selected
 * child's view.
 */
#include "platform/uikit/UITabBarController.h"

#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

using TabVC = UITabBarController;
using VC = UIViewController;

namespace {

// A loaded view is not enough: it must be in a window and the controller must not have
// disappeared.
bool isShowing(TabVC* tab) {
    UIView* v = tab->viewIfLoaded();
    return v && v->window() && tab->appearance() != VC::Appearance::Disappeared;
}

} // namespace

std::vector<UIViewController*> UITabBarController::childrenForAppearance() {
    VC* s = selectedViewController();
    if (!s) return {};
    return {s};
}

// The child gets the full bounds, including the strip under the bar;
// LSContentOverlayInsetsForChild() reports that overlap. Before the view is loaded the screen's
// bounds stand in.
CGRect UITabBarController::contentFrame() const {
    UIView* v = viewIfLoaded();
    return v ? v->bounds() : UIScreen::mainScreen()->bounds();
}

UIEdgeInsets UITabBarController::LSContentOverlayInsetsForChild(const UIViewController* child) const {
    UIView* v = viewIfLoaded();
    UIView* cv = child ? child->viewIfLoaded() : nullptr;
    // An overlap exists only if the child's view and a visible bar are both direct subviews of the
    // container, since their frames are compared in its coordinates.
    if (!v || !cv || cv->superview() != v || !m_tabBar || m_tabBar->isHidden() || m_tabBar->superview() != v)
        return UIEdgeInsetsZero;
    // A child ending at y 844 with the bar's top at 761 is covered by 83 points. A child that ends
    // above the bar gives a negative number, which becomes 0.
    CGFloat covered = CGRectGetMaxY(cv->frame()) - CGRectGetMinY(m_tabBar->frame());
    return UIEdgeInsetsMake(0, 0, std::max(0.0, covered), 0);
}

void UITabBarController::layoutContainer() {
    UIView* v = viewIfLoaded();
    if (!v) return;
    CGRect b = v->bounds();
    if (m_tabBar) {
        CGFloat h = kLSTabBarContentHeight + UIScreen::mainScreen()->safeAreaInsets().bottom;
        CGRect f = CGRectMake(b.origin.x, CGRectGetMaxY(b) - h, b.size.width, h);
        // The frame is set only if it differs, so a layout pass that changes nothing does not send
        // setFrame: to the bar.
        if (!(m_tabBar->frame() == f)) m_tabBar->setFrame(f);
        if (m_tabBar->superview() == v) v->bringSubviewToFront(m_tabBar);
    }
    // During a transition the child's frame is left alone; the bar above has been placed by then.
    if (LSTransitionRunning()) return;
    if (VC* s = selectedViewController()) {
        if (UIView* sv = s->viewIfLoaded(); sv && sv->superview() == v) {
            if (!(sv->frame() == contentFrame())) sv->setFrame(contentFrame());
            s->LSLayoutView();
        }
    }
}

void UITabBarController::showSelected(UIViewController* previous) {
    VC* next = selectedViewController();
    // Done before the early returns, so the bar shows the right item even when no view is loaded
    // or the controller has not changed.
    if (m_tabBar) m_tabBar->setSelectedItem(next ? next->tabBarItem() : nullptr);
    UIView* container = viewIfLoaded();
    if (!container || previous == next) return;
    // Off screen there is nothing to animate: the old view is just removed, and the new one is
    // loaded and inserted when the container is about to appear.
    if (!isShowing(this)) {
        if (UIView* pv = previous ? previous->viewIfLoaded() : nullptr; pv && pv->superview() == container) pv->removeFromSuperview();
        return;
    }
    // Callbacks run by the transition may drop the last outside reference to this controller.
    Strong<TabVC> keep(this);
    VC::Transition t;
    t.owner = this;
    t.from = previous;
    t.to = next;
    t.container = container;
    // Calling view() here loads the next child's view if needed, so a tab's view is not created
    // until the tab is shown. It goes in below the bar, which must stay on top.
    t.prepare = [this, next, container] {
        if (!next) return;
        UIView* nv = next->view();
        nv->setFrame(contentFrame());
        nv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (m_tabBar && m_tabBar->superview() == container) container->insertSubviewBelow(nv, m_tabBar);
        else container->addSubview(nv);
        next->LSLayoutView();
    };
    // The cleanup step holds its own reference, because the previous controller could leave the
    // child list before the transition ends.
    Strong<VC> prev(previous);
    t.cleanup = [prev](bool) {
        if (UIView* pv = prev ? prev->viewIfLoaded() : nullptr) pv->removeFromSuperview();
    };
    VC::LSRunTransition(std::move(t));
}

// Order matters: the delegate may refuse first, then the selection changes, then the delegate is
// told. Tapping the tab already selected changes nothing in setSelectedIndex:, yet both delegate
// messages are still sent.
bool UITabBarController::LSTapTab(NSUInteger index) {
    if (index >= m_children.size()) return false;
    Strong<TabVC> keep(this);
    // Held because the delegate may replace the child list during its callback.
    Strong<VC> vc = m_children[index];
    NSObject* d = delegate();
    SEL should = SEL_("tabBarController:shouldSelectViewController:");
    if (uikit::responds(d, should) && !objc::send<bool>(d, should, static_cast<UITabBarController*>(this), vc.get()))
        return false;
    setSelectedViewController(vc);
    SEL did = SEL_("tabBarController:didSelectViewController:");
    if (uikit::responds(d, did)) objc::send<void>(d, did, static_cast<UITabBarController*>(this), vc.get());
    return true;
}

// ---------------------------------------------------------------------------

struct UITabBarControllerImpl {
    static void UITabBarController_setupClass(Class cls);

static Strong<NSObject> TabVC_initWithNib(TabVC* self, SEL cmd, NSString* nib, NSObject* bundle) {
    objc::sendSuper<Strong<NSObject>>(self, TabVC::class_(), cmd, nib, bundle);
    // The bar is made at init, before any view is loaded, so items can be set early. The check
    // keeps an existing bar if the initializer runs again.
    if (!self->m_tabBar) {
        CGRect s = UIScreen::mainScreen()->bounds();
        CGFloat h = kLSTabBarContentHeight + UIScreen::mainScreen()->safeAreaInsets().bottom;
        self->m_tabBar = UIView::make<UITabBar>(CGRectMake(0, s.size.height - h, s.size.width, h));
        self->m_tabBar->setDelegate(self);
    }
    return Strong<NSObject>(self);
}

static void TabVC_loadView(TabVC* self, SEL) {
    Strong<UIView> v = LSMakeLayoutContainerView();
    self->setView(v);
    // Only the bar goes in here; the selected child's view follows in viewWillAppear: or
    // showSelected().
    if (self->m_tabBar) v->addSubview(self->m_tabBar);
}

static void TabVC_viewWillAppear(TabVC* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, TabVC::class_(), cmd, animated);
    VC* s = self->selectedViewController();
    if (!s) return;
    UIView* container = self->view();
    UIView* sv = s->view();
    // The child's view may be in place from an earlier appearance; then neither its frame nor its
    // position in the stack is touched.
    if (sv->superview() != container) {
        sv->setFrame(self->contentFrame());
        sv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (self->m_tabBar && self->m_tabBar->superview() == container) container->insertSubviewBelow(sv, self->m_tabBar);
        else container->addSubview(sv);
    }
    if (self->m_tabBar) self->m_tabBar->setSelectedItem(s->tabBarItem());
}

static Strong<NSArray> TabVC_viewControllers(TabVC* self, SEL) {
    if (self->m_children.empty()) return nullptr;
    NSArray::Storage s(self->m_children.begin(), self->m_children.end());
    return NSArray::arrayWithVector(std::move(s));
}

static void TabVC_setViewControllers(TabVC* self, SEL, NSArray* controllers, bool) {
    Strong<TabVC> keep(self);
    // Must be read before m_children changes, since the selected controller is found through
    // m_selectedIndex in that list.
    Strong<VC> previous(self->selectedViewController());
    std::vector<Strong<VC>> next;
    if (controllers)
        for (const auto& o : *controllers)
            if (auto* vc = objc::as<VC>(o.get())) next.emplace_back(vc);
    // Loops over a copy, so that removing a child from its parent cannot disturb the iteration.
    for (auto& c : std::vector<Strong<VC>>(self->m_children))
        if (std::find(next.begin(), next.end(), c) == next.end()) {
            c->willMoveToParentViewController(nullptr);
            // Only the child whose view is on display gets the disappearance calls, paired around
            // the removal of its view.
            if (c == previous && self->viewIfLoaded() && previous->viewIfLoaded() &&
                previous->viewIfLoaded()->superview() == self->viewIfLoaded() && self->appearance() != VC::Appearance::Disappeared) {
                previous->beginAppearanceTransition(false, false);
                previous->viewIfLoaded()->removeFromSuperview();
                previous->endAppearanceTransition();
            }
            c->removeFromParentViewController();
        }
    // Children that stay are skipped, so they get no second round of parent callbacks.
    for (auto& c : next)
        if (c->parentViewController() != self) {
            self->addChildViewController(c);
            c->didMoveToParentViewController(self);
        }
    // Assigned as a whole, so the order is that of the new array, however the loops above left the
    // list.
    self->m_children = next;
    NSArray::Storage items;
    for (auto& c : next) items.emplace_back(c->tabBarItem());
    if (self->m_tabBar) self->m_tabBar->setItems(NSArray::arrayWithVector(std::move(items)), false);
    auto it = std::find(next.begin(), next.end(), previous);
    // The selection follows the controller, not the index: with B selected in A, B, C, a new order
    // C, A, B gives index 2. If B is gone, the index falls back to 0.
    self->m_selectedIndex = it != next.end() ? static_cast<NSUInteger>(it - next.begin()) : 0;
    bool previousKept = it != next.end();
    // If the selected controller stayed, previous equals next and only the bar is updated. If it
    // was removed, its view is already gone, so the first tab comes in with no previous
    // controller.
    self->showSelected(previousKept ? previous.get() : nullptr);
}

static NSUInteger TabVC_selectedIndex(TabVC* self, SEL) {
    // With no children the answer is the largest signed value instead of the stored index, which
    // could be taken for a real first tab.
    return self->m_children.empty() ? NSUInteger(~0ul >> 1) : self->m_selectedIndex;
}
static void TabVC_setSelectedIndex(TabVC* self, SEL, NSUInteger index) {
    // An index out of range or equal to the current one is ignored, so no transition starts.
    if (index >= self->m_children.size() || index == self->m_selectedIndex) return;
    Strong<VC> previous(self->selectedViewController());
    self->m_selectedIndex = index;
    self->showSelected(previous);
}
static VC* TabVC_selected(TabVC* self, SEL) {
    return self->m_selectedIndex < self->m_children.size() ? self->m_children[self->m_selectedIndex].get() : nullptr;
}
static void TabVC_setSelected(TabVC* self, SEL, VC* vc) {
    auto it = std::find_if(self->m_children.begin(), self->m_children.end(), [&](const Strong<VC>& c) { return c.get() == vc; });
    // A controller that is not a child leaves the selection as it is.
    if (it == self->m_children.end()) return;
    self->setSelectedIndex(static_cast<NSUInteger>(it - self->m_children.begin()));
}
static UITabBar* TabVC_tabBar(TabVC* self, SEL) { return self->m_tabBar.get(); }
static void TabVC_setTabBar(TabVC* self, SEL, UITabBar* bar) {
    // Null is refused, so a bar once present is never lost this way.
    if (!bar || bar == self->m_tabBar.get()) return;
    UIView* v = self->viewIfLoaded();
    Strong<UITabBar> old = self->m_tabBar;
    self->m_tabBar = bar;
    bar->setDelegate(self);
    if (old) {
        // Setting the items on the new bar also replaces their change handlers, so from here on
        // they ask the new bar for layout.
        bar->setItems(old->items(), false);
        bar->setSelectedItem(old->selectedItem());
        if (v && old->superview() == v) old->removeFromSuperview();
    }
    if (v) {
        // Added on top of the child's view; the layout pass requested next gives it its frame.
        v->addSubview(bar);
        v->setNeedsLayout();
    }
}
static void TabVC_itemClicked(TabVC* self, SEL, UITabBarItem* item) {
    for (size_t i = 0; i < self->m_children.size(); ++i)
        if (self->m_children[i]->tabBarItem() == item) {
            // Returning right after the tap matters: the delegate may have changed m_children, so
            // the loop must not go on.
            self->LSTapTab(i);
            return;
        }
}
static VC* TabVC_childForStatusBar(TabVC* self, SEL) { return self->selectedViewController(); }
};

OBJC_CLASS_IMPL_WITH(UITabBarController, UIViewController, UITabBarControllerImpl) {
    objc::class_addMethod(cls, SEL_("initWithNibName:bundle:"), &TabVC_initWithNib);
    objc::class_addMethod(cls, SEL_("loadView"), &TabVC_loadView);
    objc::class_addMethod(cls, SEL_("viewWillAppear:"), &TabVC_viewWillAppear);
    objc::class_addMethod(cls, SEL_("viewControllers"), &TabVC_viewControllers);
    objc::class_addMethod(cls, SEL_("setViewControllers:animated:"), &TabVC_setViewControllers);
    objc::class_addMethod(cls, SEL_("selectedIndex"), &TabVC_selectedIndex);
    objc::class_addMethod(cls, SEL_("setSelectedIndex:"), &TabVC_setSelectedIndex);
    objc::class_addMethod(cls, SEL_("selectedViewController"), &TabVC_selected);
    objc::class_addMethod(cls, SEL_("setSelectedViewController:"), &TabVC_setSelected);
    objc::class_addMethod(cls, SEL_("tabBar"), &TabVC_tabBar);
    objc::class_addMethod(cls, SEL_("setTabBar:"), &TabVC_setTabBar);
    objc::class_addMethod(cls, SEL_("_tabBarItemClicked:"), &TabVC_itemClicked);
    objc::class_addMethod(cls, SEL_("childViewControllerForStatusBarStyle"), &TabVC_childForStatusBar);
    objc::class_addMethod(cls, SEL_("childViewControllerForStatusBarHidden"), &TabVC_childForStatusBar);
    objc::class_addIvar(cls, "_tabBar", &TabVC::m_tabBar);
    objc::class_addIvar(cls, "_selectedIndex", &TabVC::m_selectedIndex);
}
