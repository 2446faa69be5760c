#include "host/controllers/WCFinderHomeTabViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void FinderHome_build(MMUIBaseViewController* vc) {
    listPage(vc, "视频号", UITableView::class_(), UITableViewStylePlain, {{{"推荐"}, {"朋友"}, {"关注"}}});
}
OBJC_CLASS_IMPL(WCFinderHomeTabViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &FinderHome_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCFinderHomeTabViewController>);
}
