#pragma once
// What the settings screens share: their rows from a table manager, and the
// actions of the rows that open another screen.

#include "host/controllers/HostPages.h"
#include "host/settings/WCTableViewManager.h"

#include <initializer_list>
#include <string_view>

namespace host {

/// Installs the page's grouped table and fills it through a table manager,
/// one section per list of row titles. Answers the manager, which the page
/// keeps in `m_tableViewMgr`.
Strong<WCTableViewManager> buildSettings(MMUIBaseViewController* vc,
                                         std::initializer_list<std::initializer_list<const char*>> sections);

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
