#pragma once
// The object model of the runtime: reference-counted objects with an isa
// pointer, strong and zeroing-weak references, and the exception type that the
// runtime and Foundation raise.

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

class NSString;

namespace objc {
class Object;
struct SideTable;
template <class T> class Strong;
template <class T> class Arg;
} // namespace objc

struct objc_class;
struct objc_selector;

/// Marks a result that points into `*this` (or into an argument): clang then
/// warns (-Wdangling) when it outlives a temporary, as in
/// `UIColor* c = view->makeColor();`, where the only reference dies with the
/// statement. Other compilers ignore it.
#if defined(__clang__)
#define OBJC_LIFETIMEBOUND [[clang::lifetimebound]]
#else
#define OBJC_LIFETIMEBOUND
#endif

/// Any object.
using id = objc::Object*;
/// A class object (itself an object, whose isa is its metaclass).
using Class = objc_class*;
/// An interned selector; equal names give the same pointer.
using SEL = const objc_selector*;
using BOOL = bool;
inline constexpr BOOL YES = true;
inline constexpr BOOL NO = false;
using NSInteger = long;
using NSUInteger = unsigned long;
using CGFloat = double;

/// Raised by the runtime and by Foundation. Thrown by value, caught as
/// `const NSException&`; code that guards host reads catches exactly this type.
class NSException : public std::exception {
public:
    NSException(std::string name, std::string reason)
        : m_name(std::move(name)), m_reason(std::move(reason)), m_what(m_name + ": " + m_reason) {}
    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }
    const char* what() const noexcept override { return m_what.c_str(); }

    [[noreturn]] static void raise(const std::string& name, const std::string& reason) { throw NSException(name, reason); }

private:
    std::string m_name;
    std::string m_reason;
    std::string m_what;
};

inline const char* const NSInvalidArgumentException = "NSInvalidArgumentException";
inline const char* const NSUndefinedKeyException = "NSUndefinedKeyException";
inline const char* const NSRangeException = "NSRangeException";
inline const char* const NSInternalInconsistencyException = "NSInternalInconsistencyException";

namespace objc {

/// Sets the isa of an object under construction; one per class level (see
/// OBJC_CLASS), so that while a class's constructor body runs, the object
/// already answers as that class.
struct IsaSetter {
    IsaSetter(Object* obj, Class cls);
};

/// Base of every object. Reference counts start at 1, owned by whoever made
/// the object (see `Strong::adopt` and `make`).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Class isa() const { return m_isa; }
    /// Set while the object is made, before any other thread can see it.
    void setIsa(Class cls) { m_isa = cls; }

    void retain() const;
    /// Destroys the object when this was its last reference. What its
    /// destruction releases in turn is destroyed after it, on the same thread
    /// and before this call returns, never inside it: freeing a nested
    /// collection takes no stack per level.
    void release() const;
    /// Takes a reference only if the object is not already being destroyed.
    bool tryRetain() const;
    int32_t retainCount() const { return m_refs.load(std::memory_order_relaxed); }

    /// Class objects and other immortal objects ignore retain and release.
    void makeImmortal() { m_refs.store(kImmortal, std::memory_order_relaxed); }

    SideTable* sideTable(bool create) const;

    /// The root class "NSObject".
    static Class class_();

