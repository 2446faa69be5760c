// Remote preview pictures: the memory cache, the file cache, the download,
// what is refused, and clearing.

#include "lustrine/core/LSPreviewLoader.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIImage.h"
#include "support/FreshContainer.h"
#include "support/ThemeServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using lstest::Endpoint;
using lstest::Reply;
using lstest::ThemeServer;

namespace {

// GoogleTest builds a new fixture object for each test, so the server with its request log and the
// container belong to one test alone.
class PreviewLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        m_container = std::make_unique<FreshContainer>("ls-preview");
        m_root = m_container->root();
    }

    /// What one load saw.
    struct Load {
        // Counted apart from done, because a flag cannot show a completion that runs twice.
        std::atomic<int> calls{0};
        std::atomic<bool> done{false};
        bool onMain = false;
        Strong<UIImage> image;

        // The callback captures this object's address, so a Load must stay alive until its
        // completion has run; tests therefore wait on it before it leaves scope. The flag done is
        // set last: whoever sees it true also finds image, onMain and calls written.
        LSPreviewCompletion completion() {
            return [this](UIImage* i) {
                image = i;
                onMain = NSThread::isMainThread();
                ++calls;
                done = true;
            };
        }
        // Runs the main loop instead of blocking, since the completion is expected on this same
        // thread and could not arrive while it slept. Returns at once if the completion has
        // already run.
        bool wait() { return LSPlatformRunMainLoopUntil([this] { return done.load(); }, 10.0); }
    };

    std::string cacheFolder() const { return m_root + "/Library/Caches/LSPreviewCache"; }
    // The parent folder must exist. The temporary stream closes at the end of the statement, so
    // the bytes can be read back as soon as this returns.
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so a comparison with expected bytes fails normally.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Nothing answers on this port, so a picture loaded from such an address can only have come
    // from a cache.
    std::string unreachable(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_closedPort) + path;
    }

    ThemeServer server;
    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
    // Chosen once per fixture: the caches go by address, so the same path must give the same
    // address throughout a test.
    int m_closedPort = lstest::closedLocalPort();
};

} // namespace

TEST_F(PreviewLoaderTest, EmptyOrNilAnswersNilBeforeReturning) {
    for (NSStringArg url : {NSStringArg(""), NSStringArg(nullptr)}) {
        Load load;
        LSLoadPreviewImage(url, load.completion());
        // No wait here: the completion must already have run when the call returns.
        ASSERT_TRUE(load.done);
        EXPECT_FALSE(load.image);
        EXPECT_TRUE(load.onMain) << "on the calling thread";
    }
    LSLoadPreviewImage("", nullptr);  // no completion is fine too
}

TEST_F(PreviewLoaderTest, DownloadFillsBothCachesAndTheNextCallIsSynchronous) {
    const std::string url = server.url("/previews/aurora.png");
    Load first;
    LSLoadPreviewImage(url, first.completion());
    // Not a race: the completion belongs on the main thread, and that thread is busy right here.
    EXPECT_FALSE(first.done) << "a download is never answered in place";
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(first.image);
    EXPECT_TRUE(first.onMain);
    EXPECT_EQ(first.image->size().width, 2);
    EXPECT_EQ(first.image->size().height, 2);
    EXPECT_EQ(readFile(LSPreviewCacheFilePath(url)->str()), ThemeServer::previewPNG()) << "the bytes as received";

    Load second;
    LSLoadPreviewImage(url, second.completion());
    ASSERT_TRUE(second.done) << "a memory hit answers before returning";
    // Pointer equality shows that memory hands out the same object and does not decode the file
    // again.
    EXPECT_EQ(second.image.get(), first.image.get());
    // Gives a stray second callback its chance to run before the calls are counted.
    LSPlatformDrainMainQueue();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(server.requestsTo(Endpoint::Preview).size(), 1u);
}

TEST_F(PreviewLoaderTest, CacheFileServesWithoutTheNetwork) {
    // As after a restart: the file is there, the memory cache is not, and the
    // server cannot be reached.
    const std::string url = unreachable("/previews/cached.png");
    // No load has run yet in this test, so the folder has to be made by hand before a file can be
    // placed in it.
    std::filesystem::create_directories(cacheFolder());
    writeFile(LSPreviewCacheFilePath(url)->str(), ThemeServer::previewPNG());
    Load load;
    LSLoadPreviewImage(url, load.completion());
    EXPECT_FALSE(load.done) << "the file is read off the calling thread";
    ASSERT_TRUE(load.wait());
    ASSERT_TRUE(load.image);
    EXPECT_TRUE(load.onMain);

    Load again;
    LSLoadPreviewImage(url, again.completion());
    EXPECT_TRUE(again.done) << "now in memory";
}

