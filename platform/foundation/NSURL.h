#pragma once
// URLs (RFC 3986 syntax) and their components, with percent-encoding.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSValue.h"

#include <optional>
#include <string>

/// A URL. Immutable. Made from a string only when the string is a valid URL
/// reference: every character is an RFC 3986 unreserved, reserved or a "%"
/// followed by two hex digits (so a space or a raw Chinese character makes
/// URLWithString answer nil, as it did before URL strings were auto-encoded).
class NSURL : public NSObject {
    OBJC_CLASS(NSURL)
public:
    NSURL() = default;

    /// Nil for nil, empty or invalid strings.
    static Strong<NSURL> URLWithString(NSStringArg s);
    /// Resolves a relative reference against a base (RFC 3986 section 5).
    static Strong<NSURL> URLWithString(NSStringArg s, Arg<const NSURL> base);
    /// A file URL; the path is made absolute against the current directory
    /// and percent-encoded. `isDirectory` adds a trailing slash.
    static Strong<NSURL> fileURLWithPath(NSStringArg path, bool isDirectory = false);

    /// The full URL text, percent-encoded.
    NSString* absoluteString() const { return m_string.get(); }
    /// nil when there is none.
    NSString* scheme() const { return m_scheme.get(); }
    NSString* host() const { return m_host.get(); }
    NSNumber* port() const { return m_port.get(); }
    NSString* user() const { return m_user.get(); }
    NSString* password() const { return m_password.get(); }
    /// Percent-decoded, trailing slash removed (except for "/"). Empty when none.
    Strong<NSString> path() const;
    /// The encoded query without "?", nil when there is none.
    NSString* query() const { return m_query.get(); }
    NSString* fragment() const { return m_fragment.get(); }
    Strong<NSString> lastPathComponent() const;
    Strong<NSString> pathExtension() const;
    Strong<NSArray> pathComponents() const;
    bool isFileURL() const;
    bool hasDirectoryPath() const { return !m_encodedPath.empty() && m_encodedPath.back() == '/'; }

    Strong<NSURL> URLByAppendingPathComponent(NSStringArg component) const;
    Strong<NSURL> URLByAppendingPathComponent(NSStringArg component, bool isDirectory) const;
    Strong<NSURL> URLByDeletingLastPathComponent() const;
    Strong<NSURL> URLByAppendingPathExtension(NSStringArg ext) const;
    Strong<NSURL> URLByDeletingPathExtension() const;

    /// The parsed parts, encoded as written.
    struct Parts {
        std::optional<std::string> scheme, user, password, host, query, fragment;
        std::optional<int> port;
        std::string path;  // encoded
    };
    const Parts& parts() const { return m_parts; }
    static Strong<NSURL> fromParts(const Parts& parts);
    /// Parses without validating characters; false when the syntax is broken.
    static bool parse(std::string_view s, Parts* out);
    static std::string compose(const Parts& parts);

private:
    void setParts(Parts parts);
    Parts m_parts;
    std::string m_encodedPath;
    Strong<NSString> m_string, m_scheme, m_host, m_user, m_password, m_query, m_fragment;
    Strong<NSNumber> m_port;
};

/// One name=value pair of a query. The value may be nil ("?flag").
class NSURLQueryItem : public NSObject {
    OBJC_CLASS(NSURLQueryItem)
public:
    NSURLQueryItem() = default;
    static Strong<NSURLQueryItem> queryItemWithName(NSStringArg name, NSStringArg value);
    NSString* name() const { return m_name.get(); }
    NSString* value() const { return m_value.get(); }

private:
    Strong<NSString> m_name, m_value;
};

/// The editable parts of a URL. Getters answer decoded text; the
/// percentEncoded… variants answer it as it appears in the URL.
/// Query items are split on "&" and the first "="; names and values are
/// percent-decoded ("+" stays a plus). Setting items encodes every character
/// outside the unreserved set and "!$'()*,/:;?@", so "&", "=", "+", "#", "%",
/// spaces and non-ASCII text in a value round-trip.
class NSURLComponents : public NSObject {
    OBJC_CLASS(NSURLComponents)
public:
    NSURLComponents() = default;
    /// Nil for an invalid URL string.
    static Strong<NSURLComponents> componentsWithString(NSStringArg s);
    static Strong<NSURLComponents> componentsWithURL(Arg<const NSURL> url, bool resolvingAgainstBaseURL = false);

    Strong<NSURL> URL() const;
    Strong<NSString> string() const;

    Strong<NSString> scheme() const;
    void setScheme(NSStringArg scheme);
    Strong<NSString> host() const;
    void setHost(NSStringArg host);
    Strong<NSNumber> port() const;
    void setPort(const NSNumber* port);
    Strong<NSString> path() const;
    void setPath(NSStringArg path);
    Strong<NSString> percentEncodedPath() const;
    Strong<NSString> query() const;
    void setQuery(NSStringArg query);
    Strong<NSString> percentEncodedQuery() const;
    void setPercentEncodedQuery(NSStringArg query);
    Strong<NSString> fragment() const;
    void setFragment(NSStringArg fragment);
    /// Nil when the URL has no query.
    Strong<NSArray> queryItems() const;
    /// Nil removes the query; an empty array leaves "?".
    void setQueryItems(Arg<const NSArray> items);

private:
    NSURL::Parts m_parts;
};

/// Percent-encoding helpers shared with NSString.
std::string LSPercentEncode(std::string_view s, bool (*allowed)(unsigned char c));
/// False when an escape is malformed.
bool LSPercentDecode(std::string_view s, std::string* out);
