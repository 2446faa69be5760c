#pragma once
// Key-value collections. Keys are objects compared by isEqual and hash (in
// practice NSString) and are copied on insertion, as NSDictionary copies them.
// Keys keep insertion order: allKeys, enumeration and descriptions walk the
// entries in the order they were first added (re-setting a key keeps its place).
//
// Entries lie in one array in insertion order, each with its key's hash; an
// open-addressing table of positions into that array finds them by key. An
// insertion therefore allocates nothing but the occasional growth of the two
// arrays, and a removal leaves a hole that later removals compact away.

#include "platform/foundation/NSArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

class NSDictionary : public NSObject {
    OBJC_CLASS(NSDictionary)
protected:
    struct Slot;

public:
    struct Entry {
        Strong<NSObject> key;
        Strong<NSObject> value;
    };

    /// Walks the entries in insertion order. An entry added while a walk is
    /// under way is reached by it; references to entries last until the
    /// dictionary next changes.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator() = default;
        reference operator*() const;
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++m_at;
            skipHoles();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.position() == b.position();
        }

    private:
        friend class NSDictionary;
        const_iterator(const std::vector<Slot>* slots, size_t at) : m_slots(slots), m_at(at) { skipHoles(); }
        void skipHoles();
        /// The place, with every place past the last entry counted as the end.
        size_t position() const { return m_slots && m_at < m_slots->size() ? m_at : SIZE_MAX; }

        const std::vector<Slot>* m_slots = nullptr;
        size_t m_at = SIZE_MAX;
    };

    NSDictionary() = default;
    NSDictionary(const NSDictionary&) = delete;

    static Strong<NSDictionary> dictionary() { return objc::make<NSDictionary>(); }
    static Strong<NSDictionary> dictionaryWithDictionary(const NSDictionary* other);
    static Strong<NSDictionary> dictionaryWithObject(NSObject* value, NSObject* key);
    /// `NSDictionary::fromPairs({{"name", NSStr("x")}, {"count", number}})`,
    /// string keys in the order given.
    static Strong<NSDictionary> fromPairs(std::initializer_list<std::pair<std::string_view, Strong<NSObject>>> pairs);
    static Strong<NSDictionary> dictionaryWithObjectsForKeys(const NSArray* objects, const NSArray* keys);
    /// A property list file holding a dictionary; nil when missing, unreadable or not a dictionary.
    static Strong<NSDictionary> dictionaryWithContentsOfFile(NSStringArg path);

    NSUInteger count() const { return m_slots.size() - m_holes; }
    bool empty() const { return count() == 0; }
    NSObject* objectForKey(Arg<const NSObject> key) const;
    /// Looks up an NSString key by its text without making a string.
    NSObject* objectForKey(std::string_view key) const;
    NSObject* objectForKey(const char* key) const { return objectForKey(std::string_view(key)); }
    NSObject* objectForKey(const std::string& key) const { return objectForKey(std::string_view(key)); }
    NSObject* operator[](std::string_view key) const { return objectForKey(key); }
    /// The value as T, or null when missing or of another class.
    template <class T>
    T* objectForKeyAs(std::string_view key) const { return dynamic_cast<T*>(objectForKey(key)); }

    /// Keys in insertion order.
    Strong<NSArray> allKeys() const;
    Strong<NSArray> allValues() const;
    Strong<NSArray> allKeysForObject(const NSObject* value) const;
    bool isEqualToDictionary(const NSDictionary* other) const;
    void enumerateKeysAndObjects(const std::function<void(NSObject* key, NSObject* obj, bool* stop)>& fn) const;

    const_iterator begin() const { return const_iterator(&m_slots, 0); }
    const_iterator end() const { return const_iterator(&m_slots, SIZE_MAX); }

    /// A property list file (XML).
    bool writeToFile(NSStringArg path, bool atomically) const;

    /// valueForKey: on a dictionary answers objectForKey: (a key starting
    /// with "@" asks the object itself for the rest of the key).
    Strong<NSObject> kvcValueForKey(const std::string& key) const override;

