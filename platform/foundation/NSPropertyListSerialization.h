#pragma once
// Property lists, XML and binary, to and from Foundation values: NSString,
// NSNumber (integer, real, boolean), NSData, NSDate, NSArray and NSDictionary
// with string keys. Dates keep microseconds in the binary format and whole
// seconds in XML, as XML property lists write them.

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"

enum NSPropertyListFormat : NSUInteger {
    NSPropertyListOpenStepFormat = 1,
    NSPropertyListXMLFormat_v1_0 = 100,
    NSPropertyListBinaryFormat_v1_0 = 200,
};

using NSPropertyListMutabilityOptions = NSUInteger;
inline constexpr NSPropertyListMutabilityOptions NSPropertyListImmutable = 0;
inline constexpr NSPropertyListMutabilityOptions NSPropertyListMutableContainers = 1;
inline constexpr NSPropertyListMutabilityOptions NSPropertyListMutableContainersAndLeaves = 2;

class NSPropertyListSerialization {
public:
    /// XML or binary, detected from the bytes. Nil with NSCocoaErrorDomain
    /// 3840 (NSPropertyListReadCorruptError) when they are neither.
    static Strong<NSObject> propertyListWithData(Arg<const NSData> data, NSPropertyListMutabilityOptions options = 0,
                                                 NSPropertyListFormat* format = nullptr, Strong<NSError>* error = nullptr);
    /// Nil with NSCocoaErrorDomain 3852 (NSPropertyListWriteInvalidError) for
    /// a value that is not a property list or an unsupported format.
    static Strong<NSData> dataWithPropertyList(Arg<const NSObject> plist, NSPropertyListFormat format,
                                               NSUInteger options = 0, Strong<NSError>* error = nullptr);
    static bool propertyListIsValidForFormat(const NSObject* plist, NSPropertyListFormat format);

    /// Reads a file holding a property list; nil when missing or invalid.
    static Strong<NSObject> propertyListWithContentsOfFile(NSStringArg path, NSPropertyListMutabilityOptions options = 0,
                                                           Strong<NSError>* error = nullptr);
    /// Serialises and writes, atomically when asked.
    static bool writePropertyList(Arg<const NSObject> plist, NSStringArg path, NSPropertyListFormat format, bool atomically,
                                  Strong<NSError>* error = nullptr);
};
