#include "lustrine/themecenter/LSThemeVersions.h"

#include "lustrine/core/LSThemeInfo.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"

namespace {

constexpr const char* kPackageFile = "theme.lsx";
constexpr const char* kInfoFile = "info.json";

std::string textOf(const NSDictionary* dict, std::string_view key) { return NSTyped::stringValueFor(dict, key, ""); }

std::string orZero(std::string version) { return version.empty() ? std::string("0") : version; }

} // namespace

LSInstalledThemes LSScanInstalledThemes(NSStringArg folder) {
    LSInstalledThemes found;
    NSFileManager* files = NSFileManager::defaultManager();
    Strong<NSString> root = NSStr(folder.view());
    Strong<NSArray> entries = files->contentsOfDirectoryAtPath(root.get());
    if (!entries) return found;
    for (NSObject* entry : *entries) {
        auto* name = objc::as<NSString>(entry);
        if (!name) continue;
        Strong<NSString> dir = root->stringByAppendingPathComponent(name);
        if (!files->fileExistsAtPath(dir->stringByAppendingPathComponent(kPackageFile))) continue;
        // The reader refuses what is no JSON object, a link or nested too deep.
        Strong<NSDictionary> info = LSReadJSONDictionary(dir->stringByAppendingPathComponent(kInfoFile));
        const std::string themeId = textOf(info.get(), "theme_id");
        if (themeId.empty()) continue;
        found.ids.insert(themeId);
        if (NSString* version = NSTyped::stringFor(info.get(), "version")) found.versions[themeId] = version->str();
        else found.versions.erase(themeId);
    }
    return found;
}

BOOL LSVersionIsNewer(NSStringArg remote, NSStringArg local) {
    Strong<NSString> r = NSStr(orZero(std::string(remote.view())));
    Strong<NSString> l = NSStr(orZero(std::string(local.view())));
    return r->compare(l.get(), NSNumericSearch) == NSOrderedDescending;
}

BOOL LSThemeItemHasUpdate(Arg<NSDictionary> item, const LSInstalledThemes& installed) {
    const std::string themeId = textOf(item, "theme_id");
    if (!installed.ids.count(themeId)) return NO;
    auto local = installed.versions.find(themeId);
    return LSVersionIsNewer(textOf(item, "version"), local == installed.versions.end() ? std::string() : local->second);
}

Strong<NSString> LSThemeListSignature(Arg<NSArray> themes) {
    std::string signature;
    if (!themes) return NSStr(signature);
    for (NSObject* object : *themes) {
        auto* item = objc::as<NSDictionary>(object);
        signature += textOf(item, "theme_id") + ":" + textOf(item, "version") + ";";
        NSArray* subs = NSTyped::arrayFor(item, "sub_themes");
        if (!subs) continue;
        for (NSObject* subObject : *subs) {
            auto* sub = objc::as<NSDictionary>(subObject);
            std::string subId = textOf(sub, "variant_theme_id");
            if (subId.empty()) subId = textOf(sub, "theme_id");
            signature += "  " + subId + ":" + textOf(sub, "version") + ";";
        }
    }
    return NSStr(signature);
}
