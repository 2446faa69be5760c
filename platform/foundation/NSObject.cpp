// The root class's methods and key-value coding.

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"

#include <cstdio>

namespace {

// Drops the low four address bits, so 0x1230 gives 0x123. This agrees with the identity test in
// Root_isEqual; a class that overrides isEqual: must override hash too, so that equal objects hash
// alike.
NSUInteger Root_hash(NSObject* self, SEL) { return static_cast<NSUInteger>(reinterpret_cast<uintptr_t>(self) >> 4); }
bool Root_isEqual(NSObject* self, SEL, NSObject* other) { return self == other; }
Class Root_class(NSObject* self, SEL) {
    // A class object answers itself, an instance its class.
    return objc::class_isMetaClass(self->isa()) ? static_cast<Class>(self) : self->isa();
}
bool Root_isKindOfClass(NSObject* self, SEL, Class cls) { return objc::object_isKindOfClass(self, cls); }
bool Root_isMemberOfClass(NSObject* self, SEL, Class cls) { return objc::object_isMemberOfClass(self, cls); }
bool Root_respondsToSelector(NSObject* self, SEL, SEL sel) { return objc::lookupImp(self->isa(), sel) != nullptr; }
// Copying answers the receiver itself, which suits immutable objects only. A class with mutable
// state needs its own copy, or both holders see each other's changes.
Strong<NSObject> Root_copy(NSObject* self, SEL) { return Strong<NSObject>(self); }
Strong<NSObject> Root_init(NSObject* self, SEL) { return Strong<NSObject>(self); }
Strong<NSString> Root_description(NSObject* self, SEL) {
    // A class object describes itself by its name, an instance as "<Name: 0x…>".
    if (objc::class_isMetaClass(self->isa())) return NSString::make(objc::class_getName(static_cast<Class>(self)));
    char buf[32];
    snprintf(buf, sizeof buf, "%p", static_cast<const void*>(self));
    return NSString::make(std::string("<") + objc::class_getName(self->isa()) + ": " + buf + ">");
}
Strong<NSObject> Root_new(NSObject* self, SEL) {
    // +new on a class object: a fresh instance, initialised.
    if (!objc::class_isMetaClass(self->isa())) return nullptr;
    Strong<NSObject> obj = objc::class_createInstance(static_cast<Class>(self));
    if (!obj) return nullptr;
    // Sent as a message so that a subclass's init runs. Its result is what the caller gets, so
    // init may answer another object or nil.
    return objc::send<Strong<NSObject>>(obj.get(), SEL_("init"));
}

// Changes an ASCII lower-case first letter only: "name" becomes "Name", while "URL", "_id" and an
// empty key come back as they are.
std::string capitalized(const std::string& key) {
    std::string k = key;
    if (!k.empty() && k[0] >= 'a' && k[0] <= 'z') k[0] = static_cast<char>(k[0] - 'a' + 'A');
    return k;
}

// Never returns, which is why kvcValueForKey can end with this call and no return statement. The
// setting flag only picks the selector named in the message.
[[noreturn]] void raiseUndefinedKey(const NSObject* self, const std::string& key, bool setting) {
    char buf[32];
    snprintf(buf, sizeof buf, "%p", static_cast<const void*>(self));
    NSException::raise(NSUndefinedKeyException, std::string("[<") + objc::class_getName(self->isa()) + " " + buf + "> " +
                                                    (setting ? "setValue:forUndefinedKey:" : "valueForUndefinedKey:") +
                                                    "]: this class is not key value coding-compliant for the key " + key + ".");
}

// The default answer to a nil value for a key whose accessor or instance
// variable holds a number or a struct, which nil cannot stand for.
void Root_setNilValueForKey(NSObject* self, SEL, NSString* key) {
    char buf[32];
    snprintf(buf, sizeof buf, "%p", static_cast<const void*>(self));
    // This is only the default: sendSetNilValueForKey goes through message dispatch, so a class
    // can register its own method and give nil a meaning, such as zero. A null key leaves the name
    // blank in the message.
    NSException::raise(NSInvalidArgumentException, std::string("[<") + objc::class_getName(self->isa()) + " " + buf +
                                                       "> setNilValueForKey]: could not set nil as the value for the key " +
                                                       (key ? key->str() : std::string()) + ".");
}

/// Where one type encoding ends, from `at`: a struct runs to its matching
/// brace, a pointer takes the type it points to.
size_t endOfEncoding(const std::string& types, size_t at) {
    // For "{P=dd}@:" the brace opened at 0 closes at 5, so the answer is 6. The depth count lets
    // "{R={P=dd}d}" run to its outer brace. An unclosed struct ends at the string's end, and a
    // start past the end is returned unchanged.
    if (at >= types.size()) return at;
    if (types[at] == '^') return endOfEncoding(types, at + 1);
    if (types[at] != '{') return at + 1;
    int depth = 0;
    for (size_t i = at; i < types.size(); ++i) {
        if (types[i] == '{') ++depth;
        else if (types[i] == '}' && --depth == 0) return i + 1;
    }
    return types.size();
}

/// Whether the one argument of a setter is an object (or a class), from its
/// type encoding: the result's encoding, then "@:", then the argument's.
bool setterTakesObject(const objc::Imp& imp) {
    // For "v@:@" the result ends at 1, and skipping "@:" gives index 3, an object. For "v@:q"
    // index 3 is 'q', so the setter takes no object. An encoding too short to hold an argument
    // also counts as no object.
    const size_t arg = endOfEncoding(imp.types, 0) + 2;
    return arg < imp.types.size() && (imp.types[arg] == '@' || imp.types[arg] == '#');
}

void sendSetNilValueForKey(objc::Object* self, const std::string& key) {
    Strong<NSString> name = NSString::make(key);
    objc::send<void>(self, SEL_("setNilValueForKey:"), name.get());
}

} // namespace

