// NSURLSession's controls over what a server may make a task do: the
// delegate's say over each redirect, the cap on decoded body bytes, the
// resource time-out over the whole task, and the encodings a request asks for.

#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSURLSession.h"
#include "support/Gzip.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts an httplib server on the loopback address and checks how session tasks end when its
// replies redirect, overflow, inflate or trickle. A test picks the reply through the path and
// query, resumes a task and runs the main loop until the completion handler has filled a Result.
// Redirect offers travel through the delegate function to the fixture's RedirectLog, reached by
// the global g_log, which records them and lets a test's policy answer. The server's count of sent
// bytes shows whether a target was contacted and how far a stopped transfer got. Policies, caps
// and time-outs have to be set before the task is resumed.
constexpr double kWait = 10.0;
using Clock = std::chrono::steady_clock;

/// A server whose replies the tests pick by path and query.
class LimitsServer {
public:
    // Registers the routes, then binds, then listens on a separate thread. Binding first makes the
    // port known before listening starts, and the final spin makes sure the server is running
    // before a test sends a request.
    LimitsServer() {
        // /to?code=N&to=URL: a redirect.
        m_server.Get("/to", [](const httplib::Request& req, httplib::Response& res) { redirect(req, res); });
        m_server.Post("/to", [](const httplib::Request& req, httplib::Response& res) { redirect(req, res); });
        m_server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
        // The method and body as seen.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.body, "text/plain");
        };
        m_server.Get("/echo", echo);
        m_server.Post("/echo", echo);
        // /big?size=N[&chunked=1]
        m_server.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
            // A missing or non-numeric size makes std::stoul throw, so a test has to pass it.
            size_t size = std::stoul(req.get_param_value("size"));
            // The provider runs after this handler has returned, so it captures a pointer to the
            // server's counter and a copy of the size rather than references to locals.
            auto sent = &m_sent;
            auto provider = [sent, size](size_t offset, httplib::DataSink& sink) {
                // Reached by the chunked form, which has no length to stop at and must end itself
                // with done(). With an announced size httplib stops calling once that many bytes
                // are written.
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                // Pieces are at most 64 KiB, with a shorter last one: size=1000 goes out as one
                // piece of 1000 bytes, size=1048576 as 16 full pieces. They are counted before the
                // write, so sent() includes bytes the client never reads.
                std::string chunk(std::min<size_t>(64 * 1024, size - offset), 'b');
                *sent += chunk.size();
                // A false result, as when the client has closed the connection, makes httplib give
                // up the reply. That is how a capped transfer stops the server's output.
                return sink.write(chunk.data(), chunk.size());
            };
            if (req.has_param("chunked")) {
                res.set_chunked_content_provider("application/octet-stream", provider);
            } else {
                // This form announces a Content-Length, so a client can judge the size before any
                // body arrives. The wrapper drops the length argument because the provider works
                // out its piece from the offset.
                res.set_content_provider(size, "application/octet-stream",
                                         [provider](size_t offset, size_t, httplib::DataSink& sink) {
                                             return provider(offset, sink);
                                         });
            }
        });
        m_server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            // Built on the first request and kept for later ones. The body inflates to 64 MiB of
            // zeros, while Content-Length covers just the compressed bytes, so the announced
            // length does not reveal the inflated size.
            static const std::string s_bomb = lstest::gzipOfZeros(64u << 20);
            res.set_header("Content-Encoding", "gzip");
            res.set_content(s_bomb, "application/json");
        });
        // One byte every 50 ms, for 30 s.
        m_server.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                // Each write is one byte, so the offset is also the count of drips: 600 of them at
                // 50 ms make the 30 s. The stop flag lets the destructor end a drip early.
                if (m_stopping || offset >= 600) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write(" ", 1);
            });
        });
        // The advertised encodings, in a gzip body.
        m_server.Get("/encodings", [](const httplib::Request& req, httplib::Response& res) {
            // The reply is gzip whatever the request asked for, so a test can tell a body the
            // client decoded from one it passed on untouched.
            res.set_header("Content-Encoding", "gzip");
            res.set_content(lstest::gzipOf("accept=" + req.get_header_value("Accept-Encoding")), "text/plain");
        });
        // One request per connection, so no idle kept-alive connection delays stop().
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~LimitsServer() {
        // Set before stop(), so that a running drip ends at its next call, about 50 ms later at
        // most, and the join does not wait out the rest of its 30 s.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The path is appended directly to the port, so it has to begin with a slash.
    Strong<NSURL> url(const std::string& path) const { return NSURL::URLWithString(base() + path); }
    size_t sent() const { return m_sent.load(); }

private:
    // Takes the status and target from the query, which httplib has already percent-decoded. The
    // target goes into Location unchecked, which lets tests name relative paths and foreign
    // schemes.
    static void redirect(const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.get_param_value("code"));
        res.set_header("Location", req.get_param_value("to"));
        // A body the transfer never needs to read.
        res.set_content(std::string(1 << 20, 'r'), "text/plain");
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Atomic because server threads add to it while the test thread reads it. It grows for /big
    // alone, so the other routes leave it unchanged.
    std::atomic<size_t> m_sent{0};
    std::atomic<bool> m_stopping{false};
};

