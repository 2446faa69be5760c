/*
 * Implements the null object, the printed form of collections, and immutable and mutable arrays
 * over one vector of strong references. Nil is kept out where items enter: the constructor checks
 * its whole vector and the mutable inserts check their argument, so other methods call through
 * elements without testing them. Methods that derive an array copy the vector and hand it to a
 * factory, sharing the elements themselves. The functions at the end connect the runtime's
 * selectors to these C++ methods.
 */
#include "platform/foundation/NSArray.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSValue.h"

#include <algorithm>
#include <cctype>

// ---------------------------------------------------------------------------
// NSNull.

namespace {
Strong<NSString> NSNull_description(NSNull*, SEL) { return NSString::make("<null>"); }
}

OBJC_CLASS_IMPL(NSNull, NSObject) {
    objc::class_addMethod(cls, SEL_("description"), &NSNull_description);
}

NSNull* NSNull::null() {
    // Built once, on first use, and made immortal so that balanced or stray releases cannot free
    // the shared instance; code may compare against it by pointer.
    static NSNull* s_null = [] {
        auto* n = new NSNull();
        n->makeImmortal();
        return n;
    }();
    return s_null;
}

// ---------------------------------------------------------------------------
// Descriptions of collections, in the property-list-like text NSArray and
// NSDictionary print: nested values indented by four spaces per level.

namespace {

bool needsQuotes(std::string_view s) {
    if (s.empty()) return true;
    for (char c : s) {
        // isalnum is undefined for negative values, and char may be signed, so the byte is widened
        // as unsigned. Any byte of a multi-byte UTF-8 character is 0x80 or above and forces
        // quotes.
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) return true;
        if (!(std::isalnum(u) || c == '_' || c == '.' || c == '$' || c == '/' || c == ':')) return true;
    }
    return false;
}

// Escapes quotes, backslashes and newlines and passes other bytes through, so a"b becomes "a\"b"
// with the outer quotes included.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') { out += "\\n"; continue; }
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

// Recurses with level + 1 for nested values. The opening bracket gets no padding because the
// caller has already written the indent or the key before it; only the items and the closing
// bracket are padded. At level 1, items start at column 8 and the closing bracket at column 4.
std::string LSDescriptionWithIndent(const NSObject* o, unsigned level) {
    if (!o) return "(null)";
    std::string pad(4 * level, ' ');
    std::string inner(4 * (level + 1), ' ');
    if (auto* s = dynamic_cast<const NSString*>(o)) return needsQuotes(s->view()) ? quoted(s->view()) : s->str();
    if (auto* a = dynamic_cast<const NSArray*>(o)) {
        std::string out = "(\n";
        for (size_t i = 0; i < a->count(); ++i) {
            out += inner + LSDescriptionWithIndent(a->objects()[i].get(), level + 1);
            // The last item gets a newline without a comma, whereas dictionary entries below each
            // end in a semicolon.
            out += i + 1 < a->count() ? ",\n" : "\n";
        }
        return out + pad + ")";
    }
    if (auto* d = dynamic_cast<const NSDictionary*>(o)) {
        std::string out = "{\n";
        for (const auto& e : *d)
            out += inner + LSDescriptionWithIndent(e.key.get(), level + 1) + " = " +
                   LSDescriptionWithIndent(e.value.get(), level + 1) + ";\n";
        return out + pad + "}";
    }
    // Other objects print through their own description, which is neither quoted nor indented
    // again.
    Strong<NSString> d = o->description();
    return d ? d->str() : "(null)";
}

// ---------------------------------------------------------------------------
// NSArray.

NSArray::NSArray(Storage items) : m_items(std::move(items)) {
    // Checks the member, since the parameter has been moved from. The factories construct through
    // here, so they need no nil check of their own.
    for (const auto& o : m_items) checkNotNil(o.get());
}

void NSArray::checkNotNil(const NSObject* o) {
    if (!o) NSException::raise(NSInvalidArgumentException, "*** attempt to insert nil object into an array");
}

Strong<NSArray> NSArray::arrayWithObject(Arg<NSObject> o) { return objc::make<NSArray>(Storage{Strong<NSObject>(o)}); }

