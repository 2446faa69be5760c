/*
 * Checks the settings store in two ways: a parameterised walk puts each row of the settings table
 * through the same ten checks, and single tests cover rules that need their own cases. The walk
 * goes through key-value coding on the shared store and then looks into the user defaults
 * directly, so accessor, key and row are held against each other. The defaults, the shared store,
 * the image cache and the mirror files outlive a single call, so tests start from a fresh
 * container and drop the store at the end. Within a test, a change made underneath the store may
 * stay unseen, because some readings are kept.
 */
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIWindow.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

/// Rows print as their property in test output.
void PrintTo(const LSSettingRow& row, std::ostream* os) { *os << row.property; }

namespace {

// Looked up at each call and not kept, so code that runs after the defaults are reset works with
// the current instance.
NSUserDefaults* ud() { return NSUserDefaults::standardUserDefaults(); }

/// A fresh container, fresh defaults and a fresh store for every test.
class LSSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_container = std::make_unique<FreshContainer>("ls-settings");
        m_root = m_container->root();
    }
    // The queue is drained first, so that blocks a setter has queued still run against this test's
    // store and container. The container itself goes later, when the fixture is destroyed.
    void TearDown() override {
        LSPlatformDrainMainQueue();
        LSSettings::resetSharedForTesting();
    }

    // Asks for the shared store each time, because a pointer kept across resetSharedForTesting()
    // would not lead to the new one.
    static LSSettings* settings() { return LSSettings::shared(); }

    // The mirror files are written only where this folder exists, so tests that expect them call
    // this first. A failed ASSERT here leaves just this helper, not the test that called it.
    static void makeThemesFolder() { ASSERT_TRUE(LSEnsureDirectory(LSThemesPath())); }

    // Writes past the store, the way another process would. The stream is closed when the
    // statement ends.
    static void writeFile(Arg<NSString> path, const std::string& text) {
        std::ofstream(path->str(), std::ios::binary) << text;
    }

    // A missing file gives an empty string, which differs from any mirror content the tests look
    // for.
    static std::string readFile(Arg<NSString> path) {
        std::ifstream in(path->str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static bool exists(Arg<NSString> path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }

    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
};

// ---------------------------------------------------------------------------
// The table walk: every row, through key-value coding on the store, so the
// runtime accessors, the C++ accessors behind them and the row all agree.

class LSSettingsRowTest : public LSSettingsTest, public ::testing::WithParamInterface<LSSettingRow> {
public:
    // One check per behaviour of a row; each starts from empty defaults and a
    // new store, and returns at once when the row has no such behaviour.
    void KeyPropertyAndSelectorAreWellFormed();
    // The first check reads without setting anything, so it depends on fresh() having emptied the
    // defaults.
    void ReadsItsDefaultWhileTheKeyIsMissing();
    void StoresUnderItsKeyWithItsType();
    void FloatsAreStoredInSinglePrecisionAndDoublesAreNot();
    void SetterRuleBoundsTheStoredValue();
    void GetterRuleAppliesToStoredValues();
    void StringRuleForEmptyAndNil();
    void CollectionNilRemovesTheKey();
    void DefaultOfAnotherPropertyFollowsItUntilSet();
    void EmptiesTheImageCacheOnlyWhenItsRuleSaysSo();

    /// Empty defaults, a new store, an empty image cache.
    static void fresh() {
        // The defaults are emptied before the store is dropped, so the store made at the next
        // access starts without old values. The image cache is cleared separately because it is
        // not part of the store.
        ud()->removePersistentDomain();
        LSSettings::resetSharedForTesting();
        LSClearImageCache();
    }
    /// A number as the row's type stores it.
    double asStored(double v) const { return r().type == LSSettingType::Float ? double(float(v)) : v; }

    // The row under test; each check branches on its type and rules instead of naming single
    // settings.
    const LSSettingRow& r() const { return GetParam(); }

    Strong<NSObject> get() const { return settings()->valueForKey(r().property); }
    // Nil is a valid argument here and is how the checks ask for a value to be removed.
    void set(Arg<NSObject> value) { settings()->setValueForKey(value, r().property); }
    // Int and Bool rows are boxed as integers, which cuts a fraction towards zero: 2.9 would go in
    // as 2. That is why inRangeValue() rounds before it hands out a value for an Int row.
    void setNumber(double v) {
        if (r().type == LSSettingType::Int || r().type == LSSettingType::Bool)
            set(NSNumber::numberWithInteger(static_cast<long long>(v)));
        else
            set(NSNumber::numberWithDouble(v));
    }
    double getNumber() const {
        // Holds the object while the plain pointer below is in use.
        Strong<NSObject> value = get();
        auto* n = objc::as<NSNumber>(value.get());
        EXPECT_NE(n, nullptr);
        // A value that is not a number gives NaN, which equals nothing, so the caller's comparison
        // fails too instead of following a null pointer.
        return n ? n->doubleValue() : NAN;
    }
    /// The value stored under the row's key, read with the getter of its type.
    double storedNumber() const {
        // Goes straight to the defaults, past any rule in the store's getter, so a clamp made on
        // writing can be told from one made on reading. Bool is turned into 1 or 0 to share the
        // numeric comparisons.
        switch (r().type) {
        case LSSettingType::Bool: return ud()->boolForKey(r().key) ? 1 : 0;
        case LSSettingType::Int: return double(ud()->integerForKey(r().key));
        case LSSettingType::Float: return double(ud()->floatForKey(r().key));
        default: return ud()->doubleForKey(r().key);
        }
    }
    // Bool is left out, since the bound checks store values such as 1234 or -100000 that a Bool
    // could not give back.
    bool isNumeric() const {
        return r().type == LSSettingType::Int || r().type == LSSettingType::Double || r().type == LSSettingType::Float;
    }
    /// The default this row promises, as a number.
    double defaultNumber() const {
        // The default may be another property's present value. It is read through the store at
        // each call, so it follows changes made during a check.
        if (r().def.ofProperty) {
            auto n = objc::as<NSNumber>(settings()->valueForKey(r().def.ofProperty));
            return n ? n->doubleValue() : NAN;
        }
        return r().type == LSSettingType::Float ? double(float(r().def.number)) : r().def.number;
    }
    /// A value the setter stores unchanged and that differs from the default.
    double inRangeValue() const {
        // With only two values to choose from, the one that is not the default is the only
        // candidate.
        if (r().type == LSSettingType::Bool) return r().def.number != 0 ? 0 : 1;
        double v;
        switch (r().setRule) {
        // A quarter of the way up the range: 0 to 8 gives 2.
        case LSSettingSetRule::Clamp: v = r().low + (r().high - r().low) / 4; break;
        case LSSettingSetRule::AtLeast: v = r().low + 7; break;
        default: v = 1234; break;
        }
        // A range of 0 to 2 gives 0.5 above, and std::round takes halves away from zero, so this
        // yields 1.
        if (r().type == LSSettingType::Int) v = std::round(v);
        // Steps aside when the candidate equals the default, since reading the default back would
        // prove nothing. For an Int range of 0 to 1 with default 0, 0.25 rounds to 0 and becomes
        // 1; for a Double range of 0 to 8 with default 2, it becomes 3.
        if (v == defaultNumber()) v = r().type == LSSettingType::Int ? v + 1 : v + (r().high - r().low) / 8;
        return r().type == LSSettingType::Float ? double(float(v)) : v;
    }
};

void LSSettingsRowTest::KeyPropertyAndSelectorAreWellFormed() {
    EXPECT_TRUE(std::string_view(r().key).starts_with(kLSSettingsKeyPrefix));
    // The key must have something after the prefix, not be the prefix alone.
    EXPECT_GT(std::string_view(r().key).size(), kLSSettingsKeyPrefix.size());
    std::string name = r().property;
    // Follows the naming rule of key-value coding: entryMode gives setEntryMode: with the colon
    // for its one argument.
    std::string setter = "set" + std::string(1, char(std::toupper(name[0]))) + name.substr(1) + ":";
    EXPECT_EQ(setter, r().setterSelector);
    // Both selectors must exist at runtime, because the other checks reach the row by name only.
    EXPECT_TRUE(settings()->respondsToSelector(objc::sel_registerName(r().property)));
    EXPECT_TRUE(settings()->respondsToSelector(objc::sel_registerName(r().setterSelector)));
}

void LSSettingsRowTest::ReadsItsDefaultWhileTheKeyIsMissing() {
    // A precondition: with a stored value the rest would test the wrong thing, so the check stops
    // here.
    ASSERT_EQ(ud()->objectForKey(r().key), nullptr);
    Strong<NSObject> value = get();
    switch (r().type) {
    case LSSettingType::Bool:
    case LSSettingType::Int:
    case LSSettingType::Double:
    // The expected value takes the same single-precision rounding as a stored one. A Float default
    // of 0.1 reads back as about 0.1000000015 and would not match the plain double.
    case LSSettingType::Float: EXPECT_DOUBLE_EQ(getNumber(), asStored(defaultNumber())); break;
    case LSSettingType::String: {
        auto* s = objc::as<NSString>(value.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->str(), r().def.text);
        break;
    }
    case LSSettingType::Array:
        ASSERT_NE(objc::as<NSArray>(value.get()), nullptr);
        // The session groups have their own default list, tested below.
        if (std::string_view(r().property) != "sessionFilterGroups") {
            EXPECT_EQ(objc::as<NSArray>(value.get())->count(), 0u);
        }
        break;
    case LSSettingType::Dict:
        // An unset collection reads as an empty object, not as nil, so callers can use it without
        // a null check.
        ASSERT_NE(objc::as<NSDictionary>(value.get()), nullptr);
        EXPECT_EQ(objc::as<NSDictionary>(value.get())->count(), 0u);
        break;
    }
    // Reading never writes.
    EXPECT_EQ(ud()->objectForKey(r().key), nullptr);
}

void LSSettingsRowTest::StoresUnderItsKeyWithItsType() {
    switch (r().type) {
    case LSSettingType::Bool:
    case LSSettingType::Int:
    case LSSettingType::Double:
    case LSSettingType::Float: {
        double v = inRangeValue();
        setNumber(v);
        ASSERT_NE(ud()->objectForKey(r().key), nullptr);
        // First the raw value under the key, then the same value through the getter: a wrong key
        // fails the first, a getter that changes a valid value fails the second.
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(v));
        EXPECT_DOUBLE_EQ(getNumber(), asStored(v));
        break;
    }
    case LSSettingType::String:
        set(NSStr("value-ä"));
        // The letter outside ASCII shows that text passes through the defaults unharmed.
        EXPECT_EQ(ud()->stringForKey(r().key)->str(), "value-ä");
        EXPECT_EQ(objc::as<NSString>(get())->str(), "value-ä");
        break;
    case LSSettingType::Array: {
        // The list names all four built-in session groups on purpose. The session groups getter
        // adds the missing ones, so a shorter list would come back longer than it went in and fail
        // the comparison.
        Strong<NSArray> v = NSArray::arrayWithObjects(
            {NSDictionary::fromPairs({{"type", NSStr("all")}}), NSDictionary::fromPairs({{"type", NSStr("friend")}}),
             NSDictionary::fromPairs({{"type", NSStr("group")}}), NSDictionary::fromPairs({{"type", NSStr("service")}})});
        set(v);
        EXPECT_TRUE(ud()->arrayForKey(r().key)->isEqualToArray(v));
        EXPECT_TRUE(objc::as<NSArray>(get())->isEqualToArray(v));
        break;
    }
    case LSSettingType::Dict: {
        Strong<NSDictionary> v = NSDictionary::fromPairs({{"wxid_1", NSStr("plate.png")}});
        set(v);
        EXPECT_TRUE(ud()->dictionaryForKey(r().key)->isEqualToDictionary(v));
        EXPECT_TRUE(objc::as<NSDictionary>(get())->isEqualToDictionary(v));
        break;
    }
    }
    // Every setter synchronizes: a store that reads the file again sees the value.
    Strong<NSObject> before = ud()->objectForKey(r().key);
    // Replaces the defaults instance, so the value read next cannot come from the old one's
    // memory. The object in before keeps its own reference and stays usable.
    NSUserDefaults::resetStandardUserDefaultsForTesting();
    Strong<NSObject> after = ud()->objectForKey(r().key);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isEqual(before));
}

