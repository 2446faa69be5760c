#include "lustrine/core/LSThemeResourceStore.h"

#include "lustrine/core/LSHostColourTable.h"
#include "lustrine/core/LSNameplateDefault.h"
#include "lustrine/core/LSSettings.h"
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
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Store = LSThemeResourceStore;

Strong<NSCache> makeEntryStore() {
    Strong<NSCache> store = objc::make<NSCache>();
    store->setTotalCostLimit(kLSThemeEntryStoreCostLimit);
    return store;
}

// Like files (LSIsThemeFile), folders count only when they are real ones.
bool isRealDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}


/// The first of root/first and root/second that is a real folder; nil for none.
Strong<NSString> firstFolder(NSString* root, const char* first, const char* second) {
    if (!root || root->view().empty()) return nullptr;
    for (const char* name : {first, second}) {
        Strong<NSString> dir = root->stringByAppendingPathComponent(name);
        if (isRealDirectory(dir->str())) return dir;
    }
    return nullptr;
}

/// Hidden files and everything inside hidden folders stay out.
bool hasHiddenComponent(std::string_view relative) {
    size_t start = 0;
    while (start <= relative.size()) {
        if (start < relative.size() && relative[start] == '.') return true;
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return false;
}

std::string_view stripScale(std::string_view base) {
    if (base.ends_with("@3x") || base.ends_with("@2x")) base.remove_suffix(3);
    return base;
}

Strong<LSThemeConfig> configFromFile(NSString* root, const char* name) {
    Strong<NSDictionary> dict = LSReadJSONDictionary(root->stringByAppendingPathComponent(name));
    return dict ? LSThemeConfigFromDictionary(dict) : nullptr;
}

/// The entries of `from` whose values are hex colours, without the spaces
/// around them. A theme's colour table goes straight into the host's, where
/// any other value would be read as a colour by code that does not expect it.
Strong<NSMutableDictionary> hexColoursOf(const NSDictionary* from) {
    Strong<NSMutableDictionary> colours = NSMutableDictionary::dictionary();
    if (!from) return colours;
    for (const NSDictionary::Entry& entry : *from) {
        if (Strong<NSString> colour = LSHexColourOf(entry.value.get())) colours->setObject(colour.get(), entry.key.get());
    }
    return colours;
}

// --- registering resources; shared by folder and package loading.

NSString* immortalString(std::string_view text) {
    NSString* s = NSStr(text).leak();
    s->makeImmortal();
    return s;
}

/// The keys that a resource of one alias writes into the host-name and icon
/// tables. The alias table is fixed, so they are made once for the process
/// instead of a few thousand new strings at every load.
struct AliasKeys {
    /// Every form of every host name of the alias, each once.
    std::vector<NSString*> hostForms;
    /// The host names with nothing, "@3x" and "@2x" appended; [1] for dark
    /// resources, with "_dark" before those.
    std::vector<NSString*> iconNames[2];
};

const AliasKeys* keysForAlias(std::string_view alias) {
    static const std::unordered_map<std::string_view, AliasKeys> s_keys = [] {
        std::unordered_map<std::string_view, AliasKeys> all;
        for (const LSThemeAliasRow& row : LSThemeAliasTable()) {
            AliasKeys& keys = all[row.alias];
            std::unordered_set<std::string> seen;
            for (std::string_view host : row.hostNames) {
                LSForEachHostNameForm(host, [&](std::string_view form) {
                    if (seen.insert(std::string(form)).second) keys.hostForms.push_back(immortalString(form));
                });
                for (int dark = 0; dark < 2; ++dark) {
                    const std::string name = std::string(host) + (dark ? "_dark" : "");
                    for (const char* scale : {"", "@3x", "@2x"}) keys.iconNames[dark].push_back(immortalString(name + scale));
                }
            }
        }
        return all;
    }();
    auto it = s_keys.find(alias);
    return it == s_keys.end() ? nullptr : &it->second;
}

void putVariant(NSMutableDictionary* lists, std::string_view base, size_t index, NSString* reference) {
    auto* list = dynamic_cast<NSMutableArray*>(lists->objectForKey(base));
    if (!list) {
        Strong<NSMutableArray> made = NSMutableArray::array();
        lists->setObject(made, base);
        list = made.get();
    }
    static NSString* const s_gap = NSStr("").leak();
    while (list->count() <= index) list->addObject(s_gap);
    list->replaceObjectAtIndex(index, reference);
}

/// Registers one image of a theme's "res" or "skin" folder under its alias,
/// its file name, the host names of its alias and its bubble variant place.
/// `file` is the file's name, `reference` where it lies.
void registerResource(Store* self, std::string_view file, NSString* reference) {
    const std::string_view ext = LSPathExtension(file);
    const bool gif = LSExtensionIs(ext, "gif");
    if (!gif && !LSExtensionIs(ext, "png") && !LSExtensionIs(ext, "jpg")) return;

    std::string_view alias = stripScale(LSFileBaseName(file));
    const bool dark = alias.ends_with("_dark");
    if (dark) alias.remove_suffix(5);
    if (alias.empty()) return;
    if (!LSResourceCategoryEnabled(LSResourceCategoryForName(alias))) return;

    NSMutableDictionary* aliases = dark ? self->m_aliasDarkMappings.get() : self->m_aliasMappings.get();
    if (!gif) {
        // An animated background is never replaced by a still picture of the
        // same alias, whichever the listing gives first.
        auto* held = dynamic_cast<NSString*>(aliases->objectForKey(alias));
        if (held && LSExtensionIs(LSPathExtension(held->view()), "gif")) return;
    }
    aliases->setObject(reference, alias);
    aliases->setObject(reference, file);
    // A GIF only stands for its alias: the host's image names want stills.
    if (gif) return;

    // The same keys as LSRegisterHostNameMapping for each host name of the
    // alias, made once.
    if (const AliasKeys* keys = keysForAlias(alias)) {
        NSMutableDictionary* hostNames = dark ? self->m_darkMappings.get() : self->m_mappings.get();
        for (NSString* key : keys->hostForms) hostNames->setObject(reference, key);
        for (NSString* key : keys->iconNames[dark ? 1 : 0]) self->m_iconMappings->setObject(reference, key);
    }

    for (std::string_view base : {std::string_view("bubble_send"), std::string_view("bubble_recv")}) {
        if (!alias.starts_with(base)) continue;
        NSMutableDictionary* lists = dark ? self->m_darkBubbleVariants.get() : self->m_bubbleVariants.get();
        if (alias == base) putVariant(lists, base, 0, reference);
        else if (alias.size() == base.size() + 1 && alias.back() >= '1' && alias.back() <= '9')
            putVariant(lists, base, static_cast<size_t>(alias.back() - '0'), reference);
        break;
    }
}

void setIfAbsent(NSMutableDictionary* table, std::string_view key, NSString* reference) {
    if (!key.empty() && !table->objectForKey(key)) table->setObject(reference, key);
}

/// Registers one icon file under its name with and without extension and
/// scale. Names already taken (by resources, or by an earlier icon) stay.
void registerIcon(Store* self, std::string_view file, NSString* reference) {
    const std::string_view ext = LSPathExtension(file);
    if (!LSExtensionIs(ext, "png") && !LSExtensionIs(ext, "jpg")) return;
    NSMutableDictionary* icons = self->m_iconMappings.get();
    const std::string_view base = LSFileBaseName(file);
    setIfAbsent(icons, base, reference);
    setIfAbsent(icons, file, reference);
    if (base.ends_with("@3x") || base.ends_with("@2x")) {
        std::string stripped(base.substr(0, base.size() - 3));
        setIfAbsent(icons, stripped, reference);
        stripped.push_back('.');
        for (char c : ext) stripped.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        setIfAbsent(icons, stripped, reference);
    }
}

/// An entry name of an archive that loading looks at: no resource forks,
/// hidden files or entries inside hidden folders.
bool isLoadableEntry(std::string_view name) {
    if (name.empty() || name.find("__MACOSX") != std::string_view::npos) return false;
    if (name.front() == '.' || name.find("/.") != std::string_view::npos) return false;
    return true;
}

/// The archive's listing, or null when it holds more entries than a theme
/// package may.
std::shared_ptr<const LSZipListing> themeListing(const LSZipArchive& archive) {
    if (archive.entryCount() > LSThemePackageLimits().maxEntries) return nullptr;
    return archive.listing();
}

/// Inflates every file entry of an open archive into a new entry store,
/// within the package caps: entries above the per-entry cap are left out,
/// and the fill stops before the total cap would be passed. A fill that is
/// abandoned on the way answers nil.
Strong<NSCache> fillEntryStore(const LSZipArchive& archive, const std::atomic<bool>* abandoned = nullptr) {
    const LSZipLimits limits = LSThemePackageLimits();
    Strong<NSCache> store = makeEntryStore();
    const std::shared_ptr<const LSZipListing> listing = themeListing(archive);
    if (!listing) return store;
    uint64_t total = 0;
    for (size_t i = 0; i < listing->size(); ++i) {
        if (abandoned && abandoned->load(std::memory_order_relaxed)) return nullptr;
        const std::optional<LSZipEntryInfo>& info = (*listing)[i];
        if (!info || info->isDirectory || info->name.empty() || info->name.size() > kLSZipMaxNameBytes) continue;
        if (info->size > limits.maxEntryBytes) continue;
        if (info->size > limits.maxTotalBytes - total) break;
        // A failed entry (damaged, or not the size it declares) stays out.
        // Stored entries are kept as views of the package's bytes (read into
        // memory, not mapped): the store holds nearly all of them, so those
        // bytes live as long anyway.
        Strong<NSData> bytes = archive.extractViewing(i, limits.maxEntryBytes);
        if (!bytes || bytes->length() == 0) continue;
        total += bytes->length();
        store->setObject(bytes, NSStr(info->name), bytes->length());
    }
    return store;
}

/// Hands a filled entry store to the store on the main queue, unless the
/// store is gone or has loaded again since the fill began.
void handOverOnMain(Weak<Store> weak, uint64_t generation, Strong<NSCache> filled, bool failedKeepsReady) {
    dispatch_async(dispatch_get_main_queue(), [weak, generation, filled, failedKeepsReady] {
        Strong<Store> self = weak.lock();
        if (!self) return;
        ++self->m_entryStoreHandOvers;
        if (self->m_loadGeneration != generation) return;
        if (filled) {
            self->setEntryStore(filled);
            self->m_resourceStoreReady = true;
        } else if (!failedKeepsReady) {
            self->m_resourceStoreReady = false;
        }
    });
}

OS_dispatch_queue* fillQueue() { return dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0); }

