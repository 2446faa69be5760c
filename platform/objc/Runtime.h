#pragma once
// The Objective-C runtime stand-in: classes and metaclasses registered by name,
// interned selectors, per-class method tables, typed message send, the hooking
// call, instance variables, associated objects and blocks.
//
// A method implementation is a plain function `R f(Self* self, SEL cmd, A...)`.
// Its C++ signature is recorded when it is registered; a send checks that the
// caller's signature is the same one (object pointers of any class count as
// `id`), so a mismatch raises NSInvalidArgumentException instead of corrupting
// memory.

#include "platform/objc/Object.h"

#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

struct objc_selector {
    std::string name;
};

namespace objc {
struct Method;
struct MethodCache;
struct Ivar;
using Factory = Object* (*)();
} // namespace objc

/// A class object. Its isa is its metaclass; a metaclass's isa is the root
/// metaclass. The fields belong to the runtime.
struct objc_class final : objc::Object {
    std::string name;
    Class super = nullptr;
    bool meta = false;
    bool registered = false;
    objc::Factory factory = nullptr;
    std::map<SEL, objc::Method*> methods;  // own methods; entries are never freed
    std::vector<objc::Ivar*> ivars;         // own ivars, declaration order
    std::vector<Class> subclasses;          // direct subclasses, registered or not
    std::atomic<const objc::MethodCache*> cache{nullptr};
    /// Goes up after every change that can alter what a send to an instance
    /// finds: a method of this class or of a superclass added, replaced or
    /// hooked. What a send site learnt about the class holds only while it
    /// stays the same.
    std::atomic<uint64_t> generation{0};
};

namespace objc {

// ---------------------------------------------------------------------------
// Signatures: C++ types as the runtime sees them.

template <class T>
struct NormImpl {
    using type = T;
};
template <class T>
inline constexpr bool kIsCompleteOrNotAClass = !std::is_class_v<T> || requires { sizeof(T); };

/// A pointer to a class that is only declared can't be told apart from a
/// non-object pointer, and the send would then fail its signature check at
/// run time; refuse it at compile time instead.
template <class T>
struct NormImpl<T*> {
    static_assert(kIsCompleteOrNotAClass<T>,
                  "a message argument or result points to an incomplete class: include its header");
    using type = std::conditional_t<std::is_convertible_v<T*, const Object*>, Object*, T*>;
};
template <class T>
struct NormImpl<Strong<T>> {
    using type = Strong<Object>;
};
/// A borrowed argument travels as the pointer it holds.
template <class T>
struct NormImpl<Arg<T>> {
    using type = typename NormImpl<T*>::type;
};
template <>
struct NormImpl<std::nullptr_t> {
    using type = Object*;
};
/// The type the runtime records for a parameter or result: references and
/// qualifiers dropped, every object pointer as `id`.
template <class T>
struct Norm {
    using type = typename NormImpl<std::remove_cvref_t<T>>::type;
};
template <class T>
using Norm_t = typename Norm<T>::type;

/// The type a signature records for an argument: an owning reference is
/// passed as the object it names, so it counts as `id` as a pointer does.
template <class T>
using ArgNorm_t = std::conditional_t<std::is_same_v<Norm_t<T>, Strong<Object>>, Object*, Norm_t<T>>;

template <class T>
inline constexpr bool kIsObjectPtr = std::is_same_v<Norm_t<T>, Object*>;
/// The class that an object pointer or a borrowed argument points to.
template <class T>
struct PointeeImpl {
    using type = std::remove_pointer_t<T>;
};
template <class T>
struct PointeeImpl<Arg<T>> {
    using type = T;
};
template <class T>
using Pointee_t = typename PointeeImpl<std::remove_cvref_t<T>>::type;
template <class T>
inline constexpr bool kIsStrong = std::is_same_v<Norm_t<T>, Strong<Object>>;

/// Type encoding of a C++ type, as in "v@:@". Structs get theirs by
/// specialising TypeEncoding (CoreGraphics does it for CGRect and friends).
template <class T>
struct TypeEncoding {
    static std::string get() {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_void_v<U>) return "v";
        else if constexpr (std::is_same_v<U, bool>) return "B";
        else if constexpr (std::is_same_v<U, SEL>) return ":";
        else if constexpr (std::is_same_v<U, Class>) return "#";
        else if constexpr (kIsObjectPtr<U> || kIsStrong<U>) return "@";
        else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>) return "c";
        else if constexpr (std::is_same_v<U, unsigned char>) return "C";
        else if constexpr (std::is_same_v<U, short>) return "s";
        else if constexpr (std::is_same_v<U, unsigned short>) return "S";
        else if constexpr (std::is_same_v<U, int>) return "i";
        else if constexpr (std::is_same_v<U, unsigned int>) return "I";
        else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) return "q";
        else if constexpr (std::is_same_v<U, unsigned long> || std::is_same_v<U, unsigned long long>) return "Q";
        else if constexpr (std::is_same_v<U, float>) return "f";
        else if constexpr (std::is_same_v<U, double>) return "d";
        else if constexpr (std::is_enum_v<U>) return TypeEncoding<std::underlying_type_t<U>>::get();
        else if constexpr (std::is_pointer_v<U>) return "^v";
        else return "?";
    }
};

