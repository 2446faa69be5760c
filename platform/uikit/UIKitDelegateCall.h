#pragma once
// How tables and collections talk to their data sources and delegates: by
// selector through the runtime, and only when the object responds, so that a
// hook on a host controller's data-source method sees every call.
//
// Methods that answer an object may be registered either returning a strong
// reference (the usual form for methods that make the object) or a plain
// pointer (for methods that hand out an object they keep); the call looks at
// the registered signature and sends in that form.

#include "platform/objc/Runtime.h"

#include <typeinfo>

namespace uikit {

/// Whether `target` implements `sel` (nil answers NO).
inline bool responds(const NSObject* target, SEL sel) { return target && objc::respondsToSelector(target, sel); }

/// Sends a method that answers an object, in whichever of the two forms the
/// receiver registered it. Nil target or an unimplemented selector: nil.
template <class T, class... A>
Strong<T> sendForObject(const NSObject* target, SEL sel, A&&... args) {
    if (!target) return nullptr;
    const objc::Imp* imp = objc::lookupImp(target->isa(), sel);
    if (!imp) {
        // A forwarding object answers through its target.
        if (!objc::respondsToSelector(target, sel)) return nullptr;
        Strong<NSObject> o = objc::send<Strong<NSObject>>(target, sel, std::forward<A>(args)...);
        return Strong<T>(dynamic_cast<T*>(o.get()));
    }
    using PlainSig = NSObject*(objc::Norm_t<A>...);
    if (imp->sig && *imp->sig == typeid(PlainSig)) {
        NSObject* o = objc::send<NSObject*>(target, sel, std::forward<A>(args)...);
        return Strong<T>(dynamic_cast<T*>(o));
    }
    Strong<NSObject> o = objc::send<Strong<NSObject>>(target, sel, std::forward<A>(args)...);
    return Strong<T>(dynamic_cast<T*>(o.get()));
}

} // namespace uikit
