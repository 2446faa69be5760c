// The launcher's avatar server: the data set's head image addresses point at
// it and it answers each with the contact's picture.

#include "host/assets/HostAssets.h"
#include "host/data/HostData.h"
#include "host/services/HostAvatarServer.h"
#include "platform/coregraphics/ImageIO.h"

#include <gtest/gtest.h>
#include <httplib.h>

// Runs the server in-process and talks to it over loopback with a real HTTP client. The port is
// known only once the server has started, so the start comes first, and the expected address is
// then assembled from that port.
TEST(HostAvatarServer, TheHeadImageAddressesPointAtItAndItAnswersThePictures) {
    HostStartAvatarServer();
    const int port = HostAvatarServerPort();
    ASSERT_GT(port, 0);
    const std::string url = HostAvatarURL("wxid_test", true);
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port) + "/avatar/wxid_test/0");

    httplib::Client client("127.0.0.1", port);
    // The final path component may differ: 0 is what HostAvatarURL builds when passed true, and
    // 132 must be answered as well.
    for (const char* path : {"/avatar/wxid_test/0", "/avatar/wxid_test/132"}) {
        httplib::Result reply = client.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
        // Decoding the body proves it is a picture, which the content type alone does not.
        const std::vector<uint8_t> bytes(reply->body.begin(), reply->body.end());
        CGImageRef image = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(bytes), 0);
        ASSERT_TRUE(image) << path;
        EXPECT_GT(CGImageGetWidth(image), 0u);
    }
    // With no user name after the slash the server still replies, but with 404.
    httplib::Result missing = client.Get("/avatar/");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}
