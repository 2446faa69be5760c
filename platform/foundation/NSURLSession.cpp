// Requests, responses, configurations, sessions and tasks. The transfers
// themselves are in NSURLSessionTransfer.cpp.

#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/DispatchInternal.h"
#include "platform/foundation/NSURLSessionTransfer.h"
#include "platform/foundation/NSValue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <unordered_set>

namespace {

// One counter serves every session, so a task identifier is unique in the process and can key a
// session's m_liveTasks. Numbering starts at 1.
std::atomic<NSUInteger> g_nextTaskIdentifier{1};

// The size test must come first: std::equal is given only the start of b, so a shorter b would be
// read past its end. The casts keep bytes above 127 from reaching tolower as negative numbers,
// which is undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Supplies the localized description in LSURLError. A code without a case here still gets a text,
// the default one.
const char* descriptionForCode(NSInteger code) {
    switch (code) {
    case NSURLErrorCancelled: return "已取消";
    case NSURLErrorBadURL: return "URL 错误";
    case NSURLErrorTimedOut: return "请求超时。";
    case NSURLErrorUnsupportedURL: return "不支持的 URL";
    case NSURLErrorCannotFindHost: return "未能找到使用指定主机名的服务器。";
    case NSURLErrorCannotConnectToHost: return "未能连接到服务器。";
    case NSURLErrorNetworkConnectionLost: return "网络连接已中断。";
    case NSURLErrorHTTPTooManyRedirects: return "重定向次数过多";
    case NSURLErrorNotConnectedToInternet: return "似乎已断开与互联网的连接。";
    case NSURLErrorBadServerResponse: return "服务器响应错误";
    case NSURLErrorSecureConnectionFailed: return "发生了 SSL 错误，无法建立与该服务器的安全连接。";
    case NSURLErrorServerCertificateUntrusted: return "此服务器的证书无效。";
    case NSURLErrorCannotWriteToFile: return "无法写入文件";
    case NSURLErrorDataLengthExceedsMaximum: return "资源超过了最大大小。";
    default: return "未知错误";
    }
}

// Runs send at once or not at all, so callers may capture locals by reference. A null delegate, or
// one lacking the method, is skipped silently.
template <class Fn>
void sendIfResponds(NSObject* delegate, SEL sel, Fn&& send) {
    if (delegate && delegate->respondsToSelector(sel)) send();
}

} // namespace

// The failing URL is optional: without it the two URL keys are left out of the info dictionary,
// and the description is still there.
Strong<NSError> LSURLError(NSInteger code, const NSURL* failingURL) {
    auto info = NSMutableDictionary::dictionary();
    info->setObject(NSString::make(descriptionForCode(code)), NSLocalizedDescriptionKey);
    if (failingURL) {
        info->setObject(const_cast<NSURL*>(failingURL), NSURLErrorFailingURLErrorKey);
        if (failingURL->absoluteString()) info->setObject(failingURL->absoluteString(), NSURLErrorFailingURLStringErrorKey);
    }
    return NSError::errorWithDomain(NSURLErrorDomain, code, info);
}

// ---------------------------------------------------------------------------
// Requests

OBJC_CLASS_IMPL(NSURLRequest, NSObject) {}
OBJC_CLASS_IMPL(NSMutableURLRequest, NSURLRequest) {}

Strong<NSURLRequest> NSURLRequest::requestWithURL(Arg<NSURL> url) {
    auto r = objc::make<NSURLRequest>();
    r->m_url = url;
    return r;
}

Strong<NSURLRequest> NSURLRequest::requestWithURL(Arg<NSURL> url, NSURLRequestCachePolicy policy, NSTimeInterval timeout) {
    auto r = requestWithURL(url);
    r->m_cachePolicy = policy;
    r->m_timeout = timeout;
    // Marks the timeout as explicitly given, which the value alone could not show if it happened
    // to equal the default.
    r->m_timeoutSet = true;
    return r;
}

// Names keep the spelling they were set with, so the lookup compares them one by one instead of
// using the map's own key search. Nil when no name matches.
Strong<NSString> NSURLRequest::valueForHTTPHeaderField(NSStringArg field) const {
    for (auto& [name, value] : m_headers)
        if (equalsIgnoringCase(name, field.view())) return NSString::make(value);
    return nullptr;
}