void LSSettingsRowTest::FloatsAreStoredInSinglePrecisionAndDoublesAreNot() {
    if (r().type != LSSettingType::Float && r().type != LSSettingType::Double) return;
    // A value that single precision cannot hold tells the two apart.
    double v = r().setRule == LSSettingSetRule::Clamp ? r().low + (r().high - r().low) * 0.3 + 0.01 : 1.1;
    // In a range of 0 to 1 the value is 0.31; without a range it is 1.1. Neither has an exact
    // binary form, so rounding to single precision visibly changes it.
    setNumber(v);
    double expected = r().type == LSSettingType::Float ? double(float(v)) : v;
    // Compared exactly, not with the tolerance of EXPECT_DOUBLE_EQ, because which precision was
    // used is the very thing being tested.
    EXPECT_EQ(ud()->doubleForKey(r().key), expected);
}

void LSSettingsRowTest::SetterRuleBoundsTheStoredValue() {
    if (!isNumeric()) return;
    // At least 1, so the test values lie clearly outside even a narrow range: for 0.05 to 0.5 they
    // are -0.95 and 1.5.
    const double span = std::max(1.0, r().high - r().low);
    switch (r().setRule) {
    case LSSettingSetRule::Clamp:
        setNumber(r().low - span);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().low));
        setNumber(r().high + span);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().high));
        // The bounds themselves belong to the range and are stored as given.
        setNumber(r().low);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().low));
        setNumber(r().high);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().high));
        break;
    case LSSettingSetRule::AtLeast:
        setNumber(r().low - 5);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().low));
        setNumber(r().low);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().low));
        // This rule has no upper limit, so a value 1000 above the minimum stays as it is.
        setNumber(r().low + 1000);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(r().low + 1000));
        break;
    default:
        // No rule: far-off values go in as they are.
        setNumber(-100000);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(-100000));
        setNumber(100000);
        EXPECT_DOUBLE_EQ(storedNumber(), asStored(100000));
        break;
    }
}

