#include "lustrine/core/LSSettings.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <string>

#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum RowIndex : size_t {
#define LS_SETTING(Type, name, ...) kRow_##name,
#define LS_SETTING_CUSTOM LS_SETTING
#include "lustrine/core/LSSettingsKeys.inc"
#undef LS_SETTING_CUSTOM
#undef LS_SETTING
    kRowCount
};

const LSSettingRow& row(RowIndex index) { return LSSettingRows()[index]; }

NSUserDefaults* ud() { return NSUserDefaults::standardUserDefaults(); }

bool isStored(const LSSettingRow& r) { return ud()->objectForKey(r.key) != nullptr; }

double applySetRule(const LSSettingRow& r, double value) {
    switch (r.setRule) {
    case LSSettingSetRule::Clamp: return std::min(std::max(value, r.low), r.high);
    case LSSettingSetRule::AtLeast: return std::max(value, r.low);
    default: return value;
    }
}

NSInteger applySetRule(const LSSettingRow& r, NSInteger value) {
    switch (r.setRule) {
    case LSSettingSetRule::Clamp: return std::min(std::max(value, NSInteger(r.low)), NSInteger(r.high));
    case LSSettingSetRule::AtLeast: return std::max(value, NSInteger(r.low));
    default: return value;
    }
}

// --- reads: the default when the key is missing, else the typed value

BOOL readBool(const LSSettingRow& r) { return isStored(r) ? ud()->boolForKey(r.key) : r.def.number != 0; }
NSInteger readInt(const LSSettingRow& r) { return isStored(r) ? ud()->integerForKey(r.key) : NSInteger(r.def.number); }
double readDouble(const LSSettingRow& r) { return isStored(r) ? ud()->doubleForKey(r.key) : r.def.number; }
double readFloat(const LSSettingRow& r) {
    return isStored(r) ? double(ud()->floatForKey(r.key)) : double(float(r.def.number));
}
Strong<NSString> readString(const LSSettingRow& r) {
    Strong<NSString> stored = ud()->stringForKey(r.key);
    return stored ? stored : NSString::make(r.def.text ? r.def.text : "");
}
Strong<NSArray> readArray(const LSSettingRow& r) {
    Strong<NSArray> stored = ud()->arrayForKey(r.key);
    return stored ? stored : NSArray::array();
}
Strong<NSDictionary> readDict(const LSSettingRow& r) {
    Strong<NSDictionary> stored = ud()->dictionaryForKey(r.key);
    return stored ? stored : NSDictionary::dictionary();
}

// --- writes: the row's rule, then the value, then synchronize

void writeBool(const LSSettingRow& r, BOOL value) {
    ud()->setBool(value, r.key);
    ud()->synchronize();
}
void writeInt(const LSSettingRow& r, NSInteger value) {
    ud()->setInteger(applySetRule(r, value), r.key);
    ud()->synchronize();
}
void writeDouble(const LSSettingRow& r, double value) {
    ud()->setDouble(applySetRule(r, value), r.key);
    ud()->synchronize();
}
void writeFloat(const LSSettingRow& r, double value) {
    ud()->setFloat(float(applySetRule(r, value)), r.key);
    ud()->synchronize();
}
void writeString(const LSSettingRow& r, NSStringArg value) {
    switch (r.setRule) {
    case LSSettingSetRule::EmptyStoresDefault:
        ud()->setObject(NSString::make(value.view().empty() ? std::string_view(r.def.text) : value.view()), r.key);
        break;
    case LSSettingSetRule::StoredUnchanged:
        if (value.isNil()) ud()->removeObjectForKey(r.key);
        else ud()->setObject(NSString::make(value.view()), r.key);
        break;
    default:
        if (value.view().empty()) ud()->removeObjectForKey(r.key);
        else ud()->setObject(NSString::make(value.view()), r.key);
        break;
    }
    ud()->synchronize();
}
void writeArray(const LSSettingRow& r, NSArray* value) {
    ud()->setObject(value, r.key);
    ud()->synchronize();
}
void writeDict(const LSSettingRow& r, NSDictionary* value) {
    ud()->setObject(value, r.key);
    ud()->synchronize();
}

// --- the shared store and the process-wide active theme id

std::mutex s_sharedMutex;
std::atomic<LSSettings*> s_shared{nullptr};

std::mutex s_activeThemeMutex;
Strong<NSString> s_activeThemeId;

