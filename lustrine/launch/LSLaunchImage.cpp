#include "lustrine/launch/LSLaunchImage.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/launch/LSLaunchSnapshot.h"
#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/CommonDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"

#include <atomic>
#include <vector>

namespace {

// Longest file name the file system takes, in bytes.
constexpr size_t kMaxFileNameBytes = 255;

bool isEmpty(const NSString* s) { return !s || s->length() == 0; }
bool isEmpty(const NSData* d) { return !d || d->length() == 0; }

Strong<NSString> cacheFile(Arg<NSString> folder, BOOL dark) {
    return folder->stringByAppendingPathComponent(dark ? kLSLaunchDarkCacheFile : kLSLaunchLightCacheFile);
}

Strong<NSData> readFile(NSStringArg path) { return NSFileManager::defaultManager()->contentsAtPath(path); }

/// Whether a theme is active whose launch image may be shown: one that is
/// not built-in, with the extension and its launch image both on.
bool launchImageActive() {
    LSSettings* settings = LSSettings::shared();
    if (!settings->pluginEnabled() || !settings->themeLaunchEnabled()) return false;
    Strong<LSThemeInfo> theme = LSThemeRegistry::shared()->activeTheme();
    return theme && !theme->builtIn();
}

Strong<NSString> activeCacheFolder() { return LSLaunchCacheFolder(LSSettings::shared()->activeThemeId()); }

/// Whether `name` is one of the system's own snapshot files in a folder of
/// the snapshots folder. Downscaled copies are the system's to make from the
/// full-size one, so they are left alone.
bool isHostSnapshotFile(NSString* name, NSString* path) {
    if (!name->hasSuffix(".ktx") || name->containsString("downscaled")) return false;
    if (path->containsString("/downscaled/")) return false;
    bool isDirectory = false;
    return NSFileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) && !isDirectory;
}

Strong<UIImage> imageFromData(NSData* data) {
    if (isEmpty(data)) return nullptr;
    Strong<UIImage> image = UIImage::imageWithData(data);
    return image ? LSNormalizeImage(image.get()) : nullptr;
}

// Rebuilds are numbered on the main thread. A rebuild whose number is no
// longer the latest has been overtaken: the later one reads the theme that
// is active now, so the earlier one's results are dropped.
std::atomic<uint64_t> g_latestRebuild{0};

bool overtaken(uint64_t generation) { return g_latestRebuild.load() != generation; }

OS_dispatch_queue* rebuildQueue() {
    // One queue for every rebuild, so that two never write the same cache
    // folder at once and the order of their results is the order they began.
    static dispatch_queue_t queue = dispatch_queue_create("com.lustrine.launch-image", DISPATCH_QUEUE_SERIAL);
    return queue.get();
}

/// What a rebuild takes from the main thread when it starts: everything it
/// needs of the theme, so that nothing of a theme activated meanwhile can
/// reach this theme's folder.
struct RebuildInput {
    uint64_t generation = 0;
    Strong<NSString> themeId;
    Strong<NSString> folder;
    Strong<NSString> lightRef;
    Strong<NSString> darkRef;
    Strong<UIImage> lightImage;
    Strong<UIImage> darkImage;
    /// Whether the theme has the launch image resource at all.
    bool themeHasImage = false;
    Strong<LSLaunchCompletion> completion;
};

/// What a rebuild leaves in the cache folder, handed back to the main thread.
struct RebuildResult {
    bool dropped = false;
    Strong<NSData> light;
    Strong<NSData> dark;
};

