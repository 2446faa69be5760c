#include "host/settings/HostSettingPages.h"

#include "platform/uikit/NSIndexPath.h"

namespace host {

Strong<WCTableViewManager> buildSettings(MMUIBaseViewController* vc,
                                         std::initializer_list<std::initializer_list<const char*>> sections) {
    UITableView* table = vc->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
    Strong<WCTableViewManager> manager = WCTableViewManager::managerForTable(table);
    for (const auto& titles : sections) {
        Strong<WCTableViewSectionManager> section = WCTableViewSectionManager::defaultSection();
        for (const char* title : titles) {
            // Rows that open a screen of this build have their own action; the
            // account rows at the end act in place, without an arrow.
            const std::string_view t(title);
            SEL action = t == "插件" ? SEL_("openPluginManager") : t == "通用" ? SEL_("openGeneralSettings")
                         : t == "账号与安全" ? SEL_("openAccountSettings")
                         : t == "账号保护"   ? SEL_("openAccountSafety") : SEL_("onSettingRow");
            const bool account = t == "切换账号" || t == "退出登录";
            section->addCell((account ? WCTableViewCellManager::centerCell(action, vc, title)
                                      : WCTableViewCellManager::normalCell(action, vc, title, nullptr, 1))
                                 );
        }
        manager->addSection(section.get());
    }
    return manager;
}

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
    NSMutableArray* sections = manager ? manager->sections() : nullptr;
    if (!sections) return nullptr;
    for (NSUInteger s = 0; s < sections->count(); ++s) {
        auto* section = dynamic_cast<WCTableViewSectionManager*>(sections->objectAtIndex(s));
        NSMutableArray* cells = section ? section->cells() : nullptr;
        if (!cells) continue;
        for (NSUInteger r = 0; r < cells->count(); ++r) {
            auto* cell = dynamic_cast<WCTableViewCellManager*>(cells->objectAtIndex(r));
            NSString* cellTitle = cell ? cell->title() : nullptr;
            if (cellTitle && cellTitle->view() == title)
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
