#pragma once
// One theme as the registry lists it: who made it, where its files are and
// the raw configuration object that came with it.

#include "platform/foundation/Foundation.h"

/// Id of the theme that ships with the extension and needs no files.
inline const char* const kLSBuiltInThemeId = "lustrine.default";

/// A plain value object describing one theme. Every field has a getter named
/// as the field and a setter `setX`; the same accessors are registered with
/// the runtime under the field's name and "setX:", so key-value coding reads
/// and writes every field. String fields are never nil (nil is stored as the
/// empty string) and keep their own copy; `config` is held by reference and
/// is never nil (nil is stored as an empty dictionary).
///
/// The setters are for building one. Once the registry lists an info, threads
/// that look themes up read it without locking, so it is never changed again:
/// a change to a theme makes a new info.
class LSThemeInfo : public NSObject {
    OBJC_CLASS(LSThemeInfo)
public:
    LSThemeInfo();

    /// Unique key of the theme; the value stored as the active theme id.
    Strong<NSString> themeId() const { return m_themeId; }
    void setThemeId(NSStringArg value);
    /// Display name.
    Strong<NSString> name() const { return m_name; }
    void setName(NSStringArg value);
    /// "" when the theme names no author.
    Strong<NSString> author() const { return m_author; }
    void setAuthor(NSStringArg value);
    /// "1.0" when the theme names no version.
    Strong<NSString> version() const { return m_version; }
    void setVersion(NSStringArg value);
    /// Description; "" when the theme has none.
    Strong<NSString> desc() const { return m_desc; }
    void setDesc(NSStringArg value);
    /// Absolute path of the theme's folder; "" for the built-in theme.
    Strong<NSString> rootPath() const { return m_rootPath; }
    void setRootPath(NSStringArg value);
    /// Path of the preview picture; "" when there is none.
    Strong<NSString> previewPath() const { return m_previewPath; }
    void setPreviewPath(NSStringArg value);
    /// The raw configuration object: the manifest of an imported theme, or
    /// for a downloaded one "theme_config.json" (else its "info.json").
    NSDictionary* config() const OBJC_LIFETIMEBOUND { return m_config.get(); }
    void setConfig(NSDictionary* value);
    /// Id of the parent of a sub-theme; "" for a top-level theme.
    Strong<NSString> parentThemeId() const { return m_parentThemeId; }
    void setParentThemeId(NSStringArg value);
    /// The theme that ships with the extension.
    BOOL builtIn() const { return m_builtIn; }
    void setBuiltIn(BOOL value) { m_builtIn = value; }
    /// The descriptor is complete; every listed theme is valid.
    BOOL valid() const { return m_valid; }
    void setValid(BOOL value) { m_valid = value; }

    /// Path of the stored package ("theme.lsx") of a downloaded theme, or ""
    /// when the theme is a plain folder or the built-in one. Derived from
    /// `rootPath` and the disk; not a stored field.
    Strong<NSString> packagePath() const;

private:
    Strong<NSString> m_themeId, m_name, m_author, m_version, m_desc, m_rootPath, m_previewPath, m_parentThemeId;
    Strong<NSDictionary> m_config;
    BOOL m_builtIn = NO;
    BOOL m_valid = NO;
};

/// The descriptor of the built-in theme: id kLSBuiltInThemeId, name "默认主题",
/// author "Lustrine", version "1.0.0", an empty configuration, built in and
/// valid. A new object on every call.
Strong<LSThemeInfo> LSBuiltInThemeInfo();

/// The descriptor of the theme in `folder`, or nil when the folder holds no
/// usable theme. `builtIn` answers the built-in descriptor regardless of the
/// folder. A folder with "theme.json" (else "config.json") is an imported
/// theme described by that manifest; one without a manifest is a downloaded
/// theme only when it holds "theme.lsx" and an "info.json" object. An id or
/// name that is missing, empty or not text makes the folder no theme.
/// When the folder is no theme because its manifest or descriptor is there
/// but cannot be read, `error` says so (see LSReadJSONDictionary).
Strong<LSThemeInfo> LSThemeInfoFromFolder(NSStringArg folder, BOOL builtIn, Strong<NSError>* error = nullptr);

/// Error code of kLSErrorDomain: a theme's JSON file is there but cannot be
/// used. The message is "<file name> 无法读取"; the user info holds the
/// path (NSFilePathErrorKey) and, when the file could not be read or is no
/// JSON, the reader's error (NSUnderlyingErrorKey) and its message as the
/// failure reason.
inline constexpr NSInteger kLSErrorThemeFileUnreadable = 1102;

/// The file's contents parsed as JSON when the top level is an object; nil
/// when the file is missing, unreadable (or a symbolic link), not JSON
/// (nested too deep among it), or of another kind. `error`, when given, is
/// set (kLSErrorThemeFileUnreadable) for each of these but a missing file.
Strong<NSDictionary> LSReadJSONDictionary(NSStringArg path, Strong<NSError>* error = nullptr);
