#include "support/ThemeServer.h"

#include "support/Gzip.h"

#include <httplib.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lstest {

namespace {

constexpr size_t kPackageSize = 256 * 1024;
constexpr size_t kChunk = 16 * 1024;

struct Route {
    Endpoint endpoint;
    const char* method;
    std::string pattern;  // "{id}" for one segment; a pattern ending in "/" takes any last segment
};

std::vector<Route> routes() {
    const ThemeServerPaths& p = kThemeServerPaths;
    return {
        {Endpoint::ThemeList, "POST", p.themeList},
        {Endpoint::DownloadInfo, "POST", p.downloadInfo},
        {Endpoint::Config, "GET", p.config},
        {Endpoint::Accessories, "GET", p.accessories},
        {Endpoint::AccessoryFile, "GET", p.accessoryFile},
        {Endpoint::BanQuery, "POST", p.banQuery},
        {Endpoint::PreviewFallback, "GET", p.previewFallback},
        {Endpoint::Package, "GET", "/files/{id}"},
        {Endpoint::Preview, "GET", "/previews/{id}"},
    };
}

/// Whether `target` fits `pattern`; the id segment goes to `id`.
bool matches(const std::string& pattern, const std::string& target, std::string* id) {
    size_t at = pattern.find("{id}");
    if (at == std::string::npos) {
        id->clear();
        return pattern == target;
    }
    std::string prefix = pattern.substr(0, at), suffix = pattern.substr(at + 4);
    if (target.size() < prefix.size() + suffix.size() + 1) return false;
    if (target.compare(0, prefix.size(), prefix) != 0) return false;
    if (target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    std::string middle = target.substr(prefix.size(), target.size() - prefix.size() - suffix.size());
    if (middle.find('/') != std::string::npos) return false;
    *id = middle;
    return true;
}

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

/// A ZIP archive of stored entries, written by hand so that the server needs
/// nothing beyond zlib's checksum.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, directory;
    for (const auto& [name, data] : entries) {
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        uint32_t offset = static_cast<uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0);
        put32(out, crc), put32(out, uint32_t(data.size())), put32(out, uint32_t(data.size()));
        put16(out, uint32_t(name.size())), put16(out, 0);
        out += name;
        out += data;
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0);
        put32(directory, crc), put32(directory, uint32_t(data.size())), put32(directory, uint32_t(data.size()));
        put16(directory, uint32_t(name.size())), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
        directory += name;
    }
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, uint32_t(entries.size())), put16(out, uint32_t(entries.size()));
    put32(out, uint32_t(directory.size())), put32(out, directoryOffset), put16(out, 0);
    return out;
}

std::string patternBytes() {
    std::string pattern(kPackageSize, '\0');
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>((i * 31 + 7) % 251);
    return pattern;
}

std::string makePackage() {
    return storedZip({{"theme.json", R"({"themeId":"aurora","name":"Aurora"})"}, {"res/pattern.bin", patternBytes()}});
}

/// A JSON string literal of `text` (the catalogue's texts need no escapes
/// beyond quotes and backslashes).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const unsigned char kPNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0xa0, 0xf4, 0x7f, 0x00, 0x43, 0xce,
    0x07, 0xf9, 0xfa, 0x81, 0x4a, 0xfd, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

/// The server's end of the connection from `remotePort`: the handler is
/// not given its socket, and a reset needs it.
int socketFrom(int localPort, int remotePort) {
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t len = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) continue;
        len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        if (ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == remotePort) return fd;
    }
    return -1;
}

bool isFileEndpoint(Endpoint e) {
    return e == Endpoint::Package || e == Endpoint::Preview || e == Endpoint::PreviewFallback ||
           e == Endpoint::AccessoryFile;
}

} // namespace

