/*
 * Shows a fixed form and ties the navigation controller's interactive pop gesture to the page's
 * visibility. The gesture belongs to the navigation controller, which other pages on its stack
 * share, so the two hooks have to stay paired: without the one that runs on leaving, the swipe
 * would stay off for the pages after this one.
 */
#include "host/controllers/WCPayTransferViewController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/UIGestureRecognizer.h"

using namespace host;

namespace {

void setSwipeBack(UIViewController* self, bool enabled) {
    // A page outside a navigation controller, or a controller that has no such gesture, makes this
    // a no-op.
    UINavigationController* nav = self->navigationController();
    if (UIGestureRecognizer* pop = nav ? nav->interactivePopGestureRecognizer() : nullptr) pop->setEnabled(enabled);
}

} // namespace

static void Transfer_build(MMUIBaseViewController* vc) {
    listPage(vc, "转账", UITableView::class_(), UITableViewStyleGrouped,
             {{{"转账给 江晚舟", "", "wxid_a7k2m9q4"}}, {{"转账金额", "", "¥ 0.00"}, {"添加转账说明"}}, {{"转账"}}});
}
static void Transfer_appearing(WCPayTransferViewController* self, bool) { setSwipeBack(self, false); }
static void Transfer_leaving(WCPayTransferViewController* self, bool) { setSwipeBack(self, true); }
OBJC_CLASS_IMPL(WCPayTransferViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &Transfer_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCPayTransferViewController, &Transfer_appearing>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCPayTransferViewController, &Transfer_leaving>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCPayTransferViewController, &fillTable<WCPayTransferViewController>>);
}
