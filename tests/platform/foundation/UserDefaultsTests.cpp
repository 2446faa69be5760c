#include "ContainerFixture.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class UserDefaultsTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        LSPlatformSetMainBundleIdentifier("com.tencent.xin");
        NSUserDefaults::resetStandardUserDefaultsForTesting();
    }
    void TearDown() override {
        NSUserDefaults::resetStandardUserDefaultsForTesting();
        ContainerTest::TearDown();
    }
    NSUserDefaults* ud() { return NSUserDefaults::standardUserDefaults(); }
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartOfTheStore) {
    ud()->setBool(true, "com.vantrell.plugin.enabled");
    ud()->setInteger(-7, "com.vantrell.entry.mode");
    ud()->setDouble(0.06, "com.vantrell.banner.avatarX");
    ud()->setFloat(130.5f, "com.vantrell.widget.h");
    ud()->setObject(NSStr("主题A"), "com.vantrell.theme.activeId");
    ud()->setObject(NSArray::arrayWithObjects({NSDictionary::fromPairs({{"type", NSStr("all")}})}), "com.vantrell.session.groups");
    ud()->setObject(NSStr("gone"), "temp");
    ud()->setObject(nullptr, "temp");  // nil removes

    const std::string file = path("Library/Preferences/com.tencent.xin.plist");
    EXPECT_EQ(ud()->filePath(), file);
    ASSERT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(file));
    auto onDisk = NSPropertyListSerialization::propertyListWithContentsOfFile(file);
    ASSERT_TRUE(onDisk);  // written through without synchronize

    NSUserDefaults::resetStandardUserDefaultsForTesting();
    NSUserDefaults* fresh = ud();
    EXPECT_TRUE(fresh->boolForKey("com.vantrell.plugin.enabled"));
    EXPECT_EQ(fresh->integerForKey("com.vantrell.entry.mode"), -7);
    EXPECT_DOUBLE_EQ(fresh->doubleForKey("com.vantrell.banner.avatarX"), 0.06);
    EXPECT_FLOAT_EQ(fresh->floatForKey("com.vantrell.widget.h"), 130.5f);
    EXPECT_EQ(fresh->stringForKey("com.vantrell.theme.activeId")->str(), "主题A");
    auto groups = fresh->arrayForKey("com.vantrell.session.groups");
    ASSERT_TRUE(groups);
    EXPECT_TRUE(groups->objectAtIndex(0)->isEqual(NSDictionary::fromPairs({{"type", NSStr("all")}})));
    EXPECT_FALSE(fresh->objectForKey("temp"));
    EXPECT_FALSE(fresh->objectForKey("never.set"));
}

