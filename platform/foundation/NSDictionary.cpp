/*
 * Keeps key-value entries in a slot array in insertion order and finds them through a separate
 * hash table whose buckets name slot positions. A lookup turns the key into a KeyRef carrying its
 * hash, and findBucket probes with it; an insertion first tries replaceValue and calls appendEntry
 * only for a new key. Bucket positions, m_holes, m_removedBuckets and m_shift must agree with the
 * slots, so code that moves slots rebuilds the table afterwards. The mutable class adds argument
 * checks over these shared steps, and the functions at the end answer the runtime's messages with
 * the C++ methods.
 */
#include "platform/foundation/NSDictionary.h"

#include "platform/foundation/NSPropertyListSerialization.h"

#include <algorithm>

namespace {
/// Plain immutable strings, nearly every key there is, are hashed, compared
/// and kept without a message, as Foundation's own dictionaries treat their
/// strings; keys of other classes answer hash, isEqual: and copy as sent.
const NSString* plainString(const NSObject* o) {
    // The class is compared exactly, so an instance of an NSString subclass gets null and goes
    // through hash, isEqual: and copy. The object must not be null, because isa is read straight
    // away.
    static const Class s_string = NSString::class_();
    return o->isa() == s_string ? static_cast<const NSString*>(o) : nullptr;
}
} // namespace

NSDictionary::KeyRef NSDictionary::keyRef(const NSObject* obj) {
    // A plain string's textHash has to agree with NSString::hashOf on the same characters;
    // otherwise a key stored as an object could not be found by its text.
    const NSString* s = plainString(obj);
    return KeyRef{obj, {}, static_cast<size_t>(s ? s->textHash() : obj->hash())};
}

bool NSDictionary::keyMatches(const Slot& slot, const KeyRef& ref) const {
    // The full hash is compared first, which spares most unequal keys a text comparison or an
    // isEqual: message. It also means that two equal keys with different hashes count as different
    // keys.
    if (slot.hash != ref.hash) return false;
    const NSObject* stored = slot.entry.key.get();
    if (ref.obj) {
        if (ref.obj == stored) return true;
        const NSString* a = plainString(ref.obj);
        const NSString* b = a ? plainString(stored) : nullptr;
        // The text is compared directly only when both keys are plain strings; any other pairing
        // is decided by the isEqual of the key being looked up.
        return b ? a->view() == b->view() : ref.obj->isEqual(stored);
    }
    // A lookup by text can match only a stored NSString or subclass, so a key of another class
    // with the same hash is refused here.
    auto* s = dynamic_cast<const NSString*>(stored);
    return s && s->view() == ref.text;
}

size_t NSDictionary::findBucket(const KeyRef& ref) const {
    // With no buckets m_shift is 64, and shifting a 64-bit value by 64 is undefined, so this
    // return has to come before homeBucket is called.
    if (m_buckets.empty()) return kNotFound;
    const size_t mask = m_buckets.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(ref.hash);
    // The table is never full, so every probe meets an empty place.
    for (size_t b = homeBucket(ref.hash);; b = (b + 1) & mask) {
        const Bucket& bucket = m_buckets[b];
        if (bucket.slot == 0) return kNotFound;
        // A removed mark is stepped over, not taken as the end, since the wanted key may lie
        // further along the run. The mark is tested before the slot is read because its value is
        // no slot position.
        if (bucket.slot != kRemovedBucket && bucket.tag == tag && keyMatches(m_slots[bucket.slot - 1], ref)) return b;
    }
}

// Slots stay where they are and only the table is remade, which also clears every removed mark.
// The bucket count must be a power of two, as both the mask and the shift rely on it.
void NSDictionary::rebuildTable(size_t buckets) {
    m_buckets.assign(buckets, Bucket{});
    m_removedBuckets = 0;
    m_shift = 64;
    // For 8 buckets n runs through 8, 4 and 2, so m_shift ends at 61 and homeBucket yields three
    // bits, 0 to 7.
    for (size_t n = buckets; n > 1; n >>= 1) --m_shift;
    const size_t mask = buckets - 1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        // Holes get no bucket, but they still count in i, so the positions written below remain
        // true for the uncompacted slots.
        if (!slot.entry.key) continue;
        size_t b = homeBucket(slot.hash);
        while (m_buckets[b].slot != 0) b = (b + 1) & mask;
        m_buckets[b] = Bucket{static_cast<uint32_t>(i + 1), static_cast<uint32_t>(slot.hash)};
    }
}

