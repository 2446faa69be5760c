#include "lustrine/core/LSThemeResourceStore.h"

#include "lustrine/core/LSForceLightPolicy.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSHostColourTable.h"
#include "lustrine/core/LSNameplateDefault.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeBackgroundFill.h"
#include "lustrine/core/LSThemeNameRegistration.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceLookups.h"
#include "lustrine/core/LSThemeResourceTables.h"
#include "lustrine/core/LSZipEntries.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotification.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct LSThemeResourceStoreImpl {
    static void LSThemeResourceStore_setupClass(Class cls);

using Store = LSThemeResourceStore;

// Like files (LSIsThemeFile), folders count only when they are real ones.
static bool isRealDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// The first of root/first and root/second that is a real folder; nil for none.
static Strong<NSString> firstFolder(NSString* root, const char* first, const char* second) {
    if (!root || root->view().empty()) return nullptr;
    for (const char* name : {first, second}) {
        Strong<NSString> dir = root->stringByAppendingPathComponent(name);
        if (isRealDirectory(dir->str())) return dir;
    }
    return nullptr;
}

/// Hidden files and everything inside hidden folders stay out.
static bool hasHiddenComponent(std::string_view relative) {
    size_t start = 0;
    while (start <= relative.size()) {
        if (start < relative.size() && relative[start] == '.') return true;
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return false;
}

/// The configuration in root/name; nil when the file is missing or cannot
/// be read, which the store notes as the load's failure.
static Strong<LSThemeConfig> configFromFile(Store* store, NSString* root, const char* name) {
    Strong<NSError> unreadable;
    Strong<NSDictionary> dict = LSReadJSONDictionary(root->stringByAppendingPathComponent(name), &unreadable);
    if (unreadable) {
        store->noteLoadFailure(kLSErrorThemeConfigUnreadable, "主题配置无法读取", unreadable->localizedDescription()->view(),
                               unreadable);
    }
    return dict ? LSThemeConfigFromDictionary(dict) : nullptr;
}

/// The entries of `from` whose values are hex colours, without the spaces
/// around them. A theme's colour table goes straight into the host's, where
/// any other value would be read as a colour by code that does not expect it.
static Strong<NSMutableDictionary> hexColoursOf(const NSDictionary* from) {
    Strong<NSMutableDictionary> colours = NSMutableDictionary::dictionary();
    if (!from) return colours;
    for (const NSDictionary::Entry& entry : *from) {
        if (Strong<NSString> colour = LSHexColourOf(entry.value.get())) colours->setObject(colour.get(), entry.key.get());
    }
    return colours;
}

/// An entry name of an archive that loading looks at: no resource forks,
/// hidden files or entries inside hidden folders.
static bool isLoadableEntry(std::string_view name) {
    if (name.empty() || name.find("__MACOSX") != std::string_view::npos) return false;
    if (name.front() == '.' || name.find("/.") != std::string_view::npos) return false;
    return true;
}

/// A package load under way on this thread, for the messages it sends
/// itself: they find the archive's listing and the early fill here.
struct PackageLoad {
    const Store* store = nullptr;
    const NSData* bytes = nullptr;
    uint64_t generation = 0;
    /// Nil when the archive has more entries than a theme may.
    std::shared_ptr<const LSZipListing> listing;
    std::shared_ptr<LSEarlyFill> fill;
};
inline static thread_local PackageLoad* t_packageLoad = nullptr;

/// The load under way for these bytes of this store, if any; a load that
/// another has replaced meanwhile no longer counts.
static PackageLoad* packageLoadFor(const Store* self, const NSData* bytes) {
    PackageLoad* load = t_packageLoad;
    if (!load || !bytes || load->store != self || load->bytes != bytes || load->generation != self->m_loadGeneration) return nullptr;
    return load;
}

// --- runtime methods

static void Store_reloadActiveTheme(Store* self, SEL) {
    ++self->m_loadGeneration;
    self->forgetDecodedImages();
    self->m_openedArchive.reset();
    self->m_openedArchiveBytes = nullptr;
    self->m_cache->removeAllObjects();
    // The previous theme's entries and tables are let go of when this
    // function returns: by then a package load has started its fill, so
    // freeing them overlaps the inflating.
    Strong<NSCache> previousEntries = self->entryStore();
    self->setEntryStore(LSMakeThemeEntryStore());
    self->m_resourceStoreReady = false;
    LSResetDefaultNameplate();

    // A reload most often loads the same theme again, so each new table
    // starts with room for as many names as the one it replaces.
    Strong<NSMutableDictionary>* const tables[] = {&self->m_mappings,       &self->m_darkMappings,      &self->m_iconMappings,
                                                   &self->m_aliasMappings,  &self->m_aliasDarkMappings, &self->m_bubbleVariants,
                                                   &self->m_darkBubbleVariants};
    Strong<NSMutableDictionary> previousTables[std::size(tables)];
    for (size_t i = 0; i < std::size(tables); ++i) {
        previousTables[i] = std::move(*tables[i]);
        *tables[i] = NSMutableDictionary::dictionaryWithCapacity(previousTables[i] ? previousTables[i]->count() : 0);
    }
    self->m_activeConfig = nullptr;
    self->m_currentLSXPath = nullptr;
    self->m_currentThemeId = nullptr;
    self->m_isLSXTheme = NO;
    self->m_lastLoadError = nullptr;

    LSSettings* settings = LSSettings::shared();
    LSThemeRegistry* registry = LSThemeRegistry::shared();
    Strong<LSThemeInfo> theme = registry->activeTheme();
    if (!theme || theme->builtIn()) {
        Strong<NSString> wanted = settings->activeThemeId();
        if (wanted && wanted->length() > 0 && !wanted->isEqualToString(kLSBuiltInThemeId)) {
            // A theme that was active and is no more: its folder is gone, or
            // what describes it can no longer be read.
            Strong<NSArray> unreadable = registry->unreadableThemeFolders();
            std::string reason = "\"" + wanted->str() + "\" 不在已安装的主题中";
            for (NSObject* object : *unreadable) {
                if (auto* why = dynamic_cast<NSError*>(object)) {
                    reason += "; " + why->localizedDescription()->str();
                    if (NSString* detail = why->localizedFailureReason()) reason += ": " + detail->str();
                }
            }
            self->noteLoadFailure(kLSErrorActiveThemeUnavailable, "主题无法加载", reason,
                                  unreadable->count() > 0 ? unreadable->objectAtIndexAs<NSError>(0) : nullptr);
        }
        LSForceLightWithoutTheme();
        return;
    }

    Strong<NSString> root = theme->rootPath();
    Strong<NSString> package = root->view().empty() ? nullptr : root->stringByAppendingPathComponent(kLSThemePackageFileName);
    if (package && LSIsThemeFile(package->str())) self->loadPackage(package, root, theme->themeId());
    else self->loadFromFileSystem(root);

    // Queued even on the main thread: the host's colour table is written
    // after the caller's own work, never in the middle of it.
    Weak<Store> weak(self);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (Strong<Store> store = weak.lock()) store->applyWeuiColorOverrides();
    });

    LSPickForceLightForLoadedTheme(theme->themeId(), self->hasDarkVariants());
}

