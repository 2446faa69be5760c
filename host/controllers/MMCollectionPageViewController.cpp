#include "host/controllers/MMCollectionPageViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void Collection_build(MMUIBaseViewController* vc) {
    gridPage<MMCollectionPageViewController>(vc, "表情", {"icons_outlined_sticker", "AppIcon60x60", "DefaultProfileHead_phone"});
}
OBJC_CLASS_IMPL(MMCollectionPageViewController, MMPageViewController) {
    pageBuilders()[cls] = &Collection_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMCollectionPageViewController, &gridLayout<MMCollectionPageViewController>>);
}