protected:
    /// A key as looked up: an object, or (obj null) the text of an NSString.
    struct KeyRef {
        const NSObject* obj = nullptr;
        std::string_view text;
        size_t hash = 0;  // obj->hash() or NSString::hashOf(text), worked out once
    };
    static KeyRef keyRef(const NSObject* obj);
    static KeyRef keyRef(std::string_view text) { return KeyRef{nullptr, text, static_cast<size_t>(NSString::hashOf(text))}; }

    /// An entry with its key's hash; a removed entry leaves a slot without a
    /// key (a hole) until the slots are compacted.
    struct Slot {
        Entry entry;
        size_t hash = 0;
    };
    /// A place in the table: 0 when empty, kRemovedBucket where an entry was
    /// removed, else the slot's position + 1, with the low bits of its hash so
    /// that most other keys are told apart without reading the slot.
    struct Bucket {
        uint32_t slot = 0;
        uint32_t tag = 0;
    };
    static constexpr uint32_t kRemovedBucket = UINT32_MAX;
    static constexpr size_t kNotFound = SIZE_MAX;

    void setEntry(NSObject* value, Arg<NSObject> key);
    /// Sets the value of a key that is already an immutable copy of itself,
    /// with its known hash: used between dictionaries, whose keys all are.
    void setCopiedEntry(NSObject* value, NSObject* key, size_t hash);
    /// Appends a key known to be absent; `hash` is the key's hash.
    void appendEntry(NSObject* value, Strong<NSObject> key, size_t hash);
    void removeEntry(const KeyRef& ref);
    void removeAll();
    void copyFrom(const NSDictionary* other);
    /// Room for `capacity` entries in all before either array grows.
    void reserveEntries(size_t capacity);

    /// The bucket holding `ref`, or kNotFound.
    size_t findBucket(const KeyRef& ref) const;
    size_t findSlot(const KeyRef& ref) const {
        const size_t b = findBucket(ref);
        return b == kNotFound ? kNotFound : m_buckets[b].slot - 1;
    }
    /// The value stored under `ref`, or null.
    NSObject* valueFor(const KeyRef& ref) const {
        const size_t at = findSlot(ref);
        return at == kNotFound ? nullptr : m_slots[at].entry.value.get();
    }
    /// Puts `value` under `ref` when the key is there already; answers
    /// whether it was.
    bool replaceValue(const KeyRef& ref, NSObject* value) {
        const size_t at = findSlot(ref);
        if (at == kNotFound) return false;
        m_slots[at].entry.value = value;
        return true;
    }
    /// Whether the entry of `slot` has the key `ref`.
    bool keyMatches(const Slot& slot, const KeyRef& ref) const;
    size_t homeBucket(size_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_shift); }
    /// Makes the table `buckets` places long (a power of two) and places every entry again.
    void rebuildTable(size_t buckets);
    /// Drops the holes from the slots, keeping the order of the rest.
    void compact();

    std::vector<Slot> m_slots;
    std::vector<Bucket> m_buckets;
    /// Slots without a key, and buckets marked removed.
    size_t m_holes = 0;
    size_t m_removedBuckets = 0;
    /// 64 - log2(bucket count): homeBucket keeps the top bits of the mixed hash.
    unsigned m_shift = 64;
};

inline NSDictionary::const_iterator::reference NSDictionary::const_iterator::operator*() const {
    return (*m_slots)[m_at].entry;
}

inline void NSDictionary::const_iterator::skipHoles() {
    if (!m_slots) return;
    while (m_at < m_slots->size() && !(*m_slots)[m_at].entry.key) ++m_at;
}

/// A dictionary that changes. Not thread-safe, as NSMutableDictionary isn't.
class NSMutableDictionary : public NSDictionary {
    OBJC_CLASS(NSMutableDictionary)
public:
    NSMutableDictionary() = default;
    static Strong<NSMutableDictionary> dictionary() { return objc::make<NSMutableDictionary>(); }
    /// An empty dictionary with room for `capacity` keys before its table grows.
    static Strong<NSMutableDictionary> dictionaryWithCapacity(NSUInteger capacity);
    static Strong<NSMutableDictionary> dictionaryWithDictionary(const NSDictionary* other);
    static Strong<NSMutableDictionary> fromPairs(std::initializer_list<std::pair<std::string_view, Strong<NSObject>>> pairs);

    /// A nil value or key raises NSInvalidArgumentException.
    void setObject(Arg<NSObject> value, Arg<NSObject> key);
    void setObject(Arg<NSObject> value, std::string_view key);
    void setObject(Arg<NSObject> value, const char* key) { setObject(value, std::string_view(key)); }
    void setObject(Arg<NSObject> value, const std::string& key) { setObject(value, std::string_view(key)); }
    /// setValue:forKey: on a dictionary: nil removes the key.
    void setValue(NSObject* value, std::string_view key);
    void removeObjectForKey(const NSObject* key);
    void removeObjectForKey(std::string_view key);
    void removeObjectForKey(const char* key) { removeObjectForKey(std::string_view(key)); }
    void removeObjectForKey(const std::string& key) { removeObjectForKey(std::string_view(key)); }
    void removeObjectsForKeys(const NSArray* keys);
    void removeAllObjects() { removeAll(); }
    void addEntriesFromDictionary(Arg<const NSDictionary> other);
    void setDictionary(const NSDictionary* other);

    void kvcSetValueForKey(NSObject* value, const std::string& key) override;
};