Strong<NSArray> NSArray::arrayWithObjects(std::initializer_list<Strong<NSObject>> items) {
    return objc::make<NSArray>(Storage(items));
}

Strong<NSArray> NSArray::arrayWithVector(Storage items) { return objc::make<NSArray>(std::move(items)); }

// A null argument gives an empty array. The result is a plain NSArray with its own vector, so
// later changes to a mutable argument do not show in it.
Strong<NSArray> NSArray::arrayWithArray(Arg<const NSArray> other) {
    return other ? objc::make<NSArray>(other->m_items) : array();
}

Strong<NSArray> NSArray::arrayWithStrings(const std::vector<std::string>& strings) {
    Storage items;
    items.reserve(strings.size());
    for (const auto& s : strings) items.push_back(NSString::make(s));
    return objc::make<NSArray>(std::move(items));
}

Strong<NSArray> NSArray::arrayWithContentsOfFile(NSStringArg path) {
    Strong<NSObject> o = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    auto* a = dynamic_cast<NSArray*>(o.get());
    // Answers null when the file's top-level value is not an array, a dictionary for instance, or
    // when nothing was read.
    return a ? arrayWithArray(a) : nullptr;
}

NSObject* NSArray::objectAtIndex(NSUInteger index) const {
    if (index >= m_items.size()) {
        // The upper bound is computed as a signed long, so an empty array reports [0 .. -1]
        // instead of a wrapped unsigned value.
        NSException::raise(NSRangeException, "*** -[NSArray objectAtIndex:]: index " + std::to_string(index) +
                                                  " beyond bounds [0 .. " + std::to_string(static_cast<long>(m_items.size()) - 1) + "]");
    }
    return m_items[index].get();
}

// Answers the lowest matching index. The pointer comparison comes first, so an element is found by
// identity without a call to isEqual.
NSUInteger NSArray::indexOfObject(Arg<const NSObject> o) const {
    if (!o) return NSNotFound;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == o || o->isEqual(m_items[i].get())) return i;
    return NSNotFound;
}

NSUInteger NSArray::indexOfObjectIdenticalTo(const NSObject* o) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == o) return i;
    return NSNotFound;
}

bool NSArray::isEqualToArray(const NSArray* other) const {
    // Equal counts are settled first because the loop indexes the other array with this one's
    // positions.
    if (!other || other->count() != count()) return false;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i]->isEqual(other->m_items[i].get())) return false;
    return true;
}

Strong<NSArray> NSArray::arrayByAddingObject(NSObject* o) const {
    checkNotNil(o);
    Storage items = m_items;
    items.emplace_back(o);
    return arrayWithVector(std::move(items));
}

Strong<NSArray> NSArray::arrayByAddingObjectsFromArray(const NSArray* other) const {
    Storage items = m_items;
    if (other) items.insert(items.end(), other->m_items.begin(), other->m_items.end());
    return arrayWithVector(std::move(items));
}

Strong<NSArray> NSArray::subarrayWithRange(NSRange range) const {
    // Subtracting instead of adding location and length keeps a huge length from wrapping past the
    // check. With 5 items, location 3 and length 3 raises since only 2 remain, while location 5
    // and length 0 gives an empty array.
    if (range.location > m_items.size() || range.length > m_items.size() - range.location)
        NSException::raise(NSRangeException, "*** -[NSArray subarrayWithRange:]: range out of bounds");
    return arrayWithVector(Storage(m_items.begin() + static_cast<std::ptrdiff_t>(range.location),
                                   m_items.begin() + static_cast<std::ptrdiff_t>(range.location + range.length)));
}

Strong<NSArray> NSArray::sortedArrayUsingComparator(const NSComparator& cmp) const {
    Storage items = m_items;
    // Only NSOrderedAscending counts as less, which gives stable_sort the strict ordering it
    // requires; items that compare the same keep their order.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Strong<NSObject>& a, const Strong<NSObject>& b) { return cmp(a.get(), b.get()) == NSOrderedAscending; });
    return arrayWithVector(std::move(items));
}

