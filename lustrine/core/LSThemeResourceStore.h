#pragma once
// The active theme's resources: its configuration, images, icons, colours and
// aliases, loaded from the theme's folder or from its archive in memory.
//
// Loading builds name tables whose values are resource references: the
// absolute path of a file of a folder theme, or kLSPackageRefPrefix followed
// by an entry's full name in the archive of a downloaded theme. Lookups turn
// a reference into an image or bytes and keep decoded images in a cache
// keyed by the reference (darkened images and bubble variants under keys of
// their own). Packaged themes keep their entries inflated in an entry store,
// filled in the background; a lookup that misses it reads the one entry
// from the package.
//
// Tables are built and read on the main thread and replaced only by
// reloadActiveTheme. The caches are thread-safe and may lose entries at any
// time; every lookup rebuilds what it misses. Going to the background drops
// only the entry store, which the next lookup that misses it refills.

#include "lustrine/core/LSThemeConfig.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIImage.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

class LSZipArchive;
struct LSEarlyFill;

/// Prefix of the references to entries of a package held in memory.
inline constexpr std::string_view kLSPackageRefPrefix = "lsx://";
/// Prefix of accessory references; the text after it is the accessory id.
inline constexpr std::string_view kLSAccessoryRefPrefix = "lsa:";
/// The image cache's key for `reference` darkened at `intensity`: "sd:", the
/// strength, ":" and the reference. The strength ends at the first ":", so
/// no two pairs share a key, and no reference (an absolute path or a package
/// reference) nor any other key of the cache begins with "sd:".
Strong<NSString> LSSmartDarkCacheKey(NSStringArg reference, NSInteger intensity);

/// Error codes of kLSErrorDomain that lastLoadError answers.
enum : NSInteger {
    /// "主题无法加载": the active theme id names no listed theme, so the
    /// built-in theme shows. The failure reason names the id and what the
    /// registry could not read (LSThemeRegistry::unreadableThemeFolders);
    /// the first of those is the underlying error.
    kLSErrorActiveThemeUnavailable = 3020,
    /// "主题配置无法读取": a configuration file of the active theme is there
    /// but cannot be read (the underlying error, with the file's name as the
    /// failure reason); the theme loads without it.
    kLSErrorThemeConfigUnreadable = 3021,
    /// "主题包无法打开": the active theme's stored package does not open
    /// (the package reader's error underlies it); the theme loads without
    /// resources.
    kLSErrorThemePackageUnreadable = 3022,
};

/// The stored package of a downloaded theme, in the theme's folder.
inline const char* const kLSThemePackageFileName = "theme.lsx";

/// Most decoded images the store keeps.
inline constexpr NSUInteger kLSThemeImageCacheCountLimit = 800;
/// Budget of the entry store in bytes; also the largest entry taken out of a
/// package and the most inflated in one fill.
inline constexpr NSUInteger kLSThemeEntryStoreCostLimit = 30u * 1024 * 1024;

/// A name handed to the store. An NSString is passed on as it is, so that
/// callers holding one (the host's own image names) cost no allocation;
/// other text is made into a string when the message is sent.
class LSNameArg {
public:
    LSNameArg(const NSString* s) : m_object(s), m_nil(!s) {}
    template <class T>
        requires std::is_convertible_v<T*, const NSString*>
    LSNameArg(const Strong<T>& s) : LSNameArg(static_cast<const NSString*>(s.get())) {}
    LSNameArg(const char* s) : m_text(s ? std::string_view(s) : std::string_view()), m_nil(!s) {}
    LSNameArg(std::string_view s) : m_text(s) {}
    LSNameArg(const std::string& s) : m_text(s) {}
    LSNameArg(std::nullptr_t) : m_nil(true) {}
    LSNameArg(const NSStringArg& s) : m_text(s.view()), m_nil(s.isNil()) {}

    /// The name as a string; nil only for a nil argument.
    NSString* object() const {
        if (m_object || m_nil) return const_cast<NSString*>(m_object);
        if (!m_made) m_made = NSStr(m_text);
        return m_made.get();
    }

private:
    const NSString* m_object = nullptr;
    std::string_view m_text;
    mutable Strong<NSString> m_made;
    bool m_nil = false;
};

class LSThemeResourceStore : public NSObject {
    OBJC_CLASS(LSThemeResourceStore)
public:
    LSThemeResourceStore();
    ~LSThemeResourceStore() override;

