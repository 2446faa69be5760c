#include "host/settings/WCNewSettingViewController.h"

#include "host/settings/HostSettingPages.h"
#include "host/settings/WCAccountSettingViewController.h"
#include "host/settings/WCGeneralSettingViewController.h"

using namespace host;

struct WCNewSettingViewControllerImpl {
    static void WCNewSettingViewController_setupClass(Class cls);

static void NewSettings_build(MMUIBaseViewController* vc) {
    vc->setTitle("设置");
    page<WCNewSettingViewController>(vc)->m_tableViewMgr = buildSettings(vc, {{"账号与安全"}, {"消息通知", "聊天", "通用"}, {"关于微信"}});
}
};

OBJC_CLASS_IMPL_WITH(WCNewSettingViewController, MMTablePageViewController, WCNewSettingViewControllerImpl) {
    pageBuilders()[cls] = &NewSettings_build;
    override_(cls, "viewDidAppear:", &afterSuperBool<WCNewSettingViewController>);
    override_(cls, "viewDidLoad", &afterSuper<WCNewSettingViewController>);
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCNewSettingViewController::m_tableViewMgr);
}
