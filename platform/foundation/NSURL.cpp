#include "platform/foundation/NSURL.h"

#include "platform/foundation/NSValue.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Percent-encoding.

namespace {

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(unsigned char c) { return c && std::strchr("!$&'()*+,;=", c); }
bool isGenDelim(unsigned char c) { return c && std::strchr(":/?#[]@", c); }
bool allowedInPath(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/'; }
bool allowedInQuery(unsigned char c) { return allowedInPath(c) || c == '?'; }
bool allowedInFragment(unsigned char c) { return allowedInQuery(c); }
bool allowedInHost(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '[' || c == ']'; }
/// Query item names and values: the separators "&", "=", "+" and "#" are encoded too.
bool allowedInQueryItem(unsigned char c) { return isUnreserved(c) || (c && std::strchr("!$'()*,/:;?@", c)); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string LSPercentEncode(std::string_view s, bool (*allowed)(unsigned char c)) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (allowed(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool LSPercentDecode(std::string_view s, std::string* out) {
    out->clear();
    out->reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') { *out += s[i]; continue; }
        if (i + 2 >= s.size()) return false;
        int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

namespace {

std::string decodeOrKeep(std::string_view s) {
    std::string out;
    if (!LSPercentDecode(s, &out)) return std::string(s);
    return out;
}

/// Every character is one a URL may hold, and escapes are well formed.
bool validURLCharacters(std::string_view s) {
    int hashes = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            if (i + 2 >= s.size() || hexValue(s[i + 1]) < 0 || hexValue(s[i + 2]) < 0) return false;
            i += 2;
            continue;
        }
        if (c == '#' && ++hashes > 1) return false;
        if (!(isUnreserved(c) || isSubDelim(c) || isGenDelim(c))) return false;
    }
    return true;
}

std::string removeDotSegments(std::string_view path) {
    std::vector<std::string> out;
    bool absolute = !path.empty() && path[0] == '/';
    bool trailing = false;
    size_t start = absolute ? 1 : 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        trailing = false;
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
            trailing = true;
        } else if (seg == ".") {
            trailing = true;
        } else {
            out.emplace_back(seg);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::string r = absolute ? "/" : "";
    for (size_t i = 0; i < out.size(); ++i) {
        if (i) r += '/';
        r += out[i];
    }
    if (trailing && !r.empty() && r.back() != '/') r += '/';
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// NSURL.

bool NSURL::parse(std::string_view s, Parts* out) {
    Parts p;
    size_t i = 0;
    // Scheme: a letter, then letters, digits, "+", "-", ".", up to ":".
    if (!s.empty() && std::isalpha(static_cast<unsigned char>(s[0]))) {
        size_t k = 1;
        while (k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '+' || s[k] == '-' || s[k] == '.')) ++k;
        if (k < s.size() && s[k] == ':') {
            p.scheme = std::string(s.substr(0, k));
            i = k + 1;
        }
    }
    if (s.substr(i).starts_with("//")) {
        i += 2;
        size_t end = s.find_first_of("/?#", i);
        if (end == std::string_view::npos) end = s.size();
        std::string_view auth = s.substr(i, end - i);
        size_t at = auth.rfind('@');
        if (at != std::string_view::npos) {
            std::string_view ui = auth.substr(0, at);
            size_t colon = ui.find(':');
            p.user = std::string(ui.substr(0, colon));
            if (colon != std::string_view::npos) p.password = std::string(ui.substr(colon + 1));
            auth = auth.substr(at + 1);
        }
        std::string_view host = auth;
        std::string_view port;
        if (!auth.empty() && auth[0] == '[') {
            size_t close = auth.find(']');
            if (close == std::string_view::npos) return false;
            host = auth.substr(0, close + 1);
            std::string_view rest = auth.substr(close + 1);
            if (!rest.empty()) {
                if (rest[0] != ':') return false;
                port = rest.substr(1);
            }
        } else {
            size_t colon = auth.rfind(':');
            if (colon != std::string_view::npos) {
                host = auth.substr(0, colon);
                port = auth.substr(colon + 1);
            }
        }
        p.host = std::string(host);
        if (!port.empty()) {
            long v = 0;
            for (char c : port) {
                if (!std::isdigit(static_cast<unsigned char>(c))) return false;
                v = v * 10 + (c - '0');
                if (v > 65535) return false;
            }
            p.port = static_cast<int>(v);
        }
        i = end;
    }
    size_t qpos = s.find_first_of("?#", i);
    p.path = std::string(s.substr(i, qpos == std::string_view::npos ? std::string_view::npos : qpos - i));
    if (qpos != std::string_view::npos && s[qpos] == '?') {
        size_t hash = s.find('#', qpos);
        p.query = std::string(s.substr(qpos + 1, hash == std::string_view::npos ? std::string_view::npos : hash - qpos - 1));
        qpos = hash;
    }
    if (qpos != std::string_view::npos && qpos < s.size() && s[qpos] == '#') p.fragment = std::string(s.substr(qpos + 1));
    *out = std::move(p);
    return true;
}

std::string NSURL::compose(const Parts& p) {
    std::string s;
    if (p.scheme) s += *p.scheme + ":";
    if (p.host) {
        s += "//";
        if (p.user) {
            s += *p.user;
            if (p.password) s += ":" + *p.password;
            s += "@";
        }
        s += *p.host;
        if (p.port) s += ":" + std::to_string(*p.port);
    }
    s += p.path;
    if (p.query) s += "?" + *p.query;
    if (p.fragment) s += "#" + *p.fragment;
    return s;
}

void NSURL::setParts(Parts parts) {
    m_parts = std::move(parts);
    m_encodedPath = m_parts.path;
    m_string = NSString::make(compose(m_parts));
    auto opt = [](const std::optional<std::string>& v) -> Strong<NSString> { return v ? NSString::make(*v) : nullptr; };
    m_scheme = opt(m_parts.scheme);
    m_host = m_parts.host && !m_parts.host->empty() ? NSString::make(decodeOrKeep(*m_parts.host)) : nullptr;
    m_user = m_parts.user ? NSString::make(decodeOrKeep(*m_parts.user)) : nullptr;
    m_password = m_parts.password ? NSString::make(decodeOrKeep(*m_parts.password)) : nullptr;
    m_query = opt(m_parts.query);
    m_fragment = opt(m_parts.fragment);
    m_port = m_parts.port ? NSNumber::numberWithInteger(*m_parts.port) : nullptr;
}

Strong<NSURL> NSURL::fromParts(const Parts& parts) {
    auto u = objc::make<NSURL>();
    u->setParts(parts);
    return u;
}

Strong<NSURL> NSURL::URLWithString(NSStringArg s) {
    if (s.isNil() || s.view().empty()) return nullptr;
    if (!validURLCharacters(s.view())) return nullptr;
    Parts p;
    if (!parse(s.view(), &p)) return nullptr;
    // With an authority, the path must be empty or absolute.
    if (p.host && !p.path.empty() && p.path[0] != '/') return nullptr;
    return fromParts(p);
}

Strong<NSURL> NSURL::URLWithString(NSStringArg s, Arg<const NSURL> base) {
    if (!base) return URLWithString(s);
    if (s.isNil() || !validURLCharacters(s.view())) return nullptr;
    Parts r;
    if (!parse(s.view(), &r)) return nullptr;
    const Parts& b = base->m_parts;
    Parts t;
    if (r.scheme) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        if (r.host) {
            t = r;
            t.path = removeDotSegments(r.path);
        } else {
            if (r.path.empty()) {
                t.path = b.path;
                t.query = r.query ? r.query : b.query;
            } else {
                if (r.path[0] == '/') {
                    t.path = removeDotSegments(r.path);
                } else {
                    std::string merged;
                    if (b.host && b.path.empty()) merged = "/" + r.path;
                    else {
                        size_t slash = b.path.rfind('/');
                        merged = (slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1)) + r.path;
                    }
                    t.path = removeDotSegments(merged);
                }
                t.query = r.query;
            }
            t.user = b.user;
            t.password = b.password;
            t.host = b.host;
            t.port = b.port;
        }
        t.scheme = b.scheme;
    }
    t.fragment = r.fragment;
    return fromParts(t);
}

Strong<NSURL> NSURL::fileURLWithPath(NSStringArg path, bool isDirectory) {
    std::string p = path.str();
    if (p.empty() || p[0] != '/') {
        char cwd[PATH_MAX];
        std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
        p = base + (base.ends_with('/') ? "" : "/") + p;
    }
    if (isDirectory && !p.ends_with('/')) p += '/';
    Parts parts;
    parts.scheme = "file";
    parts.host = "";
    parts.path = LSPercentEncode(p, &allowedInPath);
    return fromParts(parts);
}

Strong<NSString> NSURL::path() const {
    std::string p = decodeOrKeep(m_encodedPath);
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return NSString::make(p);
}

Strong<NSString> NSURL::lastPathComponent() const { return path()->lastPathComponent(); }
Strong<NSString> NSURL::pathExtension() const { return path()->pathExtension(); }
Strong<NSArray> NSURL::pathComponents() const { return path()->pathComponents(); }

bool NSURL::isFileURL() const {
    if (!m_parts.scheme) return false;
    std::string s = *m_parts.scheme;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "file";
}

Strong<NSURL> NSURL::URLByAppendingPathComponent(NSStringArg component) const {
    return URLByAppendingPathComponent(component, false);
}

Strong<NSURL> NSURL::URLByAppendingPathComponent(NSStringArg component, bool isDirectory) const {
    Parts p = m_parts;
    std::string c = LSPercentEncode(component.view(), &allowedInPath);
    while (!c.empty() && c[0] == '/') c.erase(0, 1);
    if (p.path.empty() || p.path.back() != '/') p.path += '/';
    p.path += c;
    if (isDirectory && !p.path.ends_with('/')) p.path += '/';
    return fromParts(p);
}

Strong<NSURL> NSURL::URLByDeletingLastPathComponent() const {
    Parts p = m_parts;
    std::string path = p.path;
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) path = "./";
    else path = path.substr(0, slash + 1);
    p.path = path;
    return fromParts(p);
}

Strong<NSURL> NSURL::URLByAppendingPathExtension(NSStringArg ext) const {
    Parts p = m_parts;
    bool dir = p.path.size() > 1 && p.path.back() == '/';
    if (dir) p.path.pop_back();
    p.path += "." + LSPercentEncode(ext.view(), &allowedInPath);
    if (dir) p.path += '/';
    return fromParts(p);
}

Strong<NSURL> NSURL::URLByDeletingPathExtension() const {
    Parts p = m_parts;
    bool dir = p.path.size() > 1 && p.path.back() == '/';
    std::string path = dir ? p.path.substr(0, p.path.size() - 1) : p.path;
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    size_t compStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot != std::string::npos && dot > compStart) path = path.substr(0, dot);
    p.path = path + (dir ? "/" : "");
    return fromParts(p);
}

namespace {
bool NSURL_isEqual(NSURL* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSURL*>(other);
    return o && o->absoluteString()->isEqual(self->absoluteString());
}
NSUInteger NSURL_hash(NSURL* self, SEL) { return self->absoluteString()->hash(); }
Strong<NSString> NSURL_description(NSURL* self, SEL) { return Strong<NSString>(self->absoluteString()); }
} // namespace

OBJC_CLASS_IMPL(NSURL, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSURL_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSURL_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSURL_description);
}