static void Store_invalidateCache(Store* self, SEL) {
    self->forgetDecodedImages();
    self->m_cache->removeAllObjects();
    self->entryStore()->removeAllObjects();
    self->m_resourceStoreReady = false;
}

static void Store_applyWeuiColorOverrides(Store* self, SEL) {
    NSDictionary* overrides = self->m_activeConfig ? self->m_activeConfig->weuiColors() : nullptr;
    if (!overrides || overrides->empty()) return;
    Strong<NSMutableDictionary> colours = hexColoursOf(overrides);
    if (colours->empty()) return;
    // A host without the colour table keeps its own colours.
    if (Strong<NSMutableDictionary> table = LSHostColourTable()) table->addEntriesFromDictionary(colours);
}

static void Store_loadFromFileSystem(Store* self, SEL, NSString* root) {
    if (!root || root->view().empty()) return;
    for (const char* name : {"theme_config.json", "theme.json", "config.json"}) {
        if ((self->m_activeConfig = configFromFile(self, root, name))) break;
    }
    self->loadResForRoot(root);
    self->loadIconsForRoot(root);
}

static void Store_loadResForRoot(Store* self, SEL, NSString* root) {
    // Remembered answers were read from the tables about to change.
    self->forgetDecodedImages();
    Strong<NSString> dir = firstFolder(root, "res", "skin");
    if (!dir) return;
    Strong<NSArray> listing = NSFileManager::defaultManager()->subpathsOfDirectoryAtPath(dir);
    if (!listing) return;
    std::string path;
    for (NSObject* item : *listing) {
        auto* relative = dynamic_cast<NSString*>(item);
        if (!relative || hasHiddenComponent(relative->view())) continue;
        path.assign(dir->view()).append("/").append(relative->view());
        if (!LSIsThemeFile(path)) continue;
        LSRegisterThemeResource(self, LSLastPathComponent(relative->view()), NSStr(path));
    }
}

