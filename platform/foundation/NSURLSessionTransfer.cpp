// Transfers over libcurl. One network thread runs a curl multi handle for
// every session. It starts a transfer when its session has a free
// connection to the host, writes downloads to a temporary file, posts
// progress to the delegate queue, and watches two time-outs itself: the
// resource time-out (the whole task, from resume, redirects and waits
// included) and the request time-out (no data for that long), because
// curl's own limits count one transfer and whole seconds.
//
// Redirects are followed here rather than by curl, so that the delegate can
// look at each one first: a transfer that meets a redirect stops at its
// headers, waits parked for the delegate's answer, and starts again at the
// new URL with the same temporary file, emptied.

#include "platform/foundation/NSURLSessionTransfer.h"

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSURLSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 16;
// Upper bound on each poll while anything is running, waiting or parked, and so roughly how late a
// time-out can be noticed. Socket activity or wake() ends a poll sooner.
constexpr int kPollMillis = 10;
constexpr int kIdlePollMillis = 1000;

// Lowers each byte on its own. The cast to unsigned char matters because tolower() is undefined
// for negative values, which a plain char may hold for bytes above 127.
std::string lowercase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips blanks, tabs, CR and LF from both ends. Text made only of these gives an empty string,
// which is how onHeader() recognises the "\r\n" that closes a header block.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

/// "content-type" → "Content-Type", as the system presents header names.
std::string canonicalHeaderName(std::string_view name) {
    std::string out(name);
    bool start = true;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = c == '-';
    }
    return out;
}

// The statuses that are offered as redirects. Any other 3xx, such as 304, goes through as an
// ordinary response, and so does one of these when it has no Location.
bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isWebScheme(const NSURL* url) {
    NSString* scheme = url ? url->scheme() : nullptr;
    if (!scheme) return false;
    std::string lower = lowercase(scheme->view());
    return lower == "http" || lower == "https";
}

// Additional headers come from a dictionary of objects, so a value may be a string or a number.
// Objects of any other type give an empty text.
std::string textOf(NSObject* o) {
    if (auto* s = objc::as<NSString>(o)) return s->str();
    if (auto* n = objc::as<NSNumber>(o)) return n->stringValueStd();
    return {};
}

} // namespace

/// One running transfer. Named so that the response classes can let it fill
/// their fields.
class LSURLTransfer {
public:
    /// Tells transfers apart in the redirect answers, which may arrive after
    /// the transfer ended and its memory went to another.
    uint64_t serial = 0;
    Strong<NSURLSessionTask> task;
    Strong<NSURLSession> session;
    /// The request of the current hop.
    Strong<NSURLRequest> request;
    // Counts the hops of the whole task. resetForHop() leaves it alone, as it does the deadline,
    // so neither limit starts afresh at a new URL.
    int redirects = 0;
    /// The end of the resource time-out, fixed at resume.
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    // Copied from the task in prepare(); 0 or less means no cap.
    int64_t maxBytes = 0;
    // Tells errorCodeFor() why the write callback stopped the transfer. curl reports the same
    // CURLE_WRITE_ERROR for the cap, a failed file write and a cancel.
    bool overCap = false;
    /// The headers of a redirect arrived: the transfer stops there.
    bool redirectPending = false;
    // Made by prepare() for each hop. While it is attached to the multi handle it must not be
    // cleaned up, so the engine removes it there before this object is destroyed or reset.
    CURL* easy = nullptr;
    // curl keeps a pointer to this list rather than a copy, so it has to live as long as the easy
    // handle and is freed after it.
    curl_slist* headerList = nullptr;
    std::string url;
    // Grouping key for the connection limit, recomputed for every hop because a redirect may lead
    // to another host.
    std::string hostKey;
    // The request body. CURLOPT_POSTFIELDS does not copy its data, so this string must stay
    // unchanged while the easy handle uses it; resetForHop() clears it only after the handle is
    // gone.
    std::string body;
    bool isDownload = false;
    FILE* file = nullptr;
    // Set as soon as the temporary file exists. Non-empty, it tells complete() that there is a
    // file to remove on failure or to hand to the task on success.
    std::string filePath;
    std::vector<uint8_t> data;
    // Body bytes are collected in memory only for a data task with a completion handler. A data
    // task that reports to a delegate passes its chunks on without gathering them here.
    bool keepData = false;
    bool wantsProgress = false;
    bool wantsDataChunks = false;
    bool started = false;

    // The header block of the latest response (redirects start new blocks).
    std::vector<std::pair<std::string, std::string>> headers;
    long status = 0;
    // Null until buildResponse() has run for the current hop, which also makes later calls of that
    // method do nothing.
    Strong<NSHTTPURLResponse> response;
    int64_t received = 0;
    int64_t expected = NSURLSessionTransferSizeUnknown;

