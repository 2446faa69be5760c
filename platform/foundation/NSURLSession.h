#pragma once
// The URL loading system: requests, responses, session configurations,
// sessions and their data and download tasks, over libcurl (real HTTP and
// HTTPS with the system's certificate authorities; redirects followed, up to
// 16, each one first offered to the delegate).
//
// Transfers run on one network thread. Every callback (completion handlers
// and delegate messages) runs on the session's delegate queue, a serial
// background operation queue unless the caller passed another one, never on
// the main thread unless the caller asked for the main queue; callers that
// touch views move to the main queue themselves, as with the real system.
//
// Delegate messages are sent through the runtime, only when the delegate
// responds to them. Their argument types (register the implementations with
// exactly these):
//   URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:
//       void (id self, SEL, NSURLSession*, NSURLSessionDownloadTask*, int64_t, int64_t, int64_t)
//       expected is NSURLSessionTransferSizeUnknown (-1) without a usable Content-Length
//   URLSession:downloadTask:didFinishDownloadingToURL:
//       void (id self, SEL, NSURLSession*, NSURLSessionDownloadTask*, NSURL*)
//       the file is removed as soon as this returns: move it away inside
//   URLSession:dataTask:didReceiveData:
//       void (id self, SEL, NSURLSession*, NSURLSessionDataTask*, NSData*)
//   URLSession:task:didCompleteWithError:
//       void (id self, SEL, NSURLSession*, NSURLSessionTask*, NSError*)
//   URLSession:task:willPerformHTTPRedirection:newRequest:completionHandler:
//       void (id self, SEL, NSURLSession*, NSURLSessionTask*, NSHTTPURLResponse*, NSURLRequest*,
//             NSURLSessionRedirectHandler)
//       sent for every redirect (301, 302, 303, 307, 308 with a Location),
//       also for tasks made with a completion handler. The handler (once, on
//       any thread, at once or later) takes the request to follow: the one
//       offered, another, or nil to refuse, which ends the task with the
//       redirect's response and an empty body. Without the message every
//       redirect to http or https is followed. The offered request is the
//       current one at the new URL; after a 301 or 302 of a POST, and a 303 of
//       anything but HEAD, it is a GET without a body, as the system makes it.
// A task made with a completion handler reports through the handler instead
// of the other messages.
//
// Content encodings: unless the request sets its own "Accept-Encoding", every
// encoding that libcurl decodes is advertised; a request's own field is what
// is advertised and decoded ("identity": nothing is decoded). Bodies always
// arrive decoded.
//
// Transport failures are NSErrors in NSURLErrorDomain with the system's codes
// and Chinese descriptions; an HTTP error status (404, 500) is a response, not
// an error. There is no URL cache: every request goes to the network, whatever
// its cache policy.

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSOperation.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

using NSTimeInterval = double;

/// Codes of NSURLErrorDomain.
enum : NSInteger {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorNotConnectedToInternet = -1009,
    NSURLErrorBadServerResponse = -1011,
    NSURLErrorDataLengthExceedsMaximum = -1103,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateUntrusted = -1202,
    NSURLErrorCannotWriteToFile = -3003,
};

inline constexpr int64_t NSURLSessionTransferSizeUnknown = -1;
inline constexpr int64_t NSURLResponseUnknownLength = -1;

enum NSURLRequestCachePolicy : NSUInteger {
    NSURLRequestUseProtocolCachePolicy = 0,
    NSURLRequestReloadIgnoringLocalCacheData = 1,
    NSURLRequestReturnCacheDataElseLoad = 2,
    NSURLRequestReturnCacheDataDontLoad = 3,
    NSURLRequestReloadIgnoringLocalAndRemoteCacheData = 4,
    NSURLRequestReloadRevalidatingCacheData = 5,
};

/// A request: URL, method, headers, body, time-out and cache policy.
class NSURLRequest : public NSObject {
    OBJC_CLASS(NSURLRequest)
public:
    NSURLRequest() = default;
    static Strong<NSURLRequest> requestWithURL(Arg<NSURL> url);
    static Strong<NSURLRequest> requestWithURL(Arg<NSURL> url, NSURLRequestCachePolicy policy, NSTimeInterval timeout);

    NSURL* URL() const { return m_url.get(); }
    /// "GET" unless set.
    NSString* HTTPMethod() const { return m_method.get(); }
    NSData* HTTPBody() const { return m_body.get(); }
    /// Header fields as set, keys as written.
    const std::map<std::string, std::string>& allHTTPHeaderFields() const { return m_headers; }
    /// Case-insensitive; nil when absent.
    Strong<NSString> valueForHTTPHeaderField(NSStringArg field) const;
    /// 60 s unless set. A time-out set on the request wins over the session's
    /// request time-out; otherwise the session's applies.
    NSTimeInterval timeoutInterval() const { return m_timeout; }
    bool hasExplicitTimeout() const { return m_timeoutSet; }
    NSURLRequestCachePolicy cachePolicy() const { return m_cachePolicy; }

