// The dictionary's table under growth, removal and copying: order and
// lookups must survive every rebuild of the table and every compaction of
// the entries.

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string keyName(int i) { return "key" + std::to_string(i); }

// Reads the keys by walking the entries, so the result shows the stored order and not just the
// set. The cast requires every key to be a string.
std::vector<std::string> keysOf(const NSDictionary* d) {
    std::vector<std::string> keys;
    for (const NSDictionary::Entry& e : *d) keys.push_back(static_cast<NSString*>(e.key.get())->str());
    return keys;
}

// Gives -1 both for an absent key and for a value that is not a number, so the tests store no -1
// of their own.
int intAt(const NSDictionary* d, const std::string& key) {
    auto* n = dynamic_cast<NSNumber*>(d->objectForKey(key));
    return n ? n->intValue() : -1;
}

TEST(NSDictionaryTable, GrowthKeepsOrderAndEveryKey) {
    auto d = NSMutableDictionary::dictionary();
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        d->setObject(NSNumber::numberWithInt(i), keyName(i));
        expected.push_back(keyName(i));
    }
    EXPECT_EQ(d->count(), 5000u);
    EXPECT_EQ(keysOf(d), expected);
    // Every seventh key is looked up by C++ string and by string object, as the two forms must
    // find the same entry after all the growth.
    for (int i = 0; i < 5000; i += 7) {
        EXPECT_EQ(intAt(d, keyName(i)), i);
        EXPECT_EQ(static_cast<NSNumber*>(d->objectForKey(NSStr(keyName(i))))->intValue(), i);
    }
    EXPECT_EQ(d->objectForKey("key5000"), nullptr);
}

TEST(NSDictionaryTable, RemovalKeepsTheOthersInOrder) {
    struct Case {
        const char* name;
        int count;
        // A step of 1 is a special case: it keeps every tenth key and removes the rest.
        int step;  // every step-th key is removed
    };
    // Few removals leave holes; most removed compacts the entries; the
    // last key removed is dropped at once.
    for (const Case& c : {Case{"sparse", 40, 10}, Case{"most", 400, 1}, Case{"half", 400, 2}, Case{"last", 5, 5}}) {
        SCOPED_TRACE(c.name);
        auto d = NSMutableDictionary::dictionary();
        for (int i = 0; i < c.count; ++i) d->setObject(NSNumber::numberWithInt(i), keyName(i));
        std::vector<std::string> kept;
        for (int i = 0; i < c.count; ++i) {
            // With step 10 and 40 keys, indexes 9, 19, 29 and 39 go and 36 keys stay. With step 1
            // and 400 keys, only multiples of ten stay, 40 in all. With step 5 and 5 keys, just
            // key4 goes, which is the last entry.
            const bool drop = c.step == 1 ? i % 10 != 0 : (i + 1) % c.step == 0;
            if (drop) d->removeObjectForKey(keyName(i));
            else kept.push_back(keyName(i));
        }
        EXPECT_EQ(d->count(), kept.size());
        EXPECT_EQ(keysOf(d), kept);
        // The number after the "key" prefix is also the stored value, so a lookup that lands on a
        // neighbour's entry is noticed.
        for (const std::string& key : kept) EXPECT_EQ(intAt(d, key), std::stoi(key.substr(3)));
        // A removed key comes back at the end.
        const std::string back = keyName(c.step == 1 ? 1 : c.step - 1);
        // The key picked is one that the loop removed in each case: key9 for sparse, key1 for most
        // and half, key4 for last.
        EXPECT_EQ(d->objectForKey(back), nullptr);
        d->setObject(NSNumber::numberWithInt(-2), back);
        EXPECT_EQ(keysOf(d).back(), back);
        EXPECT_EQ(d->count(), kept.size() + 1);
    }
}

TEST(NSDictionaryTable, ChurnAtASteadySizeStaysFindable) {
    // Adding and removing keys without growing wears the table with removed
    // places; lookups of absent keys must still end.
    auto d = NSMutableDictionary::dictionary();
    for (int i = 0; i < 20; ++i) d->setObject(NSNumber::numberWithInt(i), keyName(i));
    // Each turn drops the oldest key and adds a new one, so 20 keys stay live while nearly 3000
    // pass through. The last turn removes key2979, which leaves key2980 to key2999.
    for (int i = 20; i < 3000; ++i) {
        d->removeObjectForKey(keyName(i - 20));
        d->setObject(NSNumber::numberWithInt(i), keyName(i));
        ASSERT_EQ(d->count(), 20u);
    }
    // An absent key is found missing only by probing to a free place. If removed places were never
    // reclaimed, this search could run without end.
    EXPECT_EQ(d->objectForKey(keyName(2979)), nullptr);
    std::vector<std::string> expected;
    for (int i = 2980; i < 3000; ++i) expected.push_back(keyName(i));
    EXPECT_EQ(keysOf(d), expected);
    for (int i = 2980; i < 3000; ++i) EXPECT_EQ(intAt(d, keyName(i)), i);
}

