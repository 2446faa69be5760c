/*
 * Stacks a page from a background view, two tables, a mask and a child bar controller. Story_build
 * creates them and adds them to the view, and Story_layout gives the tables, the mask and the bar
 * their frames on each layout pass. The front table has to exist before wrapFrontView is sent,
 * because that step hangs the front view on it as its header. The second table is reached through
 * the helper object, which holds the reference to it. The setup at the end publishes the views
 * under string keys.
 */
#include "host/controllers/WCStoryContactFrontViewController.h"

#include "host/controllers/HostPages.h"
#include "host/controllers/WCStoryFrontBarViewController.h"

using namespace host;

namespace {
// Returns the same table as table(), as a strong reference; it is null until Story_build has
// stored one.
Strong<NSObject> Helper_getTableView(WCStoryContactsListHelper* self, SEL) { return Strong<NSObject>(self->table()); }
} // namespace

OBJC_CLASS_IMPL(WCStoryContactsListHelper, NSObject) {
    HostAddMethod(cls, "getTableView", &Helper_getTableView);
    objc::class_addIvar(cls, "_contactTable", &WCStoryContactsListHelper::m_contactTable);
}

struct WCStoryContactFrontViewControllerImpl {
    static void WCStoryContactFrontViewController_setupClass(Class cls);

/// The height of the page's top bar and of the second list.
static constexpr CGFloat kBarHeight = 91;
static constexpr CGFloat kSecondListHeight = 220;

static void Story_build(MMUIBaseViewController* vc) {
    auto* self = page<WCStoryContactFrontViewController>(vc);
    self->setNavigationBarHidden(true);
    // The table background lies behind everything the page draws.
    self->m_tableBackgroundView = UIView::make(self->view()->bounds());
    self->m_tableBackgroundView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_tableBackgroundView->setBackgroundColor(HostColor("BG_0"));
    self->view()->addSubview(self->m_tableBackgroundView.get());
    listPage(vc, "", UITableView::class_(), UITableViewStylePlain, {{{"朋友的状态"}, {"最近"}}});
    self->tableView()->setBackgroundColor(HostColor("BG_0"));
    // installTable put the front table first; the background goes back under it.
    self->view()->sendSubviewToBack(self->m_tableBackgroundView.get());
    // Sent by selector, so an implementation put in place at run time is the one that runs. The
    // table made by listPage has to be there already.
    objc::send<void>(self, SEL_("wrapFrontView"));
    // The second list: recent contacts under a header of their own.
    self->m_contactsListHelper = objc::make<WCStoryContactsListHelper>();
    // Made without a size, since Story_layout sets its frame from the page's bounds.
    Strong<UITableView> second = UITableView::makeOfClass(UITableView::class_(), CGRectZero, UITableViewStylePlain);
    second->setBackgroundColor(HostColor("BG_2"));
    // The page serves this table too, so its table callbacks can be called with a table other than
    // tableView().
    second->setDataSource(self);
    second->setDelegate(self);
    Strong<UIView> header = UIView::make(CGRectMake(0, 0, viewWidth(self), 36));
    header->setBackgroundColor(HostColor("BG_1"));
    Strong<UILabel> title = host::label(13, HostColor("FG_1"));
    title->setText("最近联系");
    title->setFrame(CGRectMake(16, 8, 200, 20));
    header->addSubview(title.get());
    second->setTableHeaderView(header.get());
    self->view()->addSubview(second.get());
    self->m_contactsListHelper->m_contactTable = second;
    // The mask over the top of the page, under the bar.
    self->m_previewMaskView = UIView::make(CGRectMake(0, 0, viewWidth(self), 100));
    self->m_previewMaskView->setBackgroundColor(HostColor("BG_1"));
    // The mask is 100 high and the bar 91, so it reaches 9 points over the front table. With
    // interaction off, touches in that strip go through to the table.
    self->m_previewMaskView->setUserInteractionEnabled(false);
    self->view()->addSubview(self->m_previewMaskView.get());
    // The page's own top bar.
    self->m_barController = UIViewController::create<WCStoryFrontBarViewController>();
    // UIKit's order for a child controller: add the child, add its view, then tell it that the
    // move is finished. The last call is the container's duty, as addChildViewController doesn't
    // make it.
    self->addChildViewController(self->m_barController.get());
    self->view()->addSubview(self->m_barController->view());
    self->m_barController->didMoveToParentViewController(self);
    // The bar's background and title are created by reloadView, so it is sent once the child's
    // view is in place.
    objc::send<void>(self->m_barController.get(), SEL_("reloadView"));
}
static void Story_layout(WCStoryContactFrontViewController* self) {
    const CGRect b = self->view()->bounds();
    // The second list keeps its 220 points at the bottom and the front table takes what is left
    // under the bar. At a height of 844, listTop is 624 and the front table runs from 91 for 533
    // points. Below 311, which is 91 + 220, the difference turns negative and is held at 0.
    const CGFloat listTop = b.size.height - kSecondListHeight;
    if (self->tableView()) self->tableView()->setFrame(CGRectMake(0, kBarHeight, b.size.width, std::max<CGFloat>(0, listTop - kBarHeight)));
    if (UITableView* second = self->m_contactsListHelper ? self->m_contactsListHelper->table() : nullptr)
        second->setFrame(CGRectMake(0, listTop, b.size.width, kSecondListHeight));
    if (self->m_previewMaskView) self->m_previewMaskView->setFrame(CGRectMake(0, 0, b.size.width, 100));
    if (self->m_barController) self->m_barController->view()->setFrame(CGRectMake(0, 0, b.size.width, kBarHeight));
}
// Can be called again without adding views twice: the front view is made the first time, and each
// of the two steps sent below returns early once its own view exists. Both add to m_frontView, so
// they must not run before it is made.
static void Story_wrapFrontView(WCStoryContactFrontViewController* self, SEL) {
    if (!self->m_frontView) {
        self->m_frontView = UIView::make(CGRectMake(0, 0, viewWidth(self), 200));
        self->m_frontView->setBackgroundColor(HostColor("BG_2"));
        if (self->tableView()) self->tableView()->setTableHeaderView(self->m_frontView.get());
    }
    objc::send<void>(self, SEL_("setupNoStoryView"));
    objc::send<void>(self, SEL_("setupTextStateView"));
}
static void Story_setupNoStoryView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_noStoryView) return;
    self->m_noStoryView = host::label(14, HostColor("FG_1"));
    // The member is typed as a plain view, so the label has to be cast back before its text can be
    // set.
    objc::as<UILabel>(self->m_noStoryView.get())->setText("暂无朋友的状态");
    self->m_noStoryView->setFrame(CGRectMake(16, 80, viewWidth(self) - 32, 40));
    self->m_frontView->addSubview(self->m_noStoryView.get());
}
static void Story_setupTextStateView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_textStateView) return;
    // Covers 130 to 180 in the front view, which is 200 high. The label above it ends at 80 + 40 =
    // 120, so there are 10 points between them.
    self->m_textStateView = UIView::make(CGRectMake(16, 130, viewWidth(self) - 32, 50));
    self->m_textStateView->setBackgroundColor(HostColor("BG_1"));
    self->m_frontView->addSubview(self->m_textStateView.get());
}
};