Reply Reply::redirect(int status, std::string location) {
    Reply r = json(status, R"({"code":0,"msg":"moved"})");
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

Reply Reply::gzipBomb(int status) {
    static const std::string s_bomb = gzipOfZeros(size_t(1) << 30);
    Reply r = json(status, s_bomb);
    r.headers.emplace_back("Content-Encoding", "gzip");
    return r;
}

Reply Reply::nested(int status, size_t depth) { return json(status, std::string(depth, '[') + std::string(depth, ']')); }

Reply Reply::truncatedAt(size_t sent) const {
    Reply r = *this;
    r.delivery = Delivery::Truncated;
    r.cutAt = sent;
    return r;
}

Reply Reply::resetAfter(size_t sent) const {
    Reply r = *this;
    r.delivery = Delivery::Reset;
    r.cutAt = sent;
    return r;
}

Reply Reply::dripping(int millis) const {
    Reply r = *this;
    r.delivery = Delivery::Drip;
    r.dripMillis = millis;
    return r;
}

Reply Reply::paced(int millis) const {
    Reply r = *this;
    r.delivery = Delivery::Paced;
    r.dripMillis = millis;
    return r;
}

Reply Reply::paddedTo(size_t size) const {
    Reply r = *this;
    r.delivery = Delivery::Padded;
    r.paddedSize = size;
    return r;
}

const char* endpointName(Endpoint endpoint) {
    switch (endpoint) {
    case Endpoint::ThemeList: return "theme list";
    case Endpoint::DownloadInfo: return "download information";
    case Endpoint::Config: return "configuration";
    case Endpoint::Accessories: return "accessory list";
    case Endpoint::AccessoryFile: return "accessory file";
    case Endpoint::BanQuery: return "ban query";
    case Endpoint::Package: return "package";
    case Endpoint::Preview: return "preview";
    case Endpoint::PreviewFallback: return "preview fallback";
    case Endpoint::Unknown: break;
    }
    return "unknown";
}

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i) same = std::tolower(key[i]) == std::tolower(name[i]);
        if (same) return value;
    }
    return "";
}

const std::string& ThemeServer::packageBytes() {
    static const std::string s_bytes = makePackage();
    return s_bytes;
}

const std::string& ThemeServer::accessoryBytes() {
    // Accessories are pictures (or archives of them); the preview's will do.
    return previewPNG();
}

const std::string& ThemeServer::previewPNG() {
    static const std::string s_bytes(reinterpret_cast<const char*>(kPNG), sizeof kPNG);
    return s_bytes;
}

Reply ThemeServer::cannedReply(Endpoint endpoint, Outcome outcome) const {
    switch (outcome) {
    case Outcome::Success:
        break;
    case Outcome::RefusedWithMsg: return Reply::json(200, R"({"code":3,"msg":"服务器拒绝"})");
    case Outcome::RefusedWithoutMsg: return Reply::json(200, R"({"code":3})");
    case Outcome::NotFoundWithMsg: return Reply::json(404, R"({"msg":"x"})");
    case Outcome::ServerErrorHTML:
        return Reply::text(500, "<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html");
    case Outcome::ArrayReply: return Reply::json(200, "[1,2,3]");
    case Outcome::NotJSON: return Reply::text(200, "hello");
    case Outcome::MissingFields: return Reply::json(200, R"({"code":0})");
    case Outcome::CodeNotNumber: return Reply::json(200, R"({"code":"0","msg":"ok","data":[]})");
    case Outcome::WrongTypes:
        switch (endpoint) {
        case Endpoint::ThemeList: return Reply::json(200, R"({"code":0,"msg":7,"data":{"theme_id":"x"}})");
        case Endpoint::DownloadInfo:
            return Reply::json(200, R"({"code":0,"data":{"download_url":42,"name":null,"config":"x","preview_url":[]}})");
        case Endpoint::Config: return Reply::json(200, R"({"code":0,"data":[1],"weui_colors":"#fff"})");
        case Endpoint::Accessories: return Reply::json(200, R"({"code":0,"data":{"accessory_id":"a"}})");
        case Endpoint::BanQuery: return Reply::json(200, R"({"code":0,"blocked":"yes","reason":5})");
        default: return Reply::json(200, R"({"code":0,"data":null})");
        }
    case Outcome::Stalled: {
        Reply r = cannedReply(endpoint, Outcome::Success);
        r.stalled = true;
        return r;
    }
    case Outcome::NoContentLength: {
        Reply r = cannedReply(endpoint, Outcome::Success);
        r.chunked = true;
        return r;
    }
    }

    switch (endpoint) {
    case Endpoint::ThemeList:
        return Reply::json(200, R"({"code":0,"msg":"ok","data":[)"
                                R"({"theme_id":"aurora","name":"Aurora","author":"Lin","version":"2.1.0","description":"极光",)"
                                R"("preview_url":")" + url("/previews/aurora.png") + R"(","file_size":262144,"sub_theme_count":1,)"
                                R"("sub_themes":[{"variant_theme_id":"aurora-night","theme_id":"aurora","name":"Aurora Night","version":"2.1.0"}],)"
                                R"("weui_colors":{"BW_0":"#111111"}},)"
                                R"({"theme_id":"dune","name":"Dune","version":"1.0.0","weui_colors":{}}]})");
    case Endpoint::DownloadInfo:
        return Reply::json(200, R"({"code":0,"data":{"download_url":")" + url("/files/aurora.lsx") +
                                    R"(","name":"Aurora","config":{"author":"Lin","version":"2.1.0","colors":{"bg":"#101010"}},)"
                                    R"("parent_theme_id":"","preview_url":")" + url("/previews/aurora.png") + R"("}})");
    case Endpoint::Config:
        return Reply::json(200, R"({"code":0,"data":{"colors":{"bg":"#202020"}},"weui_colors":{"BW_0":"#222222"}})");
    case Endpoint::Accessories:
        return Reply::json(200, R"({"code":0,"data":[)"
                                R"({"accessory_id":"frame-1","name":"金框","type":"avatar_frame","file_size":1536},)"
                                R"({"accessory_id":"banner-2","name":"春日","type":"banner","file_size":1024}]})");
    case Endpoint::BanQuery: return Reply::json(200, R"({"code":0,"blocked":false})");
    case Endpoint::Package: return Reply::bytes(packageBytes());
    case Endpoint::AccessoryFile: return Reply::bytes(accessoryBytes());
    case Endpoint::Preview:
    case Endpoint::PreviewFallback: {
        Reply r = Reply::bytes(previewPNG());
        r.contentType = "image/png";
        return r;
    }
    case Endpoint::Unknown: break;
    }
    return Reply::text(404, "no such endpoint");
}