namespace objc {

// Installs the methods that classes inherit unless they override them. Root_class,
// Root_description and Root_new test for a metaclass because the receiver can be a class object as
// well as an instance.
void setupRootClass(Class cls) {
    class_addMethod(cls, SEL_("hash"), &Root_hash);
    class_addMethod(cls, SEL_("isEqual:"), &Root_isEqual);
    class_addMethod(cls, SEL_("class"), &Root_class);
    class_addMethod(cls, SEL_("isKindOfClass:"), &Root_isKindOfClass);
    class_addMethod(cls, SEL_("isMemberOfClass:"), &Root_isMemberOfClass);
    class_addMethod(cls, SEL_("respondsToSelector:"), &Root_respondsToSelector);
    class_addMethod(cls, SEL_("copy"), &Root_copy);
    class_addMethod(cls, SEL_("init"), &Root_init);
    class_addMethod(cls, SEL_("description"), &Root_description);
    // Bound straight to the root function, so a class that overrides only description keeps the
    // root text for debugDescription.
    class_addMethod(cls, SEL_("debugDescription"), &Root_description);
    class_addMethod(cls, SEL_("new"), &Root_new);
    class_addMethod(cls, SEL_("setNilValueForKey:"), &Root_setNilValueForKey);
}

} // namespace objc

Strong<NSString> objc::Object::description() const { return objc::send<Strong<NSString>>(this, SEL_("description")); }
NSUInteger objc::Object::hash() const { return objc::send<NSUInteger>(this, SEL_("hash")); }
bool objc::Object::isEqual(Arg<const Object> other) const {
    // An object equals itself without any message being sent, so an isEqual: override is not
    // consulted for that case.
    if (this == other) return true;
    return objc::send<bool>(this, SEL_("isEqual:"), const_cast<Object*>(other.get()));
}
Class objc::Object::getClass() const { return objc::send<Class>(this, SEL_("class")); }
bool objc::Object::isKindOfClass(Class cls) const { return objc::send<bool>(this, SEL_("isKindOfClass:"), cls); }
bool objc::Object::isMemberOfClass(Class cls) const { return objc::send<bool>(this, SEL_("isMemberOfClass:"), cls); }
bool objc::Object::respondsToSelector(SEL sel) const { return objc::respondsToSelector(this, sel); }
Strong<objc::Object> objc::Object::copy() const { return objc::send<Strong<Object>>(this, SEL_("copy")); }
// Unlike copy, mutableCopy gets no root method in setupRootClass, so a class has to supply its
// own.
Strong<objc::Object> objc::Object::mutableCopy() const { return objc::send<Strong<Object>>(this, SEL_("mutableCopy")); }

