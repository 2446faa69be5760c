#include "lustrine/core/LSThemeImport.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "platform/foundation/LSFileFaults.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/// The longest name one path component may have.
constexpr size_t kMaxFileNameBytes = 255;

std::mutex s_limitsMutex;
LSZipLimits s_limits;

enum class Kind { Missing, Directory, File, Other };

/// What stands at `path` itself; a link is Other, never what it points to.
Kind kindAt(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISDIR(st.st_mode)) return Kind::Directory;
    if (S_ISREG(st.st_mode)) return Kind::File;
    return Kind::Other;
}

bool existsAt(const std::string& path) { return kindAt(path) != Kind::Missing; }

std::string join(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

Strong<NSString> text(const std::string& s) { return NSString::make(s); }

Strong<NSString> newUUID() { return NSUUID::UUID()->UUIDString(); }

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

/// mkdir, failing as the file layer's simulated faults say first.
int makeFolder(const std::string& path) {
    if (const int fault = LSSimulatedFileWriteFailure(path)) {
        errno = fault;
        return -1;
    }
    return ::mkdir(path.c_str(), 0755);
}

/// Creates `base`/`components[0]`/... one level at a time. Every level that
/// already exists must be a real folder, so a path inside the extraction
/// folder can never be steered elsewhere through a link.
bool makeFolders(const std::string& base, const std::vector<std::string>& components, size_t count) {
    std::string path = base;
    for (size_t i = 0; i < count; ++i) {
        path = join(path, components[i]);
        if (makeFolder(path) == 0) continue;
        if (errno != EEXIST || kindAt(path) != Kind::Directory) return false;
    }
    return true;
}

bool copyFile(const std::string& source, const std::string& destination) {
    if (const int fault = LSSimulatedFileWriteFailure(destination)) {
        errno = fault;
        return false;
    }
    int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        int saved = errno;
        ::close(in);
        errno = saved;
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t written = 0; written < n;) {
            ssize_t w = ::write(out, buffer + written, static_cast<size_t>(n - written));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            written += w;
        }
        if (!ok) break;
    }
    int saved = errno;
    if (::close(out) != 0) ok = false;
    ::close(in);
    errno = saved;
    return ok;
}

/// Copies one level below `source` (already known to be a folder, and
/// `destination` already made). Answers the path that failed, empty on success.
std::string copyChildren(const std::string& source, const std::string& destination) {
    DIR* dir = ::opendir(source.c_str());
    if (!dir) return source;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string from = join(source, name);
        const std::string to = join(destination, name);
        switch (kindAt(from)) {
        case Kind::Directory: {
            if (makeFolder(to) != 0) return to;
            std::string failed = copyChildren(from, to);
            if (!failed.empty()) return failed;
            break;
        }
        case Kind::File:
            if (!copyFile(from, to)) return to;
            break;
        case Kind::Missing:
        case Kind::Other:
            // Links may point anywhere on the device, and devices or pipes
            // are no theme content; both stay behind.
            break;
        }
    }
    return {};
}

/// Whether `path`, which need not exist yet, would lie in `folder` or below
/// it, links resolved on both sides.
bool liesWithin(const std::string& path, const std::string& folder) {
    const size_t slash = path.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char resolvedFolder[PATH_MAX];
    char resolvedParent[PATH_MAX];
    if (!::realpath(folder.c_str(), resolvedFolder) || !::realpath(parent.c_str(), resolvedParent)) return false;
    std::string base(resolvedFolder);
    if (!base.ends_with('/')) base += '/';
    return (std::string(resolvedParent) + "/").starts_with(base);
}

Strong<NSString> failWith(Strong<NSError>* error, NSInteger code, NSStringArg message) {
    LSSetError(error, LSThemeError(code, message));
    return nullptr;
}

/// "主题包无效" because of a file of the theme that cannot be read, with
/// the file's error as the reason.
Strong<NSString> failUnreadable(Strong<NSError>* error, NSError* unreadable) {
    if (!unreadable) return failWith(error, kLSErrorImportInvalidTheme, "主题包无效");
    Strong<NSString> reason = unreadable->localizedDescription();
    if (NSString* detail = unreadable->localizedFailureReason()) reason = NSString::format("%@: %@", reason.get(), detail);
    Strong<NSMutableDictionary> info = NSMutableDictionary::dictionary();
    info->setObject(NSStr("主题包无效"), NSLocalizedDescriptionKey);
    info->setObject(reason, NSLocalizedFailureReasonErrorKey);
    info->setObject(unreadable, NSUnderlyingErrorKey);
    LSSetError(error, NSError::errorWithDomain(kLSErrorDomain, kLSErrorImportInvalidTheme, info));
    return nullptr;
}

