#pragma once
// The client of the theme server: the theme list, download information and
// theme packages, a theme's current configuration, accessories, preview
// images and the device ban query. Where the server is and which paths it
// serves come from LSAPIConfig.
//
// Replies to the JSON requests are an envelope {"code", "msg", "data"};
// "code" 0 is success. Reply values are read through NSTyped: null or a value
// of the wrong type counts as missing, and a reply without an integer "code"
// (a JSON number with no fraction that fits an NSInteger; true, false, 0.5
// and 1e30 are none) is no envelope at all (kLSAPIErrorClient
// "服务器返回格式错误").
//
// Errors are in kLSAPIErrorDomain: kLSAPIErrorClient for the client's own
// failures, the HTTP status for HTTP failures, the server's "code" for
// refusals; the user info's kLSAPIErrorOriginKey says which of the three an
// error is, so that a server's code of -1 is not taken for the client's own
// failure. A server's message longer than kLSAPIMaxMessageLength characters
// is cut there. Transport errors of the URL loading system are passed on
// unchanged.
//
// A hostile server gets no more out of a request than its answer: every
// request runs on one of the client's own sessions with a deadline for the
// whole request and a cap on the decoded bytes of its reply (LSAPIConfig);
// a redirect is followed only within the scheme, host and port the request
// started at (LSAPIRedirectAllowed), and a refused one answers as an HTTP
// failure with the redirect's status; JSON requests advertise gzip only and
// downloads no encoding at all. A download replaces nothing until it is
// whole: its announced length, a package that opens as an archive, a
// preview that decodes as a picture; then it takes the old file's place in
// one rename.
//
// Completions run on background queues of the URL loading system, or at once
// on the caller's thread where an operation says so. Only download progress
// and the active-theme reload after a configuration change are moved to the
// main queue here; callers that touch views move there themselves.
//
// Every operation is sent through the runtime under the selector named with
// it, so that tests of the screens can replace it.

#include "platform/foundation/Foundation.h"
#include "platform/foundation/NSURLSession.h"

#include <functional>
#include <map>
#include <mutex>

/// Domain of the client's errors.
inline const char* const kLSAPIErrorDomain = "com.lustrine.api";

/// The client's own failures.
inline constexpr NSInteger kLSAPIErrorClient = -1;

/// User info key of the client's errors: kLSAPIErrorOriginClient,
/// kLSAPIErrorOriginHTTP or kLSAPIErrorOriginServer.
inline const char* const kLSAPIErrorOriginKey = "LSAPIErrorOrigin";
inline const char* const kLSAPIErrorOriginClient = "client";
inline const char* const kLSAPIErrorOriginHTTP = "http";
inline const char* const kLSAPIErrorOriginServer = "server";

/// Longest server message taken into an error, in characters.
inline constexpr NSUInteger kLSAPIMaxMessageLength = 200;
/// Longest theme name written at installation, in characters.
inline constexpr NSUInteger kLSAPIMaxNameLength = 64;

/// The origin an error of the client carries; nil for any other error.
NSString* LSAPIErrorOrigin(Arg<const NSError> error);

using LSAPIReplyCompletion = std::function<void(Arg<NSDictionary> reply, Arg<NSError> error)>;
using LSAPIListCompletion = std::function<void(Arg<NSArray> items, Arg<NSError> error)>;
using LSAPIChangedCompletion = std::function<void(BOOL changed, Arg<NSError> error)>;
using LSAPIBanCompletion = std::function<void(BOOL blocked, Arg<NSString> reason, Arg<NSError> error)>;
/// Share of a download done, 0 to 1.
using LSAPIProgressHandler = std::function<void(double progress)>;
/// A downloaded package: its temporary file, which the handler must move away
/// before it returns; exactly one of the two is nil.
using LSAPIFileCompletion = std::function<void(Arg<NSURL> location, Arg<NSError> error)>;
/// An installed theme: its folder and the configuration the server sent (nil
/// when none); on failure both are nil.
using LSAPIThemeDownloadCompletion = std::function<void(Arg<NSString> folder, Arg<NSDictionary> config, Arg<NSError> error)>;
/// A stored file; exactly one of the two is nil.
using LSAPIPathCompletion = std::function<void(Arg<NSString> path, Arg<NSError> error)>;

