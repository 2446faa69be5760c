#pragma once
// The settings store: every persisted option of the extension as a typed
// property over the standard user defaults. Screens write it directly and
// hooks read it again at each layout; no change is announced.
//
// The properties come from LSSettingsKeys.inc. A getter is named as its
// property and answers the stored value or the default; a setter `setX`
// applies its rule, stores at once and synchronizes. The same accessors are
// registered with the runtime (getter selector = property name, setter
// selector "setX:"), so key-value coding on the store reads and writes them.
//
// C++ types: bool -> BOOL, int -> NSInteger, double and float -> double,
// string -> Strong<NSString> (setter NSStringArg), array -> Strong<NSArray>
// (setter NSArray*), dictionary -> Strong<NSDictionary> (setter NSDictionary*).

#include "platform/foundation/Foundation.h"

#include <mutex>

class UIColor;

using LSSettingGet_Bool = BOOL;
using LSSettingGet_Int = NSInteger;
using LSSettingGet_Double = double;
using LSSettingGet_Float = double;
using LSSettingGet_String = Strong<NSString>;
using LSSettingGet_Array = Strong<NSArray>;
using LSSettingGet_Dict = Strong<NSDictionary>;

using LSSettingSet_Bool = BOOL;
using LSSettingSet_Int = NSInteger;
using LSSettingSet_Double = double;
using LSSettingSet_Float = double;
using LSSettingSet_String = NSStringArg;
using LSSettingSet_Array = Arg<NSArray>;
using LSSettingSet_Dict = Arg<NSDictionary>;

class LSSettings : public NSObject {
    OBJC_CLASS(LSSettings)
public:
    LSSettings() = default;

    /// The one store of the process, made on first use (thread-safe).
    static LSSettings* shared();
    /// Drops the shared store, the cached active theme id and the mirror
    /// file's last reading; the next shared() makes a new one.
    static void resetSharedForTesting();
    /// How pluginEnabled notices that its mirror file changed, and forgets
    /// its last reading. `notify`: a watch on the themes folder (the
    /// default); otherwise the file's identity from stat(), trusted once the
    /// file is `settleSeconds` old (default 1) and read at every call before.
    /// Either way the answer is kept for the rest of the main loop's turn
    /// (LSPlatformMainLoopTurn): a change by another process is seen from the
    /// next turn on, setPluginEnabled at once.
    static void setMirrorWatchForTesting(bool notify, double settleSeconds = 1.0);

#define LS_SETTING(Type, name, Name, ...) \
    LSSettingGet_##Type name() const;     \
    void set##Name(LSSettingSet_##Type value);
#define LS_SETTING_CUSTOM LS_SETTING
#include "lustrine/core/LSSettingsKeys.inc"
#undef LS_SETTING_CUSTOM
#undef LS_SETTING

    /// setActiveThemeId that answers whether the id was stored, so that the
    /// next start reads it back: a non-empty id once the mirror file holds
    /// it, the empty id once the key is written and the mirror file is gone.
    /// On failure (the file layer's error) the process keeps the id it had,
    /// which is also the one the next start reads.
    BOOL storeActiveThemeId(NSStringArg value, Strong<NSError>* error = nullptr);

    /// Badge colours of the session filter, held in memory only; nil at start.
    Strong<NSString> sessionFilterBadgeBgColorHex() const;
    void setSessionFilterBadgeBgColorHex(NSStringArg hex);
    Strong<NSString> sessionFilterBadgeTextColorHex() const;
    void setSessionFilterBadgeTextColorHex(NSStringArg hex);

    /// The user's WeUI colour overrides for one theme (colour name -> colour
    /// string); empty for an empty id or when none are stored.
    Strong<NSDictionary> userWeuiOverridesForThemeId(NSStringArg themeId) const;
    /// Stores the overrides of one theme; an empty or nil dictionary removes
    /// them, an empty id does nothing.
    void setUserWeuiOverrides(Arg<NSDictionary> overrides, NSStringArg themeId);

    /// The bubble effect colours: the preset of bubbleColorPreset (0 to 4),
    /// or the custom colours for any other preset.
    Strong<UIColor> bubblePrimaryColor() const;
    Strong<UIColor> bubbleSecondaryColor() const;

    /// The four session groups offered before the user edits any:
    /// all, friends, group chats and service accounts.
    static Strong<NSArray> defaultSessionFilterGroups();

private:
    mutable std::mutex m_memoryMutex;
    Strong<NSString> m_badgeBgColorHex;
    Strong<NSString> m_badgeTextColorHex;
};
