#pragma once
// Typed reads of JSON and property-list values. A value of the wrong class,
// NSNull, or a missing container counts as missing: the object getters answer
// null and the scalar getters their default. Numbers must be NSNumbers: a
// numeric string such as "12" is a string, not a number, so integerFor on it
// answers the default.

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"

namespace NSTyped {

template <class T>
T* valueFor(const NSDictionary* dict, std::string_view key) {
    return dict ? dynamic_cast<T*>(dict->objectForKey(key)) : nullptr;
}
template <class T>
T* valueAt(const NSArray* array, NSUInteger index) {
    return array && index < array->count() ? dynamic_cast<T*>(array->objectAtIndex(index)) : nullptr;
}

inline NSString* stringFor(const NSDictionary* dict, std::string_view key) { return valueFor<NSString>(dict, key); }
inline NSNumber* numberFor(const NSDictionary* dict, std::string_view key) { return valueFor<NSNumber>(dict, key); }
inline NSDictionary* dictFor(Arg<const NSDictionary> dict, std::string_view key) { return valueFor<NSDictionary>(dict, key); }
inline NSArray* arrayFor(const NSDictionary* dict, std::string_view key) { return valueFor<NSArray>(dict, key); }
inline NSData* dataFor(const NSDictionary* dict, std::string_view key) { return valueFor<NSData>(dict, key); }

/// NSNumber's boolValue (non-zero is YES), else the default.
inline bool boolFor(const NSDictionary* dict, std::string_view key, bool defaultValue) {
    NSNumber* n = numberFor(dict, key);
    return n ? n->boolValue() : defaultValue;
}
/// NSNumber's integerValue (a double truncates toward zero), else the default.
inline NSInteger integerFor(const NSDictionary* dict, std::string_view key, NSInteger defaultValue) {
    NSNumber* n = numberFor(dict, key);
    return n ? n->integerValue() : defaultValue;
}
inline double doubleFor(const NSDictionary* dict, std::string_view key, double defaultValue) {
    NSNumber* n = numberFor(dict, key);
    return n ? n->doubleValue() : defaultValue;
}
/// The string, or the default when missing or of another type.
inline std::string stringValueFor(Arg<const NSDictionary> dict, std::string_view key, std::string_view defaultValue) {
    NSString* s = stringFor(dict, key);
    return s ? s->str() : std::string(defaultValue);
}

inline NSString* stringAt(const NSArray* array, NSUInteger index) { return valueAt<NSString>(array, index); }
inline NSNumber* numberAt(const NSArray* array, NSUInteger index) { return valueAt<NSNumber>(array, index); }
inline NSDictionary* dictAt(const NSArray* array, NSUInteger index) { return valueAt<NSDictionary>(array, index); }
inline NSArray* arrayAt(const NSArray* array, NSUInteger index) { return valueAt<NSArray>(array, index); }

} // namespace NSTyped
