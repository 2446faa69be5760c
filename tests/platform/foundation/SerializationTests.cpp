#include "ContainerFixture.h"

#include "platform/foundation/LSValueNesting.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace {

Strong<NSObject> parseJSON(std::string_view text, NSJSONReadingOptions options = 0, Strong<NSError>* error = nullptr) {
    return NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(text), options, error);
}

TEST(NSJSONSerialization, ReadsTypesFaithfully) {
    auto o = parseJSON(R"({"z":1,"a":true,"f":1.5,"n":null,"s":"微信","arr":[0,false,-3],"big":18446744073709551615})");
    auto* d = dynamic_cast<NSDictionary*>(o.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<NSString*>(d->allKeys()->firstObject())->str(), "z");  // document order kept
    auto* one = static_cast<NSNumber*>(d->objectForKey("z"));
    EXPECT_EQ(one->kind(), NSNumber::Kind::Int);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("a"))->kind(), NSNumber::Kind::Bool);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("f"))->kind(), NSNumber::Kind::Double);
    EXPECT_EQ(d->objectForKey("n"), NSNull::null());
    EXPECT_EQ(static_cast<NSString*>(d->objectForKey("s"))->str(), "微信");
    auto* arr = static_cast<NSArray*>(d->objectForKey("arr"));
    EXPECT_EQ(static_cast<NSNumber*>(arr->objectAtIndex(1))->kind(), NSNumber::Kind::Bool);
    EXPECT_EQ(static_cast<NSNumber*>(arr->objectAtIndex(2))->integerValue(), -3);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("big"))->unsignedLongLongValue(), 18446744073709551615ull);
    EXPECT_FALSE(o->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_TRUE(parseJSON("[]", NSJSONReadingMutableContainers)->isKindOfClass(NSMutableArray::class_()));
}

TEST(NSJSONSerialization, RejectsBadInputWithError) {
    for (std::string_view bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{'a':1}", "[\"\xC3\x28\"]"}) {
        Strong<NSError> error;
        EXPECT_FALSE(parseJSON(bad, 0, &error)) << bad;
        ASSERT_TRUE(error) << bad;
        EXPECT_TRUE(error->isDomain(NSCocoaErrorDomain));
        EXPECT_EQ(error->code(), 3840);
    }
    EXPECT_FALSE(parseJSON("42"));
    auto frag = parseJSON("42", NSJSONReadingFragmentsAllowed);
    ASSERT_TRUE(frag);
    EXPECT_EQ(static_cast<NSNumber*>(frag.get())->integerValue(), 42);
}

TEST(NSJSONSerialization, WritesAndRoundTrips) {
    auto obj = NSDictionary::fromPairs({
        {"b", NSNumber::numberWithBool(false)},
        {"a", NSArray::arrayWithObjects({NSNumber::numberWithInteger(1), NSNumber::numberWithDouble(0.1), NSNull::null()})},
        {"url", NSStr("http://x/y \"q\"\n")},
    });
    auto data = NSJSONSerialization::dataWithJSONObject(obj);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->view(), R"({"b":false,"a":[1,0.1,null],"url":"http:\/\/x\/y \"q\"\n"})");
    auto sorted = NSJSONSerialization::dataWithJSONObject(obj, NSJSONWritingSortedKeys | NSJSONWritingWithoutEscapingSlashes);
    EXPECT_EQ(sorted->view(), R"({"a":[1,0.1,null],"b":false,"url":"http://x/y \"q\"\n"})");
    auto pretty = NSJSONSerialization::dataWithJSONObject(NSDictionary::fromPairs({{"k", NSArray::arrayWithObjects({NSStr("v")})}}),
                                                          NSJSONWritingPrettyPrinted);
    EXPECT_EQ(pretty->view(), "{\n  \"k\" : [\n    \"v\"\n  ]\n}");

    auto back = NSJSONSerialization::JSONObjectWithData(data);
    EXPECT_TRUE(back->isEqual(obj));
    auto* b = static_cast<NSNumber*>(static_cast<NSDictionary*>(back.get())->objectForKey("b"));
    EXPECT_EQ(b->kind(), NSNumber::Kind::Bool);  // false stays a boolean, not 0
}

