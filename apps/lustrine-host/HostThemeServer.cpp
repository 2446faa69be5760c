/*
 * Serves a fixed catalogue of themes over HTTP on the loopback address and writes the client
 * configuration that leads to it. The handlers build their JSON, PNG pictures and ZIP packages in
 * memory for each request, all from the one constant catalogue. start() registers the handlers,
 * binds a free port and then listens on a thread of its own. The configuration contains that port,
 * so it can only be written after start() has succeeded. The destructor stops the server and joins
 * the thread.
 */
#include "apps/lustrine-host/HostThemeServer.h"

#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"

#include <httplib.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSecret = "runner-local-secret";
// The paths the runner serves; the client reads them from its configuration.
constexpr const char* kPathList = "/local/list";
// The patterns with {id} go to the client as they stand, while start() spells the same paths again
// as regular expressions. A path changed here must be changed there too.
constexpr const char* kPathInfo = "/local/themes/{id}/info";
constexpr const char* kPathConfig = "/local/themes/{id}/config";
constexpr const char* kPathAccessories = "/local/themes/{id}/accessories";
constexpr const char* kPathAccessoryFile = "/local/accessories/{id}";
constexpr const char* kPathBan = "/local/ban";
constexpr const char* kPathPreview = "/local/previews/{id}.png";

// `size` is only the number reported in the accessory list; the picture served for an accessory is
// drawn on request and has its own length.
struct Accessory {
    const char* id;
    const char* name;
    const char* type;
    long size;
};

struct SubTheme {
    const char* id;
    const char* name;
    const char* version;
    const char* description;
    uint8_t hue[3];
};

// `top` and `bottom` are the RGB ends of the gradient drawn as the theme's preview.
struct Theme {
    const char* id;
    const char* name;
    const char* author;
    const char* version;
    uint8_t top[3], bottom[3];
    std::vector<SubTheme> subs;
    std::vector<Accessory> accessories;
};

// Built on the first call and constant from then on, so handlers on different threads can read it
// together and pointers to its entries stay valid. The order counts: the theme list derives each
// file size from the entry's position.
const std::vector<Theme>& catalogue() {
    static const std::vector<Theme> s_themes = {
        {"local.aurora", "极光", "Lin", "2.1.0", {0x3B, 0x82, 0xF6}, {0x8B, 0x5C, 0xF6},
         {{"local.aurora.night", "极光 · 夜", "2.1.0", "深色夜空", {0x1E, 0x29, 0x3B}},
          {"local.aurora.dawn", "极光 · 晨", "2.0.0", "", {0xF5, 0x9E, 0x0B}}},
         {{"local.frame.gold", "金框", "avatar_frame", 1536}, {"local.banner.spring", "春日", "banner", 1024}}},
        {"local.dune", "沙丘", "Kai", "1.2.0", {0xF5, 0x9E, 0x0B}, {0xEF, 0x44, 0x44}, {}, {}},
        {"local.mesa", "平顶山", "Mia", "1.0.0", {0x10, 0xB9, 0x81}, {0x06, 0x5F, 0x46}, {}, {}},
    };
    return s_themes;
}

// Quotes the text and puts a backslash before each quote and backslash, so a"b becomes "a\"b".
// Other bytes pass unchanged, which keeps the UTF-8 names whole.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The pattern must contain {id}; without it find() answers npos and replace() throws. The 4 is the
// length of that placeholder.
std::string withId(const char* pattern, const std::string& id) {
    std::string p = pattern;
    return p.replace(p.find("{id}"), 4, id);
}

/// A vertical gradient, 120 × 144, as PNG bytes.
std::string gradientPNG(const uint8_t top[3], const uint8_t bottom[3]) {
    constexpr size_t w = 120, h = 144;
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        // Dividing by h - 1 makes t run from exactly 0 in the first row to exactly 1 in the last,
        // so both end colours appear unmixed.
        const double t = double(y) / double(h - 1);
        for (size_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(y * w + x) * 4];
            // The difference is taken as int and may be negative. From 59 to 139, row 71 has t =
            // 71/143, which gives 98.7 and is rounded to 99.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::lround(top[c] + (bottom[c] - top[c]) * t));
            p[3] = 255;
        }
    }
    CGImageRef image = CGImageCreateWithRGBA(w, h, rgba.data());
    std::vector<uint8_t> png = CGImageCreatePNGData(image);
    return std::string(png.begin(), png.end());
}