// Collects what one completion handler received. The handlers capture this object's address, so it
// has to stay in place until the task has completed. They set done last, after the plain fields,
// so a test that has seen done may read the rest without a lock.
struct Result {
    std::atomic<bool> done{false};
    Strong<NSData> data;
    Strong<NSURLResponse> response;
    Strong<NSError> error;
    Strong<NSURL> location;
    std::string fileContents;

    NSURLSessionDataHandler handler() {
        return [this](NSData* d, NSURLResponse* r, NSError* e) {
            data = d;
            response = r;
            error = e;
            done = true;
        };
    }
    NSURLSessionDownloadHandler downloadHandler() {
        return [this](NSURL* l, NSURLResponse* r, NSError* e) {
            location = l;
            response = r;
            error = e;
            // The file is read inside the handler because a download's file is removed once the
            // handler has returned. A null location leaves fileContents empty.
            if (l) {
                std::ifstream in(l->path()->str(), std::ios::binary);
                fileContents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            done = true;
        };
    }
    // Runs the main loop instead of blocking, so work queued for the main thread can proceed
    // meanwhile. The result tells whether the handler ran within the limit.
    bool wait() { return LSPlatformRunMainLoopUntil([this] { return done.load(); }, kWait); }
    // Gives 0 when there is no response or it is not an HTTP one.
    NSInteger status() const {
        auto* http = objc::as<NSHTTPURLResponse>(response.get());
        return http ? http->statusCode() : 0;
    }
    // Null data and empty data both give an empty string, so tests that care about failure look at
    // the error as well.
    std::string body() const { return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : ""; }
    // Gives 0 for no error, which lets a table of cases use 0 to mean success.
    NSInteger code() const { return error ? error->code() : 0; }
};

/// What the redirect delegate saw, and how it answers.
struct RedirectLog {
    // Guards offered, which the delegate appends to off the test's thread. The policy is not
    // covered, so it has to be in place before a task is resumed.
    std::mutex mutex;
    std::vector<std::string> offered;  // "<status> <method> <url>"
    /// The answer to each offer; null follows the offered request.
    std::function<void(NSURLRequest* offered, const NSURLSessionRedirectHandler& answer)> policy;
};
// The delegate method is a free function with no link to the fixture, so it finds the current
// test's log here. SetUp points it at the fixture's log and TearDown clears it.
RedirectLog* g_log = nullptr;

} // namespace

class URLSessionRedirectDelegate : public NSObject {
    OBJC_CLASS(URLSessionRedirectDelegate)
};

static void RedirectDelegate_willRedirect(URLSessionRedirectDelegate*, SEL, NSURLSession*, NSURLSessionTask*,
                                          NSHTTPURLResponse* response, NSURLRequest* request,
                                          NSURLSessionRedirectHandler answer) {
    {
        // The lock ends with this block, before the policy runs, so a policy may take its time or
        // answer from another thread without holding up readers of the log.
        std::lock_guard lock(g_log->mutex);
        g_log->offered.push_back(std::to_string(response->statusCode()) + " " + request->HTTPMethod()->str() + " " +
                                 request->URL()->absoluteString()->str());
    }
    // With no policy the offered request is passed straight back, which follows the redirect as
    // proposed.
    if (g_log->policy) g_log->policy(request, answer);
    else answer(request);
}

OBJC_CLASS_IMPL(URLSessionRedirectDelegate, NSObject) {
    // The selector ties the function to the delegate message, so its parameters after the receiver
    // and SEL have to match the selector's five arguments in order.
    objc::class_addMethod(cls, SEL_("URLSession:task:willPerformHTTPRedirection:newRequest:completionHandler:"),
                          &RedirectDelegate_willRedirect);
}

