#include "lustrine/themecenter/LSThemeAPIClient.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeImport.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/core/LSZipEntries.h"
#include "lustrine/themecenter/LSAPIConfig.h"
#include "lustrine/themecenter/LSThemeFolderQueue.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIImage.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kMsgBadReply = "服务器返回格式错误";
constexpr const char* kMsgIncompleteInfo = "下载信息不完整";
constexpr const char* kMsgBadArgument = "参数无效";
constexpr const char* kMsgNoFolder = "创建目录失败";
constexpr const char* kMsgDownloadFailed = "下载失败";
constexpr const char* kMsgListFailed = "查询失败";
constexpr const char* kMsgInfoFailed = "获取下载信息失败";
constexpr const char* kMsgConfigFailed = "获取配置失败";
constexpr const char* kMsgBadPackage = "主题包无效";

constexpr NSInteger kConnectionsPerHost = 16;

/// An error of the client's domain that says where it came from.
Strong<NSError> apiError(NSInteger code, NSStringArg message, const char* origin) {
    Strong<NSError> plain = LSThemeAPIClient::errorWithCode(code, message);
    Strong<NSMutableDictionary> info = plain->userInfo() ? NSMutableDictionary::dictionaryWithDictionary(plain->userInfo())
                                                         : NSMutableDictionary::dictionary();
    info->setObject(NSString::make(origin), kLSAPIErrorOriginKey);
    return NSError::errorWithDomain(plain->domain(), code, info);
}

Strong<NSError> clientError(const char* message) { return apiError(kLSAPIErrorClient, message, kLSAPIErrorOriginClient); }