// --- the master switch's mirror file, read again only when it changed
//
// The theming gate asks for the switch on every hooked call, and a read of
// the file costs several system calls. The reading is kept until the file
// may have changed. An inotify watch on the themes folder queues an event
// within the writer's own call for every change of an entry in it, from this
// process or any other, so an empty queue (one FIONREAD) means the file is
// as last read. Without a watch (no themes folder, no inotify) the file's
// identity from stat() decides instead.
//
// Even the FIONREAD is a system call, several times the cost of the hooked
// call it guards, and one layout pass asks hundreds of times. So whatever
// the file said is also kept for the rest of the main loop's turn: another
// process's change is seen from the next turn on (a layout, a tap, a timer),
// this process's own setter at once.

/// What the mirror file says: a clear "0" or "1", or nothing the switch
/// takes (a missing file, another text, a failed read).
enum class MirrorVerdict { Off, On, Unclear };

/// One version of the mirror file on disk, as stat() tells it apart from
/// any other: a rewrite in place changes its size or times, a replacement
/// its inode.
struct FileIdentity {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileIdentity of(const std::string& path) {
        FileIdentity id;
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0) return id;
        id.present = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.modified = st.st_mtim;
        id.changed = st.st_ctim;
        return id;
    }

    bool operator==(const FileIdentity& o) const {
        if (present != o.present) return false;
        if (!present) return true;
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

constexpr double kMirrorSettleSeconds = 1.0;

/// How changes are noticed; tests switch the watch off to reach the stat()
/// way and shorten the settle time.
struct MirrorWatchOptions {
    bool notify = true;
    /// File times advance in ticks of the kernel's coarse clock, so a
    /// rewrite of the same size soon after a read can leave every field of
    /// the identity as it was. Only a version older than this is trusted to
    /// change its identity when rewritten; a younger one is read each time.
    double settleSeconds = kMirrorSettleSeconds;
};

bool settled(const FileIdentity& id, double settleSeconds) {
    if (!id.present) return true;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto seconds = [](const timespec& t) { return double(t.tv_sec) + double(t.tv_nsec) * 1e-9; };
    const double newest = std::max(seconds(id.modified), seconds(id.changed));
    return seconds(now) - newest >= settleSeconds;
}

constexpr uint32_t kMirrorWatchMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

/// The mirror file's last reading and how to tell that it still holds.
/// Guarded by s_pluginMirrorMutex.
struct PluginMirrorCache {
    /// The documents folder the paths were made from; held, so that its
    /// address names it for as long as it is kept.
    Strong<NSString> documents;
    std::string folder;
    std::string path;
    /// The watch on `folder`, or -1.
    int watch = -1;
    bool valid = false;
    /// Without a watch: the version of the file that was read.
    FileIdentity identity;
    MirrorVerdict verdict = MirrorVerdict::Unclear;
};

std::mutex s_pluginMirrorMutex;
PluginMirrorCache s_pluginMirror;
MirrorWatchOptions s_mirrorOptions;
/// The process's inotify instance: -2 before the first try, -1 when there
/// is none.
int s_inotify = -2;

int inotifyInstance() {
    if (s_inotify == -2) s_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return s_inotify < 0 ? -1 : s_inotify;
}

void dropWatch(PluginMirrorCache& cache) {
    if (cache.watch >= 0) ::inotify_rm_watch(s_inotify, cache.watch);
    cache.watch = -1;
    cache.valid = false;
}

/// Empties the event queue; answers false when the watch on the folder
/// ended or no longer stands for the folder at the path.
bool drainEvents(const PluginMirrorCache& cache) {
    alignas(inotify_event) char buffer[4096];
    bool alive = true;
    for (;;) {
        const ssize_t n = ::read(s_inotify, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->wd == cache.watch && (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)))
                alive = false;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return alive;
}

MirrorVerdict readMirror(const std::string& path) {
    try {
        Strong<NSString> text = NSString::stringWithContentsOfFile(path, NSUTF8StringEncoding);
        if (!text) return MirrorVerdict::Unclear;
        Strong<NSString> trimmed = LSTrimmedString(text);
        if (trimmed->isEqualToString("0")) return MirrorVerdict::Off;
        if (trimmed->isEqualToString("1")) return MirrorVerdict::On;
    } catch (const NSException&) {
    }
    return MirrorVerdict::Unclear;
}

/// The verdict kept for the rest of one turn: the turn shifted left by two,
/// the verdict in the low bits; 0 when none is kept. Written under
/// s_pluginMirrorMutex, read without it.
std::atomic<uint64_t> s_turnVerdict{0};
/// The documents generation the kept verdict was read for.
std::atomic<uint64_t> s_turnVerdictGeneration{0};

uint64_t turnStamp(uint64_t turn, MirrorVerdict verdict) { return (turn << 2) | uint64_t(verdict); }

MirrorVerdict pluginMirrorVerdictLocked(PluginMirrorCache& cache);

MirrorVerdict pluginMirrorVerdict() {
    const uint64_t turn = LSPlatformMainLoopTurn();
    const uint64_t generation = LSDocumentsPathGeneration();
    const uint64_t kept = s_turnVerdict.load(std::memory_order_acquire);
    if ((kept >> 2) == turn && s_turnVerdictGeneration.load(std::memory_order_acquire) == generation)
        return MirrorVerdict(kept & 3);
    std::lock_guard lock(s_pluginMirrorMutex);
    const MirrorVerdict verdict = pluginMirrorVerdictLocked(s_pluginMirror);
    s_turnVerdictGeneration.store(generation, std::memory_order_release);
    s_turnVerdict.store(turnStamp(turn, verdict), std::memory_order_release);
    return verdict;
}

MirrorVerdict pluginMirrorVerdictLocked(PluginMirrorCache& cache) {
    Strong<NSString> documents = LSDocumentsPath();
    if (documents.get() != cache.documents.get()) {
        dropWatch(cache);
        cache = PluginMirrorCache();
        cache.documents = documents;
        cache.folder = LSThemesPath()->str();
        cache.path = LSPluginEnabledBackupPath()->str();
    }

    if (cache.watch >= 0) {
        int pending = 0;
        if (cache.valid && ::ioctl(s_inotify, FIONREAD, &pending) == 0 && pending == 0) return cache.verdict;
        if (!drainEvents(cache)) dropWatch(cache);
    }
    if (cache.watch < 0 && s_mirrorOptions.notify && inotifyInstance() >= 0)
        cache.watch = ::inotify_add_watch(s_inotify, cache.folder.c_str(), kMirrorWatchMask);
    if (cache.watch >= 0) {
        // The watch is in place before the read, so any later change queues
        // an event.
        cache.verdict = readMirror(cache.path);
        cache.valid = true;
        return cache.verdict;
    }

    const FileIdentity now = FileIdentity::of(cache.path);
    if (cache.valid && now == cache.identity) return cache.verdict;
    cache.verdict = readMirror(cache.path);
    // A file replaced between the stat and the read shows a new identity at
    // the next call, which reads it again.
    cache.identity = now;
    cache.valid = settled(now, s_mirrorOptions.settleSeconds);
    return cache.verdict;
}

/// The next read looks at the file again.
void invalidatePluginMirror() {
    std::lock_guard lock(s_pluginMirrorMutex);
    s_pluginMirror.valid = false;
    s_turnVerdict.store(0, std::memory_order_release);
}

void forgetPluginMirror() {
    std::lock_guard lock(s_pluginMirrorMutex);
    s_turnVerdict.store(0, std::memory_order_release);
    dropWatch(s_pluginMirror);
    s_pluginMirror = PluginMirrorCache();
}

// Key-value coding passes objects; strings, arrays and dictionaries arrive as such.
using LSSettingKvc_Bool = BOOL;
using LSSettingKvc_Int = NSInteger;
using LSSettingKvc_Double = double;
using LSSettingKvc_Float = double;
using LSSettingKvc_String = NSString*;
using LSSettingKvc_Array = NSArray*;
using LSSettingKvc_Dict = NSDictionary*;

#define LS_SETTING(Type, name, Name, ...)                                                               \
    LSSettingGet_##Type LSSettings_##name(LSSettings* self, SEL) { return self->name(); }              \
    void LSSettings_set##Name(LSSettings* self, SEL, LSSettingKvc_##Type value) { self->set##Name(value); }
#define LS_SETTING_CUSTOM LS_SETTING
#include "lustrine/core/LSSettingsKeys.inc"
LS_SETTING(String, sessionFilterBadgeBgColorHex, SessionFilterBadgeBgColorHex)
LS_SETTING(String, sessionFilterBadgeTextColorHex, SessionFilterBadgeTextColorHex)
#undef LS_SETTING_CUSTOM
#undef LS_SETTING

} // namespace