    // Time of the last header, body or upload progress. checkTimes() measures the request time-out
    // from here, so a slow transfer lives on as long as something keeps moving.
    SteadyClock::time_point lastActivity;
    SteadyClock::duration idleLimit{};
    curl_off_t lastUp = 0;
    bool writeFailed = false;

    // The easy handle goes first because it still points at the header list and at this object. A
    // file that complete() has closed is null by now and is not closed twice.
    ~LSURLTransfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        if (file) std::fclose(file);
    }

    void touch() { lastActivity = SteadyClock::now(); }

    /// Session and host:port, the unit of the connection limit.
    void computeHostKey() {
        // Examples of the part after the session: "host:8080" with a port, "host:https" without
        // one. The URL must be non-null, and so must its scheme when it has no port; follow()
        // checks the scheme of a redirect before it gets here.
        NSURL* u = request->URL();
        hostKey = std::to_string(reinterpret_cast<uintptr_t>(session.get())) + "|" +
                  lowercase(u->host() ? u->host()->str() : "") + ":" +
                  (u->port() ? u->port()->stringValueStd() : lowercase(u->scheme()->str()));
    }

    /// The response of the final header block, made once the body starts or
    /// the transfer ends.
    void buildResponse() {
        // A status of 0 means that no status line has been parsed, so there is nothing to build
        // and the response stays null.
        if (response || status == 0) return;
        auto r = objc::make<NSHTTPURLResponse>();
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        r->m_url = effective ? NSURL::URLWithString(effective) : nullptr;
        if (!r->m_url) r->m_url = request->URL();
        r->m_statusCode = status;
        auto dict = NSMutableDictionary::dictionary();
        bool encoded = false;
        int64_t length = NSURLResponseUnknownLength;
        for (auto& [name, value] : headers) {
            // The canonical name is the dictionary key, so "set-cookie: a" and "Set-Cookie: b"
            // meet under "Set-Cookie" and become "a, b", in order of arrival.
            std::string key = canonicalHeaderName(name);
            if (auto* existing = objc::as<NSString>(dict->objectForKey(key)))
                dict->setObject(NSString::make(existing->str() + ", " + value), key);
            else
                dict->setObject(NSString::make(value), key);
            std::string lower = lowercase(name);
            if (lower == "content-length") {
                // Accepts only a whole, non-negative number: "120" gives 120, while "120x" or "-5"
                // leaves the length unknown.
                char* end = nullptr;
                long long n = std::strtoll(value.c_str(), &end, 10);
                if (end && *end == '\0' && n >= 0) length = n;
            } else if (lower == "content-encoding" && lowercase(value) != "identity") {
                encoded = true;
            } else if (lower == "content-type") {
                std::string type = value;
                // For `Text/HTML; charset="UTF-8"` the type becomes "text/html". The parameters
                // are lowered, the text after "charset=" is cut at the next semicolon, and the
                // surrounding quotes are dropped, leaving "utf-8". Without a semicolon, find()
                // returns npos and the whole value is the type.
                size_t semi = type.find(';');
                r->m_mimeType = NSString::make(lowercase(trim(type.substr(0, semi))));
                if (semi != std::string::npos) {
                    std::string params = lowercase(type.substr(semi + 1));
                    size_t cs = params.find("charset=");
                    if (cs != std::string::npos) {
                        std::string charset = trim(params.substr(cs + 8));
                        charset = charset.substr(0, charset.find(';'));
                        if (charset.size() >= 2 && charset.front() == '"') charset = charset.substr(1, charset.size() - 2);
                        r->m_textEncoding = NSString::make(charset);
                    }
                }
            }
        }
        // A compressed body arrives decoded, so its Content-Length says
        // nothing about the bytes that will be written.
        if (encoded) length = NSURLResponseUnknownLength;
        r->m_headers = dict;
        r->m_expectedLength = length;
        response = r;
        // onWrite() compares this with the cap and postProgress() reports it, so it has to be set
        // before the first body bytes are handled.
        expected = length;
        task->setExpected(length);
        task->setResponse(response);
    }

    // curl calls this once per header line, on the network thread. Returning anything but the
    // number of bytes given makes curl abort the transfer with CURLE_WRITE_ERROR.
    static size_t onHeader(char* buffer, size_t size, size_t count, void* user) {
        auto* t = static_cast<LSURLTransfer*>(user);
        size_t n = size * count;
        t->touch();
        std::string_view line(buffer, n);
        if (line.starts_with("HTTP/")) {
            // A status line starts a new block, so the fields of an earlier one, such as a 100
            // reply before the final 200, are dropped. For "HTTP/1.1 404 Not Found" the text after
            // the first space is "404 Not Found", and strtol() stops after 404.
            t->headers.clear();
            size_t sp = line.find(' ');
            t->status = sp == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(sp + 1)).c_str(), nullptr, 10);
            return n;
        }
        if (trim(line).empty()) {
            // The end of a header block. A redirect's body is never read:
            // the transfer stops here and the engine offers the redirect.
            if (isRedirectStatus(t->status) && t->headerValue("location")) {
                // The flag must be set before the abort: run() sees a write error from curl and
                // knows only from this flag that it is a redirect and not a failure.
                t->redirectPending = true;
                return 0;
            }
            return n;
        }
        // Only the first colon separates, so a value that itself contains colons, such as a
        // Location with a port, stays whole. Lines without a colon are skipped.
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return n;
        t->headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        return n;
    }

    /// The value of a header of the latest block, or null.
    const std::string* headerValue(std::string_view lowerName) const {
        for (auto& [name, value] : headers)
            if (lowercase(name) == lowerName) return &value;
        return nullptr;
    }

    // Receives body bytes after content decoding, on the network thread. As in onHeader(), a
    // result other than n stops the transfer; errorCodeFor() then turns overCap, writeFailed or
    // neither of them into the cap, file or cancel error.
    static size_t onWrite(char* buffer, size_t size, size_t count, void* user) {
        auto* t = static_cast<LSURLTransfer*>(user);
        size_t n = size * count;
        t->touch();
        if (t->task->cancelRequested()) return 0;
        // Must come before the cap check, which needs the announced length. Only the first chunk
        // of a hop does any work here.
        t->buildResponse();
        // The cap counts decoded bytes, so a small compressed body that
        // inflates without end stops as early as a long plain one.
        if (t->maxBytes > 0 &&
            (t->expected > t->maxBytes || t->received + static_cast<int64_t>(n) > t->maxBytes)) {
            // With a cap of 100 and 90 bytes received, a chunk of 20 would make 110 and is refused
            // whole, while a chunk of 10 reaches exactly 100 and passes. An announced length of
            // 101 stops the transfer at its first chunk. An unknown length is -1 and so does not
            // trip the first test.
            t->overCap = true;
            return 0;
        }
        if (t->isDownload) {
            if (std::fwrite(buffer, 1, n, t->file) != n) {
                t->writeFailed = true;
                return 0;
            }
        } else if (t->keepData) {
            t->data.insert(t->data.end(), reinterpret_cast<uint8_t*>(buffer), reinterpret_cast<uint8_t*>(buffer) + n);
        }
        // Counted before progress is posted, so the total includes this chunk: 3000 bytes received
        // plus a chunk of 1000 reports 1000 written and 4000 in total.
        t->received += static_cast<int64_t>(n);
        t->task->addReceived(static_cast<int64_t>(n));
        if (t->wantsProgress) t->postProgress(static_cast<int64_t>(n));
        if (t->wantsDataChunks) t->postChunk(NSData::dataWithBytes(buffer, n));
        return n;
    }

    // curl calls this regularly, also while no data moves, so a cancel is noticed during a stall.
    // A non-zero result aborts with CURLE_ABORTED_BY_CALLBACK. Only a changed upload count is
    // treated as activity; touching on every call would keep the request time-out from ever
    // running out.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
        auto* t = static_cast<LSURLTransfer*>(user);
        if (ulnow != t->lastUp) {
            t->lastUp = ulnow;
            t->touch();
            t->task->setSent(static_cast<int64_t>(ulnow));
        }
        return t->task->cancelRequested() ? 1 : 0;
    }

    void postProgress(int64_t written) {
        Strong<NSURLSession> s = session;
        Strong<NSURLSessionTask> tk = task;
        // The counts are copied now because the block runs later on the delegate queue, when the
        // transfer may have moved on or been destroyed. The strong references keep the session and
        // the task alive until then.
        int64_t total = received, exp = expected;
        s->delegateQueue()->addOperationWithBlock([s, tk, written, total, exp] {
            NSObject* delegate = s->delegate();
            SEL sel = SEL_("URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:");
            if (delegate && delegate->respondsToSelector(sel))
                objc::send<void>(delegate, sel, s.get(), tk.get(), written, total, exp);
        });
    }

    void postChunk(Strong<NSData> chunk) {
        Strong<NSURLSession> s = session;
        Strong<NSURLSessionTask> tk = task;
        s->delegateQueue()->addOperationWithBlock([s, tk, chunk] {
            // The delegate is read when the block runs, not when it is posted, because the session
            // may have let go of it in between.
            NSObject* delegate = s->delegate();
            SEL sel = SEL_("URLSession:dataTask:didReceiveData:");
            if (delegate && delegate->respondsToSelector(sel)) objc::send<void>(delegate, sel, s.get(), tk.get(), chunk.get());
        });
    }

    /// Prepares the easy handle; false with an error code when it can't.
    bool prepare(NSInteger* errorCode) {
        // Runs on the network thread, once for each hop, just before the transfer is handed to
        // curl. Whatever fails here is reported by startWaiting() through complete().
        NSURLSessionConfiguration* config = session->configuration();
        url = request->URL()->absoluteString()->str();
        isDownload = task->kind() == NSURLSessionTask::Kind::Download;
        maxBytes = task->maximumBytesToReceive();
        NSObject* delegate = session->delegate();
        wantsProgress = isDownload && !task->hasHandler() && delegate;
        // Decided once per hop: without a delegate that takes chunks, onWrite() is spared making
        // an NSData for every piece of the body.
        wantsDataChunks = !isDownload && !task->hasHandler() && delegate &&
                          delegate->respondsToSelector(SEL_("URLSession:dataTask:didReceiveData:"));
        keepData = !isDownload && task->hasHandler();

        // After a redirect the file is still open and emptied, so it is used again and the path
        // stays the same.
        if (isDownload && !file) {
            std::string dir = NSTemporaryDirectory()->str();
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            std::string pattern = dir + "CFNetworkDownload_XXXXXX.tmp";
            std::vector<char> buf(pattern.begin(), pattern.end());
            buf.push_back('\0');
            // mkstemps() replaces the X's in place and creates the file under a name not yet in
            // use, which is why it needs a writable buffer with a terminating zero. The 4 is the
            // length of the ".tmp" suffix it must leave alone.
            int fd = LSSimulatedFileWriteFailure(dir) != 0 ? -1 : mkstemps(buf.data(), 4);
            if (fd < 0) {
                *errorCode = NSURLErrorCannotWriteToFile;
                return false;
            }
            // Stored before fdopen() so that complete() also removes the file when fdopen() fails.
            // When mkstemps() failed, the path is still empty and nothing is removed.
            filePath = buf.data();
            file = fdopen(fd, "wb");
            if (!file) {
                ::close(fd);
                *errorCode = NSURLErrorCannotWriteToFile;
                return false;
            }
        }

        easy = curl_easy_init();
        if (!easy) {
            *errorCode = NSURLErrorUnknown;
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // Lets run() get from a finished easy handle back to its transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        // Keeps curl from using signals for its time-outs, which does not work in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // curl must hand over each redirect instead of following it, since redirect() counts the
        // hops and asks the delegate.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // A URL with another scheme fails with CURLE_UNSUPPORTED_PROTOCOL, which becomes
        // NSURLErrorUnsupportedURL.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &LSURLTransfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &LSURLTransfer::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &LSURLTransfer::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // The progress callback is off by default; without this line onProgress() would not run,
        // and neither upload counts nor cancels during a stall would be seen.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

        // The request's own time-out wins if it was set, else the session's; zero or less falls
        // back to 60 s. Fractions count: 0.25 s becomes a 250 ms connect limit. The lower bound of
        // 1 ms matters because curl reads 0 as "use the default".
        double idle = request->hasExplicitTimeout() ? request->timeoutInterval() : config->timeoutIntervalForRequest();
        if (idle <= 0) idle = 60.0;
        idleLimit = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(idle));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, idle * 1000.0)));

        std::string method = request->HTTPMethod() ? request->HTTPMethod()->str() : "GET";
        if (request->HTTPBody()) body.assign(reinterpret_cast<const char*>(request->HTTPBody()->bytes()), request->HTTPBody()->length());
        // A GET that has a body falls through to the last branch: setting the post fields would
        // make it a POST, so its method name is restored with CURLOPT_CUSTOMREQUEST. A POST takes
        // the post fields even when its body is empty, while a PUT or DELETE with no body sets
        // only the method name.
        if (method == "GET" && body.empty()) {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (method == "POST" || !body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
            }
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }

        // Session headers first, the request's own fields replace them.
        std::vector<std::pair<std::string, std::string>> fields;
        // The last call for a name wins, whatever its capitalisation: "User-Agent" from the
        // session is removed when the request brings "user-agent". This relies on the session's
        // fields being put first.
        auto put = [&](const std::string& name, const std::string& value) {
            std::string lower = lowercase(name);
            std::erase_if(fields, [&](const auto& f) { return lowercase(f.first) == lower; });
            fields.emplace_back(name, value);
        };
        if (NSDictionary* extra = config->HTTPAdditionalHeaders())
            for (const auto& entry : *extra) put(textOf(entry.key.get()), textOf(entry.value.get()));
        for (auto& [name, value] : request->allHTTPHeaderFields()) put(name, value);
        bool hasAccept = false;
        // Every encoding curl decodes, unless the request names its own; a
        // request that asks for "identity" gets its bytes as sent.
        std::string encodings;
        bool decode = true;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (lowercase(it->first) != "accept-encoding") continue;
            encodings = it->second;
            decode = lowercase(trim(encodings)) != "identity";
            // curl writes the Accept-Encoding line itself from the option set below, so the field
            // leaves the list to avoid being sent twice. For "identity" the option is not set and
            // the field stays as an ordinary header. The erase invalidates the iterator, hence the
            // break.
            if (decode) fields.erase(it);
            break;
        }
        if (decode) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, encodings.c_str());
        for (auto& [name, value] : fields) {
            // "Name;" is curl's notation for a header with no value; "Name:" would tell it to
            // leave the header out, as is done with "Expect:" below.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
            hasAccept = hasAccept || lowercase(name) == "accept";
        }
        if (!hasAccept) headerList = curl_slist_append(headerList, "Accept: */*");
        // No 100-continue round trip before a body, as the system sends none.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    /// The request a redirect leads to, as the system makes it; nil when the
    /// Location names no URL.
    Strong<NSMutableURLRequest> redirectRequest() const {
        const std::string* location = headerValue("location");
        Strong<NSURL> base = NSURL::URLWithString(url);
        // Location may be relative, so it is resolved against the URL of the current hop, not that
        // of the original request.
        Strong<NSURL> target = location ? NSURL::URLWithString(*location, base.get()) : nullptr;
        if (!target) return nullptr;
        Strong<NSMutableURLRequest> next = NSMutableURLRequest::mutableCopyOf(request.get());
        next->setURL(target);
        std::string method = request->HTTPMethod() ? request->HTTPMethod()->str() : "GET";
        // A POST answered with 302 becomes a GET, as does a PUT answered with 303. A PUT answered
        // with 301, and anything answered with 307 or 308, keeps its method and body.
        bool toGet = ((status == 301 || status == 302) && method == "POST") || (status == 303 && method != "HEAD");
        if (toGet) {
            next->setHTTPMethod("GET");
            next->setHTTPBody(nullptr);
            next->setValue(nullptr, "Content-Type");
            next->setValue(nullptr, "Content-Length");
        }
        return next;
    }

    /// Back to the state before the first byte, for the next hop.
    void resetForHop(Strong<NSURLRequest> next) {
        // The easy handle must already be off the multi handle; redirect() takes care of that. It
        // is cleaned up before the header list and the body it points to.
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
        request = std::move(next);
        task->setCurrentRequest(request);
        task->resetReceived();
        body.clear();
        headers.clear();
        status = 0;
        response = nullptr;
        received = 0;
        expected = NSURLSessionTransferSizeUnknown;
        data.clear();
        data.shrink_to_fit();
        overCap = false;
        redirectPending = false;
        lastUp = 0;
        // The flush keeps buffered bytes from being written after the cut, and the rewind is
        // needed because ftruncate() leaves the file position where it was.
        if (file) {
            std::fflush(file);
            if (::ftruncate(fileno(file), 0) != 0) writeFailed = true;
            std::rewind(file);
        }
        computeHostKey();
    }

    NSInteger errorCodeFor(CURLcode rc) const {
        switch (rc) {
        case CURLE_OK: return 0;
        case CURLE_UNSUPPORTED_PROTOCOL: return NSURLErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT: return NSURLErrorBadURL;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return NSURLErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT: {
            long os = 0;
            // Asks the easy handle for the system's error number, so the handle must still exist
            // when this method is called. An unreachable or downed network is reported as no
            // internet connection, anything else, such as a refused connection, as a host that
            // cannot be reached.
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os);
            return os == ENETUNREACH || os == ENETDOWN ? NSURLErrorNotConnectedToInternet : NSURLErrorCannotConnectToHost;
        }
        case CURLE_OPERATION_TIMEDOUT: return NSURLErrorTimedOut;
        case CURLE_TOO_MANY_REDIRECTS: return NSURLErrorHTTPTooManyRedirects;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return NSURLErrorBadServerResponse;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE: return NSURLErrorNetworkConnectionLost;
        case CURLE_SSL_CONNECT_ERROR: return NSURLErrorSecureConnectionFailed;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return NSURLErrorServerCertificateUntrusted;
        case CURLE_WRITE_ERROR:
            if (overCap) return NSURLErrorDataLengthExceedsMaximum;
            return writeFailed ? NSURLErrorCannotWriteToFile : NSURLErrorCancelled;
        case CURLE_ABORTED_BY_CALLBACK: return NSURLErrorCancelled;
        default: return NSURLErrorUnknown;
        }
    }

    /// Ends the transfer: 0 for success, else an NSURLErrorDomain code.
    void complete(NSInteger code) {
        // Closing comes first because fclose() writes out what is still buffered. If that fails, a
        // transfer that seemed to succeed becomes a file error, and the steps below then remove
        // the file and report no response.
        if (file) {
            if (std::fclose(file) != 0 && code == 0) code = NSURLErrorCannotWriteToFile;
            file = nullptr;
        }
        // A response without a body never reached onWrite(), so its response object is made here.
        if (code == 0) buildResponse();
        if (code != 0 && !filePath.empty()) {
            std::error_code ec;
            std::filesystem::remove(filePath, ec);
        }
        Strong<NSError> error = code ? LSURLError(code, request->URL()) : nullptr;
        Strong<NSData> body = keepData && code == 0 ? NSData::dataWithVector(std::move(data)) : nullptr;
        // On success the task receives the path and with it the care of the temporary file. On
        // failure it gets an empty path and no response, only the error, which names the URL of
        // the hop that failed.
        task->finish(code == 0 ? Strong<NSURLResponse>(response) : nullptr, body, code == 0 ? filePath : std::string(), error);
    }
};