namespace {

class URLSessionLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        // The process id keeps test processes running at the same time out of each other's files.
        m_root = std::filesystem::temp_directory_path() / ("ls-urllimits-" + std::to_string(::getpid()));
        LSPlatformSetContainerRoot(m_root.string());
        g_log = &m_log;
        // A null queue leaves the session to supply its own delegate queue.
        m_session = NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration::ephemeralSessionConfiguration(),
                                                           objc::make<URLSessionRedirectDelegate>(), nullptr);
    }
    void TearDown() override {
        g_log = nullptr;
        // The error_code form keeps a root that was never created from throwing.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // Builds a /to path with the target percent-encoded, so the target's own '?', '&' and '=' are
    // not taken for parts of the outer query. For 302 and "/big?size=10" it gives
    // "/to?code=302&to=/big%3Fsize%3D10".
    std::string redirectTo(int code, const std::string& to) const {
        std::string encoded;
        // The unsigned type keeps the value in the range std::isalnum accepts and both hex-digit
        // indexes within 0 to 15.
        for (unsigned char c : to) {
            if (std::isalnum(c) || c == '/' || c == '.' || c == '-') encoded += static_cast<char>(c);
            else encoded += "%" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        }
        return "/to?code=" + std::to_string(code) + "&to=" + encoded;
    }
    // Returns a copy made under the lock, so a later offer cannot change what a test is comparing.
    std::vector<std::string> offered() {
        std::lock_guard lock(m_log.mutex);
        return m_log.offered;
    }
    size_t tmpFileCount() const {
        std::error_code ec;
        size_t n = 0;
        // A missing tmp directory sets ec and ends the loop at once, so it counts as 0 files.
        for (auto it = std::filesystem::directory_iterator(m_root / "tmp", ec); !ec && it != std::filesystem::directory_iterator(); ++it) ++n;
        return n;
    }

    // Declared first and therefore destroyed last, after the fixture has released its session and
    // the log.
    LimitsServer server;
    RedirectLog m_log;
    Strong<NSURLSession> m_session;
    std::filesystem::path m_root;
};

} // namespace

TEST_F(URLSessionLimitsTest, EachRedirectIsOfferedWithTheRequestTheSystemWouldSend) {
    struct Case {
        const char* name;
        int code;
        const char* method;
        // The echo writes the method, a space and the body, so a GET without a body reads "GET "
        // with the space kept.
        std::string expectedBody;  // what /echo saw
    };
    const Case cases[] = {
        {"301 turns a POST into a GET", 301, "POST", "GET "},
        {"302 turns a POST into a GET", 302, "POST", "GET "},
        {"303 turns a POST into a GET", 303, "POST", "GET "},
        {"307 keeps the POST and its body", 307, "POST", "POST secret-body"},
        {"308 keeps the POST and its body", 308, "POST", "POST secret-body"},
        {"302 of a GET", 302, "GET", "GET "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log lives for the whole test, so it is emptied to keep the previous case's offer out
        // of the comparison below.
        m_log.offered.clear();
        auto request = NSMutableURLRequest::requestWithURL(server.url(redirectTo(c.code, "/echo")));
        request->setHTTPMethod(c.method);
        if (std::string(c.method) == "POST") request->setHTTPBody(NSData::dataWithString("secret-body"));
        Result result;
        auto task = m_session->dataTaskWithRequest(request, result.handler());
        task->resume();
        ASSERT_TRUE(result.wait());
        ASSERT_FALSE(result.error) << result.error->localizedDescription()->str();
        EXPECT_EQ(result.status(), 200);
        EXPECT_EQ(result.body(), c.expectedBody);
        // The expected method is the first word of the echoed text: "POST secret-body" gives
        // "POST". The offer must therefore already carry the rewritten method, not the one the
        // task began with.
        std::string method = c.expectedBody.substr(0, c.expectedBody.find(' '));
        EXPECT_EQ(offered(), std::vector<std::string>{std::to_string(c.code) + " " + method + " " + server.base() + "/echo"});
        // Following a redirect moves currentRequest to the target, while originalRequest keeps the
        // URL the task was created with.
        EXPECT_TRUE(task->currentRequest()->URL()->isEqual(server.url("/echo")));
        EXPECT_TRUE(task->originalRequest()->URL()->isEqual(request->URL()));
    }
}

TEST_F(URLSessionLimitsTest, ARefusedRedirectEndsWithTheRedirectAndSendsNothingFurther) {
    struct Case {
        const char* name;
        bool later;  // answered from another thread after the offer returned
        bool download;
    };
    for (const Case& c : {Case{"at once", false, false}, Case{"later, from another thread", true, false},
                          Case{"download", false, true}}) {
        SCOPED_TRACE(c.name);
        m_log.policy = [&](NSURLRequest*, const NSURLSessionRedirectHandler& answer) {
            if (!c.later) return answer(nullptr);
            // The thread copies the answer handler and nothing else, because it is detached and
            // may still be running when this case's locals are gone.
            std::thread([answer] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                answer(nullptr);
                answer(nullptr);  // a second answer is ignored
            }).detach();
        };
        size_t sentBefore = server.sent();
        Result result;
        // The target is /big because it counts what it sends: a followed redirect would raise
        // sent() by 1000.
        Strong<NSURL> url = server.url(redirectTo(307, "/big?size=1000"));
        if (c.download) m_session->downloadTaskWithURL(url, result.downloadHandler())->resume();
        else m_session->dataTaskWithURL(url, result.handler())->resume();
        ASSERT_TRUE(result.wait());
        ASSERT_FALSE(result.error);
        // A refusal is not a failure. The task completes without an error and hands over the
        // redirect response itself.
        EXPECT_EQ(result.status(), 307);
        EXPECT_EQ(result.body(), "") << "the redirect's own body is not read";
        EXPECT_EQ(result.fileContents, "");
        EXPECT_EQ(server.sent(), sentBefore) << "the target was never asked";
    }
    EXPECT_EQ(tmpFileCount(), 0u);
}

