// The client's configuration file: defaults, values taken from the file,
// values refused in favour of the defaults, and the URL-building helpers.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/themecenter/LSAPIConfig.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

class APIConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_container = std::make_unique<FreshContainer>("ls-apiconfig");
        m_root = m_container->root();
    }

    void writeConfig(const std::string& json) {
        std::string file = LSAPIConfig::configFilePath()->str();
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << json;
        LSAPIConfig::reloadForTesting();
    }

    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
};

using Getter = Strong<NSString> (*)();

struct Default {
    const char* name;
    Getter get;
    const char* value;
};

const Default kDefaults[] = {
    {"base URL", &LSAPIConfig::baseURL, "https://themes.example.invalid"},
    {"theme list", &LSAPIConfig::pathThemeList, "/api/themes"},
    {"download information", &LSAPIConfig::pathDownloadInfo, "/api/themes/{id}/download"},
    {"configuration", &LSAPIConfig::pathConfig, "/api/themes/{id}/config"},
    {"accessory list", &LSAPIConfig::pathAccessories, "/api/themes/{id}/accessories"},
    {"accessory file", &LSAPIConfig::pathAccessoryDownload, "/api/accessories/{id}/file"},
    {"ban query", &LSAPIConfig::pathBanQuery, "/api/check-blacklist"},
    {"preview", &LSAPIConfig::pathPreview, "/storage/themes/{id}/preview.png"},
};

} // namespace

TEST_F(APIConfigTest, FileLivesInTheExtensionsDocumentsFolder) {
    EXPECT_EQ(LSAPIConfig::configFilePath()->str(), m_root + "/Documents/Lustrine/api.json");
}

TEST_F(APIConfigTest, WithoutAFileTheDefaultsApply) {
    LSAPIConfig::reloadForTesting();
    for (const Default& d : kDefaults) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.get()->str(), d.value);
    }
    EXPECT_GT(LSAPIConfig::apiSecret()->length(), 0u);
    EXPECT_EQ(LSAPIConfig::requestTimeout(), 30.0);
    EXPECT_EQ(LSAPIConfig::resourceTimeout(), 300.0);
    EXPECT_EQ(LSAPIConfig::lookupTimeout(), 10.0);
    EXPECT_EQ(LSAPIConfig::previewTimeout(), 30.0);
}

