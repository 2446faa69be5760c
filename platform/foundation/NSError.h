#pragma once
// Errors as values: a domain, a code and a user-info dictionary.

#include "platform/foundation/NSDictionary.h"

inline const char* const NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline const char* const NSPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline const char* const NSURLErrorDomain = "NSURLErrorDomain";
inline const char* const NSOSStatusErrorDomain = "NSOSStatusErrorDomain";

inline const char* const NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline const char* const NSLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline const char* const NSUnderlyingErrorKey = "NSUnderlyingError";
inline const char* const NSFilePathErrorKey = "NSFilePath";
inline const char* const NSURLErrorFailingURLErrorKey = "NSErrorFailingURLKey";
inline const char* const NSURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";

/// Codes of NSCocoaErrorDomain.
enum : NSInteger {
    NSFileNoSuchFileError = 4,
    NSFileLockingError = 255,
    NSFileReadUnknownError = 256,
    NSFileReadNoPermissionError = 257,
    NSFileReadInvalidFileNameError = 258,
    NSFileReadCorruptFileError = 259,
    NSFileReadNoSuchFileError = 260,
    NSFileReadInapplicableStringEncodingError = 261,
    NSFileReadTooLargeError = 263,
    NSFileWriteUnknownError = 512,
    NSFileWriteNoPermissionError = 513,
    NSFileWriteInvalidFileNameError = 514,
    NSFileWriteFileExistsError = 516,
    NSFileWriteInapplicableStringEncodingError = 517,
    NSFileWriteOutOfSpaceError = 640,
    NSFileWriteVolumeReadOnlyError = 642,
    NSPropertyListReadCorruptError = 3840,
    NSPropertyListWriteInvalidError = 3852,
};

class NSError : public NSObject {
    OBJC_CLASS(NSError)
public:
    NSError() = default;

    static Strong<NSError> errorWithDomain(NSStringArg domain, NSInteger code, Arg<const NSDictionary> userInfo);
    /// An error whose localized description is `message`.
    static Strong<NSError> make(NSStringArg domain, NSInteger code, NSStringArg message);
    /// A POSIX error for `err` (errno), with strerror's text.
    static Strong<NSError> posix(int err);

    NSString* domain() const { return m_domain.get(); }
    NSInteger code() const { return m_code; }
    /// Never null (an empty dictionary when none was given).
    NSDictionary* userInfo() const { return m_userInfo.get(); }
    /// The user-info description if there is one, else a generic sentence
    /// naming the domain and code.
    Strong<NSString> localizedDescription() const;
    NSString* localizedFailureReason() const;
    NSError* underlyingError() const;

    bool isDomain(std::string_view domain) const { return m_domain && m_domain->view() == domain; }

private:
    Strong<NSString> m_domain;
    NSInteger m_code = 0;
    Strong<NSDictionary> m_userInfo;
};

/// Stores `err` through an optional out-pointer (nothing when it is null).
inline void LSSetError(Strong<NSError>* out, Strong<NSError> err) {
    if (out) *out = std::move(err);
}

/// A file-system failure as NSCocoaErrorDomain reports it: ENOENT gives
/// NSFileReadNoSuchFileError (reading) or NSFileNoSuchFileError (writing),
/// EACCES/EPERM the no-permission codes, EEXIST NSFileWriteFileExistsError,
/// ENOSPC NSFileWriteOutOfSpaceError, EROFS NSFileWriteVolumeReadOnlyError,
/// ENAMETOOLONG the invalid-file-name codes, anything else the unknown codes.
/// userInfo holds NSFilePath and the POSIX error as NSUnderlyingError.
Strong<NSError> LSFileError(int err, const std::string& path, bool writing);