namespace {
/// The fewest buckets (a power of two, at least 8) that hold `entries` at
/// most three quarters full.
size_t bucketsFor(size_t entries) {
    // Six entries fit in 8 buckets, as 24 is not less than 24; a seventh gives 24 < 28 and doubles
    // the table to 16.
    size_t buckets = 8;
    while (buckets * 3 < entries * 4) buckets *= 2;
    return buckets;
}
} // namespace

void NSDictionary::reserveEntries(size_t capacity) {
    if (capacity == 0) return;
    m_slots.reserve(capacity);
    // The table only grows here; a request smaller than the present size leaves it alone.
    if (bucketsFor(capacity) > m_buckets.size()) rebuildTable(bucketsFor(capacity));
}

void NSDictionary::compact() {
    size_t kept = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].entry.key) continue;
        // Live slots slide down over the holes: of A, hole, C, the last moves from 2 to 1. The
        // test avoids moving a slot onto itself, which could empty it.
        if (kept != i) m_slots[kept] = std::move(m_slots[i]);
        ++kept;
    }
    m_slots.resize(kept);
    m_holes = 0;
    // Every bucket may now name an old position, so the table must be rebuilt. It is sized for the
    // kept entries and may become smaller.
    rebuildTable(bucketsFor(kept));
}

void NSDictionary::setEntry(NSObject* value, Arg<NSObject> key) {
    if (!key) NSException::raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: key cannot be nil");
    if (!value) NSException::raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil");
    KeyRef ref = keyRef(key);
    // An existing key keeps its stored object and its place in the order; only the value changes,
    // and the new key is not copied.
    if (replaceValue(ref, value)) return;
    // Keys are copied, so a mutable key changed later cannot corrupt the table.
    // The copy is equal to the key, so it shares the key's hash; a plain
    // string is its own copy.
    Strong<NSObject> stored = plainString(key) ? Strong<NSObject>(key) : key->copy();
    if (!stored) stored = key;
    appendEntry(value, std::move(stored), ref.hash);
}

void NSDictionary::setCopiedEntry(NSObject* value, NSObject* key, size_t hash) {
    // The caller's hash is trusted as given, so it must be the one the key was stored with;
    // neither hash nor copy is sent to the key.
    if (replaceValue(KeyRef{key, {}, hash}, value)) return;
    appendEntry(value, Strong<NSObject>(key), hash);
}

void NSDictionary::appendEntry(NSObject* value, Strong<NSObject> key, size_t hash) {
    const size_t live = count();
    // Places taken by entries and by removed marks stay within three
    // quarters of the table. A table at most half full of entries is only
    // cleaned of its marks, at its size; a fuller one doubles.
    if ((live + m_removedBuckets + 1) * 4 > m_buckets.size() * 3) {
        // With 8 buckets, 3 entries and 3 marks, 28 > 24 forces a rebuild, and 8 <= 8 keeps the
        // size. With 6 entries and no marks the table goes to 16. An empty table starts at 8.
        const size_t size = m_buckets.size();
        rebuildTable((live + 1) * 2 <= size ? size : std::max(bucketsFor(live + 1), size * 2));
    }
    // The slot is added after any rebuild; were it there earlier, rebuildTable would place it and
    // the code below would place it a second time.
    m_slots.push_back(Slot{Entry{std::move(key), Strong<NSObject>(value)}, hash});
    const size_t mask = m_buckets.size() - 1;
    size_t b = homeBucket(hash);
    while (m_buckets[b].slot != 0 && m_buckets[b].slot != kRemovedBucket) b = (b + 1) & mask;
    // Taking over a removed mark is right only because the key is known to be absent; otherwise an
    // equal key further along the run would be left as a duplicate.
    if (m_buckets[b].slot == kRemovedBucket) --m_removedBuckets;
    // After the push, size() is the new position plus one, which is the form buckets hold: the
    // first slot is stored as 1, leaving 0 to mean empty.
    m_buckets[b] = Bucket{static_cast<uint32_t>(m_slots.size()), static_cast<uint32_t>(hash)};
}

