#pragma once
// Key-value collections. Keys are objects compared by isEqual and hash (in
// practice NSString) and are copied on insertion, as NSDictionary copies them.
// Keys keep insertion order: allKeys, enumeration and descriptions walk the
// entries in the order they were first added (re-setting a key keeps its place).

#include "platform/foundation/NSArray.h"

#include <functional>
#include <initializer_list>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

class NSDictionary : public NSObject {
    OBJC_CLASS(NSDictionary)
public:
    struct Entry {
        Strong<NSObject> key;
        Strong<NSObject> value;
    };
    using Entries = std::list<Entry>;
    using const_iterator = Entries::const_iterator;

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

    NSUInteger count() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    NSObject* objectForKey(const NSObject* key) const;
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

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    /// A property list file (XML).
    bool writeToFile(NSStringArg path, bool atomically) const;

    /// valueForKey: on a dictionary answers objectForKey: (a key starting
    /// with "@" asks the object itself for the rest of the key).
    Strong<NSObject> kvcValueForKey(const std::string& key) const override;

protected:
    struct KeyRef {
        const NSObject* obj = nullptr;
        std::string_view text;  // used when obj is null: a lookup by text
        size_t hash = 0;        // obj->hash() or NSString::hashOf(text), worked out once
    };
    static KeyRef keyRef(const NSObject* obj) { return KeyRef{obj, {}, static_cast<size_t>(obj->hash())}; }
    static KeyRef keyRef(std::string_view text) { return KeyRef{nullptr, text, static_cast<size_t>(NSString::hashOf(text))}; }
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyRef& k) const noexcept { return k.hash; }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyRef& a, const KeyRef& b) const;
    };
    void setEntry(NSObject* value, NSObject* key);
    /// Appends a key known to be absent; `hash` is the key's hash.
    void appendEntry(NSObject* value, Strong<NSObject> key, size_t hash);
    void removeEntry(const NSObject* key);
    void removeAll();
    void copyFrom(const NSDictionary* other);

    Entries m_entries;
    std::unordered_map<KeyRef, Entries::iterator, KeyHash, KeyEqual> m_index;
};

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
    void setObject(NSObject* value, NSObject* key);
    void setObject(NSObject* value, std::string_view key);
    void setObject(NSObject* value, const char* key) { setObject(value, std::string_view(key)); }
    void setObject(NSObject* value, const std::string& key) { setObject(value, std::string_view(key)); }
    /// setValue:forKey: on a dictionary: nil removes the key.
    void setValue(NSObject* value, std::string_view key);
    void removeObjectForKey(const NSObject* key);
    void removeObjectForKey(std::string_view key);
    void removeObjectForKey(const char* key) { removeObjectForKey(std::string_view(key)); }
    void removeObjectForKey(const std::string& key) { removeObjectForKey(std::string_view(key)); }
    void removeObjectsForKeys(const NSArray* keys);
    void removeAllObjects() { removeAll(); }
    void addEntriesFromDictionary(const NSDictionary* other);
    void setDictionary(const NSDictionary* other);

    void kvcSetValueForKey(NSObject* value, const std::string& key) override;
};