/// Where downloadAccessory stores an accessory of a theme (whether or not
/// it is there yet), found as the download finds it but creating nothing;
/// nil when the ids cannot name a file. The screens' "downloaded" test.
Strong<NSString> LSThemeAPIAccessoryPath(NSStringArg themeId, NSStringArg themeName, NSStringArg accessoryId);

class LSThemeAPIClient : public NSObject {
    OBJC_CLASS(LSThemeAPIClient)
public:
    /// Makes the plain session from LSAPIConfig's time-outs; the download
    /// session follows with the first package download. Screens use
    /// shared().
    LSThemeAPIClient();

    /// The one client of the process, made on first use (thread-safe). Also
    /// answered by the class method "shared".
    static LSThemeAPIClient* shared();

    /// An error of kLSAPIErrorDomain; a nil or empty message gives "未知错误".
    /// "errorWithCode:message:" (class method).
    static Strong<NSError> errorWithCode(NSInteger code, NSStringArg message);

    /// POSTs `body` as compact JSON to baseURL + `path`. The completion gets
    /// the reply object, or: the transport error; kLSAPIErrorClient
    /// "服务器返回格式错误" when a 2xx reply carries no JSON object; for any
    /// other status (a refused redirect too), an error with the status as
    /// code and the reply's "msg" (else "message") as message,
    /// "服务器错误 (<status>)" when it has neither. A body that is no JSON fails at once, on the caller's
    /// thread, with the serialisation error. "POST:body:completion:".
    void POST(NSStringArg path, Arg<NSDictionary> body, LSAPIReplyCompletion completion) {
        objc::msg<void(NSString*, NSDictionary*, LSAPIReplyCompletion)>(this, SEL_("POST:body:completion:"), str(path),
                                                                      body, std::move(completion));
    }

    /// The themes offered to `wxid` (nil sends ""): "data" of the reply when
    /// it is an array, else an empty list. Before the completion, the
    /// "weui_colors" of every listed theme and sub-theme are brought into the
    /// "info.json" of the installed copy, and the active theme is reloaded on
    /// the main queue when any changed. A refusal gives the server's code and
    /// "msg", or "查询失败". "fetchThemesForWxid:completion:".
    void fetchThemesForWxid(NSStringArg wxid, LSAPIListCompletion completion) {
        objc::msg<void(NSString*, LSAPIListCompletion)>(this, SEL_("fetchThemesForWxid:completion:"), str(wxid),
                                                        std::move(completion));
    }

    /// The download information ("data") of a theme or sub-theme. A refusal
    /// gives the server's code and "msg", or "获取下载信息失败"; a reply without
    /// an http or https "download_url" gives kLSAPIErrorClient "下载信息不完整";
    /// an unusable id gives kLSAPIErrorClient "参数无效" at once.
    /// "fetchDownloadInfoForThemeId:wxid:completion:".
    void fetchDownloadInfoForThemeId(NSStringArg themeId, NSStringArg wxid, LSAPIReplyCompletion completion) {
        objc::msg<void(NSString*, NSString*, LSAPIReplyCompletion)>(
            this, SEL_("fetchDownloadInfoForThemeId:wxid:completion:"), str(themeId), str(wxid),
            std::move(completion));
    }

