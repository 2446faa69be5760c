/*
 * Checks strings for ordering, searching, number reading, indexing, trimming, formatting, path
 * editing, copying and encoding. Many checks wrap a literal with NSStr, call one method and
 * compare either the UTF-8 text from str() or a position counted in UTF-16 units. The two measures
 * differ outside ASCII, which several cases rely on. Larger sets of inputs sit in tables whose
 * loops print the failing input, so a new case is usually one more row. The last test covers how
 * numbers and a bare root object describe themselves.
 */
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// `expected` is the order of `a` relative to `b`: descending means that `a` sorts after `b`.
struct CompareCase {
    const char* a;
    const char* b;
    NSComparisonResult expected;
};

TEST(NSString, NumericCompareTable) {
    // Runs of digits compare by value and everything else character by character. In "1.10"
    // against "1.9" the "1." matches and 10 beats 9, so the result is descending. When one string
    // ends first it sorts lower, as "1.0" does before "1.0.0".
    const CompareCase cases[] = {
        {"1.10", "1.9", NSOrderedDescending},
        {"1.9", "1.10", NSOrderedAscending},
        {"1.0.0", "1.0", NSOrderedDescending},
        {"1.0", "1.0.0", NSOrderedAscending},
        {"2.0", "10.0", NSOrderedAscending},
        {"1.2.3", "1.2.3", NSOrderedSame},
        {"01", "1", NSOrderedSame},          // leading zeros do not count
        {"v1.05", "v1.5", NSOrderedSame},
        {"1.0", "1.00", NSOrderedSame},
        {"file2.txt", "file10.txt", NSOrderedAscending},
        {"a10", "a9b", NSOrderedDescending},
        {"1a", "1b", NSOrderedAscending},     // non-digit runs compare as characters
        {"1", "a", NSOrderedAscending},       // a digit against a letter: by character
        {"", "0", NSOrderedAscending},
        {"1.0-beta", "1.0", NSOrderedDescending},
        {"99999999999999999999999", "99999999999999999999998", NSOrderedDescending},  // beyond 64 bits
        {"7.0.10", "7.0.9", NSOrderedDescending},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSStr(c.a)->compare(c.b, NSNumericSearch), c.expected) << c.a << " vs " << c.b;
    }
    // Without the option digits are plain characters.
    EXPECT_EQ(NSStr("1.10")->compare("1.9"), NSOrderedAscending);
}

TEST(NSString, CaseInsensitiveCompareAndSearch) {
    EXPECT_EQ(NSStr("Hello")->caseInsensitiveCompare("hELLO"), NSOrderedSame);
    EXPECT_EQ(NSStr("abc")->caseInsensitiveCompare("ABD"), NSOrderedAscending);
    EXPECT_EQ(NSStr("Hello")->compare("hello"), NSOrderedAscending);  // 'H' < 'h'
    // The two Chinese characters and the space take units 0 to 2, so the match starts at 3.
    // Counted in UTF-8 bytes it would start at 7.
    NSRange r = NSStr("微信 WeChat")->rangeOfString("wechat", NSCaseInsensitiveSearch);
    EXPECT_EQ(r, NSMakeRange(3, 6));
    // "bc" occurs at 1 and 4, and a backwards search returns the later one.
    EXPECT_EQ(NSStr("abcabc")->rangeOfString("bc", NSBackwardsSearch), NSMakeRange(4, 2));
    // An anchored search accepts a match only at the start, and here "bc" begins at 1. An empty
    // search string is reported as not found, not as a match at 0.
    EXPECT_EQ(NSStr("abc")->rangeOfString("bc", NSAnchoredSearch).location, NSNotFound);
    EXPECT_EQ(NSStr("abc")->rangeOfString("").location, NSNotFound);
}

struct IntCase {
    const char* s;
    long long expected;
};

