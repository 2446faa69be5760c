/*
 * Puts the Settings screen together: a builder sets the title and turns eight groups of row titles
 * into a table manager, which the page then keeps. The class body files that builder under the
 * class and registers the selectors through which rows and other code reach the page.
 */
#include "host/settings/WCSettingViewController.h"

#include "host/settings/HostSettingPages.h"
#include "host/settings/WCAccountSettingViewController.h"
#include "host/settings/WCGeneralSettingViewController.h"

using namespace host;

struct WCSettingViewControllerImpl {
    static void WCSettingViewController_setupClass(Class cls);

static void Settings_build(MMUIBaseViewController* vc) {
    vc->setTitle("设置");
    // The page has to hold the manager strongly, because a UIKit table does not retain its data
    // source or delegate.
    page<WCSettingViewController>(vc)->m_tableViewMgr = buildSettings(vc, {{"账号与安全"}, {"青少年模式", "关怀模式"}, {"消息通知", "聊天", "通用"},
                                                {"隐私", "朋友权限", "个人信息与权限"},
                                                {"关于微信", "帮助与反馈"}, {"插件"}, {"切换账号"}, {"退出登录"}});
}
static void Settings_reloadTableData(WCSettingViewController* self, SEL) {
    // Before the page has a table, a reload request does nothing.
    if (self->tableView()) self->tableView()->reloadData();
}

// Sent as a message rather than called directly, so whichever implementation the selector has at
// that moment runs.
static void Settings_appeared(WCSettingViewController* self, bool) { objc::send<void>(self, SEL_("reloadTableData")); }
};

OBJC_CLASS_IMPL_WITH(WCSettingViewController, MMTablePageViewController, WCSettingViewControllerImpl) {
    pageBuilders()[cls] = &Settings_build;
    override_(cls, "viewDidLoad", &afterSuper<WCSettingViewController>);
    HostAddMethod(cls, "reloadTableData", &Settings_reloadTableData);
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCSettingViewController, &Settings_appeared>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCSettingViewController::m_tableViewMgr);
}
