// The theme client against a theme server on 127.0.0.1: what each request
// sends, how each reply maps to a result or an error, package downloads with
// their progress, the configuration and colour syncs, accessories, the ban
// query, previews, a time-out and an unreachable server.

#include "lustrine/themecenter/ThemeAPITestSupport.h"

#include "platform/uikit/UIDevice.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace lstest;

namespace {

/// The error of a case: domain, code and message; a null domain means
/// success.
struct Expected {
    const char* domain = nullptr;
    NSInteger code = 0;
    const char* message = "";
};

const char* const kAPI = "com.lustrine.api";

const Expected kOK{};
const Expected kBadReply{kAPI, -1, "服务器返回格式错误"};
const Expected kNotFound{kAPI, 404, "x"};
const Expected kServerError{kAPI, 500, "服务器错误 (500)"};
const Expected kRefused{kAPI, 3, "服务器拒绝"};
const Expected kBadArgument{kAPI, -1, "参数无效"};

void expectOutcome(NSError* error, const Expected& expected) {
    if (!expected.domain) {
        EXPECT_FALSE(error) << describe(error);
        return;
    }
    expectError(error, expected.domain, expected.code, expected.message);
}

class ThemeAPIClientTest : public ThemeAPITestBase {
protected:
    LSThemeAPIClient* client() { return LSThemeAPIClient::shared(); }
};

std::string uuidText() { return UIDevice::currentDevice()->identifierForVendor()->UUIDString()->str(); }

} // namespace

// ---------------------------------------------------------------------------
// Requests as sent