    /// Downloads a package on the download session. Progress (when given)
    /// runs on the main queue and only when the server sends a length; the
    /// completion runs on the session's serial delegate queue. A reply whose
    /// status is not 2xx is an error with the status as code and
    /// "服务器错误 (<status>)", and no file; so is kLSAPIErrorClient "下载失败"
    /// for an empty body or one short of its announced length. "downloadPackageFromURL:progress:completion:".
    void downloadPackageFromURL(Arg<NSURL> url, LSAPIProgressHandler progress, LSAPIFileCompletion completion) {
        objc::msg<void(NSURL*, LSAPIProgressHandler, LSAPIFileCompletion)>(
            this, SEL_("downloadPackageFromURL:progress:completion:"), url, std::move(progress), std::move(completion));
    }

    /// Fetches the download information, downloads the package and installs
    /// it in its folder under the installed-themes folder: "theme.lsx",
    /// "info.json", "theme_config.json" when the server sent a configuration
    /// (an earlier one is removed when it sent none), then starts the
    /// preview download without waiting for it. A package that is no ZIP
    /// archive, or does not open as one, gives kLSAPIErrorClient "主题包无效"
    /// and changes nothing. The three files change together or not at all:
    /// any failure leaves the folder as it was, and removes a folder made
    /// for this download. The folder is the installed one of this theme id;
    /// else the one named by LSThemeFolderName of the theme's name (else of
    /// the id; neither gives "参数无效") when it is free, names the same id in
    /// its "info.json" or holds no theme; else the first free numbered form
    /// "<name>_2"… of it. The completion runs on the delegate queue.
    /// "downloadThemeWithId:wxid:progress:completion:".
    void downloadThemeWithId(NSStringArg themeId, NSStringArg wxid, LSAPIProgressHandler progress,
                             LSAPIThemeDownloadCompletion completion) {
        objc::msg<void(NSString*, NSString*, LSAPIProgressHandler, LSAPIThemeDownloadCompletion)>(
            this, SEL_("downloadThemeWithId:wxid:progress:completion:"), str(themeId), str(wxid),
            std::move(progress), std::move(completion));
    }

    /// Stores the preview of a theme as `folder`/preview.png: from
    /// `previewURL` when it is an http or https address, else from the
    /// server's preview path for the id. Only a whole reply with status 200
    /// that decodes as a picture replaces the file; every failure is silent. `done` (may be empty)
    /// learns on the session's queue whether the file was stored.
    /// "downloadPreviewForTheme:toDir:previewURL:" without `done`,
    /// "downloadPreviewForTheme:toDir:previewURL:completion:" with it.
    void downloadPreviewForTheme(NSStringArg themeId, NSStringArg folder, NSStringArg previewURL,
                                 std::function<void(BOOL stored)> done = {}) {
        objc::msg<void(NSString*, NSString*, NSString*, std::function<void(BOOL)>)>(
            this, SEL_("downloadPreviewForTheme:toDir:previewURL:completion:"), str(themeId), str(folder),
            str(previewURL), std::move(done));
    }

    /// Brings an installed downloaded theme up to the server's configuration:
    /// "data" replaces its "theme_config.json" and "weui_colors" its entry in
    /// "info.json" when they differ. Changed is YES only when a file was
    /// rewritten; the active theme is then reloaded on the main queue and the
    /// completion follows it there. An empty id answers (NO, nil) at once; an
    /// id of "." or ".." (NO, "参数无效") at once. Transport and HTTP errors,
    /// a reply that is no envelope and a refusal (its code and "msg", or
    /// "获取配置失败") are errors; a theme that is not installed, or is the
    /// built-in one, answers (NO, nil). A file that cannot be written stays
    /// as it was and its write error is answered: with NO, or with YES when
    /// the configuration was rewritten and only the colours failed. "fetchThemeConfigForId:completion:".
    void fetchThemeConfigForId(NSStringArg themeId, LSAPIChangedCompletion completion) {
        objc::msg<void(NSString*, LSAPIChangedCompletion)>(this, SEL_("fetchThemeConfigForId:completion:"),
                                                           str(themeId), std::move(completion));
    }

