#pragma once
// Simulated write failures, for tests.
//
// The tests run as root, for whom a read-only folder stops nothing, so a test
// that must see a write fail sets a fault here instead. While a fault covers a
// path (the prefix itself or anything below it, compared after making both
// absolute and lexically normal; links are not resolved), the platform's file
// layer fails there as the file system would, with the NSError it would give
// (LSFileError: ENOSPC is NSFileWriteOutOfSpaceError):
//   - LSWriteFileBytes and everything built on it (NSData and NSString
//     writeToFile, property lists, NSFileManager createFileAtPath, user
//     defaults): an atomic write leaves the file as it was and no temporary
//     file behind; a plain write on a full disk (ENOSPC) leaves the file
//     created and empty, as a real one does, and with another error leaves it
//     untouched;
//   - createDirectoryAtPath, copyItemAtPath (at the destination) and
//     moveItemAtPath and replaceItemAtPath (at either end) fail without
//     changing anything;
//   - removeItemAtPath and setAttributes fail too, except on a full disk
//     (ENOSPC), which still lets a file be removed or its attributes change.
//   - a URL session's download fails with NSURLErrorCannotWriteToFile when
//     its temporary folder is covered.
// Reads are never affected. Writers that reach the file system directly ask
// LSSimulatedFileWriteFailure before they write.

#include "platform/foundation/NSString.h"

#include <cerrno>
#include <string>
#include <string_view>

/// Makes writes at `prefix` and below fail with `err` (an errno value) until
/// cleared. Setting a prefix again replaces its error.
void LSSimulateFileWriteFailure(NSStringArg prefix, int err = ENOSPC);
/// Ends the fault set for exactly `prefix`.
void LSEndSimulatedFileWriteFailure(NSStringArg prefix);
/// Ends every simulated fault.
void LSClearSimulatedFileWriteFailures();
/// The errno a write at `path` is to fail with, 0 when no fault covers it.
int LSSimulatedFileWriteFailure(std::string_view path);

/// A fault for the lifetime of the object.
class LSScopedFileWriteFailure {
public:
    explicit LSScopedFileWriteFailure(NSStringArg prefix, int err = ENOSPC) : m_prefix(prefix.view()) {
        LSSimulateFileWriteFailure(m_prefix, err);
    }
    ~LSScopedFileWriteFailure() { LSEndSimulatedFileWriteFailure(m_prefix); }
    LSScopedFileWriteFailure(const LSScopedFileWriteFailure&) = delete;
    LSScopedFileWriteFailure& operator=(const LSScopedFileWriteFailure&) = delete;

private:
    std::string m_prefix;
};
