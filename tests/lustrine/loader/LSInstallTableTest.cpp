// The install table as data, checked against the host model's own table of
// the classes it registers; and the install loop's handling of a host that
// lacks a class or declares a method differently.

#include "StartupTestSupport.h"

#include "host/HostClassTable.h"
#include "host/plugin/PMPluginManager.h"

#include <set>

TEST(InstallTable, HoldsTheCountedRowsReplacementsAndAddedMethods) {
    const auto& rows = LSInstallTable();
    ASSERT_EQ(rows.size(), 109u);
    size_t replaced = 0, added = 0, entryReplaced = 0, entryAdded = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].number, int(i + 1));
        replaced += rows[i].replaced.size();
        added += rows[i].added.size();
        if (rows[i].number <= kLSSettingsEntryLastRow) {
            entryReplaced += rows[i].replaced.size();
            entryAdded += rows[i].added.size();
        }
    }
    EXPECT_EQ(replaced, 275u);
    EXPECT_EQ(added, 30u);
    EXPECT_EQ(entryReplaced, 9u);
    EXPECT_EQ(entryAdded, 1u);
    EXPECT_EQ(replaced - entryReplaced, 266u);
    EXPECT_EQ(added - entryAdded, 29u);
}

TEST(InstallTable, NamesTheHostsClassesSelectorsAndTypesInTheHostsOrder) {
    const auto& ours = LSInstallTable();
    const auto& host = HostClassTable();
    ASSERT_EQ(ours.size(), host.size());
    int literal = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const LSInstallRow& row = ours[i];
        const HostClassRow& expected = host[i];
        SCOPED_TRACE(std::string(expected.role));
        EXPECT_EQ(row.hostClass.name(), expected.runtimeName);
        if (row.hostClass.role) {
            EXPECT_EQ(std::string_view(LSHostNameEntryForRole(*row.hostClass.role).roleName), expected.role);
        } else {
            ++literal;
            EXPECT_EQ(expected.role, expected.runtimeName);
        }
        ASSERT_EQ(row.replaced.size(), expected.replaced.size());
        for (size_t j = 0; j < row.replaced.size(); ++j) {
            EXPECT_EQ(row.replaced[j].classSide, HostSelectorIsClassSide(expected.replaced[j]));
            EXPECT_EQ(std::string_view(row.replaced[j].selector), HostSelectorName(expected.replaced[j]));
        }
        ASSERT_EQ(row.added.size(), expected.added.size());
        for (size_t j = 0; j < row.added.size(); ++j) {
            EXPECT_EQ(std::string_view(row.added[j].selector), expected.added[j].name);
            EXPECT_EQ(std::string_view(row.added[j].types), expected.added[j].types);
        }
    }
    EXPECT_EQ(literal, 21);
}

TEST(InstallTable, NoTwoSitesShareASlotOrABody) {
    std::set<const objc::OriginalSlot*> slots;
    std::set<objc::RawFn> bodies;
    size_t sites = 0;
    for (const LSInstallRow& row : LSInstallTable()) {
        for (const LSReplacedSite& site : row.replaced) {
            slots.insert(site.slot);
            bodies.insert(site.body);
            ++sites;
        }
        for (const LSAddedSite& m : row.added) {
            bodies.insert(m.body);
            ++sites;
        }
    }
    EXPECT_EQ(slots.size(), 275u);
    EXPECT_EQ(bodies.size(), sites);
}

TEST(InstallTable, AMissingClassSkipsItsRow) {
    ASSERT_EQ(objc::objc_getClass("PMPluginManager"), nullptr);
    const LSInstallTally tally = LSInstallRows(1, kLSSettingsEntryLastRow);
    EXPECT_EQ(tally.rowsFound, 2);
    EXPECT_EQ(tally.replaced, 6);
    EXPECT_EQ(tally.added, 1);
    EXPECT_EQ(tally.refused, 0);
    EXPECT_EQ(filledSlots(3, 4), 0);
}

namespace {

Strong<NSObject> otherSharedInstance(id, SEL) { return objc::make<NSObject>(); }

} // namespace

TEST(InstallTable, AHostMethodOfAnotherSignatureKeepsItsOwnAndTheInstallGoesOn) {
    // A plugin manager whose +sharedInstance answers a new object where the
    // targeted one answers the instance it holds.
    Class manager = objc::objc_allocateClassPair(NSObject::class_(), "PMPluginManager");
    ASSERT_NE(manager, nullptr);
    objc::class_addMethod(objc::object_getClass(manager), SEL_("sharedInstance"), &otherSharedInstance);
    objc::objc_registerClassPair(manager);

    LSInstallTally tally;
    ASSERT_NO_THROW(tally = LSInstallRows(1, 109));
    EXPECT_EQ(tally.refused, 1);
    EXPECT_EQ(tally.replaced, 272);  // less the refused one and the missing page's two
    EXPECT_EQ(tally.added, 30);
    EXPECT_EQ(filledSlots(3, 3), 0);
    EXPECT_EQ(objc::class_getMethodImp(objc::object_getClass(manager), SEL_("sharedInstance")).raw,
              reinterpret_cast<objc::RawFn>(&otherSharedInstance));
    EXPECT_NE(objc::send<Strong<NSObject>>(manager, SEL_("sharedInstance")), nullptr);
}