// ZIP numbers are stored low byte first; bits above the lowest 16 are dropped.
void put16(std::string& out, uint32_t v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
// Writes the low half first, so 0x04034b50 becomes the bytes 50 4B 03 04, which open a ZIP entry.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

/// A ZIP archive of one stored "theme.json".
std::string packageFor(const Theme& theme) {
    const std::string name = "theme.json";
    const std::string data = "{\"themeId\":" + jsonText(theme.id) + ",\"name\":" + jsonText(theme.name) + ",\"version\":" +
                             jsonText(theme.version) + "}";
    // The entry is stored uncompressed, so the checksum covers the same bytes that are written and
    // both size fields below carry the same number.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    std::string out, dir;
    // The local header: 30 fixed bytes, then the name and the data. The zeros after the version
    // are flags, method (0 is stored), time and date.
    put32(out, 0x04034b50), put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0);
    put32(out, crc), put32(out, uint32_t(data.size())), put32(out, uint32_t(data.size()));
    put16(out, uint32_t(name.size())), put16(out, 0);
    out += name + data;
    // The central directory repeats the checksum, sizes and name, and these must agree with the
    // local header. Its last field is the entry's offset, 0 because the entry opens the archive.
    put32(dir, 0x02014b50), put16(dir, 20), put16(dir, 20), put16(dir, 0), put16(dir, 0), put16(dir, 0), put16(dir, 0);
    put32(dir, crc), put32(dir, uint32_t(data.size())), put32(dir, uint32_t(data.size()));
    put16(dir, uint32_t(name.size())), put16(dir, 0), put16(dir, 0), put16(dir, 0), put16(dir, 0), put32(dir, 0), put32(dir, 0);
    dir += name;
    // Must be taken before the directory is appended, since it says where the directory starts.
    // With 60 bytes of data it is 30 + 10 + 60 = 100; the directory adds 46 + 10 bytes and the end
    // record 22, 178 in all.
    const uint32_t dirOffset = uint32_t(out.size());
    out += dir;
    put32(out, 0x06054b50), put16(out, 0), put16(out, 0), put16(out, 1), put16(out, 1);
    put32(out, uint32_t(dir.size())), put32(out, dirOffset), put16(out, 0);
    return out;
}

} // namespace

struct HostThemeServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

HostThemeServer::HostThemeServer() : m_state(std::make_unique<State>()) {}

// The thread is joinable only after start() got as far as listening. stop() makes the listening
// call return so that join() can finish; destroying a std::thread that is still joinable would end
// the program.
HostThemeServer::~HostThemeServer() {
    if (m_state->thread.joinable()) {
        m_state->server.stop();
        m_state->thread.join();
    }
}

// The port is 0 until start() has bound one, so the address is of use only after that.
std::string HostThemeServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(m_state->port); }

