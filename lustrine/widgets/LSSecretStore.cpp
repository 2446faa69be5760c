/*
 * Keeps small secrets as files for the owner alone and moves the weather key into them from the
 * user defaults. A name is first checked to be one path component, then joined to the folder path
 * and read or written; a write goes to a temporary file that replaces the real one in a single
 * step. The weather key functions sit on top of this, and a non-empty key still in the defaults
 * takes precedence over the stored file.
 */
#include "lustrine/widgets/LSSecretStore.h"

#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSTypedAccess.h"
#include "platform/foundation/NSUserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

constexpr const char* kWeatherKeySecret = "widget.weatherKey";
constexpr const char* kWeatherKeyDefaultsKey = "com.vantrell.widget.weatherKey";

// The creation error is ignored because the directory test decides, so an existing folder passes.
// The mode is set on each call, which also narrows a folder made earlier with wider permissions.
bool ensureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path, ec)) return false;
    return ::chmod(path.c_str(), 0700) == 0;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // An interrupted call wrote nothing and is repeated. Zero counts as failure below, so the
        // loop cannot spin without progress.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::string LSSecretStore::folder() {
    Strong<NSArray> libs = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true);
    NSString* lib = NSTyped::stringAt(libs, 0);
    std::string base = lib ? lib->str() : NSHomeDirectory()->str() + "/Library";
    return base + "/Lustrine/Secrets";
}

std::optional<std::string> LSSecretStore::read(std::string_view name) {
    if (!LSWidgetIsSinglePathComponent(name)) return std::nullopt;
    const std::string path = folder() + "/" + std::string(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > (1u << 16)) break;  // a secret is short; anything else is not ours
    }
    ::close(fd);
    return out;
}

bool LSSecretStore::write(std::string_view name, std::string_view value) {
    if (!LSWidgetIsSinglePathComponent(name)) return false;
    const std::string dir = folder();
    const std::string path = dir + "/" + std::string(name);
    if (value.empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    if (!ensureFolder(dir)) return false;
    // Written beside the target with the final mode from the start, then
    // renamed, so no reader ever sees a partial or world-readable file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The mode passed to open applies only when the file is created, so a leftover temporary file
    // needs fchmod. fsync runs before the rename, so the data is flushed before the real name
    // points at it.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, value) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

Strong<NSString> LSWidgetWeatherKey() {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (Strong<NSString> legacy = defaults->stringForKey(kWeatherKeyDefaultsKey); legacy && legacy->length() > 0) {
        // The defaults entry goes only after the file is written; on failure it stays and the next
        // call tries again.
        if (LSSecretStore::write(kWeatherKeySecret, legacy->view())) {
            defaults->removeObjectForKey(kWeatherKeyDefaultsKey);
            defaults->synchronize();
        } else {
            return legacy;
        }
    }
    return NSStr(LSSecretStore::read(kWeatherKeySecret).value_or(""));
}

bool LSWidgetSetWeatherKey(NSStringArg key) {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    // A key left here would overwrite the new one at the next LSWidgetWeatherKey call.
    defaults->removeObjectForKey(kWeatherKeyDefaultsKey);
    return LSSecretStore::write(kWeatherKeySecret, key.isNil() ? std::string_view() : key.view());
}
