#include "host/settings/WCAccountSettingViewController.h"

#include "host/controllers/WCAccountSafetyViewController.h"
#include "host/settings/HostSettingPages.h"
#include "host/settings/WCGeneralSettingViewController.h"

using namespace host;

struct WCAccountSettingViewControllerImpl {
    static void WCAccountSettingViewController_setupClass(Class cls);

static void Account_build(MMUIBaseViewController* vc) {
    vc->setTitle("账号与安全");
    page<WCAccountSettingViewController>(vc)->m_tableViewMgr = buildSettings(vc, {{"微信号", "手机号"}, {"微信密码", "声音锁"}, {"应急联系人", "登录设备", "账号保护"}});
}
};

OBJC_CLASS_IMPL_WITH(WCAccountSettingViewController, MMTablePageViewController, WCAccountSettingViewControllerImpl) {
    pageBuilders()[cls] = &Account_build;
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    HostAddMethod(cls, "openAccountSafety", &Settings_push<WCAccountSafetyViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCAccountSettingViewController::m_tableViewMgr);
}
