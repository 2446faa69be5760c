#include "lustrine/themecenter/LSAPIConfig.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSZipEntries.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Placeholders: the project has no theme server of its own, so the defaults
// point at a reserved name that resolves nowhere. A deployment writes the
// real values into api.json.
constexpr const char* kDefaultBaseURL = "https://themes.example.invalid";
constexpr const char* kDefaultSecret = "lustrine-placeholder-secret";

struct PathSetting {
    const char* key;
    const char* defaultValue;
    bool takesId;
};

enum PathIndex { ThemeList, DownloadInfo, Config, Accessories, AccessoryDownload, BanQuery, Preview, PathCount };

constexpr PathSetting kPaths[PathCount] = {
    {"theme_list", "/api/themes", false},
    {"download_info", "/api/themes/{id}/download", true},
    {"config", "/api/themes/{id}/config", true},
    {"accessories", "/api/themes/{id}/accessories", true},
    {"accessory_download", "/api/accessories/{id}/file", true},
    {"ban_query", "/api/check-blacklist", false},
    {"preview", "/storage/themes/{id}/preview.png", true},
};

struct TimeoutSetting {
    const char* key;
    double defaultValue;
};

enum TimeoutIndex { Request, Resource, Lookup, PreviewTimeout, TimeoutCount };

constexpr TimeoutSetting kTimeouts[TimeoutCount] = {
    {"request", 30.0},
    {"resource", 300.0},
    {"lookup", 10.0},
    {"preview", 30.0},
};

constexpr int64_t kReplyByteCap = 4 << 20;
constexpr int64_t kPreviewByteCap = 8 << 20;

std::atomic<int64_t> s_replyCap{kReplyByteCap};
std::atomic<int64_t> s_previewCap{kPreviewByteCap};
std::atomic<int64_t> s_fileCap{static_cast<int64_t>(kLSPackageMaxFileBytes)};

struct Values {
    Strong<NSString> baseURL;
    Strong<NSString> secret;
    Strong<NSString> paths[PathCount];
    double timeouts[TimeoutCount] = {};
};