Strong<NSArray> NSArray::filteredArray(const std::function<bool(NSObject*)>& keep) const {
    Storage items;
    for (const auto& o : m_items)
        if (keep(o.get())) items.push_back(o);
    return arrayWithVector(std::move(items));
}

// Strings are joined by their raw text, without the quotes a collection's description adds. An
// element whose description is null adds nothing, but its separators stay.
Strong<NSString> NSArray::componentsJoinedByString(NSStringArg separator) const {
    std::string out;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i) out.append(separator.view());
        if (auto* s = dynamic_cast<NSString*>(m_items[i].get())) out += s->str();
        else if (Strong<NSString> d = m_items[i]->description()) out += d->str();
    }
    return NSString::make(out);
}

void NSArray::enumerateObjects(const std::function<void(NSObject*, NSUInteger, bool*)>& fn) const {
    // A snapshot, so that the block may change a mutable array it walks.
    Storage items = m_items;
    bool stop = false;
    // The flag is tested before each call, so setting it ends the walk after the current item.
    for (size_t i = 0; i < items.size() && !stop; ++i) fn(items[i].get(), i, &stop);
}

bool NSArray::writeToFile(NSStringArg path, bool atomically) const {
    Strong<NSData> data = NSPropertyListSerialization::dataWithPropertyList(this, NSPropertyListXMLFormat_v1_0, 0, nullptr);
    // When the array cannot be turned into a property list and the data is null, this answers
    // false before any write is tried.
    return data && data->writeToFile(path, atomically);
}

// Asks each element for the key and collects the answers in order. A null answer becomes NSNull,
// which keeps positions aligned with this array and satisfies the constructor's nil check: values
// a, null, b give three items. Only @count is answered by the array itself.
Strong<NSObject> NSArray::kvcValueForKey(const std::string& key) const {
    if (key == "@count") return NSNumber::numberWithInteger(static_cast<long long>(count()));
    Storage out;
    out.reserve(m_items.size());
    for (const auto& o : m_items) {
        Strong<NSObject> v = o->valueForKey(key);
        out.push_back(v ? v : Strong<NSObject>(NSNull::null()));
    }
    return arrayWithVector(std::move(out));
}

// ---------------------------------------------------------------------------
// NSMutableArray.

Strong<NSMutableArray> NSMutableArray::arrayWithObjects(std::initializer_list<Strong<NSObject>> items) {
    return objc::make<NSMutableArray>(Storage(items));
}

Strong<NSMutableArray> NSMutableArray::arrayWithArray(Arg<const NSArray> other) {
    return other ? objc::make<NSMutableArray>(other->objects()) : array();
}

void NSMutableArray::addObject(Arg<NSObject> o) {
    checkNotNil(o);
    m_items.emplace_back(o);
}

void NSMutableArray::addObjectsFromArray(const NSArray* other) {
    if (!other) return;
    // Copied first because the other array may be this one, and a vector must not insert a range
    // of itself.
    Storage copy = other->objects();
    m_items.insert(m_items.end(), copy.begin(), copy.end());
}

void NSMutableArray::insertObject(Arg<NSObject> o, NSUInteger index) {
    checkNotNil(o);
    // An index equal to the count is allowed and appends; with 3 items, 3 is accepted and 4
    // raises.
    if (index > m_items.size())
        NSException::raise(NSRangeException, "*** -[NSMutableArray insertObject:atIndex:]: index " + std::to_string(index) +
                                                  " beyond bounds [0 .. " + std::to_string(m_items.size()) + "]");
    m_items.emplace(m_items.begin() + static_cast<std::ptrdiff_t>(index), o);
}

