// The way into the extension's settings from the host: the row at the top of
// the host's settings in every entry mode, with and without the outside
// plugin manager, the bar button when the row cannot go in yet, and the
// screen that the row opens.

#include "SettingsHostSupport.h"

#include "host/controllers/HostControllers.h"
#include "host/plugin/PMPluginManager.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIBarButtonItem.h"

namespace {

/// A settings-style page of this test: its table manager may have no
/// sections yet.
class EntryTestPage : public UIViewController {
    OBJC_CLASS(EntryTestPage)
public:
    EntryTestPage() = default;
    Strong<WCTableViewManager> m_tableViewMgr;
};

} // namespace

OBJC_CLASS_IMPL_NAMED(EntryTestPage, "LSEntryTestSettingPage", UIViewController) {
    objc::class_addIvar(cls, "m_tableViewMgr", &EntryTestPage::m_tableViewMgr);
}

namespace {

int taggedBarButtons(UIViewController* page) {
    Strong<NSArray> items = page->navigationItem()->rightBarButtonItems();
    if (!items) return 0;
    int n = 0;
    for (NSObject* o : *items) {
        auto* item = dynamic_cast<UIBarButtonItem*>(o);
        n += item && item->tag() == kLSEntryBarButtonTag;
    }
    return n;
}

NSArray* entries() { return PMPluginManager::sharedInstance()->entries(); }

/// A plugin manager that refuses every registration.
bool Refusing_register(NSObject*, SEL, NSString*, NSString*, NSString*) { return false; }
NSObject* Refusing_shared(NSObject*, SEL) {
    static NSObject* s_manager = objc::class_createInstance(objc::objc_getClass("PMPluginManager")).leak();
    return s_manager;
}
void installRefusingPluginManager() {
    Class cls = objc::objc_allocateClassPair(NSObject::class_(), "PMPluginManager");
    ASSERT_NE(cls, nullptr);
    objc::class_addMethod(cls, SEL_("registerControllerWithTitle:version:controller:"), &Refusing_register);
    objc::class_addMethod(objc::object_getClass(cls), SEL_("sharedInstance"), &Refusing_shared);
    objc::objc_registerClassPair(cls);
}

class SettingsEntryTest : public SettingsHostTest {};

enum class Manager { Absent, Accepting, Refusing };

struct EntryCase {
    const char* name;
    NSInteger mode;
    Manager manager;
    /// Whether the plugin manager is asked for its instance before the user
    /// opens the settings, as a manager that sets itself up at launch is.
    bool managerAskedFirst;
    bool row;
    bool registered;
};

class SettingsEntryModes : public SettingsEntryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SettingsEntryModes, TheRowAndTheRegistrationFollowTheEntryMode) {
    const EntryCase& c = GetParam();
    LSSettings::shared()->setEntryMode(c.mode);
    if (c.manager == Manager::Refusing) installRefusingPluginManager();
    start(c.manager == Manager::Accepting);
    if (c.managerAskedFirst) objc::send<NSObject*>(objc::objc_getClass("PMPluginManager"), SEL_("sharedInstance"));

    show("settings");
    UIViewController* page = visiblePage();
    ASSERT_NE(page, nullptr);
    Strong<NSIndexPath> path = HostSettingsRowTitled(page, kLSEntryTitle);
    EXPECT_EQ(path != nullptr, c.row);
    if (path) {
        // Alone in a new first section, with the version beside it.
        EXPECT_EQ(path->section(), 0);
        EXPECT_EQ(path->row(), 0);
        EXPECT_NE(HostSettingsRowTitled(page, "账号与安全"), nullptr);
        EXPECT_EQ(HostSettingsRowTitled(page, "账号与安全")->section(), 1);
        EXPECT_TRUE(objc::objc_getAssociatedObject(page, &lsEntryMarkKey));
        EXPECT_EQ(taggedBarButtons(page), 0);
    }
    // Appearing again adds nothing.
    show("me");
    show("settings");
    Strong<NSIndexPath> again = HostSettingsRowTitled(visiblePage(), kLSEntryTitle);
    EXPECT_EQ(again != nullptr, c.row);
    if (again) {
        EXPECT_EQ(HostSettingsRowTitled(visiblePage(), "账号与安全")->section(), 1);
    }

