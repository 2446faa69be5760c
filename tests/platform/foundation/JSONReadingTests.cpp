// Reading JSON into Foundation values: what the reader makes of keys given
// twice, of nesting, and of the reading options at every level.

#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The text is passed on as bytes, so the reader has to work out the encoding by itself. The result
// is null when the text is refused, and `error` may be null when only the outcome matters.
Strong<NSObject> parse(std::string_view text, NSJSONReadingOptions options = 0, Strong<NSError>* error = nullptr) {
    return NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(text), options, error);
}

TEST(NSJSONReading, AKeyGivenTwiceKeepsItsFirstPlaceAndLastValue) {
    // Each repeat also changes the kind of value: "a" goes from a number to an object, and "b"
    // from an object to a number. The later value must replace the earlier one whole, without
    // merging, and without adding a third entry.
    auto o = parse(R"({"a":1,"b":{"x":1},"a":{"y":2},"b":3})");
    // dynamic_cast passes a null pointer through, so a failed parse is caught by the assertion
    // below as well as a wrong type.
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
    // The raw pointers taken below borrow from this result, which has to stay alive while they are
    // used.
    auto frozen = parse(text);
    auto* top = static_cast<NSDictionary*>(frozen.get());
    auto* list = static_cast<NSArray*>(top->objectForKey("list"));
    // A mutable dictionary would also pass for an NSDictionary, so the check has to ask about the
    // mutable class itself.
    EXPECT_FALSE(top->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_FALSE(list->isKindOfClass(NSMutableArray::class_()));
    EXPECT_FALSE(list->objectAtIndex(0)->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_FALSE(static_cast<NSDictionary*>(list->objectAtIndex(0))->objectForKey("name")->isKindOfClass(NSMutableString::class_()));

    // The two flags cover different things: one the dictionaries and arrays, the other the strings
    // inside them.
    auto mutableBoth = parse(text, NSJSONReadingMutableContainers | NSJSONReadingMutableLeaves);
    auto* mtop = static_cast<NSDictionary*>(mutableBoth.get());
    auto* mlist = static_cast<NSArray*>(mtop->objectForKey("list"));
    EXPECT_TRUE(mtop->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_TRUE(mlist->isKindOfClass(NSMutableArray::class_()));
    EXPECT_TRUE(mlist->objectAtIndex(0)->isKindOfClass(NSMutableDictionary::class_()));
    EXPECT_TRUE(static_cast<NSDictionary*>(mtop->objectForKey("inner"))->objectForKey("s")->isKindOfClass(NSMutableString::class_()));
    // Equality looks at content only, so a mutable tree equals an immutable one.
    EXPECT_TRUE(frozen->isEqual(mutableBoth));
}

// Repeats `open`, puts `inner` in the middle and closes as often: nested(2, "[", "7", "]") gives
// "[[7]]". `close` must undo one whole `open`, so the pair for an array holding an object is
// closed by "}]".
std::string nested(size_t depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(NSJSONReading, NestingIsReadUpToTheLimitAndRefusedPastIt) {
    struct Case {
        const char* what;
        std::string_view open, inner, close;
        size_t perStep;  // levels that one `open` adds
    };
    // The mixed case shows that arrays and objects draw on one shared limit, not one each.
    for (const Case& c : {Case{"arrays", "[", "7", "]", 1}, Case{"objects", R"({"k":)", "7", "}", 1},
                          Case{"objects in arrays", R"([{"k":)", "7", "}]", 2}}) {
        const size_t perStep = c.perStep;
        // The division has to be exact. With an odd limit such as 5, the mixed case would repeat
        // twice, reach 4 levels and fail the count below.
        auto atLimit = parse(nested(kLSMaximumNestingDepth / perStep, c.open, c.inner, c.close));
        ASSERT_TRUE(atLimit) << c.what;
        NSObject* at = atLimit.get();
        size_t levels = 0;
        // Goes down one container at a time until it meets something that is neither array nor
        // dictionary, which should be the 7. A loop is used so that the check itself needs no deep
        // stack.
        for (;;) {
            if (auto* a = objc::as<NSArray>(at)) at = a->objectAtIndex(0);
            else if (auto* d = objc::as<NSDictionary>(at)) at = d->objectForKey("k");
            else break;
            ++levels;
        }
        EXPECT_EQ(levels, kLSMaximumNestingDepth) << c.what;
        EXPECT_EQ(objc::as<NSNumber>(at)->intValue(), 7) << c.what;

        // One level more, and a hostile file's few hundred thousand.
        for (size_t depth : {kLSMaximumNestingDepth / perStep + 1, size_t(300000)}) {
            Strong<NSError> error;
            EXPECT_FALSE(parse(nested(depth, c.open, c.inner, c.close), 0, &error)) << c.what << " " << depth;
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), NSPropertyListReadCorruptError);
            // Other malformed text gives the same error code, so only the message shows that depth
            // was the reason.
            EXPECT_NE(error->localizedDescription()->str().find("nested"), std::string::npos);
        }
    }
    // Unclosed nesting is refused at the limit, before the end of the text is seen.
    EXPECT_FALSE(parse(std::string(300000, '[')));
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer makes every frame several times larger.
constexpr size_t kFrameScale = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature is called in a nested #if because a preprocessor that lacks it could not parse the
// call, even behind a failed defined().
constexpr size_t kFrameScale = 8;
#else
constexpr size_t kFrameScale = 1;
#endif
#else
constexpr size_t kFrameScale = 1;
#endif

/// Runs `body` on a thread with a 512 KB stack, as the phone's background
/// threads have.
void onSmallStack(void (*body)()) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The size must be set before the thread is created. It comes to 512 KB normally and 4 MB with
    // the address sanitizer.
    pthread_attr_setstacksize(&attr, kFrameScale * 512 * 1024);
    pthread_t thread;
    // pthread_create wants a function taking and returning void*, so the lambda adapts `body`,
    // which travels as the argument. Since `body` is a plain function pointer, lambdas given to
    // onSmallStack cannot capture anything.
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* arg) -> void* {
        reinterpret_cast<void (*)()>(arg)();
        return nullptr;
    }, reinterpret_cast<void*>(body)), 0);
    // Waiting here keeps the checks made on the thread within the running test.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(NSJSONReading, AValueNestedToTheLimitIsWalkedOnASmallStack) {
    // What callers do with a parsed reply, on a background thread's stack:
    // compare, describe, copy, write it back and free it.
    onSmallStack([] {
        // Each repetition adds two levels, hence half the limit. The text is built inside the
        // lambda because nothing can be captured.
        const std::string text = nested(kLSMaximumNestingDepth / 2, R"([{"k":)", R"("v")", "}]");
        auto value = parse(text);
        // A failure here leaves the lambda only, which ends the thread's work; the join then
        // returns as usual.
        ASSERT_TRUE(value);
        auto again = parse(text, NSJSONReadingMutableContainers);
        EXPECT_TRUE(value->isEqual(again));
        EXPECT_GT(value->description()->length(), text.size());
        EXPECT_TRUE(value->copy()->isEqual(value));
        auto written = NSJSONSerialization::dataWithJSONObject(value);
        ASSERT_TRUE(written);
        // The exact bytes can be expected because the text has no whitespace and each object has a
        // single key, so key order plays no part.
        EXPECT_EQ(written->view(), text);
        auto pretty = NSJSONSerialization::dataWithJSONObject(value, NSJSONWritingPrettyPrinted);
        ASSERT_TRUE(pretty);
        // Pretty printing changes the whitespace, so the text is parsed again and compared by
        // value. The objects are released as the lambda returns, still on the small stack, which
        // is how freeing is covered.
        EXPECT_TRUE(parse(pretty->view())->isEqual(value));
    });
}

