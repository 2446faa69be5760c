/*
 * Keeps one process-wide container root and derives the home, temporary and search paths from it.
 * The root and its mutex live in function-local statics; setting the root and creating it on first
 * use both hold that mutex while the folders are made.
 */
#include "platform/foundation/NSPathUtilities.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}

std::string& rootStorage() {
    static std::string root;
    return root;
}

// The error_code overload keeps a folder that cannot be created from throwing, and the loop goes
// on to the next one.
void createLayout(const std::string& root) {
    std::error_code ec;
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "Library/SplashBoard/Snapshots", "tmp"})
        std::filesystem::create_directories(std::filesystem::path(root) / sub, ec);
}

std::string makeDefaultRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    std::string templ = base + "/lustrine-container-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(templ.data())) return base + "/lustrine-container";
    return templ;
}

} // namespace

void LSPlatformSetContainerRoot(const std::string& path) {
    // Trailing slashes go so that appended parts join with one: "/a/b//" becomes "/a/b", while "/"
    // alone stays.
    std::string root = path;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::lock_guard<std::mutex> lock(rootMutex());
    rootStorage() = root;
    createLayout(root);
}

std::string LSPlatformContainerRoot() {
    std::lock_guard<std::mutex> lock(rootMutex());
    // Empty means not chosen yet. Test and creation share one lock, so two first callers get the
    // same directory.
    if (rootStorage().empty()) {
        rootStorage() = makeDefaultRoot();
        createLayout(rootStorage());
    }
    return rootStorage();
}

Strong<NSString> NSHomeDirectory() { return NSString::make(LSPlatformContainerRoot()); }

Strong<NSString> NSTemporaryDirectory() { return NSString::make(LSPlatformContainerRoot() + "/tmp/"); }

Strong<NSArray> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSUInteger domainMask, bool expandTilde) {
    if (!(domainMask & NSUserDomainMask)) return NSArray::array();
    const char* sub = nullptr;
    switch (directory) {
    case NSDocumentDirectory: sub = "Documents"; break;
    case NSLibraryDirectory: sub = "Library"; break;
    case NSCachesDirectory: sub = "Library/Caches"; break;
    case NSApplicationSupportDirectory: sub = "Library/Application Support"; break;
    default: return NSArray::array();
    }
    // The "~" form never asks for the root, so it does not create a container.
    std::string base = expandTilde ? LSPlatformContainerRoot() : std::string("~");
    return NSArray::arrayWithObject(NSString::make(base + "/" + sub));
}