/// `text` cut to `limit` UTF-16 units, an ellipsis included, where it was
/// longer; never between the two halves of a surrogate pair.
Strong<NSString> capped(NSString* text, NSUInteger limit) {
    if (!text || text->length() <= limit) return text ? Strong<NSString>(text) : nullptr;
    std::u16string units = text->utf16();
    size_t keep = limit - 1;
    if (keep > 0 && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
    units.resize(keep);
    units += u'…';
    return NSString::stringWithUTF16(units);
}

/// The text when it is a non-empty string, else nil.
NSString* nonEmpty(NSString* s) { return s && s->length() > 0 ? s : nullptr; }

Strong<NSString> textOrEmpty(NSString* s) { return s ? Strong<NSString>(s) : NSString::string(); }

NSInteger statusOf(NSURLResponse* response) {
    auto* http = objc::as<NSHTTPURLResponse>(response);
    return http ? http->statusCode() : 0;
}

bool isSuccessStatus(NSInteger status) { return status >= 200 && status < 300; }

Strong<NSError> statusError(NSInteger status) {
    return apiError(status, NSString::stringWithFormat("服务器错误 (%ld)", static_cast<long>(status)), kLSAPIErrorOriginHTTP);
}

Strong<NSDictionary> jsonObject(NSData* data) {
    Strong<NSData> bytes = data ? Strong<NSData>(data) : NSData::data();
    return objc::as<NSDictionary>(NSJSONSerialization::JSONObjectWithData(bytes));
}

/// An HTTP failure: the status as code, the reply's own message when it
/// carries one.
Strong<NSError> httpError(NSInteger status, NSData* data) {
    Strong<NSString> message = NSString::stringWithFormat("服务器错误 (%ld)", static_cast<long>(status));
    Strong<NSDictionary> reply = data ? jsonObject(data) : nullptr;
    NSString* text = NSTyped::stringFor(reply, "msg");
    if (!text) text = NSTyped::stringFor(reply, "message");
    if (nonEmpty(text)) message = capped(text, kLSAPIMaxMessageLength);
    return apiError(status, message, kLSAPIErrorOriginHTTP);
}

/// The envelope's "code"; false when the reply has no integer code and so is
/// no envelope. Booleans, fractions and numbers beyond NSInteger are no
/// integer code: taking 0.9 or false as 0 would read a broken reply as
/// success.
bool envelopeCode(NSDictionary* reply, NSInteger* code) {
    NSNumber* n = NSTyped::numberFor(reply, "code");
    if (!n) return false;
    switch (n->kind()) {
    case NSNumber::Kind::Bool: return false;
    case NSNumber::Kind::Int: *code = static_cast<NSInteger>(n->longLongValue()); return true;
    case NSNumber::Kind::UInt:
        if (n->unsignedLongLongValue() > static_cast<unsigned long long>(std::numeric_limits<NSInteger>::max())) return false;
        *code = static_cast<NSInteger>(n->unsignedLongLongValue());
        return true;
    case NSNumber::Kind::Double: {
        double d = n->doubleValue();
        // 2^63 itself does not fit; every double below it that has no
        // fraction does.
        constexpr double kLimit = 9223372036854775808.0;
        if (!std::isfinite(d) || d != std::trunc(d) || d < -kLimit || d >= kLimit) return false;
        *code = static_cast<NSInteger>(d);
        return true;
    }
    }
    return false;
}

/// The refusal of an envelope whose code is not 0, or nil for success; a
/// reply that is no envelope is refused as badly formed.
Strong<NSError> refusalOf(NSDictionary* reply, const char* fallbackMessage) {
    NSInteger code = 0;
    if (!envelopeCode(reply, &code)) return clientError(kMsgBadReply);
    if (code == 0) return nullptr;
    Strong<NSString> msg = capped(nonEmpty(NSTyped::stringFor(reply, "msg")), kLSAPIMaxMessageLength);
    return apiError(code, msg ? msg->view() : std::string_view(fallbackMessage), kLSAPIErrorOriginServer);
}

/// The dictionaries of an array, in order; anything else in it is dropped.
Strong<NSArray> dictionariesOf(NSArray* array) {
    Strong<NSMutableArray> out = NSMutableArray::array();
    if (!array) return out;
    for (NSUInteger i = 0; i < array->count(); ++i) {
        if (NSDictionary* item = NSTyped::dictAt(array, i)) out->addObject(item);
    }
    return out;
}

Strong<NSString> deviceIdentifier() {
    NSUUID* uuid = UIDevice::currentDevice()->identifierForVendor();
    return uuid ? uuid->UUIDString() : NSString::string();
}

/// A URL from the server's reply, when it is one the client may load.
Strong<NSURL> webURLFrom(NSString* text) {
    Strong<NSURL> url = text ? NSURL::URLWithString(text) : nullptr;
    return LSAPIIsWebURL(url.get()) ? url : nullptr;
}

/// A JSON request: gzip is the one encoding a JSON reply needs.
Strong<NSMutableURLRequest> jsonRequest(NSURL* url, NSStringArg method) {
    Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
    request->setHTTPMethod(method);
    request->setValue("application/json", "Accept");
    request->setValue("gzip", "Accept-Encoding");
    return request;
}

/// A download: packages and pictures are compressed already, so nothing is
/// asked for, and the announced length is the length of the file.
Strong<NSMutableURLRequest> fileRequest(NSURL* url) {
    Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
    request->setValue("identity", "Accept-Encoding");
    return request;
}

template <class Task>
Strong<Task> withCap(Strong<Task> task, int64_t cap) {
    task->setMaximumBytesToReceive(cap);
    return task;
}

/// Whether a downloaded file is whole: not empty, as long as the reply
/// announced when it announced a length, and in no encoding: the client asks
/// for none, so bytes in one are not the file.
bool isWholeDownload(NSURL* location, NSURLResponse* response) {
    if (!location) return false;
    auto* http = objc::as<NSHTTPURLResponse>(response);
    Strong<NSString> encoding = http ? http->valueForHTTPHeaderField("Content-Encoding") : nullptr;
    if (encoding && encoding->length() > 0 && encoding->caseInsensitiveCompare("identity") != NSOrderedSame) return false;
    Strong<NSDictionary> attributes = NSFileManager::defaultManager()->attributesOfItemAtPath(location->path());
    NSNumber* size = NSTyped::numberFor(attributes, NSFileSize);
    if (!size || size->longLongValue() <= 0) return false;
    int64_t announced = response ? response->expectedContentLength() : NSURLResponseUnknownLength;
    return announced < 0 || size->longLongValue() == announced;
}

/// The picture a downloaded file holds, read under the preview cap.
bool decodesAsPicture(NSURL* location) {
    Strong<NSData> bytes = NSData::dataWithContentsOfFile(location->path());
    if (!bytes || static_cast<int64_t>(bytes->length()) > LSAPIConfig::previewByteCap()) return false;
    return UIImage::imageWithData(bytes) != nullptr;
}

/// The name of a theme's folder: the name when it makes one, else the id.
Strong<NSString> themeFolderName(NSString* name, NSString* themeId) {
    Strong<NSString> folder = LSThemeFolderName(name);
    return folder ? folder : LSThemeFolderName(themeId);
}

// ---------------------------------------------------------------------------
// Installed themes' folders

/// The folder of an installed theme that is not the built-in one; nil when
/// there is none. The registry answers the built-in theme for an unknown id.
Strong<NSString> installedThemeRoot(NSString* themeId) {
    if (!nonEmpty(themeId)) return nullptr;
    Strong<LSThemeInfo> theme = LSThemeRegistry::shared()->themeForId(themeId);
    if (!theme || theme->builtIn() || theme->rootPath()->length() == 0) return nullptr;
    return theme->rootPath();
}

/// Writes `object` as JSON in one step: on failure the file stays as it was.
bool writeJSON(NSObject* object, NSStringArg path, NSJSONWritingOptions options, Strong<NSError>* error = nullptr) {
    Strong<NSData> data = NSJSONSerialization::dataWithJSONObject(object, options, error);
    return data && data->writeToFile(path, NSDataWritingAtomic, error);
}

enum class EmptyServerColours {
    /// The configuration sync: an empty object from the server says nothing.
    Keep,
    /// The theme list: an empty object from the server clears the stored one.
    Clear,
};

/// Brings the "weui_colors" of a theme folder's "info.json" to the server's
/// (nil: the server sent none). Answers whether the file was rewritten; a
/// rewrite that fails answers NO with the error, the file unchanged. Runs on
/// LSThemeFolderQueue.
bool syncWeuiColours(NSString* root, NSDictionary* server, EmptyServerColours emptyRule, Strong<NSError>* error = nullptr) {
    Strong<NSString> path = root->stringByAppendingPathComponent("info.json");
    Strong<NSDictionary> info = LSReadJSONDictionary(path);
    if (!info) return false;
    Strong<NSMutableDictionary> updated = NSMutableDictionary::dictionaryWithDictionary(info);
    NSDictionary* stored = NSTyped::dictFor(info, "weui_colors");
    bool storedEmpty = !stored || stored->empty();

    bool changed = false;
    if (server && !server->empty()) {
        if (storedEmpty || !server->isEqualToDictionary(stored)) {
            updated->setObject(server, "weui_colors");
            changed = true;
        }
    } else if (server && emptyRule == EmptyServerColours::Keep) {
        // Nothing to say about the stored colours.
    } else if (!storedEmpty) {
        updated->removeObjectForKey("weui_colors");
        changed = true;
    }
    if (!changed) return false;
    return writeJSON(updated, path, NSJSONWritingPrettyPrinted, error);
}

/// Replaces "theme_config.json" with the server's configuration when they
/// differ; as syncWeuiColours for the answer. Runs on LSThemeFolderQueue.
bool syncThemeConfig(NSString* root, NSDictionary* server, Strong<NSError>* error) {
    if (!server || server->empty()) return false;
    Strong<NSString> path = root->stringByAppendingPathComponent("theme_config.json");
    Strong<NSDictionary> stored = LSReadJSONDictionary(path);
    if (stored && stored->isEqualToDictionary(server)) return false;
    return writeJSON(server, path, 0, error);
}

void reloadActiveThemeOnMain(std::function<void()> then) {
    dispatch_async(dispatch_get_main_queue(), [then = std::move(then)] {
        LSThemeResourceStore::shared()->reloadActiveTheme();
        if (then) then();
    });
}

/// The colour sync of the theme list: every theme and sub-theme that is
/// installed gets the colours the list gives it; a sub-theme without its own
/// takes its parent's.
bool syncListedColours(NSArray* items) {
    bool changed = false;
    auto sync = [&](NSString* themeId, NSDictionary* colours) {
        Strong<NSString> root = installedThemeRoot(themeId);
        if (!root) return;
        dispatch_sync(LSThemeFolderQueue(), [&] {
            if (syncWeuiColours(root, colours, EmptyServerColours::Clear)) changed = true;
        });
    };
    for (NSUInteger i = 0; i < items->count(); ++i) {
        NSDictionary* item = NSTyped::dictAt(items, i);
        NSDictionary* colours = NSTyped::dictFor(item, "weui_colors");
        sync(NSTyped::stringFor(item, "theme_id"), colours);
        NSArray* subThemes = NSTyped::arrayFor(item, "sub_themes");
        for (NSUInteger j = 0; subThemes && j < subThemes->count(); ++j) {
            NSDictionary* sub = NSTyped::dictAt(subThemes, j);
            if (!sub) continue;
            NSDictionary* own = NSTyped::dictFor(sub, "weui_colors");
            sync(NSTyped::stringFor(sub, "variant_theme_id"), own ? own : colours);
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Operations

void Client_POST(LSThemeAPIClient* self, SEL, NSString* path, NSDictionary* body, LSAPIReplyCompletion completion) {
    auto finish = [completion](NSDictionary* reply, Arg<NSError> error) {
        if (completion) completion(reply, error);
    };
    Strong<NSURL> url = LSAPIURLForPath(path);
    if (!url) return finish(nullptr, clientError(kMsgBadArgument));
    Strong<NSError> jsonError;
    Strong<NSData> json = NSJSONSerialization::dataWithJSONObject(body ? Strong<NSDictionary>(body) : NSDictionary::dictionary(), 0, &jsonError);
    if (!json) return finish(nullptr, jsonError);

    Strong<NSMutableURLRequest> request = jsonRequest(url, "POST");
    request->setValue("application/json", "Content-Type");
    request->setHTTPBody(json);
    withCap(self->session()->dataTaskWithRequest(request,
                                                 [finish](NSData* data, NSURLResponse* response, NSError* error) {
                                                     if (error) return finish(nullptr, error);
                                                     NSInteger status = statusOf(response);
                                                     if (!isSuccessStatus(status))
                                                         return finish(nullptr, httpError(status, data));
                                                     Strong<NSDictionary> reply = jsonObject(data);
                                                     if (!reply) return finish(nullptr, clientError(kMsgBadReply));
                                                     finish(reply, nullptr);
                                                 }),
            LSAPIConfig::replyByteCap())
        ->resume();
}

void Client_fetchThemes(LSThemeAPIClient* self, SEL, NSString* wxid, LSAPIListCompletion completion) {
    Strong<NSDictionary> body = NSDictionary::fromPairs({{"wxid", textOrEmpty(wxid)},
                                                         {"api_secret", LSAPIConfig::apiSecret()},
                                                         {"device_id", deviceIdentifier()}});
    self->POST(LSAPIConfig::pathThemeList(), body, [completion](NSDictionary* reply, NSError* error) {
        auto finish = [&](NSArray* list, NSError* e) {
            if (completion) completion(list, e);
        };
        if (error) return finish(nullptr, error);
        if (Strong<NSError> refused = refusalOf(reply, kMsgListFailed)) return finish(nullptr, refused);
        Strong<NSArray> list = dictionariesOf(NSTyped::arrayFor(reply, "data"));
        if (syncListedColours(list)) reloadActiveThemeOnMain(nullptr);
        finish(list, nullptr);
    });
}

void Client_fetchDownloadInfo(LSThemeAPIClient* self, SEL, NSString* themeId, NSString* wxid,
                              LSAPIReplyCompletion completion) {
    auto finish = [completion](NSDictionary* info, Arg<NSError> error) {
        if (completion) completion(info, error);
    };
    Strong<NSString> path = LSAPIPathWithId(LSAPIConfig::pathDownloadInfo(), themeId);
    if (!path) return finish(nullptr, clientError(kMsgBadArgument));
    Strong<NSDictionary> body =
        NSDictionary::fromPairs({{"wxid", textOrEmpty(wxid)}, {"api_secret", LSAPIConfig::apiSecret()}});
    self->POST(path, body, [finish](NSDictionary* reply, NSError* error) {
        if (error) return finish(nullptr, error);
        if (Strong<NSError> refused = refusalOf(reply, kMsgInfoFailed)) return finish(nullptr, refused);
        NSDictionary* info = NSTyped::dictFor(reply, "data");
        if (!webURLFrom(NSTyped::stringFor(info, "download_url"))) return finish(nullptr, clientError(kMsgIncompleteInfo));
        finish(info, nullptr);
    });
}

// ---------------------------------------------------------------------------
// Choosing and filling a theme's folder

constexpr const char* kPackageFile = "theme.lsx";
constexpr const char* kInfoFile = "info.json";
constexpr const char* kConfigFile = "theme_config.json";
/// Numbered forms "<name>_2" to "<name>_99" when the name is taken, as the
/// registry hands them out.
constexpr int kMaxFolderNumber = 99;

bool entryExists(Arg<NSString> path) {
    struct stat st{};
    return ::lstat(path->UTF8String(), &st) == 0;
}

bool isRealFolder(Arg<NSString> path) {
    struct stat st{};
    return ::lstat(path->UTF8String(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// Whether `folder` is one entry directly inside the installed-themes folder
/// and no link: the one place a theme download may write.
bool isInstalledThemeFolder(Arg<NSString> folder) {
    if (!nonEmpty(folder)) return false;
    Strong<NSString> installed = LSInstalledThemesPath()->stringByStandardizingPath();
    Strong<NSString> standard = folder->stringByStandardizingPath();
    Strong<NSString> entry = standard->lastPathComponent();
    if (!standard->stringByDeletingLastPathComponent()->isEqualToString(installed)) return false;
    if (!entry || entry->length() == 0 || entry->isEqualToString(".") || entry->isEqualToString("..")) return false;
    return !entryExists(standard) || isRealFolder(standard);
}

/// The "theme_id" that a folder's "info.json" names; empty when none.
std::string folderThemeId(Arg<NSString> folder) {
    Strong<NSDictionary> info = LSReadJSONDictionary(folder->stringByAppendingPathComponent(kInfoFile));
    return NSTyped::stringValueFor(info, "theme_id", "");
}

/// Whether a folder holds any theme: a descriptor, a package or an unpacked theme.
bool holdsATheme(Arg<NSString> folder) {
    for (const char* name : {kInfoFile, kPackageFile, "theme.json", "config.json"}) {
        if (entryExists(folder->stringByAppendingPathComponent(name))) return true;
    }
    return false;
}

/// The installed folder of the theme with this id: the one whose
/// "info.json" names it (what the installed scan counts), else the
/// registry's folder of the theme when it lies in the installed-themes
/// folder and names no other id. Nil when there is none.
Strong<NSString> installedFolderOfThemeId(NSString* themeId) {
    if (!nonEmpty(themeId)) return nullptr;
    Strong<NSString> installed = LSInstalledThemesPath();
    if (Strong<NSArray> names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(installed)) {
        for (NSObject* object : *names) {
            auto* entry = objc::as<NSString>(object);
            if (!entry || entry->hasPrefix(".")) continue;
            Strong<NSString> folder = installed->stringByAppendingPathComponent(entry);
            if (isRealFolder(folder) && folderThemeId(folder) == themeId->view()) return folder;
        }
    }
    Strong<NSString> root = installedThemeRoot(themeId);
    if (!root || !isInstalledThemeFolder(root) || !isRealFolder(root)) return nullptr;
    const std::string named = folderThemeId(root);
    return named.empty() || named == themeId->view() ? root : nullptr;
}

/// The folder a theme's files go to: the installed folder of its id, else
/// the folder named after it (`folderName`) when that is free, names the
/// same id or holds no theme (the accessories of a theme fetched before the
/// theme itself), else the first numbered form of the name that is. Two
/// themes whose names make one folder name never share it. Nil when every
/// form is taken. Runs on LSThemeFolderQueue, so that two downloads never
/// choose one free folder for two themes.
Strong<NSString> chooseThemeFolder(NSString* themeId, NSString* folderName) {
    if (Strong<NSString> own = installedFolderOfThemeId(themeId)) return own;
    Strong<NSString> installed = LSInstalledThemesPath();
    for (int n = 1; n <= kMaxFolderNumber; ++n) {
        Strong<NSString> name = n == 1 ? Strong<NSString>(folderName) : NSString::format("%@_%d", folderName, n);
        Strong<NSString> folder = installed->stringByAppendingPathComponent(name);
        if (!isInstalledThemeFolder(folder)) continue;
        if (!entryExists(folder)) return folder;
        const std::string named = folderThemeId(folder);
        if (named.empty() ? !holdsATheme(folder) : named == textOrEmpty(themeId)->view()) return folder;
    }
    return nullptr;
}

/// Makes `folder` when it is missing; `created` says whether this call made
/// it (and so whether a failure later must take it away again).
bool ensureFolder(NSString* folder, bool* created, Strong<NSError>* error) {
    *created = !entryExists(folder);
    if (LSEnsureDirectory(folder, error)) return true;
    if (*created) NSFileManager::defaultManager()->removeItemAtPath(folder);
    *created = false;
    return false;
}

/// The new files of a folder, put in place together or not at all. Each new
/// file is first written beside its target ("<name>.part"); only when every
/// one is written do they replace their targets, each old file kept aside
/// ("<name>.old") until all are in, so that a failure at any step puts back
/// what was there.
class FolderUpdate {
public:
    explicit FolderUpdate(NSString* folder) : m_folder(folder) {}
    ~FolderUpdate() { discard(); }

    /// Moves a file to be `name`.
    bool stageMove(const char* name, Arg<NSString> source, Strong<NSError>* error) {
        Strong<NSString> part = partPath(name);
        NSFileManager::defaultManager()->removeItemAtPath(part);
        if (!NSFileManager::defaultManager()->moveItemAtPath(source, part, error)) return false;
        m_steps.push_back({name, true});
        return true;
    }
    /// Writes `object` as JSON to be `name`.
    bool stageJSON(const char* name, NSObject* object, NSJSONWritingOptions options, Strong<NSError>* error) {
        Strong<NSData> data = NSJSONSerialization::dataWithJSONObject(object, options, error);
        if (!data || !data->writeToFile(partPath(name), NSDataWritingAtomic, error)) {
            NSFileManager::defaultManager()->removeItemAtPath(partPath(name));
            return false;
        }
        m_steps.push_back({name, true});
        return true;
    }
    /// Removes `name` with the rest (nothing when it is not there).
    void stageRemoval(const char* name) { m_steps.push_back({name, false}); }

    /// Puts every staged file in place; on failure everything is as before.
    bool commit(Strong<NSError>* error) {
        NSFileManager* fm = NSFileManager::defaultManager();
        size_t done = 0;
        for (; done < m_steps.size(); ++done) {
            Step& step = m_steps[done];
            Strong<NSString> target = targetPath(step.name);
            fm->removeItemAtPath(oldPath(step.name));
            step.hadOld = entryExists(target);
            if (step.hadOld && !fm->moveItemAtPath(target, oldPath(step.name), error)) break;
            if (step.hasNew && !fm->moveItemAtPath(partPath(step.name), target, error)) {
                if (step.hadOld) fm->moveItemAtPath(oldPath(step.name), target);
                break;
            }
        }
        if (done < m_steps.size()) {
            // Back to what was there, latest first.
            while (done-- > 0) {
                Step& step = m_steps[done];
                Strong<NSString> target = targetPath(step.name);
                if (step.hasNew) fm->removeItemAtPath(target);
                if (step.hadOld) fm->moveItemAtPath(oldPath(step.name), target);
            }
            return false;
        }
        for (const Step& step : m_steps) {
            if (step.hadOld) fm->removeItemAtPath(oldPath(step.name));
        }
        m_steps.clear();
        return true;
    }

    /// Drops whatever was staged and not put in place.
    void discard() {
        for (const Step& step : m_steps) {
            if (step.hasNew) NSFileManager::defaultManager()->removeItemAtPath(partPath(step.name));
        }
        m_steps.clear();
    }

private:
    struct Step {
        const char* name;
        bool hasNew;
        bool hadOld = false;
    };
    Strong<NSString> targetPath(const char* name) const { return m_folder->stringByAppendingPathComponent(name); }
    Strong<NSString> partPath(const char* name) const {
        Strong<NSString> target = targetPath(name);
        return NSString::format("%@.part", target.get());
    }
    Strong<NSString> oldPath(const char* name) const {
        Strong<NSString> target = targetPath(name);
        return NSString::format("%@.old", target.get());
    }

    Strong<NSString> m_folder;
    std::vector<Step> m_steps;
};

/// Whether a file begins with one of the signatures.
bool startsWithSignature(Arg<NSString> path, std::initializer_list<std::string_view> signatures) {
    FILE* file = std::fopen(path->UTF8String(), "rb");
    if (!file) return false;
    char head[12] = {};
    size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    std::string_view bytes(head, n);
    for (std::string_view signature : signatures) {
        if (bytes.starts_with(signature)) return true;
    }
    return false;
}

constexpr std::string_view kZipSignature("PK\x03\x04", 4);

/// A theme package is a ZIP archive: an error page or any other body is not.
bool isZipFile(Arg<NSString> path) { return startsWithSignature(path, {kZipSignature}); }

/// An accessory is a picture or an archive of pictures.
bool isZipOrPictureFile(Arg<NSString> path) {
    if (startsWithSignature(path, {kZipSignature, "\x89PNG", "\xFF\xD8\xFF", "GIF87a", "GIF89a"})) return true;
    // WebP: "RIFF", four bytes of length, "WEBP".
    FILE* file = std::fopen(path->UTF8String(), "rb");
    if (!file) return false;
    char head[12] = {};
    size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return n == 12 && std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "WEBP";
}

/// Installs a downloaded package, on LSThemeFolderQueue: the package must
/// be a ZIP archive that opens before a folder is chosen or anything in it
/// is touched; the package, "info.json" and "theme_config.json" (removed
/// when the server sent no configuration) then change together or not at
/// all, and a folder made for this download goes again when they cannot.
/// `installedFolder` gets the folder installed to.
Strong<NSError> installPackage(NSURL* location, NSString* folderName, NSString* themeId, NSString* name,
                               NSString* parentId, NSDictionary* config, Strong<NSString>* installedFolder) {
    if (!isZipFile(location->path()) || !LSZipArchive::openFile(location->path())) return clientError(kMsgBadPackage);
    Strong<NSString> folder = chooseThemeFolder(themeId, folderName);
    // Every folder chosen lies in the installed-themes folder; a theme id or
    // name never leads a write out of it.
    if (!folder || !isInstalledThemeFolder(folder)) return clientError(kMsgNoFolder);
    Strong<NSError> error;
    bool created = false;
    if (!ensureFolder(folder, &created, &error)) return error ? error : clientError(kMsgNoFolder);

    Strong<NSMutableDictionary> manifest = NSMutableDictionary::dictionary();
    manifest->setObject(themeId, "theme_id");
    manifest->setObject(capped(name, kLSAPIMaxNameLength), "name");
    NSString* author = NSTyped::stringFor(config, "author");
    NSString* version = NSTyped::stringFor(config, "version");
    manifest->setObject(author ? Strong<NSString>(author) : NSString::string(), "author");
    manifest->setObject(version ? Strong<NSString>(version) : NSStr("1.0.0"), "version");
    if (parentId->length() > 0) manifest->setObject(parentId, "parent_theme_id");

    // Without its "info.json" the folder is no listed theme, and without its
    // configuration (or with the one an earlier version left) it would load
    // with the wrong one: any of the three failing fails the installation.
    FolderUpdate update(folder);
    bool staged = update.stageMove(kPackageFile, location->path(), &error) &&
                  update.stageJSON(kInfoFile, manifest, NSJSONWritingPrettyPrinted, &error);
    if (staged && config) staged = update.stageJSON(kConfigFile, config, 0, &error);
    else if (staged) update.stageRemoval(kConfigFile);
    if (!staged || !update.commit(&error)) {
        update.discard();
        if (created) NSFileManager::defaultManager()->removeItemAtPath(folder);
        return error ? error : clientError(kMsgDownloadFailed);
    }
    *installedFolder = folder;
    return nullptr;
}

void Client_downloadTheme(LSThemeAPIClient* self, SEL, NSString* themeId, NSString* wxid, LSAPIProgressHandler progress,
                          LSAPIThemeDownloadCompletion completion) {
    auto fail = [completion](Arg<NSError> error) {
        if (completion) completion(nullptr, nullptr, error);
    };
    Strong<LSThemeAPIClient> client(self);
    Strong<NSString> requestedId = textOrEmpty(themeId);
    self->fetchDownloadInfoForThemeId(requestedId, wxid, [=](NSDictionary* info, NSError* error) {
        if (error) return fail(error);
        Strong<NSURL> packageURL = webURLFrom(NSTyped::stringFor(info, "download_url"));
        Strong<NSDictionary> config = NSTyped::dictFor(info, "config");
        NSString* serverName = nonEmpty(NSTyped::stringFor(info, "name"));
        Strong<NSString> name = serverName ? Strong<NSString>(serverName) : requestedId;
        Strong<NSString> parentId = textOrEmpty(NSTyped::stringFor(info, "parent_theme_id"));
        Strong<NSString> previewURL = textOrEmpty(NSTyped::stringFor(info, "preview_url"));

        // The id is made safe too: it comes from the server's list and must
        // not name a folder outside the installed-themes folder. A name too
        // long for a file name gives way to the id.
        Strong<NSString> folderName = themeFolderName(name, requestedId);
        if (!folderName) return fail(clientError(kMsgBadArgument));

        client->downloadPackageFromURL(packageURL, progress, [=](NSURL* location, NSError* downloadError) {
            if (downloadError) return fail(downloadError);
            Strong<NSError> installError;
            Strong<NSString> folder;
            dispatch_sync(LSThemeFolderQueue(), [&] {
                installError = installPackage(location, folderName, requestedId, name, parentId, config, &folder);
            });
            if (installError) return fail(installError);
            client->downloadPreviewForTheme(requestedId, folder, previewURL);
            if (completion) completion(folder, config, nullptr);
        });
    });
}

void Client_downloadPreviewDone(LSThemeAPIClient* self, SEL, NSString* themeId, NSString* folder, NSString* previewURL,
                                std::function<void(BOOL)> done) {
    auto finish = [done](BOOL stored) {
        if (done) done(stored);
    };
    Strong<NSURL> url = webURLFrom(nonEmpty(previewURL));
    if (!url) url = LSAPIURLForPath(LSAPIPathWithId(LSAPIConfig::pathPreview(), themeId));
    if (!url || !nonEmpty(folder)) return finish(NO);
    Strong<NSString> target = folder->stringByAppendingPathComponent("preview.png");
    auto stored = [target](NSURL* location, NSURLResponse* response, NSError* error) {
        if (error || statusOf(response) != 200 || !isWholeDownload(location, response)) return NO;
        if (!decodesAsPicture(location)) return NO;
        return NSFileManager::defaultManager()->replaceItemAtPath(target, location->path()) ? YES : NO;
    };
    withCap(self->previewSession()->downloadTaskWithRequest(
                fileRequest(url), [stored, finish](NSURL* location, NSURLResponse* response, NSError* error) {
                    finish(stored(location, response, error));
                }),
            LSAPIConfig::previewByteCap())
        ->resume();
}

void Client_downloadPreview(LSThemeAPIClient* self, SEL, NSString* themeId, NSString* folder, NSString* previewURL) {
    self->downloadPreviewForTheme(themeId, folder, previewURL);
}

void Client_fetchThemeConfig(LSThemeAPIClient* self, SEL, NSString* themeId, LSAPIChangedCompletion completion) {
    auto finish = [completion](BOOL changed, Arg<NSError> error) {
        if (completion) completion(changed, error);
    };
    if (!nonEmpty(themeId)) return finish(NO, nullptr);
    Strong<NSURL> url = LSAPIURLForPath(LSAPIPathWithId(LSAPIConfig::pathConfig(), themeId));
    if (!url) return finish(NO, clientError(kMsgBadArgument));
    Strong<NSString> requestedId(themeId);
    auto handle = [finish, requestedId](NSData* data, NSURLResponse* response, NSError* error) {
        if (error) return finish(NO, error);
        NSInteger status = statusOf(response);
        if (!isSuccessStatus(status)) return finish(NO, httpError(status, data));
        Strong<NSDictionary> reply = jsonObject(data);
        if (!reply) return finish(NO, clientError(kMsgBadReply));
        if (Strong<NSError> refused = refusalOf(reply, kMsgConfigFailed)) return finish(NO, refused);

        Strong<NSString> root = installedThemeRoot(requestedId);
        if (!root) return finish(NO, nullptr);
        bool changed = false;
        Strong<NSError> writeError;
        dispatch_sync(LSThemeFolderQueue(), [&] {
            bool configChanged = syncThemeConfig(root, NSTyped::dictFor(reply, "data"), &writeError);
            // A failed write answers at once: the other file is left alone,
            // so the theme's two files never disagree by half a sync.
            if (writeError) return;
            bool coloursChanged =
                syncWeuiColours(root, NSTyped::dictFor(reply, "weui_colors"), EmptyServerColours::Keep, &writeError);
            changed = configChanged || coloursChanged;
        });
        if (writeError && !changed) return finish(NO, writeError);
        if (!changed) return finish(NO, nullptr);
        // The configuration was written and the colours were not: the
        // theme changed, and the failure is still told.
        reloadActiveThemeOnMain([finish, writeError] { finish(YES, writeError.get()); });
    };
    withCap(self->session()->dataTaskWithRequest(jsonRequest(url, "GET"), handle), LSAPIConfig::replyByteCap())->resume();
}

void Client_fetchAccessories(LSThemeAPIClient* self, SEL, NSString* themeId, LSAPIListCompletion completion) {
    auto finish = [completion](Arg<NSArray> list, NSError* error) {
        if (completion) completion(list, error);
    };
    Strong<NSURL> url = LSAPIURLForPath(LSAPIPathWithId(LSAPIConfig::pathAccessories(), themeId));
    if (!url) return finish(NSArray::array(), nullptr);
    auto handle = [finish](NSData* data, NSURLResponse* response, NSError* error) {
        if (error) return finish(nullptr, error);
        Strong<NSDictionary> reply = isSuccessStatus(statusOf(response)) ? jsonObject(data) : nullptr;
        NSInteger code = 0;
        if (!reply || !envelopeCode(reply, &code) || code != 0) return finish(NSArray::array(), nullptr);
        finish(dictionariesOf(NSTyped::arrayFor(reply, "data")), nullptr);
    };
    withCap(self->session()->dataTaskWithRequest(jsonRequest(url, "GET"), handle), LSAPIConfig::replyByteCap())->resume();
}

/// "<id>.lsa": the id names the stored file as well as the request, so only
/// an id that makes a safe file name as it is, and one short enough, is
/// taken. Nil otherwise.
Strong<NSString> accessoryFileName(NSString* accessoryId) {
    Strong<NSString> fileName = nonEmpty(accessoryId) ? NSString::make(accessoryId->str() + ".lsa") : nullptr;
    Strong<NSString> safeName = LSThemeFolderName(fileName);
    return safeName && safeName->isEqualToString(fileName) ? fileName : nullptr;
}

void Client_downloadAccessory(LSThemeAPIClient* self, SEL, NSString* accessoryId, NSString* themeId,
                              NSString* themeName, LSAPIPathCompletion completion) {
    auto finish = [completion](NSString* path, Arg<NSError> error) {
        if (completion) completion(path, error);
    };
    Strong<NSString> fileName = accessoryFileName(accessoryId);
    Strong<NSString> path = LSAPIPathWithId(LSAPIConfig::pathAccessoryDownload(), accessoryId);
    if (!nonEmpty(themeId) || !fileName || !path) return finish(nullptr, clientError(kMsgBadArgument));
    Strong<NSURL> url = LSAPIURLForPath(path);
    if (!url) return finish(nullptr, clientError(kMsgBadArgument));

    Strong<NSString> folderName = themeFolderName(themeName, themeId);
    if (!folderName) return finish(nullptr, clientError(kMsgBadArgument));

    Strong<NSString> keptId(accessoryId), keptThemeId(themeId);
    auto handle = [finish, folderName, fileName, keptId, keptThemeId](NSURL* location, NSURLResponse* response,
                                                                     NSError* error) {
        if (error) return finish(nullptr, error);
        if (!location) return finish(nullptr, clientError(kMsgDownloadFailed));
        NSInteger status = statusOf(response);
        if (!isSuccessStatus(status)) return finish(nullptr, statusError(status));
        if (!isWholeDownload(location, response)) return finish(nullptr, clientError(kMsgDownloadFailed));
        // An accessory is a picture or an archive of pictures: a file the
        // store cannot read one from is no accessory.
        if (!isZipOrPictureFile(location->path()) || !LSPackageReader::contentsOfAccessoryPackage(location->path(), keptId))
            return finish(nullptr, clientError(kMsgDownloadFailed));
        Strong<NSString> target;
        Strong<NSError> fileError;
        dispatch_sync(LSThemeFolderQueue(), [&] {
            // The theme's own folder when it is installed; else the folder
            // its name gives, never one that holds another theme.
            Strong<NSString> root = chooseThemeFolder(keptThemeId, folderName);
            if (!root || !isInstalledThemeFolder(root)) {
                fileError = clientError(kMsgNoFolder);
                return;
            }
            // The theme's folders are made only for a file worth keeping,
            // and go again when it cannot be stored.
            Strong<NSString> folder = root->stringByAppendingPathComponent("accessories");
            bool rootCreated = false, folderCreated = false;
            if (!ensureFolder(root, &rootCreated, &fileError) || !ensureFolder(folder, &folderCreated, &fileError)) {
                if (rootCreated) NSFileManager::defaultManager()->removeItemAtPath(root);
                if (!fileError) fileError = clientError(kMsgNoFolder);
                return;
            }
            Strong<NSString> path = folder->stringByAppendingPathComponent(fileName);
            // Beside the target first, then over it in one rename.
            Strong<NSString> part = NSString::format("%@.part", path.get());
            NSFileManager* fm = NSFileManager::defaultManager();
            fm->removeItemAtPath(part);
            if (!fm->moveItemAtPath(location->path(), part, &fileError) || !fm->replaceItemAtPath(path, part, &fileError)) {
                fm->removeItemAtPath(part);
                if (rootCreated) fm->removeItemAtPath(root);
                else if (folderCreated) fm->removeItemAtPath(folder);
                return;
            }
            target = path;
        });
        if (!target) return finish(nullptr, fileError ? fileError : clientError(kMsgDownloadFailed));
        finish(target, nullptr);
    };
    withCap(self->downloadSession()->downloadTaskWithRequest(fileRequest(url), handle), LSAPIConfig::fileByteCap())
        ->resume();
}

void Client_checkBlacklist(LSThemeAPIClient* self, SEL, NSString* wxid, NSString* deviceId, LSAPIBanCompletion completion) {
    Strong<NSDictionary> body = NSDictionary::fromPairs({{"wxid", textOrEmpty(wxid)},
                                                         {"device_id", textOrEmpty(deviceId)},
                                                         {"api_secret", LSAPIConfig::apiSecret()}});
    self->POST(LSAPIConfig::pathBanQuery(), body, [completion](NSDictionary* reply, NSError* error) {
        if (!completion) return;
        if (error) return completion(NO, nullptr, error);
        completion(NSTyped::boolFor(reply, "blocked", false) ? YES : NO, NSTyped::stringFor(reply, "reason"), nullptr);
    });
}

/// Follows a redirect only within the scheme, host and port the request
/// started at. Answers the sessions' redirect question for the client and
/// for the redirect guard alike.
void Client_willRedirect(NSObject*, SEL, NSURLSession*, NSURLSessionTask* task, NSHTTPURLResponse*, NSURLRequest* next,
                         NSURLSessionRedirectHandler answer) {
    NSURLRequest* original = task ? task->originalRequest() : nullptr;
    bool allowed = original && next && LSAPIRedirectAllowed(original->URL(), next->URL());
    answer(allowed ? next : nullptr);
}

Strong<NSError> Client_classErrorWithCode(id, SEL, NSInteger code, NSString* message) {
    return LSThemeAPIClient::errorWithCode(code, message);
}

id Client_classShared(id, SEL) { return LSThemeAPIClient::shared(); }

} // namespace

// ---------------------------------------------------------------------------
// Package downloads and the download session's delegate

struct LSThemeAPIClientDelegate {
    static void didWriteData(LSThemeAPIClient* self, SEL, NSURLSession*, NSURLSessionDownloadTask* task, int64_t,
                             int64_t totalWritten, int64_t totalExpected) {
        // Without a length there is no share to report.
        if (totalExpected < 1) return;
        LSAPIProgressHandler progress = self->progressHandler(task->taskIdentifier());
        if (!progress) return;
        double share = static_cast<double>(totalWritten) / static_cast<double>(totalExpected);
        dispatch_async(dispatch_get_main_queue(), [progress, share] { progress(share); });
    }

    static void didFinishDownloading(LSThemeAPIClient* self, SEL, NSURLSession*, NSURLSessionDownloadTask* task,
                                     NSURL* location) {
        LSThemeAPIClient::Handlers handlers;
        if (!self->takeHandlers(task->taskIdentifier(), &handlers) || !handlers.completion) return;
        // An error page is a finished download too; it must not be installed,
        // and neither must a body cut short.
        Strong<NSURLResponse> response = task->response();
        NSInteger status = statusOf(response.get());
        if (!isSuccessStatus(status)) return handlers.completion(nullptr, statusError(status));
        if (!isWholeDownload(location, response.get())) return handlers.completion(nullptr, clientError(kMsgDownloadFailed));
        handlers.completion(location, nullptr);
    }

    static void didComplete(LSThemeAPIClient* self, SEL, NSURLSession*, NSURLSessionTask* task, NSError* error) {
        if (!error) return;
        LSThemeAPIClient::Handlers handlers;
        if (!self->takeHandlers(task->taskIdentifier(), &handlers) || !handlers.completion) return;
        handlers.completion(nullptr, error);
    }

    static void downloadPackage(LSThemeAPIClient* self, SEL, NSURL* url, LSAPIProgressHandler progress,
                                LSAPIFileCompletion completion) {
        if (!LSAPIIsWebURL(url)) {
            if (completion) completion(nullptr, clientError(kMsgIncompleteInfo));
            return;
        }
        Strong<NSURLSessionDownloadTask> task =
            withCap(self->downloadSession()->downloadTaskWithRequest(fileRequest(url)), LSAPIConfig::fileByteCap());
        self->registerDownloadTask(task->taskIdentifier(), std::move(progress), std::move(completion));
        task->resume();
    }
};

namespace {
void Client_downloadPackage(LSThemeAPIClient* self, SEL cmd, NSURL* url, LSAPIProgressHandler progress,
                            LSAPIFileCompletion completion) {
    LSThemeAPIClientDelegate::downloadPackage(self, cmd, url, std::move(progress), std::move(completion));
}
} // namespace

/// The delegate of the client's sessions that need no other: it answers the
/// redirect question only, and holds nothing, so a session does not keep a
/// client alive through it.
class LSAPIRedirectGuard : public NSObject {
    OBJC_CLASS(LSAPIRedirectGuard)
};

OBJC_CLASS_IMPL(LSAPIRedirectGuard, NSObject) {
    objc::class_addMethod(cls, SEL_("URLSession:task:willPerformHTTPRedirection:newRequest:completionHandler:"),
                          &Client_willRedirect);
}

OBJC_CLASS_IMPL(LSThemeAPIClient, NSObject) {
    objc::class_addMethod(cls, SEL_("POST:body:completion:"), &Client_POST);
    objc::class_addMethod(cls, SEL_("fetchThemesForWxid:completion:"), &Client_fetchThemes);
    objc::class_addMethod(cls, SEL_("fetchDownloadInfoForThemeId:wxid:completion:"), &Client_fetchDownloadInfo);
    objc::class_addMethod(cls, SEL_("downloadPackageFromURL:progress:completion:"), &Client_downloadPackage);
    objc::class_addMethod(cls, SEL_("downloadThemeWithId:wxid:progress:completion:"), &Client_downloadTheme);
    objc::class_addMethod(cls, SEL_("downloadPreviewForTheme:toDir:previewURL:"), &Client_downloadPreview);
    objc::class_addMethod(cls, SEL_("downloadPreviewForTheme:toDir:previewURL:completion:"), &Client_downloadPreviewDone);
    objc::class_addMethod(cls, SEL_("fetchThemeConfigForId:completion:"), &Client_fetchThemeConfig);
    objc::class_addMethod(cls, SEL_("fetchAccessoriesForThemeId:completion:"), &Client_fetchAccessories);
    objc::class_addMethod(cls, SEL_("downloadAccessory:themeId:themeName:completion:"), &Client_downloadAccessory);
    objc::class_addMethod(cls, SEL_("checkBlacklistForWxid:deviceId:completion:"), &Client_checkBlacklist);

    objc::class_addMethod(cls, SEL_("URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:"),
                          &LSThemeAPIClientDelegate::didWriteData);
    objc::class_addMethod(cls, SEL_("URLSession:downloadTask:didFinishDownloadingToURL:"),
                          &LSThemeAPIClientDelegate::didFinishDownloading);
    objc::class_addMethod(cls, SEL_("URLSession:task:didCompleteWithError:"), &LSThemeAPIClientDelegate::didComplete);
    objc::class_addMethod(cls, SEL_("URLSession:task:willPerformHTTPRedirection:newRequest:completionHandler:"),
                          &Client_willRedirect);

    Class meta = objc::object_getClass(cls);
    objc::class_addMethod(meta, SEL_("shared"), &Client_classShared);
    objc::class_addMethod(meta, SEL_("errorWithCode:message:"), &Client_classErrorWithCode);
}

namespace {

/// A session of the client's own: no cookies or cache, the idle limit of
/// every request, and `deadline` for each request as a whole.
Strong<NSURLSessionConfiguration> sessionConfiguration(double deadline) {
    Strong<NSURLSessionConfiguration> config = NSURLSessionConfiguration::ephemeralSessionConfiguration();
    config->setTimeoutIntervalForRequest(LSAPIConfig::requestTimeout());
    config->setTimeoutIntervalForResource(deadline);
    // The deadline counts the wait for a connection too, so a few replies
    // that drip must not take every connection to the server: the requests
    // behind them would run out of time without being sent.
    config->setHTTPMaximumConnectionsPerHost(kConnectionsPerHost);
    return config;
}

Strong<NSURLSession> guardedSession(double deadline) {
    return NSURLSession::sessionWithConfiguration(sessionConfiguration(deadline), objc::make<LSAPIRedirectGuard>(), nullptr);
}

} // namespace

Strong<NSString> LSThemeAPIAccessoryPath(NSStringArg themeId, NSStringArg themeName, NSStringArg accessoryId) {
    Strong<NSString> id = themeId.isNil() ? nullptr : NSString::make(themeId.view());
    Strong<NSString> name = themeName.isNil() ? nullptr : NSString::make(themeName.view());
    Strong<NSString> accId = accessoryId.isNil() ? nullptr : NSString::make(accessoryId.view());
    Strong<NSString> fileName = accessoryFileName(accId);
    Strong<NSString> folderName = themeFolderName(name, id);
    if (!nonEmpty(id) || !fileName || !folderName) return nullptr;
    Strong<NSString> root;
    dispatch_sync(LSThemeFolderQueue(), [&] { root = chooseThemeFolder(id, folderName); });
    if (!root || !isInstalledThemeFolder(root)) return nullptr;
    return root->stringByAppendingPathComponent("accessories")->stringByAppendingPathComponent(fileName);
}

NSString* LSAPIErrorOrigin(Arg<const NSError> error) {
    if (!error || !error->domain() || !error->domain()->isEqualToString(kLSAPIErrorDomain)) return nullptr;
    return NSTyped::stringFor(error->userInfo(), kLSAPIErrorOriginKey);
}

LSThemeAPIClient::LSThemeAPIClient()
    : m_session(guardedSession(LSAPIConfig::lookupTimeout())), m_previewSession(guardedSession(LSAPIConfig::previewTimeout())) {}

LSThemeAPIClient* LSThemeAPIClient::shared() {
    static LSThemeAPIClient* const s_shared = objc::make<LSThemeAPIClient>().leak();
    return s_shared;
}

Strong<NSError> LSThemeAPIClient::errorWithCode(NSInteger code, NSStringArg message) {
    bool missing = message.isNil() || message.view().empty();
    return LSMakeError(kLSAPIErrorDomain, code, missing ? std::string_view("未知错误") : message.view());
}

NSURLSession* LSThemeAPIClient::downloadSession() {
    std::lock_guard lock(m_mutex);
    if (!m_dlSession)
        m_dlSession = NSURLSession::sessionWithConfiguration(sessionConfiguration(LSAPIConfig::resourceTimeout()), this, nullptr);
    return m_dlSession.get();
}

size_t LSThemeAPIClient::pendingDownloadCountForTesting() const {
    std::lock_guard lock(m_mutex);
    return m_dlCompletionBlocks.size() + m_progressBlocks.size();
}

void LSThemeAPIClient::registerDownloadTask(NSUInteger taskId, LSAPIProgressHandler progress,
                                            LSAPIFileCompletion completion) {
    std::lock_guard lock(m_mutex);
    if (progress) m_progressBlocks[taskId] = std::move(progress);
    m_dlCompletionBlocks[taskId] = std::move(completion);
}

LSAPIProgressHandler LSThemeAPIClient::progressHandler(NSUInteger taskId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_progressBlocks.find(taskId);
    return it == m_progressBlocks.end() ? LSAPIProgressHandler() : it->second;
}

bool LSThemeAPIClient::takeHandlers(NSUInteger taskId, Handlers* out) {
    std::lock_guard lock(m_mutex);
    bool found = false;
    if (auto it = m_progressBlocks.find(taskId); it != m_progressBlocks.end()) {
        out->progress = std::move(it->second);
        m_progressBlocks.erase(it);
        found = true;
    }
    if (auto it = m_dlCompletionBlocks.find(taskId); it != m_dlCompletionBlocks.end()) {
        out->completion = std::move(it->second);
        m_dlCompletionBlocks.erase(it);
        found = true;
    }
    return found;
}
