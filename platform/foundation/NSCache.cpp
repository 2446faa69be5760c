#include "platform/foundation/NSCache.h"

#include <set>

namespace {
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::set<NSCache*>& registry() {
    static std::set<NSCache*>* s = new std::set<NSCache*>();
    return *s;
}
} // namespace

NSCache::NSCache() {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(this);
}

NSCache::~NSCache() {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().erase(this);
}

void NSCache::simulateMemoryPressureForTesting() {
    std::vector<Strong<NSCache>> caches;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        for (NSCache* c : registry())
            if (c->tryRetain()) caches.push_back(Strong<NSCache>::adopt(c));
    }
    for (auto& c : caches) c->removeAllObjects();
}

NSUInteger NSCache::countLimit() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_countLimit;
}

void NSCache::setCountLimit(NSUInteger limit) {
    List dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_countLimit = limit;
    evictLocked(dropped);
}

NSUInteger NSCache::totalCostLimit() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_costLimit;
}

void NSCache::setTotalCostLimit(NSUInteger limit) {
    List dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_costLimit = limit;
    evictLocked(dropped);
}

Strong<NSString> NSCache::name() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

void NSCache::setName(NSStringArg name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_name = NSString::make(name.view());
}

Strong<NSObject> NSCache::objectForKey(Arg<const NSObject> key) {
    if (!key) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    m_lru.splice(m_lru.begin(), m_lru, it->second);
    return it->second->value;
}

void NSCache::setObject(Arg<NSObject> obj, Arg<NSObject> key, NSUInteger cost) {
    if (!key) return;
    if (!obj) {
        removeObjectForKey(key);
        return;
    }
    // Values released by eviction are let go after the lock is dropped, so
    // their destructors may use the cache.
    List dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_totalCost -= it->second->cost;
            it->second->value = obj;
            it->second->cost = cost;
            m_totalCost += cost;
            m_lru.splice(m_lru.begin(), m_lru, it->second);
        } else {
            m_lru.push_front(Entry{Strong<NSObject>(key), Strong<NSObject>(obj), cost});
            m_index.emplace(m_lru.front().key.get(), m_lru.begin());
            m_totalCost += cost;
        }
        evictLocked(dropped);
    }
}

void NSCache::evictLocked(List& dropped) {
    while (!m_lru.empty() && ((m_countLimit && m_lru.size() > m_countLimit) || (m_costLimit && m_totalCost > m_costLimit))) {
        auto last = std::prev(m_lru.end());
        m_index.erase(last->key.get());
        m_totalCost -= last->cost;
        dropped.splice(dropped.end(), m_lru, last);
    }
}

void NSCache::removeObjectForKey(Arg<const NSObject> key) {
    if (!key) return;
    List dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_index.find(key);
        if (it == m_index.end()) return;
        List::iterator e = it->second;
        m_index.erase(it);
        m_totalCost -= e->cost;
        dropped.splice(dropped.end(), m_lru, e);
    }
}

void NSCache::removeAllObjects() {
    List dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_index.clear();
        m_totalCost = 0;
        dropped.swap(m_lru);
    }
}

NSUInteger NSCache::countForTesting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lru.size();
}

NSUInteger NSCache::totalCostForTesting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_totalCost;
}

OBJC_CLASS_IMPL(NSCache, NSObject) {}