ThemeServer::ThemeServer() : m_server(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    // One request per connection: a kept-alive connection would hold stop()
    // for its idle time.
    m_server->set_keep_alive_max_count(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the server runs would leave the join hanging.
    while (!m_server->is_running()) std::this_thread::yield();
}

ThemeServer::~ThemeServer() {
    *m_stopping = true;
    release();
    m_server->stop();
    m_thread.join();
}

std::string ThemeServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void ThemeServer::setOutcome(Endpoint endpoint, Outcome outcome) { setReply(endpoint, cannedReply(endpoint, outcome)); }

void ThemeServer::setReply(Endpoint endpoint, Reply reply) {
    std::lock_guard lock(m_mutex);
    m_replies[endpoint] = std::move(reply);
}

void ThemeServer::setReplyForId(Endpoint endpoint, const std::string& id, Reply reply) {
    std::lock_guard lock(m_mutex);
    m_idReplies[{endpoint, id}] = std::move(reply);
}

std::string ThemeServer::packageFor(const std::string& themeId, const std::string& name, const std::string& version) {
    return storedZip({{"theme.json", "{\"themeId\":" + quoted(themeId) + ",\"name\":" + quoted(name) +
                                         ",\"version\":" + quoted(version) + "}"},
                      {"res/pattern.bin", patternBytes()}});
}

void ThemeServer::serveThemes(std::vector<ServedTheme> themes) {
    std::map<std::pair<Endpoint, std::string>, Reply> served;
    auto listItem = [&](const ServedTheme& t, const std::string& parentId) {
        std::string item = "{" + std::string(parentId.empty() ? "\"theme_id\":" : "\"variant_theme_id\":") + quoted(t.id) +
                           (parentId.empty() ? "" : ",\"theme_id\":" + quoted(parentId)) + ",\"name\":" + quoted(t.name) +
                           ",\"author\":" + quoted(t.author) + ",\"version\":" + quoted(t.version) +
                           ",\"file_size\":" + std::to_string(packageFor(t.id, t.name, t.version).size());
        if (t.withPreview) item += ",\"preview_url\":" + quoted(url("/previews/" + t.id + ".png"));
        if (!t.weuiColours.empty()) item += ",\"weui_colors\":" + t.weuiColours;
        if (!t.giftURL.empty()) item += ",\"gift_url\":" + quoted(t.giftURL);
        return item;
    };
    auto serveOne = [&](const ServedTheme& t, const std::string& parentId) {
        std::string data = "\"download_url\":" + quoted(url("/files/" + t.id + ".lsx")) + ",\"name\":" + quoted(t.name) +
                           ",\"parent_theme_id\":" + quoted(parentId);
        if (t.withConfig) data += ",\"config\":{\"author\":" + quoted(t.author) + ",\"version\":" + quoted(t.version) + "}";
        if (t.withPreview) data += ",\"preview_url\":" + quoted(url("/previews/" + t.id + ".png"));
        served[{Endpoint::DownloadInfo, t.id}] = Reply::json(200, "{\"code\":0,\"data\":{" + data + "}}");
        served[{Endpoint::Package, t.id}] = Reply::bytes(packageFor(t.id, t.name, t.version));
    };
    std::string list = "{\"code\":0,\"msg\":\"ok\",\"data\":[";
    for (size_t i = 0; i < themes.size(); ++i) {
        const ServedTheme& t = themes[i];
        serveOne(t, "");
        std::string item = listItem(t, "");
        item += ",\"sub_theme_count\":" + std::to_string(t.subThemes.size()) + ",\"sub_themes\":[";
        for (size_t j = 0; j < t.subThemes.size(); ++j) {
            serveOne(t.subThemes[j], t.id);
            item += (j ? "," : "") + listItem(t.subThemes[j], t.id) + "}";
        }
        item += "]}";
        list += (i ? "," : "") + item;
        std::string accessories = "{\"code\":0,\"data\":[";
        for (size_t k = 0; k < t.accessories.size(); ++k) {
            const ServedAccessory& a = t.accessories[k];
            const std::string bytes = a.bytes.empty() ? accessoryBytes() : a.bytes;
            accessories += std::string(k ? "," : "") + "{\"accessory_id\":" + quoted(a.id) + ",\"name\":" + quoted(a.name) +
                           ",\"type\":" + quoted(a.type) + ",\"file_size\":" +
                           std::to_string(a.listedSize ? a.listedSize : static_cast<long long>(bytes.size())) + "}";
            served[{Endpoint::AccessoryFile, a.id}] = Reply::bytes(bytes);
        }
        served[{Endpoint::Accessories, t.id}] = Reply::json(200, accessories + "]}");
    }
    std::lock_guard lock(m_mutex);
    m_catalogue = std::move(served);
    m_catalogueList = std::make_unique<Reply>(Reply::json(200, list + "]}"));
}

void ThemeServer::release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_cv.notify_all();
}

