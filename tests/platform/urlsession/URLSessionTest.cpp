// NSURLSession against an HTTP server on 127.0.0.1.

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSURLSession.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exercises sessions and their data and download tasks against an httplib server on the loopback
// address: replies, uploads, redirects, progress, cancellation, time-outs and configuration. A
// test starts a task and runs the main loop until a completion handler or a recording delegate
// raises an atomic flag, then checks what was recorded. Handlers and delegates generally run on
// another thread, so that flag is set last and the other fields are read after it. A gate in the
// server holds a reply back while a test cancels or times out a request, and counters report how
// many requests arrived or overlapped.
constexpr double kWait = 10.0;

// Fills the string with letters that step by 7 through the alphabet: a, h, o, v, c and so on,
// repeating after 26. A lost 16384-byte piece would shift the pattern by 4 and a lost 10000-byte
// piece by 16, so a comparison catches misplaced data as well as a wrong length.
std::string payload(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

// A file that cannot be opened gives an empty string, so callers that need to tell the two apart
// check for existence too.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A gate that a server handler waits at until the test opens it (or a
/// bounded time passes), so no test has to sleep.
class Gate {
public:
    void open() {
        // The flag changes under the mutex, so a waiter cannot test it, miss the notification and
        // then sleep. It is never reset, and later calls to wait() return at once.
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_cv.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        // The predicate covers both a spurious wake-up and a gate opened before the wait began.
        // After 5 seconds the wait ends regardless, so a handler cannot be stuck for good.
        m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

/// The test server, on an ephemeral port.
class TestServer {
public:
    TestServer() {
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            // Comes back in the tests under another spelling, "x-test", to check that header
            // lookup ignores case.
            res.set_header("X-Test", "yes");
            // httplib can compress text types but leaves this content type alone, so the client
            // sees a Content-Length of 11, the size of the text.
            res.set_content("hello world", "application/octet-stream");
        });
        m_server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4000, 'x'), "text/plain; charset=utf-8");
        });
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // A status other than 200 shows that the client reports the server's value rather than
            // a default. The request's fields are copied into X- response headers because a test
            // can see the response but not the request as it arrived.
            res.status = 201;
            res.set_header("X-Method", req.method);
            res.set_header("X-Custom", req.get_header_value("X-Custom"));
            res.set_header("X-Session", req.get_header_value("X-Session"));
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/json");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"msg\":\"x\"}", "application/json");
        });
        m_server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        m_server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            // The provider runs after this handler has returned, so it shares ownership of the
            // body through its capture. A reference to a local would dangle.
            auto body = std::make_shared<std::string>(payload(kFileSize));
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // At most 16 KiB a call, so the 256 KiB body takes 16
                                         // writes and the client has a chance to report progress
                                         // more than once.
                                         size_t n = std::min<size_t>(length, 16 * 1024);
                                         sink.write(body->data() + offset, n);
                                         return true;
                                     });
        });
        m_server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            auto body = std::make_shared<std::string>(payload(kFileSize));
            // A chunked reply carries no Content-Length, which is what makes the expected size
            // unknown to a download.
            res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                // Writes of 10000 bytes do not divide the body evenly: 262144 bytes take 26 full
                // writes and a last one of 2144.
                size_t n = std::min<size_t>(body->size() - offset, 10000);
                sink.write(body->data() + offset, n);
                return true;
            });
        });
        m_server.Get("/wait", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test that sees waiting() reach 1 knows its request is
            // being handled and has had no reply.
            ++m_waiting;
            m_gate.wait();
            res.set_content("late", "application/octet-stream");
        });
        m_server.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
            int now = ++m_active;
            int seen = m_maxActive.load();
            // Raises the recorded peak without a lock. A failed exchange reloads seen, and the
            // loop ends once the stored peak is no lower than now. With now at 3 and seen at 2, a
            // thread that stores 4 first makes the exchange fail, seen becomes 4 and nothing is
            // overwritten.
            while (now > seen && !m_maxActive.compare_exchange_weak(seen, now)) {}
            // Holds the request open briefly so that requests sent side by side overlap and show
            // up in the peak.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            --m_active;
            res.set_content("counted", "application/octet-stream");
        });
        // One request per connection: a kept-alive connection would hold the
        // server's stop() for its idle time-out.
        m_server.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so m_port is settled before url() can be
        // called.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the server runs would leave the join hanging.
        while (!m_server.is_running()) std::this_thread::yield();
    }

    ~TestServer() {
        // The gate opens first so that a handler still waiting in /wait can finish; otherwise the
        // join could last until the gate's own 5-second limit.
        m_gate.open();
        m_server.stop();
        m_thread.join();
    }

    Strong<NSURL> url(const std::string& path) const {
        return NSURL::URLWithString("http://127.0.0.1:" + std::to_string(m_port) + path);
    }
    Gate& gate() { return m_gate; }
    int waiting() const { return m_waiting.load(); }
    int maxActive() const { return m_maxActive.load(); }

    static constexpr size_t kFileSize = 256 * 1024;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    Gate m_gate;
    // Counts arrivals at /wait and is never lowered, so it tells how many came, not how many are
    // still waiting.
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_active{0};
    // The highest number of /count requests seen in progress at once, kept after they finish.
    std::atomic<int> m_maxActive{0};
};

