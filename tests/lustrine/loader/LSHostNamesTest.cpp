// The host-name table turns back into exactly the run-time names of the host
// version the extension targets, and keeps none of them as plain text.

#include "host/HostClassTable.h"
#include "lustrine/hooks/loader/LSHostNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

TEST(HostNames, UnscrambleToTheHostsNameForEveryRole) {
    std::set<std::string_view> roles;
    for (const LSHostNameEntry& entry : LSHostNameTable()) {
        SCOPED_TRACE(entry.roleName);
        EXPECT_EQ(&LSHostNameEntryForRole(entry.role), &entry);
        const char* expected = HostClassNameForRole(entry.roleName);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(LSHostClassName(entry.role), expected);
        roles.insert(entry.roleName);
    }
    // Every host row whose class goes by another name has its role here.
    size_t renamed = 0;
    for (const HostClassRow& row : HostClassTable()) {
        if (row.role == row.runtimeName) continue;
        ++renamed;
        EXPECT_TRUE(roles.count(row.role)) << row.role;
    }
    EXPECT_EQ(renamed, 88u);
    EXPECT_EQ(LSHostNameTable().size(), 88u);
    EXPECT_EQ(kLSHostRoleCount, 88u);
}

TEST(HostNames, ResolveToTheHostsRegisteredClasses) {
    for (const LSHostNameEntry& entry : LSHostNameTable()) {
        if (entry.role == LSHostRole::PluginManager || entry.role == LSHostRole::PluginManagerPage) continue;
        Class cls = LSHostClass(entry.role);
        ASSERT_NE(cls, nullptr) << entry.roleName;
        EXPECT_STREQ(objc::class_getName(cls), HostClassNameForRole(entry.roleName));
    }
    // The plugin manager is not part of every install.
    EXPECT_EQ(LSHostClass(LSHostRole::PluginManager), nullptr);
}

TEST(HostNames, RoundTripNamesOfAnyLengthAndByte) {
    std::string every;
    for (int b = 1; b < 256; ++b) every.push_back(static_cast<char>(b));
    const std::string cases[] = {
        "",
        "A",
        std::string(257, 'M'),
        "MM" + std::string(300, 'x') + "ViewController",
        std::string(4096, 'z'),
        every,
        std::string("with\0zero", 9),
    };
    for (const std::string& name : cases) {
        const std::vector<uint8_t> stored = LSScrambleHostName(name);
        ASSERT_EQ(stored.size(), name.size());
        EXPECT_EQ(LSUnscrambleHostName(stored), name) << name.size();
    }
}

TEST(HostNames, TheLibraryHoldsNoRoleClassNameAsText) {
    const std::string path = std::string(LUSTRINE_BINARY_DIR) + "/lib/liblustrine.so";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const LSHostNameEntry& entry : LSHostNameTable()) {
        const std::string name = LSHostClassName(entry.role);
        EXPECT_EQ(bytes.find(name), std::string::npos) << name;
    }
}