/// Removes the work folder of one import however the import ends.
class WorkFolder {
public:
    explicit WorkFolder(Strong<NSString> path) : m_path(std::move(path)) {}
    ~WorkFolder() { NSFileManager::defaultManager()->removeItemAtPath(m_path); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    NSString* path() const { return m_path.get(); }

private:
    Strong<NSString> m_path;
};

/// Unpacks the archive at `archivePath` into `ext`. Answers 0 or the error
/// code, with `failedEntry` naming the entry for kLSErrorZipExtractFailed.
NSInteger unpackArchive(NSString* archivePath, const std::string& ext, std::string* failedEntry) {
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openFile(archivePath);
    if (!archive) return kLSErrorZipUnreadable;
    const LSZipLimits limits = LSThemeImportLimits();
    const uint64_t count = archive->entryCount();
    if (count > limits.maxEntries) return kLSErrorZipTooLarge;

    uint64_t total = 0;
    for (uint64_t i = 0; i < count; ++i) {
        std::optional<LSZipEntryInfo> info = archive->entryAt(i);
        if (!info) return kLSErrorZipEntryUnreadable;
        // Names that could leave the extraction folder, or that no file
        // system stores faithfully, are passed over rather than repaired:
        // a repaired name would put the file somewhere its author did not.
        std::optional<std::string> relative = LSSafeZipEntryPath(info->name);
        if (!relative) continue;
        std::vector<std::string> components = splitPath(*relative);
        if (components.front() == "__MACOSX") continue;

        if (info->isDirectory) {
            makeFolders(ext, components, components.size());
            continue;
        }
        *failedEntry = info->name;
        // The declared size decides before anything is inflated; the reader
        // then fails an entry whose data is not exactly that size, so the
        // sum of declared sizes bounds what reaches the disk.
        if (info->size > limits.maxEntryBytes) return kLSErrorZipExtractFailed;
        if (info->size > limits.maxTotalBytes - total) return kLSErrorZipTooLarge;
        total += info->size;
        if (!makeFolders(ext, components, components.size() - 1)) return kLSErrorZipExtractFailed;
        const std::string target = join(ext, *relative);
        if (!target.starts_with(join(ext, ""))) return kLSErrorZipExtractFailed;
        // A later entry of the same name replaces a file, never writes
        // through whatever else stands there.
        Kind existing = kindAt(target);
        if (existing != Kind::Missing && existing != Kind::File) return kLSErrorZipExtractFailed;
        if (archive->extractToFile(i, text(target), limits.maxEntryBytes) != LSZipStatus::Ok) {
            return kLSErrorZipExtractFailed;
        }
    }
    failedEntry->clear();
    return 0;
}

/// Where a theme with `themeId` goes: the folder that already holds that
/// theme, whatever reload named it; else the folder named after the id,
/// unless another theme lives there, in which case the first free "_n" name.
Strong<NSString> destinationFor(Arg<NSString> themeId, NSString* folderName, Strong<NSError>* error) {
    Strong<NSString> installed = LSInstalledThemesPath();
    const std::string base = installed->str();
    if (Strong<NSArray> names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(installed)) {
        for (NSObject* object : *names) {
            auto* name = dynamic_cast<NSString*>(object);
            if (!name || name->hasPrefix(".")) continue;
            const std::string path = join(base, name->view());
            if (kindAt(path) != Kind::Directory) continue;
            Strong<LSThemeInfo> info = LSThemeInfoFromFolder(path, NO);
            if (info && info->valid() && info->themeId()->isEqualToString(themeId)) return text(path);
        }
    }
    const std::string preferred = join(base, folderName->view());
    Strong<LSThemeInfo> occupant = existsAt(preferred) ? LSThemeInfoFromFolder(preferred, NO) : nullptr;
    if (!occupant || !occupant->valid()) return text(preferred);
    for (int n = 2; n <= 99; ++n) {
        std::string candidate = preferred + "_" + std::to_string(n);
        if (!existsAt(candidate)) return text(candidate);
    }
    LSSetError(error, LSFileError(EEXIST, preferred, true));
    return nullptr;
}

/// Puts the tree at `root` in place at `destination`: moved into a hidden
/// sibling first, then swapped in, so that until the last step the older
/// copy of the theme is untouched and a failure leaves it as it was.
BOOL installTree(NSString* root, NSString* destination, Strong<NSError>* error) {
    NSFileManager* fm = NSFileManager::defaultManager();
    Strong<NSString> installed = destination->stringByDeletingLastPathComponent();
    Strong<NSString> staging = installed->stringByAppendingPathComponent(NSString::format(".incoming-%@", newUUID()));
    if (!fm->moveItemAtPath(root, staging, error)) {
        fm->removeItemAtPath(staging);
        return NO;
    }
    Strong<NSString> previous;
    if (existsAt(destination->str())) {
        previous = installed->stringByAppendingPathComponent(NSString::format(".previous-%@", newUUID()));
        if (!fm->moveItemAtPath(destination, previous, error)) {
            fm->removeItemAtPath(staging);
            return NO;
        }
    }
    if (!fm->moveItemAtPath(staging, destination, error)) {
        if (previous) fm->moveItemAtPath(previous, destination);
        fm->removeItemAtPath(staging);
        return NO;
    }
    if (previous) fm->removeItemAtPath(previous);
    return YES;
}

} // namespace