// Both copyRequest and mutableCopyOf rely on this list. A field added to the request must be added
// here too, or tasks, which work on a copy, would lose it.
void NSURLRequest::copyFrom(const NSURLRequest& other) {
    m_url = other.m_url;
    m_method = other.m_method;
    m_body = other.m_body;
    m_headers = other.m_headers;
    m_timeout = other.m_timeout;
    m_timeoutSet = other.m_timeoutSet;
    m_cachePolicy = other.m_cachePolicy;
}

// The copy is made as a plain NSURLRequest whatever the class of this object, so a task does not
// end up holding something its caller can still edit.
Strong<NSObject> NSURLRequest::copyRequest() const {
    auto r = objc::make<NSURLRequest>();
    r->copyFrom(*this);
    return r;
}

Strong<NSMutableURLRequest> NSMutableURLRequest::requestWithURL(Arg<NSURL> url) {
    auto r = objc::make<NSMutableURLRequest>();
    r->m_url = url;
    return r;
}

Strong<NSMutableURLRequest> NSMutableURLRequest::requestWithURL(Arg<NSURL> url, NSURLRequestCachePolicy policy,
                                                                NSTimeInterval timeout) {
    auto r = requestWithURL(url);
    r->m_cachePolicy = policy;
    r->setTimeoutInterval(timeout);
    return r;
}

// A null request gives a fresh, empty mutable request, not nil.
Strong<NSMutableURLRequest> NSMutableURLRequest::mutableCopyOf(const NSURLRequest* request) {
    auto r = objc::make<NSMutableURLRequest>();
    if (request) r->copyFrom(*request);
    return r;
}

void NSMutableURLRequest::setValue(NSStringArg value, NSStringArg field) {
    // Erasing every spelling first keeps one entry per header: setting "content-type" and then
    // "Content-Type" leaves only the second. It also means a nil value simply removes the header.
    std::erase_if(m_headers, [&](const auto& kv) { return equalsIgnoringCase(kv.first, field.view()); });
    if (!value.isNil()) m_headers[field.str()] = value.str();
}

// Joins values in one entry: adding "a" and then "b" for the same name gives "a, b", stored under
// the spelling used first. Without an existing entry this acts as a plain set.
void NSMutableURLRequest::addValue(NSStringArg value, NSStringArg field) {
    for (auto& [name, existing] : m_headers) {
        if (!equalsIgnoringCase(name, field.view())) continue;
        existing += ", ";
        existing += value.view();
        return;
    }
    m_headers[field.str()] = value.str();
}

// ---------------------------------------------------------------------------
// Responses

OBJC_CLASS_IMPL(NSURLResponse, NSObject) {}
OBJC_CLASS_IMPL(NSHTTPURLResponse, NSURLResponse) {}

Strong<NSString> NSURLResponse::suggestedFilename() const {
    Strong<NSString> name = m_url ? m_url->lastPathComponent() : nullptr;
    // A URL without a usable last component, such as one that is only "/", falls back to a fixed
    // name, so callers get a non-empty string.
    if (!name || name->length() == 0 || name->isEqualToString("/")) return NSString::make("Unknown");
    return name;
}

// Dictionary keys may be of another class than NSString; such entries are passed over. The first
// name that matches without regard to case wins.
Strong<NSString> NSHTTPURLResponse::valueForHTTPHeaderField(NSStringArg field) const {
    if (!m_headers) return nullptr;
    for (const auto& entry : *m_headers) {
        auto* key = objc::as<NSString>(entry.key.get());
        if (key && equalsIgnoringCase(key->view(), field.view())) return Strong<NSString>(objc::as<NSString>(entry.value.get()));
    }
    return nullptr;
}