/// What a data task's completion saw.
struct DataResult {
    // Set last by the handler. Once a test has seen it, the plain fields below can be read without
    // a lock.
    std::atomic<bool> done{false};
    Strong<NSData> data;
    Strong<NSURLResponse> response;
    Strong<NSError> error;
    // Starts as true, the value the test rejects, so the check can pass only if the handler ran
    // and cleared it.
    bool onMain = true;

    // The returned handler captures this object's address, so the object has to stay in place
    // until the task has completed.
    NSURLSessionDataHandler handler() {
        return [this](NSData* d, NSURLResponse* r, NSError* e) {
            data = d;
            response = r;
            error = e;
            onMain = NSThread::isMainThread();
            done = true;
        };
    }
    bool wait() { return LSPlatformRunMainLoopUntil([this] { return done.load(); }, kWait); }
    // Null when there is no response or it is not an HTTP one, so tests check it before reading a
    // status that might be absent.
    NSHTTPURLResponse* http() const { return objc::as<NSHTTPURLResponse>(response.get()); }
    std::string body() const { return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : ""; }
};

/// A free port: bound, then closed, so a connection to it is refused.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to choose a free one.
    // getsockname then reads back which port it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The socket address holds the port in network byte order, while the URL needs the host's.
    return ntohs(addr.sin_port);
}

class URLSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one root.
        m_root = std::filesystem::temp_directory_path() / ("ls-urlsession-" + std::to_string(::getpid()));
        LSPlatformSetContainerRoot(m_root.string());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw when the directory was never created.
        std::filesystem::remove_all(m_root, ec);
    }

    size_t tmpFileCount() const {
        std::error_code ec;
        size_t n = 0;
        // A tmp directory that does not exist sets ec and ends the loop, which gives 0. No files
        // and no directory therefore look the same.
        for (auto it = std::filesystem::directory_iterator(m_root / "tmp", ec); !ec && it != std::filesystem::directory_iterator(); ++it) ++n;
        return n;
    }

    TestServer server;
    std::filesystem::path m_root;
};

} // namespace

// Records the delegate messages of a session, in order.
class URLSessionTestDelegate : public NSObject {
    OBJC_CLASS(URLSessionTestDelegate)
public:
    struct Progress {
        int64_t written, total, expected;
    };
    // Guards events and progress. It is not recursive, so code that holds it must not call note(),
    // which takes it as well.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<Progress> progress;
    std::string finishedPath;
    bool fileExistedInCallback = false;
    std::string fileContents;
    std::vector<NSUInteger> completedTasks;
    Strong<NSError> error;
    std::string received;
    std::atomic<bool> complete{false};
    std::atomic<bool> onMain{false};
    // The queue the callbacks should arrive on; null turns the check off. It has to be set before
    // the task is resumed, because note() reads it from the callbacks.
    NSOperationQueue* expectedQueue = nullptr;
    std::atomic<bool> wrongQueue{false};

    // Logs the event and checks the thread and queue it arrived on. Both flags stay set once
    // raised, so a single callback in the wrong place shows at the end.
    void note(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        if (NSThread::isMainThread()) onMain = true;
        if (expectedQueue && NSOperationQueue::currentQueue() != expectedQueue) wrongQueue = true;
    }
};

