/*
 * Runs an HTTP or HTTPS server on a thread of its own, so a test can check what a client makes of
 * each canned reply and how often it asked. The constructor registers the routes, binds a port,
 * starts the thread and returns once the server is running, so url() works at once. Handlers run
 * off the test's thread and share the hit counts with it under a mutex. For TLS a certificate is
 * made first, and its PEM text goes to the client.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the widget tests: pictures, bytes
// that are no picture, an oversized body, a slow reply, and the music API.
// With TLS it serves https under a certificate of its own for 127.0.0.1,
// made as it starts, for pages of an https origin.

#include "platform/coregraphics/CGImage.h"
#include "platform/uikit/UIImage.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

/// PNG bytes of a w×h picture of one colour.
inline std::string WidgetPNG(size_t w, size_t h, CGPixel colour) {
    Strong<UIImage> image = UIImage::imageWithCGImage(CGImageCreateFilled(w, h, colour));
    Strong<NSData> png = UIImagePNGRepresentation(image);
    return png ? std::string(reinterpret_cast<const char*>(png->bytes()), png->length()) : std::string();
}

/// A self-signed certificate for 127.0.0.1 and its key, valid for a day.
struct WidgetTestCertificate {
    WidgetTestCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Starts an hour back, so a slightly slow clock does not find the certificate not yet
        // valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equals subject, as self-signing needs. The name is copied, so the CN must be in
        // it by now.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Clients match an IP host against this extension's IP entry, so the CN alone would not
        // do.
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // The signature covers the fields set above, so signing comes after them.
        X509_sign(cert, key, EVP_sha256());
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        // `data` points into the BIO's own memory, without a terminator: copy it by length before
        // BIO_free.
        const long length = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<size_t>(length));
        BIO_free(bio);
    }
    ~WidgetTestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // A copy would free the same key and certificate twice.
    WidgetTestCertificate(const WidgetTestCertificate&) = delete;
    WidgetTestCertificate& operator=(const WidgetTestCertificate&) = delete;

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string pem;
};

class WidgetTestServer {
public:
    enum Scheme { HTTP, TLS };

    explicit WidgetTestServer(Scheme scheme = HTTP) : m_scheme(scheme) {
        if (scheme == TLS) {
            m_certificate = std::make_unique<WidgetTestCertificate>();
            m_server = std::make_unique<httplib::SSLServer>(m_certificate->cert, m_certificate->key);
        } else {
            m_server = std::make_unique<httplib::Server>();
        }
        httplib::Server& server = *m_server;
        server.Get("/red.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/red.png");
            res.set_content(WidgetPNG(4, 4, {255, 0, 0, 255}), "image/png");
        });
        server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/slow.png");
            // The hit is counted before the sleep, so a test can see the request while its reply
            // is pending.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            res.set_content(WidgetPNG(4, 4, {0, 0, 255, 255}), "image/png");
        });
        server.Get("/text.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/text.png");
            res.set_content("this is not a picture", "image/png");
        });
        server.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/huge.png");
            std::string body = WidgetPNG(4, 4, {0, 255, 0, 255});
            // Real PNG bytes padded with zeros to 11 MiB (11,534,336 bytes): the start looks like
            // a valid picture.
            body.resize(11 * 1024 * 1024, '\0');
            res.set_content(body, "image/png");
        });
        server.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
            count("/missing.png");
            res.status = 404;
            // The body is a good picture, so only the status marks the failure.
            res.set_content(WidgetPNG(4, 4, {0, 255, 0, 255}), "image/png");
        });
        server.Get("/meting/", [this](const httplib::Request& req, httplib::Response& res) {
            // The key has a fixed parameter order, whatever the request used:
            // `/meting/?id=7&type=lrc` counts as `/meting/?type=lrc&id=7`.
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
        // The system picks a free port, known before the thread starts.
        m_port = server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WidgetTestServer() {
        // Stopping ends the listen call so the join can return; handlers use the members, which
        // must outlive the thread.
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }
    std::string url(const std::string& path) const {
        return std::string(m_scheme == TLS ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    /// The server's certificate (TLS only), for a client to trust.
    std::string certificatePEM() const { return m_certificate ? m_certificate->pem : std::string(); }
    // Takes the key as counted, a path such as `/red.png` and not a full url(); gives 0 if never
    // requested.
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
    Scheme m_scheme;
    // Declared before m_server, so it is destroyed after it.
    std::unique_ptr<WidgetTestCertificate> m_certificate;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
};
