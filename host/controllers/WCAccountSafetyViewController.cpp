#include "host/controllers/WCAccountSafetyViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void Safety_build(MMUIBaseViewController* vc) {
    listPage(vc, "账号与安全", UITableView::class_(), UITableViewStyleGrouped, {{{"登录设备"}, {"应急联系人"}}, {{"更多安全设置"}}});
}
static void Safety_willLayout(WCAccountSafetyViewController* self) {
    if (self->m_tableView) self->m_tableView->setBackgroundColor(HostColor("BG_0"));
}
OBJC_CLASS_IMPL(WCAccountSafetyViewController, MMPageViewController) {
    pageBuilders()[cls] = &Safety_build;
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCAccountSafetyViewController, &Safety_willLayout>);
}