static void Store_loadIconsForRoot(Store* self, SEL, NSString* root) {
    // Remembered answers were read from the tables about to change.
    self->forgetDecodedImages();
    Strong<NSString> dir = firstFolder(root, "icons", "svg");
    if (!dir) return;
    Strong<NSArray> listing = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(dir);
    if (!listing) return;
    std::string path;
    for (NSObject* item : *listing) {
        auto* name = dynamic_cast<NSString*>(item);
        if (!name || name->view().empty() || name->view().front() == '.') continue;
        path.assign(dir->view()).append("/").append(name->view());
        if (!LSIsThemeFile(path)) continue;
        LSRegisterThemeIcon(self, name->view(), NSStr(path));
    }
}

static void Store_loadPackage(Store* self, SEL, NSString* packagePath, NSString* root, NSString* themeId) {
    self->m_isLSXTheme = YES;
    self->m_currentThemeId = themeId;
    self->m_currentLSXPath = packagePath;

    // The archive opened to check the package is the one the mappings and
    // the fill read: a load parses its package once.
    std::unique_ptr<LSZipArchive> opened;
    Strong<NSError> packageError;
    Strong<NSData> archive = LSPackageReader::zipDataForPackage(packagePath, themeId, &packageError, &opened);
    if (!archive) {
        self->noteLoadFailure(kLSErrorThemePackageUnreadable, "主题包无法打开", packagePath ? packagePath->view() : "", packageError);
        return;
    }

    // The configuration beside the package, else the one inside it, read
    // from the archive before the fill takes the archive to another thread.
    if (root && !root->view().empty()) self->m_activeConfig = configFromFile(self, root, "theme_config.json");
    for (const char* name : {"theme.json", "config.json"}) {
        if (self->m_activeConfig) break;
        Strong<NSData> bytes = LSPackageReader::extractFromZipArchive(*opened, name, nullptr, LSThemePackageLimits());
        if (!bytes) continue;
        Strong<NSError> configError;
        self->m_activeConfig = LSThemeConfigFromJSONData(bytes, &configError);
        if (!self->m_activeConfig) {
            self->noteLoadFailure(kLSErrorThemeConfigUnreadable, "主题配置无法读取", NSString::format("%s 无法读取", name)->view(),
                                  configError);
        }
    }

    // The names are registered from the archive's listing while the fill
    // inflates the entries of the same archive on another thread.
    PackageLoad load;
    load.store = self;
    load.bytes = archive.get();
    load.generation = self->m_loadGeneration;
    load.listing = LSThemeListing(*opened);
    load.fill = LSStartEarlyFill(self, std::shared_ptr<const LSZipArchive>(std::move(opened)));
    struct Scope {
        PackageLoad* outer;
        PackageLoad& load;
        ~Scope() {
            if (load.fill) LSAbandonEarlyFill(*load.fill);
            t_packageLoad = outer;
        }
    } scope{t_packageLoad, load};
    t_packageLoad = &load;

    // A downloaded theme's descriptor may carry WeUI colours of its own;
    // they win over the configuration's for a name in both.
    if (self->m_activeConfig && root && !root->view().empty()) {
        Strong<NSError> unreadable;
        Strong<NSDictionary> info = LSReadJSONDictionary(root->stringByAppendingPathComponent("info.json"), &unreadable);
        if (unreadable) {
            self->noteLoadFailure(kLSErrorThemeConfigUnreadable, "主题配置无法读取", unreadable->localizedDescription()->view(),
                                  unreadable);
        }
        auto* extra = info ? dynamic_cast<NSDictionary*>(info->objectForKey("weui_colors")) : nullptr;
        if (extra && !extra->empty()) {
            Strong<NSMutableDictionary> merged = NSMutableDictionary::dictionaryWithDictionary(self->m_activeConfig->weuiColors());
            merged->addEntriesFromDictionary(hexColoursOf(extra));
            self->m_activeConfig->setWeuiColors(merged);
        }
    }

    self->buildMappingsFromZipData(archive);
    self->buildResourceStoreFromZipData(archive);
}

