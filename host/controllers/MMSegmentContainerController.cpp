/*
 * Shows a list of sticker packs as a child page inside a container, under a strip of segment
 * titles. The container makes its own view, adds the child page first and the strip over it, and
 * sets both frames again after each layout. The page fills the whole container, so the list
 * scrolls under the strip. The titles are plain labels, and one page is made for all of them.
 */
#include "host/controllers/MMSegmentContainerController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/UINavigationController.h"

using namespace host;

namespace {

// Shared by the strip, its labels and the list's top inset. If the inset were smaller than the
// strip, the strip would cover the first pack.
constexpr CGFloat kStripHeight = 40;

} // namespace

OBJC_CLASS_IMPL(MMSegmentContainerView, UIView) {}

static void Store_build(MMUIBaseViewController* vc) {
    listPage(vc, "表情商店", UITableView::class_(), UITableViewStylePlain,
             {{{"精选表情", "", "免费"}, {"节日快乐", "", "¥1"}, {"小猫日常", "", "免费"}, {"像素风", "", "¥6"}}});
    // The segment strip lies over the list's top.
    if (vc->tableView()) vc->tableView()->setContentInset(UIEdgeInsetsMake(kStripHeight, 0, 0, 0));
}
OBJC_CLASS_IMPL(MMEmoticonStorePageViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &Store_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMEmoticonStorePageViewController, &fillTable<MMEmoticonStorePageViewController>>);
}

struct MMSegmentContainerControllerImpl {
    static void MMSegmentContainerController_setupClass(Class cls);

static void Container_loadView(MMSegmentContainerController* self, SEL) {
    Strong<UIView> view = UIView::make<MMSegmentContainerView>(CGRectMake(0, 0, 393, 852));
    view->setBackgroundColor(HostColor("BG_0"));
    // Assigns the view without reading `view()` first: while no view is set, reading it would call
    // `loadView` again.
    self->setView(view.get());
}
static void Container_viewDidLoad(MMSegmentContainerController* self, SEL cmd) {
    objc::sendSuper<void>(self, MMSegmentContainerController::class_(), cmd);
    self->setTitle("表情商店");
    self->m_page = UIViewController::create<MMEmoticonStorePageViewController>();
    // UIKit expects this order for a child page: add the controller, add its view, then tell the
    // child that it has moved to its parent.
    self->addChildViewController(self->m_page.get());
    UIView* pageView = self->m_page->view();
    pageView->setFrame(self->view()->bounds());
    pageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->view()->addSubview(pageView);
    self->m_page->didMoveToParentViewController(self);
    self->m_segmentStrip = UIView::make(CGRectMake(0, 0, 393, kStripHeight));
    self->m_segmentStrip->setBackgroundColor(HostColor("BG_2"));
    const char* titles[] = {"精选", "表情", "个人"};
    // The labels are 80 wide and start at 24, 104 and 184. The first one alone gets the Brand
    // colour.
    for (int i = 0; i < 3; ++i) {
        Strong<UILabel> title = host::label(15, HostColor(i == 0 ? "Brand" : "FG_1"), i == 0);
        title->setText(titles[i]);
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setFrame(CGRectMake(24 + i * 80, 0, 80, kStripHeight));
        self->m_segmentStrip->addSubview(title.get());
    }
    self->view()->addSubview(self->m_segmentStrip.get());
}
static void Container_layout(MMSegmentContainerController* self, SEL cmd) {
    objc::sendSuper<void>(self, MMSegmentContainerController::class_(), cmd);
    UIView* root = self->view();
    if (self->m_page) self->m_page->view()->setFrame(root->bounds());
    if (self->m_segmentStrip) {
        // The strip starts at the safe area's top while the page starts at 0. With a top of 98 the
        // strip covers 98 to 138.
        self->m_segmentStrip->setFrame(CGRectMake(0, root->safeAreaInsets().top, root->bounds().size.width, kStripHeight));
        root->bringSubviewToFront(self->m_segmentStrip.get());
    }
}
// The store has its bar, whatever the page below it did with the bar.
static void Container_appearing(MMSegmentContainerController* self, bool animated) {
    UINavigationController* nav = self->navigationController();
    // A bar that is already showing is left as it is; a hidden one comes back with the same
    // animation choice as the page's appearance.
    if (nav && nav->isNavigationBarHidden()) nav->setNavigationBarHidden(false, animated);
}
};

OBJC_CLASS_IMPL_WITH(MMSegmentContainerController, UIViewController, MMSegmentContainerControllerImpl) {
    override_(cls, "viewWillAppear:", &afterSuperBool<MMSegmentContainerController, &Container_appearing>);
    override_(cls, "loadView", &Container_loadView);
    override_(cls, "viewDidLoad", &Container_viewDidLoad);
    override_(cls, "viewDidLayoutSubviews", &Container_layout);
}