void NSMutableArray::removeObjectAtIndex(NSUInteger index) {
    // Called only for its bounds check, which raises before erase could be given an invalid
    // iterator.
    objectAtIndex(index);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

// Removes every element that is identical or equal to the argument, not just the first; null
// removes nothing.
void NSMutableArray::removeObject(const NSObject* o) {
    if (!o) return;
    Strong<NSObject> keep(const_cast<NSObject*>(o));  // `o` may be held only by this array
    std::erase_if(m_items, [&](const Strong<NSObject>& x) { return x.get() == o || o->isEqual(x.get()); });
}

void NSMutableArray::removeObjectIdenticalTo(const NSObject* o) {
    Strong<NSObject> keep(const_cast<NSObject*>(o));
    std::erase_if(m_items, [&](const Strong<NSObject>& x) { return x.get() == o; });
}

// An empty array is left as it is, without an exception.
void NSMutableArray::removeLastObject() {
    if (!m_items.empty()) m_items.pop_back();
}

void NSMutableArray::removeObjectsInRange(NSRange range) {
    // The same overflow-proof bounds test as in subarrayWithRange.
    if (range.location > m_items.size() || range.length > m_items.size() - range.location)
        NSException::raise(NSRangeException, "*** -[NSMutableArray removeObjectsInRange:]: range out of bounds");
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(range.location),
                  m_items.begin() + static_cast<std::ptrdiff_t>(range.location + range.length));
}

void NSMutableArray::replaceObjectAtIndex(NSUInteger index, Arg<NSObject> o) {
    checkNotNil(o);
    // Both the nil check and this bounds check come before the assignment, so a rejected call
    // leaves the array unchanged.
    objectAtIndex(index);
    m_items[index] = o;
}

void NSMutableArray::exchangeObjectAtIndex(NSUInteger a, NSUInteger b) {
    // Both indexes are checked before the swap, so one bad index changes nothing.
    objectAtIndex(a);
    objectAtIndex(b);
    std::swap(m_items[a], m_items[b]);
}

void NSMutableArray::setArray(const NSArray* other) {
    // The copy holds the new items before the old ones are released, which matters when the other
    // array is this one or is kept alive only by an element of it. Null empties the array.
    Storage copy = other ? other->objects() : Storage();
    m_items = std::move(copy);
}

// Sorts in place under the same ordering rule as sortedArrayUsingComparator. The comparator must
// not change this array, because it runs while the elements are being moved.
void NSMutableArray::sortUsingComparator(const NSComparator& cmp) {
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const Strong<NSObject>& a, const Strong<NSObject>& b) { return cmp(a.get(), b.get()) == NSOrderedAscending; });
}

void NSMutableArray::filterUsing(const std::function<bool(NSObject*)>& keep) {
    // The predicate runs in the middle of the erase, so it must not change this array either.
    std::erase_if(m_items, [&](const Strong<NSObject>& x) { return !keep(x.get()); });
}

// ---------------------------------------------------------------------------
// Runtime methods.

namespace {
// The cast accepts mutable arrays too, so a mutable and an immutable array with equal items are
// equal. Null or another class gives false.
bool NSArray_isEqual(NSArray* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSArray*>(other);
    return o && self->isEqualToArray(o);
}
// Equal arrays have equal counts, so they hash alike as isEqual requires; arrays of the same
// length collide. A mutable array's hash changes with its length.
NSUInteger NSArray_hash(NSArray* self, SEL) { return self->count(); }
Strong<NSString> NSArray_description(NSArray* self, SEL) { return NSString::make(LSDescriptionWithIndent(self, 0)); }
// An immutable array can stand for its own copy, so this only adds a reference.
Strong<NSObject> NSArray_copy(NSArray* self, SEL) { return Strong<NSObject>(self); }
Strong<NSObject> NSArray_mutableCopy(NSArray* self, SEL) { return NSMutableArray::arrayWithArray(self); }
Strong<NSObject> NSMutableArray_copy(NSMutableArray* self, SEL) { return NSArray::arrayWithArray(self); }
NSUInteger NSArray_count(NSArray* self, SEL) { return self->count(); }
} // namespace

OBJC_CLASS_IMPL(NSArray, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSArray_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSArray_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSArray_description);
    objc::class_addMethod(cls, SEL_("copy"), &NSArray_copy);
    objc::class_addMethod(cls, SEL_("mutableCopy"), &NSArray_mutableCopy);
    objc::class_addMethod(cls, SEL_("count"), &NSArray_count);
}

OBJC_CLASS_IMPL(NSMutableArray, NSArray) {
    // Replaces the inherited copy, which would hand back the mutable array itself and let later
    // changes reach the copy. The other runtime methods are inherited from NSArray.
    objc::class_addMethod(cls, SEL_("copy"), &NSMutableArray_copy);
}