// ---------------------------------------------------------------------------
// NSURLQueryItem.

Strong<NSURLQueryItem> NSURLQueryItem::queryItemWithName(NSStringArg name, NSStringArg value) {
    auto q = objc::make<NSURLQueryItem>();
    q->m_name = NSString::make(name.view());
    q->m_value = value.isNil() ? nullptr : NSString::make(value.view());
    return q;
}

namespace {
bool NSURLQueryItem_isEqual(NSURLQueryItem* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSURLQueryItem*>(other);
    if (!o || !o->name()->isEqual(self->name())) return false;
    if (!o->value() || !self->value()) return !o->value() && !self->value();
    return o->value()->isEqual(self->value());
}
Strong<NSString> NSURLQueryItem_description(NSURLQueryItem* self, SEL) {
    return NSString::stringWithFormat("<NSURLQueryItem %p> {name = %@, value = %@}", self, self->name(), self->value());
}
} // namespace

OBJC_CLASS_IMPL(NSURLQueryItem, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSURLQueryItem_isEqual);
    objc::class_addMethod(cls, SEL_("description"), &NSURLQueryItem_description);
}

// ---------------------------------------------------------------------------
// NSURLComponents.

Strong<NSURLComponents> NSURLComponents::componentsWithString(NSStringArg s) {
    if (s.isNil() || !validURLCharacters(s.view())) return nullptr;
    auto c = objc::make<NSURLComponents>();
    if (!NSURL::parse(s.view(), &c->m_parts)) return nullptr;
    return c;
}