    EXPECT_EQ(bool(LSPluginManagerRegistered()), c.registered);
    // (Asking the manager for its entries asks for its instance, which
    // registers: so only once the answer above is known.)
    if (c.manager == Manager::Accepting && c.registered) {
        ASSERT_EQ(entries()->count(), 1u);
        auto* entry = dynamic_cast<NSDictionary*>(entries()->objectAtIndex(0));
        EXPECT_EQ(dynamic_cast<NSString*>(entry->objectForKey("title"))->str(), kLSEntryTitle);
        EXPECT_EQ(dynamic_cast<NSString*>(entry->objectForKey("version"))->str(), kLSEntryVersion);
        EXPECT_EQ(dynamic_cast<NSString*>(entry->objectForKey("controller"))->str(), "LSMainWrapperVC");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsEntryModes,
    ::testing::Values(EntryCase{"RowAndManager", 0, Manager::Accepting, true, true, true},
                      EntryCase{"RowOnlyNeverRegisters", 1, Manager::Accepting, true, true, false},
                      EntryCase{"ManagerOnlyAccepted", 2, Manager::Accepting, true, false, true},
                      EntryCase{"ManagerOnlyNotYetAsked", 2, Manager::Accepting, false, true, false},
                      EntryCase{"ManagerOnlyWithoutManager", 2, Manager::Absent, false, true, false},
                      EntryCase{"ManagerOnlyRefused", 2, Manager::Refusing, true, true, false},
                      EntryCase{"RowWithoutManager", 0, Manager::Absent, false, true, false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsEntryTest, ThePluginManagersPageRegistersOnceAndOpensTheWrapper) {
    start(true);
    show("settings");
    ASSERT_TRUE(tapRow(visiblePage(), "插件"));
    EXPECT_TRUE(LSPluginManagerRegistered());
    ASSERT_EQ(entries()->count(), 1u);
    auto* list = objc::as<PMPluginListViewController>(visiblePage());
    ASSERT_NE(list, nullptr);
    list->tableView()->simulateTapRow(NSIndexPath::indexPathForRow(0, 0));
    advance(kLSPushDuration + 0.05);
    auto* wrapper = objc::as<LSMainWrapperVC>(visiblePage());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->title()->str(), kLSEntryTitle);
    Strong<NSArray> children = wrapper->childViewControllers();
    ASSERT_EQ(children->count(), 1u);
    auto* child = objc::as<LSMainSettingsVC>(children->objectAtIndex(0));
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(CGRectEqualToRect(child->view()->frame(), wrapper->view()->bounds()));
    EXPECT_NE(child->view()->viewWithTag(kLSMainSwitchTag), nullptr);
    // Opening the page again registers nothing more.
    show("settings");
    ASSERT_TRUE(tapRow(visiblePage(), "插件"));
    EXPECT_EQ(entries()->count(), 1u);
}

TEST_F(SettingsEntryTest, APageWithoutSectionsGetsOneBarButtonAndTheRowOnceSectionsExist) {
    start(false);
    Strong<EntryTestPage> page = UIViewController::create<EntryTestPage>();
    Strong<UITableView> table = UITableView::make(CGRectMake(0, 0, 393, 852), UITableViewStyleGrouped);
    page->m_tableViewMgr = WCTableViewManager::managerForTable(table.get());
    LSInstallSettingsEntry(page.get());
    LSInstallSettingsEntry(page.get());
    EXPECT_EQ(taggedBarButtons(page.get()), 1);
    EXPECT_FALSE(objc::objc_getAssociatedObject(page.get(), &lsEntryMarkKey));
    auto* button = objc::as<UIBarButtonItem>(page->navigationItem()->rightBarButtonItems()->objectAtIndex(0));
    EXPECT_EQ(button->title()->str(), kLSEntryTitle);
    EXPECT_EQ(button->target(), page.get());
    EXPECT_EQ(button->action(), SEL_("lsOpenSettings"));
    EXPECT_TRUE(page->respondsToSelector(SEL_("lsOpenSettings")));

    Strong<WCTableViewSectionManager> section = WCTableViewSectionManager::defaultSection();
    section->addCell(WCTableViewCellManager::normalCell(SEL_("onSettingRow"), page.get(), "通用", nullptr, 1));
    page->m_tableViewMgr->addSection(section.get());
    LSInstallSettingsEntry(page.get());
    EXPECT_EQ(taggedBarButtons(page.get()), 0);
    EXPECT_TRUE(objc::objc_getAssociatedObject(page.get(), &lsEntryMarkKey));
    Strong<NSIndexPath> row = HostSettingsRowTitled(page.get(), kLSEntryTitle);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->section(), 0);
    EXPECT_EQ(page->m_tableViewMgr->sections()->count(), 2u);
    LSInstallSettingsEntry(page.get());
    EXPECT_EQ(page->m_tableViewMgr->sections()->count(), 2u);
}

TEST_F(SettingsEntryTest, OnlyTheHostsOwnSettingsScreensCountAsThem) {
    start(false);
    struct Case {
        Class cls;
        bool expected;
    } cases[] = {
        {WCSettingViewController::class_(), true},
        {WCNewSettingViewController::class_(), true},
        {WCAccountSettingViewController::class_(), false},
        {LSMainSettingsVC::class_(), false},
        {EntryTestPage::class_(), false},
    };
    for (const Case& c : cases) {
        Strong<UIViewController> vc = UIViewController::createOfClass(c.cls);
        EXPECT_EQ(bool(LSIsHostSettingsController(vc.get())), c.expected) << objc::class_getName(c.cls);
    }
}

TEST_F(SettingsEntryTest, TheNewerSettingsScreenGetsTheRowToo) {
    start(false);
    show("settings-new");
    auto* page = objc::as<WCNewSettingViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    Strong<NSIndexPath> path = HostSettingsRowTitled(page, kLSEntryTitle);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->section(), 0);
    ASSERT_TRUE(tapRow(page, kLSEntryTitle));
    EXPECT_NE(objc::as<LSMainSettingsVC>(visiblePage()), nullptr);
}

TEST_F(SettingsEntryTest, OpeningTheSettingsPushesOrPresentsTheMainScreen) {
    start(false);
    show("settings");
    UIViewController* settings = visiblePage();
    ASSERT_TRUE(tapRow(settings, kLSEntryTitle));
    auto* pushed = objc::as<LSMainSettingsVC>(visiblePage());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->title()->str(), kLSEntryTitle);

    // A controller without a navigation controller presents it in a new one.
    Strong<EntryTestPage> bare = UIViewController::create<EntryTestPage>();
    objc::as<UIViewController>(HostKeyWindow()->rootViewController())->presentViewController(bare.get(), false);
    HostRunUntilIdle();
    LSAddOpenSettingsAction(EntryTestPage::class_());
    objc::send<void>(bare.get(), SEL_("lsOpenSettings"));
    advance(kLSPresentDuration + 0.05);
    auto* nav = objc::as<UINavigationController>(bare->presentedViewController());
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(objc::as<LSMainSettingsVC>(nav->topViewController()), nullptr);
}

} // namespace