    Strong<NSObject> copyRequest() const;

protected:
    void copyFrom(const NSURLRequest& other);

    Strong<NSURL> m_url;
    Strong<NSString> m_method = NSString::make("GET");
    Strong<NSData> m_body;
    std::map<std::string, std::string> m_headers;
    NSTimeInterval m_timeout = 60.0;
    bool m_timeoutSet = false;
    NSURLRequestCachePolicy m_cachePolicy = NSURLRequestUseProtocolCachePolicy;
};

class NSMutableURLRequest : public NSURLRequest {
    OBJC_CLASS(NSMutableURLRequest)
public:
    NSMutableURLRequest() = default;
    static Strong<NSMutableURLRequest> requestWithURL(Arg<NSURL> url);
    static Strong<NSMutableURLRequest> requestWithURL(Arg<NSURL> url, NSURLRequestCachePolicy policy, NSTimeInterval timeout);
    static Strong<NSMutableURLRequest> mutableCopyOf(const NSURLRequest* request);

    void setURL(Arg<NSURL> url) { m_url = url; }
    void setHTTPMethod(NSStringArg method) { m_method = NSString::make(method.view()); }
    void setHTTPBody(Arg<NSData> body) { m_body = body; }
    /// Replaces the field (matched case-insensitively); nil removes it.
    void setValue(NSStringArg value, NSStringArg field);
    /// Appends ", value" to an existing field.
    void addValue(NSStringArg value, NSStringArg field);
    void setTimeoutInterval(NSTimeInterval t) {
        m_timeout = t;
        m_timeoutSet = true;
    }
    void setCachePolicy(NSURLRequestCachePolicy p) { m_cachePolicy = p; }
};

class NSURLResponse : public NSObject {
    OBJC_CLASS(NSURLResponse)
public:
    NSURLResponse() = default;
    NSURL* URL() const { return m_url.get(); }
    /// The Content-Type without parameters, lower case; nil when absent.
    NSString* MIMEType() const { return m_mimeType.get(); }
    /// The charset parameter of the Content-Type; nil when absent.
    NSString* textEncodingName() const { return m_textEncoding.get(); }
    /// Content-Length, or NSURLResponseUnknownLength.
    int64_t expectedContentLength() const { return m_expectedLength; }
    Strong<NSString> suggestedFilename() const;

protected:
    friend class LSURLTransfer;
    Strong<NSURL> m_url;
    Strong<NSString> m_mimeType;
    Strong<NSString> m_textEncoding;
    int64_t m_expectedLength = NSURLResponseUnknownLength;
};

class NSHTTPURLResponse : public NSURLResponse {
    OBJC_CLASS(NSHTTPURLResponse)
public:
    NSHTTPURLResponse() = default;
    NSInteger statusCode() const { return m_statusCode; }
    /// Header names in canonical capitalisation ("Content-Type"); repeated
    /// fields are joined with ", ".
    NSDictionary* allHeaderFields() const { return m_headers.get(); }
    /// Case-insensitive; nil when absent.
    Strong<NSString> valueForHTTPHeaderField(NSStringArg field) const;
    static Strong<NSString> localizedStringForStatusCode(NSInteger code);

private:
    friend class LSURLTransfer;
    NSInteger m_statusCode = 0;
    Strong<NSDictionary> m_headers;
};

class NSURLSessionConfiguration : public NSObject {
    OBJC_CLASS(NSURLSessionConfiguration)
public:
    NSURLSessionConfiguration() = default;
    static Strong<NSURLSessionConfiguration> defaultSessionConfiguration();
    /// The same settings; this system keeps no cache or cookies either way.
    static Strong<NSURLSessionConfiguration> ephemeralSessionConfiguration();
    Strong<NSURLSessionConfiguration> copyConfiguration() const;

