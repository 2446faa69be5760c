#include "host/settings/HostSettingPages.h"

namespace host {

void Settings_onRow(MMUIBaseViewController*, SEL) {}
void Settings_openPluginManager(MMUIBaseViewController* self, SEL) {
    Class list = objc::objc_getClass("PMPluginListViewController");
    UINavigationController* nav = self->navigationController();
    if (!list || !nav) return;
    nav->pushViewController(UIViewController::createOfClass(list).get(), true);
}

} // namespace host
