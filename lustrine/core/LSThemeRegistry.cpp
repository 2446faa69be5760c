#include "lustrine/core/LSThemeRegistry.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeImport.h"

#include <atomic>
#include <mutex>
#include <string>
#include <sys/stat.h>

/// The runtime methods' way to the list, which only they touch.
struct LSThemeRegistryAccess {
    static Strong<NSArray> published(const LSThemeRegistry* registry) {
        std::lock_guard lock(registry->m_themesMutex);
        return registry->m_themes;
    }
    /// Swaps `themes` in and answers the list it replaces, so that the old
    /// list and its infos are let go after the lock, not under it.
    static Strong<NSArray> publish(LSThemeRegistry* registry, Strong<NSArray> themes) {
        std::lock_guard lock(registry->m_themesMutex);
        registry->m_themes.swap(themes);
        return themes;
    }
    static Strong<NSArray> publishUnreadable(LSThemeRegistry* registry, Strong<NSArray> errors) {
        std::lock_guard lock(registry->m_themesMutex);
        registry->m_unreadable.swap(errors);
        return errors;
    }
    static std::unique_lock<std::recursive_mutex> change(LSThemeRegistry* registry) {
        return std::unique_lock(registry->m_changeMutex);
    }
};

namespace {

std::mutex s_sharedMutex;
std::atomic<LSThemeRegistry*> s_shared{nullptr};

Strong<NSString> argString(NSStringArg s) { return s.isNil() ? nullptr : NSString::make(s.view()); }

bool isRealFolder(Arg<NSString> path) {
    struct stat st{};
    return ::lstat(path->UTF8String(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool existsAt(NSString* path) {
    struct stat st{};
    return ::lstat(path->UTF8String(), &st) == 0;
}

/// "<base>_<n>" with n from 2 to 99, the names reload hands out when <base>
/// is taken.
bool isNumberedForm(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + 2 || !name.starts_with(base) || name[base.size()] != '_') return false;
    std::string_view digits = name.substr(base.size() + 1);
    if (digits.size() > 2 || digits.front() == '0') return false;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 2;
}

/// Gives a downloaded theme's folder its display name, once. A folder that
/// already carries the name, or a numbered form of it (another folder had
/// the name first), stays where it is, so that reloading twice moves nothing.
Strong<NSString> tidyFolder(NSString* installed, NSString* entry) {
    Strong<NSString> path = installed->stringByAppendingPathComponent(entry);
    Strong<NSDictionary> descriptor = LSReadJSONDictionary(path->stringByAppendingPathComponent("info.json"));
    auto* displayName = descriptor ? dynamic_cast<NSString*>(descriptor->objectForKey("name")) : nullptr;
    Strong<NSString> wanted = displayName ? LSThemeFolderName(displayName) : nullptr;
    if (!wanted || wanted->isEqualToString(entry) || isNumberedForm(entry->view(), wanted->view())) return path;

    Strong<NSString> target = installed->stringByAppendingPathComponent(wanted);
    for (int n = 2; existsAt(target); ++n) {
        if (n > 99) return path;
        target = installed->stringByAppendingPathComponent(NSString::format("%@_%d", wanted, n));
    }
    if (!NSFileManager::defaultManager()->moveItemAtPath(path, target)) return path;
    return target;
}

// --- runtime methods

Strong<NSArray> LSThemeRegistry_themes(LSThemeRegistry* self, SEL) {
    Strong<NSArray> themes = LSThemeRegistryAccess::published(self);
    return themes ? themes : NSArray::array();
}

void LSThemeRegistry_setThemes(LSThemeRegistry* self, SEL, NSArray* themes) {
    auto change = LSThemeRegistryAccess::change(self);
    // The caller may go on changing a mutable array it passed; the published
    // one is ours alone.
    Strong<NSArray> copy = themes ? NSArray::arrayWithArray(themes) : NSArray::array();
    LSThemeRegistryAccess::publish(self, std::move(copy));
}

void LSThemeRegistry_reload(LSThemeRegistry* self, SEL) {
    auto change = LSThemeRegistryAccess::change(self);
    Strong<NSString> installed = LSInstalledThemesPath();
    LSEnsureDirectory(installed);
    LSEnsureDirectory(LSThemeTempPath());

    auto list = NSMutableArray::array();
    auto unreadable = NSMutableArray::array();
    list->addObject(LSBuiltInThemeInfo());
    if (Strong<NSArray> names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(installed)) {
        for (NSObject* object : *names) {
            auto* entry = dynamic_cast<NSString*>(object);
            if (!entry || entry->hasPrefix(".")) continue;
            // A link in the installed folder is no theme of ours, whatever
            // it points to.
            if (!isRealFolder(installed->stringByAppendingPathComponent(entry))) continue;
            Strong<NSString> path = tidyFolder(installed, entry);
            Strong<NSError> why;
            Strong<LSThemeInfo> info = LSThemeInfoFromFolder(path, NO, &why);
            if (info && info->valid()) list->addObject(info);
            else if (why) unreadable->addObject(why);
        }
    }
    LSThemeRegistryAccess::publishUnreadable(self, NSArray::arrayWithArray(unreadable));
    self->setThemes(list);
}

Strong<LSThemeInfo> LSThemeRegistry_themeForId(LSThemeRegistry* self, SEL, NSString* themeId) {
    Strong<NSArray> themes = self->themes();
    std::string_view wanted = themeId ? themeId->view() : std::string_view();
    for (NSObject* object : *themes) {
        auto* info = dynamic_cast<LSThemeInfo*>(object);
        if (info && info->themeId()->view() == wanted) return Strong<LSThemeInfo>(info);
    }
    return themes->count() > 0 ? Strong<LSThemeInfo>(themes->objectAtIndexAs<LSThemeInfo>(0)) : nullptr;
}

Strong<LSThemeInfo> LSThemeRegistry_activeTheme(LSThemeRegistry* self, SEL) {
    return self->themeForId(LSSettings::shared()->activeThemeId());
}

Strong<NSArray> LSThemeRegistry_childrenOfThemeId(LSThemeRegistry* self, SEL, NSString* themeId) {
    auto children = NSMutableArray::array();
    if (!themeId || themeId->length() == 0) return children;
    Strong<NSArray> themes = self->themes();
    for (NSObject* object : *themes) {
        auto* info = dynamic_cast<LSThemeInfo*>(object);
        if (info && info->parentThemeId()->length() > 0 && info->parentThemeId()->isEqualToString(themeId)) {
            children->addObject(info);
        }
    }
    return children;
}

Strong<NSString> LSThemeRegistry_parentThemeIdForActiveTheme(LSThemeRegistry* self, SEL) {
    Strong<LSThemeInfo> active = self->activeTheme();
    if (!active || active->parentThemeId()->length() == 0) return nullptr;
    return active->parentThemeId();
}

/// The listed theme with exactly this id; unlike themeForId, no fallback.
Strong<LSThemeInfo> listedTheme(LSThemeRegistry* self, NSString* themeId) {
    if (!themeId) return nullptr;
    Strong<NSArray> themes = self->themes();
    for (NSObject* object : *themes) {
        auto* info = dynamic_cast<LSThemeInfo*>(object);
        if (info && info->themeId()->isEqualToString(themeId)) return Strong<LSThemeInfo>(info);
    }
    return nullptr;
}

BOOL LSThemeRegistry_activateThemeWithId(LSThemeRegistry* self, SEL, NSString* themeId, Strong<NSError>* error) {
    // Held until the id is stored, so that a deletion cannot come between
    // finding the theme and making it the active one.
    auto change = LSThemeRegistryAccess::change(self);
    Strong<LSThemeInfo> theme = listedTheme(self, themeId);
    if (!theme) {
        LSSetError(error, LSThemeError(kLSErrorThemeNotFound, "主题不存在"));
        return NO;
    }
    // A theme that the next start would not find active is not activated.
    if (!LSSettings::shared()->storeActiveThemeId(theme->themeId(), error)) return NO;
    return YES;
}

BOOL LSThemeRegistry_deleteThemeWithId(LSThemeRegistry* self, SEL, NSString* themeId, Strong<NSError>* error) {
    auto change = LSThemeRegistryAccess::change(self);
    Strong<LSThemeInfo> theme = listedTheme(self, themeId);
    // An id no listed theme has names the built-in theme, as themeForId
    // answers it, and that one is never deleted.
    if (!theme || theme->builtIn() || themeId->isEqualToString(kLSBuiltInThemeId)) {
        LSSetError(error, LSThemeError(kLSErrorBuiltInThemeUndeletable, "默认主题不能删除"));
        return NO;
    }
    // Only folders of the installed folder are ever removed, whatever a
    // descriptor handed to setThemes claims.
    Strong<NSString> installed = LSInstalledThemesPath();
    if (!theme->rootPath()->stringByDeletingLastPathComponent()->isEqualToString(installed)) {
        LSSetError(error, LSThemeError(kLSErrorThemeNotFound, "主题不存在"));
        return NO;
    }
    // The folder leaves the installed folder in one rename, so a removal
    // that fails halfway can never leave a theme with half its files; what
    // cannot be removed afterwards is only litter in the temporary folder.
    NSFileManager* fm = NSFileManager::defaultManager();
    LSEnsureDirectory(LSThemeTempPath());
    Strong<NSString> trash = LSThemeTempPath()->stringByAppendingPathComponent(
        NSString::format(".deleted-%@", NSUUID::UUID()->UUIDString()));
    if (!fm->moveItemAtPath(theme->rootPath(), trash, error)) return NO;
    fm->removeItemAtPath(trash);

    LSSettings* settings = LSSettings::shared();
    if (settings->activeThemeId()->isEqualToString(themeId)) settings->setActiveThemeId("");
    self->reload();
    return YES;
}

BOOL LSThemeRegistry_importFromURL(LSThemeRegistry* self, SEL, NSURL* url, Strong<NSError>* error) {
    auto change = LSThemeRegistryAccess::change(self);
    if (!LSInstallThemeFromURL(url, error)) return NO;
    self->reload();
    return YES;
}

id LSThemeRegistry_classShared(id /*self*/, SEL /*cmd*/) { return LSThemeRegistry::shared(); }

} // namespace

OBJC_CLASS_IMPL(LSThemeRegistry, NSObject) {
    objc::class_addMethod(objc::object_getClass(cls), SEL_("shared"), &LSThemeRegistry_classShared);
    objc::class_addMethod(cls, SEL_("themes"), &LSThemeRegistry_themes);
    objc::class_addMethod(cls, SEL_("setThemes:"), &LSThemeRegistry_setThemes);
    objc::class_addMethod(cls, SEL_("reload"), &LSThemeRegistry_reload);
    objc::class_addMethod(cls, SEL_("themeForId:"), &LSThemeRegistry_themeForId);
    objc::class_addMethod(cls, SEL_("activeTheme"), &LSThemeRegistry_activeTheme);
    objc::class_addMethod(cls, SEL_("childrenOfThemeId:"), &LSThemeRegistry_childrenOfThemeId);
    objc::class_addMethod(cls, SEL_("parentThemeIdForActiveTheme"), &LSThemeRegistry_parentThemeIdForActiveTheme);
    objc::class_addMethod(cls, SEL_("activateThemeWithId:error:"), &LSThemeRegistry_activateThemeWithId);
    objc::class_addMethod(cls, SEL_("deleteThemeWithId:error:"), &LSThemeRegistry_deleteThemeWithId);
    objc::class_addMethod(cls, SEL_("importFromURL:error:"), &LSThemeRegistry_importFromURL);
}

Strong<NSError> LSThemeError(NSInteger code, NSStringArg message) {
    return LSMakeError(kLSErrorDomain, code, message.view().empty() ? NSStringArg("未知错误") : message);
}

LSThemeRegistry* LSThemeRegistry::shared() {
    if (LSThemeRegistry* registry = s_shared.load(std::memory_order_acquire)) return registry;
    std::lock_guard lock(s_sharedMutex);
    LSThemeRegistry* registry = s_shared.load(std::memory_order_relaxed);
    if (!registry) {
        registry = objc::make<LSThemeRegistry>().leak();
        registry->reload();
        s_shared.store(registry, std::memory_order_release);
    }
    return registry;
}

void LSThemeRegistry::resetSharedForTesting() {
    std::lock_guard lock(s_sharedMutex);
    if (LSThemeRegistry* old = s_shared.exchange(nullptr)) old->release();
}

Strong<NSArray> LSThemeRegistry::unreadableThemeFolders() const {
    std::lock_guard lock(m_themesMutex);
    return m_unreadable ? m_unreadable : NSArray::array();
}

Strong<NSArray> LSThemeRegistry::themes() const { return objc::send<Strong<NSArray>>(this, SEL_("themes")); }

void LSThemeRegistry::setThemes(NSArray* themes) { objc::send<void>(this, SEL_("setThemes:"), themes); }

void LSThemeRegistry::reload() { objc::send<void>(this, SEL_("reload")); }

Strong<LSThemeInfo> LSThemeRegistry::themeForId(NSStringArg themeId) const {
    Strong<NSString> arg = argString(themeId);
    return objc::send<Strong<LSThemeInfo>>(this, SEL_("themeForId:"), arg.get());
}

Strong<LSThemeInfo> LSThemeRegistry::activeTheme() const { return objc::send<Strong<LSThemeInfo>>(this, SEL_("activeTheme")); }

Strong<NSArray> LSThemeRegistry::childrenOfThemeId(NSStringArg themeId) const {
    Strong<NSString> arg = argString(themeId);
    return objc::send<Strong<NSArray>>(this, SEL_("childrenOfThemeId:"), arg.get());
}

Strong<NSString> LSThemeRegistry::parentThemeIdForActiveTheme() const {
    return objc::send<Strong<NSString>>(this, SEL_("parentThemeIdForActiveTheme"));
}

BOOL LSThemeRegistry::activateThemeWithId(NSStringArg themeId, Strong<NSError>* error) {
    Strong<NSString> arg = argString(themeId);
    return objc::send<BOOL>(this, SEL_("activateThemeWithId:error:"), arg.get(), error);
}

BOOL LSThemeRegistry::deleteThemeWithId(NSStringArg themeId, Strong<NSError>* error) {
    Strong<NSString> arg = argString(themeId);
    return objc::send<BOOL>(this, SEL_("deleteThemeWithId:error:"), arg.get(), error);
}

BOOL LSThemeRegistry::importFromURL(Arg<NSURL> url, Strong<NSError>* error) {
    return objc::send<BOOL>(this, SEL_("importFromURL:error:"), url, error);
}
