/*
 * Builds a page of named images through gridPage and fits the grid to the page after each layout
 * pass.
 */
#include "host/controllers/MMCollectionPageViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct MMCollectionPageViewControllerImpl {
    static void MMCollectionPageViewController_setupClass(Class cls);

static void Collection_build(MMUIBaseViewController* vc) {
    // gridPage has already added the scroll view to the page; it is kept here so gridLayout can
    // find it.
    page<MMCollectionPageViewController>(vc)->m_gridView = gridPage(vc, "表情", {"icons_outlined_sticker", "AppIcon60x60", "DefaultProfileHead_phone"});
}
};

OBJC_CLASS_IMPL_WITH(MMCollectionPageViewController, MMPageViewController, MMCollectionPageViewControllerImpl) {
    pageBuilders()[cls] = &Collection_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMCollectionPageViewController, &gridLayout<MMCollectionPageViewController>>);
}
