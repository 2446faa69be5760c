#pragma once
// A theme server for tests: a real HTTP server on 127.0.0.1 (an ephemeral
// port) that speaks the theme client's protocol and records every request.
//
// Each endpoint answers from a switchable reply: one of the canned outcomes
// (success, refusals with and without "msg", HTTP errors, a JSON array,
// missing fields, wrong types, a stalled reply, a body without a length) or
// a reply written by the test, which may also be hostile: cut short, reset,
// dripping, padded to hundreds of megabytes, a gzip bomb, a redirect, or
// nested without end. Endpoints are found by the request line's raw
// target, so the id a client put into a path is recorded exactly as sent.
//
// It can also serve a catalogue (serveThemes): themes with their sub-themes
// and accessories, each with download information, a package of its own (a
// ZIP archive naming the theme and its version) and accessory files, so
// that the theme centre can list, download and update several themes.
// Replies set for one id (setReplyForId) stand before the endpoint's reply,
// and that before the catalogue: a test makes one package fail while the
// others download.
//
// The server serves the paths of kThemeServerPaths (deliberately not the
// client's defaults, so that a client that reaches it has read its
// configuration file); writeClientConfig writes such a file.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace lstest {

enum class Endpoint {
    ThemeList,        // POST
    DownloadInfo,     // POST, takes the theme id
    Config,           // GET, takes the theme id
    Accessories,      // GET, takes the theme id
    AccessoryFile,    // GET, takes the accessory id
    BanQuery,         // POST
    Package,          // GET /files/<name>: theme packages
    Preview,          // GET /previews/<name>: preview pictures given by URL
    PreviewFallback,  // GET, takes the theme id: the preview path pattern
    Unknown,
};

const char* endpointName(Endpoint endpoint);

/// Path patterns served ("{id}" is one path segment).
struct ThemeServerPaths {
    const char* themeList = "/t/v2/list";
    const char* downloadInfo = "/t/v2/themes/{id}/package-info";
    const char* config = "/t/v2/themes/{id}/settings";
    const char* accessories = "/t/v2/themes/{id}/extras";
    const char* accessoryFile = "/t/v2/extras/{id}/blob";
    const char* banQuery = "/t/v2/device-check";
    const char* previewFallback = "/t/v2/covers/{id}.png";
};
inline constexpr ThemeServerPaths kThemeServerPaths{};

/// Canned outcomes; what each gives per endpoint is in ThemeServer.cpp.
enum class Outcome {
    Success,
    RefusedWithMsg,     // 200 {"code":3,"msg":"服务器拒绝"}
    RefusedWithoutMsg,  // 200 {"code":3}
    NotFoundWithMsg,    // 404 {"msg":"x"}
    ServerErrorHTML,    // 500 with an HTML page
    ArrayReply,         // 200 [1,2,3]
    NotJSON,            // 200 "hello" as text/plain
    MissingFields,      // 200 {"code":0} and nothing else
    WrongTypes,         // 200 with every field of the wrong type
    CodeNotNumber,      // 200 {"code":"0", ...}
    Stalled,            // the Success reply, held until the server is released
    NoContentLength,    // the Success reply sent in chunks without a length
};

/// One reply as sent.
struct Reply {
    /// How the body leaves the server.
    enum class Delivery {
        Whole,
        /// The whole body's length announced, `cutAt` bytes sent, then the
        /// connection closed.
        Truncated,
        /// `cutAt` bytes sent, then the connection reset.
        Reset,
        /// One byte every `dripMillis`, in chunks without a length.
        Drip,
        /// The body, then spaces up to `paddedSize` bytes, made while sending.
        Padded,
        /// The whole length announced, the body in eight slices with a pause
        /// of `dripMillis` before each but the first: a download that the
        /// client sees arrive in parts however busy the machine is.
        Paced,
    };

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Sent in chunks without a Content-Length.
    bool chunked = false;
    /// Held until release() (or the server's end).
    bool stalled = false;
    /// Further header fields ("Location", "Content-Encoding").
    std::vector<std::pair<std::string, std::string>> headers = {};
    Delivery delivery = Delivery::Whole;
    size_t cutAt = 0;
    int dripMillis = 0;
    size_t paddedSize = 0;

    static Reply json(int status, std::string body) { return Reply{status, std::move(body), "application/json"}; }
    static Reply text(int status, std::string body, std::string type = "text/plain") {
        return Reply{status, std::move(body), std::move(type)};
    }
    static Reply bytes(std::string body, bool chunked = false) {
        return Reply{200, std::move(body), "application/octet-stream", chunked};
    }

    /// A redirect to `location`, with a small body of its own.
    static Reply redirect(int status, std::string location);
    /// A gzip stream of 1 GiB of zero bytes: about 1 MB on the wire.
    static Reply gzipBomb(int status = 200);
    /// `depth` arrays inside each other: "[[[…]]]".
    static Reply nested(int status, size_t depth);
    /// This reply delivered another way.
    Reply truncatedAt(size_t sent) const;
    /// Its whole length announced, half of the body sent, then the
    /// connection closed: a download interrupted halfway.
    Reply closingMidBody() const { return truncatedAt(body.size() / 2); }
    Reply resetAfter(size_t sent) const;
    Reply dripping(int millis) const;
    Reply paddedTo(size_t size) const;
    Reply paced(int millis) const;
};

