#pragma once
// The theme centre: the screen where the user manages themes. Two tabs: "我的
// 主题", the themes on the device with the apply settings (which parts of the
// host the theme may skin, and three list and bar options), and "主题中心",
// the themes the theme server offers to the account. A search box filters
// the current tab; each tab keeps its own search text. The right bar buttons
// switch between list and preview grid and sync the active theme's
// configuration with the server.
//
// Every appearance re-reads the registry and the installed folder, so themes
// installed or deleted elsewhere show at once; the server list is loaded
// once, on the first visit of its tab, and refreshed quietly each time the
// screen appears again. A refresh redraws only when an id/version pair of
// the list changed (LSThemeListSignature).
//
// Activating a theme ends the host: hooks, bars and the launch snapshot are
// laid at start-up only, so the switch activates the theme behind an
// overlay on a fixed timeline, prepares its launch image, makes sure the
// mirror file holds its id and exits (LSThemeSwitch.cpp). The local tab and
// its handlers live in LSMyThemesTab.cpp, the server tab in
// LSServerThemesTab.cpp.
//
// Everything runs on the main thread; client completions hold the screen
// weakly and hop to the main queue before they touch state or views.

#include "lustrine/core/LSThemeInfo.h"
#include "lustrine/themecenter/LSThemeVersions.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIViewController.h"

#include <functional>
#include <set>
#include <string>

// View tags of the screen.
inline constexpr NSInteger kLSCentreTabControlTag = 3100;
inline constexpr NSInteger kLSCentreSearchFieldTag = 3200;
inline constexpr NSInteger kLSCentreSearchBoxTag = 3300;
// View tags of the local tab.
inline constexpr NSInteger kLSCentreSwitchTagFirst = 100;
inline constexpr NSInteger kLSCentreSwitchTagLast = 107;
inline constexpr NSInteger kLSCentreBarColourTag = 71700;
inline constexpr NSInteger kLSCentreCellAlphaLabelTag = 91901;
inline constexpr NSInteger kLSCentreThemeCardTag = 5000;
inline constexpr NSInteger kLSCentreThemeIconTag = 6000;
inline constexpr NSInteger kLSCentreDeleteButtonTag = 7700;
/// Rows of the apply-settings card without a tag of their own, tagged in
/// this build so that a test or a person can find them.
inline constexpr NSInteger kLSCentreSettingsHeaderTag = 3400;
inline constexpr NSInteger kLSCentreCellColourRowTag = 3401;
inline constexpr NSInteger kLSCentreSmartDarkRowTag = 3402;
/// The empty-list card of the server tab and its spinner.
inline constexpr NSInteger kLSCentreServerEmptyTag = 3500;
inline constexpr NSInteger kLSCentreServerSpinnerTag = 3501;
/// The server tab: the card of item i (list), its header (list) or card
/// (grid), the theme's download button, and the button of its sub-theme j
/// at kLSCentreServerSubDownloadTag + 100 × i + j.
inline constexpr NSInteger kLSCentreServerCardTag = 6500;
inline constexpr NSInteger kLSCentreServerHeaderTag = 6000;
inline constexpr NSInteger kLSCentreServerDownloadTag = 7000;
inline constexpr NSInteger kLSCentreServerSubDownloadTag = 7500;
/// The switch's overlay on the key window.
inline constexpr NSInteger kLSCentreSwitchOverlayTag = 3600;

/// Keys of the associated objects of the local tab's buttons and icons.
extern const char kLSCentreThemeIdKey[];    // "tid"
extern const char kLSCentreBuiltInKey[];    // "builtIn"
extern const char kLSCentreChildIdKey[];    // "childThemeId"
extern const char kLSCentrePreviewPathKey[]; // "prevPath"
extern const char kLSCentrePreviewNameKey[]; // "prevName"
/// Keys of the associated objects of the server tab's buttons.
extern const char kLSCentreGiftURLKey[];            // "giftUrl"
extern const char kLSCentreDownloadIndexKey[];      // "dl_theme_idx": the item's index
extern const char kLSCentreSubThemeKey[];           // "subThemeData": the sub-theme item
extern const char kLSCentreAccessoryIdKey[];        // "accUrl": the accessory id
extern const char kLSCentreAccessoryNameKey[];      // "accName"
extern const char kLSCentreAccessoryThemeIdKey[];   // "accThemeId"
extern const char kLSCentreAccessoryThemeNameKey[]; // "accThemeName"

class LSThemeCenterVC : public UIViewController {
    OBJC_CLASS(LSThemeCenterVC)
public:
    LSThemeCenterVC() = default;

    static Strong<LSThemeCenterVC> make() { return UIViewController::create<LSThemeCenterVC>(); }