void NSDictionary::removeEntry(const KeyRef& ref) {
    const size_t b = findBucket(ref);
    if (b == kNotFound) return;
    const size_t at = m_buckets[b].slot - 1;
    // The bucket is marked, not emptied, because an empty one would end the probe for keys that
    // had been pushed past it.
    m_buckets[b].slot = kRemovedBucket;
    ++m_removedBuckets;
    // The entry is let go of once the table is consistent again: releasing
    // its key or value may run code that reads this dictionary.
    Entry removed = std::move(m_slots[at].entry);
    ++m_holes;
    // Holes at the end are dropped at once, so their positions can be reused; no live bucket names
    // them. Holes in the middle must wait for compact, since removing them shifts later slots.
    while (!m_slots.empty() && !m_slots.back().entry.key) {
        m_slots.pop_back();
        --m_holes;
    }
    // With 9 holes in 17 slots, 18 > 17 compacts; with 8 holes or fewer nothing is moved, which
    // spares small dictionaries repeated rebuilds.
    if (m_holes > 8 && m_holes * 2 > m_slots.size()) compact();
}

void NSDictionary::removeAll() {
    std::vector<Slot> removed;
    // The entries are swapped out and released when the function returns, after all the fields are
    // reset, so code run by a release finds a consistent, empty dictionary.
    removed.swap(m_slots);
    m_buckets.clear();
    m_holes = 0;
    m_removedBuckets = 0;
    m_shift = 64;
}