    /// The one store of the process, made on first use (thread-safe), with
    /// an image cache of kLSThemeImageCacheCountLimit entries and an empty
    /// entry store. Also answered by the class method "shared".
    static LSThemeResourceStore* shared();

    /// From the first fill of an entry store on, the store drops the entry
    /// store when the application goes to the background. Before it there is
    /// nothing to drop, so a process that never loads a package registers
    /// no observer.
    void observeBackground();

    // Every operation below is sent through the runtime under the selector
    // named with it, so that hooks and tests can replace it.

    // --- loading

    /// Forgets every table and cache and loads the theme that the registry
    /// names as active: from its stored package when its folder holds
    /// kLSThemePackageFileName, else from the folder. Then queues the WeUI
    /// colour merge on the main queue and, on the first load of a theme,
    /// turns force-light on for a theme without dark images and off for one
    /// with them. The built-in theme loads nothing and turns force-light off.
    /// "reloadActiveTheme".
    void reloadActiveTheme() { objc::send<void>(this, SEL_("reloadActiveTheme")); }
    /// Empties the image cache and the entry store. "invalidateCache".
    void invalidateCache() { objc::send<void>(this, SEL_("invalidateCache")); }
    /// Writes the active configuration's WeUI colours (hex colours only) into
    /// the host's colour table, replacing the host's values of those names.
    /// Nothing is undone for a later theme. "applyWeuiColorOverrides".
    void applyWeuiColorOverrides() { objc::send<void>(this, SEL_("applyWeuiColorOverrides")); }
    /// Folder loading: the configuration (theme_config.json, else theme.json,
    /// else config.json), then loadResForRoot and loadIconsForRoot in that
    /// order, so that icon files never replace names that resources took.
    /// "loadFromFileSystem:".
    void loadFromFileSystem(NSStringArg root) { send1(SEL_("loadFromFileSystem:"), root); }
    /// Registers the images of root/res (else root/skin), at any depth.
    /// "loadResForRoot:".
    void loadResForRoot(NSStringArg root) { send1(SEL_("loadResForRoot:"), root); }
    /// Registers the PNG and JPEG icons of root/icons (else root/svg), one
    /// level deep, without replacing names already taken. "loadIconsForRoot:".
    void loadIconsForRoot(NSStringArg root) { send1(SEL_("loadIconsForRoot:"), root); }
    /// Package loading: marks the theme as packaged, opens the package and
    /// reads the configuration (root/theme_config.json, else the archive's
    /// theme.json or config.json), merges the WeUI colours of root/info.json
    /// into it, registers the archive's images and starts the entry store
    /// fill. A package that does not open loads as a theme without resources.
    /// "loadPackageAtPath:root:themeId:".
    void loadPackage(NSStringArg packagePath, NSStringArg root, NSStringArg themeId) {
        objc::send<void>(this, SEL_("loadPackageAtPath:root:themeId:"), NSStr(packagePath.view()),
                         NSStr(root.view()), NSStr(themeId.view()));
    }
    /// Registers the images under "res" and "skin" folders and the icons
    /// under "icons" and "svg" folders of an archive, at any depth.
    /// "buildMappingsFromZipData:".
    void buildMappingsFromZipData(NSData* zipData) { objc::send<void>(this, SEL_("buildMappingsFromZipData:"), zipData); }
    /// Inflates every file entry of the archive into a new entry store on a
    /// background queue and hands it over on the main queue, unless another
    /// theme has been loaded meanwhile. "buildResourceStoreFromZipData:".
    void buildResourceStoreFromZipData(NSData* zipData) {
        objc::send<void>(this, SEL_("buildResourceStoreFromZipData:"), zipData);
    }
    /// Refills a dropped entry store from the package, once: a refill that
    /// cannot open the package leaves lookups reading single entries.
    /// "rebuildResourceStoreLazy".
    void rebuildResourceStoreLazy() { objc::send<void>(this, SEL_("rebuildResourceStoreLazy")); }

    // --- state