bool ThemeServer::waitForStalled(int count) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_stalled >= count; });
}

std::vector<RecordedRequest> ThemeServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> ThemeServer::requestsTo(Endpoint endpoint) const {
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : requests()) {
        if (r.endpoint == endpoint) out.push_back(r);
    }
    return out;
}

void ThemeServer::handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record;
    record.method = req.method;
    record.target = req.target;
    record.body = req.body;
    for (const auto& [key, value] : req.headers) record.headers.emplace(key, value);
    std::string path = req.target.substr(0, req.target.find('?'));
    for (const Route& route : routes()) {
        std::string id;
        if (route.method == req.method && matches(route.pattern, path, &id)) {
            record.endpoint = route.endpoint;
            record.rawId = id;
            break;
        }
    }

    Reply reply;
    {
        std::unique_lock lock(m_mutex);
        m_requests.push_back(record);
        // A package's id is its file name without the extension.
        std::string id = record.rawId;
        if (record.endpoint == Endpoint::Package && id.size() > 4 && id.ends_with(".lsx")) id.resize(id.size() - 4);
        auto byId = m_idReplies.find({record.endpoint, id});
        auto it = m_replies.find(record.endpoint);
        auto served = m_catalogue.find({record.endpoint, id});
        if (byId != m_idReplies.end()) reply = byId->second;
        else if (it != m_replies.end()) reply = it->second;
        else if (record.endpoint == Endpoint::ThemeList && m_catalogueList) reply = *m_catalogueList;
        else if (served != m_catalogue.end()) reply = served->second;
        else reply = cannedReply(record.endpoint, Outcome::Success);
        if (reply.stalled) {
            ++m_stalled;
            m_cv.notify_all();
            // Bounded, so a test that forgets to release cannot hang.
            m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_released; });
        }
    }

    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (deliverHostile(reply, req.remote_port, res)) return;
    m_bodyBytesSent += reply.body.size();
    auto body = std::make_shared<std::string>(std::move(reply.body));
    if (reply.chunked) {
        res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            sink.write(body->data() + offset, std::min(kChunk, body->size() - offset));
            return true;
        });
    } else if (isFileEndpoint(record.endpoint) && body->size() > kChunk) {
        // In chunks, so a download reports progress more than once.
        res.set_content_provider(body->size(), reply.contentType,
                                 [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                     sink.write(body->data() + offset, std::min(length, kChunk));
                                     return true;
                                 });
    } else {
        res.set_content(*body, reply.contentType);
    }
}

