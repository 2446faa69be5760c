/*
 * Shows a fixed list of followed accounts as one plain section, drawn entirely by the base page's
 * table answers.
 */
#include "host/controllers/WCFinderFollowTabViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void FinderFollow_build(MMUIBaseViewController* vc) {
    listPage(vc, "关注", UITableView::class_(), UITableViewStylePlain, {{{"晨光日报"}, {"书页小站"}}});
}
OBJC_CLASS_IMPL(WCFinderFollowTabViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &FinderFollow_build;
    override_(cls, "viewDidAppear:", &afterSuperBool<WCFinderFollowTabViewController>);
}