TEST_F(URLSessionLimitsTest, TheDelegateMayReplaceTheRequest) {
    m_log.policy = [&](NSURLRequest* offered, const NSURLSessionRedirectHandler& answer) {
        // The offer arrives as a plain NSURLRequest, so the changes are made on a mutable copy.
        // The echoed "GET " then shows that the replacement was sent, not the offered /big.
        auto other = NSMutableURLRequest::mutableCopyOf(offered);
        other->setURL(server.url("/echo"));
        other->setHTTPMethod("GET");
        other->setHTTPBody(nullptr);
        answer(other.get());
    };
    Result result;
    m_session->dataTaskWithURL(server.url(redirectTo(302, "/big?size=10")), result.handler())->resume();
    ASSERT_TRUE(result.wait());
    EXPECT_EQ(result.body(), "GET ");
}

TEST_F(URLSessionLimitsTest, RedirectsEndInAnErrorWhenTheyLoopOrLeaveTheWeb) {
    struct Case {
        const char* name;
        std::string path;
        NSInteger code;
        // Counts the offers made before the error. The loop is offered 16 times before the task
        // gives up; a bad scheme is offered once, and accepting that offer still ends in an error.
        size_t offers;
    };
    const Case cases[] = {
        {"a loop", "/loop", NSURLErrorHTTPTooManyRedirects, 16},
        {"to a file", redirectTo(302, "file:///etc/passwd"), NSURLErrorUnsupportedURL, 1},
        {"to another scheme", redirectTo(307, "ftp://127.0.0.1/x"), NSURLErrorUnsupportedURL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.offered.clear();
        Result result;
        m_session->dataTaskWithURL(server.url(c.path), result.handler())->resume();
        ASSERT_TRUE(result.wait());
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.code(), c.code);
        EXPECT_EQ(offered().size(), c.offers);
    }
    // Without a delegate, redirects are followed as before, within the same limits.
    Result plain;
    // The shared session does not use the fixture's delegate, so this shows that the scheme limit
    // does not depend on one.
    NSURLSession::sharedSession()->dataTaskWithURL(server.url(redirectTo(302, "file:///etc/passwd")), plain.handler())->resume();
    ASSERT_TRUE(plain.wait());
    EXPECT_EQ(plain.code(), NSURLErrorUnsupportedURL);
}

