/*
 * Carries out file operations with POSIX calls and std::filesystem, and reports failure as a false
 * or null result plus an optional NSError. Removing, moving, replacing and copying first look at
 * the paths, then ask whether a simulated fault covers them, and only then touch the disk. Moving
 * tries a plain rename and falls back on copying and removing when the paths lie on different file
 * systems; replacing falls back on a copy beside the original. Errors go through one helper, which
 * takes an errno value, the path concerned and whether it was being written.
 */
#include "platform/foundation/NSFileManager.h"

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSValue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Returns false so that a caller can report and leave in one statement. `err` is passed by value,
// so errno is read before building the error can change it.
bool fail(Strong<NSError>* error, int err, const std::string& path, bool writing) {
    LSSetError(error, LSFileError(err, path, writing));
    return false;
}

/// Fails a change at `path` that a simulated fault covers; `needsSpace` is
/// false for changes a full disk still allows (removing, attributes).
bool simulatedFailure(Strong<NSError>* error, const std::string& path, bool needsSpace = true) {
    const int err = LSSimulatedFileWriteFailure(path);
    // A simulated full disk does not stop a change that needs no space: ENOSPC with needsSpace
    // false counts as no fault, while EROFS, say, still fails it.
    if (err == 0 || (!needsSpace && err == ENOSPC)) return false;
    fail(error, err, path, true);
    return true;
}

// EIO stands in when the code is zero, so that an error never carries errno 0.
int errnoOf(const std::error_code& ec) { return ec ? ec.value() : EIO; }

// If the directory cannot be opened the result is empty and `ec` is set; if reading breaks off,
// the names read so far come back with `ec` set. The caller decides whether that matters.
std::vector<std::string> sortedNames(const std::string& dir, std::error_code& ec) {
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Appends paths in pre-order: a directory's own entry goes in before its children. `rel` is the
// path below `root`, empty at the top, so "x" found in "a" becomes "a/x". A subdirectory that
// cannot be read is still listed, but adds nothing below itself.
void collectSubpaths(const std::string& root, const std::string& rel, NSArray::Storage& out) {
    std::error_code ec;
    std::string dir = rel.empty() ? root : root + "/" + rel;
    for (const auto& name : sortedNames(dir, ec)) {
        std::string childRel = rel.empty() ? name : rel + "/" + name;
        out.push_back(NSString::make(childRel));
        std::error_code sec;
        // symlink_status looks at the link itself, so a link to a directory is listed but not
        // entered. Following it could leave the tree or loop forever.
        auto st = fs::symlink_status(root + "/" + childRel, sec);
        if (!sec && fs::is_directory(st)) collectSubpaths(root, childRel, out);
    }
}

// Joins both parts into seconds: tv_sec 10 with tv_nsec 500000000 gives 10.5.
Strong<NSDate> dateOf(const struct timespec& ts) {
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9);
}

} // namespace

NSFileManager* NSFileManager::defaultManager() {
    // Created on the first call and shared from then on; callers get a plain pointer and take no
    // ownership.
    static NSFileManager* s_manager = [] {
        auto* m = new NSFileManager();
        m->makeImmortal();
        return m;
    }();
    return s_manager;
}

bool NSFileManager::fileExistsAtPath(NSStringArg path, bool* isDirectory) const {
    struct stat st{};
    // stat follows links, so a link whose target is gone counts as not existing. The out-parameter
    // is set on this path too, and callers never read a stale value.
    if (path.view().empty() || ::stat(path.str().c_str(), &st) != 0) {
        if (isDirectory) *isDirectory = false;
        return false;
    }
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool NSFileManager::isReadableFileAtPath(NSStringArg path) const { return ::access(path.str().c_str(), R_OK) == 0; }
bool NSFileManager::isWritableFileAtPath(NSStringArg path) const { return ::access(path.str().c_str(), W_OK) == 0; }
bool NSFileManager::isDeletableFileAtPath(NSStringArg path) const {
    std::string p = path.str();
    size_t slash = p.rfind('/');
    // Deleting an entry changes its directory, so write access is asked of the parent: "a.txt"
    // checks ".", "/a" checks "/", and "/a/b" checks "/a".
    const std::string parent = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : p.substr(0, slash));
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0 && ::access(parent.c_str(), W_OK) == 0;
}

bool NSFileManager::createDirectoryAtPath(NSStringArg path, bool withIntermediateDirectories, const NSDictionary*,
                                          Strong<NSError>* error) const {
    std::string p = path.str();
    if (p.empty()) return fail(error, ENOENT, p, true);
    struct stat st{};
    // What already exists is settled before the simulated fault is asked for, so an existing
    // directory remains a success with intermediates even when writes are made to fail.
    if (::stat(p.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) && withIntermediateDirectories) return true;
        return fail(error, EEXIST, p, true);
    }
    if (simulatedFailure(error, p)) return false;
    if (!withIntermediateDirectories) {
        if (::mkdir(p.c_str(), 0755) != 0) return fail(error, errno, p, true);
        return true;
    }
    std::error_code ec;
    fs::create_directories(p, ec);
    // stat found nothing at the target, so EEXIST here is not about the target itself. It is
    // passed on as ENOTDIR, which LSFileError reports as NSFileNoSuchFileError and not as an item
    // of the same name.
    if (ec) return fail(error, errnoOf(ec) == EEXIST ? ENOTDIR : errnoOf(ec), p, true);
    return true;
}