bool isLoopbackHost(std::string_view host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

/// The base URL in its stored form, or nil when it is not scheme, host and
/// port alone, or would send the secret in clear text over a network.
Strong<NSString> usableBaseURL(NSString* text) {
    if (!text) return nullptr;
    std::string s = text->str();
    while (!s.empty() && s.back() == '/') s.pop_back();
    Strong<NSURL> url = NSURL::URLWithString(s);
    if (!url || !url->host() || url->host()->length() == 0) return nullptr;
    if (url->user() || url->password() || url->query() || url->fragment()) return nullptr;
    if (!url->parts().path.empty()) return nullptr;
    std::string scheme = url->scheme() ? url->scheme()->lowercaseString()->str() : "";
    if (scheme == "https") return NSString::make(s);
    if (scheme == "http" && isLoopbackHost(url->host()->view())) return NSString::make(s);
    return nullptr;
}

size_t countOf(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

/// The path, or nil when it does not start with "/", has the wrong number
/// of placeholders, or makes no valid URL once the id is filled in.
Strong<NSString> usablePath(NSString* text, bool takesId) {
    if (!text || !text->hasPrefix("/")) return nullptr;
    if (countOf(text->view(), LSAPIConfig::kIdPlaceholder) != (takesId ? 1u : 0u)) return nullptr;
    Strong<NSString> probe = text->stringByReplacingOccurrencesOfString(LSAPIConfig::kIdPlaceholder, "x");
    if (!NSURL::URLWithString(std::string("https://h") + probe->str())) return nullptr;
    return NSString::make(text->view());
}

Values readValues() {
    Values v;
    v.baseURL = NSString::make(kDefaultBaseURL);
    v.secret = NSString::make(kDefaultSecret);
    for (int i = 0; i < PathCount; ++i) v.paths[i] = NSString::make(kPaths[i].defaultValue);
    for (int i = 0; i < TimeoutCount; ++i) v.timeouts[i] = kTimeouts[i].defaultValue;

    Strong<NSData> data = NSData::dataWithContentsOfFile(LSAPIConfig::configFilePath());
    Strong<NSDictionary> root;
    if (data) root = objc::as<NSDictionary>(NSJSONSerialization::JSONObjectWithData(data));
    if (!root) return v;

    if (Strong<NSString> base = usableBaseURL(NSTyped::stringFor(root, "base_url"))) v.baseURL = base;
    if (NSString* secret = NSTyped::stringFor(root, "api_secret"); secret && secret->length() > 0)
        v.secret = NSString::make(secret->view());

    NSDictionary* paths = NSTyped::dictFor(root, "paths");
    for (int i = 0; i < PathCount; ++i) {
        if (Strong<NSString> p = usablePath(NSTyped::stringFor(paths, kPaths[i].key), kPaths[i].takesId)) v.paths[i] = p;
    }
    NSDictionary* timeouts = NSTyped::dictFor(root, "timeouts");
    for (int i = 0; i < TimeoutCount; ++i) {
        double t = NSTyped::doubleFor(timeouts, kTimeouts[i].key, 0);
        if (std::isfinite(t) && t > 0) v.timeouts[i] = t;
    }
    return v;
}

std::mutex s_mutex;
bool s_loaded = false;
Values s_values;

/// Answers f(values) under the lock, reading the file first when needed;
/// f copies what it needs out, so a reload cannot pull a value away.
template <class F>
auto withValues(F f) {
    std::lock_guard lock(s_mutex);
    if (!s_loaded) {
        s_values = readValues();
        s_loaded = true;
    }
    return f(s_values);
}

Strong<NSString> pathAt(int index) {
    return withValues([index](const Values& v) { return v.paths[index]; });
}

double timeoutAt(int index) {
    return withValues([index](const Values& v) { return v.timeouts[index]; });
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

Strong<NSString> LSAPIConfig::configFilePath() { return LSDocumentsPath()->stringByAppendingPathComponent("Lustrine/api.json"); }

Strong<NSString> LSAPIConfig::baseURL() {
    return withValues([](const Values& v) { return v.baseURL; });
}
Strong<NSString> LSAPIConfig::apiSecret() {
    return withValues([](const Values& v) { return v.secret; });
}
Strong<NSString> LSAPIConfig::pathThemeList() { return pathAt(ThemeList); }
Strong<NSString> LSAPIConfig::pathDownloadInfo() { return pathAt(DownloadInfo); }
Strong<NSString> LSAPIConfig::pathConfig() { return pathAt(Config); }
Strong<NSString> LSAPIConfig::pathAccessories() { return pathAt(Accessories); }
Strong<NSString> LSAPIConfig::pathAccessoryDownload() { return pathAt(AccessoryDownload); }
Strong<NSString> LSAPIConfig::pathBanQuery() { return pathAt(BanQuery); }
Strong<NSString> LSAPIConfig::pathPreview() { return pathAt(Preview); }
double LSAPIConfig::requestTimeout() { return timeoutAt(Request); }
double LSAPIConfig::resourceTimeout() { return timeoutAt(Resource); }
double LSAPIConfig::lookupTimeout() { return timeoutAt(Lookup); }
double LSAPIConfig::previewTimeout() { return timeoutAt(PreviewTimeout); }

int64_t LSAPIConfig::replyByteCap() { return s_replyCap; }
int64_t LSAPIConfig::previewByteCap() { return s_previewCap; }
int64_t LSAPIConfig::fileByteCap() { return s_fileCap; }

void LSAPIConfig::setByteCapsForTesting(int64_t reply, int64_t preview, int64_t file) {
    s_replyCap = reply > 0 ? reply : kReplyByteCap;
    s_previewCap = preview > 0 ? preview : kPreviewByteCap;
    s_fileCap = file > 0 ? file : static_cast<int64_t>(kLSPackageMaxFileBytes);
}

void LSAPIConfig::reloadForTesting() {
    Values fresh = readValues();
    std::lock_guard lock(s_mutex);
    s_values = std::move(fresh);
    s_loaded = true;
}

Strong<NSString> LSAPIPathSegment(NSStringArg id) {
    if (id.isNil() || id.view().empty() || id.view() == "." || id.view() == "..") return nullptr;
    return NSString::make(LSPercentEncode(id.view(), &isUnreserved));
}

Strong<NSString> LSAPIPathWithId(NSStringArg pattern, NSStringArg id) {
    Strong<NSString> segment = LSAPIPathSegment(id);
    if (!segment || pattern.isNil()) return nullptr;
    return NSString::make(pattern.view())->stringByReplacingOccurrencesOfString(LSAPIConfig::kIdPlaceholder, segment);
}

Strong<NSURL> LSAPIURLForPath(NSStringArg path) {
    if (path.isNil()) return nullptr;
    return NSURL::URLWithString(LSAPIConfig::baseURL()->str() + path.str());
}

bool LSAPIIsWebURL(Arg<const NSURL> url) {
    if (!url || !url->scheme() || !url->host() || url->host()->length() == 0) return false;
    Strong<NSString> scheme = url->scheme()->lowercaseString();
    return scheme->isEqualToString("http") || scheme->isEqualToString("https");
}

namespace {

/// The port a URL names, or its scheme's default.
long effectivePort(const NSURL* url, std::string_view scheme) {
    if (url->port()) return url->port()->longLongValue();
    return scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
}

} // namespace

bool LSAPIRedirectAllowed(Arg<const NSURL> from, Arg<const NSURL> to) {
    if (!LSAPIIsWebURL(from) || !LSAPIIsWebURL(to)) return false;
    std::string scheme = from->scheme()->lowercaseString()->str();
    if (to->scheme()->lowercaseString()->str() != scheme) return false;
    if (!to->host()->lowercaseString()->isEqualToString(from->host()->lowercaseString())) return false;
    return effectivePort(from, scheme) == effectivePort(to, scheme);
}
