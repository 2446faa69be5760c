#include "platform/foundation/NSDictionary.h"

#include "platform/foundation/NSPropertyListSerialization.h"

bool NSDictionary::KeyEqual::operator()(const KeyRef& a, const KeyRef& b) const {
    if (a.hash != b.hash) return false;
    if (a.obj && b.obj) return a.obj == b.obj || a.obj->isEqual(b.obj);
    if (!a.obj && !b.obj) return a.text == b.text;
    const KeyRef& o = a.obj ? a : b;
    const KeyRef& t = a.obj ? b : a;
    auto* s = dynamic_cast<const NSString*>(o.obj);
    return s && s->view() == t.text;
}

void NSDictionary::setEntry(NSObject* value, NSObject* key) {
    if (!key) NSException::raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: key cannot be nil");
    if (!value) NSException::raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil");
    KeyRef ref = keyRef(key);
    auto it = m_index.find(ref);
    if (it != m_index.end()) {
        it->second->value = value;
        return;
    }
    // Keys are copied, so a mutable key changed later cannot corrupt the table.
    // The copy is equal to the key, so it shares the key's hash.
    Strong<NSObject> stored = key->copy();
    if (!stored) stored = key;
    appendEntry(value, std::move(stored), ref.hash);
}

void NSDictionary::appendEntry(NSObject* value, Strong<NSObject> key, size_t hash) {
    m_entries.push_back(Entry{std::move(key), Strong<NSObject>(value)});
    auto last = std::prev(m_entries.end());
    m_index.emplace(KeyRef{last->key.get(), {}, hash}, last);
}

void NSDictionary::removeEntry(const NSObject* key) {
    if (!key) return;
    auto it = m_index.find(keyRef(key));
    if (it == m_index.end()) return;
    Entries::iterator e = it->second;
    m_index.erase(it);
    m_entries.erase(e);
}

void NSDictionary::removeAll() {
    m_index.clear();
    m_entries.clear();
}

void NSDictionary::copyFrom(const NSDictionary* other) {
    if (!other || other == this) return;
    m_index.reserve(m_index.size() + other->m_index.size());
    for (const auto& e : other->m_entries) setEntry(e.value.get(), e.key.get());
}

Strong<NSDictionary> NSDictionary::dictionaryWithDictionary(const NSDictionary* other) {
    auto d = objc::make<NSDictionary>();
    d->copyFrom(other);
    return d;
}

Strong<NSDictionary> NSDictionary::dictionaryWithObject(NSObject* value, NSObject* key) {
    auto d = objc::make<NSDictionary>();
    d->setEntry(value, key);
    return d;
}

Strong<NSDictionary> NSDictionary::fromPairs(std::initializer_list<std::pair<std::string_view, Strong<NSObject>>> pairs) {
    auto d = objc::make<NSDictionary>();
    for (const auto& [k, v] : pairs) d->setEntry(v.get(), NSString::make(k));
    return d;
}

Strong<NSDictionary> NSDictionary::dictionaryWithObjectsForKeys(const NSArray* objects, const NSArray* keys) {
    auto d = objc::make<NSDictionary>();
    NSUInteger n = objects ? objects->count() : 0;
    if (n != (keys ? keys->count() : 0))
        NSException::raise(NSInvalidArgumentException, "*** -[NSDictionary initWithObjects:forKeys:]: count of objects differs from count of keys");
    for (NSUInteger i = 0; i < n; ++i) d->setEntry(objects->objectAtIndex(i), keys->objectAtIndex(i));
    return d;
}

Strong<NSDictionary> NSDictionary::dictionaryWithContentsOfFile(NSStringArg path) {
    Strong<NSObject> o = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    auto* d = dynamic_cast<NSDictionary*>(o.get());
    return d ? dictionaryWithDictionary(d) : nullptr;
}

NSObject* NSDictionary::objectForKey(const NSObject* key) const {
    if (!key) return nullptr;
    auto it = m_index.find(keyRef(key));
    return it == m_index.end() ? nullptr : it->second->value.get();
}

NSObject* NSDictionary::objectForKey(std::string_view key) const {
    auto it = m_index.find(keyRef(key));
    return it == m_index.end() ? nullptr : it->second->value.get();
}

Strong<NSArray> NSDictionary::allKeys() const {
    NSArray::Storage keys;
    keys.reserve(m_entries.size());
    for (const auto& e : m_entries) keys.push_back(e.key);
    return NSArray::arrayWithVector(std::move(keys));
}

Strong<NSArray> NSDictionary::allValues() const {
    NSArray::Storage values;
    values.reserve(m_entries.size());
    for (const auto& e : m_entries) values.push_back(e.value);
    return NSArray::arrayWithVector(std::move(values));
}

Strong<NSArray> NSDictionary::allKeysForObject(const NSObject* value) const {
    NSArray::Storage keys;
    if (value)
        for (const auto& e : m_entries)
            if (value->isEqual(e.value.get())) keys.push_back(e.key);
    return NSArray::arrayWithVector(std::move(keys));
}

bool NSDictionary::isEqualToDictionary(const NSDictionary* other) const {
    if (!other || other->count() != count()) return false;
    for (const auto& e : m_entries) {
        NSObject* v = other->objectForKey(e.key.get());
        if (!v || !e.value->isEqual(v)) return false;
    }
    return true;
}

