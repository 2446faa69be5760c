#pragma once
// The file manager, over the real file system. Paths are plain absolute (or
// working-directory-relative) paths; the app container is just a directory.
// Failures are NSErrors in NSCocoaErrorDomain (see LSFileError for the codes).

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSURL.h"

inline const char* const NSFileType = "NSFileType";
inline const char* const NSFileSize = "NSFileSize";
inline const char* const NSFileModificationDate = "NSFileModificationDate";
inline const char* const NSFileCreationDate = "NSFileCreationDate";
inline const char* const NSFilePosixPermissions = "NSFilePosixPermissions";
inline const char* const NSFileTypeDirectory = "NSFileTypeDirectory";
inline const char* const NSFileTypeRegular = "NSFileTypeRegular";
inline const char* const NSFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline const char* const NSFileTypeUnknown = "NSFileTypeUnknown";
inline const char* const NSFileSystemSize = "NSFileSystemSize";
inline const char* const NSFileSystemFreeSize = "NSFileSystemFreeSize";

class NSFileManager : public NSObject {
    OBJC_CLASS(NSFileManager)
public:
    NSFileManager() = default;
    static NSFileManager* defaultManager();

    /// Follows symbolic links; `isDirectory` (optional) tells what is there.
    bool fileExistsAtPath(NSStringArg path, bool* isDirectory = nullptr) const;
    bool isReadableFileAtPath(NSStringArg path) const;
    bool isWritableFileAtPath(NSStringArg path) const;
    bool isDeletableFileAtPath(NSStringArg path) const;

    /// Without intermediates the parent must exist and the path must not;
    /// with them an existing directory is success, an existing file an error.
    bool createDirectoryAtPath(NSStringArg path, bool withIntermediateDirectories, const NSDictionary* attributes = nullptr,
                               Strong<NSError>* error = nullptr) const;
    /// Writes `contents` (nil: an empty file) atomically, replacing a file there.
    bool createFileAtPath(NSStringArg path, Arg<const NSData> contents, const NSDictionary* attributes = nullptr) const;
    /// Removes a file, or a directory with everything inside it.
    bool removeItemAtPath(NSStringArg path, Strong<NSError>* error = nullptr) const;
    /// Fails with NSFileWriteFileExistsError when the destination exists.
    bool moveItemAtPath(NSStringArg src, NSStringArg dst, Strong<NSError>* error = nullptr) const;
    /// Puts the file at `replacement` where `original` is (or would be), in
    /// one step, as replaceItemAtURL does: the original is gone only once the
    /// replacement stands in its place, and a failure leaves the original as
    /// it was. Across file systems the replacement is first copied beside the
    /// original. The replacement's path is empty afterwards on success.
    bool replaceItemAtPath(NSStringArg original, NSStringArg replacement, Strong<NSError>* error = nullptr) const;
    /// Copies a file or a whole tree; fails when the destination exists.
    bool copyItemAtPath(NSStringArg src, NSStringArg dst, Strong<NSError>* error = nullptr) const;

    /// The names in a directory (hidden ones too, without "." and ".."),
    /// sorted by byte order so that listings are deterministic.
    Strong<NSArray> contentsOfDirectoryAtPath(NSStringArg path, Strong<NSError>* error = nullptr) const;
    /// Every path below a directory, relative to it: depth first, each
    /// directory's entries sorted by name ("a", "a/x", "b").
    Strong<NSArray> subpathsOfDirectoryAtPath(NSStringArg path, Strong<NSError>* error = nullptr) const;
    /// NSFileType, NSFileSize (NSNumber), NSFileModificationDate,
    /// NSFileCreationDate (NSDate) and NSFilePosixPermissions; does not follow
    /// a symbolic link at the path.
    Strong<NSDictionary> attributesOfItemAtPath(NSStringArg path, Strong<NSError>* error = nullptr) const;
    /// The size and free space in bytes (NSFileSystemSize, NSFileSystemFreeSize)
    /// of the file system holding `path`; nil with the error when it cannot be read.
    Strong<NSDictionary> attributesOfFileSystemForPath(NSStringArg path, Strong<NSError>* error = nullptr) const;
    /// Sets NSFileModificationDate and NSFilePosixPermissions.
    bool setAttributes(Arg<const NSDictionary> attributes, NSStringArg path, Strong<NSError>* error = nullptr) const;
    /// Nil when the file cannot be read.
    Strong<NSData> contentsAtPath(NSStringArg path) const;
    bool contentsEqualAtPath(NSStringArg a, NSStringArg b) const;

    Strong<NSString> currentDirectoryPath() const;
    Strong<NSURL> temporaryDirectory() const;
    /// File URLs for the container's directories (see NSSearchPathForDirectoriesInDomains).
    Strong<NSArray> URLsForDirectory(NSSearchPathDirectory directory, NSUInteger domainMask) const;
};
