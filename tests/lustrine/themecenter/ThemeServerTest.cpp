// The test theme server itself: what the client tests rely on it for.

#include "support/ThemeServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <zlib.h>

#include <future>
#include <vector>

using namespace lstest;

// Each test starts its own server on a local port and talks to it over real HTTP, then compares
// what came back with what the server was told to send or says it received. Control goes one way:
// a test sets an outcome or a reply for an endpoint, makes the request, and reads the result or
// the server's request log. A stalled endpoint also needs release(), since its reply is held until
// then.
TEST(ThemeServerTest, RecordsRequestsAsSentAndFindsTheirEndpoint) {
    ThemeServer server;
    httplib::Client http("127.0.0.1", server.port());
    auto res = http.Post("/t/v2/themes/a%2Fb%20c/package-info", {{"X-Probe", "1"}}, R"({"wxid":""})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    ASSERT_TRUE(http.Get("/t/v2/extras/frame-1/blob"));
    ASSERT_TRUE(http.Get("/nowhere"));

    std::vector<RecordedRequest> seen = server.requests();
    // An assertion, not an expectation, because the lines below index three entries. The request
    // to the unknown path is logged too.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].endpoint, Endpoint::DownloadInfo);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/t/v2/themes/a%2Fb%20c/package-info");
    EXPECT_EQ(seen[0].rawId, "a%2Fb%20c");
    EXPECT_EQ(seen[0].body, R"({"wxid":""})");
    // Sent as "X-Probe" and looked up in lower case, so the lookup has to ignore case.
    EXPECT_EQ(seen[0].header("x-probe"), "1");
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    EXPECT_EQ(seen[1].endpoint, Endpoint::AccessoryFile);
    EXPECT_EQ(seen[1].rawId, "frame-1");
    EXPECT_EQ(seen[2].endpoint, Endpoint::Unknown);
    EXPECT_EQ(server.requestsTo(Endpoint::AccessoryFile).size(), 1u);
}

TEST(ThemeServerTest, OutcomesChangeStatusBodyAndLength) {
    ThemeServer server;
    httplib::Client http("127.0.0.1", server.port());
    struct Case {
        Endpoint endpoint;
        Outcome outcome;
        int status;
        const char* bodyStart;
        // False for a reply that leaves out Content-Length, so that a client can't learn the size
        // beforehand.
        bool hasLength;
    };
    const Case cases[] = {
        {Endpoint::Config, Outcome::Success, 200, R"({"code":0)", true},
        {Endpoint::Config, Outcome::RefusedWithoutMsg, 200, R"({"code":3})", true},
        {Endpoint::Config, Outcome::NotFoundWithMsg, 404, R"({"msg":"x"})", true},
        {Endpoint::Config, Outcome::ServerErrorHTML, 500, "<html>", true},
        {Endpoint::Config, Outcome::ArrayReply, 200, "[1,2,3]", true},
        {Endpoint::Package, Outcome::Success, 200, "", true},
        {Endpoint::Package, Outcome::NoContentLength, 200, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(endpointName(c.endpoint)) + " " + std::to_string(static_cast<int>(c.outcome)));
        server.setOutcome(c.endpoint, c.outcome);
        // Any endpoint other than Config requests the package path, so a row for a third endpoint
        // needs its own path here.
        auto res = http.Get(c.endpoint == Endpoint::Config ? "/t/v2/themes/x/settings" : "/files/x.lsx");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // rfind from position 0 is a starts-with test. An empty bodyStart matches every body,
        // which is why package rows compare the whole body below.
        EXPECT_EQ(res->body.rfind(c.bodyStart, 0), 0u) << res->body.substr(0, 40);
        EXPECT_EQ(res->has_header("Content-Length"), c.hasLength);
        if (c.endpoint == Endpoint::Package) {
            EXPECT_EQ(res->body, ThemeServer::packageBytes());
        }
    }
}

TEST(ThemeServerTest, StalledRepliesWaitForRelease) {
    ThemeServer server;
    server.setOutcome(Endpoint::BanQuery, Outcome::Stalled);
    // The async policy is needed: a deferred call would not send its request before get(), and
    // nothing would stall.
    auto reply = std::async(std::launch::async, [&] {
        httplib::Client http("127.0.0.1", server.port());
        auto res = http.Post("/t/v2/device-check", "{}", "application/json");
        return res ? res->status : -1;
    });
    ASSERT_TRUE(server.waitForStalled(1));
    EXPECT_EQ(reply.wait_for(std::chrono::milliseconds(2)), std::future_status::timeout);
    server.release();
    EXPECT_EQ(reply.get(), 200);
}

TEST(ThemeServerTest, ClosedPortRefusesConnections) {
    httplib::Client http("127.0.0.1", closedLocalPort());
    EXPECT_FALSE(http.Get("/"));
}

TEST(ThemeServerTest, HostileRepliesAreWhatTheySayTheyAre) {
    // The bomb is a whole gzip stream of 1 GiB of zeros.
    const std::string bomb = Reply::gzipBomb().body;
    // Less than 2 MiB of compressed data stands for the full 1 GiB.
    EXPECT_LT(bomb.size(), size_t(2) << 20);
    z_stream z{};
    // 15 is the largest window size, and adding 16 makes zlib expect a gzip wrapper.
    ASSERT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    std::vector<unsigned char> out(1 << 20);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bomb.data()));
    z.avail_in = static_cast<uInt>(bomb.size());
    size_t inflated = 0;
    int rc = Z_OK;
    // The same 1 MiB buffer is refilled each round, so the gigabyte is counted without being held
    // in memory. Anything but Z_OK ends the loop, including input that runs out early.
    while (rc == Z_OK) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
        inflated += out.size() - z.avail_out;
    }
    inflateEnd(&z);
    EXPECT_EQ(rc, Z_STREAM_END) << "the checksum and length hold";
    EXPECT_EQ(inflated, size_t(1) << 30);

    ThemeServer server;
    httplib::Client http("127.0.0.1", server.port());
    const std::string body(1000, 'x');
    server.setReply(Endpoint::Preview, Reply::text(200, body).paddedTo(5000));
    auto padded = http.Get("/previews/p.png");
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->body, body + std::string(4000, ' '));

    server.setReply(Endpoint::Preview, Reply::text(200, body).truncatedAt(300));
    auto cut = http.Get("/previews/p.png");
    // Either outcome passes: a failed request, or a body that differs from the full one.
    EXPECT_FALSE(cut && cut->body == body) << "cut short of its announced 1000 bytes";

    server.setReply(Endpoint::Preview, Reply::text(200, "drip").dripping(1));
    auto drip = http.Get("/previews/p.png");
    ASSERT_TRUE(drip);
    EXPECT_EQ(drip->body, "drip");

    server.setReply(Endpoint::Preview, Reply::redirect(307, "http://elsewhere.invalid/x"));
    auto moved = http.Get("/previews/p.png");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 307);
    EXPECT_EQ(moved->get_header_value("Location"), "http://elsewhere.invalid/x");

    EXPECT_EQ(Reply::nested(404, 3).body, "[[[]]]");
    // Padded, cut and dripped bodies add up to 5304 bytes. The check is a lower bound, so bytes of
    // other replies may be counted as well.
    EXPECT_GE(server.bodyBytesSent(), size_t(5000 + 300 + 4));
}