static void Store_buildMappingsFromZipData(Store* self, SEL, NSData* zipData) {
    // Remembered answers were read from the tables about to change.
    self->forgetDecodedImages();
    const LSZipLimits limits = LSThemePackageLimits();
    std::shared_ptr<const LSZipListing> listing;
    if (PackageLoad* load = packageLoadFor(self, zipData)) {
        listing = load->listing;
    } else {
        // Other bytes than the load's are opened here, and the archive is
        // kept for a fill of the same bytes.
        std::shared_ptr<LSZipArchive> archive;
        if (zipData && self->m_openedArchive && self->m_openedArchiveBytes.get() == zipData) archive = self->m_openedArchive;
        else archive = LSZipArchive::openData(zipData);
        self->m_openedArchive = archive;
        self->m_openedArchiveBytes = archive ? zipData : nullptr;
        if (archive) listing = LSThemeListing(*archive);
    }
    if (!listing) return;
    std::string reference(kLSPackageRefPrefix);
    for (const std::optional<LSZipEntryInfo>& info : *listing) {
        if (!info || info->isDirectory || info->name.size() > kLSZipMaxNameBytes) continue;
        const std::string_view name = info->name;
        if (!isLoadableEntry(name)) continue;
        // An entry that could never be taken out is not offered: lookups
        // would only fail on it, and the gate would open for nothing.
        if (info->size > limits.maxEntryBytes) continue;
        const bool resource = LSEntryIsInFolder(name, "res") || LSEntryIsInFolder(name, "skin");
        const bool icon = !resource && (LSEntryIsInFolder(name, "icons") || LSEntryIsInFolder(name, "svg"));
        if (!resource && !icon) continue;
        reference.resize(kLSPackageRefPrefix.size());
        reference.append(name);
        Strong<NSString> ref = NSStr(reference);
        if (resource) LSRegisterThemeResource(self, LSLastPathComponent(name), ref);
        else LSRegisterThemeIcon(self, LSLastPathComponent(name), ref);
    }
}

static void Store_buildResourceStoreFromZipData(Store* self, SEL, NSData* zipData) {
    if (!zipData || zipData->length() == 0) return;
    self->observeBackground();
    // Set at once, so that lookups meanwhile read single entries from the
    // package instead of starting a second fill.
    self->m_resourceStoreReady = true;
    // The fill that the load of these bytes began is the one asked for.
    if (PackageLoad* load = packageLoadFor(self, zipData); load && load->fill) {
        std::shared_ptr<LSEarlyFill> early = std::move(load->fill);
        LSAdoptEarlyFill(self, *early);
        return;
    }
    Weak<Store> weak(self);
    const uint64_t generation = self->m_loadGeneration;
    Strong<NSData> bytes(zipData);
    // The archive the mappings were read from is not touched on this thread
    // again, so the fill may take it over.
    std::shared_ptr<LSZipArchive> opened;
    if (self->m_openedArchiveBytes.get() == zipData) opened = std::move(self->m_openedArchive);
    self->m_openedArchive.reset();
    self->m_openedArchiveBytes = nullptr;
    dispatch_async(LSThemeFillQueue(), [weak, generation, bytes, opened] {
        std::shared_ptr<const LSZipArchive> archive = opened ? opened : std::shared_ptr<LSZipArchive>(LSZipArchive::openData(bytes));
        LSHandOverEntryStoreOnMain(weak, generation, archive ? LSFillThemeEntryStore(*archive) : nullptr, false);
    });
}