TEST_F(UserDefaultsTest, StoredValuesAreDeepCopies) {
    auto m = NSMutableDictionary::fromPairs({{"a", NSMutableArray::arrayWithObjects({NSStr("x")})}});
    ud()->setObject(m, "dict");
    static_cast<NSMutableArray*>(m->objectForKey("a"))->addObject(NSStr("y"));
    m->setObject(NSStr("z"), "b");
    auto stored = ud()->dictionaryForKey("dict");
    EXPECT_EQ(stored->count(), 1u);
    EXPECT_EQ(static_cast<NSArray*>(stored->objectForKey("a"))->count(), 1u);
    EXPECT_FALSE(stored->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_THROW(ud()->setObject(NSNull::null(), "null"), NSException);  // not a property list
}

struct CoercionRow {
    const char* name;
    std::function<Strong<NSObject>()> value;
    bool asBool;
    NSInteger asInteger;
    double asDouble;
    const char* asString;  // nullptr: nil
    bool isArray;
    bool isDict;
};

TEST_F(UserDefaultsTest, CoercionTable) {
    const CoercionRow rows[] = {
        {"string YES", [] { return NSStr("YES"); }, true, 0, 0, "YES", false, false},
        {"string yes", [] { return NSStr("yes"); }, true, 0, 0, "yes", false, false},
        {"string true", [] { return NSStr("true"); }, true, 0, 0, "true", false, false},
        {"string 1", [] { return NSStr("1"); }, true, 1, 1, "1", false, false},
        {"string NO", [] { return NSStr("NO"); }, false, 0, 0, "NO", false, false},
        {"string 0", [] { return NSStr("0"); }, false, 0, 0, "0", false, false},
        {"string abc", [] { return NSStr("abc"); }, false, 0, 0, "abc", false, false},
        {"string 42", [] { return NSStr("42"); }, true, 42, 42, "42", false, false},
        {"string 2.5", [] { return NSStr("2.5"); }, true, 2, 2.5, "2.5", false, false},
        {"int 1", [] { return NSNumber::numberWithInteger(1); }, true, 1, 1, "1", false, false},
        {"int 0", [] { return NSNumber::numberWithInteger(0); }, false, 0, 0, "0", false, false},
        {"double 3.9", [] { return NSNumber::numberWithDouble(3.9); }, true, 3, 3.9, "3.9", false, false},
        {"double 2.5", [] { return NSNumber::numberWithDouble(2.5); }, true, 2, 2.5, "2.5", false, false},
        {"bool YES", [] { return NSNumber::numberWithBool(true); }, true, 1, 1, "1", false, false},
        {"bool NO", [] { return NSNumber::numberWithBool(false); }, false, 0, 0, "0", false, false},
        {"array", [] { return NSArray::arrayWithObjects({NSStr("1")}); }, false, 0, 0, nullptr, true, false},
        {"dict", [] { return NSDictionary::fromPairs({{"1", NSStr("1")}}); }, false, 0, 0, nullptr, false, true},
        {"data", [] { return NSData::dataWithString("1"); }, false, 0, 0, nullptr, false, false},
    };
    for (const auto& r : rows) {
        ud()->setObject(r.value(), "k");
        EXPECT_EQ(ud()->boolForKey("k"), r.asBool) << r.name;
        EXPECT_EQ(ud()->integerForKey("k"), r.asInteger) << r.name;
        EXPECT_DOUBLE_EQ(ud()->doubleForKey("k"), r.asDouble) << r.name;
        EXPECT_FLOAT_EQ(ud()->floatForKey("k"), static_cast<float>(r.asDouble)) << r.name;
        Strong<NSString> s = ud()->stringForKey("k");
        if (r.asString) {
            ASSERT_TRUE(s) << r.name;
            EXPECT_EQ(s->str(), r.asString) << r.name;
        } else {
            EXPECT_FALSE(s) << r.name;
        }
        EXPECT_EQ(static_cast<bool>(ud()->arrayForKey("k")), r.isArray) << r.name;
        EXPECT_EQ(static_cast<bool>(ud()->dictionaryForKey("k")), r.isDict) << r.name;
    }
    ud()->removeObjectForKey("k");
    EXPECT_FALSE(ud()->boolForKey("k"));
    EXPECT_EQ(ud()->integerForKey("k"), 0);
    EXPECT_FALSE(ud()->stringForKey("k"));
}

TEST_F(UserDefaultsTest, RegistrationDomainIsConsultedAfterPersistentAndNotSaved) {
    ud()->registerDefaults(NSDictionary::fromPairs({{"a", NSNumber::numberWithInteger(40)}, {"b", NSStr("reg")}}));
    EXPECT_EQ(ud()->integerForKey("a"), 40);
    ud()->setInteger(5, "a");
    EXPECT_EQ(ud()->integerForKey("a"), 5);
    ud()->removeObjectForKey("a");
    EXPECT_EQ(ud()->integerForKey("a"), 40);
    auto all = ud()->dictionaryRepresentation();
    EXPECT_EQ(static_cast<NSString*>(all->objectForKey("b"))->str(), "reg");
    EXPECT_TRUE(ud()->synchronize());
    NSUserDefaults::resetStandardUserDefaultsForTesting();
    EXPECT_FALSE(ud()->objectForKey("b"));
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmptyAndBundleIdPicksTheFile) {
    ASSERT_TRUE(NSData::dataWithString("garbage")->writeToFile(path("Library/Preferences/com.tencent.xin.plist"), true));
    EXPECT_FALSE(ud()->objectForKey("x"));
    ud()->setBool(true, "x");
    NSUserDefaults::resetStandardUserDefaultsForTesting();
    EXPECT_TRUE(ud()->boolForKey("x"));

    LSPlatformSetMainBundleIdentifier(nullptr);
    EXPECT_FALSE(NSBundle::mainBundle()->bundleIdentifier());
    NSUserDefaults::resetStandardUserDefaultsForTesting();
    EXPECT_FALSE(ud()->boolForKey("x"));  // another domain
    EXPECT_EQ(ud()->filePath(), path("Library/Preferences/NSGlobalDomain.plist"));
    LSPlatformSetMainBundleIdentifier("com.tencent.xin");
    EXPECT_EQ(NSBundle::mainBundle()->bundleIdentifier()->str(), "com.tencent.xin");
    EXPECT_EQ(static_cast<NSString*>(NSBundle::mainBundle()->infoDictionary()->objectForKey("CFBundleIdentifier"))->str(),
              "com.tencent.xin");
}

} // namespace