bool ThemeServer::deliverHostile(const Reply& reply, int remotePort, httplib::Response& res) {
    auto body = std::make_shared<std::string>(reply.body);
    std::shared_ptr<std::atomic<bool>> stopping = m_stopping;
    std::atomic<size_t>* sent = &m_bodyBytesSent;
    switch (reply.delivery) {
    case Reply::Delivery::Whole: return false;
    case Reply::Delivery::Truncated:
    case Reply::Delivery::Reset: {
        size_t cut = std::min(reply.cutAt, body->size());
        bool reset = reply.delivery == Reply::Delivery::Reset;
        int localPort = m_port;
        res.set_content_provider(body->size(), reply.contentType,
                                 [body, cut, reset, sent, localPort, remotePort](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < cut) {
                                         size_t n = std::min(kChunk, cut - offset);
                                         *sent += n;
                                         return sink.write(body->data() + offset, n);
                                     }
                                     if (reset) {
                                         // No lingering: the close that follows sends a reset.
                                         int fd = socketFrom(localPort, remotePort);
                                         linger hard{1, 0};
                                         if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                                     }
                                     return false;
                                 });
        return true;
    }
    case Reply::Delivery::Drip: {
        int millis = reply.dripMillis;
        res.set_chunked_content_provider(reply.contentType, [body, millis, stopping, sent](size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size() || *stopping) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(millis));
            if (*stopping) return false;
            ++*sent;
            return sink.write(body->data() + offset, 1);
        });
        return true;
    }
    case Reply::Delivery::Paced: {
        int millis = reply.dripMillis;
        size_t slice = std::max<size_t>(1, (body->size() + 7) / 8);
        res.set_content_provider(body->size(), reply.contentType,
                                 [body, slice, millis, stopping, sent](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (*stopping) return false;
                                     if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(millis));
                                     size_t n = std::min({length, slice, body->size() - offset});
                                     *sent += n;
                                     return sink.write(body->data() + offset, n);
                                 });
        return true;
    }
    case Reply::Delivery::Padded: {
        size_t total = std::max(reply.paddedSize, body->size());
        auto spaces = std::make_shared<std::string>(kChunk * 4, ' ');
        res.set_content_provider(total, reply.contentType,
                                 [body, spaces, stopping, sent](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (*stopping) return false;
                                     if (offset < body->size()) {
                                         size_t n = std::min(length, body->size() - offset);
                                         *sent += n;
                                         return sink.write(body->data() + offset, n);
                                     }
                                     size_t n = std::min(length, spaces->size());
                                     *sent += n;
                                     return sink.write(spaces->data(), n);
                                 });
        return true;
    }
    }
    return false;
}

void ThemeServer::writeClientConfig(const std::string& file, double requestTimeout, double lookupTimeout,
                                    double previewTimeout, double resourceTimeout) const {
    const ThemeServerPaths& p = kThemeServerPaths;
    std::ostringstream json;
    json << "{\n  \"base_url\": \"" << baseURL() << "\",\n  \"api_secret\": \"" << kSecret << "\",\n"
         << "  \"paths\": {\n"
         << "    \"theme_list\": \"" << p.themeList << "\",\n"
         << "    \"download_info\": \"" << p.downloadInfo << "\",\n"
         << "    \"config\": \"" << p.config << "\",\n"
         << "    \"accessories\": \"" << p.accessories << "\",\n"
         << "    \"accessory_download\": \"" << p.accessoryFile << "\",\n"
         << "    \"ban_query\": \"" << p.banQuery << "\",\n"
         << "    \"preview\": \"" << p.previewFallback << "\"\n  },\n"
         << "  \"timeouts\": {";
    const char* sep = "";
    for (auto [key, value] : {std::pair{"request", requestTimeout}, std::pair{"lookup", lookupTimeout},
                              std::pair{"preview", previewTimeout}, std::pair{"resource", resourceTimeout}}) {
        if (value <= 0) continue;
        json << sep << "\"" << key << "\": " << value;
        sep = ", ";
    }
    json << "}\n}\n";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << json.str();
}

int closedLocalPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace lstest