/// An accessory of a served theme.
struct ServedAccessory {
    std::string id;
    std::string name;
    std::string type = "avatar_frame";
    /// The file; empty serves ThemeServer::accessoryBytes().
    std::string bytes = {};
    /// The "file_size" listed; 0 lists the size of the file.
    long long listedSize = 0;
};

/// A theme of the catalogue; a sub-theme is one too, listed under its
/// parent with its id as "variant_theme_id".
struct ServedTheme {
    std::string id;
    std::string name;
    std::string version = "1.0.0";
    std::string author = "";
    std::vector<ServedTheme> subThemes = {};
    std::vector<ServedAccessory> accessories = {};
    /// "weui_colors" of the list item, as JSON text; empty sends none.
    std::string weuiColours = "";
    /// The download information carries a "config" with author and version.
    bool withConfig = true;
    /// "preview_url" points at /previews/<id>.png.
    bool withPreview = false;
    /// "gift_url" of the list item; empty sends none.
    std::string giftURL = "";
};

/// A request as the server saw it.
struct RecordedRequest {
    Endpoint endpoint = Endpoint::Unknown;
    std::string method;
    /// The raw request target, percent-encoding as sent.
    std::string target;
    /// The id segment of the target as sent (still encoded); empty when the
    /// endpoint takes none.
    std::string rawId;
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& name) const;
};

class ThemeServer {
public:
    ThemeServer();
    ~ThemeServer();
    ThemeServer(const ThemeServer&) = delete;
    ThemeServer& operator=(const ThemeServer&) = delete;

    int port() const { return m_port; }
    /// "http://127.0.0.1:<port>".
    std::string baseURL() const;
    std::string url(const std::string& path) const { return baseURL() + path; }

    /// Every endpoint answers Success until told otherwise.
    void setOutcome(Endpoint endpoint, Outcome outcome);
    void setReply(Endpoint endpoint, Reply reply);
    /// A reply for one id at an endpoint that takes one (the package's id is
    /// its file name without ".lsx"); it stands before the endpoint's reply.
    void setReplyForId(Endpoint endpoint, const std::string& id, Reply reply);
    /// Serves these themes: the list, each one's (and each sub-theme's)
    /// download information and package, accessory lists and files. Ids the
    /// catalogue does not know get the canned replies.
    void serveThemes(std::vector<ServedTheme> themes);
    /// The package served for a theme: a stored ZIP archive of "theme.json"
    /// with its id, name and version, and 256 KB of a fixed pattern.
    static std::string packageFor(const std::string& themeId, const std::string& name, const std::string& version);
    /// The reply an outcome gives at an endpoint.
    Reply cannedReply(Endpoint endpoint, Outcome outcome) const;

    /// Lets every stalled reply go.
    void release();
    /// Blocks until `count` requests are held by a stall (bounded wait).
    bool waitForStalled(int count);

    std::vector<RecordedRequest> requests() const;
    /// Body bytes written to clients so far, over every request.
    size_t bodyBytesSent() const { return m_bodyBytesSent.load(); }
    /// The requests that reached one endpoint, in order.
    std::vector<RecordedRequest> requestsTo(Endpoint endpoint) const;

    /// Bytes of the Success package: a ZIP archive of "theme.json" and 256 KB
    /// of a fixed pattern, stored.
    static const std::string& packageBytes();
    /// Bytes of the Success accessory file: a picture, as accessories are.
    static const std::string& accessoryBytes();
    /// A 2 × 2 PNG: top row opaque red, bottom row opaque blue.
    static const std::string& previewPNG();

    /// The API secret that writeClientConfig puts in the file.
    static constexpr const char* kSecret = "test-secret-7f3a";

    /// Writes a client configuration file that points at this server's paths,
    /// with the given time-outs (0 leaves a time-out out of the file).
    void writeClientConfig(const std::string& file, double requestTimeout = 0, double lookupTimeout = 0,
                           double previewTimeout = 0, double resourceTimeout = 0) const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    /// Sends a hostile delivery; false when the reply is a plain one.
    bool deliverHostile(const Reply& reply, int remotePort, httplib::Response& response);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<Endpoint, Reply> m_replies;
    std::map<std::pair<Endpoint, std::string>, Reply> m_idReplies;
    /// Replies made from the catalogue, by endpoint and id.
    std::map<std::pair<Endpoint, std::string>, Reply> m_catalogue;
    std::unique_ptr<Reply> m_catalogueList;
    std::vector<RecordedRequest> m_requests;
    bool m_released = false;
    int m_stalled = 0;
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);
    std::atomic<size_t> m_bodyBytesSent{0};
};

/// A port on 127.0.0.1 that nothing listens on: bound, then closed.
int closedLocalPort();

} // namespace lstest