static void Store_rebuildResourceStoreLazy(Store* self, SEL) {
    if (self->m_resourceStoreReady.exchange(true)) return;
    Strong<NSString> path = self->m_currentLSXPath;
    Strong<NSString> themeId = self->m_currentThemeId;
    if (!path || path->view().empty() || !themeId || themeId->view().empty()) return;
    Weak<Store> weak(self);
    const uint64_t generation = self->m_loadGeneration;
    dispatch_async(LSThemeFillQueue(), [weak, generation, path, themeId] {
        std::unique_ptr<LSZipArchive> archive;
        LSPackageReader::zipDataForPackage(path, themeId, nullptr, &archive);
        // Without the package the store stays marked ready, so that lookups
        // read single entries instead of retrying the whole package each time.
        LSHandOverEntryStoreOnMain(weak, generation, archive ? LSFillThemeEntryStore(*archive) : nullptr, true);
    });
}

static BOOL Store_hasResources(Store* self, SEL) {
    return !self->m_mappings->empty() || !self->m_iconMappings->empty() || !self->m_aliasMappings->empty() ||
           !self->m_aliasDarkMappings->empty();
}

static BOOL Store_hasDarkVariants(Store* self, SEL) { return !self->m_darkMappings->empty() || !self->m_aliasDarkMappings->empty(); }
static LSThemeConfig* Store_activeConfig(Store* self, SEL) { return self->m_activeConfig.get(); }
static NSError* Store_lastLoadError(Store* self, SEL) { return self->m_lastLoadError.get(); }
static BOOL Store_isLSXTheme(Store* self, SEL) { return self->m_isLSXTheme; }
static NSString* Store_currentLSXPath(Store* self, SEL) { return self->m_currentLSXPath.get(); }
static NSString* Store_currentThemeId(Store* self, SEL) { return self->m_currentThemeId.get(); }
static BOOL Store_resourceStoreReady(Store* self, SEL) { return self->m_resourceStoreReady.load(); }
static NSMutableDictionary* Store_mappings(Store* self, SEL) { return self->m_mappings.get(); }
static NSMutableDictionary* Store_darkMappings(Store* self, SEL) { return self->m_darkMappings.get(); }
static NSMutableDictionary* Store_iconMappings(Store* self, SEL) { return self->m_iconMappings.get(); }
static NSMutableDictionary* Store_aliasMappings(Store* self, SEL) { return self->m_aliasMappings.get(); }
static NSMutableDictionary* Store_aliasDarkMappings(Store* self, SEL) { return self->m_aliasDarkMappings.get(); }
static NSMutableDictionary* Store_bubbleVariants(Store* self, SEL) { return self->m_bubbleVariants.get(); }
static NSMutableDictionary* Store_darkBubbleVariants(Store* self, SEL) { return self->m_darkBubbleVariants.get(); }
static NSCache* Store_imageCache(Store* self, SEL) { return self->m_cache.get(); }
static Strong<NSCache> Store_resourceStore(Store* self, SEL) { return self->entryStore(); }

static id Store_classShared(id, SEL) { return LSThemeResourceStore::shared(); }

};


bool LSIsThemeFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

LSZipLimits LSThemePackageLimits() {
    LSZipLimits limits;
    limits.maxEntryBytes = kLSThemeEntryStoreCostLimit;
    // Inflating more than the entry store holds would only evict what the
    // same fill stored first.
    limits.maxTotalBytes = kLSThemeEntryStoreCostLimit;
    limits.maxEntries = kLSZipMaxEntries;
    return limits;
}