/// A fill that loadPackage starts as soon as the package is open, so that
/// the entries inflate while the configuration is read and the names are
/// registered. Its store is handed over only once buildResourceStoreFromZipData
/// asks for a fill of the same bytes during that load, by whichever of the
/// two comes last; a load that never asks abandons it.
struct EarlyFill {
    std::mutex mutex;
    bool done = false;
    bool adopted = false;
    Strong<NSCache> filled;
    std::atomic<bool> abandoned{false};
};

/// A package load under way on this thread, for the messages it sends
/// itself: they find the archive's listing and the early fill here.
struct PackageLoad {
    const Store* store = nullptr;
    const NSData* bytes = nullptr;
    uint64_t generation = 0;
    /// Nil when the archive has more entries than a theme may.
    std::shared_ptr<const LSZipListing> listing;
    std::shared_ptr<EarlyFill> fill;
};
thread_local PackageLoad* t_packageLoad = nullptr;

/// The load under way for these bytes of this store, if any; a load that
/// another has replaced meanwhile no longer counts.
PackageLoad* packageLoadFor(const Store* self, const NSData* bytes) {
    PackageLoad* load = t_packageLoad;
    if (!load || !bytes || load->store != self || load->bytes != bytes || load->generation != self->m_loadGeneration) return nullptr;
    return load;
}

