#pragma once
// Ordered collections of objects, and NSNull (the object that stands for
// "no value" inside a collection, distinct from a missing entry).

#include "platform/foundation/NSString.h"

#include <functional>
#include <initializer_list>
#include <vector>

/// The one null object; `NSNull::null()` always answers the same instance.
class NSNull : public NSObject {
    OBJC_CLASS(NSNull)
public:
    NSNull() = default;
    static NSNull* null();
};

/// True for nil and for NSNull.
inline bool LSIsNullish(const NSObject* o);

using NSComparator = std::function<NSComparisonResult(NSObject* a, NSObject* b)>;

/// An immutable array. Elements are never nil: adding nil raises
/// NSInvalidArgumentException. Equality is element-wise isEqual.
class NSArray : public NSObject {
    OBJC_CLASS(NSArray)
public:
    using Storage = std::vector<Strong<NSObject>>;
    using const_iterator = Storage::const_iterator;

    NSArray() = default;
    explicit NSArray(Storage items);

    static Strong<NSArray> array() { return objc::make<NSArray>(); }
    static Strong<NSArray> arrayWithObject(Arg<NSObject> o);
    /// `NSArray::arrayWithObjects({NSStr("a"), number, ...})`.
    static Strong<NSArray> arrayWithObjects(std::initializer_list<Strong<NSObject>> items);
    static Strong<NSArray> arrayWithVector(Storage items);
    static Strong<NSArray> arrayWithArray(Arg<const NSArray> other);
    /// An array of NSStrings.
    static Strong<NSArray> arrayWithStrings(const std::vector<std::string>& strings);
    /// A property list file holding an array; nil when missing, unreadable or not an array.
    static Strong<NSArray> arrayWithContentsOfFile(NSStringArg path);

    NSUInteger count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    /// Raises NSRangeException out of range.
    NSObject* objectAtIndex(NSUInteger index) const;
    NSObject* operator[](NSUInteger index) const { return objectAtIndex(index); }
    /// The element as T, or null when it is of another class.
    template <class T>
    T* objectAtIndexAs(NSUInteger index) const { return dynamic_cast<T*>(objectAtIndex(index)); }
    NSObject* firstObject() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    NSObject* lastObject() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    bool containsObject(Arg<const NSObject> o) const { return indexOfObject(o) != NSNotFound; }
    /// By isEqual; NSNotFound when absent.
    NSUInteger indexOfObject(Arg<const NSObject> o) const;
    NSUInteger indexOfObjectIdenticalTo(const NSObject* o) const;
    bool isEqualToArray(const NSArray* other) const;

    Strong<NSArray> arrayByAddingObject(NSObject* o) const;
    Strong<NSArray> arrayByAddingObjectsFromArray(const NSArray* other) const;
    Strong<NSArray> subarrayWithRange(NSRange range) const;
    /// Stable: equal elements keep their order.
    Strong<NSArray> sortedArrayUsingComparator(const NSComparator& cmp) const;
    Strong<NSArray> filteredArray(const std::function<bool(NSObject*)>& keep) const;
    /// The descriptions joined; NSStrings are used as they are.
    Strong<NSString> componentsJoinedByString(NSStringArg separator) const;
    void enumerateObjects(const std::function<void(NSObject* obj, NSUInteger index, bool* stop)>& fn) const;

    const Storage& objects() const { return m_items; }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    /// A property list file (XML).
    bool writeToFile(NSStringArg path, bool atomically) const;

    /// Each element's valueForKey: (nil results become NSNull); "@count" answers the count.
    Strong<NSObject> kvcValueForKey(const std::string& key) const override;

protected:
    static void checkNotNil(const NSObject* o);
    Storage m_items;
};

/// A growable array. Not thread-safe, as NSMutableArray isn't.
class NSMutableArray : public NSArray {
    OBJC_CLASS(NSMutableArray)
public:
    NSMutableArray() = default;
    explicit NSMutableArray(Storage items) : NSArray(std::move(items)) {}
    static Strong<NSMutableArray> array() { return objc::make<NSMutableArray>(); }
    static Strong<NSMutableArray> arrayWithCapacity(NSUInteger) { return array(); }
    static Strong<NSMutableArray> arrayWithObjects(std::initializer_list<Strong<NSObject>> items);
    static Strong<NSMutableArray> arrayWithArray(Arg<const NSArray> other);

    void addObject(Arg<NSObject> o);
    void addObjectsFromArray(const NSArray* other);
    /// index == count appends; beyond raises NSRangeException.
    void insertObject(Arg<NSObject> o, NSUInteger index);
    void removeObjectAtIndex(NSUInteger index);
    /// Removes every element isEqual to `o`.
    void removeObject(const NSObject* o);
    void removeObjectIdenticalTo(const NSObject* o);
    void removeLastObject();
    void removeAllObjects() { m_items.clear(); }
    void removeObjectsInRange(NSRange range);
    void replaceObjectAtIndex(NSUInteger index, Arg<NSObject> o);
    void exchangeObjectAtIndex(NSUInteger a, NSUInteger b);
    void setArray(const NSArray* other);
    void sortUsingComparator(const NSComparator& cmp);
    void filterUsing(const std::function<bool(NSObject*)>& keep);
};

inline bool LSIsNullish(const NSObject* o) { return !o || o == NSNull::null(); }

/// The text NSArray and NSDictionary descriptions print for a value nested
/// `level` deep: strings quoted when they hold more than letters, digits and
/// "_.$/:", collections in brackets with four spaces of indent per level.
std::string LSDescriptionWithIndent(const NSObject* o, unsigned level);
