// Every host controller of the table loads its view and goes through the
// appearance calls in a window without raising, and the main list screens
// answer their data source from the data set.

#include "host/Host.h"
#include "host/HostClassTable.h"
#include "host/controllers/HostControllers.h"
#include "host/data/HostData.h"
#include "host/plugin/PMPluginManager.h"
#include "host/services/HostServices.h"

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Takes a controller through one life on screen: root of a navigation controller, window made
// visible, layout, an appearance change, then disappearance. Layout is forced because no run loop
// turns here to do it. The window is hidden at the end, so callers examine a controller that has
// been shown and has left the screen again.
void showInWindow(UIViewController* vc) {
    Strong<UINavigationController> nav = UINavigationController::initWithRootViewController(vc);
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    window->setRootViewController(nav.get());
    window->makeKeyAndVisible();
    UIView::layoutAllWindowsIfNeeded();
    auto dark = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleDark);
    // The callback is invoked directly, without changing the window's style. In UIKit its argument
    // is the previous collection, so the controller is told of a change away from dark.
    vc->traitCollectionDidChange(dark.get());
    vc->viewWillDisappear(false);
    window->setHidden(true);
}

} // namespace

TEST(HostScreens, EveryControllerLoadsAndAppears) {
    // The data model is loaded and the plugin manager's classes are registered before any screen
    // is created, since the loop finds classes by name and the screens read the data set.
    HostLoadModel();
    HostRegisterPluginManager();
    for (const HostClassRow& row : HostClassTable()) {
        if (row.platformClass) continue;
        Class cls = objc::objc_getClass(std::string(row.runtimeName).c_str());
        // The table also lists classes that are not view controllers; these cannot be put in a
        // window and are passed over.
        if (!objc::class_isSubclassOf(cls, UIViewController::class_())) continue;
        SCOPED_TRACE(std::string(row.runtimeName));
        Strong<UIViewController> vc = UIViewController::createOfClass(cls);
        ASSERT_NE(vc, nullptr);
        EXPECT_NO_THROW(showInWindow(vc.get()));
        EXPECT_TRUE(vc->isViewLoaded());
    }
}

TEST(HostScreens, ChatShowsOneMessageOrTimeLinePerSection) {
    HostLoadModel();
    Strong<WCChatContentViewController> chat = WCChatContentViewController::makeForUser(HostDefaultDataSet().busyChat);
    showInWindow(chat.get());
    Strong<UITableView> table = objc::as<UITableView>(chat->valueForKey("m_messageTableView"));
    ASSERT_NE(table, nullptr);
    NSInteger messages = 0, timeLines = 0;
    for (NSInteger s = 0; s < table->numberOfSections(); ++s) {
        EXPECT_EQ(table->numberOfRowsInSection(s), 1);
        // Section s of the table and node s of messageNodes describe the same item, so the two
        // must stay in step when nodes are added or removed.
        NSObject* node = chat->messageNodes()->objectAtIndex(NSUInteger(s));
        messages += dynamic_cast<WCMessageWrap*>(node) != nullptr;
        timeLines += dynamic_cast<MMChatTimeNode*>(node) != nullptr;
    }
    EXPECT_EQ(messages, 30);
    EXPECT_GT(timeLines, 0);
    // Together with the two casts this proves that every node is either a message or a time line:
    // a node of a third kind would be counted in neither sum.
    EXPECT_EQ(messages + timeLines, table->numberOfSections());
    EXPECT_NE(chat->valueForKey("_inputToolView"), nullptr);
    EXPECT_EQ(chat->contact()->userName()->str(), HostDefaultDataSet().busyChat);
    // Row 0 of section 1 is asked for, not section 0, because a time line comes before the first
    // message.
    Strong<UITableViewCell> cell = objc::send<Strong<UITableViewCell>>(chat.get(), SEL_("tableView:cellForRowAtIndexPath:"), table,
                                                                       NSIndexPath::indexPathForRow(0, 1));
    ASSERT_NE(objc::as<WCMessageTableViewCell>(cell.get()), nullptr);
}

TEST(HostScreens, SessionListRowsFollowTheSessionArrays) {
    HostLoadModel();
    Strong<UIViewController> list = UIViewController::createOfClass(objc::objc_getClass("WCSessionListViewController"));
    showInWindow(list.get());
    // Asks the data source directly with a null table view, so the number has to come from the
    // session arrays and not from anything a table has cached.
    auto rows = [&](NSInteger section) {
        return objc::send<NSInteger>(list.get(), SEL_("tableView:numberOfRowsInSection:"), static_cast<UITableView*>(nullptr), section);
    };
    // Section 1 holds the top sessions and section 2 the normal ones. With 15 sessions in the data
    // set and 2 on top, section 2 has 13 rows.
    EXPECT_EQ(rows(1) + rows(2), NSInteger(HostDefaultDataSet().sessions.size()));
    EXPECT_EQ(rows(1), 2);
    NSObject* mgr = HostSessionMgr();
    // The session manager is shared, so its original array is held here and put back at the end.
    // The strong reference keeps the array alive while the key points to another one.
    Strong<NSObject> saved = mgr->valueForKey("_normalSessions");
    mgr->setValueForKey(NSMutableArray::array(), "_normalSessions");
    // The count follows the replaced array at once, with no reload in between, and the top
    // sessions are unaffected.
    EXPECT_EQ(rows(2), 0);
    EXPECT_EQ(rows(1), 2);
    mgr->setValueForKey(saved.get(), "_normalSessions");
}

TEST(HostScreens, SettingsScreenHasATableManagerWithSections) {
    HostLoadModel();
    Strong<UIViewController> settings = UIViewController::createOfClass(objc::objc_getClass("WCSettingViewController"));
    showInWindow(settings.get());
    Strong<NSObject> mgr = settings->valueForKey("m_tableViewMgr");
    ASSERT_NE(mgr, nullptr);
    // This is the manager's live array, not a copy: the section inserted into it further down has
    // to show up in the table.
    auto sections = objc::as<NSMutableArray>(mgr->valueForKey("sections"));
    ASSERT_NE(sections, nullptr);
    EXPECT_GE(sections->count(), 5u);
    Class cellInfo = objc::objc_getClass("WCTableViewCellManager");
    // The selector only has to be one the target can name; the row is never tapped here, so it is
    // not called through the cell.
    Strong<NSObject> row = objc::msg<Strong<NSObject>(SEL, NSObject*, NSString*, NSString*, NSInteger)>(
        cellInfo, SEL_("normalCellForSel:target:title:rightValue:accessoryType:"), SEL_("viewDidLoad"), settings.get(),
        NSString::make("Lus"), NSString::make("1.6.2"), NSInteger(1));
    Strong<NSObject> section = objc::send<Strong<NSObject>>(objc::objc_getClass("WCTableViewSectionManager"), SEL_("defaultSection"));
    objc::send<void>(section.get(), SEL_("addCell:"), row.get());
    // The new section goes to the front and becomes visible to the table through reloadTableData.
    // Section 0 then has to hold exactly the one cell added above.
    sections->insertObject(section.get(), 0);
    objc::send<void>(settings.get(), SEL_("reloadTableData"));
    Strong<UITableView> table = objc::as<UITableView>(settings->valueForKey("m_tableView"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}