static void Delegate_didWriteData(URLSessionTestDelegate* self, SEL, NSURLSession*, NSURLSessionDownloadTask*,
                                  int64_t written, int64_t total, int64_t expected) {
    // Called before the lock is taken here, since note() locks the same mutex and would otherwise
    // deadlock.
    self->note("progress");
    std::lock_guard lock(self->mutex);
    self->progress.push_back({written, total, expected});
}

static void Delegate_didFinish(URLSessionTestDelegate* self, SEL, NSURLSession*, NSURLSessionDownloadTask*, NSURL* location) {
    self->note("finish");
    std::string path = location->path()->str();
    self->finishedPath = path;
    // Existence and contents are recorded during the callback because the file is removed soon
    // after it returns. The path is kept so that a test can check the removal.
    self->fileExistedInCallback = std::filesystem::exists(path);
    self->fileContents = readFile(path);
}

static void Delegate_didReceiveData(URLSessionTestDelegate* self, SEL, NSURLSession*, NSURLSessionDataTask*, NSData* data) {
    self->note("data");
    // Pieces are appended in the order they arrive, so the comparison with the full payload also
    // checks the order of delivery.
    self->received.append(reinterpret_cast<const char*>(data->bytes()), data->length());
}

static void Delegate_didComplete(URLSessionTestDelegate* self, SEL, NSURLSession*, NSURLSessionTask* task, NSError* error) {
    self->note("complete");
    self->completedTasks.push_back(task->taskIdentifier());
    self->error = error;
    // Raised after everything else has been recorded, because the waiting test starts reading as
    // soon as it sees the flag.
    self->complete = true;
}

OBJC_CLASS_IMPL(URLSessionTestDelegate, NSObject) {
    // The selectors decide which delegate messages reach this class. Each function takes the
    // receiver and SEL first, then the selector's arguments in order.
    objc::class_addMethod(cls, SEL_("URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:"),
                          &Delegate_didWriteData);
    objc::class_addMethod(cls, SEL_("URLSession:downloadTask:didFinishDownloadingToURL:"), &Delegate_didFinish);
    objc::class_addMethod(cls, SEL_("URLSession:dataTask:didReceiveData:"), &Delegate_didReceiveData);
    objc::class_addMethod(cls, SEL_("URLSession:task:didCompleteWithError:"), &Delegate_didComplete);
}

TEST_F(URLSessionTest, DataTaskDeliversStatusHeadersAndBodyOffTheMainThread) {
    DataResult result;
    auto task = NSURLSession::sharedSession()->dataTaskWithURL(server.url("/hello"), result.handler());
    // A new task does nothing until resume(), so the handler cannot run before the test is ready
    // for it.
    EXPECT_EQ(task->state(), NSURLSessionTaskStateSuspended);
    task->resume();
    EXPECT_EQ(task->state(), NSURLSessionTaskStateRunning);
    ASSERT_TRUE(result.wait());
    EXPECT_FALSE(result.error) << result.error->localizedDescription()->str();
    EXPECT_FALSE(result.onMain) << "completions run on a background queue";
    ASSERT_TRUE(result.http());
    EXPECT_EQ(result.http()->statusCode(), 200);
    EXPECT_EQ(result.body(), "hello world");
    EXPECT_STREQ(result.http()->MIMEType()->UTF8String(), "application/octet-stream");
    EXPECT_EQ(result.http()->expectedContentLength(), 11);
    EXPECT_TRUE(result.http()->URL()->isEqual(server.url("/hello")));
    // This lookup ignores case, while the dictionary below is asked for the exact key "X-Test".
    ASSERT_TRUE(result.http()->valueForHTTPHeaderField("x-test"));
    EXPECT_STREQ(result.http()->valueForHTTPHeaderField("x-test")->UTF8String(), "yes");
    auto* viaDict = objc::as<NSString>(result.http()->allHeaderFields()->objectForKey("X-Test"));
    ASSERT_TRUE(viaDict) << "header names are canonically capitalised";
    EXPECT_STREQ(viaDict->UTF8String(), "yes");
    EXPECT_EQ(task->state(), NSURLSessionTaskStateCompleted);
    EXPECT_EQ(task->countOfBytesReceived(), 11);
}