OBJC_CLASS_IMPL_WITH(LSThemeResourceStore, NSObject, LSThemeResourceStoreImpl) {
    objc::class_addMethod(cls, SEL_("reloadActiveTheme"), &Store_reloadActiveTheme);
    objc::class_addMethod(cls, SEL_("invalidateCache"), &Store_invalidateCache);
    objc::class_addMethod(cls, SEL_("applyWeuiColorOverrides"), &Store_applyWeuiColorOverrides);
    objc::class_addMethod(cls, SEL_("loadFromFileSystem:"), &Store_loadFromFileSystem);
    objc::class_addMethod(cls, SEL_("loadResForRoot:"), &Store_loadResForRoot);
    objc::class_addMethod(cls, SEL_("loadIconsForRoot:"), &Store_loadIconsForRoot);
    objc::class_addMethod(cls, SEL_("loadPackageAtPath:root:themeId:"), &Store_loadPackage);
    objc::class_addMethod(cls, SEL_("buildMappingsFromZipData:"), &Store_buildMappingsFromZipData);
    objc::class_addMethod(cls, SEL_("buildResourceStoreFromZipData:"), &Store_buildResourceStoreFromZipData);
    objc::class_addMethod(cls, SEL_("rebuildResourceStoreLazy"), &Store_rebuildResourceStoreLazy);
    objc::class_addMethod(cls, SEL_("hasResources"), &Store_hasResources);
    objc::class_addMethod(cls, SEL_("hasDarkVariants"), &Store_hasDarkVariants);
    objc::class_addMethod(cls, SEL_("activeConfig"), &Store_activeConfig);
    objc::class_addMethod(cls, SEL_("lastLoadError"), &Store_lastLoadError);
    objc::class_addMethod(cls, SEL_("isLSXTheme"), &Store_isLSXTheme);
    objc::class_addMethod(cls, SEL_("currentLSXPath"), &Store_currentLSXPath);
    objc::class_addMethod(cls, SEL_("currentThemeId"), &Store_currentThemeId);
    objc::class_addMethod(cls, SEL_("resourceStoreReady"), &Store_resourceStoreReady);
    objc::class_addMethod(cls, SEL_("mappings"), &Store_mappings);
    objc::class_addMethod(cls, SEL_("darkMappings"), &Store_darkMappings);
    objc::class_addMethod(cls, SEL_("iconMappings"), &Store_iconMappings);
    objc::class_addMethod(cls, SEL_("aliasMappings"), &Store_aliasMappings);
    objc::class_addMethod(cls, SEL_("aliasDarkMappings"), &Store_aliasDarkMappings);
    objc::class_addMethod(cls, SEL_("bubbleVariants"), &Store_bubbleVariants);
    objc::class_addMethod(cls, SEL_("darkBubbleVariants"), &Store_darkBubbleVariants);
    objc::class_addMethod(cls, SEL_("imageCache"), &Store_imageCache);
    objc::class_addMethod(cls, SEL_("resourceStore"), &Store_resourceStore);
    LSThemeResourceStoreAddLookupMethods(cls);
    objc::class_addMethod(objc::object_getClass(cls), SEL_("shared"), &Store_classShared);
}

LSThemeResourceStore::LSThemeResourceStore()
    : m_mappings(NSMutableDictionary::dictionary()),
      m_darkMappings(NSMutableDictionary::dictionary()),
      m_iconMappings(NSMutableDictionary::dictionary()),
      m_aliasMappings(NSMutableDictionary::dictionary()),
      m_aliasDarkMappings(NSMutableDictionary::dictionary()),
      m_cache(objc::make<NSCache>()),
      m_bubbleVariants(NSMutableDictionary::dictionary()),
      m_darkBubbleVariants(NSMutableDictionary::dictionary()),
      m_resourceStore(LSMakeThemeEntryStore()) {
    m_cache->setCountLimit(kLSThemeImageCacheCountLimit);
}

void LSThemeResourceStore::noteLoadFailure(NSInteger code, NSStringArg message, NSStringArg reason, NSError* underlying) {
    if (m_lastLoadError) return;
    Strong<NSMutableDictionary> info = NSMutableDictionary::dictionary();
    info->setObject(NSString::make(message.view()), NSLocalizedDescriptionKey);
    if (!reason.view().empty()) info->setObject(NSString::make(reason.view()), NSLocalizedFailureReasonErrorKey);
    if (underlying) info->setObject(underlying, NSUnderlyingErrorKey);
    m_lastLoadError = NSError::errorWithDomain(kLSErrorDomain, code, info);
}

LSThemeResourceStore::~LSThemeResourceStore() {
    if (m_backgroundObserver) NSNotificationCenter::defaultCenter()->removeObserver(m_backgroundObserver);
}