// Exact codes are tried first, then the hundred they belong to: 404 gives "not found", 418 gives
// "client error", and 100 or 600 falls through both to "unknown".
Strong<NSString> NSHTTPURLResponse::localizedStringForStatusCode(NSInteger code) {
    switch (code) {
    case 200: return NSString::make("no error");
    case 201: return NSString::make("created");
    case 204: return NSString::make("no content");
    case 301: return NSString::make("moved permanently");
    case 302: return NSString::make("found");
    case 304: return NSString::make("not modified");
    case 400: return NSString::make("bad request");
    case 401: return NSString::make("unauthorized");
    case 403: return NSString::make("forbidden");
    case 404: return NSString::make("not found");
    case 500: return NSString::make("internal server error");
    case 502: return NSString::make("bad gateway");
    case 503: return NSString::make("service unavailable");
    default: break;
    }
    if (code >= 200 && code < 300) return NSString::make("success");
    if (code >= 300 && code < 400) return NSString::make("redirected");
    if (code >= 400 && code < 500) return NSString::make("client error");
    if (code >= 500 && code < 600) return NSString::make("server error");
    return NSString::make("unknown");
}

// ---------------------------------------------------------------------------
// Configurations

OBJC_CLASS_IMPL(NSURLSessionConfiguration, NSObject) {}

Strong<NSURLSessionConfiguration> NSURLSessionConfiguration::defaultSessionConfiguration() {
    return objc::make<NSURLSessionConfiguration>();
}

Strong<NSURLSessionConfiguration> NSURLSessionConfiguration::ephemeralSessionConfiguration() {
    auto c = objc::make<NSURLSessionConfiguration>();
    c->m_ephemeral = true;
    return c;
}

// A session keeps this copy, so later changes to the caller's configuration do not reach it. A new
// setting must be copied here or sessions will run with its default.
Strong<NSURLSessionConfiguration> NSURLSessionConfiguration::copyConfiguration() const {
    auto c = objc::make<NSURLSessionConfiguration>();
    c->m_requestTimeout = m_requestTimeout;
    c->m_resourceTimeout = m_resourceTimeout;
    c->m_maxPerHost = m_maxPerHost;
    c->m_cachePolicy = m_cachePolicy;
    c->m_additionalHeaders = m_additionalHeaders ? NSDictionary::dictionaryWithDictionary(m_additionalHeaders) : nullptr;
    c->m_ephemeral = m_ephemeral;
    return c;
}

// ---------------------------------------------------------------------------
// Tasks

OBJC_CLASS_IMPL(NSURLSessionTask, NSObject) {}
OBJC_CLASS_IMPL(NSURLSessionDataTask, NSURLSessionTask) {}
OBJC_CLASS_IMPL(NSURLSessionDownloadTask, NSURLSessionTask) {}

// Called by makeTask before the task is handed out, so no lock is taken. The request is copied, so
// edits the caller makes to a mutable request afterwards have no effect on the task.
void NSURLSessionTask::setupTask(NSURLSession* session, NSURLRequest* request, Kind kind) {
    m_identifier = g_nextTaskIdentifier.fetch_add(1);
    m_session = session;
    m_request = request ? objc::as<NSURLRequest>(request->copyRequest()) : nullptr;
    m_kind = kind;
}

// Answers the original request until setCurrentRequest has stored another. The strong reference is
// taken under the lock, so the result stays valid if another thread replaces the field.
Strong<NSURLRequest> NSURLSessionTask::currentRequest() const {
    std::lock_guard lock(m_mutex);
    return m_currentRequest ? m_currentRequest : m_request;
}

void NSURLSessionTask::setCurrentRequest(Strong<NSURLRequest> request) {
    std::lock_guard lock(m_mutex);
    m_currentRequest = std::move(request);
}

Strong<NSURLResponse> NSURLSessionTask::response() const {
    std::lock_guard lock(m_mutex);
    return m_response;
}

Strong<NSError> NSURLSessionTask::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

// Stores a response before the task ends. finish() overwrites it only when it is given a response
// of its own.
void NSURLSessionTask::setResponse(Strong<NSURLResponse> response) {
    std::lock_guard lock(m_mutex);
    m_response = std::move(response);
}

