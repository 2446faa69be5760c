/*
 * Registers a builder that fills the page with a plain table of four fixed rows through listPage,
 * and runs afterSuper on each layout pass.
 */
#include "host/controllers/WCTableBasedViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void TableBased_build(MMUIBaseViewController* vc) {
    listPage(vc, "收藏", UITableView::class_(), UITableViewStylePlain, {{{"笔记"}, {"图片与视频"}, {"链接"}, {"文件"}}});
}
OBJC_CLASS_IMPL(WCTableBasedViewController, MMPageViewController) {
    pageBuilders()[cls] = &TableBased_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCTableBasedViewController>);
    addTableViewIvar(cls, "_tableView");
}