// A picture is kept only if the status is 2xx, the data arrives whole and decodes, and the size is
// within the cap. Valid pictures sent with 404 and 500 show that the status counts by itself; the
// 203 row shows that success is not limited to 200.
TEST_F(PreviewLoaderTest, OnlyA2xxPictureIsKept) {
    struct Case {
        const char* name;
        Reply reply;
        bool image;
    };
    const Case cases[] = {
        {"404 with JSON", server.cannedReply(Endpoint::Preview, lstest::Outcome::NotFoundWithMsg), false},
        {"500 with HTML", server.cannedReply(Endpoint::Preview, lstest::Outcome::ServerErrorHTML), false},
        {"text", Reply::text(200, "hello"), false},
        {"truncated PNG", Reply::bytes(ThemeServer::previewPNG().substr(0, 30)), false},
        {"a picture sent with 404", Reply::text(404, ThemeServer::previewPNG(), "image/png"), false},
        {"a picture sent with 500", Reply::text(500, ThemeServer::previewPNG(), "image/png"), false},
        {"a picture sent with 203", Reply::text(203, ThemeServer::previewPNG(), "image/png"), true},
        {"a picture past the cap", Reply::text(200, ThemeServer::previewPNG(), "image/png").paddedTo(kLSPreviewMaxBytes + 1),
         false},
        {"a picture cut short", Reply::text(200, ThemeServer::previewPNG(), "image/png").truncatedAt(40), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(Endpoint::Preview, c.reply);
        // Each case gets its own address, p0.png to p8.png, so no cache entry of an earlier case
        // can answer for a later one.
        const std::string url = server.url("/previews/p" + std::to_string(n++) + ".png");
        Load load;
        LSLoadPreviewImage(url, load.completion());
        ASSERT_TRUE(load.wait());
        EXPECT_TRUE(load.onMain);
        EXPECT_EQ(load.image != nullptr, c.image);
        // A refused reply must leave no file either, or the next load would find it in the cache
        // folder.
        EXPECT_EQ(std::filesystem::exists(LSPreviewCacheFilePath(url)->str()), c.image);
    }
}

TEST_F(PreviewLoaderTest, OnlyWebAddressesAreLoaded) {
    const std::string picture = m_root + "/local.png";
    writeFile(picture, ThemeServer::previewPNG());
    // The file address names a real picture and two others point at the running server's port, so
    // a nil answer there means the scheme was refused, not that nothing was found.
    const std::string cases[] = {
        "file://" + picture,
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/previews/p.png",
        "data:image/png;base64,iVBORw0KGgo=",
        "not a url",
        "//127.0.0.1:" + std::to_string(server.port()) + "/previews/p.png",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        Load load;
        LSLoadPreviewImage(url, load.completion());
        // Waiting suits both an answer given in place and one given later; this test does not fix
        // which it is.
        ASSERT_TRUE(load.wait());
        EXPECT_FALSE(load.image);
        EXPECT_TRUE(load.onMain);
        EXPECT_FALSE(std::filesystem::exists(LSPreviewCacheFilePath(url)->str()));
    }
    // Checked over all endpoints, so no refused address reached the server in another form.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PreviewLoaderTest, ClearEmptiesBothCachesButKeepsTheFolder) {
    const std::string url = server.url("/previews/a.png");
    Load first;
    LSLoadPreviewImage(url, first.completion());
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(first.image);

    LSClearPreviewCache();
    // Must hold before the next line, because is_empty() throws for a path that does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(cacheFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(cacheFolder()));

    Load second;
    LSLoadPreviewImage(url, second.completion());
    EXPECT_FALSE(second.done) << "no longer in memory";
    ASSERT_TRUE(second.wait());
    EXPECT_TRUE(second.image);
    // One request for each load: had the file survived the clearing, the count would have stayed
    // at 1.
    EXPECT_EQ(server.requestsTo(Endpoint::Preview).size(), 2u) << "downloaded again";
}

TEST_F(PreviewLoaderTest, MemoryCacheKeepsTheEightyLatestPictures) {
    std::filesystem::create_directories(cacheFolder());
    auto urlOf = [&](int i) { return unreachable("/previews/" + std::to_string(i) + ".png"); };
    // Runs from 0 to 80, which makes 81 pictures, one more than the memory cache holds. Waiting
    // for each load before starting the next fixes the order in which they enter.
    for (int i = 0; i <= 80; ++i) {
        writeFile(LSPreviewCacheFilePath(urlOf(i))->str(), ThemeServer::previewPNG());
        Load load;
        LSLoadPreviewImage(urlOf(i), load.completion());
        ASSERT_TRUE(load.wait());
        ASSERT_TRUE(load.image);
    }
    Load newest, oldest;
    // The newest is asked for first: it is a memory hit and adds nothing, whereas reloading the
    // oldest puts a picture back into the cache.
    LSLoadPreviewImage(urlOf(80), newest.completion());
    EXPECT_TRUE(newest.done);
    LSLoadPreviewImage(urlOf(0), oldest.completion());
    EXPECT_FALSE(oldest.done) << "the 81st picture pushed the first out";
    // The picture still arrives, from its file. The wait is also needed because the pending
    // completion points at oldest.
    ASSERT_TRUE(oldest.wait());
}

TEST_F(PreviewLoaderTest, CacheFileIsNamedByTheTruncatedSHA256OfTheAddress) {
    // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223 b00361a396177a9cb410ff61f20015ad
    EXPECT_EQ(LSPreviewCacheFilePath("abc")->str(), cacheFolder() + "/ba7816bf8f01cfea414140de5dae2223");
    // A lone trailing question mark changes the name, so the address is not normalised before
    // hashing.
    EXPECT_NE(LSPreviewCacheFilePath("https://a.example.invalid/x.png")->str(),
              LSPreviewCacheFilePath("https://a.example.invalid/x.png?")->str())
        << "the address exactly as given";
}