namespace {

/// Tasks whose transfer the lockstep clock waits for, from their start until
/// their completion is queued.
struct LockstepTransfers {
    std::mutex mutex;
    // The pointers serve as identities and are not followed, so the set keeps no task alive.
    // finish() removes a task's entry while the task still exists.
    std::unordered_set<const NSURLSessionTask*> running;
};

LockstepTransfers& lockstepTransfers() {
    // Allocated once and never deleted, so threads still running while the process exits do not
    // find it destroyed.
    static auto* t = new LockstepTransfers();
    return *t;
}

void lockstepTransferStarted(const NSURLSessionTask* task) {
    if (!lsdispatch::lockstep()) return;
    LockstepTransfers& t = lockstepTransfers();
    std::lock_guard lock(t.mutex);
    // Only a first insertion counts, so a task adds at most one piece of outside work. The call is
    // made under the lock: otherwise lockstepTransferEnded could erase the entry and call
    // endOutsideWork before this begin.
    if (t.running.insert(task).second) lsdispatch::beginOutsideWork();
}

void lockstepTransferEnded(const NSURLSessionTask* task) {
    LockstepTransfers& t = lockstepTransfers();
    {
        std::lock_guard lock(t.mutex);
        // No entry means that begin was not called for this task: lockstep was off, or the task
        // was cancelled without being resumed. Returning here keeps the begin and end calls
        // balanced.
        if (t.running.erase(task) == 0) return;
    }
    lsdispatch::endOutsideWork();
}

} // namespace

void NSURLSessionTask::resume() {
    // Only the first call starts the task. Later calls do nothing, and neither does a resume after
    // cancel() has claimed the flag.
    if (m_started.exchange(true)) return;
    // Counted before anything below can end the task, since finish() takes the count back.
    lockstepTransferStarted(this);
    m_state = NSURLSessionTaskStateRunning;
    // Must precede both finish() and the transfer. If taskEnded ran first, the entry added
    // afterwards would stay in m_liveTasks and an invalidated session would keep its delegate.
    m_session->taskStarted(this);
    NSURL* url = m_request ? m_request->URL() : nullptr;
    NSString* scheme = url ? url->scheme() : nullptr;
    // A missing request, URL or scheme ends here as well as schemes such as "file"; "HTTPS"
    // passes. The failure goes through finish(), so it is reported on the delegate queue like
    // other completions, not from inside resume().
    if (!scheme || !(scheme->caseInsensitiveCompare("http") == NSOrderedSame ||
                     scheme->caseInsensitiveCompare("https") == NSOrderedSame)) {
        finish(nullptr, nullptr, "", LSURLError(NSURLErrorUnsupportedURL, url));
        return;
    }
    LSURLStartTransfer(this);
}

void NSURLSessionTask::cancel() {
    // Does nothing once the task has finished or a cancel was already requested.
    if (m_finished.load() || m_cancelRequested.exchange(true)) return;
    m_state = NSURLSessionTaskStateCanceling;
    // Setting m_started both tells whether resume() ran and blocks a later one. A task that was
    // not started has no transfer to end it, so it is registered and finished here, and its
    // handler or delegate still hears of the cancellation.
    if (!m_started.exchange(true)) {
        // Never resumed: it ends at once.
        m_session->taskStarted(this);
        finish(nullptr, nullptr, "", LSURLError(NSURLErrorCancelled, m_request ? m_request->URL() : nullptr));
        return;
    }
    // A started task is not finished here: the request is recorded in m_cancelRequested and the
    // transfers are woken.
    LSURLWakeTransfers();
}