TEST(NSJSONSerialization, InvalidObjectsAreRefused) {
    Strong<NSError> error;
    EXPECT_FALSE(NSJSONSerialization::dataWithJSONObject(NSStr("top"), 0, &error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(NSJSONSerialization::dataWithJSONObject(NSStr("top"), NSJSONWritingFragmentsAllowed));
    EXPECT_FALSE(NSJSONSerialization::isValidJSONObject(NSArray::arrayWithObjects({NSNumber::numberWithDouble(NAN)})));
    auto nonStringKey = NSMutableDictionary::dictionary();
    nonStringKey->setObject(NSStr("v"), NSNumber::numberWithInt(1));
    EXPECT_FALSE(NSJSONSerialization::isValidJSONObject(nonStringKey));
    EXPECT_FALSE(NSJSONSerialization::isValidJSONObject(NSArray::arrayWithObjects({NSData::data()})));
}

Strong<NSDictionary> samplePlist() {
    return NSDictionary::fromPairs({
        {"str", NSStr("主题 & <tag>")},
        {"int", NSNumber::numberWithInteger(-42)},
        {"large", NSNumber::numberWithInteger(1LL << 40)},
        {"real", NSNumber::numberWithDouble(0.1)},
        {"yes", NSNumber::numberWithBool(true)},
        {"no", NSNumber::numberWithBool(false)},
        {"data", NSData::dataWithString(std::string("\x00\x01\xFF", 3))},
        {"date", NSDate::dateWithTimeIntervalSince1970(1700000000.5)},
        {"list", NSArray::arrayWithObjects({NSStr("a"), NSDictionary::fromPairs({{"x", NSNumber::numberWithInt(1)}})})},
        {"empty", NSDictionary::dictionary()},
    });
}

class PropertyListFormats : public ::testing::TestWithParam<NSPropertyListFormat> {};

TEST_P(PropertyListFormats, RoundTripKeepsTypesAndValues) {
    auto original = samplePlist();
    Strong<NSError> error;
    auto data = NSPropertyListSerialization::dataWithPropertyList(original, GetParam(), 0, &error);
    ASSERT_TRUE(data) << (error ? error->localizedDescription()->str() : "");
    if (GetParam() == NSPropertyListBinaryFormat_v1_0) EXPECT_TRUE(data->view().starts_with("bplist00"));
    else EXPECT_NE(data->view().find("<plist"), std::string_view::npos);

    NSPropertyListFormat format{};
    auto back = NSPropertyListSerialization::propertyListWithData(data, NSPropertyListImmutable, &format, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(format, GetParam());
    auto* d = dynamic_cast<NSDictionary*>(back.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<NSString*>(d->objectForKey("str"))->str(), "主题 & <tag>");
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("int"))->integerValue(), -42);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("large"))->integerValue(), 1LL << 40);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("real"))->doubleValue(), 0.1);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("yes"))->kind(), NSNumber::Kind::Bool);
    EXPECT_FALSE(static_cast<NSNumber*>(d->objectForKey("no"))->boolValue());
    EXPECT_EQ(static_cast<NSData*>(d->objectForKey("data"))->view(), std::string_view("\x00\x01\xFF", 3));
    // XML dates are written in whole seconds, as XML property lists have them.
    const double expectedDate = GetParam() == NSPropertyListXMLFormat_v1_0 ? 1700000000.0 : 1700000000.5;
    EXPECT_NEAR(static_cast<NSDate*>(d->objectForKey("date"))->timeIntervalSince1970(), expectedDate, 1e-3);
    EXPECT_TRUE(d->objectForKey("list")->isEqual(original->objectForKey("list")));
    EXPECT_EQ(static_cast<NSDictionary*>(d->objectForKey("empty"))->count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(XMLAndBinary, PropertyListFormats,
                         ::testing::Values(NSPropertyListXMLFormat_v1_0, NSPropertyListBinaryFormat_v1_0));

TEST(NSPropertyListSerialization, MutabilityAndInvalidInput) {
    auto data = NSPropertyListSerialization::dataWithPropertyList(samplePlist(), NSPropertyListBinaryFormat_v1_0);
    auto m = NSPropertyListSerialization::propertyListWithData(data, NSPropertyListMutableContainers);
    EXPECT_TRUE(m->isKindOfClass(NSMutableDictionary::class_()));

    Strong<NSError> error;
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(NSData::dataWithString("not a plist"), 0, nullptr, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSPropertyListReadCorruptError);
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(NSData::dataWithString("bplist00garbage")));

    error.reset();
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(NSArray::arrayWithObjects({NSNull::null()}),
                                                                   NSPropertyListXMLFormat_v1_0, 0, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSPropertyListWriteInvalidError);
}

/// Arrays nested `depth` deep around a number, built by code.
Strong<NSObject> nestedArrays(size_t depth) {
    Strong<NSObject> value = NSNumber::numberWithInt(1);
    for (size_t i = 0; i < depth; ++i) value = NSArray::arrayWithObjects({value});
    return value;
}

/// An array that holds itself until the guard goes.
struct SelfHoldingArray {
    Strong<NSMutableArray> array = NSMutableArray::array();
    SelfHoldingArray() { array->addObject(array.get()); }
    ~SelfHoldingArray() { array->removeAllObjects(); }
};

