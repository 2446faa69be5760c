#pragma once
// The widget's storage: its folders under the container's Documents folder,
// the snippet store (named pieces of widget code kept in a library), and the
// checks that keep names handed in by pages inside their folder.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

#include <optional>
#include <string>

/// Documents/Lustrine/Widget, created on the first call; the path is found
/// once and kept.
Strong<NSString> LSWidgetRootPath();
/// The root's "Snippets" folder, created on the first call.
Strong<NSString> LSWidgetSnippetsPath();
/// The root's "assets" folder (created when first needed by its users).
Strong<NSString> LSWidgetAssetsPath();
/// Forgets the paths found earlier (tests that move the container).
void LSResetWidgetPathsForTesting();

/// Whether `name` can stand as one entry of a folder: not empty, no "/" or
/// "\", no NUL, not "." or "..", and not hidden (no leading ".").
bool LSWidgetIsSinglePathComponent(std::string_view name);

/// Lowercase hexadecimal SHA-256 of the whole text: names of cache files.
std::string LSWidgetSHA256Hex(std::string_view text);

/// A named piece of widget code.
class LSWidgetSnippet : public NSObject {
    OBJC_CLASS(LSWidgetSnippet)
public:
    LSWidgetSnippet() = default;

    std::string name;
    std::string code;
    /// 0 native script, 1 HTML page.
    NSInteger renderMode = 0;
    /// Local time of saving, "yyyy-MM-dd HH:mm:ss".
    std::string createTime;
    /// The file it was loaded from (set by loadAll only).
    std::string fileName;

    /// Every readable snippet of the Snippets folder, newest first.
    static Strong<NSArray> loadAll();
    /// Writes a new snippet file; NO for an empty name or code, or when the
    /// file could not be written. The file is the name with "/" and ":" made
    /// "_", "_", the Unix time in seconds and ".json"; when that file exists
    /// (another snippet of the same name saved in the same second), "_1",
    /// "_2", … go before ".json", so no save replaces another.
    static bool saveSnippet(NSStringArg name, NSStringArg code, NSInteger renderMode);
    /// The file name the save made last (tests).
    static std::string lastSavedFileName();
    /// Removes the named file of the Snippets folder; NO for an empty name,
    /// a name that is not one entry of the folder, or a failed removal.
    static bool deleteSnippet(NSStringArg fileName);
    /// The snippet a file holds; nil when it cannot be read or is not a JSON object.
    static Strong<LSWidgetSnippet> fromFile(NSStringArg path);
};