TEST_F(URLSessionTest, CompressedTextArrivesDecodedWithItsCharset) {
    DataResult result;
    NSURLSession::sharedSession()->dataTaskWithURL(server.url("/text"), result.handler())->resume();
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error);
    // The body must match the original 4000 characters, so any compression on the wire has to be
    // undone before the handler sees it.
    EXPECT_EQ(result.body(), std::string(4000, 'x'));
    EXPECT_STREQ(result.http()->MIMEType()->UTF8String(), "text/plain");
    EXPECT_STREQ(result.http()->textEncodingName()->UTF8String(), "utf-8");
}

TEST_F(URLSessionTest, PostSendsMethodBodyAndHeadersWithRequestFieldsOverSessionOnes) {
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config->setHTTPAdditionalHeaders(NSDictionary::fromPairs({{"X-Session", NSString::make("session")},
                                                              {"X-Custom", NSString::make("from-session")}}));
    auto session = NSURLSession::sessionWithConfiguration(config);
    auto request = NSMutableURLRequest::requestWithURL(server.url("/echo"));
    request->setHTTPMethod("POST");
    request->setValue("application/json", "Content-Type");
    // The request spells the field in lower case and the session as "X-Custom". The server must
    // still receive a single winner, "from-request", so the two count as one field. X-Session has
    // no rival and goes through unchanged.
    request->setValue("from-request", "x-custom");
    request->setHTTPBody(NSData::dataWithString("{\"wxid\":\"\"}"));
    DataResult result;
    session->dataTaskWithRequest(request, result.handler())->resume();
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.http()->statusCode(), 201);
    EXPECT_EQ(result.body(), "{\"wxid\":\"\"}");
    EXPECT_STREQ(result.http()->valueForHTTPHeaderField("X-Method")->UTF8String(), "POST");
    EXPECT_STREQ(result.http()->valueForHTTPHeaderField("X-Custom")->UTF8String(), "from-request");
    EXPECT_STREQ(result.http()->valueForHTTPHeaderField("X-Session")->UTF8String(), "session");
    EXPECT_STREQ(result.http()->valueForHTTPHeaderField("X-Content-Type")->UTF8String(), "application/json");
}

TEST_F(URLSessionTest, HttpErrorStatusIsAResponseNotAnError) {
    DataResult result;
    NSURLSession::sharedSession()->dataTaskWithURL(server.url("/missing"), result.handler())->resume();
    ASSERT_TRUE(result.wait());
    // An error means that the exchange itself failed. A 404 is a complete reply, so its status and
    // body arrive in the usual way.
    EXPECT_FALSE(result.error);
    ASSERT_TRUE(result.http());
    EXPECT_EQ(result.http()->statusCode(), 404);
    EXPECT_EQ(result.body(), "{\"msg\":\"x\"}");
}

TEST_F(URLSessionTest, RedirectsAreFollowed) {
    DataResult result;
    NSURLSession::sharedSession()->dataTaskWithURL(server.url("/redirect"), result.handler())->resume();
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.http()->statusCode(), 200);
    EXPECT_EQ(result.body(), "hello world");
    // The response carries the URL that finally answered, not the one the task was created with.
    EXPECT_TRUE(result.http()->URL()->isEqual(server.url("/hello")));
}

