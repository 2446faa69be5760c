#pragma once
// What the settings screens share: their rows from a table manager, and the
// actions of the rows that open another screen.

#include "host/controllers/HostPages.h"
#include "host/settings/WCTableViewManager.h"

#include <initializer_list>
#include <string_view>

namespace host {

/// Installs the page's grouped table and fills it through a table manager
/// kept in `m_tableViewMgr`, one section per list of row titles.
template <class C>
void buildSettings(MMUIBaseViewController* vc, std::initializer_list<std::initializer_list<const char*>> sections) {
    auto* self = page<C>(vc);
    self->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
    self->m_tableViewMgr = WCTableViewManager::managerForTable(self->m_tableView.get());
    for (const auto& titles : sections) {
        Strong<WCTableViewSectionManager> section = WCTableViewSectionManager::defaultSection();
        for (const char* title : titles) {
            // Rows that open a screen of this build have their own action; the
            // account rows at the end act in place, without an arrow.
            const std::string_view t(title);
            SEL action = t == "插件" ? SEL_("openPluginManager") : t == "通用" ? SEL_("openGeneralSettings")
                         : t == "账号与安全" ? SEL_("openAccountSettings") : SEL_("onSettingRow");
            const bool account = t == "切换账号" || t == "退出登录";
            section->addCell((account ? WCTableViewCellManager::centerCell(action, self, title)
                                      : WCTableViewCellManager::normalCell(action, self, title, nullptr, 1))
                                 );
        }
        self->m_tableViewMgr->addSection(section.get());
    }
}

/// The action of a row that does nothing in this build.
void Settings_onRow(MMUIBaseViewController*, SEL);
/// Pushes a new `C` on the page's navigation stack.
template <class C>
void Settings_push(MMUIBaseViewController* self, SEL) {
    if (UINavigationController* nav = self->navigationController()) nav->pushViewController(UIViewController::create<C>(), true);
}
/// The outside plugin manager's list, when the plugin manager is installed.
void Settings_openPluginManager(MMUIBaseViewController* self, SEL);

} // namespace host

class UIViewController;
class NSIndexPath;

/// The row titled `title` on a settings-style page (one whose rows come from
/// the table manager in `m_tableViewMgr`), as a table index path; nil when
/// the page has no such row.
Strong<NSIndexPath> HostSettingsRowTitled(UIViewController* page, std::string_view title);
/// Taps that row as a finger does; answers false when there is none.
bool HostTapSettingsRow(UIViewController* page, std::string_view title);

namespace host {

} // namespace host