std::shared_ptr<EarlyFill> startEarlyFill(Store* self, std::shared_ptr<const LSZipArchive> archive) {
    auto early = std::make_shared<EarlyFill>();
    Weak<Store> weak(self);
    const uint64_t generation = self->m_loadGeneration;
    dispatch_async(fillQueue(), [weak, generation, early, archive] {
        Strong<NSCache> filled = fillEntryStore(*archive, &early->abandoned);
        std::unique_lock<std::mutex> lock(early->mutex);
        early->done = true;
        if (!early->adopted) {
            early->filled = std::move(filled);
            return;
        }
        lock.unlock();
        handOverOnMain(weak, generation, filled, false);
    });
    return early;
}

void adoptEarlyFill(Store* self, EarlyFill& early) {
    std::unique_lock<std::mutex> lock(early.mutex);
    early.adopted = true;
    if (!early.done) return;
    Strong<NSCache> filled = std::move(early.filled);
    lock.unlock();
    handOverOnMain(Weak<Store>(self), self->m_loadGeneration, filled, false);
}

void abandonEarlyFill(EarlyFill& early) {
    std::lock_guard<std::mutex> lock(early.mutex);
    if (early.adopted) return;
    early.abandoned = true;
    early.filled = nullptr;
}

// --- runtime methods