void NSDictionary::enumerateKeysAndObjects(const std::function<void(NSObject*, NSObject*, bool*)>& fn) const {
    // A snapshot, so that the block may change a mutable dictionary it walks.
    std::vector<Entry> snapshot(m_entries.begin(), m_entries.end());
    bool stop = false;
    for (const auto& e : snapshot) {
        fn(e.key.get(), e.value.get(), &stop);
        if (stop) break;
    }
}

bool NSDictionary::writeToFile(NSStringArg path, bool atomically) const {
    Strong<NSData> data = NSPropertyListSerialization::dataWithPropertyList(this, NSPropertyListXMLFormat_v1_0, 0, nullptr);
    return data && data->writeToFile(path, atomically);
}

Strong<NSObject> NSDictionary::kvcValueForKey(const std::string& key) const {
    if (!key.empty() && key[0] == '@') return NSObject::kvcValueForKey(key.substr(1));
    return Strong<NSObject>(objectForKey(std::string_view(key)));
}

// ---------------------------------------------------------------------------
// NSMutableDictionary.

Strong<NSMutableDictionary> NSMutableDictionary::dictionaryWithCapacity(NSUInteger capacity) {
    auto d = objc::make<NSMutableDictionary>();
    d->m_index.reserve(capacity);
    return d;
}

Strong<NSMutableDictionary> NSMutableDictionary::dictionaryWithDictionary(const NSDictionary* other) {
    auto d = objc::make<NSMutableDictionary>();
    d->copyFrom(other);
    return d;
}

Strong<NSMutableDictionary> NSMutableDictionary::fromPairs(std::initializer_list<std::pair<std::string_view, Strong<NSObject>>> pairs) {
    auto d = objc::make<NSMutableDictionary>();
    for (const auto& [k, v] : pairs) d->setEntry(v.get(), NSString::make(k));
    return d;
}

void NSMutableDictionary::setObject(NSObject* value, NSObject* key) { setEntry(value, key); }

void NSMutableDictionary::setObject(NSObject* value, std::string_view key) {
    if (!value) NSException::raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil");
    KeyRef ref = keyRef(key);
    auto it = m_index.find(ref);
    if (it != m_index.end()) {
        it->second->value = value;
        return;
    }
    // A new immutable string is its own copy and hashes as its text does.
    appendEntry(value, NSString::make(key), ref.hash);
}

void NSMutableDictionary::setValue(NSObject* value, std::string_view key) {
    if (value) setObject(value, key);
    else removeObjectForKey(key);
}

void NSMutableDictionary::removeObjectForKey(const NSObject* key) { removeEntry(key); }

void NSMutableDictionary::removeObjectForKey(std::string_view key) {
    auto it = m_index.find(keyRef(key));
    if (it == m_index.end()) return;
    Entries::iterator e = it->second;
    m_index.erase(it);
    m_entries.erase(e);
}

void NSMutableDictionary::removeObjectsForKeys(const NSArray* keys) {
    if (!keys) return;
    for (const auto& k : *keys) removeEntry(k.get());
}

void NSMutableDictionary::addEntriesFromDictionary(const NSDictionary* other) {
    if (other == this) return;
    copyFrom(other);
}

void NSMutableDictionary::setDictionary(const NSDictionary* other) {
    if (other == this) return;
    Strong<NSDictionary> keep(const_cast<NSDictionary*>(other));
    removeAll();
    copyFrom(other);
}

void NSMutableDictionary::kvcSetValueForKey(NSObject* value, const std::string& key) { setValue(value, key); }

// ---------------------------------------------------------------------------
// Runtime methods.

namespace {
bool NSDictionary_isEqual(NSDictionary* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSDictionary*>(other);
    return o && self->isEqualToDictionary(o);
}
NSUInteger NSDictionary_hash(NSDictionary* self, SEL) { return self->count(); }
Strong<NSString> NSDictionary_description(NSDictionary* self, SEL) { return NSString::make(LSDescriptionWithIndent(self, 0)); }
Strong<NSObject> NSDictionary_copy(NSDictionary* self, SEL) { return Strong<NSObject>(self); }
Strong<NSObject> NSDictionary_mutableCopy(NSDictionary* self, SEL) { return NSMutableDictionary::dictionaryWithDictionary(self); }
Strong<NSObject> NSMutableDictionary_copy(NSMutableDictionary* self, SEL) { return NSDictionary::dictionaryWithDictionary(self); }
NSUInteger NSDictionary_count(NSDictionary* self, SEL) { return self->count(); }
} // namespace

OBJC_CLASS_IMPL(NSDictionary, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSDictionary_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSDictionary_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSDictionary_description);
    objc::class_addMethod(cls, SEL_("copy"), &NSDictionary_copy);
    objc::class_addMethod(cls, SEL_("mutableCopy"), &NSDictionary_mutableCopy);
    objc::class_addMethod(cls, SEL_("count"), &NSDictionary_count);
}

OBJC_CLASS_IMPL(NSMutableDictionary, NSDictionary) {
    objc::class_addMethod(cls, SEL_("copy"), &NSMutableDictionary_copy);
}
