/*
 * Shows a fixed two-group list whose rows are written into the builder, with fillTable hooked in
 * behind the superclass's layout pass to follow the page's size.
 */
#include "host/controllers/WCMiniTaskListViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void MiniTask_build(MMUIBaseViewController* vc) {
    listPage(vc, "小程序", UITableView::class_(), UITableViewStyleGrouped,
             {{{"最近使用"}, {"跳一跳", "", "游戏"}, {"乘车码", "", "出行"}, {"腾讯文档", "", "工具"}}, {{"我的小程序"}}});
}
OBJC_CLASS_IMPL(WCMiniTaskListViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &MiniTask_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCMiniTaskListViewController, &fillTable<WCMiniTaskListViewController>>);
}
