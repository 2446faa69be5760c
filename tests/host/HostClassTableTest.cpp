// Every class of the install table is registered under its run-time name,
// below the superclass the table gives, and answers every selector listed for
// it; host classes carry their own implementation of each.

#include "host/HostClassTable.h"
#include "host/plugin/PMPluginManager.h"

#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Tells an implementation on the class itself from an inherited one: class_copyMethodList leaves
// out the methods of superclasses. For a class-side selector the caller has to pass the metaclass,
// since class methods are listed there.
bool ownsMethod(Class cls, SEL sel) {
    const std::vector<SEL> own = objc::class_copyMethodList(cls);
    return std::find(own.begin(), own.end(), sel) != own.end();
}

} // namespace

TEST(HostClassTable, HasTheRowsInOrderWithDistinctNames) {
    const auto& rows = HostClassTable();
    ASSERT_EQ(rows.size(), 109u);
    std::set<std::string_view> roles, names;
    size_t replaced = 0, added = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row numbers count from one and follow the table order, so index 0 carries 1 and index
        // 108 carries 109. Inserting a row in the middle means renumbering all rows after it.
        EXPECT_EQ(rows[i].number, int(i + 1));
        roles.insert(rows[i].role);
        names.insert(rows[i].runtimeName);
        replaced += rows[i].replaced.size();
        added += rows[i].added.size();
    }
    // A set drops duplicates, so sizes equal to the row count show that no role and no run-time
    // name occurs twice.
    EXPECT_EQ(roles.size(), 109u);
    EXPECT_EQ(names.size(), 109u);
    // These totals run over all rows, platform classes included. Adding or removing a selector
    // anywhere in the table changes them, so they have to be updated together with the table.
    EXPECT_EQ(replaced, 275u);
    EXPECT_EQ(added, 30u);
    EXPECT_STREQ(HostClassNameForRole("ChatPage"), "WCChatContentViewController");
    // An unknown role gives null, so a caller has to check the result before making a string from
    // it.
    EXPECT_EQ(HostClassNameForRole("NoSuchRole"), nullptr);
}

TEST(HostClassTable, EveryHostClassIsRegisteredWithItsSelectors) {
    // The plugin manager's classes are not in the runtime until this call, so it comes before the
    // loop looks classes up by name.
    HostRegisterPluginManager();
    for (const HostClassRow& row : HostClassTable()) {
        if (row.platformClass) continue;
        SCOPED_TRACE(std::string(row.role) + " = " + std::string(row.runtimeName));
        // The table holds string views, which promise no terminating zero; the copy into
        // std::string supplies the one the C-style lookup needs.
        Class cls = objc::objc_getClass(std::string(row.runtimeName).c_str());
        ASSERT_NE(cls, nullptr);
        Class super = objc::class_getSuperclass(cls);
        ASSERT_NE(super, nullptr);
        EXPECT_EQ(std::string_view(objc::class_getName(super)), row.superclassName);
        for (std::string_view selector : row.replaced) {
            const std::string name(HostSelectorName(selector));
            SEL sel = objc::sel_registerName(name.c_str());
            // Class methods live on the metaclass, which object_getClass returns when it is given
            // a class. Looking on the class itself would miss them, or find an instance method of
            // the same name instead.
            Class target = HostSelectorIsClassSide(selector) ? objc::object_getClass(cls) : cls;
            // Responding is the weaker check, as an inherited method satisfies it too. The
            // ownership check after it fails when a listed selector is implemented only by a
            // superclass.
            EXPECT_TRUE(objc::class_respondsToSelector(target, sel)) << selector;
            EXPECT_TRUE(ownsMethod(target, sel)) << selector << " is only inherited";
        }
        // Added methods are the extension's; the host must not already have them.
        for (const HostAddedMethod& m : row.added) {
            EXPECT_FALSE(objc::class_respondsToSelector(cls, objc::sel_registerName(std::string(m.name).c_str()))) << m.name;
        }
    }
}

