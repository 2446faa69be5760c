/*
 * Pins down how arrays, dictionaries, data and the null object behave at their edges: what they
 * return, what raises and what counts as equal. Mutating calls raise on a null object or a bad
 * index, while lookups that find nothing return null or NSNotFound. Copies of mutable objects must
 * be detached from their source. The last test covers typed reads, which turn a wrong type into a
 * missing value so that callers need no casts of their own. The tests share no state and can run
 * in any order.
 */
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSTypedAccess.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NSArray, AccessSearchAndRangeErrors) {
    auto a = NSArray::arrayWithObjects({NSStr("a"), NSNumber::numberWithInt(2), NSStr("c")});
    EXPECT_EQ(a->count(), 3u);
    EXPECT_EQ(static_cast<NSString*>(a->firstObject())->str(), "a");
    EXPECT_EQ(static_cast<NSString*>(a->lastObject())->str(), "c");
    EXPECT_TRUE(a->containsObject(NSNumber::numberWithDouble(2.0)));  // by isEqual, not identity
    EXPECT_EQ(a->indexOfObject(NSStr("c")), 2u);
    EXPECT_EQ(a->indexOfObject(NSStr("z")), NSNotFound);
    try {
        a->objectAtIndex(3);
        FAIL() << "expected NSRangeException";
    } catch (const NSException& e) {
        EXPECT_EQ(e.name(), NSRangeException);
    }
    EXPECT_EQ(NSArray::array()->firstObject(), nullptr);
    // Containers hold objects only, so a null pointer raises instead of leaving a gap.
    EXPECT_THROW(NSMutableArray::array()->addObject(nullptr), NSException);
}

TEST(NSArray, MutationSortFilterAndEquality) {
    auto m = NSMutableArray::array();
    for (int v : {3, 1, 2}) m->addObject(NSNumber::numberWithInt(v));
    m->insertObject(NSNumber::numberWithInt(0), 0);
    // An index equal to the count is allowed and appends, giving 0, 3, 1, 2, 9. With five
    // elements, index 10 in the next call is past the end and raises.
    m->insertObject(NSNumber::numberWithInt(9), m->count());
    EXPECT_THROW(m->insertObject(NSNumber::numberWithInt(9), 10), NSException);
    m->removeObjectAtIndex(4);
    // After the 9 is removed and the leading 0 replaced, the array is 5, 3, 1, 2. Sorting returns
    // a new array and leaves this one in its order.
    m->replaceObjectAtIndex(0, NSNumber::numberWithInt(5));
    auto sorted = m->sortedArrayUsingComparator([](NSObject* a, NSObject* b) {
        // The comparator receives plain objects; the casts hold because the array contains nothing
        // but numbers.
        return static_cast<NSComparisonResult>(static_cast<NSNumber*>(a)->compare(static_cast<NSNumber*>(b)));
    });
    std::vector<int> values;
    for (const auto& o : *sorted) values.push_back(static_cast<NSNumber*>(o.get())->intValue());
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 5}));
    auto odd = sorted->filteredArray([](NSObject* o) { return static_cast<NSNumber*>(o)->intValue() % 2 == 1; });
    EXPECT_EQ(odd->count(), 3u);

    auto nested1 = NSArray::arrayWithObjects({NSStr("x"), NSArray::arrayWithObjects({NSNumber::numberWithInt(1)})});
    auto nested2 = NSArray::arrayWithObjects({NSStr("x"), NSArray::arrayWithObjects({NSNumber::numberWithInt(1)})});
    EXPECT_TRUE(nested1->isEqual(nested2));
    // Each level of nesting indents by four more spaces, and a plain word such as x is printed
    // without quotes.
    EXPECT_EQ(nested1->description()->str(), "(\n    x,\n    (\n        1\n    )\n)");

    // A copy of a mutable array is an immutable one with its own storage, so emptying the source
    // leaves its four elements in place.
    auto copy = m->copy();
    EXPECT_NE(copy.get(), m.get());
    EXPECT_FALSE(copy->isKindOfClass(NSMutableArray::class_()));
    m->removeAllObjects();
    EXPECT_EQ(static_cast<NSArray*>(copy.get())->count(), 4u);
}