    /// Whether a theme with any resource is loaded: a host image name, an
    /// icon or an alias (a theme of GIF backgrounds has only aliases).
    /// "hasResources".
    BOOL hasResources() const { return objc::send<BOOL>(this, SEL_("hasResources")); }
    /// Whether the theme ships dark images of its own. "hasDarkVariants".
    BOOL hasDarkVariants() const { return objc::send<BOOL>(this, SEL_("hasDarkVariants")); }
    /// The active theme's configuration, nil when it has none. "activeConfig".
    LSThemeConfig* activeConfig() const { return objc::send<LSThemeConfig*>(this, SEL_("activeConfig")); }
    /// Whether the active theme was loaded from its stored package. "isLSXTheme".
    BOOL isLSXTheme() const { return objc::send<BOOL>(this, SEL_("isLSXTheme")); }
    /// Path of the active theme's stored package, nil for a folder theme.
    /// "currentLSXPath".
    NSString* currentLSXPath() const { return objc::send<NSString*>(this, SEL_("currentLSXPath")); }
    /// Id of the active theme when it is packaged, else nil. "currentThemeId".
    NSString* currentThemeId() const { return objc::send<NSString*>(this, SEL_("currentThemeId")); }
    /// Why the last reloadActiveTheme did not load the active theme whole:
    /// the first failure it met (kLSErrorActiveThemeUnavailable,
    /// kLSErrorThemeConfigUnreadable or kLSErrorThemePackageUnreadable); nil
    /// after a load that read everything the theme has. The extension keeps
    /// no log, so this is where a failed load says why. "lastLoadError".
    NSError* lastLoadError() const { return objc::send<NSError*>(this, SEL_("lastLoadError")); }
    /// Whether the entry store is filled or a fill is under way.
    /// "resourceStoreReady".
    BOOL resourceStoreReady() const { return objc::send<BOOL>(this, SEL_("resourceStoreReady")); }

    // The name tables, answered as they are (callers must not change them).
    /// Host image name (all its forms) -> reference of a light resource. "mappings".
    NSMutableDictionary* mappings() const { return table(SEL_("mappings")); }
    /// The same for dark resources. "darkMappings".
    NSMutableDictionary* darkMappings() const { return table(SEL_("darkMappings")); }
    /// Icon name -> reference: icon files, and the host image names of
    /// resources ("_dark" appended for dark ones). "iconMappings".
    NSMutableDictionary* iconMappings() const { return table(SEL_("iconMappings")); }
    /// Alias and file name -> reference of a light resource. "aliasMappings".
    NSMutableDictionary* aliasMappings() const { return table(SEL_("aliasMappings")); }
    /// Alias (without "_dark") and file name -> reference of a dark resource.
    /// "aliasDarkMappings".
    NSMutableDictionary* aliasDarkMappings() const { return table(SEL_("aliasDarkMappings")); }
    /// "bubble_send" / "bubble_recv" -> list of references, place n holding
    /// the alias with digit n ("" for a gap). "bubbleVariants".
    NSMutableDictionary* bubbleVariants() const { return table(SEL_("bubbleVariants")); }
    /// The same for dark resources. "darkBubbleVariants".
    NSMutableDictionary* darkBubbleVariants() const { return table(SEL_("darkBubbleVariants")); }
    /// The decoded image cache. "imageCache".
    NSCache* imageCache() const { return objc::send<NSCache*>(this, SEL_("imageCache")); }
    /// The entry store: entry name -> inflated bytes. "resourceStore".
    Strong<NSCache> resourceStore() const { return objc::send<Strong<NSCache>>(this, SEL_("resourceStore")); }

    // --- lookups. "Dark" means the current trait collection's appearance
    // unless the operation takes a dark mode.