TEST_F(URLSessionLimitsTest, TheByteCapCountsDecodedBytesAndStopsTheTransfer) {
    const int64_t cap = 1 << 20;
    struct Case {
        const char* name;
        std::string path;
        bool download;
        NSInteger code;
        std::string body;
    };
    // The first four bodies come to 64 MiB against a cap of 1 MiB. The last two are exactly
    // 1048576 bytes and must pass, so the cap is inclusive. In the redirect case the first reply
    // has a 1 MiB body of its own, and counting any of it would push the target's body over the
    // cap.
    const Case cases[] = {
        {"announced length above the cap", "/big?size=67108864", false, NSURLErrorDataLengthExceedsMaximum, ""},
        {"chunked body that passes the cap", "/big?size=67108864&chunked=1", false, NSURLErrorDataLengthExceedsMaximum, ""},
        {"gzip that inflates past the cap", "/bomb", false, NSURLErrorDataLengthExceedsMaximum, ""},
        {"download past the cap", "/big?size=67108864&chunked=1", true, NSURLErrorDataLengthExceedsMaximum, ""},
        {"exactly the cap", "/big?size=1048576", false, 0, std::string(1 << 20, 'b')},
        {"after a redirect the count starts again", redirectTo(302, "/big?size=1048576"), false, 0,
         std::string(1 << 20, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t sentBefore = server.sent();
        Result result;
        Strong<NSURLSessionTask> task;
        if (c.download) task = m_session->downloadTaskWithURL(server.url(c.path), result.downloadHandler());
        else task = m_session->dataTaskWithURL(server.url(c.path), result.handler());
        // The cap is set while the task is still suspended, so it holds from the first byte.
        task->setMaximumBytesToReceive(cap);
        task->resume();
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.code(), c.code);
        EXPECT_EQ(result.body().size(), c.body.size());
        // Compared as a boolean so that a mismatch does not print a megabyte of text; the size
        // check above gives the useful detail.
        EXPECT_TRUE(result.body() == c.body);
        EXPECT_LE(task->countOfBytesReceived(), cap);
        // The server is not read much past the cap: what it could push into
        // the socket buffers before the transfer stopped.
        EXPECT_LT(server.sent() - sentBefore, size_t(16) << 20);
    }
    EXPECT_EQ(tmpFileCount(), 0u);
}

TEST_F(URLSessionLimitsTest, TheResourceTimeOutBoundsTheWholeTaskWhateverTheDataRate) {
    auto config = NSURLSessionConfiguration::ephemeralSessionConfiguration();
    config->setTimeoutIntervalForRequest(5.0);   // every drip resets this one
    config->setTimeoutIntervalForResource(0.4);  // this one holds
    // With one connection per host, the second task cannot start while the drip holds it.
    config->setHTTPMaximumConnectionsPerHost(1);
    auto session = NSURLSession::sessionWithConfiguration(config);
    Result drip, queued;
    auto start = Clock::now();
    session->dataTaskWithURL(server.url("/drip"), drip.handler())->resume();
    // Waits for the connection the drip holds; the wait counts against its own time-out.
    session->dataTaskWithURL(server.url("/echo"), queued.handler())->resume();
    ASSERT_TRUE(drip.wait());
    ASSERT_TRUE(queued.wait());
    EXPECT_EQ(drip.code(), NSURLErrorTimedOut);
    // The drip's connection is free again after about 0.4 s and /echo replies at once, so a
    // time-out that began with the connection would let this task succeed.
    EXPECT_EQ(queued.code(), NSURLErrorTimedOut);
    // Five seconds is also the request time-out, so ending sooner rules that out along with the
    // drip's natural end at 30 s.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "ended by the resource time-out, not the drip";
}

TEST_F(URLSessionLimitsTest, ARequestNamesTheEncodingsItTakes) {
    struct Case {
        const char* name;
        const char* field;  // null: the session's default
        std::string body;
    };
    // The server compresses both replies. Naming gzip gets the text back decoded, while naming
    // identity leaves the body alone, so the expected value there is the gzip data itself.
    const Case cases[] = {
        {"own list, decoded", "gzip", "accept=gzip"},
        {"identity: the bytes as sent", "identity", lstest::gzipOf("accept=identity")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = NSMutableURLRequest::requestWithURL(server.url("/encodings"));
        request->setValue(c.field, "Accept-Encoding");
        Result result;
        m_session->dataTaskWithRequest(request, result.handler())->resume();
        ASSERT_TRUE(result.wait());
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.body(), c.body);
    }
    Result defaults;
    m_session->dataTaskWithURL(server.url("/encodings"), defaults.handler())->resume();
    ASSERT_TRUE(defaults.wait());
    // The default list may name other encodings too, so the test asks just that gzip is among
    // them. Finding it as plain text also shows that the reply was decoded.
    EXPECT_NE(defaults.body().find("gzip"), std::string::npos) << defaults.body();
}