    /// Longest wait for data, in seconds (60 by default).
    NSTimeInterval timeoutIntervalForRequest() const { return m_requestTimeout; }
    void setTimeoutIntervalForRequest(NSTimeInterval t) { m_requestTimeout = t; }
    /// Longest a whole transfer may take, from resume to the end, redirects
    /// and the wait for a free connection included (7 days by default).
    NSTimeInterval timeoutIntervalForResource() const { return m_resourceTimeout; }
    void setTimeoutIntervalForResource(NSTimeInterval t) { m_resourceTimeout = t; }
    /// Transfers to one host that run at once (4 by default); more wait.
    NSInteger HTTPMaximumConnectionsPerHost() const { return m_maxPerHost; }
    void setHTTPMaximumConnectionsPerHost(NSInteger n) { m_maxPerHost = n; }
    NSURLRequestCachePolicy requestCachePolicy() const { return m_cachePolicy; }
    void setRequestCachePolicy(NSURLRequestCachePolicy p) { m_cachePolicy = p; }
    /// Header fields sent with every request (a request's own fields win).
    NSDictionary* HTTPAdditionalHeaders() const { return m_additionalHeaders.get(); }
    void setHTTPAdditionalHeaders(Arg<NSDictionary> headers) { m_additionalHeaders = headers; }
    bool isEphemeral() const { return m_ephemeral; }

private:
    NSTimeInterval m_requestTimeout = 60.0;
    NSTimeInterval m_resourceTimeout = 604800.0;
    NSInteger m_maxPerHost = 4;
    NSURLRequestCachePolicy m_cachePolicy = NSURLRequestUseProtocolCachePolicy;
    Strong<NSDictionary> m_additionalHeaders;
    bool m_ephemeral = false;
};

class NSURLSession;

enum NSURLSessionTaskState : NSInteger {
    NSURLSessionTaskStateRunning = 0,
    NSURLSessionTaskStateSuspended = 1,
    NSURLSessionTaskStateCanceling = 2,
    NSURLSessionTaskStateCompleted = 3,
};

/// The answer to a redirect: the request to follow, or nil to refuse it.
using NSURLSessionRedirectHandler = std::function<void(NSURLRequest* request)>;
using NSURLSessionDataHandler = std::function<void(NSData* data, NSURLResponse* response, NSError* error)>;
using NSURLSessionDownloadHandler = std::function<void(NSURL* location, NSURLResponse* response, NSError* error)>;

class NSURLSessionTask : public NSObject {
    OBJC_CLASS(NSURLSessionTask)
public:
    NSURLSessionTask() = default;

    /// Unique within the process (and so within its session).
    NSUInteger taskIdentifier() const { return m_identifier; }
    NSURLSessionTaskState state() const { return m_state.load(); }
    /// Starts a new task; no effect afterwards.
    void resume();
    /// Ends the task with NSURLErrorCancelled unless it already ended.
    void cancel();
    NSURLRequest* originalRequest() const { return m_request.get(); }
    /// The request being loaded: the original one until a redirect is followed.
    Strong<NSURLRequest> currentRequest() const;
    /// Nil until the response headers have arrived.
    Strong<NSURLResponse> response() const;
    /// Nil unless the task ended with an error.
    Strong<NSError> error() const;
    int64_t countOfBytesReceived() const { return m_bytesReceived.load(); }
    int64_t countOfBytesExpectedToReceive() const { return m_bytesExpected.load(); }
    int64_t countOfBytesSent() const { return m_bytesSent.load(); }
    NSURLSession* session() const { return m_session.get(); }
    float priority() const { return m_priority; }
    void setPriority(float p) { m_priority = p; }
    /// This platform's own addition, set before resume: the most body bytes,
    /// counted after content decoding, that one response may bring. A
    /// response that announces more, or brings more, stops the transfer at
    /// once and ends the task with NSURLErrorDataLengthExceedsMaximum, so a
    /// hostile server costs at most this much memory or disk. 0: no cap.
    void setMaximumBytesToReceive(int64_t bytes) { m_maxBytes = bytes; }
    int64_t maximumBytesToReceive() const { return m_maxBytes; }