TEST(NSString, IntegerValueFollowsStrtol) {
    // Reading skips leading whitespace, takes one sign and stops at the first character that is
    // not a decimal digit. So "0x10" yields the 0 before the "x", and "- 4" yields 0 because no
    // digit follows the sign. Values out of range stick at the nearest limit.
    const IntCase cases[] = {
        {"42", 42},      {"  -17abc", -17}, {"+8", 8},   {"\t\n 5", 5},   {"abc", 0},   {"", 0},
        {"3.9", 3},      {"- 4", 0},        {"0x10", 0}, {"007", 7},      {"1e3", 1},
        {"99999999999999999999", LLONG_MAX}, {"-99999999999999999999", LLONG_MIN},
        {"-9223372036854775808", LLONG_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(NSStr(c.s)->longLongValue(), c.expected) << "'" << c.s << "'";
    // The narrower accessor must clamp too, not cut bits off: the low 32 bits of 99999999999 would
    // read as 1215752191.
    EXPECT_EQ(NSStr("99999999999")->intValue(), INT_MAX);
    EXPECT_EQ(NSStr("-99999999999")->intValue(), INT_MIN);
    EXPECT_EQ(NSStr("123")->integerValue(), 123);
}

TEST(NSString, DoubleValue) {
    EXPECT_DOUBLE_EQ(NSStr("2.5")->doubleValue(), 2.5);
    EXPECT_DOUBLE_EQ(NSStr("  -1.5e2xyz")->doubleValue(), -150.0);
    EXPECT_DOUBLE_EQ(NSStr(".5")->doubleValue(), 0.5);
    // An exponent without digits is left out, and the 1 before it still counts.
    EXPECT_DOUBLE_EQ(NSStr("1e")->doubleValue(), 1.0);
    EXPECT_DOUBLE_EQ(NSStr("abc")->doubleValue(), 0.0);
    // strtod alone would read these two as infinity and 8, so such forms have to be kept away from
    // it.
    EXPECT_DOUBLE_EQ(NSStr("inf")->doubleValue(), 0.0);  // only decimal notation is read
    EXPECT_DOUBLE_EQ(NSStr("0x1p3")->doubleValue(), 0.0);
    EXPECT_EQ(NSStr("1e999")->doubleValue(), HUGE_VAL);
    EXPECT_FLOAT_EQ(NSStr("0.25")->floatValue(), 0.25f);
}

TEST(NSString, BoolValueTable) {
    // The rows fit one rule: skip whitespace, one sign and any zeros, then answer true if the next
    // character is Y, T in either case, or a digit from 1 to 9. "00009" reaches the 9 and is true;
    // "0x1" stops at the "x" and is false.
    const std::pair<const char*, bool> cases[] = {
        {"YES", true}, {"yes", true}, {"Y", true},   {"true", true},  {"T", true},    {"1", true},
        {"9", true},   {"  y", true}, {"-1", true},  {"+5", true},    {"0001", true}, {"00009", true},
        {"NO", false}, {"no", false}, {"0", false},  {"000", false},  {"false", false}, {"", false},
        {"abc", false}, {"x", false}, {" ", false},  {"0x1", false},  {"-0", false},  {"on", false},
    };
    for (const auto& [s, expected] : cases) EXPECT_EQ(NSStr(s)->boolValue(), expected) << "'" << s << "'";
}

TEST(NSString, LengthCountsUTF16Units) {
    EXPECT_EQ(NSStr("abc")->length(), 3u);
    EXPECT_EQ(NSStr("微信")->length(), 2u);
    EXPECT_EQ(NSStr("😀")->length(), 2u);  // outside the BMP: a surrogate pair
    EXPECT_EQ(NSStr("a😀b")->length(), 4u);
    EXPECT_EQ(NSStr("a😀b")->characterAtIndex(3), u'b');
    // Index 1 falls on the first half of the emoji's surrogate pair, and that half is returned
    // alone.
    EXPECT_EQ(NSStr("a😀b")->characterAtIndex(1), 0xD83D);
    EXPECT_EQ(NSStr("微信好友")->substringWithRange(NSMakeRange(1, 2))->str(), "信好");
    // The "a" takes one unit and the emoji two, so "b" starts at 3. Cutting there leaves the pair
    // whole.
    EXPECT_EQ(NSStr("a😀b")->substringFromIndex(3)->str(), "b");
    EXPECT_EQ(NSStr("a😀b")->substringToIndex(3)->str(), "a😀");
    EXPECT_THROW(NSStr("abc")->substringFromIndex(4), NSException);
    // The valid indexes end at length minus one, so the length itself already throws.
    EXPECT_THROW(NSStr("abc")->characterAtIndex(3), NSException);
}

TEST(NSString, Trimming) {
    auto* ws = NSCharacterSet::whitespaceCharacterSet();
    auto* wsnl = NSCharacterSet::whitespaceAndNewlineCharacterSet();
    EXPECT_EQ(NSStr("  a b \t")->stringByTrimmingCharactersInSet(ws)->str(), "a b");
    // The plain whitespace set has no line breaks, so trimming takes the first space and then
    // stops at "\n"; at the far end the final "\n" stops it at once.
    EXPECT_EQ(NSStr(" \n0 \r\n")->stringByTrimmingCharactersInSet(ws)->str(), "\n0 \r\n");
    EXPECT_EQ(NSStr(" \n0 \r\n")->stringByTrimmingCharactersInSet(wsnl)->str(), "0");
    EXPECT_EQ(NSStr("\u3000全角\u3000")->stringByTrimmingCharactersInSet(ws)->str(), "全角");  // ideographic space
    EXPECT_EQ(NSStr(" \t\n")->stringByTrimmingCharactersInSet(wsnl)->str(), "");
}

TEST(NSString, PrefixSuffixContainsAndSplit) {
    EXPECT_TRUE(NSStr("MMUIView")->hasPrefix("MM"));
    // Empty strings are neither a prefix nor contained, unlike std::string's starts_with, which
    // accepts an empty prefix.
    EXPECT_FALSE(NSStr("MMUIView")->hasPrefix(""));
    EXPECT_TRUE(NSStr("a.png")->hasSuffix(".png"));
    EXPECT_TRUE(NSStr("MoreViewController")->containsString("View"));
    EXPECT_FALSE(NSStr("abc")->containsString(""));

    // Empty pieces are kept: the result is "a", "", "b" and "". For the same reason an empty
    // string splits into one piece, not none.
    auto parts = NSStr("a,,b,")->componentsSeparatedByString(",");
    ASSERT_EQ(parts->count(), 4u);
    EXPECT_EQ(parts->objectAtIndexAs<NSString>(1)->str(), "");
    EXPECT_EQ(parts->objectAtIndexAs<NSString>(2)->str(), "b");
    EXPECT_EQ(NSStr("")->componentsSeparatedByString(",")->count(), 1u);
    EXPECT_EQ(NSStr("x")->componentsSeparatedByString("")->count(), 1u);

    EXPECT_EQ(NSStr("a-b-c")->stringByReplacingOccurrencesOfString("-", "+")->str(), "a+b+c");
    EXPECT_EQ(NSStr("aXbx")->stringByReplacingOccurrencesOfString("x", "_", NSCaseInsensitiveSearch)->str(), "a_b_");
    EXPECT_EQ(NSStr("Ab微")->lowercaseString()->str(), "ab微");
    // Upper-casing can lengthen a string, since "ß" becomes "SS", so it can't be done in place one
    // character at a time.
    EXPECT_EQ(NSStr("straße")->uppercaseString()->str(), "STRASSE");
}

TEST(NSString, Format) {
    auto obj = NSStr("theme");
    EXPECT_EQ(NSString::format("%@ x %ld", obj, 3L)->str(), "theme x 3");
    EXPECT_EQ(NSString::format("%d|%i|%u|%lld|%llu", -1, 2, 3u, -4LL, 5ULL)->str(), "-1|2|3|-4|5");
    EXPECT_EQ(NSString::format("%lu items", static_cast<unsigned long>(7))->str(), "7 items");
    // 2.25 and 2.5 are exact in binary, so both are true ties and round to the even digit: 2.2 and
    // 2.
    EXPECT_EQ(NSString::format("%.1f|%f|%.0f|%5.2f", 2.25, 1.5, 2.5, 3.14159)->str(), "2.2|1.500000|2| 3.14");
    EXPECT_EQ(NSString::format("#%02X%02X%02X", 255, 0, 127)->str(), "#FF007F");
    EXPECT_EQ(NSString::format("%02x%x", 10, 255)->str(), "0aff");
    EXPECT_EQ(NSString::format("%x", -1)->str(), "ffffffff");  // int width without a length modifier
    EXPECT_EQ(NSString::format("%s|%c|%%|%5s|%-3d|", "cstr", 'Z', "ab", 7)->str(), "cstr|Z|%|   ab|7  |");
    EXPECT_EQ(NSString::format("%@", static_cast<NSObject*>(nullptr))->str(), "(null)");
    EXPECT_EQ(NSString::format("%@", NSNumber::numberWithDouble(2.5))->str(), "2.5");
    EXPECT_EQ(NSString::format("%2$@-%1$@", NSStr("a"), NSStr("b"))->str(), "b-a");
    EXPECT_EQ(NSString::format("%@", std::string("std"))->str(), "std");
    // Too few arguments, or an object where a number is wanted, must throw instead of printing
    // whatever is there.
    EXPECT_THROW(NSString::format("%@ %@", NSStr("one")), NSException);
    EXPECT_THROW(NSString::format("%d", NSStr("x")), NSException);
}

TEST(NSString, PathOperations) {
    struct Case {
        const char* path;
        const char* last;
        const char* ext;
        const char* noExt;
        const char* parent;
    };
    // Trailing and doubled slashes are dropped, only the last extension counts, and a leading dot
    // does not start one. The root is its own parent, while a bare relative name has an empty
    // parent.
    const Case cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "tiff", "/tmp/scratch", "/tmp"},
        {"/tmp/lock/", "lock", "", "/tmp/lock", "/tmp"},
        {"/tmp/", "tmp", "", "/tmp", "/"},
        {"/", "/", "", "/", "/"},
        {"scratch.tar.gz", "scratch.tar.gz", "gz", "scratch.tar", ""},
        {"a//b.png", "b.png", "png", "a/b", "a"},
        {".hidden", ".hidden", "", ".hidden", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        auto p = NSStr(c.path);
        EXPECT_EQ(p->lastPathComponent()->str(), c.last) << c.path;
        EXPECT_EQ(p->pathExtension()->str(), c.ext) << c.path;
        EXPECT_EQ(p->stringByDeletingPathExtension()->str(), c.noExt) << c.path;
        EXPECT_EQ(p->stringByDeletingLastPathComponent()->str(), c.parent) << c.path;
    }
    EXPECT_EQ(NSStr("/a")->stringByAppendingPathComponent("b")->str(), "/a/b");
    // Joining leaves exactly one slash between the parts, whichever side brought one, and drops a
    // slash at the end.
    EXPECT_EQ(NSStr("/a/")->stringByAppendingPathComponent("/b/")->str(), "/a/b");
    EXPECT_EQ(NSStr("")->stringByAppendingPathComponent("b")->str(), "b");
    EXPECT_EQ(NSStr("/")->stringByAppendingPathComponent("b")->str(), "/b");
    EXPECT_EQ(NSStr("/a")->stringByAppendingPathComponent("")->str(), "/a");
    EXPECT_EQ(NSStr("/tmp/x.old")->stringByAppendingPathExtension("tiff")->str(), "/tmp/x.old.tiff");
    auto comps = NSStr("/tmp/scratch/")->pathComponents();
    // The trailing slash counts as a component, which makes four with "/", "tmp" and "scratch".
    ASSERT_EQ(comps->count(), 4u);
    EXPECT_EQ(comps->objectAtIndexAs<NSString>(0)->str(), "/");
    EXPECT_EQ(comps->objectAtIndexAs<NSString>(2)->str(), "scratch");
    EXPECT_EQ(NSStr("/a/./b/../c")->stringByStandardizingPath()->str(), "/a/c");
}

TEST(NSString, EqualityHashCopyAndData) {
    auto a = NSStr("同一");
    // Built in two steps so that equality and hash must follow the content, not the class or the
    // way it was made. Equal objects need equal hashes to work as dictionary keys.
    auto m = NSMutableString::stringWithString("同");
    m->appendString("一");
    EXPECT_TRUE(a->isEqual(m));
    EXPECT_EQ(a->hash(), m->hash());
    EXPECT_EQ(a->copy(), a.get());  // immutable copy is the same object
    // Copying a mutable string must give a separate immutable one. The "!" appended later checks
    // that the copy does not follow the original.
    Strong<NSObject> mc = m->copy();
    EXPECT_NE(mc.get(), m.get());
    EXPECT_EQ(mc->getClass(), NSString::class_());
    m->appendString("!");
    EXPECT_EQ(static_cast<NSString*>(mc.get())->str(), "同一");
    EXPECT_TRUE(a->mutableCopy()->isKindOfClass(NSMutableString::class_()));
    EXPECT_EQ(a->description(), a.get());

    auto data = a->dataUsingEncoding(NSUTF8StringEncoding);
    EXPECT_EQ(data->length(), 6u);
    EXPECT_EQ(NSString::initWithData(data, NSUTF8StringEncoding)->str(), "同一");
    // These are the first two bytes of a three-byte UTF-8 sequence. Decoding must fail as a whole
    // and return null, not a partial string.
    const unsigned char bad[] = {0xE5, 0x90};
    EXPECT_FALSE(NSString::initWithBytes(bad, sizeof bad, NSUTF8StringEncoding));
    EXPECT_FALSE(NSStr("é")->dataUsingEncoding(NSASCIIStringEncoding));
}

TEST(NSString, MutableEditsUseUTF16Indexes) {
    auto m = NSMutableString::stringWithString("a😀c");
    // The emoji fills units 1 and 2, so this range replaces the whole pair and not half of it.
    m->replaceCharactersInRange(NSMakeRange(1, 2), "b");
    EXPECT_EQ(m->str(), "abc");
    m->insertString("微", 0);
    // After the insertion the text is "微abc", and unit 3 is the "c".
    m->deleteCharactersInRange(NSMakeRange(3, 1));
    EXPECT_EQ(m->str(), "微ab");
    EXPECT_EQ(m->length(), 3u);
    // The range would end at 7 in a string of 3 units, so it throws instead of being shortened to
    // fit.
    EXPECT_THROW(m->deleteCharactersInRange(NSMakeRange(2, 5)), NSException);
}

TEST(NSObjectDescription, RootAndValues) {
    auto n = NSNumber::numberWithInteger(5);
    EXPECT_EQ(n->description()->str(), "5");
    EXPECT_EQ(NSNumber::numberWithBool(true)->stringValue()->str(), "1");
    Strong<NSObject> plain = objc::class_createInstance(NSObject::class_());
    std::string d = plain->description()->str();
    // The address changes from run to run, so only the text around it can be compared.
    EXPECT_TRUE(d.starts_with("<NSObject: 0x")) << d;
    EXPECT_EQ(d.back(), '>');
}

} // namespace