TEST(NSDictionary, InsertionOrderLookupAndKeyCopy) {
    auto d = NSMutableDictionary::dictionary();
    d->setObject(NSNumber::numberWithInt(1), "b");
    d->setObject(NSNumber::numberWithInt(2), "a");
    d->setObject(NSNumber::numberWithInt(3), "c");
    d->setObject(NSNumber::numberWithInt(20), "a");  // re-set keeps its place
    std::vector<std::string> keys;
    auto allKeys = d->allKeys();
    for (const auto& k : *allKeys) keys.push_back(static_cast<NSString*>(k.get())->str());
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey("a"))->intValue(), 20);
    // A string literal and a string object with the same text must reach the same entry, so keys
    // are compared by content.
    EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey(NSStr("a")))->intValue(), 20);

    // A mutable key is copied, so changing it later leaves the entry reachable.
    auto key = NSMutableString::stringWithString("k");
    d->setObject(NSStr("v"), key.get());
    key->appendString("changed");
    EXPECT_NE(d->objectForKey("k"), nullptr);
    EXPECT_EQ(d->objectForKey("kchanged"), nullptr);

    d->removeObjectForKey("a");
    EXPECT_EQ(d->objectForKey("a"), nullptr);
    // Four keys were stored in all, b, a, c and k; setting "a" twice added only one. Removing "a"
    // leaves three.
    EXPECT_EQ(d->count(), 3u);
    EXPECT_THROW(d->setObject(nullptr, "x"), NSException);
    d->setValue(nullptr, "b");  // setValue:forKey: with nil removes
    EXPECT_EQ(d->objectForKey("b"), nullptr);
}

TEST(NSDictionary, KeyValueCodingAndEquality) {
    auto d = NSMutableDictionary::fromPairs({{"name", NSStr("x")}, {"inner", NSDictionary::fromPairs({{"n", NSNumber::numberWithInt(4)}})}});
    EXPECT_TRUE(d->valueForKey("name")->isEqual(NSStr("x")));
    EXPECT_EQ(d->valueForKey("missing"), nullptr);  // a dictionary never raises for a key
    // The path is split at the dot: "inner" yields the nested dictionary, which is then asked for
    // "n".
    EXPECT_TRUE(d->valueForKeyPath("inner.n")->isEqual(NSNumber::numberWithInt(4)));
    d->setValueForKey(NSStr("y"), "name");
    EXPECT_TRUE(d->objectForKey("name")->isEqual(NSStr("y")));
    // The @ prefix asks for a property of the dictionary instead of an entry, here the number of
    // its keys, name and inner.
    EXPECT_TRUE(d->valueForKey("@count")->isEqual(NSNumber::numberWithInt(2)));

    auto e = NSDictionary::fromPairs({{"inner", NSDictionary::fromPairs({{"n", NSNumber::numberWithInt(4)}})}, {"name", NSStr("y")}});
    EXPECT_TRUE(d->isEqual(e));  // order does not matter for equality
    // A value with a space is quoted, unlike the plain key beside it.
    EXPECT_EQ(NSDictionary::fromPairs({{"k", NSStr("a b")}})->description()->str(), "{\n    k = \"a b\";\n}");
}

TEST(NSNull, SingletonDistinctFromMissing) {
    EXPECT_EQ(NSNull::null(), NSNull::null());
    auto d = NSDictionary::fromPairs({{"n", NSNull::null()}});
    // A stored null object is a real entry and counts as one, whereas an absent key gives a null
    // pointer. Callers can tell the two apart only by comparing with the singleton.
    EXPECT_EQ(d->objectForKey("n"), NSNull::null());
    EXPECT_EQ(d->objectForKey("m"), nullptr);
    EXPECT_EQ(d->count(), 1u);
}

TEST(NSData, HashCoversEveryByteAndEqualityIsByBytes) {
    std::vector<uint8_t> a(4096, 7), b(4096, 7);
    // The arrays differ first in the last byte alone and later in byte 2000 alone. A hash that
    // samples only the start, or only both ends, would miss at least one of these.
    b.back() = 8;
    auto da = NSData::dataWithVector(a), db = NSData::dataWithVector(b);
    EXPECT_NE(da->hash(), db->hash());
    EXPECT_FALSE(da->isEqual(db));
    b[2000] = 9;
    b.back() = 7;
    EXPECT_NE(da->hash(), NSData::dataWithVector(b)->hash());
    EXPECT_TRUE(da->isEqual(NSData::dataWithVector(a)));
    EXPECT_EQ(da->hash(), NSData::dataWithVector(a)->hash());
}