namespace {

class Engine;
Engine& engine();

// Owns every transfer from add() to complete(). A transfer moves from incoming to waiting to
// running, and at a redirect either straight back to waiting or by way of parked. Other threads
// only append to the incoming and answer queues and wake the network thread; the waiting, running
// and parked lists and the easy handles belong to that thread alone and need no lock.
class Engine {
public:
    Engine() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
        // Started last, since run() uses the multi handle at once. The thread is detached and its
        // loop has no exit, so the engine must outlive it.
        std::thread([this] { run(); }).detach();
    }

    void add(std::unique_ptr<LSURLTransfer> t) {
        {
            std::lock_guard lock(m_mutex);
            // Serials start at 1 and are not reused, unlike addresses, so a late redirect answer
            // cannot reach a different transfer.
            t->serial = ++m_lastSerial;
            m_incoming.push_back(std::move(t));
        }
        wake();
    }

    /// The delegate's answer to a parked redirect, from any thread.
    void answerRedirect(uint64_t serial, Strong<NSURLRequest> next) {
        {
            std::lock_guard lock(m_mutex);
            m_answers.push_back({serial, std::move(next)});
        }
        wake();
    }

    // May be called from any thread. A wake-up sent while the network thread is not polling is
    // remembered and ends its next poll at once, so work queued just before a poll does not wait
    // for it.
    void wake() { curl_multi_wakeup(m_multi); }

private:
    struct Answer {
        uint64_t serial;
        Strong<NSURLRequest> request;
    };