void LSSettingsRowTest::GetterRuleAppliesToStoredValues() {
    if (!isNumeric()) return;
    // Values a setter would never write, placed in the defaults directly.
    auto store = [&](double v) {
        // Uses the setter of the row's type, so the stored value has its usual form and only its
        // size is unusual.
        if (r().type == LSSettingType::Int) ud()->setInteger(NSInteger(v), r().key);
        else if (r().type == LSSettingType::Float) ud()->setFloat(float(v), r().key);
        else ud()->setDouble(v, r().key);
    };
    const double def = defaultNumber();
    switch (r().getRule) {
    // A value outside the range is moved to the nearer bound on reading, not replaced by the
    // default.
    case LSSettingGetRule::Clamp:
        store(r().low - 3);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(r().low));
        store(r().high + 3);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(r().high));
        store(r().low);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(r().low));
        break;
    case LSSettingGetRule::AtLeastElseDefault:
        // Below the minimum the getter gives the default, not the minimum. With a minimum of 8 and
        // a default of 14, a stored 7 reads as 14 while a stored 8 stays 8.
        store(r().low - 1);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(def));
        store(r().low);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(r().low));
        // Expecting the default here requires the row's minimum to lie above zero.
        store(0);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(def));
        break;
    case LSSettingGetRule::PositiveElseDefault:
        store(0);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(def));
        store(-2);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(def));
        // 0.125 is a power of two, exact in both precisions, so this tests the rule without any
        // rounding. An Int row would cut it to 0.
        store(0.125);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(0.125));
        break;
    default:
        // Getters clamp nothing else: a stored value far out of range reads as stored.
        store(r().high + 5000);
        // A row without a getter rule relies on its setter alone; a value placed in the defaults
        // by other means comes through unbounded.
        EXPECT_DOUBLE_EQ(getNumber(), asStored(r().high + 5000));
        store(0);
        EXPECT_DOUBLE_EQ(getNumber(), asStored(0));
        break;
    }
}

