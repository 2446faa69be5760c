/*
 * Imports theme packages, activates them and reads the active theme by sending messages to the
 * extension's Objective-C classes, which are looked up by name at run time. The import message
 * answers only success or failure, so the installed folders are recorded before it and compared
 * afterwards to find the theme that changed. Exceptions raised by the extension are caught in the
 * functions that send to it and become a failed result, false or an empty text. Everything handed
 * to callers is copied into plain strings first.
 */
#include "apps/lustrine-host/HostThemes.h"

#include "platform/foundation/Foundation.h"

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegistryClass = "LSThemeRegistry";

/// The registry's signatures, as the extension registers them.
using ThemesMessage = Strong<NSArray>();
using ActiveThemeMessage = Strong<NSObject>();
using TextMessage = Strong<NSString>();
using ImportMessage = BOOL(NSURL*, Strong<NSError>*);
using ActivateMessage = BOOL(NSString*, Strong<NSError>*);

// Null when the class is not registered, which callers take to mean that the extension is not
// loaded.
NSObject* sharedRegistry() {
    Class cls = objc::objc_getClass(kRegistryClass);
    if (!cls) return nullptr;
    return objc::send<id>(cls, SEL_("shared"));
}

// A null answer becomes an empty string, so callers test for emptiness only.
std::string text(NSObject* object, SEL sel) {
    Strong<NSString> value = objc::msg<TextMessage>(object, sel);
    return value ? value->str() : std::string();
}

HostTheme describe(NSObject* info) {
    static const SEL kBuiltIn = SEL_("builtIn");
    // The selector is checked first, so an object that does not implement it counts as not built
    // in instead of raising.
    const bool builtIn = objc::respondsToSelector(info, kBuiltIn) && objc::msg<BOOL()>(info, kBuiltIn);
    return {text(info, SEL_("themeId")), text(info, SEL_("name")), builtIn};
}

// The fallback stands in for a missing error as well as for an empty description, so the result is
// not empty as long as the fallback has text.
std::string message(NSError* error, const char* fallback) {
    Strong<NSString> description = error ? error->localizedDescription() : nullptr;
    return description && description->length() > 0 ? description->str() : std::string(fallback);
}

