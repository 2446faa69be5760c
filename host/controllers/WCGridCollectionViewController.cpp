/*
 * Fills the page with a grid of four named entries instead of a table of rows.
 */
#include "host/controllers/WCGridCollectionViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct WCGridCollectionViewControllerImpl {
    static void WCGridCollectionViewController_setupClass(Class cls);

static void Grid_build(MMUIBaseViewController* vc) {
    // The grid is stored in the page's own field when it is built, and its layout is handled from
    // viewDidLayoutSubviews, which runs again whenever the view's size changes.
    page<WCGridCollectionViewController>(vc)->m_gridView = gridPage(vc, "卡包", {"WCPayService_MemberCard", "WCPayService_CreditCard", "WCPayService_Wealth", "WCPayService_JD"});
}
};

OBJC_CLASS_IMPL_WITH(WCGridCollectionViewController, MMPageViewController, WCGridCollectionViewControllerImpl) {
    pageBuilders()[cls] = &Grid_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGridCollectionViewController, &gridLayout<WCGridCollectionViewController>>);
}