    void run() {
        for (;;) {
            std::deque<Answer> answers;
            {
                // The lock is held only while the queues are emptied. Answers and completions are
                // handled after it is released, so add() and answerRedirect() are not held up by
                // them.
                std::lock_guard lock(m_mutex);
                while (!m_incoming.empty()) {
                    m_waiting.push_back(std::move(m_incoming.front()));
                    m_incoming.pop_front();
                }
                answers.swap(m_answers);
            }
            for (Answer& a : answers) takeAnswer(a);
            // Runs before startWaiting() so that a task cancelled while it waited does not open a
            // connection.
            dropCancelledWaiting();
            startWaiting();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                LSURLTransfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied out now because the message is no longer valid once redirect() or end()
                // removes the handle from the multi handle.
                CURLcode rc = msg->data.result;
                // Has to be tested before the result code: a transfer stopped at a redirect
                // carries CURLE_WRITE_ERROR, which errorCodeFor() would report as cancelled. A
                // cancel takes precedence over the redirect.
                if (!t->task->cancelRequested() && t->redirectPending) {
                    redirect(t);
                    continue;
                }
                NSInteger code = t->task->cancelRequested() ? NSURLErrorCancelled : t->errorCodeFor(rc);
                // The time-outs are looked at between polls: an answer that
                // came in after the resource time-out ran out is still late.
                if (code == 0 && SteadyClock::now() >= t->deadline) code = NSURLErrorTimedOut;
                end(t, code);
            }
            checkTimes();
            // Idle, the thread sleeps until a new transfer wakes it; busy, it
            // looks often enough to see time-outs on time.
            bool idle = m_running.empty() && m_waiting.empty() && m_parked.empty();
            curl_multi_poll(m_multi, nullptr, 0, idle ? kIdlePollMillis : kPollMillis, nullptr);
        }
    }

    void dropCancelledWaiting() {
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            if (!(*it)->task->cancelRequested()) {
                ++it;
                continue;
            }
            std::unique_ptr<LSURLTransfer> t = std::move(*it);
            it = m_waiting.erase(it);
            t->complete(NSURLErrorCancelled);
        }
    }

    // Parked transfers are not counted, so a delegate that takes long over a redirect does not
    // hold a connection slot.
    size_t activeFor(const std::string& hostKey) const {
        size_t n = 0;
        for (auto& t : m_running)
            if (t->hostKey == hostKey) ++n;
        return n;
    }

    void startWaiting() {
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            LSURLTransfer& t = **it;
            NSInteger limit = t.session->configuration()->HTTPMaximumConnectionsPerHost();
            // A transfer whose host is full is passed over, not waited for, so later ones to other
            // hosts still start. With a limit of 4 and four running, the fifth stays in the list.
            // A limit of 0 or less means none.
            if (limit > 0 && activeFor(t.hostKey) >= static_cast<size_t>(limit)) {
                ++it;
                continue;
            }
            std::unique_ptr<LSURLTransfer> owned = std::move(*it);
            it = m_waiting.erase(it);
            // Its wait for the connection may have used up its time.
            if (SteadyClock::now() >= owned->deadline) {
                owned->complete(NSURLErrorTimedOut);
                continue;
            }
            NSInteger code = 0;
            if (!owned->prepare(&code)) {
                owned->complete(code);
                continue;
            }
            // Starts the request time-out at this moment. Time spent waiting for a slot must not
            // count against it, and an untouched lastActivity would look long out of date to
            // checkTimes().
            owned->touch();
            curl_multi_add_handle(m_multi, owned->easy);
            m_running.push_back(std::move(owned));
        }
    }

    /// Takes a transfer out of a list; null when it is not there.
    template <class List>
    static std::unique_ptr<LSURLTransfer> take(List& list, LSURLTransfer* t) {
        auto it = std::find_if(list.begin(), list.end(), [t](auto& p) { return p.get() == t; });
        if (it == list.end()) return nullptr;
        std::unique_ptr<LSURLTransfer> owned = std::move(*it);
        list.erase(it);
        return owned;
    }

    /// A running transfer stopped at a redirect's headers: offer it to the
    /// delegate, or follow it when the delegate does not ask.
    void redirect(LSURLTransfer* t) {
        // The handle leaves the multi handle before the transfer can be destroyed or reset. Taking
        // it off the running list also frees its connection slot.
        curl_multi_remove_handle(m_multi, t->easy);
        std::unique_ptr<LSURLTransfer> owned = take(m_running, t);
        if (!owned) return;
        // Done while the handle and headers of this hop are still there; the delegate receives
        // this response, and a refusal ends the task with it.
        owned->buildResponse();
        Strong<NSMutableURLRequest> next = owned->redirectRequest();
        // A Location that names no URL leaves the redirect as the answer.
        if (!next) return owned->complete(0);
        // Sixteen redirects are followed; the seventeenth raises the count to 17 and fails.
        if (++owned->redirects > kMaxRedirects) return owned->complete(NSURLErrorHTTPTooManyRedirects);

        static const SEL kWillRedirect = SEL_("URLSession:task:willPerformHTTPRedirection:newRequest:completionHandler:");
        NSObject* delegate = owned->session->delegate();
        if (!delegate || !delegate->respondsToSelector(kWillRedirect)) return follow(std::move(owned), next);

        Strong<NSURLSession> session = owned->session;
        Strong<NSURLSessionTask> task = owned->task;
        Strong<NSHTTPURLResponse> response = owned->response;
        uint64_t serial = owned->serial;
        // Parked before the block is posted. The local copies above are needed because the
        // transfer itself belongs to the network thread from here on, and it may end before the
        // delegate runs.
        m_parked.push_back(std::move(owned));
        session->delegateQueue()->addOperationWithBlock([session, task, response, next, serial] {
            // All copies of the handler share this flag, so the first answer counts and later ones
            // are ignored.
            auto answered = std::make_shared<std::atomic<bool>>(false);
            NSURLSessionRedirectHandler handler = [answered, serial](NSURLRequest* chosen) {
                if (answered->exchange(true)) return;
                engine().answerRedirect(serial, Strong<NSURLRequest>(chosen));
            };
            NSObject* current = session->delegate();
            if (current && current->respondsToSelector(kWillRedirect)) {
                objc::send<void>(current, kWillRedirect, session.get(), task.get(), response.get(),
                                 static_cast<NSURLRequest*>(next.get()), handler);
            } else {
                // The delegate went away between the check and this block. Answering on its behalf
                // follows the redirect; otherwise the transfer would stay parked until its
                // deadline.
                handler(next.get());
            }
        });
    }

    void takeAnswer(Answer& a) {
        auto it = std::find_if(m_parked.begin(), m_parked.end(), [&](auto& p) { return p->serial == a.serial; });
        // Gone already: cancelled or out of time while the delegate thought.
        if (it == m_parked.end()) return;
        std::unique_ptr<LSURLTransfer> owned = std::move(*it);
        m_parked.erase(it);
        // A refusal: the response was built in redirect() and no body was read, so the task ends
        // successfully with the redirect's own response.
        if (!a.request) return owned->complete(0);
        follow(std::move(owned), a.request);
    }

    void follow(std::unique_ptr<LSURLTransfer> t, Strong<NSURLRequest> next) {
        if (!next || !isWebScheme(next->URL())) {
            // Makes the error name the URL that was turned down and not the one that redirected to
            // it.
            t->request = next ? next : t->request;
            return t->complete(NSURLErrorUnsupportedURL);
        }
        // The copy keeps later changes to a mutable request by the delegate from reaching the
        // transfer. It then queues like a new one, since the new host may already be at its limit.
        t->resetForHop(objc::as<NSURLRequest>(next->copyRequest()));
        m_waiting.push_back(std::move(t));
    }

    void checkTimes() {
        auto now = SteadyClock::now();
        // Collected first and ended afterwards, because end() erases from the running list and
        // would upset the loop over it.
        std::vector<std::pair<LSURLTransfer*, NSInteger>> doomed;
        for (auto& t : m_running) {
            if (t->task->cancelRequested()) doomed.emplace_back(t.get(), NSURLErrorCancelled);
            else if (now >= t->deadline || now - t->lastActivity > t->idleLimit) doomed.emplace_back(t.get(), NSURLErrorTimedOut);
        }
        for (auto& [t, code] : doomed) end(t, code);
        // Waiting for a connection or for the delegate counts against the
        // resource time-out too.
        for (auto* list : {&m_waiting, &m_parked}) {
            for (auto it = list->begin(); it != list->end();) {
                bool cancelled = (*it)->task->cancelRequested();
                if (!cancelled && now < (*it)->deadline) {
                    ++it;
                    continue;
                }
                std::unique_ptr<LSURLTransfer> owned = std::move(*it);
                it = list->erase(it);
                owned->complete(cancelled ? NSURLErrorCancelled : NSURLErrorTimedOut);
            }
        }
    }

    void end(LSURLTransfer* t, NSInteger code) {
        curl_multi_remove_handle(m_multi, t->easy);
        std::unique_ptr<LSURLTransfer> owned = take(m_running, t);
        if (owned) owned->complete(code);
    }

    CURLM* m_multi = nullptr;
    // Guards m_lastSerial, m_incoming and m_answers, the members that other threads reach.
    std::mutex m_mutex;
    uint64_t m_lastSerial = 0;
    std::deque<std::unique_ptr<LSURLTransfer>> m_incoming;
    std::deque<Answer> m_answers;
    std::deque<std::unique_ptr<LSURLTransfer>> m_waiting;
    std::vector<std::unique_ptr<LSURLTransfer>> m_running;
    std::deque<std::unique_ptr<LSURLTransfer>> m_parked;
};

Engine& engine() {
    // Created on first use and not destroyed, because the detached network thread goes on using it
    // while the process exits.
    static Engine* e = new Engine();
    return *e;
}

} // namespace

void LSURLStartTransfer(NSURLSessionTask* task) {
    auto t = std::make_unique<LSURLTransfer>();
    t->task = task;
    t->session = task->session();
    t->request = task->originalRequest();
    double resource = t->session->configuration()->timeoutIntervalForResource();
    // Zero, negative and very large values leave the deadline at its maximum, meaning no limit.
    // The upper bound also keeps the conversion from overflowing the clock's integer ticks.
    if (resource > 0 && resource < 1e8)
        t->deadline = SteadyClock::now() +
                      std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(resource));
    t->computeHostKey();
    engine().add(std::move(t));
}

// Lets a changed task state, such as a cancel request, be noticed at once and not only when the
// current poll runs out.
void LSURLWakeTransfers() { engine().wake(); }