TEST(Serialization, WritersRefuseNestingPastTheLimitWithoutRecursion) {
    EXPECT_TRUE(NSJSONSerialization::isValidJSONObject(nestedArrays(kLSMaximumNestingDepth)));
    EXPECT_TRUE(NSJSONSerialization::dataWithJSONObject(nestedArrays(kLSMaximumNestingDepth)));
    EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(nestedArrays(kLSMaximumNestingDepth), NSPropertyListBinaryFormat_v1_0));
    SelfHoldingArray loop;
    for (const Strong<NSObject>& refused : {nestedArrays(kLSMaximumNestingDepth + 1), nestedArrays(1'000'000),
                                            Strong<NSObject>(loop.array)}) {
        EXPECT_FALSE(NSJSONSerialization::isValidJSONObject(refused));
        Strong<NSError> error;
        EXPECT_FALSE(NSJSONSerialization::dataWithJSONObject(refused, 0, &error));
        EXPECT_TRUE(error && error->code() == NSPropertyListWriteInvalidError);
        for (NSPropertyListFormat format : {NSPropertyListXMLFormat_v1_0, NSPropertyListBinaryFormat_v1_0}) {
            EXPECT_FALSE(NSPropertyListSerialization::propertyListIsValidForFormat(refused, format));
            error.reset();
            EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(refused, format, 0, &error));
            EXPECT_TRUE(error && error->code() == NSPropertyListWriteInvalidError);
        }
    }
}

std::string xmlPlist(size_t depth, std::string_view open, std::string_view close) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><!-- <array><array> -->)";
    for (size_t i = 0; i < depth; ++i) text += open;
    text += "<string><![CDATA[<array>]]></string>";
    for (size_t i = 0; i < depth; ++i) text += close;
    return text + "</plist>\n";
}

/// A binary property list of the given objects, each a marker byte and the
/// indexes it refers to, the first at the top; references and offsets are
/// four bytes wide.
std::string binaryPlist(const std::vector<std::pair<uint8_t, std::vector<uint32_t>>>& objects) {
    std::string out = "bplist00";
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    std::vector<uint32_t> offsets;
    for (const auto& [marker, refs] : objects) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out += static_cast<char>(marker);
        for (uint32_t r : refs) put32(r);
    }
    const auto table = static_cast<uint32_t>(out.size());
    for (uint32_t o : offsets) put32(o);
    out += std::string(6, '\0') + "\x04\x04";
    put32(0), put32(static_cast<uint32_t>(objects.size()));
    put32(0), put32(0);  // the top object
    put32(0), put32(table);
    return out;
}

/// Arrays nested `depth` deep around an empty one; `shared` has every level
/// refer twice to the level below.
std::string binaryNestedArrays(uint32_t depth, bool shared = false) {
    std::vector<std::pair<uint8_t, std::vector<uint32_t>>> objects;
    for (uint32_t i = 0; i < depth; ++i) {
        if (shared) objects.push_back({0xA2, {i + 1, i + 1}});
        else objects.push_back({0xA1, {i + 1}});
    }
    objects.push_back({0xA0, {}});
    return binaryPlist(objects);
}

TEST(NSPropertyListSerialization, ReadingIsBoundedInEitherFormat) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"XML arrays at the limit", xmlPlist(kLSMaximumNestingDepth, "<array>", "</array>"), true},
        {"XML arrays past it", xmlPlist(kLSMaximumNestingDepth + 1, "<array>", "</array>"), false},
        {"XML dictionaries past it", xmlPlist(kLSMaximumNestingDepth + 1, "<dict><key>k</key>", "</dict>"), false},
        {"XML empty arrays do not nest", xmlPlist(1, "<array>" + std::string(2000, ' ') + "<array/><dict/>", "</array>"), true},
        {"XML a few hundred thousand deep", xmlPlist(300000, "<array>", "</array>"), false},
        {"binary arrays at the limit", binaryNestedArrays(kLSMaximumNestingDepth - 1), true},
        {"binary arrays past it", binaryNestedArrays(kLSMaximumNestingDepth), false},
        {"binary a few hundred thousand deep", binaryNestedArrays(300000), false},
        {"binary sharing that doubles per level", binaryNestedArrays(60, true), false},
        {"binary sharing of a leaf", binaryPlist({{0xA3, {1, 1, 1}}, {0x09, {}}}), true},
        {"binary array that holds itself", binaryPlist({{0xA1, {0}}}), false},
        {"binary reference out of range", binaryPlist({{0xA1, {7}}}), false},
    };
    for (const Case& c : cases) {
        Strong<NSError> error;
        auto read = NSPropertyListSerialization::propertyListWithData(NSData::dataWithString(c.bytes), 0, nullptr, &error);
        EXPECT_EQ(bool(read), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(error && error->code() == NSPropertyListReadCorruptError) << c.what;
        }
    }
}

using PropertyListFiles = ContainerTest;

TEST_F(PropertyListFiles, AtomicFileWriteLeavesNoTemporaries) {
    std::string dir = NSTemporaryDirectory()->str() + "plist-atomic";
    ::mkdir(dir.c_str(), 0755);
    std::string path = dir + "/values.plist";
    ASSERT_TRUE(samplePlist()->writeToFile(path, true));
    ASSERT_TRUE(NSDictionary::fromPairs({{"v", NSNumber::numberWithInt(2)}})->writeToFile(path, true));
    auto back = NSDictionary::dictionaryWithContentsOfFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count(), 1u);
    int entries = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(NSArray::arrayWithContentsOfFile(path));  // a dictionary, not an array
}

} // namespace