RebuildResult encodeAndStore(const RebuildInput& in) {
    RebuildResult result;
    if (overtaken(in.generation)) {
        result.dropped = true;
        return result;
    }
    Strong<NSData> light;
    if (!isEmpty(in.lightRef))
        light = LSEncodeLaunchFile(in.lightRef);
    else if (in.lightImage)
        light = LSEncodeSnapshot(in.lightImage.get());

    Strong<NSData> dark;
    if (isEmpty(in.darkRef) || in.darkRef->isEqualToString(in.lightRef)) {
        // A dark reference that is the light file means the theme has no
        // dark variant: the light container serves both.
        if (in.darkImage) dark = LSEncodeSnapshot(in.darkImage.get());
    } else {
        dark = LSEncodeLaunchFile(in.darkRef);
    }
    // One appearance's image stands in for the other's, so that start-up
    // finds both files and has nothing to rebuild.
    if (isEmpty(dark)) dark = light;
    if (isEmpty(light)) light = dark;

    if (overtaken(in.generation)) {
        result.dropped = true;
        return result;
    }

    NSFileManager* files = NSFileManager::defaultManager();
    LSEnsureDirectory(in.folder);
    Strong<NSString> marker = in.folder->stringByAppendingPathComponent(kLSLaunchNoImageMarker);
    if (!isEmpty(light) || !isEmpty(dark)) {
        if (!isEmpty(light)) light->writeToFile(cacheFile(in.folder.get(), NO), true);
        if (!isEmpty(dark)) dark->writeToFile(cacheFile(in.folder.get(), YES), true);
        files->removeItemAtPath(marker);
    } else if (!in.themeHasImage) {
        // Files left from an earlier version of the theme would bring back
        // an image the theme no longer has.
        files->removeItemAtPath(cacheFile(in.folder.get(), NO));
        files->removeItemAtPath(cacheFile(in.folder.get(), YES));
        files->createFileAtPath(marker, NSData::data());
    }
    // Read back rather than pass on: a write that failed leaves the file as
    // it was, and the snapshots show what the cache holds.
    result.light = readFile(cacheFile(in.folder.get(), NO));
    result.dark = readFile(cacheFile(in.folder.get(), YES));
    return result;
}

/// Completions of rebuilds that were overtaken. Their callers wait for the
/// snapshots (some exit the host then), so they run when the rebuild that
/// overtook them is done; the queue keeps the rebuilds in order, so the
/// latest always finishes last. Main thread only.
std::vector<Strong<LSLaunchCompletion>>& waitingCompletions() {
    static std::vector<Strong<LSLaunchCompletion>> waiting;
    return waiting;
}

void writeRebuiltSnapshots(const RebuildInput& in, const RebuildResult& result) {
    if (!launchImageActive()) return;
    if (NSStringArg(LSSettings::shared()->activeThemeId()).view() != NSStringArg(in.themeId).view()) return;
    const BOOL dark = LSLaunchUsesDark();
    NSData* data = dark ? result.dark.get() : result.light.get();
    if (isEmpty(data)) data = dark ? result.light.get() : result.dark.get();
    if (isEmpty(data)) {
        // The theme has nothing to show, and the snapshots may still hold
        // the previous theme's image.
        LSDeleteSnapshots();
        return;
    }
    LSWriteSnapshots(data);
}

/// Back on the main thread: the snapshots show the rebuilt image only while
/// the rebuild is the latest and its theme is still the active one, showing
/// its launch image.
void finishRebuild(const RebuildInput& in, const RebuildResult& result) {
    std::vector<Strong<LSLaunchCompletion>>& waiting = waitingCompletions();
    if (result.dropped || overtaken(in.generation)) {
        if (in.completion) waiting.push_back(in.completion);
        return;
    }
    writeRebuiltSnapshots(in, result);
    std::vector<Strong<LSLaunchCompletion>> due;
    due.swap(waiting);
    if (in.completion) due.push_back(in.completion);
    for (const Strong<LSLaunchCompletion>& completion : due) (*completion)();
}

} // namespace

Strong<NSString> LSLaunchCacheRoot() {
    return LSDocumentsPath()->stringByAppendingPathComponent("Lustrine")->stringByAppendingPathComponent("launch_cache");
}

Strong<NSString> LSSnapshotsPath() {
    return NSHomeDirectory()->stringByAppendingPathComponent("Library/SplashBoard/Snapshots");
}

Strong<NSString> LSLaunchCacheFolderName(NSStringArg themeId) {
    const std::string_view id = themeId.view();
    if (id.empty()) return NSStr(kLSLaunchDefaultCacheFolder);
    // An id is taken as it is only when it already is a plain file name;
    // any other is hashed, so that a changed id cannot land in the folder of
    // a theme whose id it was changed into.
    Strong<NSString> plain = LSSanitizedFileName(themeId);
    if (plain && plain->view() == id && id.size() <= kMaxFileNameBytes && id != kLSLaunchDefaultCacheFolder)
        return plain;
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256(id.data(), id.size(), digest);
    return NSStr(LSHexString(digest, sizeof digest));
}

Strong<NSString> LSLaunchCacheFolder(NSStringArg themeId) {
    return LSLaunchCacheRoot()->stringByAppendingPathComponent(LSLaunchCacheFolderName(themeId));
}

