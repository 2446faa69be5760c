// The theme client against a hostile server: every entry point meets every
// kind of bad reply (error statuses with bodies that would pass, empty, cut
// short and reset bodies, 200 MB bodies, a gzip bomb, a drip, redirects to
// another server and to a file, wrong types), and each one must end in an
// error or its stated fallback, in time, having stored and replaced nothing
// and sent nothing to another server.

#include "lustrine/themecenter/ThemeAPITestSupport.h"

#include "platform/foundation/LSFileFaults.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

using namespace lstest;

namespace {

using SteadyClock = std::chrono::steady_clock;

/// Deadlines of the test's client: short, so that a drip ends soon.
constexpr double kDeadline = 1.0;
/// Longest a hostile reply may take to be answered: the deadline and room
/// for a loaded machine; a drip left alone would run for a minute.
constexpr auto kAnswerBound = std::chrono::seconds(6);
constexpr int64_t kFileCap = 2 << 20;
constexpr size_t kHuge = size_t(200) << 20;
constexpr size_t kPhoneStack = 512 * 1024;
/// About 0.6 MB of brackets: far past the readers' nesting limit.
constexpr size_t kDeepNesting = 300000;

/// What an entry point may answer to a hostile reply.
enum class Answer {
    /// An error, always: the downloads and the download information.
    Error,
    /// An error, except for a well-formed reply of wrong values, which may
    /// give the fallback: an empty list, NO, not blocked.
    ErrorUnlessWellFormed,
    /// The accessory list: an error, or an empty list and no error.
    ErrorOrEmptyList,
    /// The preview: NO.
    NotStored,
};

struct EntryPoint {
    const char* name;
    /// Where the hostile reply is served.
    Endpoint endpoint;
    Answer answer;
    std::function<void(LSThemeAPIClient*, Completion&, ThemeServer&)> run;
};

/// Every file below `root`, with its contents.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string relative = std::filesystem::relative(it->path(), root).string();
        files[relative] = it->is_regular_file() ? readFile(it->path().string()) : "<folder>";
    }
    return files;
}

/// The stack size of the calling thread.
size_t currentStackSize() {
    pthread_attr_t attr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    return size;
}

class ThemeAPIHostileTest : public ThemeAPITestBase {
protected:
    void SetUp() override {
        // Replies are handled on background threads, which have 512 KB of
        // stack on the phone: whatever a reply makes the client walk must fit.
        LSPlatformSetWorkerStackSize(kPhoneStack);
        ThemeAPITestBase::SetUp();
        LSAPIConfig::setByteCapsForTesting(0, 0, kFileCap);
        // What the user has: an installed theme with its package, manifest,
        // configuration, preview and one accessory.
        m_folder = installTheme("aurora", "Aurora", "", R"({"old":1})");
        writeFile(m_folder + "/theme.lsx", "earlier package");
        writeFile(m_folder + "/preview.png", "earlier preview");
        writeFile(m_folder + "/accessories/frame-1.lsa", "earlier accessory");
        m_before = snapshot(installedPath());
        // The other server answers everything with success, and a ban.
        elsewhere.setReply(Endpoint::BanQuery, Reply::json(200, R"({"code":0,"blocked":true,"reason":"elsewhere"})"));
    }
    void TearDown() override {
        elsewhere.release();
        LSAPIConfig::setByteCapsForTesting(0, 0, 0);
        ThemeAPITestBase::TearDown();
    }
    void writeConfig() override {
        server.writeClientConfig(LSAPIConfig::configFilePath()->str(), 5.0, deadline(), deadline(), deadline());
    }
    virtual double deadline() const { return kDeadline; }