// ---------------------------------------------------------------------------
// Boxing: scalars and structs to objects and back, for key-value coding,
// performSelector, target/action and instance-variable scans. Implemented by
// Foundation (NSNumber, NSValue).

Strong<Object> boxBool(bool v);
Strong<Object> boxInt64(long long v);
Strong<Object> boxUInt64(unsigned long long v);
Strong<Object> boxDouble(double v);
Strong<Object> boxBytes(const std::string& encoding, const void* bytes, size_t size);
bool unboxBool(Object* o);
long long unboxInt64(Arg<Object> o);
unsigned long long unboxUInt64(Object* o);
double unboxDouble(Object* o);
/// Copies an NSValue's bytes; raises when the object holds another type.
void unboxBytes(Object* o, const std::string& encoding, void* bytes, size_t size);

[[noreturn]] void raiseTypeMismatch(const char* what, const std::string& detail);

template <class T>
struct Boxing {
    using U = std::remove_cvref_t<T>;
    static constexpr bool kSupported =
        kIsObjectPtr<U> || kIsStrong<U> || std::is_arithmetic_v<U> || std::is_enum_v<U> ||
        (std::is_trivially_copyable_v<U> && !std::is_pointer_v<U> && !std::is_void_v<U>);

    static Strong<Object> box(const U& v) {
        if constexpr (kIsObjectPtr<U>) return Strong<Object>(static_cast<Object*>(v));
        else if constexpr (kIsStrong<U>) return Strong<Object>(v.get());
        else if constexpr (std::is_same_v<U, bool>) return boxBool(v);
        else if constexpr (std::is_enum_v<U>) return boxInt64(static_cast<long long>(v));
        else if constexpr (std::is_floating_point_v<U>) return boxDouble(v);
        else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) return boxInt64(v);
        else if constexpr (std::is_integral_v<U>) return boxUInt64(v);
        else return boxBytes(TypeEncoding<U>::get(), &v, sizeof(U));
    }
    static U unbox(Object* o) {
        if constexpr (kIsObjectPtr<U>) {
            if (!o) return nullptr;
            auto* p = dynamic_cast<Pointee_t<U>*>(o);
            if (!p) raiseTypeMismatch("argument", typeid(U).name());
            return p;
        } else if constexpr (kIsStrong<U>) {
            using E = std::remove_cvref_t<typename U::element_type>;
            if (!o) return nullptr;
            auto* p = dynamic_cast<E*>(o);
            if (!p) raiseTypeMismatch("argument", typeid(E).name());
            return U(p);
        } else if constexpr (std::is_same_v<U, bool>) return unboxBool(o);
        else if constexpr (std::is_enum_v<U>) return static_cast<U>(unboxInt64(o));
        else if constexpr (std::is_floating_point_v<U>) return static_cast<U>(unboxDouble(o));
        else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) return static_cast<U>(unboxInt64(o));
        else if constexpr (std::is_integral_v<U>) return static_cast<U>(unboxUInt64(o));
        else {
            U v{};
            unboxBytes(o, TypeEncoding<U>::get(), &v, sizeof(U));
            return v;
        }
    }
};

template <class T>
inline constexpr bool kBoxable = Boxing<T>::kSupported;
template <>
inline constexpr bool kBoxable<void> = true;

// ---------------------------------------------------------------------------
// Implementations.

using RawFn = void (*)();

/// One implementation with its recorded signature. Immutable once made.
struct Imp {
    RawFn raw = nullptr;       // the function as registered
    RawFn invoker = nullptr;   // calls raw with normalised arguments
    const std::type_info* sig = nullptr;  // normalised C++ signature
    std::string types;         // type encoding, e.g. "v@:@"
    /// Calls with boxed arguments and a boxed result (nil for void); null
    /// when some argument or the result cannot be boxed.
    Strong<Object> (*boxed)(const Imp&, Object* self, SEL cmd, std::span<Object* const> args) = nullptr;
    unsigned argCount = 0;     // arguments after self and _cmd
    /// Whether an object is of the receiver type the function was written for.
    bool (*acceptsSelf)(Object*) = nullptr;
    /// The last receiver class that passed `acceptsSelf`: every instance of a
    /// class shares its native type, so the check runs once per class.
    mutable std::atomic<Class> checkedClass{nullptr};

    Imp() = default;
    Imp(const Imp& o)
        : raw(o.raw), invoker(o.invoker), sig(o.sig), types(o.types), boxed(o.boxed), argCount(o.argCount),
          acceptsSelf(o.acceptsSelf) {}
    Imp& operator=(const Imp& o) {
        raw = o.raw; invoker = o.invoker; sig = o.sig; types = o.types; boxed = o.boxed;
        argCount = o.argCount; acceptsSelf = o.acceptsSelf;
        checkedClass.store(nullptr, std::memory_order_relaxed);
        return *this;
    }

    explicit operator bool() const { return raw != nullptr; }
    /// Raises unless `self` may be passed to this implementation.
    void checkSelf(Object* self) const {
        if (checkedClass.load(std::memory_order_relaxed) != self->isa()) [[unlikely]] checkSelfSlow(self);
    }
    [[gnu::noinline]] void checkSelfSlow(Object* self) const;
};

/// The receiver as the implementation's own type; `checkSelf` has vouched for it.
template <class S>
S selfCast(Object* self) {
    if constexpr (std::is_same_v<std::remove_cv_t<S>, Object*>) return self;
    else return static_cast<S>(self);
}

