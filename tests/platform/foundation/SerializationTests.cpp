#include "ContainerFixture.h"

#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dirent.h>
#include <sys/stat.h>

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
    nonStringKey->setObject(NSStr("v"), NSNumber::numberWithInt(1).get());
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