void Store_reloadActiveTheme(Store* self, SEL) {
    ++self->m_loadGeneration;
    self->forgetDecodedImages();
    self->m_openedArchive.reset();
    self->m_openedArchiveBytes = nullptr;
    self->m_cache->removeAllObjects();
    // The previous theme's entries and tables are let go of when this
    // function returns: by then a package load has started its fill, so
    // freeing them overlaps the inflating.
    Strong<NSCache> previousEntries = self->entryStore();
    self->setEntryStore(makeEntryStore());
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

    LSSettings* settings = LSSettings::shared();
    Strong<LSThemeInfo> theme = LSThemeRegistry::shared()->activeTheme();
    if (!theme || theme->builtIn()) {
        if (settings->forceLightModeEnabled()) {
            settings->setForceLightModeEnabled(NO);
            settings->setForceLightLastAutoThemeId("");
        }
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

    // The first load of a theme picks force-light for it; the user's own
    // choice then holds until another theme is loaded.
    Strong<NSString> themeId = theme->themeId();
    Strong<NSString> last = settings->forceLightLastAutoThemeId();
    const std::string_view id = themeId ? themeId->view() : std::string_view();
    if (id != (last ? last->view() : std::string_view())) {
        settings->setForceLightModeEnabled(!self->hasDarkVariants());
        settings->setForceLightLastAutoThemeId(id);
    }
}

void Store_invalidateCache(Store* self, SEL) {
    self->forgetDecodedImages();
    self->m_cache->removeAllObjects();
    self->entryStore()->removeAllObjects();
    self->m_resourceStoreReady = false;
}

void Store_applyWeuiColorOverrides(Store* self, SEL) {
    NSDictionary* overrides = self->m_activeConfig ? self->m_activeConfig->weuiColors() : nullptr;
    if (!overrides || overrides->empty()) return;
    Strong<NSMutableDictionary> colours = hexColoursOf(overrides);
    if (colours->empty()) return;
    // A host without the colour table keeps its own colours.
    if (Strong<NSMutableDictionary> table = LSHostColourTable()) table->addEntriesFromDictionary(colours);
}

void Store_loadFromFileSystem(Store* self, SEL, NSString* root) {
    if (!root || root->view().empty()) return;
    for (const char* name : {"theme_config.json", "theme.json", "config.json"}) {
        if ((self->m_activeConfig = configFromFile(root, name))) break;
    }
    self->loadResForRoot(root);
    self->loadIconsForRoot(root);
}

void Store_loadResForRoot(Store* self, SEL, NSString* root) {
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
        registerResource(self, LSLastPathComponent(relative->view()), NSStr(path));
    }
}

void Store_loadIconsForRoot(Store* self, SEL, NSString* root) {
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
        registerIcon(self, name->view(), NSStr(path));
    }
}

