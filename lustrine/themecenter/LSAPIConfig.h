#pragma once
// Where the theme server is and how the client reaches it: the base URL, the
// API secret sent in request bodies, the endpoint paths and the time-outs.
//
// The values come from the extension's own configuration file,
// Documents/Lustrine/api.json, read once on first use and kept for the life
// of the process. Every key is optional; a value that is missing, of the
// wrong type or unusable falls back to its default, so a damaged file can
// only bring back the defaults, never an unusable client:
//
//   {
//     "base_url":   "https://themes.example.invalid",
//     "api_secret": "…",
//     "paths": {
//       "theme_list":         "/api/themes",
//       "download_info":      "/api/themes/{id}/download",
//       "config":             "/api/themes/{id}/config",
//       "accessories":        "/api/themes/{id}/accessories",
//       "accessory_download": "/api/accessories/{id}/file",
//       "ban_query":          "/api/check-blacklist",
//       "preview":            "/storage/themes/{id}/preview.png"
//     },
//     "timeouts": { "request": 30, "lookup": 10, "preview": 30, "resource": 300 }
//   }
//
// The base URL is scheme and host (and port) without a path. It must be
// https; plain http is taken only for a loopback host (127.0.0.1, ::1,
// localhost), so the secret never crosses a network in clear text. Paths
// start with "/"; the patterns hold "{id}" exactly once, where the client
// puts the percent-encoded theme or accessory id, and the fixed paths hold
// none. Time-outs are positive seconds: "request" is the longest wait for
// data on any request; the others bound a whole request from its start to
// its answer, redirects and waits included, so that a server that drips its
// reply cannot hold one open: "lookup" the JSON requests, "preview" the
// preview pictures, "resource" the package and accessory downloads.
//
// The secret is never written anywhere but into request bodies: nothing here
// logs, describes or shows it.

#include "platform/foundation/Foundation.h"

class LSAPIConfig {
public:
    LSAPIConfig() = delete;

    /// Documents/Lustrine/api.json.
    static Strong<NSString> configFilePath();

    /// Scheme and host, no trailing slash.
    static Strong<NSString> baseURL();
    /// Sent as "api_secret" in the POST bodies.
    static Strong<NSString> apiSecret();

    static Strong<NSString> pathThemeList();
    /// Patterns: one "{id}" each.
    static Strong<NSString> pathDownloadInfo();
    static Strong<NSString> pathConfig();
    static Strong<NSString> pathAccessories();
    static Strong<NSString> pathAccessoryDownload();
    static Strong<NSString> pathBanQuery();
    static Strong<NSString> pathPreview();

    /// Longest wait for data on any of the client's requests (30 s).
    static double requestTimeout();
    /// Longest a package or accessory download may take (300 s).
    static double resourceTimeout();
    /// Longest a JSON request may take, answer included (10 s).
    static double lookupTimeout();
    /// Longest a preview download may take (30 s).
    static double previewTimeout();

    /// The most decoded bytes one reply may bring: JSON replies (4 MB),
    /// preview pictures (8 MB), packages and accessory files (the package
    /// size limit of the reader, kLSPackageMaxFileBytes). A reply that
    /// passes its cap is stopped and answers an error.
    static int64_t replyByteCap();
    static int64_t previewByteCap();
    static int64_t fileByteCap();

    /// Reads the file again; tests that rewrite it call this.
    static void reloadForTesting();
    /// Other caps for the tests' huge replies (0 restores a default).
    static void setByteCapsForTesting(int64_t reply, int64_t preview, int64_t file);

    /// Where the id goes in a path pattern.
    static constexpr const char* kIdPlaceholder = "{id}";
};

/// `id` percent-encoded as one path segment: everything but letters, digits
/// and "-._~" is escaped, "/" included. Nil for nil, "", "." and "..", which
/// would name no segment or another folder of the server.
Strong<NSString> LSAPIPathSegment(NSStringArg id);

/// The pattern with its "{id}" replaced by LSAPIPathSegment(id); nil when
/// the id is refused.
Strong<NSString> LSAPIPathWithId(NSStringArg pattern, NSStringArg id);

/// baseURL followed by `path` as a URL; nil when that makes no valid URL.
Strong<NSURL> LSAPIURLForPath(NSStringArg path);

/// Whether a URL given by the server may be loaded: http or https with a host.
bool LSAPIIsWebURL(Arg<const NSURL> url);

/// Whether a request that started at `from` may follow a redirect to `to`:
/// only to the same scheme, host and port (default ports filled in), so that
/// no redirect takes a request, and the secret in its body, to another
/// server or from https to plain http.
bool LSAPIRedirectAllowed(Arg<const NSURL> from, Arg<const NSURL> to);