Strong<NSString> LSLaunchCacheFilePath(BOOL dark) { return cacheFile(activeCacheFolder(), dark); }

BOOL LSLaunchUsesDark() {
    UIScreen* screen = UIScreen::mainScreen();
    UITraitCollection* screenTraits = screen ? screen->traitCollection() : nullptr;
    if (screenTraits && screenTraits->userInterfaceStyle() != UIUserInterfaceStyleUnspecified)
        return screenTraits->userInterfaceStyle() == UIUserInterfaceStyleDark;
    UITraitCollection* current = UITraitCollection::currentTraitCollection();
    if (current && current->userInterfaceStyle() != UIUserInterfaceStyleUnspecified)
        return current->userInterfaceStyle() == UIUserInterfaceStyleDark;
    return NSUserDefaults::standardUserDefaults()->boolForKey(kLSLaunchStyleKey);
}

void LSWriteSnapshots(Arg<NSData> data) {
    if (isEmpty(data)) return;
    NSFileManager* files = NSFileManager::defaultManager();
    Strong<NSString> root = LSSnapshotsPath();
    size_t found = 0;
    Strong<NSArray> groups = files->contentsOfDirectoryAtPath(root);
    if (!groups) groups = NSArray::array();
    for (NSObject* entry : *groups) {
        auto* groupName = dynamic_cast<NSString*>(entry);
        if (!groupName) continue;
        Strong<NSString> group = root->stringByAppendingPathComponent(groupName);
        bool isDirectory = false;
        if (!files->fileExistsAtPath(group, &isDirectory) || !isDirectory) continue;
        Strong<NSArray> names = files->contentsOfDirectoryAtPath(group);
        if (!names) continue;
        for (NSObject* item : *names) {
            auto* name = dynamic_cast<NSString*>(item);
            if (!name) continue;
            Strong<NSString> path = group->stringByAppendingPathComponent(name);
            if (!isHostSnapshotFile(name, path.get())) continue;
            ++found;
            // An unchanged file keeps its date, so the system has no reason
            // to look at it again.
            Strong<NSData> current = readFile(path);
            if (!current || !current->isEqualToData(data)) data->writeToFile(path, true);
        }
    }
    if (found) return;

    // The system has no snapshot yet (or it was deleted): make the one it
    // would have made, in the folder of the default scene group.
    Strong<NSString> bundleId = NSBundle::mainBundle()->bundleIdentifier();
    if (isEmpty(bundleId)) bundleId = NSStr(kLSLaunchFallbackBundleId);
    Strong<NSString> group = root->stringByAppendingPathComponent(NSString::stringWithFormat("%@ - {DEFAULT GROUP}", bundleId));
    files->createDirectoryAtPath(group, true);
    Strong<NSString> name = NSString::stringWithFormat("%@@3x.ktx", NSUUID::UUID()->UUIDString());
    data->writeToFile(group->stringByAppendingPathComponent(name), true);
}

Strong<UIImage> LSNormalizeImage(UIImage* image) {
    if (!image) return nullptr;
    CGImageRef bitmap = image->CGImage();
    if (!bitmap) return Strong<UIImage>(image);
    const size_t width = CGImageGetWidth(bitmap), height = CGImageGetHeight(bitmap);
    CGContextRef context = CGBitmapContextCreate(nullptr, width, height, 8, width * 4, CGColorSpaceCreateDeviceRGB(),
                                                 kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little);
    if (!context) return Strong<UIImage>(image);
    CGContextDrawImage(context, CGRectMake(0, 0, CGFloat(width), CGFloat(height)), bitmap);
    CGImageRef redrawn = CGBitmapContextCreateImage(context);
    if (!redrawn) return Strong<UIImage>(image);
    Strong<UIImage> result = UIImage::imageWithCGImage(redrawn, image->scale(), image->imageOrientation());
    return result ? result : Strong<UIImage>(image);
}