void LSSettingsRowTest::StringRuleForEmptyAndNil() {
    if (r().type != LSSettingType::String) return;
    struct Case {
        NSObject* value;
        const char* label;
    };
    // Kept in a variable because Case holds only a plain pointer, which needs the string to live
    // through the loop.
    Strong<NSString> empty = NSStr("");
    for (const Case& c : {Case{empty.get(), "empty"}, Case{nullptr, "nil"}}) {
        SCOPED_TRACE(c.label);
        set(NSStr("x"));
        set(c.value);
        // An ordinary text was stored just before, so a missing key now means that the setter
        // removed it, not that it was never there.
        Strong<NSString> stored = ud()->stringForKey(r().key);
        switch (r().setRule) {
        // Under this rule empty and nil both write the default text, so the key is present
        // afterwards.
        case LSSettingSetRule::EmptyStoresDefault:
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->str(), r().def.text);
            break;
        // The one rule that tells the two apart: an empty string is stored as empty, while nil
        // removes the key.
        case LSSettingSetRule::StoredUnchanged:
            if (c.value) {
                ASSERT_NE(stored, nullptr);
                EXPECT_EQ(stored->str(), "");
            } else {
                EXPECT_EQ(stored, nullptr);
            }
            break;
        // Under the other rules, empty and nil alike remove the key.
        default:
            EXPECT_EQ(stored, nullptr);
            break;
        }
        // A string property never reads as nil.
        Strong<NSObject> read = get();
        ASSERT_NE(objc::as<NSString>(read.get()), nullptr);
        // Once the key is gone, the getter must give the row's default text.
        if (!stored) {
            EXPECT_EQ(objc::as<NSString>(read.get())->str(), r().def.text);
        }
    }
}

void LSSettingsRowTest::CollectionNilRemovesTheKey() {
    if (r().type != LSSettingType::Array && r().type != LSSettingType::Dict) return;
    // Something is stored first, and its presence asserted, so that the missing key at the end is
    // the work of the nil.
    if (r().type == LSSettingType::Array) set(NSArray::arrayWithObject(NSDictionary::fromPairs({{"type", NSStr("all")}})));
    else set(NSDictionary::fromPairs({{"a", NSStr("b")}}));
    ASSERT_NE(ud()->objectForKey(r().key), nullptr);
    set(nullptr);
    EXPECT_EQ(ud()->objectForKey(r().key), nullptr);
}

void LSSettingsRowTest::DefaultOfAnotherPropertyFollowsItUntilSet() {
    if (!r().def.ofProperty) return;
    // The other property is set to 77 and this one, still unset, must read 77. After its own 12 is
    // stored, moving the other to 55 must leave it at 12.
    settings()->setValueForKey(NSNumber::numberWithInteger(77), r().def.ofProperty);
    EXPECT_DOUBLE_EQ(getNumber(), asStored(77));
    setNumber(12);
    settings()->setValueForKey(NSNumber::numberWithInteger(55), r().def.ofProperty);
    EXPECT_DOUBLE_EQ(getNumber(), asStored(12));
}

void LSSettingsRowTest::EmptiesTheImageCacheOnlyWhenItsRuleSaysSo() {
    if (r().type != LSSettingType::String) return;
    std::string file = m_root + "/frame.png";
    Strong<UIImage> picture = UIImage::imageWithCGImage(CGImageCreateFilled(2, 2, CGPixel{255, 0, 0, 255}));
    ASSERT_TRUE(UIImagePNGRepresentation(picture)->writeToFile(file, true));
    // This lookup also puts the picture into the cache, which the rest of the check depends on.
    ASSERT_NE(LSCachedImageAtPath(file), nullptr);
    // With the file gone, only the cache can still answer.
    std::filesystem::remove(file);
    set(NSStr("frame.png"));
    bool cleared = LSCachedImageAtPath(file) == nullptr;
    // Tested in both directions: a row with the clearing rule must empty the cache, and a string
    // row without it must leave the cache alone.
    EXPECT_EQ(cleared, r().setRule == LSSettingSetRule::EmptyRemovesClearsCache);
}

TEST_P(LSSettingsRowTest, BehavesAsItsRowSays) {
    using Check = void (LSSettingsRowTest::*)();
    // Each check is paired with its name, which the trace prints, because all of them report from
    // a single test per row.
    const std::pair<const char*, Check> checks[] = {
        {"KeyPropertyAndSelectorAreWellFormed", &LSSettingsRowTest::KeyPropertyAndSelectorAreWellFormed},
        {"ReadsItsDefaultWhileTheKeyIsMissing", &LSSettingsRowTest::ReadsItsDefaultWhileTheKeyIsMissing},
        {"StoresUnderItsKeyWithItsType", &LSSettingsRowTest::StoresUnderItsKeyWithItsType},
        {"FloatsAreStoredInSinglePrecisionAndDoublesAreNot", &LSSettingsRowTest::FloatsAreStoredInSinglePrecisionAndDoublesAreNot},
        {"SetterRuleBoundsTheStoredValue", &LSSettingsRowTest::SetterRuleBoundsTheStoredValue},
        {"GetterRuleAppliesToStoredValues", &LSSettingsRowTest::GetterRuleAppliesToStoredValues},
        {"StringRuleForEmptyAndNil", &LSSettingsRowTest::StringRuleForEmptyAndNil},
        {"CollectionNilRemovesTheKey", &LSSettingsRowTest::CollectionNilRemovesTheKey},
        {"DefaultOfAnotherPropertyFollowsItUntilSet", &LSSettingsRowTest::DefaultOfAnotherPropertyFollowsItUntilSet},
        {"EmptiesTheImageCacheOnlyWhenItsRuleSaysSo", &LSSettingsRowTest::EmptiesTheImageCacheOnlyWhenItsRuleSaysSo},
    };
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        // Runs before each check, so none sees what the one before stored. A failed ASSERT ends
        // only its own check, and the loop goes on with the next.
        fresh();
        (this->*check)();
    }
}

// GoogleTest requires distinct names made of letters, digits and underscores; the duplicate test
// below guards the first of these.
std::string rowName(const ::testing::TestParamInfo<LSSettingRow>& info) { return info.param.property; }