TEST_F(URLSessionTest, DownloadReportsProgressThenTheFileThenCompletionOnTheDelegateQueue) {
    struct Case {
        const char* path;
        int64_t expected;
    };
    // The two routes send the same bytes, but only /file announces its length. For /chunked,
    // progress has to report the expected size as unknown.
    for (const Case& c : {Case{"/file", static_cast<int64_t>(TestServer::kFileSize)},
                          Case{"/chunked", NSURLSessionTransferSizeUnknown}}) {
        SCOPED_TRACE(c.path);
        auto delegate = objc::make<URLSessionTestDelegate>();
        auto session = NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration::defaultSessionConfiguration(),
                                                              delegate, nullptr);
        // The session was given no queue, so the one it made for itself is the one callbacks must
        // use.
        delegate->expectedQueue = session->delegateQueue();
        auto task = session->downloadTaskWithURL(server.url(c.path));
        task->resume();
        ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return delegate->complete.load(); }, kWait));
        std::lock_guard lock(delegate->mutex);
        EXPECT_FALSE(delegate->error);
        EXPECT_FALSE(delegate->onMain.load());
        EXPECT_FALSE(delegate->wrongQueue.load());

        ASSERT_GE(delegate->progress.size(), 2u) << "several progress calls for a 256 KB body";
        int64_t sum = 0, last = 0;
        for (auto& p : delegate->progress) {
            // Checks each call's own count against the running total: pieces of 16384 and 16384
            // would have to report totals of 16384 and then 32768. A repeated or skipped piece
            // breaks the match.
            sum += p.written;
            EXPECT_GT(p.total, last) << "totals grow with every call";
            EXPECT_EQ(p.total, sum);
            EXPECT_EQ(p.expected, c.expected);
            last = p.total;
        }
        EXPECT_EQ(last, static_cast<int64_t>(TestServer::kFileSize));

        // progress…, finish, complete: in that order, nothing after.
        ASSERT_GE(delegate->events.size(), 3u);
        // The finish callback must come directly before completion, so the file is offered before
        // the task is declared over.
        EXPECT_EQ(delegate->events[delegate->events.size() - 2], "finish");
        EXPECT_EQ(delegate->events.back(), "complete");
        EXPECT_TRUE(delegate->fileExistedInCallback);
        EXPECT_EQ(delegate->fileContents, payload(TestServer::kFileSize));
        // Completion has been seen by now, so the temporary file must already be gone. Code that
        // wants to keep a download has to move or read it during the finish callback.
        EXPECT_FALSE(std::filesystem::exists(delegate->finishedPath)) << "removed after the finish callback";
        EXPECT_TRUE(delegate->finishedPath.starts_with(NSTemporaryDirectory()->str()));
        // Comparing the whole list also shows that completion was reported once, not just that it
        // was reported for this task.
        EXPECT_EQ(delegate->completedTasks, std::vector<NSUInteger>{task->taskIdentifier()});
        EXPECT_EQ(task->countOfBytesReceived(), static_cast<int64_t>(TestServer::kFileSize));
    }
}

TEST_F(URLSessionTest, DownloadWithCompletionGetsAFileThatIsRemovedAfterwards) {
    std::atomic<bool> done{false};
    std::string path, contents;
    Strong<NSError> error;
    NSInteger status = 0;
    NSURLSession::sharedSession()
        ->downloadTaskWithURL(server.url("/hello"),
                              [&](NSURL* location, NSURLResponse* response, NSError* e) {
                                  error = e;
                                  if (location) {
                                      // The path is saved for the removal check, and the contents
                                      // are read here because the file does not outlast the
                                      // handler by long.
                                      path = location->path()->str();
                                      contents = readFile(path);
                                  }
                                  if (auto* http = objc::as<NSHTTPURLResponse>(response)) status = http->statusCode();
                                  done = true;
                              })
        ->resume();
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return done.load(); }, kWait));
    ASSERT_FALSE(error);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(contents, "hello world");
    // The removal follows the handler on the same queue.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return !std::filesystem::exists(path); }, kWait));
    EXPECT_EQ(tmpFileCount(), 0u);
}

TEST_F(URLSessionTest, ADownloadWithNowhereToWriteFailsAsSuch) {
    // Writing under the temporary directory fails while this object is in scope, so it has to be
    // created before the task starts.
    LSScopedFileWriteFailure full(NSTemporaryDirectory()->str());
    std::atomic<bool> done{false};
    Strong<NSError> error;
    // Starts as true so that the test passes only if the handler ran and received a null location.
    bool hadLocation = true;
    NSURLSession::sharedSession()
        ->downloadTaskWithURL(server.url("/hello"),
                              [&](NSURL* location, NSURLResponse*, NSError* e) {
                                  error = e;
                                  hadLocation = location != nullptr;
                                  done = true;
                              })
        ->resume();
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return done.load(); }, kWait));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSURLErrorCannotWriteToFile);
    EXPECT_FALSE(hadLocation);
    EXPECT_EQ(tmpFileCount(), 0u);
}