/// `dynamic_cast<T*>(o)` for an object that is not null. Each target type
/// remembers the last class of object for which the cast was the plain
/// static one, so that casting another instance of it skips the search of
/// the class hierarchy. Only an object that starts its complete object is
/// remembered: two objects of one class then have one layout.
template <class T>
[[gnu::noinline]] T* downcastSlow(Object* o, std::atomic<const std::type_info*>& accepted) {
    T* p = dynamic_cast<T*>(o);
    if (p && p == static_cast<T*>(o) && dynamic_cast<const void*>(o) == o)
        accepted.store(&typeid(*o), std::memory_order_relaxed);
    return p;
}

template <class T>
T* downcast(Object* o) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Object>) {
        return o;
    } else if constexpr (!std::is_base_of_v<Object, U> || !requires(Object* x) { static_cast<T*>(x); }) {
        return dynamic_cast<T*>(o);
    } else {
        static constinit std::atomic<const std::type_info*> s_accepted{nullptr};
        const std::type_info* accepted = s_accepted.load(std::memory_order_relaxed);
        const uintptr_t differs =
            (reinterpret_cast<uintptr_t>(&typeid(*o)) ^ reinterpret_cast<uintptr_t>(accepted)) |
            (reinterpret_cast<uintptr_t>(dynamic_cast<const void*>(o)) ^ reinterpret_cast<uintptr_t>(o));
        if (differs == 0) [[likely]] return static_cast<T*>(o);
        return downcastSlow<T>(o, s_accepted);
    }
}

/// How an argument of the normalised type N reaches an implementation's
/// invoker. An owning reference travels as the object it names, borrowed
/// from the caller, who holds it until the call returns.
template <class N>
using Pass_t = std::conditional_t<std::is_same_v<N, Strong<Object>>, Object*, N>;

template <class T>
decltype(auto) toNorm(T&& v) {
    using N = Norm_t<T>;
    if constexpr (std::is_same_v<N, Object*>) return static_cast<Object*>(v);
    else if constexpr (std::is_same_v<N, Strong<Object>>) return static_cast<Object*>(v.get());
    else return static_cast<N>(std::forward<T>(v));
}

/// Converts an argument or a result from its normalised form to the type
/// that the receiving side declared, raising when the object is of another
/// class. An owning result passes its reference on instead of taking one.
/// Objects come out by value even for a parameter declared as a reference, so
/// that the reference binds to a temporary that lasts for the call.
template <class To>
using FromNorm_t = std::conditional_t<kIsObjectPtr<std::remove_cvref_t<To>> || kIsStrong<std::remove_cvref_t<To>>,
                                      std::remove_cvref_t<To>, To>;

template <class To, class From>
FromNorm_t<To> fromNorm(From&& v) {
    using T = std::remove_cvref_t<To>;
    using F = std::remove_cvref_t<From>;
    if constexpr (kIsObjectPtr<T>) {
        Object* o = static_cast<Object*>(v);
        if (!o) return nullptr;
        auto* p = downcast<Pointee_t<T>>(o);
        if (!p) raiseTypeMismatch("object", typeid(T).name());
        return p;
    } else if constexpr (kIsStrong<T>) {
        using E = std::remove_cvref_t<typename T::element_type>;
        Object* o;
        if constexpr (std::is_same_v<F, Strong<Object>>) o = v.get();
        else o = static_cast<Object*>(v);
        if (!o) return T();
        E* p = downcast<E>(o);
        if (!p) raiseTypeMismatch("object", typeid(E).name());
        if constexpr (std::is_same_v<F, Strong<Object>> && !std::is_lvalue_reference_v<From>) {
            v.leak();
            return T::adopt(p);
        } else {
            return T(p);
        }
    } else {
        return std::forward<From>(v);
    }
}

template <class S>
bool fromNormCheck(Object* o) {
    using P = std::remove_cv_t<Pointee_t<S>>;
    if constexpr (std::is_same_v<P, Object>) return true;
    else return dynamic_cast<const P*>(o) != nullptr;
}

template <class F>
struct FnTraits;
template <class R, class S, class... A>
struct FnTraits<R (*)(S, SEL, A...)> {
    using Result = R;
    using Self = S;
    using NormSig = Norm_t<R>(ArgNorm_t<A>...);
    static constexpr unsigned kArgs = sizeof...(A);
};