// A row added to the table gets its own test with no change here.
INSTANTIATE_TEST_SUITE_P(EveryKey, LSSettingsRowTest, ::testing::ValuesIn(LSSettingRows().begin(), LSSettingRows().end()),
                         rowName);

TEST_F(LSSettingsTest, TableHasNoDuplicatePropertiesOrKeys) {
    std::set<std::string> properties, keys;
    for (const LSSettingRow& row : LSSettingRows()) {
        // insert() reports false for a name already in the set, so a repeat fails and prints
        // itself.
        EXPECT_TRUE(properties.insert(row.property).second) << row.property;
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        // Compares addresses: the lookup must return this very row in the table, not an equal
        // copy.
        EXPECT_EQ(LSSettingRowForProperty(row.property), &row);
    }
    EXPECT_EQ(LSSettingRowForProperty("noSuchProperty"), nullptr);
}

// ---------------------------------------------------------------------------
// The master switch and its mirror file

TEST_F(LSSettingsTest, PluginEnabledPrefersAClearMirrorFile) {
    // Once surrounding white space is trimmed, a file holding exactly 0 or 1 decides. Otherwise
    // the key does, and with no key the switch is on.
    struct Case {
        const char* file;  // null: no file
        int key;           // -1: no key
        bool expected;
    };
    // In the third case the file says 1 and the key says off, and the file wins. Both "off" and
    // "01" count as unclear, so with those the result follows the key.
    const Case cases[] = {
        {" 0 \n", 1, false}, {"0", -1, false}, {"\t1\r\n", 0, true}, {"1", -1, true},
        {"off", 0, false},   {"off", 1, true}, {"off", -1, true},    {"", 0, false},
        {"01", 0, false},    {nullptr, 0, false}, {nullptr, -1, true},
    };
    makeThemesFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("file ") + (c.file ? "'" + std::string(c.file) + "'" : "none") + ", key " +
                     std::to_string(c.key));
        // Removes the previous case's file; without this a case with no file would still read the
        // old one.
        NSFileManager::defaultManager()->removeItemAtPath(LSPluginEnabledBackupPath());
        if (c.file) writeFile(LSPluginEnabledBackupPath(), c.file);
        if (c.key < 0) ud()->removeObjectForKey("com.vantrell.plugin.enabled");
        else ud()->setBool(c.key == 1, "com.vantrell.plugin.enabled");
        // The file's reading is kept for the rest of the main loop's turn.
        LSPlatformDrainMainQueue();
        EXPECT_EQ(settings()->pluginEnabled(), c.expected);
    }
}

TEST_F(LSSettingsTest, SetPluginEnabledWritesMirrorAndKey) {
    makeThemesFolder();
    settings()->setPluginEnabled(NO);
    // The mirror holds a single digit with no line end, and the key is written beside it.
    EXPECT_EQ(readFile(LSPluginEnabledBackupPath()), "0");
    EXPECT_FALSE(ud()->boolForKey("com.vantrell.plugin.enabled"));
    settings()->setPluginEnabled(YES);
    EXPECT_EQ(readFile(LSPluginEnabledBackupPath()), "1");
    EXPECT_TRUE(ud()->boolForKey("com.vantrell.plugin.enabled"));
    // The file outlives lost defaults.
    settings()->setPluginEnabled(NO);
    // Losing the key alone would turn the switch back on, since that is its default. The answer
    // stays off because the mirror still holds 0.
    ud()->removePersistentDomain();
    EXPECT_FALSE(settings()->pluginEnabled());
}

TEST_F(LSSettingsTest, SetPluginEnabledWithoutThemesFolderStillStoresTheKey) {
    settings()->setPluginEnabled(NO);
    EXPECT_FALSE(exists(LSPluginEnabledBackupPath()));
    // Off is not the default, so this answer must come from the key.
    EXPECT_FALSE(settings()->pluginEnabled());
}

// ---------------------------------------------------------------------------
// The active theme id

TEST_F(LSSettingsTest, ActiveThemeIdFirstReadPrefersTrimmedMirrorFile) {
    makeThemesFolder();
    // File and key are given different ids, so the result shows which of them was read.
    ud()->setObject(NSStr("from.key"), "com.vantrell.theme.activeId");
    writeFile(LSActiveThemeIdPath(), "  from.file\n");
    EXPECT_EQ(settings()->activeThemeId()->str(), "from.file");
    // Kept for the process: later changes underneath are not seen.
    writeFile(LSActiveThemeIdPath(), "other");
    // Unlike the master switch, this value is not looked up again when the file changes; a new
    // store is needed for that.
    EXPECT_EQ(settings()->activeThemeId()->str(), "from.file");
}

TEST_F(LSSettingsTest, ActiveThemeIdFallsBackToTheKeyForABlankFile) {
    makeThemesFolder();
    ud()->setObject(NSStr("from.key"), "com.vantrell.theme.activeId");
    // Only white space is left after the id, so trimming gives an empty text, which must not count
    // as an id.
    writeFile(LSActiveThemeIdPath(), " \n");
    EXPECT_EQ(settings()->activeThemeId()->str(), "from.key");
    // The key's value is cached as well.
    ud()->setObject(NSStr("changed"), "com.vantrell.theme.activeId");
    EXPECT_EQ(settings()->activeThemeId()->str(), "from.key");
}

