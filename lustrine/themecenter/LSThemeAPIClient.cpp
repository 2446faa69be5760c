#include "lustrine/themecenter/LSThemeAPIClient.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/themecenter/LSAPIConfig.h"
#include "lustrine/themecenter/LSThemeFolderQueue.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIDevice.h"

namespace {

constexpr const char* kMsgBadReply = "服务器返回格式错误";
constexpr const char* kMsgIncompleteInfo = "下载信息不完整";
constexpr const char* kMsgBadArgument = "参数无效";
constexpr const char* kMsgNoFolder = "创建目录失败";
constexpr const char* kMsgDownloadFailed = "下载失败";
constexpr const char* kMsgListFailed = "查询失败";
constexpr const char* kMsgInfoFailed = "获取下载信息失败";
constexpr const char* kMsgConfigFailed = "获取配置失败";

Strong<NSError> apiError(NSInteger code, NSStringArg message) { return LSThemeAPIClient::errorWithCode(code, message); }

/// The text when it is a non-empty string, else nil.
NSString* nonEmpty(NSString* s) { return s && s->length() > 0 ? s : nullptr; }

Strong<NSString> textOrEmpty(NSString* s) { return s ? Strong<NSString>(s) : NSString::string(); }

NSInteger statusOf(NSURLResponse* response) {
    auto* http = objc::as<NSHTTPURLResponse>(response);
    return http ? http->statusCode() : 0;
}

bool isSuccessStatus(NSInteger status) { return status >= 200 && status < 300; }

Strong<NSError> statusError(NSInteger status) {
    return apiError(status, NSString::stringWithFormat("服务器错误 (%ld)", static_cast<long>(status)));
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
    if (nonEmpty(text)) message = text;
    return apiError(status, message);
}

/// The envelope's "code"; false when the reply has no integer code and so is
/// no envelope.
bool envelopeCode(NSDictionary* reply, NSInteger* code) {
    NSNumber* n = NSTyped::numberFor(reply, "code");
    if (!n) return false;
    *code = n->integerValue();
    return true;
}

/// The refusal of an envelope whose code is not 0, or nil for success; a
/// reply that is no envelope is refused as badly formed.
Strong<NSError> refusalOf(NSDictionary* reply, const char* fallbackMessage) {
    NSInteger code = 0;
    if (!envelopeCode(reply, &code)) return apiError(kLSAPIErrorClient, kMsgBadReply);
    if (code == 0) return nullptr;
    NSString* msg = nonEmpty(NSTyped::stringFor(reply, "msg"));
    return apiError(code, msg ? msg->view() : std::string_view(fallbackMessage));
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

Strong<NSMutableURLRequest> lookupRequest(NSURL* url) {
    Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
    request->setHTTPMethod("GET");
    request->setTimeoutInterval(LSAPIConfig::lookupTimeout());
    return request;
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

bool writeJSON(NSObject* object, NSStringArg path, NSJSONWritingOptions options) {
    Strong<NSData> data = NSJSONSerialization::dataWithJSONObject(object, options);
    return data && data->writeToFile(path, true);
}

enum class EmptyServerColours {
    /// The configuration sync: an empty object from the server says nothing.
    Keep,
    /// The theme list: an empty object from the server clears the stored one.
    Clear,
};

/// Brings the "weui_colors" of a theme folder's "info.json" to the server's
/// (nil: the server sent none). Answers whether the file was rewritten. Runs
/// on LSThemeFolderQueue.
bool syncWeuiColours(NSString* root, NSDictionary* server, EmptyServerColours emptyRule) {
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
    if (changed) writeJSON(updated, path, NSJSONWritingPrettyPrinted);
    return changed;
}

/// Replaces "theme_config.json" with the server's configuration when they
/// differ. Runs on LSThemeFolderQueue.
bool syncThemeConfig(NSString* root, NSDictionary* server) {
    if (!server || server->empty()) return false;
    Strong<NSString> path = root->stringByAppendingPathComponent("theme_config.json");
    Strong<NSDictionary> stored = LSReadJSONDictionary(path);
    if (stored && stored->isEqualToDictionary(server)) return false;
    writeJSON(server, path, 0);
    return true;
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
    auto finish = [completion](NSDictionary* reply, NSError* error) {
        if (completion) completion(reply, error);
    };
    Strong<NSURL> url = LSAPIURLForPath(path);
    if (!url) return finish(nullptr, apiError(kLSAPIErrorClient, kMsgBadArgument));
    Strong<NSError> jsonError;
    Strong<NSData> json = NSJSONSerialization::dataWithJSONObject(body ? body : NSDictionary::dictionary().get(), 0, &jsonError);
    if (!json) return finish(nullptr, jsonError);

    Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
    request->setHTTPMethod("POST");
    request->setValue("application/json", "Content-Type");
    request->setHTTPBody(json);
    self->session()
        ->dataTaskWithRequest(request,
                              [finish](NSData* data, NSURLResponse* response, NSError* error) {
                                  if (error) return finish(nullptr, error);
                                  NSInteger status = statusOf(response);
                                  if (status >= 400) return finish(nullptr, httpError(status, data));
                                  Strong<NSDictionary> reply = jsonObject(data);
                                  if (!reply) return finish(nullptr, apiError(kLSAPIErrorClient, kMsgBadReply));
                                  finish(reply, nullptr);
                              })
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
    auto finish = [completion](NSDictionary* info, NSError* error) {
        if (completion) completion(info, error);
    };
    Strong<NSString> path = LSAPIPathWithId(LSAPIConfig::pathDownloadInfo(), themeId);
    if (!path) return finish(nullptr, apiError(kLSAPIErrorClient, kMsgBadArgument));
    Strong<NSDictionary> body =
        NSDictionary::fromPairs({{"wxid", textOrEmpty(wxid)}, {"api_secret", LSAPIConfig::apiSecret()}});
    self->POST(path, body, [finish](NSDictionary* reply, NSError* error) {
        if (error) return finish(nullptr, error);
        if (Strong<NSError> refused = refusalOf(reply, kMsgInfoFailed)) return finish(nullptr, refused);
        NSDictionary* info = NSTyped::dictFor(reply, "data");
        if (!webURLFrom(NSTyped::stringFor(info, "download_url")))
            return finish(nullptr, apiError(kLSAPIErrorClient, kMsgIncompleteInfo));
        finish(info, nullptr);
    });
}

void Client_downloadPackage(LSThemeAPIClient* self, SEL, NSURL* url, LSAPIProgressHandler progress,
                            LSAPIFileCompletion completion);

void Client_downloadTheme(LSThemeAPIClient* self, SEL, NSString* themeId, NSString* wxid, LSAPIProgressHandler progress,
                          LSAPIThemeDownloadCompletion completion) {
    auto fail = [completion](NSError* error) {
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
        // not name a folder outside the installed-themes folder.
        Strong<NSString> folderName = LSSanitizedFileName(name);
        if (!folderName) folderName = LSSanitizedFileName(requestedId);
        if (!folderName) return fail(apiError(kLSAPIErrorClient, kMsgBadArgument));
        Strong<NSString> folder = LSInstalledThemesPath()->stringByAppendingPathComponent(folderName);
        Strong<NSError> folderError;
        if (!LSEnsureDirectory(folder, &folderError)) return fail(folderError);

        client->downloadPackageFromURL(packageURL, progress, [=](NSURL* location, NSError* downloadError) {
            if (downloadError) return fail(downloadError);
            Strong<NSError> moveError;
            dispatch_sync(LSThemeFolderQueue(), [&] {
                NSFileManager* fm = NSFileManager::defaultManager();
                Strong<NSString> package = folder->stringByAppendingPathComponent("theme.lsx");
                fm->removeItemAtPath(package);
                if (!fm->moveItemAtPath(location->path(), package, &moveError)) return;

                Strong<NSMutableDictionary> manifest = NSMutableDictionary::dictionary();
                manifest->setObject(requestedId, "theme_id");
                manifest->setObject(name, "name");
                NSString* author = NSTyped::stringFor(config, "author");
                NSString* version = NSTyped::stringFor(config, "version");
                manifest->setObject(author ? author : NSString::string().get(), "author");
                manifest->setObject(version ? version : NSStr("1.0.0").get(), "version");
                if (parentId->length() > 0) manifest->setObject(parentId, "parent_theme_id");
                writeJSON(manifest, folder->stringByAppendingPathComponent("info.json"), NSJSONWritingPrettyPrinted);
                if (config) writeJSON(config, folder->stringByAppendingPathComponent("theme_config.json"), 0);
            });
            if (moveError) return fail(moveError);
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
    self->session()
        ->downloadTaskWithURL(url,
                              [target, finish](NSURL* location, NSURLResponse* response, NSError* error) {
                                  if (error || !location || statusOf(response) != 200) return finish(NO);
                                  NSFileManager* fm = NSFileManager::defaultManager();
                                  fm->removeItemAtPath(target);
                                  finish(fm->moveItemAtPath(location->path(), target) ? YES : NO);
                              })
        ->resume();
}

void Client_downloadPreview(LSThemeAPIClient* self, SEL, NSString* themeId, NSString* folder, NSString* previewURL) {
    self->downloadPreviewForTheme(themeId, folder, previewURL);
}

void Client_fetchThemeConfig(LSThemeAPIClient* /*self*/, SEL, NSString* themeId, LSAPIChangedCompletion completion) {
    auto finish = [completion](BOOL changed, NSError* error) {
        if (completion) completion(changed, error);
    };
    if (!nonEmpty(themeId)) return finish(NO, nullptr);
    Strong<NSURL> url = LSAPIURLForPath(LSAPIPathWithId(LSAPIConfig::pathConfig(), themeId));
    if (!url) return finish(NO, apiError(kLSAPIErrorClient, kMsgBadArgument));
    Strong<NSString> requestedId(themeId);
    NSURLSession::sharedSession()
        ->dataTaskWithRequest(lookupRequest(url), [finish, requestedId](NSData* data, NSURLResponse* response, NSError* error) {
            if (error) return finish(NO, error);
            NSInteger status = statusOf(response);
            if (status >= 400) return finish(NO, httpError(status, data));
            Strong<NSDictionary> reply = jsonObject(data);
            if (!reply) return finish(NO, apiError(kLSAPIErrorClient, kMsgBadReply));
            if (Strong<NSError> refused = refusalOf(reply, kMsgConfigFailed)) return finish(NO, refused);

            Strong<NSString> root = installedThemeRoot(requestedId);
            if (!root) return finish(NO, nullptr);
            bool changed = false;
            dispatch_sync(LSThemeFolderQueue(), [&] {
                bool configChanged = syncThemeConfig(root, NSTyped::dictFor(reply, "data"));
                bool coloursChanged =
                    syncWeuiColours(root, NSTyped::dictFor(reply, "weui_colors"), EmptyServerColours::Keep);
                changed = configChanged || coloursChanged;
            });
            if (!changed) return finish(NO, nullptr);
            reloadActiveThemeOnMain([finish] { finish(YES, nullptr); });
        })
        ->resume();
}

void Client_fetchAccessories(LSThemeAPIClient* /*self*/, SEL, NSString* themeId, LSAPIListCompletion completion) {
    auto finish = [completion](NSArray* list, NSError* error) {
        if (completion) completion(list, error);
    };
    Strong<NSURL> url = LSAPIURLForPath(LSAPIPathWithId(LSAPIConfig::pathAccessories(), themeId));
    if (!url) return finish(NSArray::array(), nullptr);
    NSURLSession::sharedSession()
        ->dataTaskWithRequest(lookupRequest(url), [finish](NSData* data, NSURLResponse* response, NSError* error) {
            if (error) return finish(nullptr, error);
            Strong<NSDictionary> reply = statusOf(response) < 400 ? jsonObject(data) : nullptr;
            NSInteger code = 0;
            if (!reply || !envelopeCode(reply, &code) || code != 0) return finish(NSArray::array(), nullptr);
            finish(dictionariesOf(NSTyped::arrayFor(reply, "data")), nullptr);
        })
        ->resume();
}

void Client_downloadAccessory(LSThemeAPIClient* /*self*/, SEL, NSString* accessoryId, NSString* themeId,
                              NSString* themeName, LSAPIPathCompletion completion) {
    auto finish = [completion](NSString* path, NSError* error) {
        if (completion) completion(path, error);
    };
    // The id names the stored file as well as the request, so only an id that
    // is already a safe file name is taken.
    Strong<NSString> fileId = LSSanitizedFileName(accessoryId);
    Strong<NSString> path = LSAPIPathWithId(LSAPIConfig::pathAccessoryDownload(), accessoryId);
    if (!nonEmpty(themeId) || !fileId || !fileId->isEqualToString(accessoryId) || !path)
        return finish(nullptr, apiError(kLSAPIErrorClient, kMsgBadArgument));
    Strong<NSURL> url = LSAPIURLForPath(path);
    if (!url) return finish(nullptr, apiError(kLSAPIErrorClient, kMsgBadArgument));

    Strong<NSString> root = installedThemeRoot(themeId);
    if (!root) {
        Strong<NSString> folderName = LSSanitizedFileName(themeName);
        if (!folderName) folderName = LSSanitizedFileName(themeId);
        if (!folderName) return finish(nullptr, apiError(kLSAPIErrorClient, kMsgBadArgument));
        root = LSInstalledThemesPath()->stringByAppendingPathComponent(folderName);
        Strong<NSError> folderError;
        if (!LSEnsureDirectory(root, &folderError))
            return finish(nullptr, folderError ? folderError : apiError(kLSAPIErrorClient, kMsgNoFolder));
    }
    Strong<NSString> folder = root->stringByAppendingPathComponent("accessories");
    LSEnsureDirectory(folder);
    Strong<NSString> target = folder->stringByAppendingPathComponent(fileId->str() + ".lsa");

    NSURLSession::sharedSession()
        ->downloadTaskWithURL(url,
                              [finish, target](NSURL* location, NSURLResponse* response, NSError* error) {
                                  if (error) return finish(nullptr, error);
                                  if (!location) return finish(nullptr, apiError(kLSAPIErrorClient, kMsgDownloadFailed));
                                  NSInteger status = statusOf(response);
                                  if (!isSuccessStatus(status)) return finish(nullptr, statusError(status));
                                  NSFileManager* fm = NSFileManager::defaultManager();
                                  fm->removeItemAtPath(target);
                                  Strong<NSError> moveError;
                                  if (!fm->moveItemAtPath(location->path(), target, &moveError))
                                      return finish(nullptr, moveError);
                                  finish(target, nullptr);
                              })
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
        // An error page is a finished download too; it must not be installed.
        NSInteger status = statusOf(task->response().get());
        if (!isSuccessStatus(status)) return handlers.completion(nullptr, statusError(status));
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
            if (completion) completion(nullptr, apiError(kLSAPIErrorClient, kMsgIncompleteInfo));
            return;
        }
        Strong<NSURLSessionDownloadTask> task = self->downloadSession()->downloadTaskWithURL(url);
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

    Class meta = objc::object_getClass(cls);
    objc::class_addMethod(meta, SEL_("shared"), &Client_classShared);
    objc::class_addMethod(meta, SEL_("errorWithCode:message:"), &Client_classErrorWithCode);
}

namespace {

Strong<NSURLSessionConfiguration> sessionConfiguration() {
    Strong<NSURLSessionConfiguration> config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config->setTimeoutIntervalForRequest(LSAPIConfig::requestTimeout());
    config->setTimeoutIntervalForResource(LSAPIConfig::resourceTimeout());
    return config;
}

} // namespace

LSThemeAPIClient::LSThemeAPIClient() : m_session(NSURLSession::sessionWithConfiguration(sessionConfiguration())) {}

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
    if (!m_dlSession) m_dlSession = NSURLSession::sessionWithConfiguration(sessionConfiguration(), this, nullptr);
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
