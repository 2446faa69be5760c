#include "lustrine/core/LSThemeInfo.h"

#include "lustrine/core/LSHelpers.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

/// Descriptor files are a few kilobytes; anything far larger is not one,
/// and reading it whole would only cost memory.
constexpr off_t kMaxJSONFileBytes = 8 * 1024 * 1024;

Strong<NSString> ownCopy(NSStringArg value) { return NSString::make(value.view()); }

/// A regular file that is not reached through a symbolic link at its own
/// name. Theme folders come from users, so a link there may point anywhere.
bool isPlainFile(const std::string& path, off_t* size = nullptr) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = st.st_size;
    return true;
}

/// A manifest or descriptor value where text is expected; anything else
/// (numbers, lists, null) counts as absent.
NSString* textFor(const NSDictionary* dict, const char* key) {
    return dict ? dynamic_cast<NSString*>(dict->objectForKey(key)) : nullptr;
}

/// The text under `key` when it is present and not empty, else `fallback`.
Strong<NSString> textOr(const NSDictionary* dict, const char* key, NSStringArg fallback) {
    NSString* value = textFor(dict, key);
    if (value && value->length() > 0) return Strong<NSString>(value);
    return ownCopy(fallback);
}

/// The preview picture, unless what stands there is a link.
Strong<NSString> previewIn(NSString* folder) {
    Strong<NSString> preview = LSThemePreviewFile(folder);
    if (!preview || !isPlainFile(preview->str())) return NSString::string();
    return preview;
}

Strong<LSThemeInfo> infoFromManifest(NSString* folder, NSDictionary* manifest) {
    NSString* name = textFor(manifest, "name");
    Strong<NSString> themeId = textOr(manifest, "themeId", name ? NSStringArg(name) : NSStringArg(""));
    if (!name || name->length() == 0 || themeId->length() == 0) return nullptr;

    auto info = objc::make<LSThemeInfo>();
    info->setThemeId(themeId);
    info->setName(name);
    info->setAuthor(textOr(manifest, "author", textOr(manifest, "auth", "")));
    info->setVersion(textOr(manifest, "version", "1.0"));
    info->setDesc(textOr(manifest, "description", ""));
    info->setConfig(manifest);
    info->setPreviewPath(previewIn(folder));
    info->setRootPath(folder);
    info->setValid(YES);
    return info;
}

Strong<LSThemeInfo> infoFromDescriptor(NSString* folder, Strong<NSError>* error) {
    if (!isPlainFile(folder->stringByAppendingPathComponent("theme.lsx")->str())) return nullptr;
    Strong<NSDictionary> descriptor = LSReadJSONDictionary(folder->stringByAppendingPathComponent("info.json"), error);
    if (!descriptor) return nullptr;
    Strong<NSString> themeId = textOr(descriptor, "theme_id", folder->lastPathComponent());
    NSString* name = textFor(descriptor, "name");
    if (!name || name->length() == 0 || themeId->length() == 0) return nullptr;

    auto info = objc::make<LSThemeInfo>();
    info->setThemeId(themeId);
    info->setName(name);
    info->setAuthor(textOr(descriptor, "author", ""));
    info->setVersion(textOr(descriptor, "version", "1.0"));
    info->setDesc(textOr(descriptor, "description", ""));
    info->setParentThemeId(textOr(descriptor, "parent_theme_id", ""));
    Strong<NSDictionary> config = LSReadJSONDictionary(folder->stringByAppendingPathComponent("theme_config.json"));
    info->setConfig(config ? config.get() : descriptor.get());
    info->setPreviewPath(previewIn(folder));
    info->setRootPath(folder);
    info->setValid(YES);
    return info;
}

#define LS_INFO_TEXT_ACCESSORS(prop, Prop)                                                             \
    Strong<NSString> LSThemeInfo_##prop(LSThemeInfo* self, SEL) { return self->prop(); }               \
    void LSThemeInfo_set##Prop(LSThemeInfo* self, SEL, NSString* value) { self->set##Prop(value); }
#define LS_INFO_TEXTS(X)                \
    X(themeId, ThemeId)                 \
    X(name, Name)                       \
    X(author, Author)                   \
    X(version, Version)                 \
    X(desc, Desc)                       \
    X(rootPath, RootPath)               \
    X(previewPath, PreviewPath)         \
    X(parentThemeId, ParentThemeId)
LS_INFO_TEXTS(LS_INFO_TEXT_ACCESSORS)
#undef LS_INFO_TEXT_ACCESSORS

Strong<NSDictionary> LSThemeInfo_config(LSThemeInfo* self, SEL) { return Strong<NSDictionary>(self->config()); }
void LSThemeInfo_setConfig(LSThemeInfo* self, SEL, NSDictionary* value) { self->setConfig(value); }
BOOL LSThemeInfo_builtIn(LSThemeInfo* self, SEL) { return self->builtIn(); }
void LSThemeInfo_setBuiltIn(LSThemeInfo* self, SEL, BOOL value) { self->setBuiltIn(value); }
BOOL LSThemeInfo_valid(LSThemeInfo* self, SEL) { return self->valid(); }
void LSThemeInfo_setValid(LSThemeInfo* self, SEL, BOOL value) { self->setValid(value); }
Strong<NSString> LSThemeInfo_packagePath(LSThemeInfo* self, SEL) { return self->packagePath(); }

} // namespace