    /// The theme's image for a host image name (any of its size, scale and
    /// extension forms), stretchable for bubbles, resized for the row arrow;
    /// nil for backgrounds and bars, which the page helpers lay themselves,
    /// and whenever the extension is switched off. "imageForHostImageName:".
    Strong<UIImage> imageForHostImageName(LSNameArg name) { return sendImage(SEL_("imageForHostImageName:"), name); }
    /// The theme's icon for a host icon name, untreated. "imageForSVGName:".
    Strong<UIImage> imageForSVGName(LSNameArg name) { return sendImage(SEL_("imageForSVGName:"), name); }
    /// The image of an alias: the theme's dark resource in the dark
    /// appearance, else the light one, darkened when smart dark applies.
    /// "imageForAlias:".
    Strong<UIImage> imageForAlias(LSNameArg alias) { return sendImage(SEL_("imageForAlias:"), alias); }
    /// The bytes of an alias's resource for the current appearance. "dataForAlias:".
    Strong<NSData> dataForAlias(LSNameArg alias) {
        return objc::send<Strong<NSData>>(this, SEL_("dataForAlias:"), alias.object());
    }
    /// The bytes of an alias's resource, the dark one first when `dark`.
    /// "dataForAlias:darkMode:".
    Strong<NSData> dataForAlias(LSNameArg alias, BOOL dark) {
        return objc::send<Strong<NSData>>(this, SEL_("dataForAlias:darkMode:"), alias.object(), dark);
    }
    /// The file path of an alias's resource for the current appearance; nil
    /// for resources inside a package. "refForAlias:".
    Strong<NSString> refForAlias(LSNameArg alias) {
        return objc::send<Strong<NSString>>(this, SEL_("refForAlias:"), alias.object());
    }
    /// The same, the dark resource first when `dark`. "refForAlias:darkMode:".
    Strong<NSString> refForAlias(LSNameArg alias, BOOL dark) {
        return objc::send<Strong<NSString>>(this, SEL_("refForAlias:darkMode:"), alias.object(), dark);
    }
    /// Whether the theme has a light or dark resource of the alias. "hasAlias:".
    BOOL hasAlias(LSNameArg alias) const { return objc::send<BOOL>(this, SEL_("hasAlias:"), alias.object()); }
    /// Whether the alias's resource is a GIF; the light resource decides
    /// when there is one. "isGIFAlias:".
    BOOL isGIFAlias(LSNameArg alias) const { return objc::send<BOOL>(this, SEL_("isGIFAlias:"), alias.object()); }
    /// Places in the light variant list of "bubble_send" or "bubble_recv",
    /// gaps included. "bubbleVariantCount:".
    NSInteger bubbleVariantCount(LSNameArg base) const {
        return objc::send<NSInteger>(this, SEL_("bubbleVariantCount:"), base.object());
    }
    /// Place `index` (taken modulo the list's length) of a bubble variant
    /// list, stretchable; the dark list in the dark appearance when there is
    /// one. Nil for a gap. "bubbleVariantForBase:index:".
    Strong<UIImage> bubbleVariantForBase(LSNameArg base, NSInteger index) {
        return objc::send<Strong<UIImage>>(this, SEL_("bubbleVariantForBase:index:"), base.object(), index);
    }
    /// The picture of an accessory of the active theme (the text after
    /// kLSAccessoryRefPrefix), from its accessories folder, else from its
    /// installed parent's. Nil for an id that holds "/". "accessoryImageForRef:".
    Strong<UIImage> accessoryImageForRef(LSNameArg accessoryId) { return sendImage(SEL_("accessoryImageForRef:"), accessoryId); }
    /// A reference decoded, with the scale its "@3x"/"@2x" states (else 1).
    /// "loadImageFromRef:".
    Strong<UIImage> loadImageFromRef(LSNameArg reference) { return sendImage(SEL_("loadImageFromRef:"), reference); }
    /// A reference's bytes: the file, or the entry from the entry store,
    /// else straight from the package. "loadDataFromRef:".
    Strong<NSData> loadDataFromRef(LSNameArg reference) {
        return objc::send<Strong<NSData>>(this, SEL_("loadDataFromRef:"), reference.object());
    }

    /// Keeps the first failure of a load: later ones are its consequences
    /// or lesser.
    void noteLoadFailure(NSInteger code, NSStringArg message, NSStringArg reason, NSError* underlying);
    /// Counts the loads of the store; what was made for an earlier load
    /// (a fill, a page background) is out of date.
    uint64_t loadGeneration() const { return m_loadGeneration; }

    /// How many entry store fills have come back to the main queue, whether
    /// they were kept or dropped; tests wait on it instead of on time.
    NSUInteger entryStoreHandOversForTesting() const { return m_entryStoreHandOvers.load(); }

    /// The entry store; its pointer is swapped on the main thread and read
    /// by the background observer, so it is guarded.
    Strong<NSCache> entryStore() const;
    void setEntryStore(Strong<NSCache> store);

    /// The untreated image of a reference, from the image cache (decoded and
    /// stored there on a miss). Lookups go through it.
    Strong<UIImage> decodedImage(NSString* reference);
    /// Forgets the decoded-image index; with the tables and the cache.
    void forgetDecodedImages();

private:
    friend struct LSThemeResourceStoreImpl;
    friend struct LSThemeResourceLookups;
    friend void LSRegisterThemeResource(LSThemeResourceStore*, std::string_view, Arg<NSString>);
    friend void LSRegisterThemeIcon(LSThemeResourceStore*, std::string_view, Arg<NSString>);
    friend void LSHandOverEntryStoreOnMain(Weak<LSThemeResourceStore>, uint64_t, Strong<NSCache>, bool);
    friend std::shared_ptr<LSEarlyFill> LSStartEarlyFill(LSThemeResourceStore*, std::shared_ptr<const LSZipArchive>);
    friend void LSAdoptEarlyFill(LSThemeResourceStore*, LSEarlyFill&);