TEST_F(URLSessionTest, DataDelegateReceivesChunksAndCompletion) {
    auto delegate = objc::make<URLSessionTestDelegate>();
    // With the main queue as delegate queue, callbacks need the main loop to run. The wait below
    // provides that; a plain blocking wait would never see the completion.
    auto session = NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration::defaultSessionConfiguration(),
                                                          delegate, NSOperationQueue::mainQueue());
    delegate->expectedQueue = NSOperationQueue::mainQueue();
    session->dataTaskWithURL(server.url("/chunked"))->resume();
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return delegate->complete.load(); }, kWait));
    EXPECT_TRUE(delegate->onMain.load()) << "a main delegate queue is honoured";
    // The onMain flag needs one callback on the main thread, whereas this one shows that none of
    // the recorded callbacks came from another queue.
    EXPECT_FALSE(delegate->wrongQueue.load());
    EXPECT_EQ(delegate->received, payload(TestServer::kFileSize));
    EXPECT_EQ(delegate->events.back(), "complete");
}

TEST_F(URLSessionTest, CancelEndsWithCancelledError) {
    DataResult running;
    auto task = NSURLSession::sharedSession()->dataTaskWithURL(server.url("/wait"), running.handler());
    task->resume();
    // Waits until the server is handling the request, so the cancel hits a transfer in progress
    // rather than one that has not started.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return server.waiting() == 1; }, kWait));
    task->cancel();
    ASSERT_TRUE(running.wait());
    ASSERT_TRUE(running.error);
    EXPECT_TRUE(running.error->isDomain(NSURLErrorDomain));
    EXPECT_EQ(running.error->code(), NSURLErrorCancelled);
    EXPECT_FALSE(running.data);
    EXPECT_EQ(task->state(), NSURLSessionTaskStateCompleted);

    // A task cancelled before it was resumed must still call its handler, so a caller waiting for
    // completion is not left hanging.
    DataResult never;
    auto idle = NSURLSession::sharedSession()->dataTaskWithURL(server.url("/hello"), never.handler());
    idle->cancel();
    ASSERT_TRUE(never.wait());
    EXPECT_EQ(never.error->code(), NSURLErrorCancelled);
    // A completed task cannot be started again: resume() leaves the state as it is.
    idle->resume();
    EXPECT_EQ(idle->state(), NSURLSessionTaskStateCompleted);
}

TEST_F(URLSessionTest, CancelledDownloadLeavesNoFileAndTellsTheDelegate) {
    auto delegate = objc::make<URLSessionTestDelegate>();
    auto session = NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration::defaultSessionConfiguration(),
                                                          delegate, nullptr);
    auto task = session->downloadTaskWithURL(server.url("/wait"));
    task->resume();
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return server.waiting() == 1; }, kWait));
    task->cancel();
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return delegate->complete.load(); }, kWait));
    std::lock_guard lock(delegate->mutex);
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->code(), NSURLErrorCancelled);
    // The whole log is compared, so a progress or finish message from the cancelled download would
    // fail the test too.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"complete"});
    EXPECT_EQ(tmpFileCount(), 0u);
}

TEST_F(URLSessionTest, TransportFailuresMapToURLErrorCodes) {
    struct Case {
        std::string url;
        NSInteger code;
    };
    // The first URL points to a port with no listener, the second uses a scheme the session does
    // not handle. Neither gets as far as a response, so the handler must receive an error and a
    // null response.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", NSURLErrorCannotConnectToHost},
        {"ftp://127.0.0.1/file", NSURLErrorUnsupportedURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DataResult result;
        auto url = NSURL::URLWithString(c.url);
        ASSERT_TRUE(url);
        NSURLSession::sharedSession()->dataTaskWithURL(url, result.handler())->resume();
        ASSERT_TRUE(result.wait());
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(result.error->isDomain(NSURLErrorDomain));
        EXPECT_EQ(result.error->code(), c.code);
        EXPECT_FALSE(result.response);
        // The error's user info carries the failing URL as text, which has to match the request's
        // absolute string exactly.
        auto* failing = objc::as<NSString>(result.error->userInfo()->objectForKey(NSURLErrorFailingURLStringErrorKey));
        ASSERT_TRUE(failing);
        EXPECT_EQ(failing->str(), url->absoluteString()->str());
        EXPECT_GT(result.error->localizedDescription()->length(), 0u);
    }
}