TEST_F(LSSettingsTest, SetActiveThemeIdWritesMirrorAndEmptyDeletesBoth) {
    makeThemesFolder();
    settings()->setActiveThemeId("theme.one");
    EXPECT_EQ(readFile(LSActiveThemeIdPath()), "theme.one");
    EXPECT_EQ(ud()->stringForKey("com.vantrell.theme.activeId")->str(), "theme.one");

    settings()->setActiveThemeId("");
    // Both places have to go: a file left behind would bring the old id back at the first read of
    // a new store.
    EXPECT_FALSE(exists(LSActiveThemeIdPath()));
    EXPECT_EQ(ud()->objectForKey("com.vantrell.theme.activeId"), nullptr);
    // The next read answers from the cache, whatever appears underneath.
    ud()->setObject(NSStr("sneaked.in"), "com.vantrell.theme.activeId");
    EXPECT_EQ(settings()->activeThemeId()->str(), "");

    // Nil acts like the empty id, and the getter still returns a string, not nil.
    settings()->setActiveThemeId(nullptr);
    EXPECT_EQ(settings()->activeThemeId()->str(), "");
}

TEST_F(LSSettingsTest, ActiveThemeIdCacheIsDroppedWithTheSharedStore) {
    makeThemesFolder();
    settings()->setActiveThemeId("theme.one");
    // With the file gone and the key changed, the old id survives only in the store's memory. The
    // next two reads show it kept before the reset and replaced by the key's theme.two after it.
    NSFileManager::defaultManager()->removeItemAtPath(LSActiveThemeIdPath());
    ud()->setObject(NSStr("theme.two"), "com.vantrell.theme.activeId");
    EXPECT_EQ(settings()->activeThemeId()->str(), "theme.one");
    LSSettings::resetSharedForTesting();
    EXPECT_EQ(settings()->activeThemeId()->str(), "theme.two");
}

// ---------------------------------------------------------------------------
// Clamping through the C++ accessors

TEST_F(LSSettingsTest, SettersClampThroughTheirOwnNames) {
    LSSettings* s = settings();
    // Too large a mode, 5, ends at the upper bound 2. Reading the key as well shows that the
    // setter did the bounding before it stored the value.
    s->setEntryMode(5);
    EXPECT_EQ(s->entryMode(), 2);
    EXPECT_EQ(ud()->integerForKey("com.vantrell.entry.mode"), 2);
    s->setBannerTitleFontSize(3);
    // 3 is raised to the minimum 8, while the 9 set further down is already allowed and stays.
    EXPECT_EQ(s->bannerTitleFontSize(), 8);
    EXPECT_EQ(ud()->integerForKey("com.vantrell.banner.titleFont"), 8);
    s->setBannerTitleFontSize(9);
    EXPECT_EQ(s->bannerTitleFontSize(), 9);
    s->setNavAvatarNicknameType(-3);
    EXPECT_EQ(s->navAvatarNicknameType(), 0);
    EXPECT_EQ(ud()->integerForKey("com.vantrell.nav.nickType"), 0);
    s->setMsgTimeFormat(4);
    EXPECT_EQ(s->msgTimeFormat(), 1);
    // Fractions are bounded the same way: 0.01 becomes 0.05, and the height of 1000 below becomes
    // 400.
    s->setBannerAvatarSizeRatio(0.01);
    EXPECT_DOUBLE_EQ(s->bannerAvatarSizeRatio(), 0.05);
    s->setWidgetHeight(1000);
    EXPECT_DOUBLE_EQ(s->widgetHeight(), 400);
}

// ---------------------------------------------------------------------------
// Session groups

std::vector<std::string> typesOf(NSArray* groups) {
    // Keeps the order of the groups. Each entry must be a dictionary with a text under type, so a
    // list that contains anything else cannot be passed in.
    std::vector<std::string> types;
    for (const Strong<NSObject>& g : *groups) {
        types.push_back(objc::as<NSDictionary>(g.get())->objectForKeyAs<NSString>("type")->str());
    }
    return types;
}

TEST_F(LSSettingsTest, SessionGroupsDefaultToTheFourBuiltInGroups) {
    Strong<NSArray> groups = settings()->sessionFilterGroups();
    ASSERT_EQ(groups->count(), 4u);
    EXPECT_EQ(typesOf(groups), (std::vector<std::string>{"all", "friend", "group", "service"}));
    const char* names[] = {"全部", "好友", "群聊", "服务号"};
    for (NSUInteger i = 0; i < 4; ++i) {
        auto* g = groups->objectAtIndexAs<NSDictionary>(i);
        EXPECT_EQ(g->objectForKeyAs<NSString>("name")->str(), names[i]);
        EXPECT_FALSE(g->objectForKeyAs<NSNumber>("hideBadge")->boolValue());
        // The defaults carry no hidden entry at all, unlike groups that the getter adds to a
        // stored list.
        EXPECT_EQ(g->objectForKey("hidden"), nullptr);
    }
    // The default list is made up on reading and not saved, so the key stays missing.
    EXPECT_EQ(ud()->objectForKey("com.vantrell.session.groups"), nullptr);
    // An empty stored list counts as none.
    ud()->setObject(NSArray::array(), "com.vantrell.session.groups");
    EXPECT_EQ(settings()->sessionFilterGroups()->count(), 4u);
}

TEST_F(LSSettingsTest, SessionGroupsGetMissingBuiltInGroupsBackHidden) {
    Strong<NSDictionary> custom = NSDictionary::fromPairs(
        {{"type", NSStr("custom")}, {"name", NSStr("家人")}, {"wxids", NSArray::arrayWithStrings({"wxid_a"})}});
    ud()->setObject(NSArray::arrayWithObject(custom), "com.vantrell.session.groups");

    Strong<NSArray> groups = settings()->sessionFilterGroups();
    // The stored list keeps its place at the front, and the four missing groups follow in their
    // built-in order.
    EXPECT_EQ(typesOf(groups), (std::vector<std::string>{"custom", "all", "friend", "group", "service"}));
    EXPECT_TRUE(groups->objectAtIndex(0)->isEqual(custom));
    for (NSUInteger i = 1; i < groups->count(); ++i) {
        auto* g = groups->objectAtIndexAs<NSDictionary>(i);
        // Added groups come in hidden, so a list without them does not suddenly show four more
        // entries.
        EXPECT_TRUE(g->objectForKeyAs<NSNumber>("hidden")->boolValue());
        EXPECT_NE(g->objectForKey("name"), nullptr);
    }
    // The merged list is stored, so the next read finds nothing to add.
    EXPECT_TRUE(ud()->arrayForKey("com.vantrell.session.groups")->isEqualToArray(groups));
    EXPECT_TRUE(settings()->sessionFilterGroups()->isEqualToArray(groups));
}