    // State of the store, for its runtime methods (LSThemeResourceStoreImpl
    // and LSThemeResourceLookups) and the name registration and background
    // fill beside them.
    Strong<NSMutableDictionary> m_mappings, m_darkMappings, m_iconMappings, m_aliasMappings, m_aliasDarkMappings;
    Strong<NSCache> m_cache;
    Strong<NSMutableDictionary> m_bubbleVariants, m_darkBubbleVariants;
    Strong<LSThemeConfig> m_activeConfig;
    Strong<NSString> m_currentLSXPath, m_currentThemeId;
    BOOL m_isLSXTheme = NO;
    Strong<NSError> m_lastLoadError;
    std::atomic<bool> m_resourceStoreReady{false};
    /// Counts loads, so that a fill started for an earlier load is dropped.
    uint64_t m_loadGeneration = 0;
    Strong<NSObject> m_backgroundObserver;
    std::once_flag m_backgroundObserverOnce;
    /// Fills that came back to the main queue, kept or dropped.
    std::atomic<NSUInteger> m_entryStoreHandOvers{0};
    /// The archive that buildMappingsFromZipData opened, with its bytes: the
    /// fill of the same bytes takes it over, so that a load parses its
    /// package once.
    std::shared_ptr<LSZipArchive> m_openedArchive;
    Strong<NSData> m_openedArchiveBytes;

    NSMutableDictionary* table(SEL sel) const { return objc::send<NSMutableDictionary*>(this, sel); }
    void send1(SEL sel, NSStringArg path) { objc::send<void>(this, sel, NSStr(path.view())); }
    /// Image lookups are sent as answering a plain object and converted here
    /// with a class test, which costs less than the runtime's full cast.
    Strong<UIImage> sendImage(SEL sel, const LSNameArg& name) {
        return asImage(objc::send<Strong<NSObject>>(this, sel, static_cast<NSObject*>(name.object())));
    }
    static Strong<UIImage> asImage(Strong<NSObject> object) {
        NSObject* o = object.get();
        if (!o) return nullptr;
        static const Class s_image = UIImage::class_();
        if (o->isa() == s_image) return Strong<UIImage>::adopt(static_cast<UIImage*>(object.leak()));
        return Strong<UIImage>(dynamic_cast<UIImage*>(o));
    }

    mutable std::mutex m_entryStoreMutex;
    Strong<NSCache> m_resourceStore;

    // Answers that the name tables alone decide, remembered on the main
    // thread, where every lookup runs: a hit skips hashing the reference's
    // text in the image cache. Images are held weakly, so an image that the
    // cache has let go of is found only while something else still holds it
    // and the index never keeps one alive; the reference is held so that its
    // address cannot be taken by another while it is a key.
    struct Remembered {
        Strong<NSString> reference;
        Weak<UIImage> image;
    };
    std::unordered_map<const NSString*, Remembered> m_byReference;
    /// What imageForAlias answered from the tables alone, by alias key, in a
    /// small direct-mapped index ([1] for the dark appearance): the hottest
    /// lookup of all then costs one cheap hash and one compare. Two keys that
    /// share a slot take turns; a miss only means the full lookup.
    struct AliasSlot {
        std::string key;
        Remembered answer;
    };
    static constexpr size_t kAliasSlotBits = 6;
    std::array<AliasSlot, size_t(1) << kAliasSlotBits> m_byAlias[2];
    static size_t aliasSlot(std::string_view key);
    /// Requests to forget, from any thread; the main thread acts on them at
    /// its next lookup.
    std::atomic<uint64_t> m_forgetRequests{0};
    uint64_t m_forgetsDone = 0;
    /// Whether this thread may use the remembered answers (the main thread),
    /// having first dropped them when asked to.
    bool mayRemember();

public:
    /// The image imageForAlias answered for `key` in that appearance, while
    /// it is still alive; nil otherwise.
    Strong<UIImage> rememberedAliasImage(std::string_view key, bool dark);
    /// Notes such an answer, decided by the tables alone.
    void rememberAliasImage(std::string_view key, bool dark, NSString* reference, UIImage* image);
};
