/*
 * Reports the total size and the available space of the file system that holds a path, read with
 * one statvfs call and returned as a dictionary of byte counts, or as null with a POSIX error.
 */
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSValue.h"

#include <sys/statvfs.h>

#include <cerrno>

Strong<NSDictionary> NSFileManager::attributesOfFileSystemForPath(NSStringArg path, Strong<NSError>* error) const {
    struct statvfs st{};
    if (path.view().empty() || ::statvfs(path.str().c_str(), &st) != 0) {
        if (error) *error = NSError::posix(path.view().empty() ? ENOENT : errno);
        return nullptr;
    }
    // Block counts are in units of f_frsize; f_bsize serves when that is zero. 1000 blocks of 4096
    // give 4096000 bytes.
    const unsigned long long unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    auto d = NSMutableDictionary::dictionary();
    d->setObject(NSNumber::numberWithUnsignedInteger(unit * st.f_blocks), NSFileSystemSize);
    // Space an ordinary process can use, as the phone reports it.
    d->setObject(NSNumber::numberWithUnsignedInteger(unit * st.f_bavail), NSFileSystemFreeSize);
    return NSDictionary::dictionaryWithDictionary(d);
}