TEST_F(APIConfigTest, ValuesComeFromTheFile) {
    writeConfig(R"({"base_url":"https://cdn.example.invalid:8443/","api_secret":"s3cret",
                    "paths":{"theme_list":"/v1/list","download_info":"/v1/{id}/dl","config":"/v1/{id}/cfg",
                             "accessories":"/v1/{id}/acc","accessory_download":"/v1/acc/{id}",
                             "ban_query":"/v1/ban","preview":"/v1/{id}/cover.png"},
                    "timeouts":{"request":12.5,"resource":60,"lookup":2,"preview":4}})");
    struct Case {
        Getter get;
        const char* value;
    };
    const Case cases[] = {
        {&LSAPIConfig::baseURL, "https://cdn.example.invalid:8443"},
        {&LSAPIConfig::apiSecret, "s3cret"},
        {&LSAPIConfig::pathThemeList, "/v1/list"},
        {&LSAPIConfig::pathDownloadInfo, "/v1/{id}/dl"},
        {&LSAPIConfig::pathConfig, "/v1/{id}/cfg"},
        {&LSAPIConfig::pathAccessories, "/v1/{id}/acc"},
        {&LSAPIConfig::pathAccessoryDownload, "/v1/acc/{id}"},
        {&LSAPIConfig::pathBanQuery, "/v1/ban"},
        {&LSAPIConfig::pathPreview, "/v1/{id}/cover.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.get()->str(), c.value);
    EXPECT_EQ(LSAPIConfig::requestTimeout(), 12.5);
    EXPECT_EQ(LSAPIConfig::resourceTimeout(), 60.0);
    EXPECT_EQ(LSAPIConfig::lookupTimeout(), 2.0);
    EXPECT_EQ(LSAPIConfig::previewTimeout(), 4.0);
}

TEST_F(APIConfigTest, UnusableValuesFallBackToTheirDefaults) {
    struct Case {
        const char* name;
        std::string json;
        Getter get;
        const char* expected;
    };
    const Case cases[] = {
        {"plain http to a remote host", R"({"base_url":"http://themes.example.invalid"})", &LSAPIConfig::baseURL,
         "https://themes.example.invalid"},
        {"base with a path", R"({"base_url":"https://h.example.invalid/api"})", &LSAPIConfig::baseURL,
         "https://themes.example.invalid"},
        {"base with a query", R"({"base_url":"https://h.example.invalid?x=1"})", &LSAPIConfig::baseURL,
         "https://themes.example.invalid"},
        {"base with credentials", R"({"base_url":"https://u:p@h.example.invalid"})", &LSAPIConfig::baseURL,
         "https://themes.example.invalid"},
        {"file base", R"({"base_url":"file:///tmp"})", &LSAPIConfig::baseURL, "https://themes.example.invalid"},
        {"base of the wrong type", R"({"base_url":42})", &LSAPIConfig::baseURL, "https://themes.example.invalid"},
        {"plain http to loopback is taken", R"({"base_url":"http://127.0.0.1:8080"})", &LSAPIConfig::baseURL,
         "http://127.0.0.1:8080"},
        {"localhost is loopback", R"({"base_url":"http://localhost:9"})", &LSAPIConfig::baseURL, "http://localhost:9"},
        {"empty secret", R"({"api_secret":""})", &LSAPIConfig::apiSecret, nullptr},
        {"path without a leading slash", R"({"paths":{"theme_list":"v1/list"}})", &LSAPIConfig::pathThemeList,
         "/api/themes"},
        {"fixed path with a placeholder", R"({"paths":{"ban_query":"/ban/{id}"}})", &LSAPIConfig::pathBanQuery,
         "/api/check-blacklist"},
        {"pattern without its placeholder", R"({"paths":{"config":"/cfg"}})", &LSAPIConfig::pathConfig,
         "/api/themes/{id}/config"},
        {"pattern with two placeholders", R"({"paths":{"config":"/{id}/{id}"}})", &LSAPIConfig::pathConfig,
         "/api/themes/{id}/config"},
        {"path that makes no URL", R"({"paths":{"accessories":"/a b/{id}"}})", &LSAPIConfig::pathAccessories,
         "/api/themes/{id}/accessories"},
        {"paths of the wrong type", R"({"paths":["/x"]})", &LSAPIConfig::pathThemeList, "/api/themes"},
        {"not JSON at all", "base_url = https://x", &LSAPIConfig::baseURL, "https://themes.example.invalid"},
    };
    LSAPIConfig::reloadForTesting();
    const std::string defaultSecret = LSAPIConfig::apiSecret()->str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(c.json);
        EXPECT_EQ(c.get()->str(), c.expected ? c.expected : defaultSecret);
    }

    struct TimeoutCase {
        const char* json;
        double request;
    };
    for (const TimeoutCase& c : {TimeoutCase{R"({"timeouts":{"request":0}})", 30.0},
                                 TimeoutCase{R"({"timeouts":{"request":-1}})", 30.0},
                                 TimeoutCase{R"({"timeouts":{"request":"5"}})", 30.0},
                                 TimeoutCase{R"({"timeouts":{"request":0.2}})", 0.2}}) {
        SCOPED_TRACE(c.json);
        writeConfig(c.json);
        EXPECT_EQ(LSAPIConfig::requestTimeout(), c.request);
    }
}

TEST_F(APIConfigTest, ValuesAreReadOnceAndKept) {
    writeConfig(R"({"api_secret":"first"})");
    std::ofstream(LSAPIConfig::configFilePath()->str(), std::ios::binary) << R"({"api_secret":"second"})";
    EXPECT_EQ(LSAPIConfig::apiSecret()->str(), "first");
    LSAPIConfig::reloadForTesting();
    EXPECT_EQ(LSAPIConfig::apiSecret()->str(), "second");
}

TEST_F(APIConfigTest, IdsBecomeOneEncodedPathSegment) {
    struct Case {
        NSStringArg id;
        const char* segment;  // null: refused
    };
    const Case cases[] = {
        {"aurora-2.0_x~", "aurora-2.0_x~"},
        {"a/b", "a%2Fb"},
        {"a b", "a%20b"},
        {"?#%&=+", "%3F%23%25%26%3D%2B"},
        {"主题", "%E4%B8%BB%E9%A2%98"},
        {"...", "..."},
        {"./x", ".%2Fx"},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.isNil() ? "nil" : c.id.str());
        Strong<NSString> segment = LSAPIPathSegment(c.id);
        if (!c.segment) {
            EXPECT_FALSE(segment);
            EXPECT_FALSE(LSAPIPathWithId("/t/{id}/x", c.id));
            continue;
        }
        ASSERT_TRUE(segment);
        EXPECT_EQ(segment->str(), c.segment);
        EXPECT_EQ(LSAPIPathWithId("/t/{id}/x", c.id)->str(), std::string("/t/") + c.segment + "/x");
    }
}

TEST_F(APIConfigTest, URLsArePlainConcatenationOfBaseAndPath) {
    writeConfig(R"({"base_url":"https://h.example.invalid"})");
    Strong<NSURL> url = LSAPIURLForPath(LSAPIPathWithId(LSAPIConfig::pathConfig(), "a/b"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString()->str(), "https://h.example.invalid/api/themes/a%2Fb/config");
    EXPECT_EQ(url->host()->str(), "h.example.invalid");
    EXPECT_FALSE(LSAPIURLForPath(nullptr));
}

TEST_F(APIConfigTest, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://a.example.invalid/x.png", true}, {"HTTP://a.example.invalid/x", true},
        {"file:///etc/passwd", false},             {"ftp://a.example.invalid/x", false},
        {"data:image/png;base64,AAAA", false},     {"javascript:alert(1)", false},
        {"/relative/path", false},                 {"https:///nohost", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(LSAPIIsWebURL(NSURL::URLWithString(c.address)), c.web);
    }
    EXPECT_FALSE(LSAPIIsWebURL(nullptr));
}
