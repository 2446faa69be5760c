#include "platform/foundation/CommonDigest.h"
#include "platform/foundation/LSRandom.h"
#include "platform/foundation/NSCache.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSRegularExpression.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

TEST(CommonDigest, KnownVectors) {
    unsigned char md[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256("abc", 3, md);
    EXPECT_EQ(LSHexString(md, sizeof md), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    CC_SHA256("", 0, md);
    EXPECT_EQ(LSHexString(md, 16), "e3b0c44298fc1c149afbf4c8996fb924");  // the cache-file-name prefix form
    unsigned char md5[CC_MD5_DIGEST_LENGTH];
    CC_MD5("abc", 3, md5);
    EXPECT_EQ(LSHexString(md5, sizeof md5), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(NSUUID, RandomVersion4AndParsing) {
    auto a = NSUUID::UUID(), b = NSUUID::UUID();
    std::string s = a->UUIDString()->str();
    ASSERT_EQ(s.size(), 36u);
    EXPECT_EQ(s[14], '4');
    EXPECT_TRUE(s[19] == '8' || s[19] == '9' || s[19] == 'A' || s[19] == 'B') << s;
    EXPECT_FALSE(a->isEqual(b));
    auto parsed = NSUUID::initWithUUIDString(NSStr(s)->lowercaseString());
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isEqual(a));
    EXPECT_EQ(parsed->UUIDString()->str(), s);
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F"})
        EXPECT_FALSE(NSUUID::initWithUUIDString(bad)) << bad;
}

TEST(PlatformRandom, InjectableSourceAndUniformBounds) {
    std::vector<uint32_t> script = {3, 7, 3};
    size_t next = 0;
    LSPlatformSetRandomSource([&] { return script[next++ % script.size()]; });
    // For a bound of 10 the values below 2^32 mod 10 = 6 would bias the
    // result and are drawn again: 3 is skipped, 7 is used.
    EXPECT_EQ(LSPlatformRandomUniform(10), 7u);
    EXPECT_EQ(LSPlatformRandomUniform(2), 1u);
    EXPECT_EQ(LSPlatformRandomUniform(1), 0u);
    EXPECT_EQ(LSPlatformRandomUniform(0), 0u);
    LSPlatformSetRandomSource(nullptr);
    std::set<uint32_t> seen;
    for (int i = 0; i < 200; ++i) {
        uint32_t v = LSPlatformRandomUniform(5);
        EXPECT_LT(v, 5u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(NSRegularExpression, CaptureGroupsInUTF16Units) {
    Strong<NSError> error;
    auto re = NSRegularExpression::regularExpressionWithPattern("(\\d+)x(\\d+)(px)?", 0, &error);
    ASSERT_TRUE(re);
    EXPECT_EQ(re->numberOfCaptureGroups(), 3u);
    auto m = re->firstMatchInString("尺寸😀 120x45");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->numberOfRanges(), 4u);
    EXPECT_EQ(m->range(), NSMakeRange(5, 6));  // "尺寸" is 2 units, the emoji 2, the space 1
    EXPECT_EQ(m->rangeAtIndex(1), NSMakeRange(5, 3));
    EXPECT_EQ(m->rangeAtIndex(2), NSMakeRange(9, 2));
    EXPECT_EQ(m->rangeAtIndex(3).location, NSNotFound);  // group that took no part
    EXPECT_THROW(m->rangeAtIndex(4), NSException);

    auto all = re->matchesInString("1x2 and 30x40px");
    ASSERT_EQ(all->count(), 2u);
    EXPECT_EQ(static_cast<NSTextCheckingResult*>(all->objectAtIndex(1))->rangeAtIndex(3), NSMakeRange(13, 2));
    EXPECT_EQ(re->stringByReplacingMatchesInString("a 1x2 b 30x40px", "$2*$1\\$")->str(), "a 2*1$ b 40*30$");
    EXPECT_EQ(re->stringByReplacingMatchesInString("3x4", "[$3]")->str(), "[]");
    EXPECT_EQ(re->numberOfMatchesInString("none here"), 0u);
    EXPECT_EQ(re->rangeOfFirstMatchInString("none").location, NSNotFound);
}

TEST(NSRegularExpression, OptionsAndBadPatterns) {
    auto ci = NSRegularExpression::regularExpressionWithPattern("moreview", NSRegularExpressionCaseInsensitive);
    EXPECT_EQ(ci->numberOfMatchesInString("MMMoreViewController"), 1u);
    auto cs = NSRegularExpression::regularExpressionWithPattern("moreview");
    EXPECT_EQ(cs->numberOfMatchesInString("MMMoreViewController"), 0u);
    auto literal = NSRegularExpression::regularExpressionWithPattern("a.b", NSRegularExpressionIgnoreMetacharacters);
    EXPECT_EQ(literal->numberOfMatchesInString("axb a.b"), 1u);
    Strong<NSError> error;
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("(unclosed", 0, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFormattingError);
    auto anchored = NSRegularExpression::regularExpressionWithPattern("\\d");
    EXPECT_EQ(anchored->matchesInString("12a3", NSMatchingAnchored)->count(), 2u);
}

TEST(NSDateFormatter, FormatsPerLocaleInAFixedZone) {
    // 2024-03-05 15:05:09 UTC, a Tuesday.
    auto date = NSDate::dateWithTimeIntervalSince1970(1709651109);
    auto f = objc::make<NSDateFormatter>();
    f->setTimeZone(NSTimeZone::timeZoneWithName("UTC"));
    struct Case {
        const char* locale;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", "HH:mm", "15:05"},
        {"en_US", "h:mm a", "3:05 PM"},
        {"zh_CN", "h:mm a", "3:05 下午"},
        {"zh_CN", "ah:mm", "下午3:05"},
        {"ja_JP", "ah:mm", "午後3:05"},
        {"ko_KR", "a h:mm", "오후 3:05"},
        {"zh_CN", "yyyy-MM-dd", "2024-03-05"},
        {"zh_CN", "M月d日", "3月5日"},
        {"zh_CN", "EEEE", "星期二"},
        {"en_US", "MMM d, yyyy", "Mar 5, 2024"},
    };
    for (const auto& c : cases) {
        f->setLocale(NSLocale::localeWithLocaleIdentifier(c.locale));
        f->setDateFormat(c.format);
        EXPECT_EQ(f->stringFromDate(date)->str(), c.expected) << c.locale << " " << c.format;
    }
    f->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    f->setDateFormat("HH:mm");
    f->setTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    EXPECT_EQ(f->stringFromDate(date)->str(), "23:05");
    f->setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(-3600));
    EXPECT_EQ(f->stringFromDate(date)->str(), "14:05");
    EXPECT_FALSE(NSTimeZone::timeZoneWithName("Not/AZone"));
    EXPECT_EQ(NSTimeZone::timeZoneWithName("Asia/Shanghai")->secondsFromGMTForDate(date), 8 * 3600);
}

TEST(NSDateFormatter, ParsesOnlyWholeMatches) {
    auto f = objc::make<NSDateFormatter>();
    f->setTimeZone(NSTimeZone::timeZoneWithName("UTC"));
    f->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    f->setDateFormat("yyyy-MM-dd HH:mm:ss");
    auto d = f->dateFromString("2024-03-05 15:05:09");
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->timeIntervalSince1970(), 1709651109.0);
    EXPECT_FALSE(f->dateFromString("2024-03-05 15:05:09 trailing"));
    EXPECT_FALSE(f->dateFromString("2024-13-45 99:99:99"));
    EXPECT_FALSE(f->dateFromString(""));
    EXPECT_EQ(f->stringFromDate(nullptr)->str(), "");
}

TEST(NSCache, EvictsLeastRecentlyUsedOverLimits) {
    auto cache = objc::make<NSCache>();
    cache->setCountLimit(3);
    for (const char* k : {"a", "b", "c"}) cache->setObject(NSStr(k), k);
    EXPECT_TRUE(cache->objectForKey("a"));  // "a" is now the most recent
    cache->setObject(NSStr("d"), "d");
    EXPECT_FALSE(cache->objectForKey("b"));
    EXPECT_TRUE(cache->objectForKey("a"));
    EXPECT_TRUE(cache->objectForKey("c"));
    EXPECT_TRUE(cache->objectForKey("d"));

    cache->setCountLimit(0);
    cache->setTotalCostLimit(10);
    cache->removeAllObjects();
    cache->setObject(NSStr("x"), "x", 6);
    cache->setObject(NSStr("y"), "y", 3);
    cache->setObject(NSStr("z"), "z", 4);  // 13 > 10: "x" goes
    EXPECT_FALSE(cache->objectForKey("x"));
    EXPECT_EQ(cache->totalCostForTesting(), 7u);
    cache->setObject(NSStr("y2"), "y", 1);  // replacing updates the cost
    EXPECT_EQ(cache->totalCostForTesting(), 5u);
    cache->setObject(nullptr, "y");
    EXPECT_FALSE(cache->objectForKey("y"));
    cache->removeObjectForKey("z");
    EXPECT_EQ(cache->countForTesting(), 0u);
}

TEST(NSCache, MemoryPressureEmptiesEveryCacheAndAccessIsThreadSafe) {
    auto a = objc::make<NSCache>(), b = objc::make<NSCache>();
    a->setObject(NSStr("1"), "k");
    b->setObject(NSStr("2"), "k");
    NSCache::simulateMemoryPressureForTesting();
    EXPECT_EQ(a->countForTesting(), 0u);
    EXPECT_EQ(b->countForTesting(), 0u);

    a->setCountLimit(16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                std::string key = std::to_string((i * 7 + t) % 40);
                a->setObject(NSNumber::numberWithInt(i), key);
                a->objectForKey(key);
                if (i % 50 == 0) a->removeObjectForKey(key);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_LE(a->countForTesting(), 16u);
}

} // namespace
