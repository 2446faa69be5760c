#include "host/controllers/WCGlobalBackgroundPageController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void GlobalBg_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天背景", UITableView::class_(), UITableViewStyleGrouped, {{{"选择背景图"}, {"从手机相册选择"}, {"拍一张"}}});
}
OBJC_CLASS_IMPL(WCGlobalBackgroundPageController, MMPageViewController) {
    pageBuilders()[cls] = &GlobalBg_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGlobalBackgroundPageController, &fillTable<WCGlobalBackgroundPageController>>);
}