Strong<objc::Object> objc::Object::valueForKey(const std::string& key) const { return kvcValueForKey(key); }
void objc::Object::setValueForKey(Arg<Object> value, const std::string& key) { kvcSetValueForKey(value, key); }

Strong<objc::Object> objc::Object::kvcValueForKey(const std::string& key) const {
    Object* self = const_cast<Object*>(this);
    if (key.empty()) raiseUndefinedKey(this, key, false);
    const std::string cap = capitalized(key);
    // Accessor methods first, in the order key-value coding searches them.
    for (const std::string& name : {"get" + cap, key, "is" + cap, "_" + key}) {
        SEL sel = objc::sel_registerName(name.c_str());
        const objc::Imp* imp = objc::lookupImp(isa(), sel);
        // A method that takes arguments, or has no boxed form to turn its result into an object,
        // is passed over and the search goes on.
        if (imp && imp->argCount == 0 && imp->boxed) return imp->boxed(*imp, self, sel, {});
    }
    // Instance variables are reached only when no accessor fits. The order differs from the one
    // above: the underscored names come first, so _name wins over name.
    for (const std::string& name : {"_" + key, "_is" + cap, key, "is" + cap}) {
        if (const objc::Ivar* iv = objc::class_getInstanceVariable(isa(), name.c_str())) return iv->get(self);
    }
    raiseUndefinedKey(this, key, false);
}

void objc::Object::kvcSetValueForKey(Object* value, const std::string& key) {
    if (key.empty()) raiseUndefinedKey(this, key, true);
    const std::string cap = capitalized(key);
    for (const std::string& name : {"set" + cap + ":", "_set" + cap + ":"}) {
        SEL sel = objc::sel_registerName(name.c_str());
        const objc::Imp* imp = objc::lookupImp(isa(), sel);
        if (imp && imp->argCount == 1 && imp->boxed) {
            // Nil cannot be unboxed into a number or struct. Setting nil for "count" with a setter
            // encoded "v@:q" therefore sends setNilValueForKey: and leaves the setter uncalled.
            if (!value && !setterTakesObject(*imp)) return sendSetNilValueForKey(this, key);
            Object* args[1] = {value};
            imp->boxed(*imp, this, sel, std::span<Object* const>(args, 1));
            return;
        }
    }
    for (const std::string& name : {"_" + key, "_is" + cap, key, "is" + cap}) {
        if (const objc::Ivar* iv = objc::class_getInstanceVariable(isa(), name.c_str())) {
            // The same rule applies to direct storage: nil is written only to an instance variable
            // that holds an object.
            if (!value && !iv->isObject) return sendSetNilValueForKey(this, key);
            iv->set(this, value);
            return;
        }
    }
    raiseUndefinedKey(this, key, true);
}

// Walks one key at a time. For "user.name" the dot is at 4, so the first key is "user"; start
// becomes 5 and the rest, "name", is the last key. A nil value on the way ends the walk and
// answers nil. An empty part, as in "a..b", is looked up as an empty key, which kvcValueForKey
// refuses by raising.
Strong<objc::Object> objc::Object::valueForKeyPath(const std::string& keyPath) const {
    Strong<Object> current(const_cast<Object*>(this));
    size_t start = 0;
    while (current) {
        size_t dot = keyPath.find('.', start);
        std::string key = keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        current = current->valueForKey(key);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return current;
}

Strong<objc::Object> objc::Object::performSelector(SEL sel) { return objc::sendBoxed(this, sel, {}); }
Strong<objc::Object> objc::Object::performSelector(SEL sel, Arg<Object> a) {
    // A nil argument still fills its place, so the span's length always matches the number of
    // arguments this overload takes.
    Object* args[1] = {a};
    return objc::sendBoxed(this, sel, std::span<Object* const>(args, 1));
}
Strong<objc::Object> objc::Object::performSelector(SEL sel, Arg<Object> a, Arg<Object> b) {
    Object* args[2] = {a, b};
    return objc::sendBoxed(this, sel, std::span<Object* const>(args, 2));
}
