#pragma once
// A small HTTP server on 127.0.0.1 for the widget tests: pictures, bytes
// that are no picture, an oversized body, a slow reply, and the music API.

#include "platform/coregraphics/CGImage.h"
#include "platform/uikit/UIImage.h"

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

/// PNG bytes of a w×h picture of one colour.
inline std::string WidgetPNG(size_t w, size_t h, CGPixel colour) {
    Strong<UIImage> image = UIImage::imageWithCGImage(CGImageCreateFilled(w, h, colour));
    Strong<NSData> png = UIImagePNGRepresentation(image);
    return png ? std::string(reinterpret_cast<const char*>(png->bytes()), png->length()) : std::string();
}

class WidgetTestServer {
public:
    WidgetTestServer() {
        m_server.Get("/red.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/red.png");
            res.set_content(WidgetPNG(4, 4, {255, 0, 0, 255}), "image/png");
        });
        m_server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/slow.png");
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            res.set_content(WidgetPNG(4, 4, {0, 0, 255, 255}), "image/png");
        });
        m_server.Get("/text.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/text.png");
            res.set_content("this is not a picture", "image/png");
        });
        m_server.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/huge.png");
            std::string body = WidgetPNG(4, 4, {0, 255, 0, 255});
            body.resize(11 * 1024 * 1024, '\0');
            res.set_content(body, "image/png");
        });
        m_server.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/missing.png");
            res.status = 404;
            res.set_content(WidgetPNG(4, 4, {0, 255, 0, 255}), "image/png");
        });
        m_server.Get("/meting/", [this](const httplib::Request& req, httplib::Response& res) {
            count("/meting/?type=" + req.get_param_value("type") + "&id=" + req.get_param_value("id") +
                  (req.has_param("server") ? "&server=" + req.get_param_value("server") : ""));
            res.set_header("Access-Control-Allow-Origin", "*");
            const std::string type = req.get_param_value("type");
            if (type == "playlist")
                res.set_content(R"([{"title":"Song A","author":"Singer","id":"1"},{"title":"Song B","author":"Other","id":"2"}])",
                                "application/json");
            else if (type == "lrc") res.set_content("[00:01.00]first line", "text/plain");
            else res.set_content("{}", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WidgetTestServer() {
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int hits(const std::string& what) const {
        std::lock_guard lock(m_mutex);
        auto it = m_hits.find(what);
        return it == m_hits.end() ? 0 : it->second;
    }

private:
    void count(const std::string& what) {
        std::lock_guard lock(m_mutex);
        ++m_hits[what];
    }
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
};
