#include "host/controllers/WCGridCollectionViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void Grid_build(MMUIBaseViewController* vc) {
    gridPage<WCGridCollectionViewController>(vc, "卡包", {"wallet_vip", "wallet_xyk", "wallet_lct", "wallet_jd"});
}
OBJC_CLASS_IMPL(WCGridCollectionViewController, MMPageViewController) {
    pageBuilders()[cls] = &Grid_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGridCollectionViewController, &gridLayout<WCGridCollectionViewController>>);
}