TEST_F(ThemeAPIClientTest, EveryRequestSendsItsMethodPathHeadersAndBody) {
    UIDevice::currentDevice()->setIdentifierForVendor(NSUUID::initWithUUIDString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    const std::string secret = ThemeServer::kSecret;
    struct Case {
        const char* name;
        std::function<void(LSThemeAPIClient*, Completion&)> run;
        Endpoint endpoint;
        const char* method;
        std::string target;
        std::string body;  // JSON compared as values; empty: no body at all
    };
    const std::vector<Case> cases = {
        {"theme list", [](auto* c, Completion& r) { c->fetchThemesForWxid("wx_7", r.list()); }, Endpoint::ThemeList,
         "POST", kThemeServerPaths.themeList,
         R"({"wxid":"wx_7","api_secret":")" + secret + R"(","device_id":")" + uuidText() + R"("})"},
        {"theme list without account", [](auto* c, Completion& r) { c->fetchThemesForWxid(nullptr, r.list()); },
         Endpoint::ThemeList, "POST", kThemeServerPaths.themeList,
         R"({"wxid":"","api_secret":")" + secret + R"(","device_id":")" + uuidText() + R"("})"},
        {"download information",
         [](auto* c, Completion& r) { c->fetchDownloadInfoForThemeId("aurora", "wx_7", r.reply()); },
         Endpoint::DownloadInfo, "POST", "/t/v2/themes/aurora/package-info",
         R"({"wxid":"wx_7","api_secret":")" + secret + R"("})"},
        {"configuration", [](auto* c, Completion& r) { c->fetchThemeConfigForId("aurora", r.changed()); },
         Endpoint::Config, "GET", "/t/v2/themes/aurora/settings", ""},
        {"configuration, id with reserved and non-ASCII characters",
         [](auto* c, Completion& r) { c->fetchThemeConfigForId("a b/c?d%#主", r.changed()); }, Endpoint::Config, "GET",
         "/t/v2/themes/a%20b%2Fc%3Fd%25%23%E4%B8%BB/settings", ""},
        {"accessory list", [](auto* c, Completion& r) { c->fetchAccessoriesForThemeId("aurora", r.list()); },
         Endpoint::Accessories, "GET", "/t/v2/themes/aurora/extras", ""},
        {"accessory file",
         [](auto* c, Completion& r) { c->downloadAccessory("frame-1", "aurora", "Aurora", r.path()); },
         Endpoint::AccessoryFile, "GET", "/t/v2/extras/frame-1/blob", ""},
        {"ban query", [](auto* c, Completion& r) { c->checkBlacklistForWxid("wx_7", "dev-1", r.ban()); },
         Endpoint::BanQuery, "POST", kThemeServerPaths.banQuery,
         R"({"wxid":"wx_7","device_id":"dev-1","api_secret":")" + secret + R"("})"},
        {"ban query without account or device", [](auto* c, Completion& r) { c->checkBlacklistForWxid(nullptr, nullptr, r.ban()); },
         Endpoint::BanQuery, "POST", kThemeServerPaths.banQuery,
         R"({"wxid":"","device_id":"","api_secret":")" + secret + R"("})"},
        {"preview from the fallback path",
         [this](auto* c, Completion& r) {
             c->downloadPreviewForTheme("aurora", m_root, "", [&r](BOOL) { r.note(); });
         },
         Endpoint::PreviewFallback, "GET", "/t/v2/covers/aurora.png", ""},
        {"plain POST", [](auto* c, Completion& r) {
             c->POST("/t/v2/list", NSDictionary::fromPairs({{"k", NSNumber::numberWithInteger(1)}}), r.reply());
         },
         Endpoint::ThemeList, "POST", kThemeServerPaths.themeList, R"({"k":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = server.requests().size();
        Completion result;
        c.run(client(), result);
        ASSERT_TRUE(result.wait());
        std::vector<RecordedRequest> seen = server.requests();
        ASSERT_EQ(seen.size(), before + 1) << "one request per operation";
        const RecordedRequest& r = seen.back();
        EXPECT_EQ(r.endpoint, c.endpoint) << r.target;
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        if (c.body.empty()) {
            EXPECT_EQ(r.body, "");
        } else {
            EXPECT_EQ(r.header("Content-Type"), "application/json");
            Strong<NSObject> sent = parseJSON(r.body);
            ASSERT_TRUE(sent) << r.body;
            EXPECT_TRUE(sent->isEqual(parseJSON(c.body))) << r.body;
            EXPECT_EQ(r.body.find('\n'), std::string::npos) << "compact JSON";
        }
    }
}

TEST_F(ThemeAPIClientTest, RefusedIdsFailAtOnceWithoutARequest) {
    for (const char* id : {"", ".", ".."}) {
        SCOPED_TRACE(std::string("id \"") + id + "\"");
        Completion info;
        client()->fetchDownloadInfoForThemeId(id, "wx", info.reply());
        ASSERT_TRUE(info.finished) << "called before returning";
        expectOutcome(info.error, kBadArgument);

        Completion theme;
        client()->downloadThemeWithId(id, "wx", nullptr, theme.theme());
        ASSERT_TRUE(theme.finished);
        expectOutcome(theme.error, kBadArgument);
        EXPECT_FALSE(theme.text);

        Completion accessory;
        client()->downloadAccessory(id, "aurora", "Aurora", accessory.path());
        ASSERT_TRUE(accessory.finished);
        expectOutcome(accessory.error, kBadArgument);

        Completion list;
        client()->fetchAccessoriesForThemeId(id, list.list());
        ASSERT_TRUE(list.finished);
        EXPECT_FALSE(list.error);
        ASSERT_TRUE(list.array());
        EXPECT_EQ(list.array()->count(), 0u);
    }
    // The configuration sync treats an empty id as no theme, and "." and ".."
    // as refused.
    struct ConfigCase {
        const char* id;
        Expected expected;
    };
    for (const ConfigCase& c : {ConfigCase{"", kOK}, ConfigCase{".", kBadArgument}, ConfigCase{"..", kBadArgument}}) {
        SCOPED_TRACE(c.id);
        Completion sync;
        client()->fetchThemeConfigForId(c.id, sync.changed());
        ASSERT_TRUE(sync.finished);
        EXPECT_FALSE(sync.flag);
        expectOutcome(sync.error, c.expected);
    }
    // An accessory id names the stored file too: only a safe file name is taken.
    for (const char* id : {"a/b", "../x", ".hidden"}) {
        SCOPED_TRACE(id);
        Completion accessory;
        client()->downloadAccessory(id, "aurora", "Aurora", accessory.path());
        ASSERT_TRUE(accessory.finished);
        expectOutcome(accessory.error, kBadArgument);
    }
    Completion noTheme;
    client()->downloadAccessory("frame-1", "", "Aurora", noTheme.path());
    ASSERT_TRUE(noTheme.finished);
    expectOutcome(noTheme.error, kBadArgument);

    EXPECT_TRUE(server.requests().empty());
}

// ---------------------------------------------------------------------------
// Replies mapped to results and errors

TEST_F(ThemeAPIClientTest, JSONPostMapsStatusAndBodyToReplyOrError) {
    struct Case {
        const char* name;
        Reply reply;
        Expected expected;
    };
    const Case cases[] = {
        {"object", Reply::json(200, R"({"code":0,"a":1})"), kOK},
        {"object with status 299", Reply::json(299, R"({"code":0})"), kOK},
        {"404 with msg", server.cannedReply(Endpoint::ThemeList, Outcome::NotFoundWithMsg), kNotFound},
        {"404 with message only", Reply::json(404, R"({"message":"y"})"), {kAPI, 404, "y"}},
        {"msg null falls to message", Reply::json(403, R"({"msg":null,"message":"y"})"), {kAPI, 403, "y"}},
        {"msg wins over message", Reply::json(400, R"({"msg":"m","message":"y"})"), {kAPI, 400, "m"}},
        {"empty msg keeps the status text", Reply::json(400, R"({"msg":"","message":"y"})"), {kAPI, 400, "服务器错误 (400)"}},
        {"msg of the wrong type", Reply::json(502, R"({"msg":5})"), {kAPI, 502, "服务器错误 (502)"}},
        {"500 with HTML", server.cannedReply(Endpoint::ThemeList, Outcome::ServerErrorHTML), kServerError},
        {"200 with an array", server.cannedReply(Endpoint::ThemeList, Outcome::ArrayReply), kBadReply},
        {"200 with text", server.cannedReply(Endpoint::ThemeList, Outcome::NotJSON), kBadReply},
        {"200 with an empty body", Reply::json(200, ""), kBadReply},
        {"JSON string", Reply::json(200, R"("ok")"), kBadReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(Endpoint::ThemeList, c.reply);
        Completion result;
        client()->POST(kThemeServerPaths.themeList, NSDictionary::dictionary(), result.reply());
        ASSERT_TRUE(result.wait());
        EXPECT_FALSE(result.onMain) << "on the session's queue";
        expectOutcome(result.error, c.expected);
        EXPECT_EQ(result.dict() != nullptr, c.expected.domain == nullptr);
    }
}

TEST_F(ThemeAPIClientTest, BodyThatIsNoJSONFailsOnTheCallersThreadWithoutARequest) {
    Completion result;
    client()->POST(kThemeServerPaths.themeList, NSDictionary::fromPairs({{"blob", NSData::dataWithString("x")}}),
                   result.reply());
    ASSERT_TRUE(result.finished) << "called before returning";
    EXPECT_TRUE(result.onMain);
    ASSERT_TRUE(result.error);
    EXPECT_STREQ(result.error->domain()->UTF8String(), NSCocoaErrorDomain);
    EXPECT_EQ(result.error->code(), NSPropertyListWriteInvalidError);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ThemeAPIClientTest, ThemeListOutcomes) {
    struct Case {
        const char* name;
        Reply reply;
        Expected expected;
        std::vector<std::string> ids;  // theme ids of the list on success
    };
    auto canned = [&](Outcome o) { return server.cannedReply(Endpoint::ThemeList, o); };
    const Case cases[] = {
        {"success", canned(Outcome::Success), kOK, {"aurora", "dune"}},
        {"refused with msg", canned(Outcome::RefusedWithMsg), kRefused, {}},
        {"refused without msg", canned(Outcome::RefusedWithoutMsg), {kAPI, 3, "查询失败"}, {}},
        {"refused with an empty msg", Reply::json(200, R"({"code":7,"msg":""})"), {kAPI, 7, "查询失败"}, {}},
        {"no data", canned(Outcome::MissingFields), kOK, {}},
        {"data of the wrong type", canned(Outcome::WrongTypes), kOK, {}},
        {"items that are no objects are dropped", Reply::json(200, R"({"code":0,"data":[{"theme_id":"a"},5,null,"x"]})"),
         kOK, {"a"}},
        {"code as text is no envelope", canned(Outcome::CodeNotNumber), kBadReply, {}},
        {"no code is no envelope", Reply::json(200, R"({"data":[]})"), kBadReply, {}},
        {"404", canned(Outcome::NotFoundWithMsg), kNotFound, {}},
        {"500 HTML", canned(Outcome::ServerErrorHTML), kServerError, {}},
        {"array", canned(Outcome::ArrayReply), kBadReply, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(Endpoint::ThemeList, c.reply);
        Completion result;
        client()->fetchThemesForWxid("wx", result.list());
        ASSERT_TRUE(result.wait());
        EXPECT_FALSE(result.onMain);
        expectOutcome(result.error, c.expected);
        if (c.expected.domain) {
            EXPECT_FALSE(result.value);
            continue;
        }
        ASSERT_TRUE(result.array());
        std::vector<std::string> ids;
        for (NSUInteger i = 0; i < result.array()->count(); ++i)
            ids.push_back(NSTyped::stringValueFor(NSTyped::dictAt(result.array(), i), "theme_id", "?"));
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(ThemeAPIClientTest, DownloadInformationOutcomes) {
    struct Case {
        const char* name;
        Reply reply;
        Expected expected;
    };
    auto canned = [&](Outcome o) { return server.cannedReply(Endpoint::DownloadInfo, o); };
    const Expected incomplete{kAPI, -1, "下载信息不完整"};
    auto withURL = [](const std::string& url) {
        return Reply::json(200, R"({"code":0,"data":{"download_url":")" + url + R"("}})");
    };
    const Case cases[] = {
        {"success", canned(Outcome::Success), kOK},
        {"refused with msg", canned(Outcome::RefusedWithMsg), kRefused},
        {"refused without msg", canned(Outcome::RefusedWithoutMsg), {kAPI, 3, "获取下载信息失败"}},
        {"no data", canned(Outcome::MissingFields), incomplete},
        {"fields of the wrong type", canned(Outcome::WrongTypes), incomplete},
        {"empty package address", withURL(""), incomplete},
        {"file address", withURL("file:///etc/passwd"), incomplete},
        {"ftp address", withURL("ftp://127.0.0.1/a.lsx"), incomplete},
        {"no address at all", withURL("not a url"), incomplete},
        {"https address", withURL("https://cdn.example.invalid/a.lsx"), kOK},
        {"code as text", canned(Outcome::CodeNotNumber), kBadReply},
        {"404", canned(Outcome::NotFoundWithMsg), kNotFound},
        {"500 HTML", canned(Outcome::ServerErrorHTML), kServerError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(Endpoint::DownloadInfo, c.reply);
        Completion result;
        client()->fetchDownloadInfoForThemeId("aurora", "wx", result.reply());
        ASSERT_TRUE(result.wait());
        expectOutcome(result.error, c.expected);
        EXPECT_EQ(result.dict() != nullptr, c.expected.domain == nullptr);
    }
}

TEST_F(ThemeAPIClientTest, BanQueryReadsBlockedAndReasonWhateverTheCode) {
    struct Case {
        const char* name;
        Reply reply;
        BOOL blocked;
        const char* reason;  // null: no reason
        Expected expected;
    };
    const Case cases[] = {
        {"blocked with a reason", Reply::json(200, R"({"code":0,"blocked":true,"reason":"设备异常"})"), YES, "设备异常", kOK},
        {"code is not examined", Reply::json(200, R"({"code":5,"blocked":true})"), YES, nullptr, kOK},
        {"blocked as a number", Reply::json(200, R"({"blocked":1})"), YES, nullptr, kOK},
        {"not blocked", server.cannedReply(Endpoint::BanQuery, Outcome::Success), NO, nullptr, kOK},
        {"blocked missing", server.cannedReply(Endpoint::BanQuery, Outcome::MissingFields), NO, nullptr, kOK},
        {"wrong types", server.cannedReply(Endpoint::BanQuery, Outcome::WrongTypes), NO, nullptr, kOK},
        {"404", server.cannedReply(Endpoint::BanQuery, Outcome::NotFoundWithMsg), NO, nullptr, kNotFound},
        {"array", server.cannedReply(Endpoint::BanQuery, Outcome::ArrayReply), NO, nullptr, kBadReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(Endpoint::BanQuery, c.reply);
        Completion result;
        client()->checkBlacklistForWxid("wx", "dev", result.ban());
        ASSERT_TRUE(result.wait());
        expectOutcome(result.error, c.expected);
        EXPECT_EQ(result.flag, c.blocked);
        if (c.reason) {
            ASSERT_TRUE(result.text);
            EXPECT_EQ(result.text->str(), c.reason);
        } else {
            EXPECT_FALSE(result.text);
        }
    }
}

TEST_F(ThemeAPIClientTest, AccessoryListIsEmptyForEveryReplyButASuccessfulOne) {
    struct Case {
        const char* name;
        Outcome outcome;
        size_t count;
    };
    const Case cases[] = {
        {"success", Outcome::Success, 2},
        {"refused", Outcome::RefusedWithMsg, 0},
        {"refused without msg", Outcome::RefusedWithoutMsg, 0},
        {"no data", Outcome::MissingFields, 0},
        {"data of the wrong type", Outcome::WrongTypes, 0},
        {"code as text", Outcome::CodeNotNumber, 0},
        {"array", Outcome::ArrayReply, 0},
        {"text", Outcome::NotJSON, 0},
        {"404", Outcome::NotFoundWithMsg, 0},
        {"500 HTML", Outcome::ServerErrorHTML, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setOutcome(Endpoint::Accessories, c.outcome);
        Completion result;
        client()->fetchAccessoriesForThemeId("aurora", result.list());
        ASSERT_TRUE(result.wait());
        EXPECT_FALSE(result.error) << describe(result.error);
        ASSERT_TRUE(result.array());
        ASSERT_EQ(result.array()->count(), c.count);
        if (c.count) {
            NSDictionary* first = NSTyped::dictAt(result.array(), 0);
            EXPECT_EQ(NSTyped::stringValueFor(first, "accessory_id", ""), "frame-1");
            EXPECT_EQ(NSTyped::integerFor(first, "file_size", 0), 1536);
        }
    }
}

// ---------------------------------------------------------------------------
// Theme packages

TEST_F(ThemeAPIClientTest, ThemeDownloadInstallsPackageManifestConfigurationAndPreview) {
    std::vector<double> progress;
    bool progressOffMain = false;
    Completion result;
    client()->downloadThemeWithId(
        "aurora", "wx_7",
        [&](double p) {
            progress.push_back(p);
            if (!NSThread::isMainThread()) progressOffMain = true;
        },
        result.theme());
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error) << describe(result.error);
    EXPECT_FALSE(result.onMain) << "the installation runs on the delegate queue";
    EXPECT_EQ(result.text->str(), installedPath("Aurora"));
    ASSERT_TRUE(result.dict());
    EXPECT_EQ(NSTyped::stringValueFor(result.dict(), "author", ""), "Lin");

    const std::string folder = installedPath("Aurora");
    EXPECT_EQ(readFile(folder + "/theme.lsx"), ThemeServer::packageBytes());
    Strong<NSDictionary> info = readJSONFile(folder + "/info.json");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isEqual(parseJSON(R"({"theme_id":"aurora","name":"Aurora","author":"Lin","version":"2.1.0"})")))
        << readFile(folder + "/info.json");
    EXPECT_NE(readFile(folder + "/info.json").find('\n'), std::string::npos) << "pretty-printed";
    std::string config = readFile(folder + "/theme_config.json");
    EXPECT_TRUE(parseJSON(config)->isEqual(parseJSON(R"({"author":"Lin","version":"2.1.0","colors":{"bg":"#101010"}})")));
    EXPECT_EQ(config.find('\n'), std::string::npos) << "compact";

    // Progress arrives on the main queue; drain it before looking.
    LSPlatformDrainMainQueue();
    EXPECT_FALSE(progressOffMain);
    ASSERT_GE(progress.size(), 2u) << "a 256 KB package in 16 KB chunks";
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_EQ(client()->pendingDownloadCountForTesting(), 0u);

    // The preview follows without being waited for.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return readFile(folder + "/preview.png").size() > 0; }, kNetworkWait));
    EXPECT_EQ(readFile(folder + "/preview.png"), ThemeServer::previewPNG());

    std::vector<Endpoint> order;
    for (const RecordedRequest& r : server.requests()) order.push_back(r.endpoint);
    EXPECT_EQ(order, (std::vector<Endpoint>{Endpoint::DownloadInfo, Endpoint::Package, Endpoint::Preview}));

    LSThemeRegistry::resetSharedForTesting();
    Strong<LSThemeInfo> listed = LSThemeRegistry::shared()->themeForId("aurora");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->themeId()->str(), "aurora") << "the registry lists the installed theme";
}

TEST_F(ThemeAPIClientTest, ThemeDownloadManifestFollowsTheDownloadInformation) {
    struct Case {
        const char* name;
        std::string data;    // the download information's fields besides the package address
        const char* folder;  // under the installed-themes folder
        std::string info;    // info.json as values
        bool writesConfig;
    };
    const Case cases[] = {
        {"no configuration", R"("name":"Plain")", "Plain",
         R"({"theme_id":"t-1","name":"Plain","author":"","version":"1.0.0"})", false},
        {"configuration of the wrong type", R"("name":"Odd","config":"x")", "Odd",
         R"({"theme_id":"t-1","name":"Odd","author":"","version":"1.0.0"})", false},
        {"version of the wrong type", R"("name":"Num","config":{"version":2})", "Num",
         R"({"theme_id":"t-1","name":"Num","author":"","version":"1.0.0"})", true},
        {"sub-theme with its parent", R"("name":"Night","parent_theme_id":"aurora")", "Night",
         R"({"theme_id":"t-1","name":"Night","author":"","version":"1.0.0","parent_theme_id":"aurora"})", false},
        {"empty parent is left out", R"("name":"Day","parent_theme_id":"")", "Day",
         R"({"theme_id":"t-1","name":"Day","author":"","version":"1.0.0"})", false},
        {"no name: the id names folder and theme", "", "t-1",
         R"({"theme_id":"t-1","name":"t-1","author":"","version":"1.0.0"})", false},
        {"a name that climbs out stays inside", R"("name":"../../evil")", "_.._evil",
         R"({"theme_id":"t-1","name":"../../evil","author":"","version":"1.0.0"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs the theme afresh: an installed "t-1" would take
        // the download into its own folder whatever the name.
        std::filesystem::remove_all(installedPath());
        std::string fields = R"("download_url":")" + server.url("/files/t-1.lsx") + "\"";
        if (!c.data.empty()) fields += "," + c.data;
        server.setReply(Endpoint::DownloadInfo, Reply::json(200, R"({"code":0,"data":{)" + fields + "}}"));
        Completion result;
        client()->downloadThemeWithId("t-1", "wx", nullptr, result.theme());
        ASSERT_TRUE(result.wait());
        ASSERT_FALSE(result.error) << describe(result.error);
        const std::string folder = installedPath(c.folder);
        EXPECT_EQ(result.text->str(), folder);
        EXPECT_EQ(readFile(folder + "/theme.lsx"), ThemeServer::packageBytes());
        Strong<NSDictionary> info = readJSONFile(folder + "/info.json");
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->isEqual(parseJSON(c.info))) << readFile(folder + "/info.json");
        EXPECT_EQ(std::filesystem::exists(folder + "/theme_config.json"), c.writesConfig);
        EXPECT_EQ(result.dict() != nullptr, c.writesConfig);
    }
    EXPECT_FALSE(std::filesystem::exists(installedPath() + "/../evil"));
}

TEST_F(ThemeAPIClientTest, ThemeDownloadIntoAnExistingFolderReplacesPackageAndManifestOnly) {
    const std::string folder = installedPath("Aurora");
    writeFile(folder + "/theme.lsx", "old package");
    writeFile(folder + "/info.json", R"({"theme_id":"aurora","name":"Aurora","version":"0.9","weui_colors":{"A":"1"}})");
    writeFile(folder + "/accessories/frame-1.lsa", "kept");
    writeFile(folder + "/notes.txt", "kept too");
    Completion result;
    client()->downloadThemeWithId("aurora", "wx", nullptr, result.theme());
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error) << describe(result.error);
    EXPECT_EQ(readFile(folder + "/theme.lsx"), ThemeServer::packageBytes());
    EXPECT_EQ(NSTyped::stringValueFor(readJSONFile(folder + "/info.json"), "theme_id", ""), "aurora");
    EXPECT_FALSE(NSTyped::dictFor(readJSONFile(folder + "/info.json"), "weui_colors"));
    EXPECT_EQ(NSTyped::stringValueFor(readJSONFile(folder + "/info.json"), "version", ""), "2.1.0");
    EXPECT_EQ(readFile(folder + "/accessories/frame-1.lsa"), "kept");
    EXPECT_EQ(readFile(folder + "/notes.txt"), "kept too");
    std::vector<std::string> entries;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        // (The preview follows on its own and may be there already.)
        if (e.path().filename() != "preview.png") entries.push_back(e.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"accessories", "info.json", "notes.txt", "theme.lsx", "theme_config.json"}))
        << "nothing staged is left beside the files";
}

TEST_F(ThemeAPIClientTest, PackageWithoutALengthCompletesWithoutProgress) {
    server.setOutcome(Endpoint::Package, Outcome::NoContentLength);
    int progressCalls = 0;
    Completion result;
    client()->downloadThemeWithId("aurora", "wx", [&](double) { ++progressCalls; }, result.theme());
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error) << describe(result.error);
    LSPlatformDrainMainQueue();
    EXPECT_EQ(progressCalls, 0);
    EXPECT_EQ(readFile(installedPath("Aurora") + "/theme.lsx"), ThemeServer::packageBytes());
    EXPECT_EQ(client()->pendingDownloadCountForTesting(), 0u);
}

TEST_F(ThemeAPIClientTest, PackageErrorStatusIsAnErrorAndNeverAStoredPackage) {
    const std::string folder = installedPath("Aurora");
    struct Case {
        const char* name;
        Reply reply;
        NSInteger status;
    };
    const Case cases[] = {
        {"404 with JSON", server.cannedReply(Endpoint::Package, Outcome::NotFoundWithMsg), 404},
        {"500 with HTML", server.cannedReply(Endpoint::Package, Outcome::ServerErrorHTML), 500},
        {"302 without a target", Reply::text(302, "moved"), 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder + "/theme.lsx", "earlier package");
        server.setReply(Endpoint::Package, c.reply);
        Completion result;
        client()->downloadThemeWithId("aurora", "wx", [](double) {}, result.theme());
        ASSERT_TRUE(result.wait());
        expectError(result.error, kAPI, c.status, "服务器错误 (" + std::to_string(c.status) + ")");
        EXPECT_FALSE(result.text);
        EXPECT_FALSE(result.value);
        EXPECT_EQ(readFile(folder + "/theme.lsx"), "earlier package");
        EXPECT_EQ(client()->pendingDownloadCountForTesting(), 0u);
    }
}

TEST_F(ThemeAPIClientTest, ConcurrentPackageDownloadsKeepTheirOwnHandlers) {
    Completion first, second;
    std::vector<double> firstProgress, secondProgress;
    std::string firstBytes, secondBytes;
    auto store = [](Completion& c, std::string& bytes) {
        return [&c, &bytes](NSURL* location, NSError* error) {
            if (location) bytes = readFile(location->path()->str());
            c.error = error;
            c.note();
        };
    };
    server.setReply(Endpoint::Package, Reply::bytes(ThemeServer::packageBytes()));
    client()->downloadPackageFromURL(NSURL::URLWithString(server.url("/files/one.lsx")),
                                     [&](double p) { firstProgress.push_back(p); }, store(first, firstBytes));
    client()->downloadPackageFromURL(NSURL::URLWithString(server.url("/files/two.lsx")),
                                     [&](double p) { secondProgress.push_back(p); }, store(second, secondBytes));
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(second.wait());
    LSPlatformDrainMainQueue();
    EXPECT_FALSE(first.error);
    EXPECT_FALSE(second.error);
    EXPECT_EQ(firstBytes, ThemeServer::packageBytes());
    EXPECT_EQ(secondBytes, ThemeServer::packageBytes());
    for (auto* p : {&firstProgress, &secondProgress}) {
        ASSERT_FALSE(p->empty());
        EXPECT_DOUBLE_EQ(p->back(), 1.0) << "each task's progress reaches its own handler";
    }
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(client()->pendingDownloadCountForTesting(), 0u);
}

TEST_F(ThemeAPIClientTest, PackageAddressThatIsNoWebAddressIsRefused) {
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/a.lsx"}) {
        SCOPED_TRACE(address);
        Completion result;
        client()->downloadPackageFromURL(NSURL::URLWithString(address), nullptr, [&](NSURL* location, NSError* error) {
            result.value = location;
            result.error = error;
            result.note();
        });
        ASSERT_TRUE(result.finished);
        expectError(result.error, kAPI, -1, "下载信息不完整");
        EXPECT_FALSE(result.value);
    }
    EXPECT_TRUE(server.requests().empty());
}

// ---------------------------------------------------------------------------
// Configuration sync

TEST_F(ThemeAPIClientTest, ConfigurationSyncOutcomes) {
    countReloads();
    const std::string oldConfig = R"({"colors":{"bg":"#000000"}})";
    const std::string newConfig = R"({"colors":{"bg":"#202020"}})";
    const std::string oldColours = R"({"BW_0":"#000000"})";
    const std::string newColours = R"({"BW_0":"#222222"})";
    struct Case {
        const char* name;
        Reply reply;
        std::string storedConfig, storedColours;  // before
        BOOL changed;
        Expected expected;
        std::string config, colours;  // after; empty colours: no key
    };
    auto canned = [&](Outcome o) { return server.cannedReply(Endpoint::Config, o); };
    const Case cases[] = {
        {"new configuration and colours", canned(Outcome::Success), oldConfig, oldColours, YES, kOK, newConfig, newColours},
        {"the same again changes nothing", canned(Outcome::Success), newConfig, newColours, NO, kOK, newConfig, newColours},
        {"only the colours differ", canned(Outcome::Success), newConfig, oldColours, YES, kOK, newConfig, newColours},
        {"empty objects keep what is stored", Reply::json(200, R"({"code":0,"data":{},"weui_colors":{}})"), oldConfig,
         oldColours, NO, kOK, oldConfig, oldColours},
        {"no colours remove the stored ones", canned(Outcome::MissingFields), oldConfig, oldColours, YES, kOK, oldConfig, ""},
        {"no colours and none stored", canned(Outcome::MissingFields), oldConfig, "", NO, kOK, oldConfig, ""},
        {"wrong types count as missing", canned(Outcome::WrongTypes), oldConfig, oldColours, YES, kOK, oldConfig, ""},
        {"refused", canned(Outcome::RefusedWithMsg), oldConfig, oldColours, NO, kRefused, oldConfig, oldColours},
        {"refused without msg", canned(Outcome::RefusedWithoutMsg), oldConfig, oldColours, NO, {kAPI, 3, "获取配置失败"},
         oldConfig, oldColours},
        {"404", canned(Outcome::NotFoundWithMsg), oldConfig, oldColours, NO, kNotFound, oldConfig, oldColours},
        {"500 HTML", canned(Outcome::ServerErrorHTML), oldConfig, oldColours, NO, kServerError, oldConfig, oldColours},
        {"array", canned(Outcome::ArrayReply), oldConfig, oldColours, NO, kBadReply, oldConfig, oldColours},
        {"code as text", canned(Outcome::CodeNotNumber), oldConfig, oldColours, NO, kBadReply, oldConfig, oldColours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string extra = c.storedColours.empty() ? "" : R"(,"weui_colors":)" + c.storedColours;
        const std::string folder = installTheme("aurora", "Aurora", extra, c.storedConfig);
        server.setReply(Endpoint::Config, c.reply);
        int reloadsBefore = m_reloads;
        Completion result;
        client()->fetchThemeConfigForId("aurora", result.changed());
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.flag, c.changed);
        expectOutcome(result.error, c.expected);
        EXPECT_EQ(m_reloads - reloadsBefore, c.changed ? 1 : 0);
        if (c.changed) {
            EXPECT_TRUE(result.onMain) << "after the reload, on the main queue";
            EXPECT_TRUE(m_reloadOnMain);
        }

        Strong<NSDictionary> config = readJSONFile(folder + "/theme_config.json");
        ASSERT_TRUE(config);
        EXPECT_TRUE(config->isEqual(parseJSON(c.config))) << readFile(folder + "/theme_config.json");
        Strong<NSDictionary> info = readJSONFile(folder + "/info.json");
        ASSERT_TRUE(info);
        EXPECT_EQ(NSTyped::stringValueFor(info, "theme_id", ""), "aurora") << "the rest of info.json stays";
        if (c.colours.empty()) {
            EXPECT_FALSE(info->objectForKey("weui_colors"));
        } else {
            ASSERT_TRUE(NSTyped::dictFor(info, "weui_colors"));
            EXPECT_TRUE(NSTyped::dictFor(info, "weui_colors")->isEqual(parseJSON(c.colours)));
        }
    }
}

TEST_F(ThemeAPIClientTest, ConfigurationSyncTouchesNothingForThemesThatAreNotDownloaded) {
    countReloads();
    const std::string folder = installTheme("aurora", "Aurora", R"(,"weui_colors":{"BW_0":"#000000"})", "{}");
    const std::string infoBefore = readFile(folder + "/info.json");
    for (const char* id : {kLSBuiltInThemeId, "unknown-theme"}) {
        SCOPED_TRACE(id);
        Completion result;
        client()->fetchThemeConfigForId(id, result.changed());
        ASSERT_TRUE(result.wait());
        EXPECT_FALSE(result.flag);
        EXPECT_FALSE(result.error) << describe(result.error);
    }
    EXPECT_EQ(readFile(folder + "/info.json"), infoBefore);
    EXPECT_EQ(readFile(folder + "/theme_config.json"), "{}");
    EXPECT_EQ(m_reloads, 0);
    EXPECT_FALSE(std::filesystem::exists(installedPath(kLSBuiltInThemeId)));
}

TEST_F(ThemeAPIClientTest, ThemeListBringsListedColoursIntoInstalledThemes) {
    countReloads();
    const std::string aurora = installTheme("aurora", "Aurora", R"(,"weui_colors":{"BW_0":"#000000"})");
    const std::string night = installTheme("aurora-night", "Aurora Night", R"(,"parent_theme_id":"aurora")");
    const std::string dune = installTheme("dune", "Dune", R"(,"weui_colors":{"X":"1"})");
    const std::string other = installTheme("other", "Other", R"(,"weui_colors":{"Y":"2"})");

    Completion result;
    client()->fetchThemesForWxid("wx", result.list());
    ASSERT_TRUE(result.wait());
    ASSERT_FALSE(result.error) << describe(result.error);
    LSPlatformDrainMainQueue();

    auto colours = [](const std::string& folder) -> Strong<NSObject> {
        Strong<NSDictionary> info = readJSONFile(folder + "/info.json");
        return info ? Strong<NSObject>(info->objectForKey("weui_colors")) : nullptr;
    };
    Strong<NSObject> listed = parseJSON(R"({"BW_0":"#111111"})");
    ASSERT_TRUE(colours(aurora));
    EXPECT_TRUE(colours(aurora)->isEqual(listed));
    ASSERT_TRUE(colours(night)) << "a sub-theme without its own colours takes its parent's";
    EXPECT_TRUE(colours(night)->isEqual(listed));
    EXPECT_FALSE(colours(dune)) << "an empty listed object clears the stored colours";
    ASSERT_TRUE(colours(other)) << "a theme the list does not name keeps its colours";
    EXPECT_EQ(m_reloads, 1) << "one reload for the whole list";
    EXPECT_TRUE(m_reloadOnMain);

    Completion again;
    client()->fetchThemesForWxid("wx", again.list());
    ASSERT_TRUE(again.wait());
    LSPlatformDrainMainQueue();
    EXPECT_EQ(m_reloads, 1) << "nothing changed the second time";
}

// ---------------------------------------------------------------------------
// Accessories and previews

TEST_F(ThemeAPIClientTest, AccessoryDownloadStoresTheFileWithItsTheme) {
    struct Case {
        const char* name;
        bool installed;
        const char* themeName;
        std::string root;
    };
    const Case cases[] = {
        {"installed theme: its own folder", true, "ignored", installedPath("Aurora")},
        {"not installed: a folder named after the theme", false, "春日 / 限定", installedPath("春日 _ 限定")},
        {"not installed and no usable name: the theme id", false, "..", installedPath("aurora")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(installedPath());
        if (c.installed) installTheme("aurora", "Aurora");
        else LSThemeRegistry::resetSharedForTesting();
        Completion result;
        client()->downloadAccessory("frame-1", "aurora", c.themeName, result.path());
        ASSERT_TRUE(result.wait());
        ASSERT_FALSE(result.error) << describe(result.error);
        const std::string target = c.root + "/accessories/frame-1.lsa";
        ASSERT_TRUE(result.text);
        EXPECT_EQ(result.text->str(), target);
        EXPECT_EQ(readFile(target), ThemeServer::accessoryBytes());
        if (!c.installed) {
            std::vector<std::string> entries;
            for (auto& e : std::filesystem::directory_iterator(c.root)) entries.push_back(e.path().filename().string());
            EXPECT_EQ(entries, std::vector<std::string>{"accessories"});
        }
    }
}

TEST_F(ThemeAPIClientTest, AccessoryErrorStatusStoresNothing) {
    const std::string target = installedPath("Aurora") + "/accessories/frame-1.lsa";
    installTheme("aurora", "Aurora");
    writeFile(target, "earlier");
    struct Case {
        Outcome outcome;
        NSInteger status;
    };
    for (const Case& c : {Case{Outcome::NotFoundWithMsg, 404}, Case{Outcome::ServerErrorHTML, 500}}) {
        SCOPED_TRACE(c.status);
        server.setOutcome(Endpoint::AccessoryFile, c.outcome);
        Completion result;
        client()->downloadAccessory("frame-1", "aurora", "Aurora", result.path());
        ASSERT_TRUE(result.wait());
        expectError(result.error, kAPI, c.status, "服务器错误 (" + std::to_string(c.status) + ")");
        EXPECT_FALSE(result.text);
        EXPECT_EQ(readFile(target), "earlier");
    }
}

TEST_F(ThemeAPIClientTest, PreviewIsStoredOnlyFromAWebAddressWithStatus200) {
    const std::string folder = m_root + "/preview-folder";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::string address;
        Endpoint expectedEndpoint;
        std::optional<Reply> reply;
        bool stored;
    };
    const Case cases[] = {
        {"given address", server.url("/previews/p.png"), Endpoint::Preview, std::nullopt, true},
        {"no address: the server's path", "", Endpoint::PreviewFallback, std::nullopt, true},
        {"file address: the server's path", "file:///etc/hostname", Endpoint::PreviewFallback, std::nullopt, true},
        {"404 keeps the earlier file", server.url("/previews/p.png"), Endpoint::Preview,
         server.cannedReply(Endpoint::Preview, Outcome::NotFoundWithMsg), false},
        {"201 is not 200", server.url("/previews/p.png"), Endpoint::Preview, Reply{201, "new", "image/png"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder + "/preview.png", "earlier");
        server.setReply(c.expectedEndpoint, c.reply ? *c.reply : server.cannedReply(c.expectedEndpoint, Outcome::Success));
        size_t before = server.requests().size();
        Completion result;
        std::atomic<bool> stored{false};
        client()->downloadPreviewForTheme("aurora", folder, c.address, [&](BOOL s) {
            stored = s;
            result.note();
        });
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(stored.load(), c.stored);
        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().back().endpoint, c.expectedEndpoint);
        EXPECT_EQ(readFile(folder + "/preview.png"), c.stored ? ThemeServer::previewPNG() : "earlier");
    }
}

// ---------------------------------------------------------------------------
// The client itself

TEST_F(ThemeAPIClientTest, ErrorsCarryTheDomainCodeAndAMessage) {
    struct Case {
        NSStringArg message;
        const char* expected;
    };
    for (const Case& c : {Case{"出错了", "出错了"}, Case{"", "未知错误"}, Case{nullptr, "未知错误"}}) {
        Strong<NSError> error = LSThemeAPIClient::errorWithCode(42, c.message);
        expectError(error, "com.lustrine.api", 42, c.expected);
    }
    auto viaRuntime = objc::send<Strong<NSObject>>(LSThemeAPIClient::class_(), SEL_("errorWithCode:message:"),
                                                   static_cast<NSInteger>(7), NSStr("m"));
    expectError(objc::as<NSError>(viaRuntime.get()), "com.lustrine.api", 7, "m");
}

TEST_F(ThemeAPIClientTest, OneSharedClientWithItsOwnSessions) {
    LSThemeAPIClient* shared = LSThemeAPIClient::shared();
    EXPECT_EQ(shared, LSThemeAPIClient::shared());
    EXPECT_EQ(objc::send<id>(LSThemeAPIClient::class_(), SEL_("shared")), shared);
    // Each session's resource time-out is the deadline of its requests.
    struct Case {
        const char* name;
        NSURLSession* session;
        double deadline;
    };
    for (const Case& c : {Case{"lookups", shared->session(), 10.0}, Case{"previews", shared->previewSession(), 30.0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.session);
        EXPECT_NE(c.session, NSURLSession::sharedSession());
        EXPECT_EQ(c.session->configuration()->timeoutIntervalForRequest(), 30.0);
        EXPECT_EQ(c.session->configuration()->timeoutIntervalForResource(), c.deadline);
        ASSERT_TRUE(c.session->delegate()) << "the redirect guard";
        EXPECT_NE(c.session->delegate(), shared);
    }
    NSURLSession* downloads = shared->downloadSession();
    ASSERT_TRUE(downloads);
    EXPECT_EQ(downloads->delegate(), shared);
    EXPECT_EQ(downloads->configuration()->timeoutIntervalForRequest(), 30.0);
    EXPECT_EQ(downloads->configuration()->timeoutIntervalForResource(), 300.0);
    EXPECT_EQ(shared->downloadSession(), downloads);
}

TEST_F(ThemeAPIClientTest, ScreensCanReplaceAnOperationThroughTheRuntime) {
    static objc::Original<void(NSString*, LSAPIListCompletion)> s_original;
    MSHookMessageEx(LSThemeAPIClient::class_(), SEL_("fetchThemesForWxid:completion:"),
                    +[](LSThemeAPIClient*, SEL, NSString*, LSAPIListCompletion completion) {
                        completion(NSArray::arrayWithObject(NSStr("stub")), nullptr);
                    },
                    &s_original);
    Completion result;
    client()->fetchThemesForWxid("wx", result.list());
    ASSERT_TRUE(result.finished);
    ASSERT_TRUE(result.array());
    EXPECT_EQ(result.array()->count(), 1u);
    EXPECT_TRUE(server.requests().empty());
}

// ---------------------------------------------------------------------------
// A server that stalls, and one that is not there

class ThemeAPIClientTimeoutTest : public ThemeAPIClientTest {
protected:
    void writeConfig() override { server.writeClientConfig(LSAPIConfig::configFilePath()->str(), 0.2, 0.2); }
};

TEST_F(ThemeAPIClientTimeoutTest, StalledRepliesTimeOut) {
    struct Case {
        const char* name;
        Endpoint endpoint;
        std::function<void(Completion&)> run;
    };
    const Case cases[] = {
        {"theme list", Endpoint::ThemeList, [](Completion& r) { LSThemeAPIClient::shared()->fetchThemesForWxid("wx", r.list()); }},
        {"configuration", Endpoint::Config,
         [](Completion& r) { LSThemeAPIClient::shared()->fetchThemeConfigForId("aurora", r.changed()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setOutcome(c.endpoint, Outcome::Stalled);
        Completion result;
        c.run(result);
        ASSERT_TRUE(result.wait());
        ASSERT_TRUE(result.error);
        EXPECT_STREQ(result.error->domain()->UTF8String(), NSURLErrorDomain);
        EXPECT_EQ(result.error->code(), NSURLErrorTimedOut);
        EXPECT_FALSE(result.flag);
    }
    server.release();
}

class ThemeAPIClientUnreachableTest : public ThemeAPIClientTest {
protected:
    void writeConfig() override {
        writeFile(LSAPIConfig::configFilePath()->str(),
                  R"({"base_url":"http://127.0.0.1:)" + std::to_string(closedLocalPort()) + R"("})");
    }
};

TEST_F(ThemeAPIClientUnreachableTest, TransportErrorsArePassedOnUnchanged) {
    struct Case {
        const char* name;
        std::function<void(LSThemeAPIClient*, Completion&)> run;
    };
    const Case cases[] = {
        {"theme list", [](auto* c, Completion& r) { c->fetchThemesForWxid("wx", r.list()); }},
        {"download information", [](auto* c, Completion& r) { c->fetchDownloadInfoForThemeId("aurora", "wx", r.reply()); }},
        {"theme download", [](auto* c, Completion& r) { c->downloadThemeWithId("aurora", "wx", nullptr, r.theme()); }},
        {"configuration", [](auto* c, Completion& r) { c->fetchThemeConfigForId("aurora", r.changed()); }},
        {"accessory list", [](auto* c, Completion& r) { c->fetchAccessoriesForThemeId("aurora", r.list()); }},
        {"accessory file", [](auto* c, Completion& r) { c->downloadAccessory("frame-1", "aurora", "Aurora", r.path()); }},
        {"ban query", [](auto* c, Completion& r) { c->checkBlacklistForWxid("wx", "dev", r.ban()); }},
        {"package", [](auto* c, Completion& r) {
             c->downloadPackageFromURL(NSURL::URLWithString("http://127.0.0.1:" + std::to_string(closedLocalPort()) + "/p"),
                                       nullptr, [&r](NSURL*, NSError* e) {
                                           r.error = e;
                                           r.note();
                                       });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Completion result;
        c.run(LSThemeAPIClient::shared(), result);
        ASSERT_TRUE(result.wait());
        ASSERT_TRUE(result.error);
        EXPECT_STREQ(result.error->domain()->UTF8String(), NSURLErrorDomain);
        EXPECT_EQ(result.error->code(), NSURLErrorCannotConnectToHost);
        EXPECT_FALSE(result.value);
        EXPECT_FALSE(result.flag);
    }
    EXPECT_EQ(LSThemeAPIClient::shared()->pendingDownloadCountForTesting(), 0u);
}
