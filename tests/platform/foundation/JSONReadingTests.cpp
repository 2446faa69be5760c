// Reading JSON into Foundation values: what the reader makes of keys given
// twice, of nesting, and of the reading options at every level.

#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Strong<NSObject> parse(std::string_view text, NSJSONReadingOptions options = 0, Strong<NSError>* error = nullptr) {
    return NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(text), options, error);
}

TEST(NSJSONReading, AKeyGivenTwiceKeepsItsFirstPlaceAndLastValue) {
    auto o = parse(R"({"a":1,"b":{"x":1},"a":{"y":2},"b":3})");
    auto* d = dynamic_cast<NSDictionary*>(o.get());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->count(), 2u);
    EXPECT_EQ(static_cast<NSString*>(d->allKeys()->objectAtIndex(0))->str(), "a");
    auto* a = dynamic_cast<NSDictionary*>(d->objectForKey("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<NSNumber*>(a->objectForKey("y"))->intValue(), 2);
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("b"))->intValue(), 3);
}

TEST(NSJSONReading, OptionsApplyAtEveryLevel) {
    const char* text = R"({"list":[{"name":"x"}],"inner":{"s":"y"}})";
    auto frozen = parse(text);
    auto* top = static_cast<NSDictionary*>(frozen.get());
    auto* list = static_cast<NSArray*>(top->objectForKey("list"));
    EXPECT_FALSE(top->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_FALSE(list->isKindOfClass(NSMutableArray::class_()));
    EXPECT_FALSE(list->objectAtIndex(0)->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_FALSE(static_cast<NSDictionary*>(list->objectAtIndex(0))->objectForKey("name")->isKindOfClass(NSMutableString::class_()));

    auto mutableBoth = parse(text, NSJSONReadingMutableContainers | NSJSONReadingMutableLeaves);
    auto* mtop = static_cast<NSDictionary*>(mutableBoth.get());
    auto* mlist = static_cast<NSArray*>(mtop->objectForKey("list"));
    EXPECT_TRUE(mtop->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_TRUE(mlist->isKindOfClass(NSMutableArray::class_()));
    EXPECT_TRUE(mlist->objectAtIndex(0)->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_TRUE(static_cast<NSDictionary*>(mtop->objectForKey("inner"))->objectForKey("s")->isKindOfClass(NSMutableString::class_()));
    EXPECT_TRUE(frozen->isEqual(mutableBoth));
}

TEST(NSJSONReading, DeepNestingIsReadWithoutRecursion) {
    constexpr int kDepth = 2000;
    std::string text(kDepth, '[');
    text += "7";
    text.append(kDepth, ']');
    auto o = parse(text);
    ASSERT_TRUE(o);
    NSObject* at = o.get();
    for (int i = 0; i < kDepth; ++i) {
        auto* list = dynamic_cast<NSArray*>(at);
        ASSERT_TRUE(list && list->count() == 1) << i;
        at = list->objectAtIndex(0);
    }
    EXPECT_EQ(static_cast<NSNumber*>(at)->intValue(), 7);
}

TEST(NSJSONReading, ErrorsCarryTheParsersMessage) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (const Case& c : {Case{R"({"a":1,})", "parse error"}, Case{"[1e999]", "number overflow"}, Case{"[1] x", "parse error"}}) {
        Strong<NSError> error;
        EXPECT_FALSE(parse(c.text, 0, &error)) << c.text;
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->localizedDescription()->str().find(c.mentions), std::string::npos) << error->localizedDescription()->str();
    }
}

} // namespace