    // Every method is sent through the runtime under its selector, so that
    // tests and other screens reach it as they would on the phone.
    void reloadLocalData() { objc::send<void>(this, SEL_("reloadLocalData")); }
    void refreshInstalledIds() { objc::send<void>(this, SEL_("refreshInstalledIds")); }
    BOOL themeHasUpdate(NSDictionary* item) { return objc::send<BOOL>(this, SEL_("themeHasUpdate:"), item); }
    Strong<NSString> versionSignatureForThemes(NSArray* themes) {
        return objc::send<Strong<NSString>>(this, SEL_("versionSignatureForThemes:"), themes);
    }
    void refreshOnlineThemesInBackground() { objc::send<void>(this, SEL_("refreshOnlineThemesInBackground")); }
    void loadOnlineThemes() { objc::send<void>(this, SEL_("loadOnlineThemes")); }
    void applyLocalFilter() { objc::send<void>(this, SEL_("applyLocalFilter")); }
    void applyOnlineFilter() { objc::send<void>(this, SEL_("applyOnlineFilter")); }
    void buildBackground() { objc::send<void>(this, SEL_("buildBackground")); }
    void rebuildContent() { objc::send<void>(this, SEL_("rebuildContent")); }
    void rebuildListOnly() { objc::send<void>(this, SEL_("rebuildListOnly")); }
    void scheduleCoalescedRebuild() { objc::send<void>(this, SEL_("scheduleCoalescedRebuild")); }
    /// Shows the running download's share on its buttons.
    void updateDownloadProgressUIForTheme(NSStringArg themeId) {
        Strong<NSString> chosen = NSStr(themeId.view());
        objc::send<void>(this, SEL_("updateDownloadProgressUIForTheme:"), chosen.get());
    }
    void previewTap() { objc::send<void>(this, SEL_("previewTap")); }
    void syncConfigTap() { objc::send<void>(this, SEL_("syncConfigTap")); }
    void clearSearchTap() { objc::send<void>(this, SEL_("clearSearchTap")); }
    void showPreviewForPath(NSStringArg path, NSStringArg title) {
        Strong<NSString> p = NSStr(path.view());
        Strong<NSString> t = title.isNil() ? nullptr : NSStr(title.view());
        objc::send<void>(this, SEL_("showPreviewForPath:title:"), p.get(), t.get());
    }
    void switchToTheme(NSStringArg themeId, BOOL builtIn) {
        Strong<NSString> chosen = NSStr(themeId.view());
        objc::send<void>(this, SEL_("switchToTheme:builtIn:"), chosen.get(), builtIn);
    }

    UIScrollView* scroll() const { return m_scroll.get(); }

    // The screen's state, as the tests read it.
    NSInteger tabIndex() const { return m_tabIndex; }
    /// The local themes as listed, and those that the search leaves.
    NSArray* allThemes() const { return m_allThemes.get(); }
    NSArray* filteredThemes() const { return m_filteredThemes.get(); }
    BOOL settingsExpanded() const { return m_settingsExpanded; }
    BOOL previewMode() const { return m_previewMode; }
    /// The server's themes as loaded, and those that the search leaves.
    NSArray* onlineThemes() const { return m_onlineThemes.get(); }
    NSArray* onlineFilteredThemes() const { return m_onlineFilteredThemes.get(); }
    BOOL onlineLoading() const { return m_onlineLoading; }
    BOOL onlineLoaded() const { return m_onlineLoaded; }
    const std::set<std::string>& onlineExpandedIds() const { return m_onlineExpandedIds; }
    /// Accessory lists by theme id, and the ids whose list is on its way.
    NSDictionary* accessoriesCache() const { return m_accessoriesCache.get(); }
    const std::set<std::string>& accessoriesLoading() const { return m_accessoriesLoading; }
    /// The theme being downloaded (nil when none) and its share so far.
    NSString* downloadingId() const { return m_downloadingId.get(); }
    double downloadingProgress() const { return m_downloadingProgress; }

    /// Shows a download of `themeId` at `progress` (nil: none) as the server
    /// tab draws a running one, and opens the server cards of `expandedIds`;
    /// the next build of the tab draws them. For a picture of those states.
    void showDownloadForTesting(NSStringArg themeId, double progress) {
        m_downloadingId = themeId.isNil() ? nullptr : NSStr(themeId.view());
        m_downloadingProgress = progress;
    }
    void setOnlineExpandedIdsForTesting(std::set<std::string> expandedIds) { m_onlineExpandedIds = std::move(expandedIds); }

private:
    friend struct LSThemeCenterVCImpl;
    friend struct LSMyThemesTabImpl;
    friend struct LSServerThemesTabImpl;

    Strong<UIScrollView> m_scroll;
    NSInteger m_tabIndex = 0;
    Strong<NSArray> m_allThemes;
    Strong<NSArray> m_filteredThemes;
    Strong<NSString> m_activeId;
    std::set<std::string> m_expandedIds;
    BOOL m_settingsExpanded = NO;
    BOOL m_previewMode = NO;
    Strong<NSArray> m_onlineThemes;
    Strong<NSArray> m_onlineFilteredThemes;
    LSInstalledThemes m_installed;
    Strong<NSString> m_downloadingId;
    double m_downloadingProgress = 0;
    BOOL m_onlineLoading = NO;
    BOOL m_onlineLoaded = NO;
    std::set<std::string> m_onlineExpandedIds;
    Strong<NSMutableDictionary> m_accessoriesCache;
    std::set<std::string> m_accessoriesLoading;
    std::string m_localSearchText;
    std::string m_onlineSearchText;
};

// The methods of the tabs and the switch, registered with the class.
void LSThemeCenterRegisterMyThemesTab(Class cls);
void LSThemeCenterRegisterServerTab(Class cls);
void LSThemeCenterRegisterSwitch(Class cls);

/// The preview picture of a theme: its preview file, else "preview.png" in
/// its folder, when that file exists; empty otherwise.
std::string LSThemePreviewPathFor(const LSThemeInfo* theme);

/// How the switch rebuilds the launch image of a theme that is not built
/// in: `done` runs, on any queue, once the image is written. A test puts in
/// its own to hold the rebuild back; null restores LSRebuildLaunchImageThen.
using LSThemeSwitchRebuilder = void (*)(std::function<void()> done);
void LSSetThemeSwitchRebuilderForTesting(LSThemeSwitchRebuilder rebuilder);