template <class R, class S, class... A>
Imp makeImp(R (*fn)(S, SEL, A...)) {
    using NR = Norm_t<R>;
    Imp imp;
    imp.raw = reinterpret_cast<RawFn>(fn);
    imp.invoker = reinterpret_cast<RawFn>(+[](RawFn raw, Object* self, SEL cmd, Pass_t<Norm_t<A>>... a) -> NR {
        auto f = reinterpret_cast<R (*)(S, SEL, A...)>(raw);
        if constexpr (std::is_void_v<R>) {
            f(selfCast<S>(self), cmd, fromNorm<A>(std::move(a))...);
        } else {
            return NR(f(selfCast<S>(self), cmd, fromNorm<A>(std::move(a))...));
        }
    });
    imp.sig = &typeid(NR(ArgNorm_t<A>...));
    imp.acceptsSelf = +[](Object* o) -> bool { return fromNormCheck<S>(o); };
    imp.types = TypeEncoding<R>::get() + "@:" + (std::string() + ... + TypeEncoding<A>::get());
    imp.argCount = sizeof...(A);
    constexpr bool boxable = (kBoxable<A> && ...) && kBoxable<R>;
    if constexpr (boxable) {
        imp.boxed = +[](const Imp& self_imp, Object* self, SEL cmd, std::span<Object* const> args) -> Strong<Object> {
            if (args.size() != sizeof...(A)) raiseTypeMismatch("argument count", self_imp.types);
            auto f = reinterpret_cast<R (*)(S, SEL, A...)>(self_imp.raw);
            size_t i = 0;
            auto next = [&]<class T>() { return Boxing<T>::unbox(args[i++]); };
            (void)next;
            // Braced initialisation keeps the arguments in order.
            struct Call {
                static Strong<Object> run(R (*f)(S, SEL, A...), S s, SEL c, std::remove_cvref_t<A>... v) {
                    if constexpr (std::is_void_v<R>) { f(s, c, std::move(v)...); return nullptr; }
                    else return Boxing<R>::box(f(s, c, std::move(v)...));
                }
            };
            std::tuple<std::remove_cvref_t<A>...> values{next.template operator()<A>()...};
            return std::apply([&](auto&&... v) { return Call::run(f, fromNorm<S>(self), cmd, std::move(v)...); }, std::move(values));
        };
    }
    return imp;
}

// ---------------------------------------------------------------------------
// Classes, selectors, methods.

struct Method;
struct Ivar;

SEL sel_registerName(const char* name);
const char* sel_getName(SEL sel);

Class objc_getClass(const char* name);
Class objc_lookUpClass(const char* name);
Class object_getClass(const Object* obj);
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
bool class_isMetaClass(Class cls);
/// A new class (and metaclass) under `super`; instances are made by the
/// superclass's native factory. Null when the name is taken.
Class objc_allocateClassPair(Class super, const char* name, size_t extraBytes = 0);
void objc_registerClassPair(Class cls);
/// Every registered class, sorted by name.
std::vector<Class> objc_copyClassList();

/// Adds a method; never replaces one that the class itself already has
/// (answers false then). `types` must agree with the function's signature.
template <class F>
bool class_addMethod(Class cls, SEL sel, F fn, const char* types = nullptr);
bool class_addMethodImp(Class cls, SEL sel, const Imp& imp, const char* types);
/// Replaces the class's own method (or adds it); answers the previous one.
Imp class_replaceMethodImp(Class cls, SEL sel, const Imp& imp);
/// The implementation a send to an instance of `cls` would run, or an empty one.
Imp class_getMethodImp(Class cls, SEL sel);
/// Only methods the class itself declares, in selector name order.
std::vector<SEL> class_copyMethodList(Class cls);
bool class_respondsToSelector(Class cls, SEL sel);
/// The method's type encoding or null.
const char* method_getTypeEncoding(Class cls, SEL sel);

bool class_isSubclassOf(Class cls, Class ancestor);
bool object_isKindOfClass(const Object* obj, Class cls);
bool object_isMemberOfClass(const Object* obj, Class cls);
/// Makes an instance through the class's native factory and sets its isa.
/// Null for a class without a factory.
Strong<Object> class_createInstance(Class cls);

/// A flattened, immutable lookup table of one class (own and inherited
/// methods). A change to a class's methods drops the tables of that class and
/// of its subclasses, and no others; the next send rebuilds them.
struct MethodCache {
    struct Entry {
        SEL sel;
        const Imp* imp;
    };
    size_t mask;
    Entry entries[1];  // mask + 1 entries, allocated with the table
};

inline size_t selectorHash(SEL sel) { return static_cast<size_t>(reinterpret_cast<uintptr_t>(sel) >> 4); }

const Imp* lookupImpSlow(Class cls, SEL sel);

/// The fast dispatch path: a cached lookup up the class chain.
inline const Imp* lookupImp(Class cls, SEL sel) {
    if (!cls) return nullptr;
    const MethodCache* cache = cls->cache.load(std::memory_order_acquire);
    if (!cache) [[unlikely]] return lookupImpSlow(cls, sel);
    for (size_t i = selectorHash(sel) & cache->mask;; i = (i + 1) & cache->mask) {
        const MethodCache::Entry& e = cache->entries[i];
        if (e.sel == sel) return e.imp;
        if (!e.sel) return nullptr;
    }
}

[[noreturn]] void raiseUnrecognizedSelector(const Object* self, SEL sel);
[[noreturn]] void raiseBadSignature(const Object* self, SEL sel, const Imp& imp, const std::type_info& wanted);
/// The same signature may have two type_info objects (one per library);
/// compares them by name and raises when they really differ.
[[gnu::noinline]] void checkSignatureSlow(const Object* self, SEL sel, const Imp& imp, const std::type_info& wanted);

/// Forwarding for a selector the class doesn't implement: the target that
/// `forwardingTargetForSelector:` names, or null when the class swallows the
/// message (`forwardInvocation:`); raises when neither applies.
Strong<Object> forwardingTargetOrSwallow(Object* self, SEL sel, bool* swallowed);