OBJC_CLASS_IMPL(LSSettings, NSObject) {
#define LS_SETTING(Type, name, Name, ...)                                               \
    objc::class_addMethod(cls, objc::sel_registerName(#name), &LSSettings_##name);       \
    objc::class_addMethod(cls, objc::sel_registerName("set" #Name ":"), &LSSettings_set##Name);
#define LS_SETTING_CUSTOM LS_SETTING
#include "lustrine/core/LSSettingsKeys.inc"
    LS_SETTING(String, sessionFilterBadgeBgColorHex, SessionFilterBadgeBgColorHex)
    LS_SETTING(String, sessionFilterBadgeTextColorHex, SessionFilterBadgeTextColorHex)
#undef LS_SETTING_CUSTOM
#undef LS_SETTING
}

LSSettings* LSSettings::shared() {
    if (LSSettings* settings = s_shared.load(std::memory_order_acquire)) return settings;
    std::lock_guard lock(s_sharedMutex);
    LSSettings* settings = s_shared.load(std::memory_order_relaxed);
    if (!settings) {
        settings = objc::make<LSSettings>().leak();
        s_shared.store(settings, std::memory_order_release);
    }
    return settings;
}

void LSSettings::resetSharedForTesting() {
    {
        std::lock_guard lock(s_sharedMutex);
        if (LSSettings* old = s_shared.exchange(nullptr)) old->release();
    }
    {
        std::lock_guard lock(s_activeThemeMutex);
        s_activeThemeId.reset();
    }
    forgetPluginMirror();
}

void LSSettings::setMirrorWatchForTesting(bool notify, double settleSeconds) {
    forgetPluginMirror();
    std::lock_guard lock(s_pluginMirrorMutex);
    s_mirrorOptions.notify = notify;
    s_mirrorOptions.settleSeconds = settleSeconds;
}

// ---------------------------------------------------------------------------
// Accessors made from their rows

#define LS_SETTING(Type, name, Name, ...)                                                                   \
    LSSettingGet_##Type LSSettings::name() const { return read##Type(row(kRow_##name)); }                  \
    void LSSettings::set##Name(LSSettingSet_##Type value) { write##Type(row(kRow_##name), value); }
#define LS_SETTING_CUSTOM(...)
#include "lustrine/core/LSSettingsKeys.inc"
#undef LS_SETTING_CUSTOM
#undef LS_SETTING

// ---------------------------------------------------------------------------
// Accessors written by hand

BOOL LSSettings::pluginEnabled() const {
    // The mirror file survives a reset of the defaults, so a user who switched
    // the extension off stays switched off; only a clear "0" or "1" counts.
    switch (pluginMirrorVerdict()) {
    case MirrorVerdict::Off: return NO;
    case MirrorVerdict::On: return YES;
    case MirrorVerdict::Unclear: break;
    }
    return readBool(row(kRow_pluginEnabled));
}

void LSSettings::setPluginEnabled(BOOL value) {
    NSString::make(value ? "1" : "0")->writeToFile(LSPluginEnabledBackupPath(), true, NSUTF8StringEncoding);
    // The write may have failed; the next read looks at the file itself.
    invalidatePluginMirror();
    writeBool(row(kRow_pluginEnabled), value);
}

Strong<NSString> LSSettings::activeThemeId() const {
    std::lock_guard lock(s_activeThemeMutex);
    if (s_activeThemeId) return s_activeThemeId;
    Strong<NSString> mirrored = NSString::stringWithContentsOfFile(LSActiveThemeIdPath(), NSUTF8StringEncoding);
    Strong<NSString> trimmed = LSTrimmedString(mirrored);
    s_activeThemeId = trimmed->length() > 0 ? trimmed : readString(row(kRow_activeThemeId));
    return s_activeThemeId;
}

void LSSettings::setActiveThemeId(NSStringArg value) { storeActiveThemeId(value); }

BOOL LSSettings::storeActiveThemeId(NSStringArg value, Strong<NSError>* error) {
    Strong<NSString> themeId = NSString::make(value.view());
    Strong<NSString> mirror = LSActiveThemeIdPath();
    NSFileManager* fm = NSFileManager::defaultManager();
    // A start reads the mirror file first and the key only without it.
    if (themeId->length() > 0) {
        if (!LSEnsureDirectory(mirror->stringByDeletingLastPathComponent(), error) ||
            !themeId->writeToFile(mirror, true, NSUTF8StringEncoding, error))
            return NO;
        // Once the mirror holds the id the key is only its copy; the
        // defaults write it again at their next synchronize.
        writeString(row(kRow_activeThemeId), themeId);
    } else {
        const LSSettingRow& key = row(kRow_activeThemeId);
        Strong<NSObject> previous = ud()->objectForKey(key.key);
        writeString(key, themeId);
        if (!ud()->synchronize()) {
            // The defaults would write the change later on their own; the
            // id stays as it was, so the old key goes back.
            ud()->setObject(previous, key.key);
            LSSetError(error, LSFileError(EIO, ud()->filePath(), true));
            return NO;
        }
        // Until the mirror is gone it still names the old theme.
        if (fm->attributesOfItemAtPath(mirror) && !fm->removeItemAtPath(mirror, error)) return NO;
    }
    std::lock_guard lock(s_activeThemeMutex);
    s_activeThemeId = themeId;
    return YES;
}

void LSSettings::setForceLightModeEnabled(BOOL value) {
    writeBool(row(kRow_forceLightModeEnabled), value);
    dispatch_async(dispatch_get_main_queue(), [value] {
        UIUserInterfaceStyle style = value ? UIUserInterfaceStyleLight : UIUserInterfaceStyleUnspecified;
        for (const Strong<NSObject>& scene : UIApplication::sharedApplication()->connectedScenes()) {
            auto* windowScene = objc::as<UIWindowScene>(scene.get());
            if (!windowScene) continue;
            for (const Strong<UIWindow>& window : windowScene->windows()) window->setOverrideUserInterfaceStyle(style);
        }
    });
}

BOOL LSSettings::forceLightModeEnabled() const { return readBool(row(kRow_forceLightModeEnabled)); }

BOOL LSSettings::bubbleFlatLayoutEnabled() const {
    // Merged bubbles only make sense in the flat layout, so until the user
    // decides otherwise, turning merging on brings the flat layout with it.
    const LSSettingRow& r = row(kRow_bubbleFlatLayoutEnabled);
    if (!isStored(r) && bubbleMergeEnabled()) return YES;
    return readBool(r);
}

void LSSettings::setBubbleFlatLayoutEnabled(BOOL value) { writeBool(row(kRow_bubbleFlatLayoutEnabled), value); }

NSInteger LSSettings::watermarkLayerCount() const {
    // The count indexes the three layer slots, so a value written by hand or
    // by an older build must not reach past them.
    return std::clamp<NSInteger>(readInt(row(kRow_watermarkLayerCount)), 1, 3);
}

void LSSettings::setWatermarkLayerCount(NSInteger value) { writeInt(row(kRow_watermarkLayerCount), value); }

// A stored size that no setter could have written (too small to show the
// widget, or not positive) reads as the default instead.
double LSSettings::widgetHeight() const {
    const LSSettingRow& r = row(kRow_widgetHeight);
    double stored = readFloat(r);
    return stored >= 60.0 ? stored : r.def.number;
}
void LSSettings::setWidgetHeight(double value) { writeFloat(row(kRow_widgetHeight), value); }

namespace {
double positiveOrDefault(const LSSettingRow& r) {
    double stored = readFloat(r);
    return stored > 0.0 ? stored : r.def.number;
}
} // namespace

double LSSettings::widgetBackgroundScale() const { return positiveOrDefault(row(kRow_widgetBackgroundScale)); }
void LSSettings::setWidgetBackgroundScale(double value) { writeFloat(row(kRow_widgetBackgroundScale), value); }
double LSSettings::widgetContentScale() const { return positiveOrDefault(row(kRow_widgetContentScale)); }
void LSSettings::setWidgetContentScale(double value) { writeFloat(row(kRow_widgetContentScale), value); }
double LSSettings::nameplateSize() const { return positiveOrDefault(row(kRow_nameplateSize)); }
void LSSettings::setNameplateSize(double value) { writeFloat(row(kRow_nameplateSize), value); }
double LSSettings::nameplateSessionSize() const { return positiveOrDefault(row(kRow_nameplateSessionSize)); }
void LSSettings::setNameplateSessionSize(double value) { writeFloat(row(kRow_nameplateSessionSize), value); }

// The per-part intensities and corners follow their overall value until the
// user sets them apart.
namespace {
NSInteger intOr(const LSSettingRow& r, NSInteger fallback) { return isStored(r) ? ud()->integerForKey(r.key) : fallback; }
} // namespace

NSInteger LSSettings::smartDarkBgIntensity() const { return intOr(row(kRow_smartDarkBgIntensity), smartDarkIntensity()); }
void LSSettings::setSmartDarkBgIntensity(NSInteger value) { writeInt(row(kRow_smartDarkBgIntensity), value); }
NSInteger LSSettings::smartDarkTopBarIntensity() const {
    return intOr(row(kRow_smartDarkTopBarIntensity), smartDarkIntensity());
}
void LSSettings::setSmartDarkTopBarIntensity(NSInteger value) { writeInt(row(kRow_smartDarkTopBarIntensity), value); }
NSInteger LSSettings::smartDarkBottomBarIntensity() const {
    return intOr(row(kRow_smartDarkBottomBarIntensity), smartDarkIntensity());
}
void LSSettings::setSmartDarkBottomBarIntensity(NSInteger value) {
    writeInt(row(kRow_smartDarkBottomBarIntensity), value);
}
NSInteger LSSettings::smartDarkBubbleIntensity() const {
    return intOr(row(kRow_smartDarkBubbleIntensity), smartDarkIntensity());
}
void LSSettings::setSmartDarkBubbleIntensity(NSInteger value) { writeInt(row(kRow_smartDarkBubbleIntensity), value); }
NSInteger LSSettings::avatarSenderCornerPercent() const {
    return intOr(row(kRow_avatarSenderCornerPercent), avatarCornerPercent());
}
void LSSettings::setAvatarSenderCornerPercent(NSInteger value) { writeInt(row(kRow_avatarSenderCornerPercent), value); }
NSInteger LSSettings::avatarReceiverCornerPercent() const {
    return intOr(row(kRow_avatarReceiverCornerPercent), avatarCornerPercent());
}
void LSSettings::setAvatarReceiverCornerPercent(NSInteger value) {
    writeInt(row(kRow_avatarReceiverCornerPercent), value);
}

// Asset pictures are cached by path; a new asset may reuse the file name of
// the old one, so the cache must not answer with the old picture.
#define LS_ASSET_SETTING(name, Name)                                                    \
    Strong<NSString> LSSettings::name() const { return readString(row(kRow_##name)); } \
    void LSSettings::set##Name(NSStringArg value) {                                    \
        writeString(row(kRow_##name), value);                                          \
        LSClearImageCache();                                                           \
    }
LS_ASSET_SETTING(avatarFrameAssetName, AvatarFrameAssetName)
LS_ASSET_SETTING(avatarFrameSenderAsset, AvatarFrameSenderAsset)
LS_ASSET_SETTING(avatarFrameReceiverAsset, AvatarFrameReceiverAsset)
LS_ASSET_SETTING(bannerLightBgAsset, BannerLightBgAsset)
LS_ASSET_SETTING(watermarkImageAssetName, WatermarkImageAssetName)
LS_ASSET_SETTING(shellBgAssetName, ShellBgAssetName)
#undef LS_ASSET_SETTING

// ---------------------------------------------------------------------------
// Session groups

Strong<NSArray> LSSettings::defaultSessionFilterGroups() {
    auto group = [](const char* name, const char* type) -> Strong<NSObject> {
        return NSMutableDictionary::fromPairs(
            {{"hideBadge", NSNumber::numberWithBool(false)}, {"name", NSStr(name)}, {"type", NSStr(type)}});
    };
    return NSMutableArray::arrayWithObjects(
        {group("全部", "all"), group("好友", "friend"), group("群聊", "group"), group("服务号", "service")});
}

Strong<NSArray> LSSettings::sessionFilterGroups() const {
    const LSSettingRow& r = row(kRow_sessionFilterGroups);
    Strong<NSArray> stored = ud()->arrayForKey(r.key);
    if (!stored || stored->count() == 0) return defaultSessionFilterGroups();

    // Every built-in group must stay in the list so the user can show it
    // again; one missing from the stored list comes back hidden.
    Strong<NSMutableArray> types = NSMutableArray::array();
    for (const Strong<NSObject>& item : stored) {
        auto* group = objc::as<NSDictionary>(item.get());
        NSObject* type = group ? group->objectForKey("type") : nullptr;
        if (type) types->addObject(type);
    }
    Strong<NSMutableArray> merged = NSMutableArray::arrayWithArray(stored);
    bool appended = false;
    for (const Strong<NSObject>& item : defaultSessionFilterGroups()) {
        auto* group = objc::as<NSDictionary>(item.get());
        if (types->containsObject(group->objectForKey("type"))) continue;
        Strong<NSMutableDictionary> hidden = NSMutableDictionary::dictionaryWithDictionary(group);
        hidden->setObject(NSNumber::numberWithBool(true), "hidden");
        merged->addObject(hidden);
        appended = true;
    }
    if (appended) writeArray(r, merged);
    return merged;
}

void LSSettings::setSessionFilterGroups(LSSettingSet_Array value) { writeArray(row(kRow_sessionFilterGroups), value); }

// ---------------------------------------------------------------------------
// Values held in memory only

Strong<NSString> LSSettings::sessionFilterBadgeBgColorHex() const {
    std::lock_guard lock(m_memoryMutex);
    return m_badgeBgColorHex;
}
void LSSettings::setSessionFilterBadgeBgColorHex(NSStringArg hex) {
    std::lock_guard lock(m_memoryMutex);
    m_badgeBgColorHex = hex.isNil() ? nullptr : NSString::make(hex.view());
}
Strong<NSString> LSSettings::sessionFilterBadgeTextColorHex() const {
    std::lock_guard lock(m_memoryMutex);
    return m_badgeTextColorHex;
}
void LSSettings::setSessionFilterBadgeTextColorHex(NSStringArg hex) {
    std::lock_guard lock(m_memoryMutex);
    m_badgeTextColorHex = hex.isNil() ? nullptr : NSString::make(hex.view());
}

// ---------------------------------------------------------------------------
// WeUI colour overrides per theme

namespace {

Strong<NSString> userWeuiKey(std::string_view themeId) {
    return NSString::stringWithFormat("com.vantrell.userWeui.%@", NSStr(themeId));
}

/// Whether a per-theme key would land on a key of the table (a theme called
/// "enabled" shares its key with the overrides switch).
bool isTableKey(const NSString* key) {
    for (const LSSettingRow& r : LSSettingRows()) {
        if (key->view() == r.key) return true;
    }
    return false;
}

} // namespace

Strong<NSDictionary> LSSettings::userWeuiOverridesForThemeId(NSStringArg themeId) const {
    if (themeId.view().empty()) return NSDictionary::dictionary();
    Strong<NSString> key = userWeuiKey(themeId.view());
    if (isTableKey(key)) return NSDictionary::dictionary();
    Strong<NSDictionary> stored = ud()->dictionaryForKey(key);
    return stored ? stored : NSDictionary::dictionary();
}

void LSSettings::setUserWeuiOverrides(Arg<NSDictionary> overrides, NSStringArg themeId) {
    if (themeId.view().empty()) return;
    Strong<NSString> key = userWeuiKey(themeId.view());
    if (isTableKey(key)) return;
    if (!overrides || overrides->count() == 0) ud()->removeObjectForKey(key);
    else ud()->setObject(overrides, key);
    ud()->synchronize();
}

// ---------------------------------------------------------------------------
// Bubble effect colours

namespace {
constexpr const char* kBubblePrimaryPresets[] = {"F59E0B", "38BDF8", "34D399", "FB7185", "22C55E"};
constexpr const char* kBubbleSecondaryPresets[] = {"EF4444", "818CF8", "A78BFA", "F472B6", "14B8A6"};
constexpr NSInteger kBubblePresetCount = 5;
} // namespace

Strong<UIColor> LSSettings::bubblePrimaryColor() const {
    NSInteger preset = bubbleColorPreset();
    if (preset >= 0 && preset < kBubblePresetCount) return LSColorFromHex(kBubblePrimaryPresets[preset]);
    return LSColorFromHex(bubbleCustomPrimary());
}

Strong<UIColor> LSSettings::bubbleSecondaryColor() const {
    NSInteger preset = bubbleColorPreset();
    if (preset >= 0 && preset < kBubblePresetCount) return LSColorFromHex(kBubbleSecondaryPresets[preset]);
    return LSColorFromHex(bubbleCustomSecondary());
}