bool NSFileManager::createFileAtPath(NSStringArg path, Arg<const NSData> contents, const NSDictionary*) const {
    const void* bytes = contents ? contents->bytes() : nullptr;
    size_t len = contents ? contents->length() : 0;
    return LSWriteFileBytes(path.str(), bytes, len, true, nullptr);
}

bool NSFileManager::removeItemAtPath(NSStringArg path, Strong<NSError>* error) const {
    std::string p = path.str();
    struct stat st{};
    // lstat examines the entry itself, so a dangling link can be removed too; remove_all likewise
    // deletes a link and leaves its target alone.
    if (p.empty() || ::lstat(p.c_str(), &st) != 0) return fail(error, ENOENT, p, true);
    if (simulatedFailure(error, p, false)) return false;
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) return fail(error, errnoOf(ec), p, true);
    return true;
}

bool NSFileManager::moveItemAtPath(NSStringArg src, NSStringArg dst, Strong<NSError>* error) const {
    std::string s = src.str(), d = dst.str();
    struct stat st{};
    if (::lstat(s.c_str(), &st) != 0) return fail(error, errno, s, false);
    // rename would silently replace an existing file, so the destination has to be ruled out
    // first.
    if (::lstat(d.c_str(), &st) == 0) return fail(error, EEXIST, d, true);
    // A move changes both places, so a fault covering either one stops it.
    if (simulatedFailure(error, s) || simulatedFailure(error, d)) return false;
    if (::rename(s.c_str(), d.c_str()) == 0) return true;
    // EXDEV, a rename between file systems, is the one failure with a fallback; others are
    // reported against the destination.
    if (errno != EXDEV) return fail(error, errno, d, true);
    // Across file systems: copy, then remove the source.
    if (!copyItemAtPath(s, d, error)) return false;
    // Runs only after the copy is complete, so the source is still there if copying fails.
    return removeItemAtPath(s, error);
}

bool NSFileManager::replaceItemAtPath(NSStringArg original, NSStringArg replacement, Strong<NSError>* error) const {
    std::string o = original.str(), r = replacement.str();
    struct stat st{};
    if (::lstat(r.c_str(), &st) != 0) return fail(error, errno, r, false);
    if (o.empty()) return fail(error, ENOENT, o, true);
    if (simulatedFailure(error, r) || simulatedFailure(error, o)) return false;
    // Unlike a move there is no check for an existing destination: rename swaps the new file in
    // over the old one in a single step.
    if (::rename(r.c_str(), o.c_str()) == 0) return true;
    if (errno != EXDEV) return fail(error, errno, o, true);
    // Across file systems: a copy beside the original, then the one rename.
    std::string beside = o + ".replace-" + std::to_string(::getpid());
    std::error_code ec;
    // copyItemAtPath refuses an existing destination, so a leftover under the same name is cleared
    // first.
    fs::remove_all(beside, ec);
    if (!copyItemAtPath(r, beside, error)) {
        // A failed copy can leave part of a tree behind. `error` already holds the copy's own
        // failure.
        fs::remove_all(beside, ec);
        return false;
    }
    if (::rename(beside.c_str(), o.c_str()) != 0) {
        // Saved before the clean-up, which may overwrite errno.
        int err = errno;
        fs::remove_all(beside, ec);
        return fail(error, err, o, true);
    }
    fs::remove_all(r, ec);
    return true;
}

bool NSFileManager::copyItemAtPath(NSStringArg src, NSStringArg dst, Strong<NSError>* error) const {
    std::string s = src.str(), d = dst.str();
    struct stat st{};
    if (::lstat(s.c_str(), &st) != 0) return fail(error, errno, s, false);
    if (::lstat(d.c_str(), &st) == 0) return fail(error, EEXIST, d, true);
    if (simulatedFailure(error, d)) return false;
    std::error_code ec;
    // copy_symlinks recreates links as links instead of copying what they point to, in line with
    // the lstat checks above.
    fs::copy(s, d, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) return fail(error, errnoOf(ec), d, true);
    return true;
}

Strong<NSArray> NSFileManager::contentsOfDirectoryAtPath(NSStringArg path, Strong<NSError>* error) const {
    std::string p = path.str();
    struct stat st{};
    // stat follows a link, so a link to a directory can be listed. Failure gives null, whereas an
    // empty directory gives an empty array.
    if (::stat(p.c_str(), &st) != 0) {
        fail(error, errno, p, false);
        return nullptr;
    }
    if (!S_ISDIR(st.st_mode)) {
        fail(error, ENOTDIR, p, false);
        return nullptr;
    }
    std::error_code ec;
    std::vector<std::string> names = sortedNames(p, ec);
    if (ec) {
        fail(error, errnoOf(ec), p, false);
        return nullptr;
    }
    return NSArray::arrayWithStrings(names);
}