TEST_F(LSSettingsTest, SessionGroupsKeepUserOrderAndAddOnlyWhatIsMissing) {
    auto group = [](const char* type) { return Strong<NSObject>(NSDictionary::fromPairs({{"type", NSStr(type)}})); };
    // Two built-in groups in another order, and one entry that is not a dictionary.
    Strong<NSArray> stored = NSArray::arrayWithObjects({group("group"), group("all"), NSStr("junk")});
    ud()->setObject(stored, "com.vantrell.session.groups");
    Strong<NSArray> groups = settings()->sessionFilterGroups();
    // Three stored entries plus the two missing groups, friend and service.
    ASSERT_EQ(groups->count(), 5u);
    // The foreign entry is neither dropped nor moved, and it does not stop the merge.
    EXPECT_TRUE(groups->objectAtIndex(2)->isEqual(NSStr("junk")));
    auto* friendGroup = groups->objectAtIndexAs<NSDictionary>(3);
    auto* serviceGroup = groups->objectAtIndexAs<NSDictionary>(4);
    EXPECT_EQ(friendGroup->objectForKeyAs<NSString>("type")->str(), "friend");
    EXPECT_EQ(serviceGroup->objectForKeyAs<NSString>("type")->str(), "service");

    // A complete list is neither changed nor written again.
    Strong<NSArray> complete = NSArray::arrayWithObjects({group("service"), group("friend"), group("group"), group("all")});
    ud()->setObject(complete, "com.vantrell.session.groups");
    EXPECT_TRUE(settings()->sessionFilterGroups()->isEqualToArray(complete));
    EXPECT_TRUE(ud()->arrayForKey("com.vantrell.session.groups")->isEqualToArray(complete));
}

// ---------------------------------------------------------------------------
// Other hand-written rules

TEST_F(LSSettingsTest, FlatLayoutFollowsMergeUntilItIsSet) {
    struct Case {
        int flat;  // -1: key missing
        bool merge;
        bool expected;
    };
    // A stored 0 with merging on gives false, so an explicit off wins; only a missing key takes
    // the value of merging.
    for (const Case& c : {Case{-1, false, false}, Case{-1, true, true}, Case{0, true, false}, Case{1, false, true},
                          Case{0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.flat) + "/" + std::to_string(c.merge));
        // The setter always leaves a key behind, so the missing-key cases have to remove it
        // directly.
        if (c.flat < 0) ud()->removeObjectForKey("com.vantrell.bubble.flat");
        else settings()->setBubbleFlatLayoutEnabled(c.flat == 1);
        settings()->setBubbleMergeEnabled(c.merge);
        EXPECT_EQ(settings()->bubbleFlatLayoutEnabled(), c.expected);
    }
}

TEST_F(LSSettingsTest, ForceLightModeRestylesEveryWindowOnTheMainQueue) {
    UIApplication::setUp();
    UIWindowScene* scene = UIApplication::sharedApplication()->mainScene();
    Strong<UIWindow> first = UIWindow::makeWithScene(scene);
    Strong<UIWindow> second = UIWindow::makeWithScene(scene);
    // Lets work queued while the windows were set up finish, so the styles checked below come from
    // the setting alone.
    LSPlatformDrainMainQueue();

    settings()->setForceLightModeEnabled(YES);
    EXPECT_TRUE(ud()->boolForKey("com.vantrell.theme.forceLight"));
    // The key is stored at once but the windows change later: until the queue runs, the old style
    // is still in place.
    EXPECT_EQ(first->overrideUserInterfaceStyle(), UIUserInterfaceStyleUnspecified);
    LSPlatformDrainMainQueue();
    EXPECT_EQ(first->overrideUserInterfaceStyle(), UIUserInterfaceStyleLight);
    EXPECT_EQ(second->overrideUserInterfaceStyle(), UIUserInterfaceStyleLight);

    // Gives one window a style of its own while the setting is on, to see what switching off does
    // with it.
    second->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    settings()->setForceLightModeEnabled(NO);
    LSPlatformDrainMainQueue();
    EXPECT_FALSE(settings()->forceLightModeEnabled());
    EXPECT_EQ(first->overrideUserInterfaceStyle(), UIUserInterfaceStyleUnspecified);
    // Switching off resets this window too; the dark style set in between is not preserved.
    EXPECT_EQ(second->overrideUserInterfaceStyle(), UIUserInterfaceStyleUnspecified);
}