void LSBuildLaunchCache(LSLaunchCompletion* completion) {
    RebuildInput in;
    in.generation = g_latestRebuild.fetch_add(1) + 1;
    in.themeId = LSSettings::shared()->activeThemeId();
    in.folder = LSLaunchCacheFolder(in.themeId);
    in.completion = completion;

    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    in.themeHasImage = store->hasAlias(kLSLaunchImageAlias);
    in.lightRef = store->refForAlias(kLSLaunchImageAlias, NO);
    in.darkRef = store->refForAlias(kLSLaunchImageAlias, YES);
    // Resources inside a package have no file to read on the queue: their
    // bytes are taken out here, where the store may be read.
    Strong<NSData> lightData;
    if (isEmpty(in.lightRef)) {
        lightData = store->dataForAlias(kLSLaunchImageAlias, NO);
        in.lightImage = imageFromData(lightData.get());
    }
    if (isEmpty(in.darkRef) && store->isLSXTheme()) {
        Strong<NSData> darkData = store->dataForAlias(kLSLaunchImageAlias, YES);
        // The same bytes make the same container: the light one is copied.
        if (!lightData || !darkData || !darkData->isEqualToData(lightData.get()))
            in.darkImage = imageFromData(darkData.get());
    }
    // The encoder needs the screen's size; asking here spares the queue a
    // wait for the main thread.
    (void)LSScreenPixelSize();

    dispatch_async(rebuildQueue(), [in = std::move(in)] {
        RebuildResult result = encodeAndStore(in);
        dispatch_async(dispatch_get_main_queue(), [in, result = std::move(result)] {
            finishRebuild(in, result);
        });
    });
}

extern "C" void LSRebuildLaunchImage() { LSBuildLaunchCache(nullptr); }

extern "C" void LSRebuildLaunchImageThen(Arg<LSLaunchCompletion> completion) { LSBuildLaunchCache(completion); }

extern "C" void LSApplyLaunchCache() {
    Strong<NSData> data = readFile(LSLaunchCacheFilePath(LSLaunchUsesDark()));
    if (!isEmpty(data)) LSWriteSnapshots(data.get());
}

extern "C" void LSApplyLaunchCacheIfNonEmpty(Arg<NSString> text) {
    if (!isEmpty(text)) LSApplyLaunchCache();
}

extern "C" void LSRecordInterfaceStyle() {
    UIScreen* screen = UIScreen::mainScreen();
    UITraitCollection* traits = screen ? screen->traitCollection() : nullptr;
    const bool dark = traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(dark, kLSLaunchStyleKey);
    defaults->synchronize();
}

extern "C" void LSLaunchAppearanceChanged() {
    LSRecordInterfaceStyle();
    const BOOL dark = NSUserDefaults::standardUserDefaults()->boolForKey(kLSLaunchStyleKey);
    if (!launchImageActive()) return;
    Strong<NSData> data = readFile(LSLaunchCacheFilePath(dark));
    if (!isEmpty(data)) LSWriteSnapshots(data.get());
}

extern "C" void LSDeleteSnapshots() { NSFileManager::defaultManager()->removeItemAtPath(LSSnapshotsPath()); }

extern "C" void LSDeleteSnapshotsAlias() { LSDeleteSnapshots(); }

extern "C" void LSResetLaunchImage() {
    NSFileManager* files = NSFileManager::defaultManager();
    // Nothing may stop the host from starting: a folder that is missing or
    // cannot be removed is left as it is.
    files->removeItemAtPath(LSSnapshotsPath());
    files->removeItemAtPath(LSLaunchCacheRoot());
}

extern "C" void LSSyncLaunchImage() {
    if (!launchImageActive()) {
        LSDeleteSnapshots();
        if (!LSSettings::shared()->pluginEnabled()) LSResetLaunchImage();
        return;
    }
    NSFileManager* files = NSFileManager::defaultManager();
    Strong<NSString> folder = activeCacheFolder();
    const bool lightExists = files->fileExistsAtPath(cacheFile(folder.get(), NO));
    const bool darkExists = files->fileExistsAtPath(cacheFile(folder.get(), YES));
    if (lightExists || darkExists) {
        const BOOL dark = LSLaunchUsesDark();
        Strong<NSData> data = readFile(cacheFile(folder.get(), dark));
        if (isEmpty(data)) data = readFile(cacheFile(folder.get(), !dark));
        if (!isEmpty(data)) LSWriteSnapshots(data.get());
    }
    if (lightExists && darkExists) return;
    if (!lightExists && !darkExists && files->fileExistsAtPath(folder->stringByAppendingPathComponent(kLSLaunchNoImageMarker))) {
        // A theme known to have no launch image: nothing to build, and
        // nothing of an earlier theme may stay on screen.
        LSDeleteSnapshots();
        return;
    }
    // The rebuild writes the snapshots itself when it is done.
    LSBuildLaunchCache(nullptr);
}