void Store_loadPackage(Store* self, SEL, NSString* packagePath, NSString* root, NSString* themeId) {
    self->m_isLSXTheme = YES;
    self->m_currentThemeId = themeId;
    self->m_currentLSXPath = packagePath;

    // The archive opened to check the package is the one the mappings and
    // the fill read: a load parses its package once.
    std::unique_ptr<LSZipArchive> opened;
    Strong<NSData> archive = LSPackageReader::zipDataForPackage(packagePath, themeId, nullptr, &opened);
    if (!archive) return;

    // The configuration beside the package, else the one inside it, read
    // from the archive before the fill takes the archive to another thread.
    if (root && !root->view().empty()) self->m_activeConfig = configFromFile(root, "theme_config.json");
    for (const char* name : {"theme.json", "config.json"}) {
        if (self->m_activeConfig) break;
        Strong<NSData> bytes = LSPackageReader::extractFromZipArchive(*opened, name, nullptr, LSThemePackageLimits());
        if (bytes) self->m_activeConfig = LSThemeConfigFromJSONData(bytes);
    }

    // The names are registered from the archive's listing while the fill
    // inflates the entries of the same archive on another thread.
    PackageLoad load;
    load.store = self;
    load.bytes = archive.get();
    load.generation = self->m_loadGeneration;
    load.listing = themeListing(*opened);
    load.fill = startEarlyFill(self, std::shared_ptr<const LSZipArchive>(std::move(opened)));
    struct Scope {
        PackageLoad* outer;
        PackageLoad& load;
        ~Scope() {
            if (load.fill) abandonEarlyFill(*load.fill);
            t_packageLoad = outer;
        }
    } scope{t_packageLoad, load};
    t_packageLoad = &load;


    // A downloaded theme's descriptor may carry WeUI colours of its own;
    // they win over the configuration's for a name in both.
    if (self->m_activeConfig && root && !root->view().empty()) {
        Strong<NSDictionary> info = LSReadJSONDictionary(root->stringByAppendingPathComponent("info.json"));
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

void Store_buildMappingsFromZipData(Store* self, SEL, NSData* zipData) {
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
        if (archive) listing = themeListing(*archive);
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
        if (resource) registerResource(self, LSLastPathComponent(name), ref);
        else registerIcon(self, LSLastPathComponent(name), ref);
    }
}

void Store_buildResourceStoreFromZipData(Store* self, SEL, NSData* zipData) {
    if (!zipData || zipData->length() == 0) return;
    self->observeBackground();
    // Set at once, so that lookups meanwhile read single entries from the
    // package instead of starting a second fill.
    self->m_resourceStoreReady = true;
    // The fill that the load of these bytes began is the one asked for.
    if (PackageLoad* load = packageLoadFor(self, zipData); load && load->fill) {
        std::shared_ptr<EarlyFill> early = std::move(load->fill);
        adoptEarlyFill(self, *early);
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
    dispatch_async(fillQueue(), [weak, generation, bytes, opened] {
        std::shared_ptr<const LSZipArchive> archive = opened ? opened : std::shared_ptr<LSZipArchive>(LSZipArchive::openData(bytes));
        handOverOnMain(weak, generation, archive ? fillEntryStore(*archive) : nullptr, false);
    });
}

void Store_rebuildResourceStoreLazy(Store* self, SEL) {
    if (self->m_resourceStoreReady.exchange(true)) return;
    Strong<NSString> path = self->m_currentLSXPath;
    Strong<NSString> themeId = self->m_currentThemeId;
    if (!path || path->view().empty() || !themeId || themeId->view().empty()) return;
    Weak<Store> weak(self);
    const uint64_t generation = self->m_loadGeneration;
    dispatch_async(fillQueue(), [weak, generation, path, themeId] {
        std::unique_ptr<LSZipArchive> archive;
        LSPackageReader::zipDataForPackage(path, themeId, nullptr, &archive);
        // Without the package the store stays marked ready, so that lookups
        // read single entries instead of retrying the whole package each time.
        handOverOnMain(weak, generation, archive ? fillEntryStore(*archive) : nullptr, true);
    });
}

BOOL Store_hasResources(Store* self, SEL) {
    return !self->m_mappings->empty() || !self->m_iconMappings->empty() || !self->m_aliasMappings->empty() ||
           !self->m_aliasDarkMappings->empty();
}

BOOL Store_hasDarkVariants(Store* self, SEL) { return !self->m_darkMappings->empty() || !self->m_aliasDarkMappings->empty(); }
LSThemeConfig* Store_activeConfig(Store* self, SEL) { return self->m_activeConfig.get(); }
BOOL Store_isLSXTheme(Store* self, SEL) { return self->m_isLSXTheme; }
NSString* Store_currentLSXPath(Store* self, SEL) { return self->m_currentLSXPath.get(); }
NSString* Store_currentThemeId(Store* self, SEL) { return self->m_currentThemeId.get(); }
BOOL Store_resourceStoreReady(Store* self, SEL) { return self->m_resourceStoreReady.load(); }
NSMutableDictionary* Store_mappings(Store* self, SEL) { return self->m_mappings.get(); }
NSMutableDictionary* Store_darkMappings(Store* self, SEL) { return self->m_darkMappings.get(); }
NSMutableDictionary* Store_iconMappings(Store* self, SEL) { return self->m_iconMappings.get(); }
NSMutableDictionary* Store_aliasMappings(Store* self, SEL) { return self->m_aliasMappings.get(); }
NSMutableDictionary* Store_aliasDarkMappings(Store* self, SEL) { return self->m_aliasDarkMappings.get(); }
NSMutableDictionary* Store_bubbleVariants(Store* self, SEL) { return self->m_bubbleVariants.get(); }
NSMutableDictionary* Store_darkBubbleVariants(Store* self, SEL) { return self->m_darkBubbleVariants.get(); }
NSCache* Store_imageCache(Store* self, SEL) { return self->m_cache.get(); }
Strong<NSCache> Store_resourceStore(Store* self, SEL) { return self->entryStore(); }

id Store_classShared(id, SEL) { return LSThemeResourceStore::shared(); }

} // namespace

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

OBJC_CLASS_IMPL(LSThemeResourceStore, NSObject) {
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
      m_resourceStore(makeEntryStore()) {
    m_cache->setCountLimit(kLSThemeImageCacheCountLimit);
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