    static std::vector<EntryPoint> entryPoints() {
        return {
            {"theme list", Endpoint::ThemeList, Answer::ErrorUnlessWellFormed,
             [](auto* c, Completion& r, ThemeServer&) { c->fetchThemesForWxid("wx", r.list()); }},
            {"download information", Endpoint::DownloadInfo, Answer::Error,
             [](auto* c, Completion& r, ThemeServer&) { c->fetchDownloadInfoForThemeId("aurora", "wx", r.reply()); }},
            {"package", Endpoint::Package, Answer::Error,
             [](auto* c, Completion& r, ThemeServer&) { c->downloadThemeWithId("aurora", "wx", nullptr, r.theme()); }},
            {"preview", Endpoint::Preview, Answer::NotStored,
             [](auto* c, Completion& r, ThemeServer& s) {
                 std::string folder = LSInstalledThemesPath()->str() + "/Aurora";
                 c->downloadPreviewForTheme("aurora", folder, s.url("/previews/aurora.png"), [&r](BOOL stored) {
                     r.flag = stored;
                     r.note();
                 });
             }},
            {"configuration sync", Endpoint::Config, Answer::ErrorUnlessWellFormed,
             [](auto* c, Completion& r, ThemeServer&) { c->fetchThemeConfigForId("aurora", r.changed()); }},
            {"accessory list", Endpoint::Accessories, Answer::ErrorOrEmptyList,
             [](auto* c, Completion& r, ThemeServer&) { c->fetchAccessoriesForThemeId("aurora", r.list()); }},
            {"accessory file", Endpoint::AccessoryFile, Answer::Error,
             [](auto* c, Completion& r, ThemeServer&) { c->downloadAccessory("frame-1", "aurora", "Aurora", r.path()); }},
            {"ban query", Endpoint::BanQuery, Answer::ErrorUnlessWellFormed,
             [](auto* c, Completion& r, ThemeServer&) { c->checkBlacklistForWxid("wx", "dev", r.ban()); }},
        };
    }

    struct Hostile {
        const char* name;
        std::function<Reply(Endpoint)> reply;
        /// A reply of the protocol's shape, only with wrong values.
        bool wellFormed = false;
    };

    /// The reply that would succeed at an endpoint, as the other server
    /// would give it too.
    Reply good(Endpoint e) const { return server.cannedReply(e, Outcome::Success); }

    std::vector<Hostile> hostileReplies() {
        const std::string otherBase = elsewhere.baseURL();
        return {
            {"404 with a body that would pass", [this](Endpoint e) {
                 Reply r = good(e);
                 r.status = 404;
                 return r;
             }},
            {"500 with a body that would pass", [this](Endpoint e) {
                 Reply r = good(e);
                 r.status = 500;
                 return r;
             }},
            {"empty body", [](Endpoint) { return Reply::json(200, ""); }},
            {"body cut short", [this](Endpoint e) {
                 Reply r = good(e);
                 return r.truncatedAt(r.body.size() / 2);
             }},
            {"connection reset", [this](Endpoint e) {
                 Reply r = good(e);
                 return r.resetAfter(r.body.size() / 2);
             }},
            {"200 MB body", [this](Endpoint e) { return good(e).paddedTo(kHuge); }},
            {"gzip bomb", [](Endpoint) { return Reply::gzipBomb(); }},
            {"one byte every 100 ms", [this](Endpoint e) { return good(e).dripping(100); }},
            {"307 to another server", [&, otherBase](Endpoint) {
                 return Reply::redirect(307, otherBase + m_lastTarget);
             }},
            {"302 to another server", [&, otherBase](Endpoint) {
                 return Reply::redirect(302, otherBase + m_lastTarget);
             }},
            {"302 to the same server under another name", [this](Endpoint) {
                 return Reply::redirect(302, "http://localhost:" + std::to_string(server.port()) + m_lastTarget);
             }},
            {"302 to a file", [](Endpoint) { return Reply::redirect(302, "file:///etc/passwd"); }},
            {"arrays nested 300,000 deep", [](Endpoint) { return Reply::nested(200, kDeepNesting); }},
            {"404 nested 300,000 deep", [](Endpoint) { return Reply::nested(404, kDeepNesting); }},
            {"nested 300,000 deep in the data", [](Endpoint) {
                 return Reply::json(200, R"({"code":0,"blocked":true,"data":)" + std::string(kDeepNesting, '[') +
                                             std::string(kDeepNesting, ']') + "}");
             }},
            {"wrong types", [this](Endpoint e) { return server.cannedReply(e, Outcome::WrongTypes); }, true},
            {"blocked and code as booleans", [](Endpoint) {
                 return Reply::json(200, R"({"code":false,"blocked":"true","data":[],"download_url":true})");
             }, true},
        };
    }

    /// The raw target a request to `endpoint` goes to, so a redirect can
    /// name the same path on the other server.
    static std::string targetOf(Endpoint e) {
        const ThemeServerPaths& p = kThemeServerPaths;
        auto withId = [](std::string pattern, const char* id) { return pattern.replace(pattern.find("{id}"), 4, id); };
        switch (e) {
        case Endpoint::ThemeList: return p.themeList;
        case Endpoint::DownloadInfo: return withId(p.downloadInfo, "aurora");
        case Endpoint::Config: return withId(p.config, "aurora");
        case Endpoint::Accessories: return withId(p.accessories, "aurora");
        case Endpoint::AccessoryFile: return withId(p.accessoryFile, "frame-1");
        case Endpoint::BanQuery: return p.banQuery;
        case Endpoint::Package: return "/files/aurora.lsx";
        case Endpoint::Preview: return "/previews/aurora.png";
        default: return "/";
        }
    }