bool HostThemeServer::start(std::string* error) {
    httplib::Server& s = m_state->server;
    auto json = [](httplib::Response& res, const std::string& body) { res.set_content(body, "application/json"); };
    // Finds top-level themes only; the id of a sub-theme answers null.
    const auto themeById = [](const std::string& id) -> const Theme* {
        for (const Theme& t : catalogue()) {
            if (t.id == id) return &t;
        }
        return nullptr;
    };
    // The handler calls baseURL() when a request arrives, by which time the port is known,
    // although it is registered before the bind.
    s.Post(kPathList, [this, json](const httplib::Request&, httplib::Response& res) {
        std::string list = "{\"code\":0,\"data\":[";
        bool first = true;
        for (const Theme& t : catalogue()) {
            // The file size is made up from the position in the catalogue: 262144, 302144 and
            // 342144 for the three themes.
            list += std::string(first ? "" : ",") + "{\"theme_id\":" + jsonText(t.id) + ",\"name\":" + jsonText(t.name) +
                    ",\"author\":" + jsonText(t.author) + ",\"version\":" + jsonText(t.version) +
                    ",\"file_size\":" + std::to_string(262144 + 40000 * (&t - catalogue().data())) +
                    ",\"preview_url\":" + jsonText(baseURL() + withId(kPathPreview, t.id)) + ",\"sub_themes\":[";
            first = false;
            for (size_t j = 0; j < t.subs.size(); ++j) {
                const SubTheme& sub = t.subs[j];
                list += std::string(j ? "," : "") + "{\"variant_theme_id\":" + jsonText(sub.id) + ",\"theme_id\":" + jsonText(t.id) +
                        ",\"name\":" + jsonText(sub.name) + ",\"version\":" + jsonText(sub.version) +
                        ",\"description\":" + jsonText(sub.description) + "}";
            }
            list += "]}";
        }
        json(res, list + "]}");
    });
    // Answers for every id. A sub-theme is missed by the first lookup and found by the loop:
    // local.aurora.night gets its own name and version 2.1.0. An unknown id is returned as its own
    // name with version 1.0.0.
    s.Post(R"(/local/themes/([^/]+)/info)", [this, json, themeById](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        const Theme* theme = themeById(id);
        std::string name = theme ? theme->name : id, version = theme ? theme->version : "1.0.0";
        for (const Theme& t : catalogue()) {
            for (const SubTheme& sub : t.subs) {
                if (sub.id == id) name = sub.name, version = sub.version;
            }
        }
        json(res, "{\"code\":0,\"data\":{\"download_url\":" + jsonText(baseURL() + "/local/files/" + id + ".lsx") +
                      ",\"name\":" + jsonText(name) + ",\"config\":{\"version\":" + jsonText(version) + "}}}");
    });
    // An id that the lookup does not find gets a package for a placeholder theme instead of an
    // error.
    s.Get(R"(/local/files/([^/]+)\.lsx)", [themeById](const httplib::Request& req, httplib::Response& res) {
        const Theme* theme = themeById(req.matches[1]);
        const Theme fallback{"local.unknown", "Theme", "", "1.0.0", {0, 0, 0}, {0, 0, 0}, {}, {}};
        res.set_content(packageFor(theme ? *theme : fallback), "application/zip");
    });
    // Answers the same non-zero code for every theme: there is no configuration to fetch.
    s.Get(R"(/local/themes/([^/]+)/config)", [json](const httplib::Request&, httplib::Response& res) {
        json(res, "{\"code\":1,\"msg\":\"none\"}");
    });
    s.Get(R"(/local/themes/([^/]+)/accessories)", [json, themeById](const httplib::Request& req, httplib::Response& res) {
        const Theme* theme = themeById(req.matches[1]);
        std::string list = "{\"code\":0,\"data\":[";
        // The test of `theme` in the condition turns an unknown id into an empty list with code 0.
        for (size_t k = 0; theme && k < theme->accessories.size(); ++k) {
            const Accessory& a = theme->accessories[k];
            list += std::string(k ? "," : "") + "{\"accessory_id\":" + jsonText(a.id) + ",\"name\":" + jsonText(a.name) +
                    ",\"type\":" + jsonText(a.type) + ",\"file_size\":" + std::to_string(a.size) + "}";
        }
        json(res, list + "]}");
    });
    // The id is ignored: every accessory is the same gold gradient.
    s.Get(R"(/local/accessories/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
        static const uint8_t gold[3] = {0xF5, 0x9E, 0x0B}, amber[3] = {0xB4, 0x53, 0x09};
        res.set_content(gradientPNG(gold, amber), "image/png");
    });
    s.Get(R"(/local/previews/([^/]+)\.png)", [themeById](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        if (const Theme* theme = themeById(id)) return res.set_content(gradientPNG(theme->top, theme->bottom), "image/png");
        res.status = 404;
    });
    s.Post(kPathBan, [json](const httplib::Request&, httplib::Response& res) { json(res, "{\"code\":0,\"blocked\":false}"); });
    // One request per connection, so an idle client does not keep a worker thread waiting for its
    // next request.
    s.set_keep_alive_max_count(1);
    // Binding here rather than on the thread lets start() report a failure and know the port
    // before it returns.
    m_state->port = s.bind_to_any_port("127.0.0.1");
    if (m_state->port <= 0) {
        if (error) *error = "the runner's theme server could not bind a port on 127.0.0.1";
        return false;
    }
    // Listening blocks, hence the thread. start() then waits until the server runs, so that a
    // caller can rely on it at once and a later stop() meets a running server.
    m_state->thread = std::thread([this] { m_state->server.listen_after_bind(); });
    while (!s.is_running()) std::this_thread::yield();
    return true;
}

bool HostThemeServer::writeClientConfig(const std::string& containerRoot, std::string* error) const {
    const fs::path file = fs::path(containerRoot) / "Documents" / "Lustrine" / "api.json";
    std::error_code ec;
    // The error code is not looked at here: if the folder is missing, the stream below fails to
    // open and the check after writing reports it.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << "{\n  \"base_url\": " << jsonText(baseURL()) << ",\n  \"api_secret\": " << jsonText(kSecret) << ",\n  \"paths\": {\n"
        << "    \"theme_list\": " << jsonText(kPathList) << ",\n    \"download_info\": " << jsonText(kPathInfo) << ",\n"
        << "    \"config\": " << jsonText(kPathConfig) << ",\n    \"accessories\": " << jsonText(kPathAccessories) << ",\n"
        << "    \"accessory_download\": " << jsonText(kPathAccessoryFile) << ",\n    \"ban_query\": " << jsonText(kPathBan) << ",\n"
        << "    \"preview\": " << jsonText(kPathPreview) << "\n  }\n}\n";
    if (!out) {
        if (error) *error = "could not write " + file.string();
        return false;
    }
    return true;
}