void NSDictionary::copyFrom(const NSDictionary* other) {
    if (!other || other == this) return;
    // Keys stored in a dictionary are already copies, so they are shared
    // as they are; an empty dictionary takes both arrays whole.
    if (m_slots.empty()) {
        // Buckets name positions in the slots, so the two arrays, both counters and the shift are
        // only valid when taken together.
        m_slots = other->m_slots;
        m_buckets = other->m_buckets;
        m_holes = other->m_holes;
        m_removedBuckets = other->m_removedBuckets;
        m_shift = other->m_shift;
        if (m_holes) compact();
        return;
    }
    // The sum is an upper bound, as keys present in both are counted twice. For such keys the
    // other dictionary's value replaces this one's.
    reserveEntries(count() + other->count());
    for (const Slot& slot : other->m_slots)
        if (slot.entry.key) setCopiedEntry(slot.entry.value.get(), slot.entry.key.get(), slot.hash);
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
    // A nil array counts as empty, so two nil arrays give an empty dictionary. When a key occurs
    // twice, the later value wins in the first one's place.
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

NSObject* NSDictionary::objectForKey(Arg<const NSObject> key) const {
    // The empty check comes before keyRef, so no hash is worked out when nothing could be found.
    if (!key || empty()) return nullptr;
    return valueFor(keyRef(key));
}

NSObject* NSDictionary::objectForKey(std::string_view key) const {
    if (empty()) return nullptr;
    return valueFor(keyRef(key));
}

Strong<NSArray> NSDictionary::allKeys() const {
    NSArray::Storage keys;
    keys.reserve(count());
    for (const Entry& e : *this) keys.push_back(e.key);
    return NSArray::arrayWithVector(std::move(keys));
}

Strong<NSArray> NSDictionary::allValues() const {
    NSArray::Storage values;
    values.reserve(count());
    for (const Entry& e : *this) values.push_back(e.value);
    return NSArray::arrayWithVector(std::move(values));
}

Strong<NSArray> NSDictionary::allKeysForObject(const NSObject* value) const {
    NSArray::Storage keys;
    // This is a walk over all entries, since the table indexes keys and not values; a null value
    // gives an empty array.
    if (value)
        for (const Entry& e : *this)
            if (value->isEqual(e.value.get())) keys.push_back(e.key);
    return NSArray::arrayWithVector(std::move(keys));
}

bool NSDictionary::isEqualToDictionary(const NSDictionary* other) const {
    // With equal counts, finding each of this dictionary's keys in the other is enough, because
    // neither can then have an extra key. Insertion order plays no part.
    if (!other || other->count() != count()) return false;
    for (const Slot& slot : m_slots) {
        if (!slot.entry.key) continue;
        NSObject* v = other->valueFor(KeyRef{slot.entry.key.get(), {}, slot.hash});
        if (!v || !slot.entry.value->isEqual(v)) return false;
    }
    return true;
}

void NSDictionary::enumerateKeysAndObjects(const std::function<void(NSObject*, NSObject*, bool*)>& fn) const {
    // A snapshot, so that the block may change a mutable dictionary it walks.
    std::vector<Entry> snapshot(begin(), end());
    bool stop = false;
    for (const auto& e : snapshot) {
        fn(e.key.get(), e.value.get(), &stop);
        // The flag is read after each call, so the entry whose call sets it is the last one passed
        // on.
        if (stop) break;
    }
}

bool NSDictionary::writeToFile(NSStringArg path, bool atomically) const {
    Strong<NSData> data = NSPropertyListSerialization::dataWithPropertyList(this, NSPropertyListXMLFormat_v1_0, 0, nullptr);
    return data && data->writeToFile(path, atomically);
}

Strong<NSObject> NSDictionary::kvcValueForKey(const std::string& key) const {
    // "@count" is passed to NSObject as "count", so it does not look up an entry stored under
    // "@count".
    if (!key.empty() && key[0] == '@') return NSObject::kvcValueForKey(key.substr(1));
    return Strong<NSObject>(objectForKey(std::string_view(key)));
}

// ---------------------------------------------------------------------------
// NSMutableDictionary.

Strong<NSMutableDictionary> NSMutableDictionary::dictionaryWithCapacity(NSUInteger capacity) {
    auto d = objc::make<NSMutableDictionary>();
    d->reserveEntries(capacity);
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

void NSMutableDictionary::setObject(Arg<NSObject> value, Arg<NSObject> key) { setEntry(value, key); }

void NSMutableDictionary::setObject(Arg<NSObject> value, std::string_view key) {
    // The value is checked before the lookup because replaceValue would otherwise store null under
    // an existing key. The NSString is made only when the key is new.
    if (!value) NSException::raise(NSInvalidArgumentException, "*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil");
    KeyRef ref = keyRef(key);
    if (replaceValue(ref, value)) return;
    // A new immutable string is its own copy and hashes as its text does.
    appendEntry(value, NSString::make(key), ref.hash);
}

void NSMutableDictionary::setValue(NSObject* value, std::string_view key) {
    if (value) setObject(value, key);
    else removeObjectForKey(key);
}

void NSMutableDictionary::removeObjectForKey(const NSObject* key) {
    if (key) removeEntry(keyRef(key));
}

void NSMutableDictionary::removeObjectForKey(std::string_view key) { removeEntry(keyRef(key)); }

void NSMutableDictionary::removeObjectsForKeys(const NSArray* keys) {
    if (!keys) return;
    for (const auto& k : *keys) removeObjectForKey(k.get());
}

void NSMutableDictionary::addEntriesFromDictionary(Arg<const NSDictionary> other) {
    if (other == this) return;
    copyFrom(other);
}

void NSMutableDictionary::setDictionary(const NSDictionary* other) {
    if (other == this) return;
    // The other dictionary may be held only by a value in this one, in which case removeAll would
    // free it before it is copied. A null one simply leaves this dictionary empty.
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
// Equal dictionaries have equal counts, so they hash alike as isEqual: requires. Different
// dictionaries of one size collide, and a mutable one's hash changes with its count.
NSUInteger NSDictionary_hash(NSDictionary* self, SEL) { return self->count(); }
Strong<NSString> NSDictionary_description(NSDictionary* self, SEL) { return NSString::make(LSDescriptionWithIndent(self, 0)); }
// An immutable dictionary can serve as its own copy; the mutable class replaces this with a real
// one, so later changes do not show in the copy.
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

// Only copy is registered here; the other messages are inherited from NSDictionary and work on the
// same slots.
OBJC_CLASS_IMPL(NSMutableDictionary, NSDictionary) {
    objc::class_addMethod(cls, SEL_("copy"), &NSMutableDictionary_copy);
}
