#pragma once
// The themes the extension knows: the built-in theme, the installed ones and
// their child themes, and which of them is active.
//
// Installed themes are the folders of LSInstalledThemesPath(). The list is
// rebuilt only by reload(), which runs when the registry is made, after a
// deletion, after an import and whenever a screen asks; nothing watches the
// disk.
//
// The theme server client looks themes up from its background queues while
// the main thread imports, deletes and reloads, so the list is published as a
// whole: a change builds a new array of new LSThemeInfo objects and swaps it
// in, and a lookup works on the array that was current when it began. The
// lookups (themes, themeForId, activeTheme, childrenOfThemeId,
// parentThemeIdForActiveTheme) may run on any thread and never wait for a
// change in progress. The changes (setThemes, reload, activateThemeWithId,
// deleteThemeWithId, importFromURL) run one at a time; code they call may
// itself change the registry on the same thread, but a change must never wait
// for another thread that is changing it.

#include "lustrine/core/LSThemeInfo.h"
#include "platform/foundation/Foundation.h"

#include <mutex>

/// Error codes of kLSErrorDomain reported by the registry and by import.
enum : NSInteger {
    /// "无法读取 zip": the file does not open as a ZIP archive.
    kLSErrorZipUnreadable = 2001,
    /// "zip 条目读取失败": an entry's record cannot be read.
    kLSErrorZipEntryUnreadable = 2002,
    /// "主题包过大": the archive holds more entries, or more bytes in all,
    /// than import takes.
    kLSErrorZipTooLarge = 2003,
    /// "解压失败: <entry name>": an entry cannot be written out, is larger
    /// than import takes, or is not the size its record declares.
    kLSErrorZipExtractFailed = 2004,
    /// "主题不存在": no listed theme has the id.
    kLSErrorThemeNotFound = 3001,
    /// "默认主题不能删除".
    kLSErrorBuiltInThemeUndeletable = 3002,
    /// "只能导入本地文件": the URL is not a file URL.
    kLSErrorImportNotFileURL = 3010,
    /// "仅支持 zip 或文件夹".
    kLSErrorImportUnsupported = 3011,
    /// "主题包缺少配置文件": no folder with a manifest was found.
    kLSErrorImportNoManifest = 3012,
    /// "主题包无效": the manifest lacks an id or a name, or the id makes no
    /// usable folder name; "主题包无效: 主题 ID 与默认主题相同" when the id
    /// is the built-in theme's.
    kLSErrorImportInvalidTheme = 3013,
};

/// An error of kLSErrorDomain with `code` whose localized description is
/// `message`; a nil or empty message gives "未知错误".
Strong<NSError> LSThemeError(NSInteger code, NSStringArg message);

class LSThemeRegistry : public NSObject {
    OBJC_CLASS(LSThemeRegistry)
public:
    LSThemeRegistry() = default;

    /// The one registry of the process, made and loaded with reload() on
    /// first use (thread-safe). Also answered by the class method "shared".
    static LSThemeRegistry* shared();
    /// Drops the shared registry; the next shared() makes and loads a new one.
    static void resetSharedForTesting();

    // Every operation below is sent through the runtime under the selector
    // named with it, so that hooks and tests can replace it.

    /// The listed themes (LSThemeInfo): the built-in theme first, then the
    /// installed ones in folder-name order. "themes". The array as last
    /// published: it never changes, so a caller may keep it and read it on any
    /// thread, and a change to the registry publishes a new one.
    Strong<NSArray> themes() const;
    /// Publishes a copy of `themes`; the infos in it are shared, not copied,
    /// and must not be changed afterwards. "setThemes:".
    void setThemes(NSArray* themes);
    /// Rebuilds the list from the disk, first giving downloaded themes'
    /// folders their display names. "reload".
    void reload();
    /// The first listed theme with that id (nil compares as ""); the first
    /// listed theme, the built-in one, when none has it. "themeForId:".
    Strong<LSThemeInfo> themeForId(NSStringArg themeId) const;
    /// themeForId of the active theme id of the settings store, so an unknown
    /// or empty stored id gives the built-in theme. "activeTheme".
    Strong<LSThemeInfo> activeTheme() const;
    /// Listed themes whose non-empty parent id equals `themeId`, in list
    /// order; empty for an empty id. "childrenOfThemeId:".
    Strong<NSArray> childrenOfThemeId(NSStringArg themeId) const;
    /// The active theme's parent id, nil when it has none.
    /// "parentThemeIdForActiveTheme".
    Strong<NSString> parentThemeIdForActiveTheme() const;
    /// Stores the id of the listed theme `themeId` as the active theme id
    /// (the settings store also writes its mirror file). An id no listed
    /// theme has fails with kLSErrorThemeNotFound and leaves the stored id.
    /// Does not load the theme: callers then reload the resource store.
    /// "activateThemeWithId:error:".
    BOOL activateThemeWithId(NSStringArg themeId, Strong<NSError>* error = nullptr);
    /// Removes an installed theme's folder, clears the active id when it was
    /// the active theme, and reloads. The built-in id, and an id no listed
    /// theme has (themeForId resolves it to the built-in theme), fail with
    /// kLSErrorBuiltInThemeUndeletable; a listed theme whose folder is not
    /// in the installed folder with kLSErrorThemeNotFound; when the folder
    /// cannot be removed the file manager's error is answered and the active
    /// id and the list stay.
    /// "deleteThemeWithId:error:".
    BOOL deleteThemeWithId(NSStringArg themeId, Strong<NSError>* error = nullptr);
    /// Installs the theme in a local folder or ZIP archive (see
    /// LSThemeImport.h) and reloads; does not activate it.
    /// "importFromURL:error:".
    BOOL importFromURL(Arg<NSURL> url, Strong<NSError>* error = nullptr);

    /// Why reload() left installed folders out of the list: an error per
    /// folder whose manifest or descriptor is there but cannot be read
    /// (kLSErrorThemeFileUnreadable, naming the file), in folder-name order,
    /// as the last reload found them. Any thread.
    Strong<NSArray> unreadableThemeFolders() const;

private:
    friend struct LSThemeRegistryAccess;
    /// Held only to read or replace m_themes and m_unreadable, never across
    /// a call out.
    mutable std::mutex m_themesMutex;
    Strong<NSArray> m_themes;
    Strong<NSArray> m_unreadable;
    /// Held for the whole of each change. Recursive because changes are
    /// made of other changes sent through the runtime (an import reloads,
    /// a reload publishes) and hooks may add their own.
    std::recursive_mutex m_changeMutex;
};