/// Which folder on disk a theme is. Import puts a package in place by
/// renaming a freshly unpacked folder over the older copy, so a theme whose
/// id was already installed keeps its id and path but lives in a new folder.
struct FolderIdentity {
    // An inode number is unique only within its device, so both are compared. Two zeros stand for
    // no folder.
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

FolderIdentity identityOf(const std::string& path) {
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

// Must run before the import; importedTheme() compares the later state with this one.
std::map<std::string, FolderIdentity> installedFolders(NSObject* registry) {
    std::map<std::string, FolderIdentity> folders;
    Strong<NSArray> themes = objc::msg<ThemesMessage>(registry, SEL_("themes"));
    if (!themes) return folders;
    for (NSObject* info : *themes) folders[text(info, SEL_("themeId"))] = identityOf(text(info, SEL_("rootPath")));
    return folders;
}

/// The listed theme that the import added or replaced, or null.
NSObject* importedTheme(NSObject* registry, const std::map<std::string, FolderIdentity>& before,
                        Strong<NSArray>* holder) {
    *holder = objc::msg<ThemesMessage>(registry, SEL_("themes"));
    // The pointer returned below belongs to this array, so the caller has to keep `holder` alive
    // while using it.
    if (!*holder) return nullptr;
    for (NSObject* info : **holder) {
        const std::string rootPath = text(info, SEL_("rootPath"));
        // Without a path there is no folder to compare.
        if (rootPath.empty()) continue;
        auto known = before.find(text(info, SEL_("themeId")));
        // A new id is missing from the map; a replaced theme is there with another identity. If a
        // theme's folder had inode 10 before and has 12 now, it is the imported one, while a theme
        // still at 10 is passed over.
        if (known == before.end() || known->second != identityOf(rootPath)) return info;
    }
    return nullptr;
}

HostThemeImport failed(HostThemeImport::Outcome outcome, std::string error) {
    HostThemeImport result;
    result.outcome = outcome;
    result.error = std::move(error);
    return result;
}

} // namespace

namespace {

HostThemeImport importTheme(const std::string& path, bool activate) {
    using Outcome = HostThemeImport::Outcome;
    try {
        NSObject* registry = sharedRegistry();
        if (!registry) return failed(Outcome::Failed, "the extension is not loaded, so there is no theme registry");

        // Taken before the import message, since afterwards a replaced folder could no longer be
        // told from an untouched one.
        const std::map<std::string, FolderIdentity> before = installedFolders(registry);
        std::error_code ec;
        // A relative path is resolved against the working directory and tidied: ../t.zip in /work
        // becomes /t.zip. If that fails, the path is passed on as given.
        const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
        Strong<NSURL> url = NSURL::fileURLWithPath(ec ? path : absolute);
        Strong<NSError> error;
        if (!objc::msg<ImportMessage>(registry, SEL_("importFromURL:error:"), url.get(), &error))
            return failed(Outcome::Refused, message(error.get(), "the theme package could not be imported"));

        Strong<NSArray> themes;
        NSObject* info = importedTheme(registry, before, &themes);
        if (!info) return failed(Outcome::Failed, "the import succeeded but no installed theme changed");
        // Copied out now, so the result no longer depends on the registry's objects, which
        // activation may change.
        HostTheme theme = describe(info);
        if (!activate) {
            HostThemeImport result;
            result.outcome = Outcome::Imported;
            result.theme = std::move(theme);
            return result;
        }

        Strong<NSString> themeId = NSString::make(theme.themeId);
        // Cleared so that a message left from the import cannot be reported as the reason for a
        // failed activation.
        error = nullptr;
        // A failure here does not undo the import: the package stays installed although the
        // outcome is Failed.
        if (!objc::msg<ActivateMessage>(registry, SEL_("activateThemeWithId:error:"), themeId.get(), &error))
            return failed(Outcome::Failed, message(error.get(), "the imported theme could not be activated"));

        HostThemeImport result;
        result.outcome = Outcome::Activated;
        result.theme = std::move(theme);
        return result;
    } catch (const NSException& e) {
        return failed(Outcome::Failed, "the theme registry raised " + e.name() + ": " + e.reason());
    }
}

} // namespace

HostThemeImport HostImportAndActivateTheme(const std::string& path) { return importTheme(path, true); }

HostThemeImport HostImportTheme(const std::string& path) { return importTheme(path, false); }

// `theme` is written only when the answer is true.
bool HostActiveTheme(HostTheme* theme) {
    try {
        NSObject* registry = sharedRegistry();
        if (!registry) return false;
        Strong<NSObject> active = objc::msg<ActiveThemeMessage>(registry, SEL_("activeTheme"));
        if (!active) return false;
        *theme = describe(active.get());
        return true;
    } catch (const NSException&) {
        return false;
    }
}

std::string HostThemeLoadError() {
    try {
        Class cls = objc::objc_getClass("LSThemeResourceStore");
        if (!cls) return {};
        NSObject* store = objc::send<id>(cls, SEL_("shared"));
        if (!store) return {};
        // Each error's reason often repeats the one beneath it; what was
        // said once is not said again.
        std::string text;
        // A part already contained in the text is skipped, and the first part gets no separators.
        // The message "cannot load" with the reason "bad file", above an error "bad file" whose
        // reason is "no name", gives "cannot load (bad file) (no name)".
        auto add = [&](const std::string& part, const char* before, const char* after) {
            if (part.empty() || text.find(part) != std::string::npos) return;
            text += (text.empty() ? "" : before) + part + (text.empty() ? "" : after);
        };
        // Walks from the outermost error down to the one that caused it, adding each message
        // before its reason.
        for (NSError* error = objc::msg<NSError*()>(store, SEL_("lastLoadError")); error; error = error->underlyingError()) {
            add(message(error, "unknown error"), ": ", "");
            if (NSString* reason = error->localizedFailureReason()) add(reason->str(), " (", ")");
        }
        return text;
    } catch (const NSException&) {
        return {};
    }
}