    // The NSObject protocol and key-value coding, sent through the runtime so
    // that classes override them by registering methods. Foundation defines
    // these members and the root class's methods behind them.
    Strong<NSString> description() const;
    NSUInteger hash() const;
    bool isEqual(Arg<const Object> other) const;
    Class getClass() const;
    bool isKindOfClass(Class cls) const;
    bool isMemberOfClass(Class cls) const;
    bool respondsToSelector(SEL sel) const;
    /// `copy`: immutable values answer themselves, mutable ones a copy.
    Strong<Object> copy() const;
    Strong<Object> mutableCopy() const;
    /// Key-value coding; an unknown key raises NSUndefinedKeyException.
    /// A getter is looked for as get<Key>, <key>, is<Key>, _<key>, a setter as
    /// set<Key>: and _set<Key>:, then the instance variables _<key>, _is<Key>,
    /// <key>, is<Key>. Nil for a key that holds a number or a struct sends
    /// "setNilValueForKey:", which raises NSInvalidArgumentException unless
    /// the class answers it otherwise.
    Strong<Object> valueForKey(const std::string& key) const;
    void setValueForKey(Arg<Object> value, const std::string& key);
    Strong<Object> valueForKeyPath(const std::string& keyPath) const;
    /// The key-value coding lookup behind valueForKey; collections override it.
    virtual Strong<Object> kvcValueForKey(const std::string& key) const;
    virtual void kvcSetValueForKey(Object* value, const std::string& key);
    Strong<Object> performSelector(SEL sel);
    Strong<Object> performSelector(SEL sel, Arg<Object> a);
    Strong<Object> performSelector(SEL sel, Arg<Object> a, Arg<Object> b);

private:
    static constexpr int32_t kImmortal = 0x40000000;
    void destroy() const;

    Class m_isa = nullptr;
    mutable std::atomic<int32_t> m_refs{1};
    mutable std::atomic<SideTable*> m_side{nullptr};
};

/// A strong reference: retains what it holds.
///
/// A raw pointer comes only from a reference that has a name: `get()`, `*` and
/// the conversion to `T*` are refused on a temporary, whose object may die with
/// the statement (`UIColor* c = view->makeColor();` would keep a freed
/// pointer). Keep the answer in a `Strong` (`auto c = view->makeColor();`) or
/// hand it straight to a parameter that borrows it (`objc::Arg<T>`, see below).
template <class T>
class Strong {
public:
    using element_type = T;