    /// A theme's accessories: "data" of a successful reply when it is an
    /// array. Only a transport error is an error; any other failure answers
    /// an empty list, and an empty or unusable id does so at once.
    /// "fetchAccessoriesForThemeId:completion:".
    void fetchAccessoriesForThemeId(NSStringArg themeId, LSAPIListCompletion completion) {
        objc::msg<void(NSString*, LSAPIListCompletion)>(this, SEL_("fetchAccessoriesForThemeId:completion:"),
                                                        str(themeId), std::move(completion));
    }

    /// Downloads one accessory into "accessories"/<id>.lsa of the theme's
    /// folder, chosen as a theme download chooses it (the installed theme's,
    /// else the one its name gives, never another theme's). An empty id, or
    /// one that is no safe file name as it is, gives "参数无效"; a reply whose
    /// status is not 2xx gives the status and "服务器错误 (<status>)" and
    /// stores nothing; an empty body, one short of its length, or one that
    /// is neither a picture nor a ZIP archive gives "下载失败". The file
    /// replaces an earlier one in one step; folders made for it go again
    /// when it cannot be stored.
    /// "downloadAccessory:themeId:themeName:completion:".
    void downloadAccessory(NSStringArg accessoryId, NSStringArg themeId, NSStringArg themeName,
                           LSAPIPathCompletion completion) {
        objc::msg<void(NSString*, NSString*, NSString*, LSAPIPathCompletion)>(
            this, SEL_("downloadAccessory:themeId:themeName:completion:"), str(accessoryId), str(themeId),
            str(themeName), std::move(completion));
    }

    /// The device ban query: "blocked" (missing is NO) and "reason" (nil
    /// unless text) of the reply, whatever its "code"; a failed POST gives
    /// (NO, nil, error). "checkBlacklistForWxid:deviceId:completion:".
    void checkBlacklistForWxid(NSStringArg wxid, NSStringArg deviceId, LSAPIBanCompletion completion) {
        objc::msg<void(NSString*, NSString*, LSAPIBanCompletion)>(this, SEL_("checkBlacklistForWxid:deviceId:completion:"),
                                                                  str(wxid), str(deviceId),
                                                                  std::move(completion));
    }

    /// The JSON requests' session: the lookup deadline.
    NSURLSession* session() const { return m_session.get(); }
    /// The preview downloads' session: the preview deadline.
    NSURLSession* previewSession() const { return m_previewSession.get(); }
    /// Session whose delegate is the client: package and accessory
    /// downloads, the resource deadline. Made with the first download (the
    /// session keeps its delegate, so a client that never downloads is not
    /// kept alive by it).
    NSURLSession* downloadSession();

    /// Package downloads whose handlers are still kept.
    size_t pendingDownloadCountForTesting() const;

private:
    friend struct LSThemeAPIClientDelegate;

    static Strong<NSString> str(NSStringArg s) { return s.isNil() ? nullptr : NSString::make(s.view()); }

    struct Handlers {
        LSAPIProgressHandler progress;
        LSAPIFileCompletion completion;
    };
    /// Keeps the handlers of a package download task until it ends.
    void registerDownloadTask(NSUInteger taskId, LSAPIProgressHandler progress, LSAPIFileCompletion completion);
    /// A copy of the progress handler of a task (empty when none).
    LSAPIProgressHandler progressHandler(NSUInteger taskId) const;
    /// Takes both handlers of a task out of the tables; false when none were kept.
    bool takeHandlers(NSUInteger taskId, Handlers* out);

    Strong<NSURLSession> m_session;
    Strong<NSURLSession> m_previewSession;
    Strong<NSURLSession> m_dlSession;
    mutable std::mutex m_mutex;
    /// Task identifier to handler. Written when a download starts, read and
    /// emptied on the delegate queue; m_mutex guards both and m_dlSession.
    std::map<NSUInteger, LSAPIProgressHandler> m_progressBlocks;
    std::map<NSUInteger, LSAPIFileCompletion> m_dlCompletionBlocks;
};
