#pragma once
// A thread-safe, bounded object cache. Keys are compared by isEqual and hash
// and are not copied. When an insertion takes the cache over its count or
// total-cost limit, the least recently used entries (by set or get) are
// evicted until it fits; a limit of 0 means no limit. Memory pressure empties
// every cache, as a memory warning does.

#include "platform/foundation/NSString.h"

#include <list>
#include <mutex>
#include <unordered_map>

class NSCache : public NSObject {
    OBJC_CLASS(NSCache)
public:
    NSCache();
    ~NSCache() override;

    NSUInteger countLimit() const;
    void setCountLimit(NSUInteger limit);
    NSUInteger totalCostLimit() const;
    void setTotalCostLimit(NSUInteger limit);
    Strong<NSString> name() const;
    void setName(NSStringArg name);

    /// The object for a key (counts as a use), or nil.
    Strong<NSObject> objectForKey(Arg<const NSObject> key);
    /// Looks an NSString key up by its text.
    Strong<NSObject> objectForKey(std::string_view key) { return objectForKey(NSString::make(key)); }
    /// A nil object removes the key.
    void setObject(Arg<NSObject> obj, Arg<NSObject> key, NSUInteger cost = 0);
    void setObject(Arg<NSObject> obj, std::string_view key, NSUInteger cost = 0) { setObject(obj, NSString::make(key), cost); }
    void removeObjectForKey(Arg<const NSObject> key);
    void removeObjectForKey(std::string_view key) { removeObjectForKey(NSString::make(key)); }
    void removeAllObjects();

    NSUInteger countForTesting() const;
    NSUInteger totalCostForTesting() const;
    /// Drops everything, as the system does under memory pressure.
    void evictForTesting() { removeAllObjects(); }
    /// Empties every live cache in the process.
    static void simulateMemoryPressureForTesting();

private:
    struct Entry {
        Strong<NSObject> key;
        Strong<NSObject> value;
        NSUInteger cost = 0;
    };
    using List = std::list<Entry>;
    struct KeyHash {
        size_t operator()(const NSObject* k) const { return static_cast<size_t>(k->hash()); }
    };
    struct KeyEqual {
        bool operator()(const NSObject* a, const NSObject* b) const { return a == b || a->isEqual(b); }
    };
    void evictLocked(List& dropped);

    mutable std::mutex m_mutex;
    List m_lru;  // most recently used first
    std::unordered_map<const NSObject*, List::iterator, KeyHash, KeyEqual> m_index;
    NSUInteger m_countLimit = 0;
    NSUInteger m_costLimit = 0;
    NSUInteger m_totalCost = 0;
    Strong<NSString> m_name = NSString::make("");
};