Strong<NSURLComponents> NSURLComponents::componentsWithURL(Arg<const NSURL> url, bool) {
    if (!url) return nullptr;
    auto c = objc::make<NSURLComponents>();
    c->m_parts = url->parts();
    return c;
}

Strong<NSURL> NSURLComponents::URL() const {
    if (m_parts.host && !m_parts.path.empty() && m_parts.path[0] != '/') return nullptr;
    if (!m_parts.host && m_parts.path.starts_with("//")) return nullptr;
    return NSURL::fromParts(m_parts);
}

Strong<NSString> NSURLComponents::string() const {
    Strong<NSURL> u = URL();
    return u ? Strong<NSString>(u->absoluteString()) : nullptr;
}

Strong<NSString> NSURLComponents::scheme() const { return m_parts.scheme ? NSString::make(*m_parts.scheme) : nullptr; }
void NSURLComponents::setScheme(NSStringArg scheme) {
    if (scheme.isNil()) m_parts.scheme.reset();
    else m_parts.scheme = scheme.str();
}
Strong<NSString> NSURLComponents::host() const { return m_parts.host ? NSString::make(decodeOrKeep(*m_parts.host)) : nullptr; }
void NSURLComponents::setHost(NSStringArg host) {
    if (host.isNil()) m_parts.host.reset();
    else m_parts.host = LSPercentEncode(host.view(), &allowedInHost);
}
Strong<NSNumber> NSURLComponents::port() const { return m_parts.port ? NSNumber::numberWithInteger(*m_parts.port) : nullptr; }
void NSURLComponents::setPort(const NSNumber* port) {
    if (!port) m_parts.port.reset();
    else m_parts.port = port->intValue();
}
Strong<NSString> NSURLComponents::path() const { return NSString::make(decodeOrKeep(m_parts.path)); }
void NSURLComponents::setPath(NSStringArg path) { m_parts.path = LSPercentEncode(path.view(), &allowedInPath); }
Strong<NSString> NSURLComponents::percentEncodedPath() const { return NSString::make(m_parts.path); }
Strong<NSString> NSURLComponents::query() const { return m_parts.query ? NSString::make(decodeOrKeep(*m_parts.query)) : nullptr; }
void NSURLComponents::setQuery(NSStringArg query) {
    if (query.isNil()) m_parts.query.reset();
    else m_parts.query = LSPercentEncode(query.view(), &allowedInQuery);
}
Strong<NSString> NSURLComponents::percentEncodedQuery() const { return m_parts.query ? NSString::make(*m_parts.query) : nullptr; }
void NSURLComponents::setPercentEncodedQuery(NSStringArg query) {
    if (query.isNil()) m_parts.query.reset();
    else m_parts.query = query.str();
}
Strong<NSString> NSURLComponents::fragment() const {
    return m_parts.fragment ? NSString::make(decodeOrKeep(*m_parts.fragment)) : nullptr;
}
void NSURLComponents::setFragment(NSStringArg fragment) {
    if (fragment.isNil()) m_parts.fragment.reset();
    else m_parts.fragment = LSPercentEncode(fragment.view(), &allowedInFragment);
}

