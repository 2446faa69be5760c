#include "host/services/HostAvatarServer.h"

#include "host/assets/HostAssets.h"
#include "platform/coregraphics/ImageIO.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

namespace {

std::atomic<int> g_port{0};

/// The contact's avatar as a PNG, empty when it cannot be drawn.
std::vector<uint8_t> avatarPNG(const std::string& user, CGFloat side) {
    Strong<UIImage> image = HostAvatarImage(user, side);
    if (!image || !image->CGImage()) return {};
    return CGImageCreatePNGData(image->CGImage());
}

/// The server and its thread; stopped and joined as the process ends.
class AvatarServer {
public:
    AvatarServer() {
        m_server.Get(R"(/avatar/([^/]+)/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string user = req.matches[1];
            const bool large = req.matches[2] == "0";
            std::vector<uint8_t> png;
            {
                // One drawing at a time: the pictures are drawn on this thread.
                std::lock_guard<std::mutex> lock(m_drawing);
                png = avatarPNG(user, large ? 132 : 44);
            }
            if (png.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // One request per connection, so that stopping never waits for an idle one.
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~AvatarServer() {
        if (!m_thread.joinable()) return;
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_drawing;
    int m_port = 0;
};

} // namespace

void HostStartAvatarServer() {
    // One picture drawn and encoded before the server exists: every object
    // that the drawing keeps for the process then outlives the server, which
    // is stopped and joined first as the process ends. Started before them, it
    // could still be drawing for a late request once they were gone.
    static const bool s_warm = !avatarPNG("wxid_warmup", 44).empty();
    (void)s_warm;
    static AvatarServer s_server;
    g_port.store(s_server.port());
}

int HostAvatarServerPort() { return g_port.load(); }