// Ends the task once, whichever path gets here first: a failed start, a cancel or the transfer.
// State, response and error are set on the calling thread; handlers and delegate messages run
// later on the session's delegate queue.
void NSURLSessionTask::finish(Strong<NSURLResponse> response, Strong<NSData> data, const std::string& downloadedFile,
                              Strong<NSError> error) {
    // A later caller loses and reports nothing. Its downloaded file would have no receiver, so it
    // is deleted; the error_code overload keeps a failed removal from throwing.
    if (m_finished.exchange(true)) {
        if (!downloadedFile.empty()) {
            std::error_code ec;
            std::filesystem::remove(downloadedFile, ec);
        }
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // A null response leaves one stored earlier by setResponse in place, so a task that fails
        // midway still shows what the server answered. The error is always assigned, null meaning
        // success.
        if (response) m_response = response;
        m_error = error;
    }
    m_state = NSURLSessionTaskStateCompleted;
    // The queued block owns this reference, so the task outlives callers that drop theirs before
    // the queue gets to it.
    Strong<NSURLSessionTask> self(this);
    NSOperationQueue* queue = m_session->delegateQueue();
    queue->addOperationWithBlock([self, response, data, downloadedFile, error] {
        NSURLSession* session = self->m_session.get();
        // A raw pointer is enough: this task stays in m_liveTasks until taskEnded at the end of
        // the block, and the session does not let go of its delegate before that.
        NSObject* delegate = session->delegate();
        if (self->m_kind == Kind::Download) {
            // A download succeeds only with no error and a file to show. The handler, if set,
            // replaces the delegate message; in the other cases it gets a nil location with the
            // response and error as they are.
            if (!error && !downloadedFile.empty()) {
                auto location = NSURL::fileURLWithPath(downloadedFile);
                if (self->m_downloadHandler) {
                    self->m_downloadHandler(location, response, nullptr);
                } else {
                    sendIfResponds(delegate, SEL_("URLSession:downloadTask:didFinishDownloadingToURL:"), [&] {
                        objc::send<void>(delegate, SEL_("URLSession:downloadTask:didFinishDownloadingToURL:"), session,
                                         self.get(), location.get());
                    });
                }
                // The file lives only as long as the callback: it is the
                // receiver's job to move it away.
                std::error_code ec;
                // If the receiver has moved the file there is nothing left to remove, and the
                // result in ec is ignored.
                std::filesystem::remove(downloadedFile, ec);
            } else if (self->m_downloadHandler) {
                self->m_downloadHandler(nullptr, response, error);
            }
        } else if (self->m_dataHandler) {
            // On success the handler gets a data object even for an empty body, such as that of a
            // 204 answer. On failure both data and response are nil, though response() on the task
            // may still have one.
            Strong<NSData> body = error ? nullptr : (data ? data : NSData::data());
            self->m_dataHandler(body, error ? nullptr : response.get(), error);
        }
        // The delegate hears of completion only for tasks without a handler, and after the
        // download message above. The test has to come before the handlers are cleared below.
        if (!self->hasHandler()) {
            sendIfResponds(delegate, SEL_("URLSession:task:didCompleteWithError:"), [&] {
                objc::send<void>(delegate, SEL_("URLSession:task:didCompleteWithError:"), session, self.get(),
                                 error.get());
            });
        }
        // Handlers may hold their callers' objects: let go of them now.
        self->m_dataHandler = nullptr;
        self->m_downloadHandler = nullptr;
        // Kept last, because it may release the delegate used above.
        session->taskEnded(self.get());
    });
    // The completion is queued, where the clock's wait sees it.
    lockstepTransferEnded(this);
}

// ---------------------------------------------------------------------------
// Sessions

OBJC_CLASS_IMPL(NSURLSession, NSObject) {}

NSURLSession* NSURLSession::sharedSession() {
    static NSURLSession* shared = [] {
        Strong<NSURLSession> s = sessionWithConfiguration(NSURLSessionConfiguration::defaultSessionConfiguration());
        // The leaked reference and makeImmortal keep the shared session alive for the whole
        // process, so callers can hold the raw pointer.
        NSURLSession* raw = s.leak();
        raw->makeImmortal();
        return raw;
    }();
    return shared;
}

Strong<NSURLSession> NSURLSession::sessionWithConfiguration(Arg<const NSURLSessionConfiguration> configuration) {
    return sessionWithConfiguration(configuration, nullptr, nullptr);
}

// The configuration is copied, a null one means the defaults, and without a queue the session
// makes its own serial one, so its callbacks run one at a time.
Strong<NSURLSession> NSURLSession::sessionWithConfiguration(Arg<const NSURLSessionConfiguration> configuration,
                                                            Arg<NSObject> delegate, NSOperationQueue* delegateQueue) {
    auto s = objc::make<NSURLSession>();
    s->m_configuration = configuration ? configuration->copyConfiguration()
                                       : NSURLSessionConfiguration::defaultSessionConfiguration();
    s->m_delegate = delegate;
    s->m_delegateQueue = delegateQueue ? Strong<NSOperationQueue>(delegateQueue)
                                       : NSOperationQueue::serialQueue("NSURLSession delegate queue");
    return s;
}

