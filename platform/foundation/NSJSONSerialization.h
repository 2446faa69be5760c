#pragma once
// JSON to and from Foundation values: objects become NSDictionary (keys in
// document order), arrays NSArray, strings NSString, true/false bool NSNumbers,
// integers integer NSNumbers (unsigned beyond the signed 64-bit range),
// other numbers double NSNumbers, and null the NSNull singleton.

#include "platform/foundation/LSValueNesting.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"

using NSJSONReadingOptions = NSUInteger;
inline constexpr NSJSONReadingOptions NSJSONReadingMutableContainers = 1;
inline constexpr NSJSONReadingOptions NSJSONReadingMutableLeaves = 2;
/// Accepts a top level that is not an array or object.
inline constexpr NSJSONReadingOptions NSJSONReadingFragmentsAllowed = 4;

using NSJSONWritingOptions = NSUInteger;
/// Two-space indents and " : " between key and value.
inline constexpr NSJSONWritingOptions NSJSONWritingPrettyPrinted = 1;
/// Keys in code-unit order instead of insertion order.
inline constexpr NSJSONWritingOptions NSJSONWritingSortedKeys = 2;
inline constexpr NSJSONWritingOptions NSJSONWritingFragmentsAllowed = 4;
/// Writes "/" as is; by default it is escaped as "\/".
inline constexpr NSJSONWritingOptions NSJSONWritingWithoutEscapingSlashes = 8;

class NSJSONSerialization {
public:
    /// Reads UTF-8, UTF-16 and UTF-32 in either byte order, with or without a
    /// byte-order mark; without one, the zero bytes among the first four tell
    /// them apart. Nil for malformed JSON, text invalid in its encoding, a NUL
    /// character, arrays and objects nested deeper than kLSMaximumNestingDepth,
    /// or a fragment at the top level without NSJSONReadingFragmentsAllowed;
    /// the error is NSCocoaErrorDomain 3840 (NSPropertyListReadCorruptError)
    /// with the parser's message.
    static Strong<NSObject> JSONObjectWithData(Arg<const NSData> data, NSJSONReadingOptions options = 0,
                                               Strong<NSError>* error = nullptr);
    /// Nil (with NSCocoaErrorDomain 3852 NSPropertyListWriteInvalidError)
    /// for anything isValidJSONObject refuses, where NSJSONSerialization raises.
    static Strong<NSData> dataWithJSONObject(Arg<const NSObject> obj, NSJSONWritingOptions options = 0,
                                             Strong<NSError>* error = nullptr);
    /// NSDictionary (string keys only), NSArray, NSString, NSNumber (finite)
    /// and NSNull, nested no deeper than kLSMaximumNestingDepth (so a
    /// collection that holds itself is refused); the top level must be a
    /// collection unless fragments are allowed.
    static bool isValidJSONObject(Arg<const NSObject> obj, NSJSONWritingOptions options = 0);
};
