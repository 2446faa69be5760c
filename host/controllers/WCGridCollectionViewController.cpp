#include "host/controllers/WCGridCollectionViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void Grid_build(MMUIBaseViewController* vc) {
    gridPage<WCGridCollectionViewController>(vc, "卡包", {"WCPayService_MemberCard", "WCPayService_CreditCard", "WCPayService_Wealth", "WCPayService_JD"});
}
OBJC_CLASS_IMPL(WCGridCollectionViewController, MMPageViewController) {
    pageBuilders()[cls] = &Grid_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGridCollectionViewController, &gridLayout<WCGridCollectionViewController>>);
}