/// Calls an implementation whose signature and receiver type are already
/// known to fit.
template <class R, class... A>
inline R invokeChecked(RawFn invoker, RawFn raw, Object* self, SEL sel, A&&... args) {
    using NR = Norm_t<R>;
    auto inv = reinterpret_cast<NR (*)(RawFn, Object*, SEL, Pass_t<Norm_t<A>>...)>(invoker);
    if constexpr (std::is_void_v<R>) inv(raw, self, sel, toNorm(std::forward<A>(args))...);
    else return fromNorm<R>(inv(raw, self, sel, toNorm(std::forward<A>(args))...));
}

template <class R, class... A>
inline R invokeImp(const Imp& imp, Object* self, SEL sel, A&&... args) {
    using Sig = Norm_t<R>(ArgNorm_t<A>...);
    if (imp.sig != &typeid(Sig)) [[unlikely]] checkSignatureSlow(self, sel, imp, typeid(Sig));
    imp.checkSelf(self);
    return invokeChecked<R>(imp.invoker, imp.raw, self, sel, std::forward<A>(args)...);
}

template <class R, class... A>
[[gnu::noinline]] R sendForwarded(Object* obj, SEL sel, A&&... args);

// ---------------------------------------------------------------------------
// Send sites: each `send` call site remembers what it last sent to.

/// One receiver class and selector that a send site has seen, with the
/// implementation it found. The site checked that implementation's signature
/// against its own and the class's instances as receivers. It holds while the
/// receiver class's generation is the one it was learnt in: every class that
/// the look-up could have searched is the receiver's class or a superclass of
/// it, and a change to any of them moves the receiver's generation on.
struct SiteTarget {
    uint64_t generation;
    Class receiver;
    Class from;  // the receiver's class, or for a send to super the class whose superclass was searched
    SEL sel;
    RawFn invoker;
    RawFn raw;
    const Imp* imp;
};

/// What a send site knows. Immutable once published, so that a sender on
/// any thread sees a whole one; a site that learns more publishes a new one.
/// Replaced entries are never freed.
struct SiteEntry {
    static constexpr unsigned kCapacity = 4;
    unsigned count;
    SiteTarget targets[kCapacity];  // the first one is tried inline
};

/// Matches no receiver: what a site knows before its first send.
extern const SiteEntry kEmptySiteEntry;

struct SendSite {
    std::atomic<const SiteEntry*> entry;
};

/// The out-of-line part of a send through a site whose first target did not
/// match: tries the others, then looks the method up, checks it as a plain
/// send does (raising on a signature or receiver mismatch) and records it
/// while the site has room. Null when the class has no implementation.
[[gnu::noinline]] const Imp* siteMiss(SendSite& site, Object* obj, SEL sel, const std::type_info& sig);
/// The same for a send to the superclass of `cls`; raises when no class
/// above `cls` implements `sel`.
[[gnu::noinline]] const Imp* siteMissSuper(SendSite& site, Object* obj, Class cls, SEL sel, const std::type_info& sig);
/// The same for a look-up that starts at `from`; null when nothing from
/// there up implements `sel`.
[[gnu::noinline]] const Imp* siteMissFrom(SendSite& site, Object* obj, Class from, SEL sel, const std::type_info& sig);

/// A send without a site: looks up and checks on every call.
template <class R = void, class... A>
inline R sendUncached(const Object* self, SEL sel, A&&... args) {
    Object* obj = const_cast<Object*>(self);
    if (!obj) [[unlikely]] return R();
    const Imp* imp = lookupImp(obj->isa(), sel);
    if (!imp) [[unlikely]] return sendForwarded<R>(obj, sel, std::forward<A>(args)...);
    return invokeImp<R>(*imp, obj, sel, std::forward<A>(args)...);
}

/// Sends `sel` to `self` with the caller's argument types. A nil receiver
/// answers a zero value, as in Objective-C.
///
/// `Site` is a distinct type at every call site, which gives each one its own
/// cache: a send that finds the receiver's class and the selector of its last
/// look-up, with no method change to that class or above it since, calls the
/// implementation at once.
template <class R = void, class Site = decltype([] {}), class... A>
inline R send(const Object* self, SEL sel, A&&... args) {
    static constinit SendSite s_site{&kEmptySiteEntry};
    Object* obj = const_cast<Object*>(self);
    if (!obj) [[unlikely]] return R();
    const SiteEntry* e = s_site.entry.load(std::memory_order_acquire);
    const SiteTarget& t = e->targets[0];
    Class cls = obj->isa();
    // One test for all three: a hit then takes a single branch, which is
    // what makes the difference on this path.
    const uint64_t differs = (t.generation ^ cls->generation.load(std::memory_order_relaxed)) |
                             (reinterpret_cast<uintptr_t>(t.receiver) ^ reinterpret_cast<uintptr_t>(cls)) |
                             (reinterpret_cast<uintptr_t>(t.sel) ^ reinterpret_cast<uintptr_t>(sel));
    if (differs == 0) [[likely]] return invokeChecked<R>(t.invoker, t.raw, obj, sel, std::forward<A>(args)...);
    using Sig = Norm_t<R>(ArgNorm_t<A>...);
    const Imp* imp = siteMiss(s_site, obj, sel, typeid(Sig));
    if (!imp) [[unlikely]] return sendForwarded<R>(obj, sel, std::forward<A>(args)...);
    return invokeChecked<R>(imp->invoker, imp->raw, obj, sel, std::forward<A>(args)...);
}