TEST(NSData, NoCopyViewsCallerMemoryAndCopyDetaches) {
    std::vector<uint8_t> buffer = {1, 2, 3};
    // The data object points into the vector and, with false as the last argument, does not free
    // it. The vector must therefore outlive the view and must not reallocate.
    auto view = NSData::dataWithBytesNoCopy(buffer.data(), buffer.size(), false);
    EXPECT_EQ(view->bytes(), buffer.data());
    // The copy has to take its own bytes even though its source does not own any, so the write to
    // the buffer shows in the view but not in the copy.
    Strong<NSObject> copy = view->copy();
    buffer[0] = 42;
    EXPECT_EQ(view->bytes()[0], 42);
    EXPECT_EQ(static_cast<NSData*>(copy.get())->bytes()[0], 1);

    auto m = NSMutableData::data();
    m->appendBytes("ab", 2);
    m->appendData(NSData::dataWithString("cd"));
    EXPECT_EQ(m->view(), "abcd");
    EXPECT_EQ(m->subdataWithRange(NSMakeRange(1, 2))->view(), "bc");
    // The range starts inside the data but ends at 5, past its length of 4, so checking the start
    // alone would not do.
    EXPECT_THROW(m->subdataWithRange(NSMakeRange(3, 2)), NSException);
    // Seven bytes make two full groups of three and one byte left over, so the text has twelve
    // characters and ends in two padding signs.
    EXPECT_EQ(NSData::dataWithString("hello!?")->base64EncodedString()->str(), "aGVsbG8hPw==");
    EXPECT_EQ(NSData::initWithBase64EncodedString("aGVsbG8hPw==")->view(), "hello!?");
    // A character outside the alphabet gives a null result and not an exception, so callers must
    // test what they get.
    EXPECT_FALSE(NSData::initWithBase64EncodedString("a*=="));
}

TEST(NSTypedAccess, WrongTypeOrNullCountsAsMissing) {
    auto d = NSDictionary::fromPairs({
        {"s", NSStr("text")},
        {"n", NSNumber::numberWithInteger(7)},
        {"b", NSNumber::numberWithBool(true)},
        {"d", NSNumber::numberWithDouble(2.5)},
        {"null", NSNull::null()},
        {"numstr", NSStr("12")},
        {"arr", NSArray::arrayWithObjects({NSStr("x")})},
        {"dict", NSDictionary::dictionary()},
    });
    EXPECT_EQ(NSTyped::stringFor(d, "s")->str(), "text");
    EXPECT_EQ(NSTyped::stringFor(d, "n"), nullptr);
    EXPECT_EQ(NSTyped::stringFor(d, "null"), nullptr);
    EXPECT_EQ(NSTyped::numberFor(d, "numstr"), nullptr);
    EXPECT_EQ(NSTyped::integerFor(d, "numstr", -1), -1);  // numeric strings are not numbers
    EXPECT_EQ(NSTyped::integerFor(d, "n", -1), 7);
    // A fractional number still counts as a number and is cut to its whole part, 2.5 to 2, without
    // falling back to -1.
    EXPECT_EQ(NSTyped::integerFor(d, "d", -1), 2);
    EXPECT_DOUBLE_EQ(NSTyped::doubleFor(d, "d", 0), 2.5);
    EXPECT_TRUE(NSTyped::boolFor(d, "b", false));
    // The fallback differs from the value that a plain conversion might give, so a true here can
    // only be the fallback.
    EXPECT_TRUE(NSTyped::boolFor(d, "null", true));
    EXPECT_FALSE(NSTyped::boolFor(d, "s", false));
    EXPECT_NE(NSTyped::arrayFor(d, "arr"), nullptr);
    EXPECT_EQ(NSTyped::arrayFor(d, "dict"), nullptr);
    EXPECT_NE(NSTyped::dictFor(d, "dict"), nullptr);
    // The container itself may be null, which counts as one with nothing in it.
    EXPECT_EQ(NSTyped::dictFor(nullptr, "dict"), nullptr);
    auto arr = NSArray::arrayWithObjects({NSStr("a"), NSNull::null()});
    EXPECT_EQ(NSTyped::stringAt(arr, 0)->str(), "a");
    EXPECT_EQ(NSTyped::stringAt(arr, 1), nullptr);
    // An index past the end counts as missing here, while objectAtIndex raises for it.
    EXPECT_EQ(NSTyped::stringAt(arr, 5), nullptr);
}

} // namespace