    /// Task internals, used by the session and the transfer engine.
    enum class Kind { Data, Download };
    Kind kind() const { return m_kind; }
    void setupTask(NSURLSession* session, NSURLRequest* request, Kind kind);
    void setDataHandler(NSURLSessionDataHandler h) { m_dataHandler = std::move(h); }
    void setDownloadHandler(NSURLSessionDownloadHandler h) { m_downloadHandler = std::move(h); }
    bool hasHandler() const { return m_dataHandler || m_downloadHandler; }
    /// Reports the end on the delegate queue: state, error and callbacks.
    void finish(Strong<NSURLResponse> response, Strong<NSData> data, const std::string& downloadedFile,
                Strong<NSError> error);
    void setResponse(Strong<NSURLResponse> response);
    void addReceived(int64_t n) { m_bytesReceived += n; }
    /// A followed redirect: the new request, and the count starts again.
    void setCurrentRequest(Strong<NSURLRequest> request);
    void resetReceived() {
        m_bytesReceived = 0;
        m_bytesExpected = NSURLSessionTransferSizeUnknown;
    }
    void setExpected(int64_t n) { m_bytesExpected = n; }
    void setSent(int64_t n) { m_bytesSent = n; }
    bool cancelRequested() const { return m_cancelRequested.load(); }

private:
    NSUInteger m_identifier = 0;
    Kind m_kind = Kind::Data;
    Strong<NSURLSession> m_session;
    Strong<NSURLRequest> m_request;
    Strong<NSURLRequest> m_currentRequest;
    std::atomic<NSURLSessionTaskState> m_state{NSURLSessionTaskStateSuspended};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_finished{false};
    mutable std::mutex m_mutex;
    Strong<NSURLResponse> m_response;
    Strong<NSError> m_error;
    std::atomic<int64_t> m_bytesReceived{0};
    std::atomic<int64_t> m_bytesExpected{NSURLSessionTransferSizeUnknown};
    std::atomic<int64_t> m_bytesSent{0};
    float m_priority = 0.5f;
    int64_t m_maxBytes = 0;
    NSURLSessionDataHandler m_dataHandler;
    NSURLSessionDownloadHandler m_downloadHandler;
};

class NSURLSessionDataTask : public NSURLSessionTask {
    OBJC_CLASS(NSURLSessionDataTask)
};

class NSURLSessionDownloadTask : public NSURLSessionTask {
    OBJC_CLASS(NSURLSessionDownloadTask)
};

class NSURLSession : public NSObject {
    OBJC_CLASS(NSURLSession)
public:
    NSURLSession() = default;

    /// A session with the default configuration and no delegate.
    static NSURLSession* sharedSession();
    static Strong<NSURLSession> sessionWithConfiguration(Arg<const NSURLSessionConfiguration> configuration);
    /// The session keeps the delegate (strongly, as the system does) and a
    /// copy of the configuration. A nil queue gives the session a serial
    /// background queue of its own.
    static Strong<NSURLSession> sessionWithConfiguration(Arg<const NSURLSessionConfiguration> configuration,
                                                         Arg<NSObject> delegate, NSOperationQueue* delegateQueue);

    NSURLSessionConfiguration* configuration() const { return m_configuration.get(); }
    NSObject* delegate() const { return m_delegate.get(); }
    NSOperationQueue* delegateQueue() const { return m_delegateQueue.get(); }

    /// Tasks start suspended: call resume.
    Strong<NSURLSessionDataTask> dataTaskWithRequest(Arg<NSURLRequest> request);
    Strong<NSURLSessionDataTask> dataTaskWithRequest(Arg<NSURLRequest> request, NSURLSessionDataHandler completion);
    Strong<NSURLSessionDataTask> dataTaskWithURL(Arg<NSURL> url);
    Strong<NSURLSessionDataTask> dataTaskWithURL(Arg<NSURL> url, NSURLSessionDataHandler completion);
    /// Downloads to a temporary file in the container's tmp folder. With a
    /// completion, the handler gets the file's URL and the file is removed
    /// as soon as the handler returns.
    Strong<NSURLSessionDownloadTask> downloadTaskWithRequest(Arg<NSURLRequest> request);
    Strong<NSURLSessionDownloadTask> downloadTaskWithRequest(Arg<NSURLRequest> request, NSURLSessionDownloadHandler completion);
    Strong<NSURLSessionDownloadTask> downloadTaskWithURL(Arg<NSURL> url);
    Strong<NSURLSessionDownloadTask> downloadTaskWithURL(Arg<NSURL> url, NSURLSessionDownloadHandler completion);

    /// Cancels every unfinished task and lets go of the delegate once they
    /// have reported.
    void invalidateAndCancel();
    /// Lets go of the delegate once every task has ended.
    void finishTasksAndInvalidate();

    /// Session internals, used by the tasks.
    void taskStarted(NSURLSessionTask* task);
    void taskEnded(NSURLSessionTask* task);

private:
    template <class T>
    Strong<T> makeTask(NSURLRequest* request, NSURLSessionTask::Kind kind);
    void releaseDelegateIfDone();

    Strong<NSURLSessionConfiguration> m_configuration;
    Strong<NSObject> m_delegate;
    Strong<NSOperationQueue> m_delegateQueue;
    std::mutex m_mutex;
    std::map<NSUInteger, Weak<NSURLSessionTask>> m_liveTasks;
    bool m_invalidated = false;
};

/// The NSURLErrorDomain error for `code`, with the failing URL in its user
/// info and the system's (Chinese) description.
Strong<NSError> LSURLError(NSInteger code, const NSURL* failingURL);