    Strong() = default;
    Strong(std::nullptr_t) {}
    Strong(T* p) : m_ptr(p) { if (m_ptr) static_cast<const Object*>(m_ptr)->retain(); }
    Strong(const Strong& o) : Strong(o.m_ptr) {}
    Strong(Strong&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Strong(const Strong<U>& o) : Strong(static_cast<T*>(o.get())) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Strong(Strong<U>&& o) noexcept : m_ptr(static_cast<T*>(o.leak())) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Strong(const Arg<U>& a) : Strong(static_cast<T*>(a.get())) {}
    ~Strong() { if (m_ptr) static_cast<const Object*>(m_ptr)->release(); }

    Strong& operator=(Strong o) noexcept { std::swap(m_ptr, o.m_ptr); return *this; }

    /// Takes over a reference that the caller already owns (a fresh object).
    static Strong adopt(T* p) { Strong s; s.m_ptr = p; return s; }

    T* get() const& OBJC_LIFETIMEBOUND { return m_ptr; }
    T* get() const&& = delete;
    T* operator->() const { return m_ptr; }
    T& operator*() const& OBJC_LIFETIMEBOUND { return *m_ptr; }
    T& operator*() const&& = delete;
    operator T*() const& OBJC_LIFETIMEBOUND { return m_ptr; }
    operator T*() const&& = delete;
    explicit operator bool() const { return m_ptr != nullptr; }

    /// Identity, also of a temporary (comparing keeps no pointer).
    template <class U>
        requires requires(T* a, U* b) { a == b; }
    bool operator==(const Strong<U>& o) const { return m_ptr == o.m_ptr; }
    template <class U>
        requires requires(T* a, U* b) { a == b; }
    bool operator==(U* p) const { return m_ptr == p; }
    bool operator==(std::nullptr_t) const { return m_ptr == nullptr; }
    /// Iterates the collection it holds: `for (auto& x : dict->allKeys())` keeps
    /// the temporary reference alive for the whole loop, where dereferencing it
    /// (`*dict->allKeys()`) would not.
    template <class U = T>
    auto begin() const -> decltype(std::declval<U&>().begin()) { return m_ptr->begin(); }
    template <class U = T>
    auto end() const -> decltype(std::declval<U&>().end()) { return m_ptr->end(); }

    /// Gives up the reference without releasing it.
    T* leak() { return std::exchange(m_ptr, nullptr); }
    void reset() { Strong().swap(*this); }
    void swap(Strong& o) noexcept { std::swap(m_ptr, o.m_ptr); }

private:
    template <class U> friend class Strong;
    T* m_ptr = nullptr;
};

/// An object parameter that borrows what the caller passes: a pointer, a named
/// `Strong`, or a temporary one, which lives until the call's statement ends.
/// Inside the function it reads as `T*`. It is a parameter type only: a
/// variable of it would outlive the temporary it may borrow.
template <class T>
class Arg {
public:
    Arg() = default;
    Arg(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Arg(U* p) : m_ptr(p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Arg(const Strong<U>& s OBJC_LIFETIMEBOUND) : m_ptr(s.get()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Arg(const Arg<U>& a) : m_ptr(a.get()) {}

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    operator T*() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

/// The control block behind weak references: cleared when its object dies.
struct WeakControl;
WeakControl* weakControlFor(const Object* obj);
void weakControlRetain(WeakControl* c);
void weakControlRelease(WeakControl* c);
/// The object if it is still alive, with a reference taken; else null.
Object* weakControlLoad(WeakControl* c);
/// The object if it is still alive, without a reference; else null.
Object* weakControlPeek(WeakControl* c);

/// A zeroing weak reference: reads null once the object has been destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* p) { assign(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Strong<U>& s) { assign(s.get()); }
    Weak(const Weak& o) : m_ctl(o.m_ctl) { if (m_ctl) weakControlRetain(m_ctl); }
    Weak& operator=(const Weak& o) {
        if (this != &o) {
            if (o.m_ctl) weakControlRetain(o.m_ctl);
            if (m_ctl) weakControlRelease(m_ctl);
            m_ctl = o.m_ctl;
        }
        return *this;
    }
    Weak& operator=(T* p) { assign(p); return *this; }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak& operator=(const Strong<U>& s) { assign(s.get()); return *this; }
    ~Weak() { if (m_ctl) weakControlRelease(m_ctl); }

    /// A strong reference to the object, or null if it is gone.
    Strong<T> lock() const {
        if (!m_ctl) return nullptr;
        Object* o = weakControlLoad(m_ctl);
        return Strong<T>::adopt(static_cast<T*>(o));
    }
    /// The object if it is still alive, borrowed without a reference: for a
    /// getter's answer or an argument handed on at once, while the object's
    /// owners keep it. Code that may drop those owners before it is done with
    /// the object holds `lock()` instead.
    T* borrow() const {
        return m_ctl ? static_cast<T*>(weakControlPeek(m_ctl)) : nullptr;
    }
    bool expired() const { return !borrow(); }

private:
    void assign(T* p) {
        WeakControl* c = p ? weakControlFor(static_cast<const Object*>(p)) : nullptr;
        if (m_ctl) weakControlRelease(m_ctl);
        m_ctl = c;
    }
    WeakControl* m_ctl = nullptr;
};

/// Makes a new object of a native class, owned by the result.
template <class T, class... A>
Strong<T> make(A&&... args) {
    return Strong<T>::adopt(new T(std::forward<A>(args)...));
}

/// Cast to a native class; null when the object is of another kind.
template <class T>
T* as(Object* o) {
    return dynamic_cast<T*>(o);
}
/// From a temporary strong reference the cast keeps the object alive.
template <class T, class U>
Strong<T> as(Strong<U>&& o) {
    return Strong<T>(dynamic_cast<T*>(o.get()));
}
template <class T, class U>
T* as(const Strong<U>& o OBJC_LIFETIMEBOUND) {
    return dynamic_cast<T*>(o.get());
}
template <class T, class U>
T* as(Arg<U> o) {
    return dynamic_cast<T*>(o.get());
}

} // namespace objc

using NSObject = objc::Object;
template <class T>
using Strong = objc::Strong<T>;
template <class T>
using Weak = objc::Weak<T>;
template <class T>
using Arg = objc::Arg<T>;