OBJC_CLASS_IMPL(LSThemeInfo, NSObject) {
#define LS_REGISTER(prop, Prop)                                                     \
    objc::class_addMethod(cls, objc::sel_registerName(#prop), &LSThemeInfo_##prop); \
    objc::class_addMethod(cls, objc::sel_registerName("set" #Prop ":"), &LSThemeInfo_set##Prop);
    LS_INFO_TEXTS(LS_REGISTER)
    LS_REGISTER(config, Config)
    LS_REGISTER(builtIn, BuiltIn)
    LS_REGISTER(valid, Valid)
#undef LS_REGISTER
    objc::class_addMethod(cls, SEL_("packagePath"), &LSThemeInfo_packagePath);
}

LSThemeInfo::LSThemeInfo()
    : m_themeId(NSString::string()),
      m_name(NSString::string()),
      m_author(NSString::string()),
      m_version(NSString::string()),
      m_desc(NSString::string()),
      m_rootPath(NSString::string()),
      m_previewPath(NSString::string()),
      m_parentThemeId(NSString::string()),
      m_config(NSDictionary::dictionary()) {}

void LSThemeInfo::setThemeId(NSStringArg value) { m_themeId = ownCopy(value); }
void LSThemeInfo::setName(NSStringArg value) { m_name = ownCopy(value); }
void LSThemeInfo::setAuthor(NSStringArg value) { m_author = ownCopy(value); }
void LSThemeInfo::setVersion(NSStringArg value) { m_version = ownCopy(value); }
void LSThemeInfo::setDesc(NSStringArg value) { m_desc = ownCopy(value); }
void LSThemeInfo::setRootPath(NSStringArg value) { m_rootPath = ownCopy(value); }
void LSThemeInfo::setPreviewPath(NSStringArg value) { m_previewPath = ownCopy(value); }
void LSThemeInfo::setParentThemeId(NSStringArg value) { m_parentThemeId = ownCopy(value); }
void LSThemeInfo::setConfig(NSDictionary* value) { m_config = value ? Strong<NSDictionary>(value) : NSDictionary::dictionary(); }

Strong<NSString> LSThemeInfo::packagePath() const {
    if (m_builtIn || m_rootPath->length() == 0) return NSString::string();
    Strong<NSString> path = m_rootPath->stringByAppendingPathComponent("theme.lsx");
    return isPlainFile(path->str()) ? path : NSString::string();
}

Strong<LSThemeInfo> LSBuiltInThemeInfo() {
    auto info = objc::make<LSThemeInfo>();
    info->setThemeId(kLSBuiltInThemeId);
    info->setName("默认主题");
    info->setAuthor("Lustrine");
    info->setVersion("1.0.0");
    info->setBuiltIn(YES);
    info->setValid(YES);
    return info;
}

Strong<LSThemeInfo> LSThemeInfoFromFolder(NSStringArg folder, BOOL builtIn, Strong<NSError>* error) {
    if (builtIn) return LSBuiltInThemeInfo();
    if (folder.view().empty()) return nullptr;
    Strong<NSString> root = NSString::make(folder.view());
    // The first file that is there but unreadable says why there is no theme.
    Strong<NSError> unreadable, also;
    Strong<NSDictionary> manifest = LSReadJSONDictionary(root->stringByAppendingPathComponent("theme.json"), &unreadable);
    if (!manifest) manifest = LSReadJSONDictionary(root->stringByAppendingPathComponent("config.json"), unreadable ? &also : &unreadable);
    // A manifest decides even when it is unusable: an imported theme whose
    // manifest lacks a name is broken, not a downloaded theme.
    if (manifest) return infoFromManifest(root, manifest);
    Strong<LSThemeInfo> info = infoFromDescriptor(root, unreadable ? &also : &unreadable);
    if (!info) LSSetError(error, unreadable);
    return info;
}

Strong<NSDictionary> LSReadJSONDictionary(NSStringArg path, Strong<NSError>* error) {
    if (path.view().empty()) return nullptr;
    auto fail = [&](Strong<NSError> reason) -> Strong<NSDictionary> {
        if (!error) return nullptr;
        Strong<NSString> file = NSString::make(path.view());
        Strong<NSMutableDictionary> info = NSMutableDictionary::dictionary();
        info->setObject(NSString::format("%@ 无法读取", file->lastPathComponent()), NSLocalizedDescriptionKey);
        info->setObject(file, NSFilePathErrorKey);
        if (reason) {
            info->setObject(reason, NSUnderlyingErrorKey);
            info->setObject(reason->localizedDescription(), NSLocalizedFailureReasonErrorKey);
        }
        *error = NSError::errorWithDomain(kLSErrorDomain, kLSErrorThemeFileUnreadable, info);
        return nullptr;
    };
    struct stat st{};
    if (::lstat(path.str().c_str(), &st) != 0) {
        // Missing is no error; a file that cannot even be looked at is.
        return errno == ENOENT || errno == ENOTDIR ? nullptr : fail(NSError::posix(errno));
    }
    off_t size = 0;
    if (!isPlainFile(path.str(), &size) || size > kMaxJSONFileBytes) return fail(nullptr);
    Strong<NSError> readError;
    Strong<NSData> data = NSData::dataWithContentsOfFile(path, &readError);
    if (!data) return fail(readError);
    Strong<NSObject> object;
    try {
        object = NSJSONSerialization::JSONObjectWithData(data, 0, &readError);
    } catch (const NSException&) {
        return fail(nullptr);
    }
    auto* dict = dynamic_cast<NSDictionary*>(object.get());
    if (!dict) return fail(readError);
    return Strong<NSDictionary>(dict);
}