TEST_F(LSSettingsTest, BadgeColoursLiveInMemoryOnly) {
    EXPECT_EQ(settings()->sessionFilterBadgeBgColorHex(), nullptr);
    EXPECT_EQ(settings()->sessionFilterBadgeTextColorHex(), nullptr);
    settings()->setSessionFilterBadgeBgColorHex("#FF0000");
    // One colour is set by its accessor and the other by name, so both ways are covered though
    // neither colour has a row in the table walk.
    settings()->setValueForKey(NSStr("#00FF00"), "sessionFilterBadgeTextColorHex");
    EXPECT_EQ(settings()->sessionFilterBadgeBgColorHex()->str(), "#FF0000");
    EXPECT_EQ(objc::as<NSString>(settings()->valueForKey("sessionFilterBadgeTextColorHex"))->str(), "#00FF00");
    // An empty domain shows that neither colour was written under any key.
    EXPECT_EQ(ud()->persistentDomain()->count(), 0u);
    settings()->setSessionFilterBadgeBgColorHex(nullptr);
    EXPECT_EQ(settings()->sessionFilterBadgeBgColorHex(), nullptr);
    LSSettings::resetSharedForTesting();
    // This colour was never set back to nil, so its loss shows that it lived only in the dropped
    // store.
    EXPECT_EQ(settings()->sessionFilterBadgeTextColorHex(), nullptr);
}

TEST_F(LSSettingsTest, UserWeuiOverridesArePerTheme) {
    Strong<NSDictionary> colours = NSDictionary::fromPairs({{"BG_2", NSStr("#101010")}});
    settings()->setUserWeuiOverrides(colours, "theme.a");
    EXPECT_TRUE(settings()->userWeuiOverridesForThemeId("theme.a")->isEqualToDictionary(colours));
    // The key is the prefix followed by the theme id, here theme.a, which keeps the themes apart.
    EXPECT_TRUE(ud()->dictionaryForKey("com.vantrell.userWeui.theme.a")->isEqualToDictionary(colours));
    EXPECT_EQ(settings()->userWeuiOverridesForThemeId("theme.b")->count(), 0u);

    // An empty id reads nothing and writes nothing.
    settings()->setUserWeuiOverrides(colours, "");
    EXPECT_EQ(settings()->userWeuiOverridesForThemeId("")->count(), 0u);
    EXPECT_EQ(settings()->userWeuiOverridesForThemeId(nullptr)->count(), 0u);
    // An empty id would give the bare prefix as its key, and nothing may be stored there.
    EXPECT_EQ(ud()->objectForKey("com.vantrell.userWeui."), nullptr);

    // An empty dictionary clears the theme's overrides.
    settings()->setUserWeuiOverrides(NSDictionary::dictionary(), "theme.a");
    // The key is removed altogether instead of being left with an empty dictionary.
    EXPECT_EQ(ud()->objectForKey("com.vantrell.userWeui.theme.a"), nullptr);

    // Something other than a dictionary under the key reads as none.
    ud()->setObject(NSStr("garbage"), "com.vantrell.userWeui.theme.c");
    EXPECT_EQ(settings()->userWeuiOverridesForThemeId("theme.c")->count(), 0u);
}

TEST_F(LSSettingsTest, UserWeuiOverridesNeverOverwriteTheSwitch) {
    settings()->setUserWeuiEnabled(YES);
    // Following the same pattern, the id "enabled" would give the key
    // com.vantrell.userWeui.enabled. The write must have no effect, so the switch still reads on
    // and the id has no overrides.
    settings()->setUserWeuiOverrides(NSDictionary::fromPairs({{"BG_2", NSStr("#101010")}}), "enabled");
    EXPECT_TRUE(settings()->userWeuiEnabled());
    EXPECT_EQ(settings()->userWeuiOverridesForThemeId("enabled")->count(), 0u);
}

TEST_F(LSSettingsTest, BubbleColoursComeFromPresetsOrCustomValues) {
    struct Case {
        NSInteger preset;
        const char* primary;
        const char* secondary;
    };
    const Case cases[] = {
        {0, "#F59E0B", "#EF4444"}, {1, "#38BDF8", "#818CF8"}, {2, "#34D399", "#A78BFA"},
        {3, "#FB7185", "#F472B6"}, {4, "#22C55E", "#14B8A6"}, {5, "#123456", "#ABCDEF"},
    };
    // One custom value lacks the leading hash and the other is in lower case. Both are accepted,
    // and LSHexFromColor() gives them back as #123456 and #ABCDEF for preset 5.
    settings()->setBubbleCustomPrimary("123456");
    settings()->setBubbleCustomSecondary("#abcdef");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        settings()->setBubbleColorPreset(c.preset);
        EXPECT_EQ(LSHexFromColor(settings()->bubblePrimaryColor())->str(), c.primary);
        EXPECT_EQ(LSHexFromColor(settings()->bubbleSecondaryColor())->str(), c.secondary);
    }
    // A stored preset outside the table also takes the custom colours, and
    // without custom values the custom defaults.
    ud()->setInteger(-1, "com.vantrell.bubble.colorPreset");
    settings()->setBubbleCustomPrimary("");
    // The two colours fall back separately: the cleared primary takes its default #38BDF8, while
    // the secondary keeps its custom value.
    EXPECT_EQ(LSHexFromColor(settings()->bubblePrimaryColor())->str(), "#38BDF8");
    EXPECT_EQ(LSHexFromColor(settings()->bubbleSecondaryColor())->str(), "#ABCDEF");
}

TEST_F(LSSettingsTest, SharedStoreIsMadeOnceAcrossThreads) {
    // Sized before the threads start, so the vector never moves its storage and each thread writes
    // only its own slot without a lock.
    std::vector<LSSettings*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = LSSettings::shared(); });
    // The joins also make the threads' writes visible here, so they must come before the
    // comparison.
    for (std::thread& t : threads) t.join();
    for (LSSettings* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(LSSettings::shared(), seen[0]);
}

TEST_F(LSSettingsTest, UnknownKeyRaisesThroughKeyValueCoding) {
    // A mistyped setting name is reported by an exception and does not read quietly as nil.
    EXPECT_THROW(settings()->valueForKey("noSuchSetting"), NSException);
}

} // namespace