template <class R, class... A>
R sendForwarded(Object* obj, SEL sel, A&&... args) {
    bool swallowed = false;
    Strong<Object> target = forwardingTargetOrSwallow(obj, sel, &swallowed);
    if (swallowed) return R();
    return sendUncached<R>(target.get(), sel, std::forward<A>(args)...);
}

/// An argument converted to the type P of an explicit signature. An owning
/// reference that the caller made for the call is read where it is named
/// here; it lives until the caller's statement ends, after the send.
template <class P, class A>
decltype(auto) msgArg(A&& a) {
    if constexpr (kIsStrong<A> && std::is_pointer_v<P>) return static_cast<P>(a);
    else return static_cast<P>(std::forward<A>(a));
}

/// Sends with an explicit signature, converting the arguments to it first.
template <class F>
struct Msg;
template <class R, class... P>
struct Msg<R(P...)> {
    template <class Site = decltype([] {}), class... A>
    static R send(const Object* self, SEL sel, A&&... args) {
        return objc::send<R, Site>(self, sel, msgArg<P>(std::forward<A>(args))...);
    }
};
template <class F, class Site = decltype([] {}), class... A>
decltype(auto) msg(const Object* self, SEL sel, A&&... args) {
    return Msg<F>::template send<Site>(self, sel, std::forward<A>(args)...);
}

/// Sends to the implementation above `cls` (the class whose method is
/// running), as `[super ...]` does.
template <class R = void, class Site = decltype([] {}), class... A>
R sendSuper(const Object* self, Class cls, SEL sel, A&&... args) {
    static constinit SendSite s_site{&kEmptySiteEntry};
    Object* obj = const_cast<Object*>(self);
    if (!obj) return R();
    const SiteEntry* e = s_site.entry.load(std::memory_order_acquire);
    const SiteTarget& t = e->targets[0];
    Class receiver = obj->isa();
    const uint64_t differs = (t.generation ^ receiver->generation.load(std::memory_order_relaxed)) |
                             (reinterpret_cast<uintptr_t>(t.receiver) ^ reinterpret_cast<uintptr_t>(receiver)) |
                             (reinterpret_cast<uintptr_t>(t.from) ^ reinterpret_cast<uintptr_t>(cls)) |
                             (reinterpret_cast<uintptr_t>(t.sel) ^ reinterpret_cast<uintptr_t>(sel));
    if (differs == 0) [[likely]] return invokeChecked<R>(t.invoker, t.raw, obj, sel, std::forward<A>(args)...);
    using Sig = Norm_t<R>(ArgNorm_t<A>...);
    const Imp* imp = siteMissSuper(s_site, obj, cls, sel, typeid(Sig));
    return invokeChecked<R>(imp->invoker, imp->raw, obj, sel, std::forward<A>(args)...);
}

/// Calls with boxed arguments, for performSelector and target/action.
/// Raises for an unknown selector or an implementation that can't be boxed.
Strong<Object> sendBoxed(Object* self, SEL sel, std::span<Object* const> args);

bool respondsToSelector(const Object* obj, SEL sel);

template <class F>
bool class_addMethod(Class cls, SEL sel, F fn, const char* types) {
    if (!cls) return false;
    return class_addMethodImp(cls, sel, makeImp(fn), types);
}

// ---------------------------------------------------------------------------
// Hooking.

/// The slot of one hook: the implementation that was there before. For a
/// method that the hooked class only inherited, it calls the superclass's
/// implementation as it is when called, so a later hook there is reached.
class OriginalSlot {
public:
    bool filled() const { return m_filled; }
    explicit operator bool() const { return m_filled; }
    /// The implementation to run now (null when the slot is empty).
    const Imp* current() const;
    const Imp* currentFast() const {
        if (m_own) [[likely]] return &m_own;
        return current();
    }
    void fill(const Imp& own, Class inheritedFrom, SEL sel);

protected:
    /// The class's own previous method; empty for an inherited one.
    const Imp& own() const { return m_own; }
    /// For an inherited method: what the superclass answers now for `obj`,
    /// checked against `sig`. The slot keeps a send site of its own for it.
    const Imp* inherited(Object* obj, const std::type_info& sig) const {
        const SiteEntry* e = m_site.entry.load(std::memory_order_acquire);
        const SiteTarget& t = e->targets[0];
        Class receiver = obj->isa();
        const uint64_t differs = (t.generation ^ receiver->generation.load(std::memory_order_relaxed)) |
                                 (reinterpret_cast<uintptr_t>(t.receiver) ^ reinterpret_cast<uintptr_t>(receiver)) |
                                 (reinterpret_cast<uintptr_t>(t.from) ^ reinterpret_cast<uintptr_t>(m_super)) |
                                 (reinterpret_cast<uintptr_t>(t.sel) ^ reinterpret_cast<uintptr_t>(m_sel));
        if (differs == 0) [[likely]] return t.imp;
        return siteMissFrom(m_site, obj, m_super, m_sel, sig);
    }

private:
    Imp m_own;                    // the class's own previous method, if it had one
    Class m_super = nullptr;      // otherwise: look up from here at call time
    SEL m_sel = nullptr;
    bool m_filled = false;
    mutable SendSite m_site{&kEmptySiteEntry};
};

template <class F>
class Original;

template <class R, class... A>
class Original<R(A...)> : public OriginalSlot {
public:
    using Signature = Norm_t<R>(ArgNorm_t<A>...);