Strong<NSArray> NSFileManager::subpathsOfDirectoryAtPath(NSStringArg path, Strong<NSError>* error) const {
    std::string p = path.str();
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        // The condition above has two causes. A second stat tells them apart: if it fails its
        // errno is used, otherwise the path exists but is no directory.
        fail(error, ::stat(p.c_str(), &st) != 0 ? errno : ENOTDIR, p, false);
        return nullptr;
    }
    NSArray::Storage out;
    collectSubpaths(p, "", out);
    return NSArray::arrayWithVector(std::move(out));
}

Strong<NSDictionary> NSFileManager::attributesOfItemAtPath(NSStringArg path, Strong<NSError>* error) const {
    std::string p = path.str();
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0) {
        fail(error, errno, p, false);
        return nullptr;
    }
    const char* type = S_ISDIR(st.st_mode) ? NSFileTypeDirectory
                       : S_ISREG(st.st_mode) ? NSFileTypeRegular
                       : S_ISLNK(st.st_mode) ? NSFileTypeSymbolicLink
                                             : NSFileTypeUnknown;
    auto d = NSMutableDictionary::dictionary();
    d->setObject(NSString::make(type), NSFileType);
    d->setObject(NSNumber::numberWithUnsignedInteger(static_cast<unsigned long long>(st.st_size)), NSFileSize);
    d->setObject(dateOf(st.st_mtim), NSFileModificationDate);
    d->setObject(dateOf(st.st_ctim), NSFileCreationDate);
    // The mask drops the file-type bits: mode 0100644 becomes 0644, stored as the number 420.
    d->setObject(NSNumber::numberWithInteger(st.st_mode & 07777), NSFilePosixPermissions);
    return NSDictionary::dictionaryWithDictionary(d);
}

bool NSFileManager::setAttributes(Arg<const NSDictionary> attributes, NSStringArg path, Strong<NSError>* error) const {
    std::string p = path.str();
    if (!attributes) return true;
    if (simulatedFailure(error, p, false)) return false;
    // A key that is absent or holds another type is skipped. Permissions are set before the date,
    // so they stay changed if setting the date fails.
    if (auto* perms = dynamic_cast<NSNumber*>(attributes->objectForKey(NSFilePosixPermissions))) {
        if (::chmod(p.c_str(), static_cast<mode_t>(perms->integerValue())) != 0) return fail(error, errno, p, true);
    }
    if (auto* date = dynamic_cast<NSDate*>(attributes->objectForKey(NSFileModificationDate))) {
        double t = date->timeIntervalSince1970();
        struct timespec times[2];
        // utimensat takes the access time first and the modification time second; UTIME_OMIT
        // leaves the access time as it is.
        times[0].tv_nsec = UTIME_OMIT;
        times[0].tv_sec = 0;
        times[1].tv_sec = static_cast<time_t>(t);
        // The fraction left after the whole seconds becomes nanoseconds: 10.25 gives tv_sec 10 and
        // tv_nsec 250000000.
        times[1].tv_nsec = static_cast<long>((t - static_cast<double>(times[1].tv_sec)) * 1e9);
        if (::utimensat(AT_FDCWD, p.c_str(), times, 0) != 0) return fail(error, errno, p, true);
    }
    return true;
}

Strong<NSData> NSFileManager::contentsAtPath(NSStringArg path) const { return NSData::dataWithContentsOfFile(path); }

bool NSFileManager::contentsEqualAtPath(NSStringArg a, NSStringArg b) const {
    Strong<NSData> da = contentsAtPath(a), db = contentsAtPath(b);
    // Two files that cannot be read do not count as equal: both need data.
    return da && db && da->isEqualToData(db);
}

Strong<NSString> NSFileManager::currentDirectoryPath() const {
    std::error_code ec;
    return NSString::make(fs::current_path(ec).string());
}

Strong<NSURL> NSFileManager::temporaryDirectory() const { return NSURL::fileURLWithPath(NSTemporaryDirectory(), true); }

Strong<NSArray> NSFileManager::URLsForDirectory(NSSearchPathDirectory directory, NSUInteger domainMask) const {
    Strong<NSArray> paths = NSSearchPathForDirectoriesInDomains(directory, domainMask, true);
    NSArray::Storage urls;
    // The cast is unchecked and relies on the search function returning an array of strings. Each
    // URL is built with the same `true` flag as the temporary directory's.
    for (const auto& p : *paths) urls.push_back(NSURL::fileURLWithPath(static_cast<NSString*>(p.get()), true));
    return NSArray::arrayWithVector(std::move(urls));
}

OBJC_CLASS_IMPL(NSFileManager, NSObject) {}