LSZipLimits LSThemeImportLimits() {
    std::lock_guard lock(s_limitsMutex);
    return s_limits;
}

void LSSetThemeImportLimitsForTesting(const LSZipLimits* limits) {
    std::lock_guard lock(s_limitsMutex);
    s_limits = limits ? *limits : LSZipLimits{};
}

std::optional<std::string> LSSafeZipEntryPath(std::string_view name) {
    if (name.empty() || name.size() >= kLSZipMaxNameBytes) return std::nullopt;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    if (isSeparator(name.front())) name.remove_prefix(1);
    // A directory entry ends with its separator; that one is not an empty component.
    if (!name.empty() && isSeparator(name.back())) name.remove_suffix(1);
    if (name.empty()) return std::nullopt;

    std::string out;
    bool first = true;
    while (true) {
        size_t end = 0;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        std::string_view component = name.substr(0, end);
        if (component.empty() || component == "." || component == "..") return std::nullopt;
        if (first && component.size() >= 2 && component[1] == ':' &&
            ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'))) {
            return std::nullopt;
        }
        if (!first) out += '/';
        out += component;
        first = false;
        if (end == name.size()) break;
        name.remove_prefix(end + 1);
    }
    return out;
}

Strong<NSString> LSThemeFolderName(NSStringArg candidate) {
    Strong<NSString> name = LSSanitizedFileName(candidate);
    if (!name || name->length() == 0) return nullptr;
    if (name->str().size() > kMaxFileNameBytes) return nullptr;
    for (const char* reserved : {"installed", "temp"}) {
        if (name->caseInsensitiveCompare(reserved) == NSOrderedSame) return nullptr;
    }
    return name;
}

BOOL LSCopyTreeSkippingLinks(NSStringArg source, NSStringArg destination, Strong<NSError>* error) {
    const std::string from = source.str(), to = destination.str();
    // The folder the user chose may itself be reached through a link; only
    // what lies inside it is held to the no-links rule.
    struct stat st{};
    if (from.empty() || ::stat(from.c_str(), &st) != 0) {
        LSSetError(error, LSFileError(from.empty() ? ENOENT : errno, from, false));
        return NO;
    }
    if (to.empty() || existsAt(to)) {
        LSSetError(error, LSFileError(to.empty() ? ENOENT : EEXIST, to, true));
        return NO;
    }
    if (S_ISDIR(st.st_mode) && liesWithin(to, from)) {
        // Copying a folder into itself would copy its own copy, without end.
        LSSetError(error, LSFileError(EINVAL, to, true));
        return NO;
    }
    std::string failed;
    int failure = 0;
    if (S_ISREG(st.st_mode)) {
        if (!copyFile(from, to)) failed = to;
    } else if (!S_ISDIR(st.st_mode)) {
        failure = ENOTSUP;
        failed = from;
    } else if (makeFolder(to) != 0) {
        failed = to;
    } else {
        failed = copyChildren(from, to);
    }
    if (failed.empty()) return YES;
    if (failure == 0) failure = errno != 0 ? errno : EIO;
    NSFileManager::defaultManager()->removeItemAtPath(destination);
    LSSetError(error, LSFileError(failure, failed, true));
    return NO;
}