// The task is not yet registered with the session; that happens in resume() or cancel(). Until
// then invalidating the session neither cancels it nor waits for it.
template <class T>
Strong<T> NSURLSession::makeTask(NSURLRequest* request, NSURLSessionTask::Kind kind) {
    auto task = objc::make<T>();
    task->setupTask(this, request, kind);
    return task;
}

Strong<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(Arg<NSURLRequest> request) {
    return makeTask<NSURLSessionDataTask>(request, NSURLSessionTask::Kind::Data);
}

Strong<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(Arg<NSURLRequest> request, NSURLSessionDataHandler completion) {
    auto task = dataTaskWithRequest(request);
    // Set before the caller has the task and can resume it, so finish() cannot miss it. With a
    // handler the task sends no completion message to the delegate.
    task->setDataHandler(std::move(completion));
    return task;
}

Strong<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(Arg<NSURL> url) {
    return dataTaskWithRequest(NSURLRequest::requestWithURL(url));
}

Strong<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(Arg<NSURL> url, NSURLSessionDataHandler completion) {
    return dataTaskWithRequest(NSURLRequest::requestWithURL(url), std::move(completion));
}

Strong<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(Arg<NSURLRequest> request) {
    return makeTask<NSURLSessionDownloadTask>(request, NSURLSessionTask::Kind::Download);
}

// The file passed to the handler is deleted as soon as the handler returns, so it must be moved or
// read within the call.
Strong<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(Arg<NSURLRequest> request,
                                                                       NSURLSessionDownloadHandler completion) {
    auto task = downloadTaskWithRequest(request);
    task->setDownloadHandler(std::move(completion));
    return task;
}

Strong<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithURL(Arg<NSURL> url) {
    return downloadTaskWithRequest(NSURLRequest::requestWithURL(url));
}

Strong<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithURL(Arg<NSURL> url, NSURLSessionDownloadHandler completion) {
    return downloadTaskWithRequest(NSURLRequest::requestWithURL(url), std::move(completion));
}

// The map holds weak references: it lets the session find running tasks without keeping them
// alive.
void NSURLSession::taskStarted(NSURLSessionTask* task) {
    std::lock_guard lock(m_mutex);
    m_liveTasks[task->taskIdentifier()] = task;
}

// The inner scope gives up the lock before releaseDelegateIfDone, which takes m_mutex itself.
void NSURLSession::taskEnded(NSURLSessionTask* task) {
    {
        std::lock_guard lock(m_mutex);
        m_liveTasks.erase(task->taskIdentifier());
    }
    releaseDelegateIfDone();
}

// Called after each change that could meet the condition, since invalidation and the last task's
// end may come in either order. With two live tasks at invalidation, the first taskEnded leaves
// one and does nothing; the second leaves none and drops the delegate.
void NSURLSession::releaseDelegateIfDone() {
    // Declared before the lock so that it is destroyed after it. The delegate's destruction can
    // run foreign code, which could call back into the session and block on m_mutex.
    Strong<NSObject> doomed;
    std::lock_guard lock(m_mutex);
    if (m_invalidated && m_liveTasks.empty()) doomed = std::move(m_delegate);
}

void NSURLSession::invalidateAndCancel() {
    // Strong references are gathered under the lock and cancelled after it, because cancel() can
    // lead to code that takes m_mutex. An entry whose task is already going away fails to lock and
    // is skipped.
    std::vector<Strong<NSURLSessionTask>> tasks;
    {
        std::lock_guard lock(m_mutex);
        m_invalidated = true;
        for (auto& [id, weak] : m_liveTasks)
            if (auto t = weak.lock()) tasks.push_back(t);
    }
    for (auto& t : tasks) t->cancel();
    // Covers a session with no live tasks. Otherwise the delegate stays until the cancelled tasks
    // have delivered their completions.
    releaseDelegateIfDone();
}

// Running tasks are left to complete normally; the last one's taskEnded then releases the
// delegate. With none running it is released right here.
void NSURLSession::finishTasksAndInvalidate() {
    {
        std::lock_guard lock(m_mutex);
        m_invalidated = true;
    }
    releaseDelegateIfDone();
}