OBJC_CLASS_IMPL_WITH(WCStoryContactFrontViewController, MMUIBaseViewController, WCStoryContactFrontViewControllerImpl) {
    pageBuilders()[cls] = &Story_build;
    HostAddMethod(cls, "wrapFrontView", &Story_wrapFrontView);
    HostAddMethod(cls, "setupNoStoryView", &Story_setupNoStoryView);
    HostAddMethod(cls, "setupTextStateView", &Story_setupTextStateView);
    override_(cls, "viewDidLoad", &afterSuper<WCStoryContactFrontViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCStoryContactFrontViewController, &Story_layout>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCStoryContactFrontViewController>);
    // The same member is published again below as "_contactFrontView", so both keys lead to one
    // view. The front table has two keys in the same way.
    objc::class_addIvar(cls, "m_frontView", &WCStoryContactFrontViewController::m_frontView);
    WCStoryContactFrontViewController::addTableViewIvar(cls, "m_frontTableView");
    // The names the host reads its views by (its own spelling).
    objc::class_addIvar(cls, "_preiviewMaskView", &WCStoryContactFrontViewController::m_previewMaskView);
    objc::class_addIvar(cls, "_frontTableViewBackGroundView", &WCStoryContactFrontViewController::m_tableBackgroundView);
    objc::class_addIvar(cls, "_contactFrontView", &WCStoryContactFrontViewController::m_frontView);
    WCStoryContactFrontViewController::addTableViewIvar(cls, "_frontTableView");
    objc::class_addIvar(cls, "m_contactsListHelper", &WCStoryContactFrontViewController::m_contactsListHelper);
}