// Platform rows ask for less than host rows: the class must exist and respond, but the
// implementation may come from a superclass, so ownership is not checked here.
TEST(HostClassTable, EveryPlatformClassAnswersItsSelectors) {
    for (const HostClassRow& row : HostClassTable()) {
        if (!row.platformClass) continue;
        SCOPED_TRACE(std::string(row.runtimeName));
        Class cls = objc::objc_getClass(std::string(row.runtimeName).c_str());
        ASSERT_NE(cls, nullptr);
        for (std::string_view selector : row.replaced) {
            const std::string name(HostSelectorName(selector));
            Class target = HostSelectorIsClassSide(selector) ? objc::object_getClass(cls) : cls;
            EXPECT_TRUE(objc::class_respondsToSelector(target, objc::sel_registerName(name.c_str()))) << selector;
        }
    }
}

TEST(HostClassTable, ClassNamesCarryTheFragmentsTheirRolesAreKnownBy) {
    const struct {
        const char* role;
        const char* fragment;
    } kCases[] = {
        {"MePage", "MoreView"}, {"AvatarView", "HeadImage"}, {"Moments", "TimeLine"}, {"MomentsPage", "TimeLine"},
        {"ChatHeaderBar", "MsgContentNavBar"}, {"CellClearPage", "Finder"}, {"FinderTab", "Finder"},
    };
    for (const auto& c : kCases) {
        const char* name = HostClassNameForRole(c.role);
        // This has to stop the test on null, because the next line builds a std::string from the
        // pointer.
        ASSERT_NE(name, nullptr) << c.role;
        // The fragment may stand anywhere in the run-time name, so prefixes and suffixes are free
        // to change as long as the fragment stays.
        EXPECT_NE(std::string(name).find(c.fragment), std::string::npos) << c.role << " = " << name;
    }
    // These classes are looked up directly by run-time name, without going through a role.
    for (const char* helper : {"MMUIView", "MMUILabel", "MMRichTextView", "MMInputToolViewBar", "MMChattipsBarView",
                               "MMPinnedMsgTipsView", "WCTableViewManager", "WCTableViewSectionManager", "WCTableViewCellManager"}) {
        EXPECT_NE(objc::objc_getClass(helper), nullptr) << helper;
    }
}

// Needs a process in which HostRegisterPluginManager has not run yet, because the first checks
// expect its classes to be absent and registration is process-wide.
TEST(HostPluginManager, ExistsOnlyOnceRegistered) {
    EXPECT_EQ(objc::objc_getClass("PMPluginManager"), nullptr);
    EXPECT_EQ(objc::objc_getClass("PMPluginListViewController"), nullptr);
    EXPECT_FALSE(HostPluginManagerRegistered());
    HostRegisterPluginManager();
    Class cls = objc::objc_getClass("PMPluginManager");
    ASSERT_NE(cls, nullptr);
    NSObject* a = objc::send<NSObject*>(cls, SEL_("sharedInstance"));
    ASSERT_NE(a, nullptr);
    // Getting the same pointer twice shows that registrations made through any sharedInstance call
    // end up in one list.
    EXPECT_EQ(a, objc::send<NSObject*>(cls, SEL_("sharedInstance")));
    auto reg = [&](const char* title, const char* controller) {
        return objc::msg<bool(NSString*, NSString*, NSString*)>(a, SEL_("registerControllerWithTitle:version:controller:"),
                                                                NSString::make(title), NSString::make("1.0"),
                                                                NSString::make(controller));
    };
    // The second call has a new title but the same controller name and is refused, so the
    // controller name is what identifies an entry. The list therefore still holds one entry after
    // both calls.
    EXPECT_TRUE(reg("Lus", "LSMainWrapperVC"));
    EXPECT_FALSE(reg("Lus again", "LSMainWrapperVC"));
    EXPECT_EQ(static_cast<PMPluginManager*>(a)->entries()->count(), 1u);
}
