#pragma once
// Small helpers shared by the host model's classes.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"
#include "platform/objc/Runtime.h"

#include <string>
#include <string_view>

/// A new NSString of UTF-8 text.
inline Strong<NSString> HostStr(std::string_view s) { return NSString::make(s); }
/// The text of a string, empty for nil.
inline std::string HostText(Arg<const NSString> s) { return s ? s->str() : std::string(); }
/// Whether a string is nil or empty.
inline bool HostIsEmpty(const NSString* s) { return !s || s->str().empty(); }

/// Registers a class method (on the metaclass).
template <class F>
inline void HostAddClassMethod(Class cls, const char* selector, F fn) {
    objc::class_addMethod(objc::object_getClass(cls), objc::sel_registerName(selector), fn);
}
/// Registers an instance method.
template <class F>
inline void HostAddMethod(Class cls, const char* selector, F fn) {
    objc::class_addMethod(cls, objc::sel_registerName(selector), fn);
}