    void expectAnswer(const EntryPoint& entry, const Hostile& hostile, const Completion& result) {
        EXPECT_FALSE(result.flag) << "neither blocked, changed nor stored";
        EXPECT_FALSE(result.text) << "no file";
        bool fallbackAllowed = entry.answer == Answer::ErrorOrEmptyList ||
                               (entry.answer == Answer::ErrorUnlessWellFormed && hostile.wellFormed);
        if (entry.answer == Answer::NotStored) return;
        if (result.error) {
            EXPECT_FALSE(result.value);
            return;
        }
        EXPECT_TRUE(fallbackAllowed) << "no error";
        if (result.value) {
            ASSERT_TRUE(result.array()) << "a value where the fallback has none";
            EXPECT_EQ(result.array()->count(), 0u);
        }
    }

    ThemeServer elsewhere;
    std::string m_folder;
    std::string m_lastTarget;
    std::map<std::string, std::string> m_before;
};

size_t tmpFileCount(const std::string& root) {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(root + "/tmp", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

} // namespace

TEST_F(ThemeAPIHostileTest, EveryEntryPointMeetsEveryHostileReplyWithAnErrorOrItsFallback) {
    LSThemeAPIClient* client = LSThemeAPIClient::shared();
    // The replies below are handled where the phone would handle them.
    std::atomic<size_t> stack{0};
    Completion probe;
    client->checkBlacklistForWxid("wx", "dev", [&](BOOL, NSString*, NSError*) {
        stack = currentStackSize();
        probe.note();
    });
    ASSERT_TRUE(probe.wait());
    EXPECT_LE(stack.load(), kPhoneStack);

    for (const EntryPoint& entry : entryPoints()) {
        m_lastTarget = targetOf(entry.endpoint);
        for (const Hostile& hostile : hostileReplies()) {
            SCOPED_TRACE(std::string(entry.name) + " / " + hostile.name);
            server.setReply(entry.endpoint, hostile.reply(entry.endpoint));
            size_t sentBefore = server.bodyBytesSent();
            size_t elsewhereBefore = elsewhere.requests().size();

            Completion result;
            auto start = SteadyClock::now();
            entry.run(client, result, server);
            ASSERT_TRUE(result.wait()) << "no answer";
            auto took = SteadyClock::now() - start;
            LSPlatformDrainMainQueue();

            expectAnswer(entry, hostile, result);
            EXPECT_LT(took, kAnswerBound) << "answered after the deadline";
            EXPECT_EQ(snapshot(installedPath()), m_before) << "something was stored or replaced";
            m_before = snapshot(installedPath());
            // The session removes a download's file once the client's
            // handler has returned, which may be just after the answer.
            for (auto until = SteadyClock::now() + std::chrono::seconds(2);
                 tmpFileCount(m_root) != 0 && SteadyClock::now() < until;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(tmpFileCount(m_root), 0u) << "a download was left behind";
            EXPECT_EQ(elsewhere.requests().size(), elsewhereBefore) << "a request reached another server";
            // The client stops reading at its cap: a 200 MB reply gets no
            // further than what fits in the connection's buffers.
            EXPECT_LT(server.bodyBytesSent() - sentBefore, size_t(40) << 20) << "read far past the cap";
            server.setReply(entry.endpoint, good(entry.endpoint));
        }
    }
    for (const RecordedRequest& r : server.requests()) {
        EXPECT_NE(r.endpoint, Endpoint::Unknown) << r.target << ": only the client's own paths were asked for";
    }
}

/// Longer deadlines, so that the requests answered beside the drips are
/// sure to be answered while the drips still run.
class ThemeAPIDripTest : public ThemeAPIHostileTest {
protected:
    double deadline() const override { return 3.0; }
};

TEST_F(ThemeAPIDripTest, DrippingRepliesEndInTimeAndHoldNoOtherRequest) {
    LSThemeAPIClient* client = LSThemeAPIClient::shared();
    // Four lookups, a preview and a package drip at once…
    server.setReply(Endpoint::Config, good(Endpoint::Config).dripping(100));
    server.setReply(Endpoint::Preview, good(Endpoint::Preview).dripping(100));
    server.setReply(Endpoint::Package, good(Endpoint::Package).dripping(100));
    std::vector<std::unique_ptr<Completion>> drips;
    auto start = SteadyClock::now();
    for (int i = 0; i < 4; ++i) {
        drips.push_back(std::make_unique<Completion>());
        client->fetchThemeConfigForId("aurora", drips.back()->changed());
    }
    drips.push_back(std::make_unique<Completion>());
    Completion& preview = *drips.back();
    client->downloadPreviewForTheme("aurora", m_folder, server.url("/previews/a.png"), [&preview](BOOL stored) {
        preview.flag = stored;
        preview.note();
    });
    drips.push_back(std::make_unique<Completion>());
    client->downloadThemeWithId("aurora", "wx", nullptr, drips.back()->theme());

    // (Once the server has them all: a burst of connections can overflow its
    // listen queue, and a dropped connection is tried again only after 1 s.)
    ASSERT_TRUE(LSPlatformRunMainLoopUntil(
        [&] { return server.requestsTo(Endpoint::Config).size() == 4 && server.requestsTo(Endpoint::Package).size() == 1 &&
                     server.requestsTo(Endpoint::Preview).size() == 1; },
        kNetworkWait));
    // …while the theme list and the ban query are answered as usual.
    server.setReply(Endpoint::ThemeList, Reply::json(200, R"({"code":0,"data":[]})"));
    Completion list, ban;
    client->fetchThemesForWxid("wx", list.list());
    client->checkBlacklistForWxid("wx", "dev", ban.ban());
    ASSERT_TRUE(list.wait());
    ASSERT_TRUE(ban.wait());
    EXPECT_FALSE(list.error) << describe(list.error);
    EXPECT_FALSE(ban.error) << describe(ban.error);
    for (auto& drip : drips) EXPECT_FALSE(drip->finished) << "answered while the drips still ran";

    for (auto& drip : drips) {
        ASSERT_TRUE(drip->wait());
        EXPECT_FALSE(drip->flag);
    }
    for (size_t i = 0; i < drips.size(); ++i) {
        if (i == 4) continue;  // the preview has no error to give
        ASSERT_TRUE(drips[i]->error) << i;
        EXPECT_EQ(drips[i]->error->code(), NSURLErrorTimedOut) << describe(drips[i]->error);
    }
    EXPECT_LT(SteadyClock::now() - start, kAnswerBound);
    EXPECT_EQ(snapshot(installedPath()), m_before);
}

TEST_F(ThemeAPIHostileTest, RedirectsAreFollowedOnlyWithinTheSchemeHostAndPort) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.example.com/a", "https://api.example.com/b?x=1", true},
        {"https://api.example.com/a", "https://API.Example.com:443/b", true},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
        {"https://api.example.com/a", "http://api.example.com/a", false},
        {"https://api.example.com/a", "https://api.example.com:8443/a", false},
        {"https://api.example.com/a", "https://evil.example.com/a", false},
        {"https://api.example.com/a", "https://api.example.com.evil.net/a", false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/a", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false},
        {"https://api.example.com/a", "file:///etc/passwd", false},
        {"https://api.example.com/a", "ftp://api.example.com/a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(LSAPIRedirectAllowed(NSURL::URLWithString(c.from), NSURL::URLWithString(c.to)), c.allowed);
    }
    // Within the server, a redirect is followed.
    server.setReply(Endpoint::Accessories, Reply::redirect(302, targetOf(Endpoint::Config)));
    server.setReply(Endpoint::Config, Reply::json(200, R"({"code":0,"data":[{"accessory_id":"moved"}]})"));
    Completion list;
    LSThemeAPIClient::shared()->fetchAccessoriesForThemeId("aurora", list.list());
    ASSERT_TRUE(list.wait());
    ASSERT_TRUE(list.array());
    EXPECT_EQ(list.array()->count(), 1u);
}

TEST_F(ThemeAPIHostileTest, TheEnvelopeCodeIsAnIntegerThatFitsAndRefusalsSayTheyAreTheServers) {
    struct Case {
        const char* code;
        const char* origin;  // null: success
        NSInteger expected;
    };
    const Case cases[] = {
        {"0", nullptr, 0},
        {"0.0", nullptr, 0},
        {"-0", nullptr, 0},
        {"3", kLSAPIErrorOriginServer, 3},
        {"-1", kLSAPIErrorOriginServer, -1},
        {"9223372036854775807", kLSAPIErrorOriginServer, std::numeric_limits<NSInteger>::max()},
        {"0.9", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"-0.5", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"false", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"true", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"1e30", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"9223372036854775808", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"\"0\"", kLSAPIErrorOriginClient, kLSAPIErrorClient},
        {"null", kLSAPIErrorOriginClient, kLSAPIErrorClient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        server.setReply(Endpoint::ThemeList, Reply::json(200, std::string(R"({"code":)") + c.code + R"(,"data":[]})"));
        Completion result;
        LSThemeAPIClient::shared()->fetchThemesForWxid("wx", result.list());
        ASSERT_TRUE(result.wait());
        if (!c.origin) {
            EXPECT_FALSE(result.error) << describe(result.error);
            continue;
        }
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->code(), c.expected);
        ASSERT_TRUE(LSAPIErrorOrigin(result.error));
        EXPECT_EQ(LSAPIErrorOrigin(result.error)->str(), c.origin);
    }
    // HTTP failures say so too, and a transport error is no error of the client's.
    server.setReply(Endpoint::ThemeList, Reply::json(404, R"({"msg":"gone"})"));
    Completion http;
    LSThemeAPIClient::shared()->fetchThemesForWxid("wx", http.list());
    ASSERT_TRUE(http.wait());
    ASSERT_TRUE(http.error);
    EXPECT_EQ(LSAPIErrorOrigin(http.error)->str(), kLSAPIErrorOriginHTTP);
    EXPECT_FALSE(LSAPIErrorOrigin(LSURLError(NSURLErrorTimedOut, nullptr)));
}

TEST_F(ThemeAPIHostileTest, LongNamesAndMessagesAreCapped) {
    // A name too long for a file name gives way to the id; the manifest keeps
    // a capped name; a server message is cut before it reaches an alert.
    std::string cjk;
    for (int i = 0; i < 100; ++i) cjk += "极";  // 300 bytes
    const std::string longName = cjk + std::string(1 << 20, 'n');
    server.setReply(Endpoint::DownloadInfo,
                    Reply::json(200, R"({"code":0,"data":{"download_url":")" + server.url("/files/x.lsx") + R"(","name":")" +
                                         longName + R"("}})"));
    Completion theme;
    LSThemeAPIClient::shared()->downloadThemeWithId("night-1", "wx", nullptr, theme.theme());
    ASSERT_TRUE(theme.wait());
    ASSERT_FALSE(theme.error) << describe(theme.error);
    EXPECT_EQ(theme.text->str(), installedPath("night-1"));
    Strong<NSDictionary> info = readJSONFile(installedPath("night-1") + "/info.json");
    ASSERT_TRUE(info);
    EXPECT_EQ(NSTyped::stringFor(info, "name")->length(), kLSAPIMaxNameLength);

    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {
        {"refusal", Reply::json(200, R"({"code":7,"msg":")" + longName + R"("})")},
        {"HTTP failure", Reply::json(403, R"({"msg":")" + longName + R"("})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(Endpoint::ThemeList, c.reply);
        Completion result;
        LSThemeAPIClient::shared()->fetchThemesForWxid("wx", result.list());
        ASSERT_TRUE(result.wait());
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->localizedDescription()->length(), kLSAPIMaxMessageLength);
    }
    // A cut never splits a character made of two UTF-16 units.
    std::string faces;
    for (int i = 0; i < 300; ++i) faces += "😀";
    server.setReply(Endpoint::ThemeList, Reply::json(200, R"({"code":7,"msg":")" + faces + R"("})"));
    Completion emoji;
    LSThemeAPIClient::shared()->fetchThemesForWxid("wx", emoji.list());
    ASSERT_TRUE(emoji.wait());
    ASSERT_TRUE(emoji.error);
    std::u16string units = emoji.error->localizedDescription()->utf16();
    ASSERT_GE(units.size(), 2u);
    EXPECT_LE(units.size(), kLSAPIMaxMessageLength);
    EXPECT_EQ(units.back(), u'…');
    EXPECT_TRUE(units[units.size() - 2] >= 0xDC00 && units[units.size() - 2] <= 0xDFFF) << "ends after a whole pair";

    // Neither a usable name nor a usable id: refused, and nothing made.
    server.setReply(Endpoint::DownloadInfo,
                    Reply::json(200, R"({"code":0,"data":{"download_url":")" + server.url("/files/x.lsx") + R"(","name":"..."}})"));
    Completion refused;
    LSThemeAPIClient::shared()->downloadThemeWithId(std::string(300, 'i'), "wx", nullptr, refused.theme());
    ASSERT_TRUE(refused.wait());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), kLSAPIErrorClient);
}