Strong<NSArray> NSURLComponents::queryItems() const {
    if (!m_parts.query) return nullptr;
    NSArray::Storage items;
    std::string_view q = *m_parts.query;
    size_t start = 0;
    while (start <= q.size() && !q.empty()) {
        size_t amp = q.find('&', start);
        std::string_view item = q.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        size_t eq = item.find('=');
        std::string name = decodeOrKeep(item.substr(0, eq));
        if (eq == std::string_view::npos) items.push_back(NSURLQueryItem::queryItemWithName(name, nullptr));
        else items.push_back(NSURLQueryItem::queryItemWithName(name, decodeOrKeep(item.substr(eq + 1))));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return NSArray::arrayWithVector(std::move(items));
}

void NSURLComponents::setQueryItems(Arg<const NSArray> items) {
    if (!items) {
        m_parts.query.reset();
        return;
    }
    std::string q;
    bool first = true;
    for (const auto& o : *items) {
        auto* item = dynamic_cast<NSURLQueryItem*>(o.get());
        if (!item) continue;
        if (!first) q += '&';
        first = false;
        q += LSPercentEncode(item->name() ? item->name()->view() : std::string_view(), &allowedInQueryItem);
        if (item->value()) q += "=" + LSPercentEncode(item->value()->view(), &allowedInQueryItem);
    }
    m_parts.query = q;
}

OBJC_CLASS_IMPL(NSURLComponents, NSObject) {}