TEST(NSDictionaryTable, CopiesAreWholeAndIndependent) {
    auto d = NSMutableDictionary::dictionary();
    for (int i = 0; i < 100; ++i) d->setObject(NSNumber::numberWithInt(i), keyName(i));
    // Removing every third key, 34 of 100, gives the source a history of removals before it is
    // copied. The copies must carry over the 66 live entries in order.
    for (int i = 0; i < 100; i += 3) d->removeObjectForKey(keyName(i));
    const std::vector<std::string> order = keysOf(d);

    Strong<NSDictionary> frozen = NSDictionary::dictionaryWithDictionary(d);
    Strong<NSMutableDictionary> copy = NSMutableDictionary::dictionaryWithDictionary(d);
    EXPECT_EQ(keysOf(frozen), order);
    EXPECT_TRUE(frozen->isEqualToDictionary(d));
    // Replacing, removing and adding are all tried on the copy, and afterwards neither the source
    // nor the frozen copy may show any of them. Neither key1 nor key2 is a multiple of three, so
    // both are still present here.
    copy->setObject(NSStr("new"), "key1");
    copy->removeObjectForKey("key2");
    copy->setObject(NSStr("added"), "extra");
    EXPECT_EQ(intAt(d, "key1"), 1);
    EXPECT_EQ(intAt(frozen, "key2"), 2);
    EXPECT_EQ(d->objectForKey("extra"), nullptr);
    EXPECT_EQ(keysOf(d), order);

    // Merging into a dictionary that has keys of its own keeps its order
    // and puts the new keys after it.
    auto merged = NSMutableDictionary::fromPairs({{"key5", NSStr("mine")}, {"first", NSStr("f")}});
    merged->addEntriesFromDictionary(frozen);
    std::vector<std::string> mergedOrder{"key5", "first"};
    for (const std::string& key : order)
        if (key != "key5") mergedOrder.push_back(key);
    EXPECT_EQ(keysOf(merged), mergedOrder);
    // The incoming value wins for a key that both have, though the key stays in its first place.
    EXPECT_EQ(intAt(merged, "key5"), 5);
}

TEST(NSDictionaryTable, AWalkReachesEntriesAddedOnTheWay) {
    auto d = NSMutableDictionary::fromPairs({{"a", NSNumber::numberWithInt(1)}});
    std::vector<std::string> seen;
    // The end is asked for again at each step, and the iterator is used after the entries have
    // moved. It must therefore not rest on an address inside the old array. One entry plus the 50
    // added makes 51 visits.
    for (auto it = d->begin(); it != d->end(); ++it) {
        seen.push_back(static_cast<NSString*>(it->key.get())->str());
        // Enough additions to move the entries to a larger array.
        if (seen.size() == 1)
            for (int i = 0; i < 50; ++i) d->setObject(NSNumber::numberWithInt(i), keyName(i));
    }
    EXPECT_EQ(seen.size(), 51u);
    EXPECT_EQ(seen.back(), keyName(49));
}

TEST(NSDictionaryTable, AReleasedValueSeesTheDictionaryWithoutItsEntry) {
    auto d = NSMutableDictionary::dictionary();
    d->setObject(NSStr("x"), "before");
    // Its destructor looks into the dictionary at the moment the stored value is let go. The
    // dictionary is a plain pointer, so the probe does not keep it alive and must be destroyed
    // first.
    struct Probe {
        NSMutableDictionary* dict = nullptr;
        int* consistentReleases = nullptr;
        ~Probe() {
            // This runs in the middle of removeObjectForKey. It counts only if the entry is
            // already gone, the count is down to one and the other key is still found, so removal
            // must put the table in order before it releases the value.
            if (dict && !dict->objectForKey("gone") && dict->count() == 1 && dict->objectForKey("before")) ++*consistentReleases;
        }
    };
    int consistentReleases = 0;
    auto probe = std::make_shared<Probe>();
    probe->dict = d.get();
    probe->consistentReleases = &consistentReleases;
    // The block holds a copy of the shared pointer. Once the local one is reset, the stored block
    // is the last owner, and removing its entry destroys the probe.
    d->setObject(objc::makeBlock<void()>([probe] {}), "gone");
    probe.reset();
    d->removeObjectForKey("gone");
    EXPECT_EQ(consistentReleases, 1);
}

} // namespace
