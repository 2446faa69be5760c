/*
 * Keeps a backdrop view over the part of a page that the navigation bar covers. The backdrop is
 * made without height when the page loads, and after each layout it takes its height from
 * `barOverlap()`, which is zero when nothing is covered.
 */
#include "host/controllers/MMPageViewController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/UINavigationBar.h"

#include <algorithm>

using namespace host;

struct MMPageViewControllerImpl {
    static void MMPageViewController_setupClass(Class cls);

static void Page_loaded(MMPageViewController* self) {
    self->m_navBarBackdrop = UIView::make<MMNavBarBackdropView>(CGRectMake(0, 0, viewWidth(self), 0));
    self->m_navBarBackdrop->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    self->view()->addSubview(self->m_navBarBackdrop.get());
}

static void Page_laidOut(MMPageViewController* self) {
    if (!self->m_navBarBackdrop) return;
    self->m_navBarBackdrop->setFrame(CGRectMake(0, 0, viewWidth(self), self->barOverlap()));
    // Views that a page adds after loading would lie over the backdrop, so it is raised again
    // after each layout.
    self->view()->bringSubviewToFront(self->m_navBarBackdrop.get());
}
};

CGFloat MMPageViewController::barOverlap() {
    UINavigationController* nav = navigationController();
    UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    // `viewIfLoaded()` lets the overlap be asked for early without loading the page's view.
    UIView* root = viewIfLoaded();
    if (!bar || !root || !root->window() || bar->isHidden()) return 0;
    // Both edges are converted to window coordinates, so they can be compared. A bar ending at 98
    // over a page starting at 0 gives 98; over a page starting at 98 it gives 0.
    const CGFloat barBottom = CGRectGetMaxY(bar->convertRectToView(bar->bounds(), nullptr));
    const CGFloat rootTop = root->convertRectToView(root->bounds(), nullptr).origin.y;
    return std::max<CGFloat>(0, barBottom - rootTop);
}

OBJC_CLASS_IMPL_WITH(MMPageViewController, MMUIBaseViewController, MMPageViewControllerImpl) {
    override_(cls, "viewDidLoad", &afterSuper<MMPageViewController, &Page_loaded>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<MMPageViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMPageViewController, &Page_laidOut>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMPageViewController>);
    objc::class_addIvar(cls, "m_navBarBackdrop", &MMPageViewController::m_navBarBackdrop);
}