Strong<NSString> LSFindThemeRoot(NSStringArg folder) {
    if (folder.view().empty()) return nullptr;
    auto holdsManifest = [](const std::string& path) {
        return kindAt(join(path, "theme.json")) == Kind::File || kindAt(join(path, "config.json")) == Kind::File;
    };
    const std::string base = folder.str();
    if (holdsManifest(base)) return text(base);
    Strong<NSArray> names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(folder);
    if (!names) return nullptr;
    for (NSObject* object : *names) {
        auto* name = dynamic_cast<NSString*>(object);
        if (!name || name->hasPrefix(".")) continue;
        const std::string path = join(base, name->view());
        if (kindAt(path) == Kind::Directory && holdsManifest(path)) return text(path);
    }
    return nullptr;
}

Strong<NSString> LSInstallThemeFromURL(NSURL* url, Strong<NSError>* error) {
    if (!url || !url->isFileURL()) return failWith(error, kLSErrorImportNotFileURL, "只能导入本地文件");
    NSFileManager* fm = NSFileManager::defaultManager();
    Strong<NSString> source = url->path();

    WorkFolder work(LSThemeTempPath()->stringByAppendingPathComponent(newUUID()));
    LSEnsureDirectory(work.path());

    Strong<NSString> tree;
    bool isDirectory = false;
    if (fm->fileExistsAtPath(source, &isDirectory) && isDirectory) {
        Strong<NSString> name = LSSanitizedFileName(source->lastPathComponent());
        tree = work.path()->stringByAppendingPathComponent(name ? NSStringArg(name) : NSStringArg("Theme"));
        if (!LSCopyTreeSkippingLinks(source, tree, error)) return nullptr;
    } else {
        if (!source->pathExtension()->lowercaseString()->isEqualToString("zip")) {
            return failWith(error, kLSErrorImportUnsupported, "仅支持 zip 或文件夹");
        }
        tree = work.path()->stringByAppendingPathComponent("ext");
        if (!LSEnsureDirectory(tree, error)) return nullptr;
        std::string failedEntry;
        switch (unpackArchive(source, tree->str(), &failedEntry)) {
        case 0:
            break;
        case kLSErrorZipUnreadable:
            return failWith(error, kLSErrorZipUnreadable, "无法读取 zip");
        case kLSErrorZipEntryUnreadable:
            return failWith(error, kLSErrorZipEntryUnreadable, "zip 条目读取失败");
        case kLSErrorZipTooLarge:
            return failWith(error, kLSErrorZipTooLarge, "主题包过大");
        default:
            return failWith(error, kLSErrorZipExtractFailed, NSString::format("解压失败: %@", text(failedEntry)));
        }
    }

    Strong<NSString> root = LSFindThemeRoot(tree);
    if (!root) return failWith(error, kLSErrorImportNoManifest, "主题包缺少配置文件");
    Strong<NSError> unreadable;
    Strong<LSThemeInfo> info = LSThemeInfoFromFolder(root, NO, &unreadable);
    if (!info || !info->valid()) return failUnreadable(error, unreadable);
    // The other files that loading the theme reads: one that cannot be read
    // now would leave the theme without its configuration or colours.
    for (const char* name : {"theme_config.json", "info.json"}) {
        LSReadJSONDictionary(root->stringByAppendingPathComponent(name), &unreadable);
        if (unreadable) return failUnreadable(error, unreadable);
    }
    // The registry answers the built-in theme for that id, so a theme under
    // it could be neither activated as itself nor deleted.
    if (info->themeId()->isEqualToString(kLSBuiltInThemeId)) {
        return failWith(error, kLSErrorImportInvalidTheme, "主题包无效: 主题 ID 与默认主题相同");
    }
    Strong<NSString> folderName = LSThemeFolderName(LSTrimmedString(info->themeId()));
    if (!folderName) return failWith(error, kLSErrorImportInvalidTheme, "主题包无效");

    if (!LSEnsureDirectory(LSInstalledThemesPath(), error)) return nullptr;
    Strong<NSString> destination = destinationFor(info->themeId(), folderName, error);
    if (!destination) return nullptr;
    if (!installTree(root, destination, error)) return nullptr;
    return destination;
}