    template <class... B>
    R operator()(const Object* self, SEL cmd, B&&... args) const {
        Object* obj = const_cast<Object*>(self);
        // The usual case, a hook on the class's own method called again with a
        // receiver of the class it last checked, takes a single test.
        if (obj) [[likely]] {
            const Imp& mine = own();
            const uintptr_t differs =
                (reinterpret_cast<uintptr_t>(mine.sig) ^ reinterpret_cast<uintptr_t>(&typeid(Signature))) |
                (reinterpret_cast<uintptr_t>(mine.checkedClass.load(std::memory_order_relaxed)) ^
                 reinterpret_cast<uintptr_t>(obj->isa()));
            if (differs == 0) [[likely]]
                return invokeChecked<R>(mine.invoker, mine.raw, obj, cmd, msgArg<A>(std::forward<B>(args))...);
        }
        return callChecking(obj, cmd, msgArg<A>(std::forward<B>(args))...);
    }

private:
    /// Out of line, so that the test above needs no stack frame.
    [[gnu::noinline]] R callChecking(Object* obj, SEL cmd, A... args) const {
        if (!obj || !filled()) return R();
        if (own()) return invokeImp<R>(own(), obj, cmd, std::forward<A>(args)...);
        const Imp* imp = inherited(obj, typeid(Signature));
        if (!imp) return R();
        return invokeChecked<R>(imp->invoker, imp->raw, obj, cmd, std::forward<A>(args)...);
    }
};

/// Installs `replacement` for `sel` on `cls` and fills `slot` with the
/// previous implementation before the replacement can be reached. A null
/// class, or a selector that no class in the chain implements, leaves
/// everything as it is. The replacement's signature must match the method's.
bool hookMessage(Class cls, SEL sel, const Imp& replacement, OriginalSlot* slot, const std::type_info& slotSig);

} // namespace objc

template <class F, class R, class... A>
void MSHookMessageEx(Class cls, SEL sel, F replacement, objc::Original<R(A...)>* slot) {
    using Traits = objc::FnTraits<F>;
    static_assert(std::is_same_v<typename Traits::NormSig, typename objc::Original<R(A...)>::Signature>,
                  "the hook and its slot must have the same signature");
    objc::hookMessage(cls, sel, objc::makeImp(replacement), slot, typeid(typename objc::Original<R(A...)>::Signature));
}

namespace objc {

// ---------------------------------------------------------------------------
// Instance variables.

struct Ivar {
    std::string name;
    std::string types;  // type encoding: "@", "i", "q", "d", "B", "{CGRect=...}"
    bool isObject = false;
    bool isWeak = false;
    virtual ~Ivar() = default;
    /// The value, boxed for scalars.
    virtual Strong<Object> get(Object* obj) const = 0;
    /// Sets from an object (unboxed for scalars); raises on a wrong type.
    virtual void set(Object* obj, Object* value) const = 0;
    /// The object that an object-typed variable holds, without taking a
    /// reference: the variable owns it (strong) or someone else does (weak,
    /// unretained); null for a scalar or a weak value that is gone.
    virtual Object* borrow(Object* obj) const = 0;
};

template <class C, class M>
struct MemberIvar final : Ivar {
    M C::*member;
    C* owner(Object* obj) const {
        auto* c = dynamic_cast<C*>(obj);
        if (!c) raiseTypeMismatch("instance variable owner", name);
        return c;
    }
    Strong<Object> get(Object* obj) const override {
        C* c = owner(obj);
        if constexpr (requires { (c->*member).lock(); }) return Strong<Object>((c->*member).lock());
        else return Boxing<M>::box(c->*member);
    }
    void set(Object* obj, Object* value) const override {
        C* c = owner(obj);
        if constexpr (requires { (c->*member).lock(); }) {
            using E = typename decltype((c->*member).lock())::element_type;
            if (value && !dynamic_cast<E*>(value)) raiseTypeMismatch("instance variable", name);
            c->*member = static_cast<E*>(value);
        } else {
            c->*member = Boxing<M>::unbox(value);
        }
    }
    Object* borrow(Object* obj) const override {
        C* c = owner(obj);
        if constexpr (requires { (c->*member).borrow(); }) return (c->*member).borrow();
        else if constexpr (kIsStrong<M>) return (c->*member).get();
        else if constexpr (kIsObjectPtr<M>) return static_cast<Object*>(c->*member);
        else return nullptr;
    }
};

void class_addIvarRecord(Class cls, Ivar* ivar);

/// Declares a member as an instance variable of `cls` under `name`.
template <class C, class M>
bool class_addIvar(Class cls, const char* name, M C::*member) {
    if (!cls) return false;
    auto* iv = new MemberIvar<C, M>();
    iv->name = name;
    iv->member = member;
    if constexpr (requires(C* c) { (c->*member).lock(); }) {
        iv->types = "@";
        iv->isObject = true;
        iv->isWeak = true;
    } else {
        iv->types = TypeEncoding<M>::get();
        iv->isObject = kIsObjectPtr<M> || kIsStrong<M>;
    }
    class_addIvarRecord(cls, iv);
    return true;
}

/// Looks an instance variable up the class chain.
const Ivar* class_getInstanceVariable(Class cls, const char* name);
/// The class's own instance variables in declaration order.
std::vector<const Ivar*> class_copyIvarList(Class cls);
inline const char* ivar_getName(const Ivar* iv) { return iv ? iv->name.c_str() : nullptr; }
inline const char* ivar_getTypeEncoding(const Ivar* iv) { return iv ? iv->types.c_str() : nullptr; }
/// The object in an object-typed instance variable (borrowed; null otherwise).
Object* object_getIvar(Object* obj, const Ivar* iv);
void object_setIvar(Object* obj, const Ivar* iv, Object* value);

// ---------------------------------------------------------------------------
// Associated objects.

enum class AssociationPolicy {
    Assign,  // held weakly: reads nil once the value is gone
    RetainNonatomic,
    CopyNonatomic,
    Retain,
    Copy,
};

/// Keys are addresses (of static bytes, or of C strings).
void objc_setAssociatedObject(Object* obj, const void* key, Arg<Object> value, AssociationPolicy policy);
/// Borrowed; the association keeps it alive (or it is nil).
Object* objc_getAssociatedObject(const Object* obj, const void* key);
void objc_removeAssociatedObjects(Object* obj);

// ---------------------------------------------------------------------------
// Blocks: callables stored as objects.

class BlockBase : public Object {
public:
    static Class class_();
};

template <class F>
class Block;
template <class R, class... A>
class Block<R(A...)> final : public BlockBase {
public:
    explicit Block(std::function<R(A...)> fn) : m_fn(std::move(fn)) { setIsa(BlockBase::class_()); }
    R operator()(A... args) const { return m_fn(std::forward<A>(args)...); }
    const std::function<R(A...)>& function() const { return m_fn; }

private:
    std::function<R(A...)> m_fn;
};

template <class F, class Fn>
Strong<Block<F>> makeBlock(Fn&& fn) {
    return Strong<Block<F>>::adopt(new Block<F>(std::function<F>(std::forward<Fn>(fn))));
}

/// Calls an object if it is a block of that signature; false otherwise.
template <class F, class... A>
bool callBlock(Object* o, A&&... args) {
    auto* b = dynamic_cast<Block<F>*>(o);
    if (!b) return false;
    (*b)(std::forward<A>(args)...);
    return true;
}

// ---------------------------------------------------------------------------
// Native classes.

/// Registers (once) the runtime class of a native C++ class.
Class registerNativeClass(const char* name, Class super, Factory factory, void (*setup)(Class));
void class_setFactory(Class cls, Factory factory);
/// Adds the root class's methods; defined by Foundation.
void setupRootClass(Class cls);

/// A forwarding proxy root (NSProxy): no methods of its own beyond
/// `respondsToSelector:`, which asks the forwarding target.
class NSProxy : public Object {
public:
    static Class class_();
};

} // namespace objc