LSThemeResourceStore* LSThemeResourceStore::shared() {
    static LSThemeResourceStore* const s_shared = objc::make<LSThemeResourceStore>().leak();
    return s_shared;
}

void LSThemeResourceStore::observeBackground() {
    std::call_once(m_backgroundObserverOnce, [this] {
        // Delivered on the posting thread. Only the inflated entries go: the
        // decoded images and the name tables stay for the return.
        Weak<LSThemeResourceStore> weak(this);
        m_backgroundObserver = NSNotificationCenter::defaultCenter()->addObserverForName(
            UIApplicationDidEnterBackgroundNotification, nullptr, nullptr, [weak](NSNotification*) {
                Strong<LSThemeResourceStore> store = weak.lock();
                if (!store) return;
                store->entryStore()->removeAllObjects();
                store->m_resourceStoreReady = false;
            });
    });
}

Strong<NSCache> LSThemeResourceStore::entryStore() const {
    std::lock_guard<std::mutex> lock(m_entryStoreMutex);
    return m_resourceStore;
}

void LSThemeResourceStore::setEntryStore(Strong<NSCache> store) {
    std::lock_guard<std::mutex> lock(m_entryStoreMutex);
    m_resourceStore.swap(store);
}

bool LSThemeResourceStore::mayRemember() {
    if (!LSPlatformIsMainThread()) return false;
    const uint64_t requests = m_forgetRequests.load(std::memory_order_acquire);
    if (requests != m_forgetsDone) {
        m_byReference.clear();
        for (auto& byAlias : m_byAlias) byAlias.fill(AliasSlot{});
        m_forgetsDone = requests;
    }
    return true;
}

Strong<UIImage> LSThemeResourceStore::decodedImage(NSString* reference) {
    if (!reference) return nullptr;
    const bool remember = mayRemember();
    if (remember) {
        auto it = m_byReference.find(reference);
        if (it != m_byReference.end())
            if (Strong<UIImage> alive = it->second.image.lock()) return alive;
    }
    Strong<NSObject> cached = m_cache->objectForKey(reference);
    Strong<UIImage> image(dynamic_cast<UIImage*>(cached.get()));
    if (!image) {
        image = loadImageFromRef(reference);
        if (!image) return nullptr;
        m_cache->setObject(image, reference);
    }
    if (remember) m_byReference[reference] = Remembered{Strong<NSString>(reference), Weak<UIImage>(image.get())};
    return image;
}

size_t LSThemeResourceStore::aliasSlot(std::string_view key) {
    // The first and last eight bytes and the length tell aliases apart well
    // enough ("bubble_send" and "bubble_send1", "tab_me" and "tab_me_on").
    uint64_t head = 0, tail = 0;
    const size_t n = key.size();
    if (n >= 8) {
        std::memcpy(&head, key.data(), 8);
        std::memcpy(&tail, key.data() + n - 8, 8);
    } else {
        for (size_t i = 0; i < n; ++i) head = head << 8 | static_cast<uint8_t>(key[i]);
        tail = head;
    }
    const uint64_t mixed = head * 0x9E3779B97F4A7C15ull ^ (tail + key.size()) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(mixed >> (64 - kAliasSlotBits));
}

Strong<UIImage> LSThemeResourceStore::rememberedAliasImage(std::string_view key, bool dark) {
    if (key.empty() || !mayRemember()) return nullptr;
    const AliasSlot& slot = m_byAlias[dark ? 1 : 0][aliasSlot(key)];
    return slot.key == key ? slot.answer.image.lock() : nullptr;
}

void LSThemeResourceStore::rememberAliasImage(std::string_view key, bool dark, NSString* reference, UIImage* image) {
    if (key.empty() || !image || !mayRemember()) return;
    AliasSlot& slot = m_byAlias[dark ? 1 : 0][aliasSlot(key)];
    slot.key.assign(key);
    slot.answer = Remembered{Strong<NSString>(reference), Weak<UIImage>(image)};
}

void LSThemeResourceStore::forgetDecodedImages() {
    m_forgetRequests.fetch_add(1, std::memory_order_acq_rel);
    mayRemember();
}
