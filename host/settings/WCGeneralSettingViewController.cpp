#include "host/settings/WCGeneralSettingViewController.h"

#include "host/settings/HostSettingPages.h"
#include "host/settings/WCAccountSettingViewController.h"

using namespace host;

struct WCGeneralSettingViewControllerImpl {
    static void WCGeneralSettingViewController_setupClass(Class cls);

static void General_build(MMUIBaseViewController* vc) {
    vc->setTitle("通用");
    page<WCGeneralSettingViewController>(vc)->m_tableViewMgr = buildSettings(vc, {{"深色模式", "横屏模式"}, {"多语言", "字体大小"}, {"聊天背景", "存储空间"}});
}
};

OBJC_CLASS_IMPL_WITH(WCGeneralSettingViewController, MMTablePageViewController, WCGeneralSettingViewControllerImpl) {
    pageBuilders()[cls] = &General_build;
    HostAddMethod(cls, "onSettingRow", &Settings_onRow);
    HostAddMethod(cls, "openPluginManager", &Settings_openPluginManager);
    HostAddMethod(cls, "openGeneralSettings", &Settings_push<WCGeneralSettingViewController>);
    HostAddMethod(cls, "openAccountSettings", &Settings_push<WCAccountSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCGeneralSettingViewController::m_tableViewMgr);
}