using objc::Original;
using NSProxy = objc::NSProxy;

/// Interned selector, cached per call site.
#define SEL_(name) ([]() -> SEL { static const SEL s_sel = ::objc::sel_registerName(name); return s_sel; }())

/// Declares the runtime class of a native class. Put it first in the class body.
#define OBJC_CLASS(Name)                                                    \
public:                                                                     \
    static Class class_();                                                  \
                                                                            \
private:                                                                    \
    [[no_unique_address]] ::objc::IsaSetter m_isaSetter_##Name{this, Name::class_()}; \
    static void objcSetupClass(Class cls); /* the block of OBJC_CLASS_IMPL */ \
                                                                            \
public:

namespace objc::detail {
template <class T>
Object* defaultFactory() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) return new T();
    else return nullptr;
}
} // namespace objc::detail

/// Defines the runtime class of a native class in its .cpp file, registered at
/// load time. The block after it is the setup, which receives `Class cls` and
/// adds methods and instance variables; it is a static member of the class, so
/// it may name private members (`&Name::m_state` for an instance variable).
#define OBJC_CLASS_IMPL(Name, Super) OBJC_CLASS_IMPL_NAMED(Name, #Name, Super)

/// The same, for a class whose run-time name differs from its C++ name.
#define OBJC_CLASS_IMPL_NAMED(Name, RuntimeName, Super)                          \
    Class Name::class_() {                                                       \
        static const Class s_cls = ::objc::registerNativeClass(                  \
            RuntimeName, Super::class_(), &::objc::detail::defaultFactory<Name>, &Name::objcSetupClass); \
        return s_cls;                                                            \
    }                                                                            \
    [[maybe_unused]] static const Class Name##_registered = Name::class_();      \
    void Name::objcSetupClass([[maybe_unused]] Class cls)

/// The same, with the setup a static member of `Impl`: the struct, befriended
/// by the class, whose static members are the class's registered bodies and
/// their helpers. The setup names them unqualified, and they reach the
/// class's private state. `Impl` declares `static void Name_setupClass(Class)`.
#define OBJC_CLASS_IMPL_WITH(Name, Super, Impl) OBJC_CLASS_IMPL_NAMED_WITH(Name, #Name, Super, Impl)

#define OBJC_CLASS_IMPL_NAMED_WITH(Name, RuntimeName, Super, Impl)               \
    Class Name::class_() {                                                       \
        static const Class s_cls = ::objc::registerNativeClass(                  \
            RuntimeName, Super::class_(), &::objc::detail::defaultFactory<Name>, &Impl::Name##_setupClass); \
        return s_cls;                                                            \
    }                                                                            \
    [[maybe_unused]] static const Class Name##_registered = Name::class_();      \
    void Impl::Name##_setupClass([[maybe_unused]] Class cls)
