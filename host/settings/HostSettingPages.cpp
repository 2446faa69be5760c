#include "host/settings/HostSettingPages.h"

#include "platform/uikit/NSIndexPath.h"

namespace host {

void Settings_onRow(MMUIBaseViewController*, SEL) {}
void Settings_openPluginManager(MMUIBaseViewController* self, SEL) {
    Class list = objc::objc_getClass("PMPluginListViewController");
    UINavigationController* nav = self->navigationController();
    if (!list || !nav) return;
    nav->pushViewController(UIViewController::createOfClass(list), true);
}

} // namespace host

Strong<NSIndexPath> HostSettingsRowTitled(UIViewController* page, std::string_view title) {
    const objc::Ivar* ivar = page ? objc::class_getInstanceVariable(objc::object_getClass(page), "m_tableViewMgr") : nullptr;
    auto* manager = ivar ? dynamic_cast<WCTableViewManager*>(objc::object_getIvar(page, ivar)) : nullptr;
    if (!manager || !manager->m_sections) return nullptr;
    for (NSUInteger s = 0; s < manager->m_sections->count(); ++s) {
        auto* section = dynamic_cast<WCTableViewSectionManager*>(manager->m_sections->objectAtIndex(s));
        if (!section) continue;
        for (NSUInteger r = 0; r < section->m_cells->count(); ++r) {
            auto* cell = dynamic_cast<WCTableViewCellManager*>(section->m_cells->objectAtIndex(r));
            if (cell && cell->m_title && cell->m_title->view() == title)
                return NSIndexPath::indexPathForRow(NSInteger(r), NSInteger(s));
        }
    }
    return nullptr;
}

bool HostTapSettingsRow(UIViewController* page, std::string_view title) {
    Strong<NSIndexPath> path = HostSettingsRowTitled(page, title);
    UITableView* table = nullptr;
    if (path) {
        const objc::Ivar* ivar = objc::class_getInstanceVariable(objc::object_getClass(page), "m_tableViewMgr");
        auto* manager = dynamic_cast<WCTableViewManager*>(objc::object_getIvar(page, ivar));
        table = manager ? manager->tableView() : nullptr;
    }
    if (!table) return false;
    // The manager may have gained rows since the table last asked.
    table->reloadData();
    table->layoutIfNeeded();
    table->simulateTapRow(path.get());
    return true;
}