TEST_F(URLSessionTest, SilentServerTimesOutAfterTheRequestTimeout) {
    struct Case {
        const char* name;
        bool onRequest;
    };
    for (const Case& c : {Case{"request", true}, Case{"configuration", false}}) {
        SCOPED_TRACE(c.name);
        auto config = NSURLSessionConfiguration::ephemeralSessionConfiguration();
        // The limit comes from one source per case. In the second the request sets none of its
        // own, so the configuration's 0.2 has to apply although a new request reports 60.
        if (!c.onRequest) config->setTimeoutIntervalForRequest(0.2);
        auto session = NSURLSession::sessionWithConfiguration(config);
        auto request = NSMutableURLRequest::requestWithURL(server.url("/wait"));
        if (c.onRequest) request->setTimeoutInterval(0.2);
        DataResult result;
        auto start = std::chrono::steady_clock::now();
        session->dataTaskWithRequest(request, result.handler())->resume();
        ASSERT_TRUE(result.wait());
        auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->code(), NSURLErrorTimedOut);
        // The lower bound shows that the task waited for the limit instead of failing at once. It
        // is 10 ms short of the 200 ms limit to allow for timer rounding. The server's gate stays
        // shut for up to 5 seconds, so no reply can come first.
        EXPECT_GE(elapsed, std::chrono::milliseconds(190));
    }
}

TEST_F(URLSessionTest, ConnectionsPerHostAreCapped) {
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config->setHTTPMaximumConnectionsPerHost(2);
    auto session = NSURLSession::sessionWithConfiguration(config);
    // Held by pointer because the handlers keep the address of their result and the vector moves
    // its elements as it grows. The atomic member also keeps DataResult from being moved.
    std::vector<std::unique_ptr<DataResult>> results;
    std::vector<NSUInteger> ids;
    for (int i = 0; i < 6; ++i) {
        results.push_back(std::make_unique<DataResult>());
        auto task = session->dataTaskWithURL(server.url("/count"), results.back()->handler());
        ids.push_back(task->taskIdentifier());
        task->resume();
    }
    for (auto& r : results) {
        ASSERT_TRUE(r->wait());
        EXPECT_FALSE(r->error);
        EXPECT_EQ(r->body(), "counted");
    }
    // Six tasks were started together, so without the cap more than two could be inside the server
    // at once. The upper bound is what the cap promises; a lower peak is also correct.
    EXPECT_LE(server.maxActive(), 2);
    // Identifiers must rise strictly in the order of creation, which also makes them unique within
    // the session.
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
}

TEST_F(URLSessionTest, ConfigurationDefaultsAndCopies) {
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    EXPECT_DOUBLE_EQ(config->timeoutIntervalForRequest(), 60.0);
    // The default of 604800 seconds is 7 days: 7 × 86400.
    EXPECT_DOUBLE_EQ(config->timeoutIntervalForResource(), 604800.0);
    EXPECT_EQ(config->requestCachePolicy(), NSURLRequestUseProtocolCachePolicy);
    config->setHTTPMaximumConnectionsPerHost(4);
    config->setTimeoutIntervalForRequest(15.0);
    config->setRequestCachePolicy(NSURLRequestReturnCacheDataElseLoad);
    auto session = NSURLSession::sessionWithConfiguration(config);
    // Changed after the session was made, to show that the session still reports 15 and not 1.
    config->setTimeoutIntervalForRequest(1.0);
    EXPECT_DOUBLE_EQ(session->configuration()->timeoutIntervalForRequest(), 15.0) << "the session keeps a copy";
    EXPECT_EQ(session->configuration()->requestCachePolicy(), NSURLRequestReturnCacheDataElseLoad);
    EXPECT_TRUE(session->delegateQueue());
    // One operation at a time, so callbacks on the session's own queue do not overlap and arrive
    // in sequence.
    EXPECT_EQ(session->delegateQueue()->maxConcurrentOperationCount(), 1);

    auto request = NSMutableURLRequest::requestWithURL(server.url("/hello"));
    EXPECT_STREQ(request->HTTPMethod()->UTF8String(), "GET");
    EXPECT_DOUBLE_EQ(request->timeoutInterval(), 60.0);
    request->setValue("a", "X-One");
    // The same field in another case replaces the earlier value instead of adding a second entry,
    // so one field remains and any spelling finds "b".
    request->setValue("b", "x-one");
    EXPECT_EQ(request->allHTTPHeaderFields().size(), 1u);
    EXPECT_STREQ(request->valueForHTTPHeaderField("X-ONE")->UTF8String(), "b");
}
