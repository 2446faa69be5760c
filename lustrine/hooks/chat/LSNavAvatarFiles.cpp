/*
 * Turns stored avatar names into paths and saves new choices. Both store functions run the name
 * through LSMaterialFilePath and leave with an error before they touch the disk when it gives nil.
 * A contact's choice is saved by reading the whole dictionary, changing one entry and writing it
 * back; the own picture is a copied file, with its name put in the user defaults last.
 */
#include "lustrine/hooks/chat/LSNavAvatarFiles.h"

#include "lustrine/core/LSHelpers.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <string>

namespace {

// A zero byte is refused too, because C file calls would end the path there and open another name
// than the one checked.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool fail(Strong<NSError>* error, NSInteger code, const char* message) {
    if (error) *error = LSMakeError(kLSErrorDomain, code, message);
    return false;
}

} // namespace

Strong<NSString> LSMaterialFilePath(NSStringArg name) {
    if (name.isNil() || !plainName(name.view())) return nullptr;
    // Both sides are standardized so that the parent comparison below matches text of the same
    // form. With folder "/a/m" and name "x.png" the path is "/a/m/x.png", whose parent is "/a/m"
    // again.
    Strong<NSString> folder = LSMaterialsPath()->stringByStandardizingPath();
    Strong<NSString> path = folder->stringByAppendingPathComponent(name.view())->stringByStandardizingPath();
    // One name inside the folder, and nothing else.
    if (path->stringByDeletingLastPathComponent()->str() != folder->str()) return nullptr;
    return path;
}

BOOL LSIsLoadableAvatarAddress(NSStringArg address) {
    if (address.isNil()) return NO;
    Strong<NSURL> url = NSURL::URLWithString(address.view());
    if (!url || !url->host() || url->host()->length() == 0) return NO;
    // Schemes are compared in lower case, so "HTTPS" passes as "https" does.
    Strong<NSString> scheme = url->scheme() ? url->scheme()->lowercaseString() : nullptr;
    return scheme && (scheme->str() == "http" || scheme->str() == "https");
}

BOOL LSReadContactAvatarChoices(Strong<NSDictionary>* choices, Strong<NSError>* error) {
    Strong<NSString> path = LSContactsPlistPath();
    // A missing file counts as success with no choices, which lets the first store create it.
    if (!NSFileManager::defaultManager()->fileExistsAtPath(path)) {
        if (choices) *choices = NSDictionary::dictionary();
        return YES;
    }
    Strong<NSData> data = NSData::dataWithContentsOfFile(path);
    Strong<NSObject> plist = data ? NSPropertyListSerialization::propertyListWithData(data.get()) : nullptr;
    auto* dictionary = objc::as<NSDictionary>(plist.get());
    if (!dictionary) return fail(error, kLSErrorContactsUnreadable, "联系人头像设置文件无法读取，未作更改");
    if (choices) *choices = Strong<NSDictionary>(dictionary);
    return YES;
}

Strong<NSString> LSContactAvatarChoice(NSStringArg wxid) {
    Strong<NSDictionary> choices;
    if (wxid.isNil() || !LSReadContactAvatarChoices(&choices)) return nullptr;
    // An entry that is not a string gives nil here, as a missing one does.
    return Strong<NSString>(objc::as<NSString>(choices->objectForKey(wxid.view())));
}

BOOL LSStoreContactAvatarChoice(NSStringArg wxid, NSStringArg name, Strong<NSError>* error) {
    // Only the form of the name is checked; the picture need not exist, unlike in
    // LSStoreSelfAvatarChoice.
    if (wxid.isNil() || wxid.view().empty() || !LSMaterialFilePath(name))
        return fail(error, kLSErrorBadMaterialName, "头像素材名称无效");
    Strong<NSDictionary> choices;
    // A file that is there but unreadable would be lost by a write of one
    // entry: it is left as it is.
    if (!LSReadContactAvatarChoices(&choices, error)) return NO;
    if (!LSEnsureDirectory(LSNavAvatarPath(), error)) return NO;
    // Starting from the old entries keeps the other contacts' choices; a second choice for the
    // same id replaces the first.
    Strong<NSMutableDictionary> updated = NSMutableDictionary::dictionaryWithDictionary(choices.get());
    updated->setObject(NSStr(name.view()), NSStr(wxid.view()));
    if (!updated->writeToFile(LSContactsPlistPath(), true)) return fail(error, kLSErrorContactsWriteFailed, "联系人头像设置保存失败");
    return YES;
}

BOOL LSStoreSelfAvatarChoice(NSStringArg name, Strong<NSError>* error) {
    Strong<NSString> material = LSMaterialFilePath(name);
    NSFileManager* fm = NSFileManager::defaultManager();
    if (!material || !fm->fileExistsAtPath(material)) return fail(error, kLSErrorBadMaterialName, "头像素材不存在");
    if (!LSEnsureDirectory(LSNavAvatarPath(), error)) return NO;
    Strong<NSString> target = LSSelfAvatarPath();
    // Copied beside the old picture first: the old one goes only once the
    // new one is complete.
    Strong<NSString> fresh = LSNavAvatarPath()->stringByAppendingPathComponent(".self_avatar.new");
    // A copy does not overwrite, so a leftover from an interrupted save would make it fail.
    fm->removeItemAtPath(fresh);
    if (!fm->copyItemAtPath(material, fresh)) {
        fm->removeItemAtPath(fresh);
        return fail(error, kLSErrorAvatarCopyFailed, "头像保存失败");
    }
    // A move refuses an existing destination, so it serves only the first save; later ones
    // replace.
    const bool placed = fm->fileExistsAtPath(target) ? fm->replaceItemAtPath(target, fresh) : fm->moveItemAtPath(fresh, target);
    if (!placed) {
        fm->removeItemAtPath(fresh);
        return fail(error, kLSErrorAvatarCopyFailed, "头像保存失败");
    }
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(NSStr(name.view()), kLSSelfAvatarChoiceKey);
    defaults->synchronize();
    LSClearImageCache();
    return YES;
}