TEST_F(ThemeAPIHostileTest, AConfigurationSyncThatCannotWriteSaysSoAndKeepsTheFile) {
    countReloads();
    struct Case {
        const char* name;
        const char* failing;  // under the theme's folder; "" for the whole folder
        BOOL changed;
        bool configKept;
    };
    const Case cases[] = {
        {"the configuration cannot be written", "theme_config.json", NO, true},
        {"the colours cannot be written", "info.json", YES, false},
        {"the folder is full", "", NO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder = installTheme("aurora", "Aurora", R"(,"weui_colors":{"BW_0":"#000000"})", R"({"old":1})");
        const std::string configBefore = readFile(m_folder + "/theme_config.json");
        const std::string infoBefore = readFile(m_folder + "/info.json");
        int reloadsBefore = m_reloads;
        Completion result;
        {
            LSScopedFileWriteFailure full(std::string(c.failing).empty() ? m_folder : m_folder + "/" + c.failing);
            LSThemeAPIClient::shared()->fetchThemeConfigForId("aurora", result.changed());
            ASSERT_TRUE(result.wait());
        }
        EXPECT_EQ(result.flag, c.changed);
        ASSERT_TRUE(result.error) << "a failed write answered as success";
        EXPECT_STREQ(result.error->domain()->UTF8String(), NSCocoaErrorDomain);
        EXPECT_EQ(result.error->code(), NSFileWriteOutOfSpaceError);
        EXPECT_EQ(readFile(m_folder + "/info.json"), infoBefore) << "the colours stay as they were";
        EXPECT_EQ(readFile(m_folder + "/theme_config.json") == configBefore, c.configKept);
        EXPECT_EQ(m_reloads - reloadsBefore, c.changed ? 1 : 0);
        EXPECT_EQ(tmpFileCount(m_root), 0u);
    }
}

TEST_F(ThemeAPIHostileTest, DownloadsThatCannotBeStoredFailAndKeepTheEarlierFiles) {
    LSThemeAPIClient* client = LSThemeAPIClient::shared();
    LSScopedFileWriteFailure full(m_folder);

    Completion theme;
    client->downloadThemeWithId("aurora", "wx", nullptr, theme.theme());
    ASSERT_TRUE(theme.wait());
    ASSERT_TRUE(theme.error) << "a package that was not stored answered as installed";
    EXPECT_FALSE(theme.text);

    Completion preview;
    client->downloadPreviewForTheme("aurora", m_folder, server.url("/previews/a.png"), [&preview](BOOL stored) {
        preview.flag = stored;
        preview.note();
    });
    ASSERT_TRUE(preview.wait());
    EXPECT_FALSE(preview.flag);

    Completion accessory;
    client->downloadAccessory("frame-1", "aurora", "Aurora", accessory.path());
    ASSERT_TRUE(accessory.wait());
    ASSERT_TRUE(accessory.error);
    EXPECT_FALSE(accessory.text);

    EXPECT_EQ(snapshot(installedPath()), m_before);
    EXPECT_EQ(tmpFileCount(m_root), 0u);
}

TEST_F(ThemeAPIHostileTest, ADownloadWhoseDescriptorCannotBeWrittenFails) {
    // Without "info.json" the folder lists no theme, and without its
    // configuration the theme would load with the wrong one: neither is an
    // installation to answer as done.
    for (const char* failing : {"info.json", "theme_config.json"}) {
        SCOPED_TRACE(failing);
        const std::string before = readFile(m_folder + "/" + failing);
        Completion theme;
        {
            LSScopedFileWriteFailure full(m_folder + "/" + failing);
            LSThemeAPIClient::shared()->downloadThemeWithId("aurora", "wx", nullptr, theme.theme());
            ASSERT_TRUE(theme.wait());
        }
        ASSERT_TRUE(theme.error) << "an installation without its " << failing << " answered as done";
        EXPECT_EQ(theme.error->code(), NSFileWriteOutOfSpaceError);
        EXPECT_FALSE(theme.text);
        EXPECT_EQ(readFile(m_folder + "/" + failing), before) << "the earlier file stays";
    }
}