enum class Encoding { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

// Writes code points out as bytes in the chosen encoding, with a byte order mark in front if
// asked. The input is not checked, so it should hold valid code points only.
std::string encode(std::u32string_view text, Encoding encoding, bool withMark) {
    std::string out;
    // Appends the low `bytes` bytes of `v` in the given order. For 0xFEFF in two bytes,
    // little-endian shifts by 0 and then 8, giving FF FE; big-endian shifts by 8 and then 0,
    // giving FE FF.
    auto unit = [&](uint32_t v, int bytes, bool little) {
        for (int k = 0; k < bytes; ++k) {
            const int shift = 8 * (little ? k : bytes - 1 - k);
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    const bool little = encoding == Encoding::UTF16LE || encoding == Encoding::UTF32LE;
    if (encoding == Encoding::UTF8) {
        if (withMark) out += "\xEF\xBB\xBF";
        for (char32_t c : text) {
            // Each longer form starts from a constant holding the lead and continuation bits and
            // slides six-bit groups into place. For U+00E9, 0xC080 | 0x300 | 0x29 makes 0xC3A9,
            // written high byte first as C3 A9.
            if (c < 0x80) out += static_cast<char>(c);
            else if (c < 0x800) unit(0xC080 | ((c & 0x7C0) << 2) | (c & 0x3F), 2, false);
            else if (c < 0x10000) unit(0xE08080 | ((c & 0xF000) << 4) | ((c & 0xFC0) << 2) | (c & 0x3F), 3, false);
            else unit(0xF0808080u | ((c & 0x1C0000) << 6) | ((c & 0x3F000) << 4) | ((c & 0xFC0) << 2) | (c & 0x3F), 4, false);
        }
        return out;
    }
    const bool wide = encoding == Encoding::UTF32LE || encoding == Encoding::UTF32BE;
    // The mark is written like any other unit, so its byte order matches the text after it.
    if (withMark) unit(0xFEFF, wide ? 4 : 2, little);
    for (char32_t c : text) {
        if (wide) unit(c, 4, little);
        else if (c < 0x10000) unit(c, 2, little);
        else {
            // Characters past U+FFFF need a surrogate pair in UTF-16. U+1F600 less 0x10000 is
            // 0xF600: its upper bits, 0x3D, give 0xD83D, and its lower ten, 0x200, give 0xDE00.
            unit(0xD800 + ((c - 0x10000) >> 10), 2, little);
            unit(0xDC00 + ((c - 0x10000) & 0x3FF), 2, little);
        }
    }
    return out;
}

TEST(NSJSONReading, ReadsEveryEncodingJSONAllowsWithOrWithoutAMark) {
    struct Document {
        std::u32string_view text;
        NSJSONReadingOptions options;
    };
    // The last one's second character is not ASCII, so only its first leaves
    // zero bytes in a UTF-16 text.
    const Document documents[] = {{U"{\"名\":[\"😀 é\",1.5,true,null]}", 0},
                                  {U" [\"a\"]\r\n", 0},
                                  {U"\"中文\"", NSJSONReadingFragmentsAllowed},
                                  {U"7", NSJSONReadingFragmentsAllowed}};
    for (const Document& doc : documents) {
        // Unmarked UTF-8 is the reference that the other forms are compared with, so the test
        // stops if it cannot be read.
        auto expected = parse(encode(doc.text, Encoding::UTF8, false), doc.options);
        ASSERT_TRUE(expected);
        for (Encoding encoding : {Encoding::UTF8, Encoding::UTF16LE, Encoding::UTF16BE, Encoding::UTF32LE, Encoding::UTF32BE}) {
            for (bool withMark : {false, true}) {
                // Without a mark, a one-character text is too short to tell
                // from UTF-8 in UTF-16; UTF-32's four bytes are enough.
                if (doc.text.size() == 1 && !withMark && (encoding == Encoding::UTF16LE || encoding == Encoding::UTF16BE))
                    continue;
                Strong<NSError> error;
                auto read = parse(encode(doc.text, encoding, withMark), doc.options, &error);
                ASSERT_TRUE(read) << int(encoding) << " mark " << withMark << ": "
                                  << (error ? error->localizedDescription()->str() : "");
                EXPECT_TRUE(read->isEqual(expected)) << int(encoding) << " mark " << withMark;
            }
        }
    }
}

TEST(NSJSONReading, ConformanceCases) {
    using namespace std::string_view_literals;
    struct Case {
        // A view keeps its length, which the rows containing NUL depend on: "1\x00"sv is two
        // bytes, while a plain literal would end at the NUL and test just "1". A hex escape also
        // swallows any hex digits after it, so the next character must not be one.
        std::string_view bytes;
        bool accepted;
        const char* what;
    };
    // Read with fragments allowed, so that only the text itself decides.
    const Case cases[] = {
        {"[]", true, "empty array"},
        {"\xEF\xBB\xBF{}", true, "UTF-8 mark before an object"},
        {" \t\r\n[1] \n", true, "whitespace around"},
        {R"(["\u0000"])", true, "an escaped NUL in a string"},
        {R"([1e2,-0.5,0,-0,1E-2])", true, "number forms"},
        {"\"\xC3\xA9\"", true, "a UTF-8 string fragment"},
        {""sv, false, "nothing"},
        {"1\x00"sv, false, "a number followed by NUL"},
        {"123\x00"sv, false, "a longer number followed by NUL"},
        {"[1]\x00"sv, false, "an array followed by NUL"},
        {"[1]\x00garbage"sv, false, "an array, NUL and more"},
        {"[\x00]"sv, false, "NUL outside a string"},
        {"[\"a\x00\"]"sv, false, "an unescaped NUL in a string"},
        {" ", false, "whitespace only"},
        {"\xEF\xBB\xBF", false, "a UTF-8 mark alone"},
        {"\xEF\xBB{}", false, "an incomplete UTF-8 mark"},
        {"\xFF\xFE", false, "a UTF-16 mark alone"},
        {"[1]x", false, "text after the value"},
        {"[1]]", false, "a bracket too many"},
        {"[01]", false, "a leading zero"},
        {"[1.]", false, "a point without digits"},
        {"[.5]", false, "a point first"},
        {"[NaN]", false, "NaN"},
        {"[Infinity]", false, "Infinity"},
        {R"(["\x"])", false, "an unknown escape"},
        {"[\"\t\"]", false, "an unescaped tab"},
        {"[\"\xED\xA0\x80\"]", false, "a surrogate in UTF-8"},
        {"[\"\xC3\"]", false, "a truncated UTF-8 sequence"},
        {R"({"a" 1})", false, "a missing colon"},
        {"[1,,2]", false, "an empty element"},
        {R"({"a":1,})", false, "a trailing comma"},
        {"{1:1}", false, "a key that is not a string"},
        {"\xFF\xFE[\x00\x22\x00\x00\xD8\x22\x00]\x00"sv, false, "a lone high surrogate in UTF-16LE"},
        {"\xFE\xFF\x00[\x00\x22\xDC\x00\x00\x22\x00]"sv, false, "a lone low surrogate in UTF-16BE"},
        {"\xFF\xFE[\x00\x31\x00]\x00 "sv, false, "UTF-16LE of odd length"},
        {"[\x00\x00\x00\x00\x00\x11\x00]\x00\x00\x00"sv, false, "past U+10FFFF in UTF-32LE"},
        {"\x00\x00\x00[\x00\x00\xD8\x00\x00\x00\x00]"sv, false, "a surrogate in UTF-32BE"},
    };
    for (const Case& c : cases) {
        Strong<NSError> error;
        auto read = NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(c.bytes), NSJSONReadingFragmentsAllowed, &error);
        EXPECT_EQ(bool(read), c.accepted) << c.what;
        if (!c.accepted) {
            // Testing the pointer first turns a missing error into a failed check instead of a
            // null access.
            EXPECT_TRUE(error && error->code() == NSPropertyListReadCorruptError) << c.what;
        }
    }
}

TEST(NSJSONReading, ErrorsCarryTheParsersMessage) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // "1e999" is well-formed JSON but larger than a double can hold, so it is reported as an
    // overflow and not as a syntax error.
    for (const Case& c : {Case{R"({"a":1,})", "parse error"}, Case{"[1e999]", "number overflow"}, Case{"[1] x", "parse error"}}) {
        Strong<NSError> error;
        EXPECT_FALSE(parse(c.text, 0, &error)) << c.text;
        ASSERT_TRUE(error) << c.text;
        // Only a fragment is searched for, so details such as positions may vary. The wording is
        // still part of what this test fixes.
        EXPECT_NE(error->localizedDescription()->str().find(c.mentions), std::string::npos) << error->localizedDescription()->str();
    }
}

} // namespace
