/*
 * Converts between JSON text and Foundation values. Reading detects the encoding, brings the text
 * to UTF-8, and feeds it to a SAX parser whose events drive a builder with a stack of open
 * collections. Writing first checks the whole value without recursion and then appends it
 * recursively to one string. Both directions share a nesting limit, which keeps the recursive
 * writer's depth bounded. The options decide whether collections and strings come out mutable,
 * whether a bare value may stand at the top, and how the output is laid out.
 */
#include "platform/foundation/NSJSONSerialization.h"

#include "platform/foundation/LSValueNesting.h"
#include "platform/foundation/NSValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

/// Builds Foundation values straight from the parser's events, so that no
/// document tree is made first: every string is copied once, into its
/// NSString.
class ValueBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Each option bit is reduced to a bool once, since the events ask for it again and again.
    explicit ValueBuilder(NSJSONReadingOptions options)
        : m_mutableContainers(options & NSJSONReadingMutableContainers), m_mutableLeaves(options & NSJSONReadingMutableLeaves) {}

    bool null() { return put(Strong<NSObject>(NSNull::null())); }
    bool boolean(bool value) { return put(NSNumber::numberWithBool(value)); }
    bool number_integer(number_integer_t value) { return put(NSNumber::numberWithInteger(value)); }
    bool number_unsigned(number_unsigned_t value) {
        // A value that fits a signed 64-bit integer is stored as signed, so 5 has the same kind
        // whichever event delivers it. 9223372036854775807 is the last such value;
        // 9223372036854775808 is stored as unsigned.
        if (value <= static_cast<number_unsigned_t>(INT64_MAX)) return put(NSNumber::numberWithInteger(static_cast<long long>(value)));
        return put(NSNumber::numberWithUnsignedInteger(value));
    }
    bool number_float(number_float_t value, const string_t&) { return put(NSNumber::numberWithDouble(value)); }
    bool string(string_t& value) {
        if (m_mutableLeaves) return put(NSMutableString::stringWithString(value));
        return put(NSString::make(value));
    }
    // Only binary formats carry these; JSON text never does.
    bool binary(binary_t&) { return false; }
    bool start_object(std::size_t) {
        if (!enterCollection()) return false;
        // The dictionary being set is what marks this container as an object; start_array leaves
        // it null.
        m_stack.push_back(Container{NSMutableDictionary::dictionary(), {}, {}});
        return true;
    }
    bool key(string_t& value) {
        // Held until the member's value arrives. A nested collection gets its own container, so
        // this key is still here when that collection ends.
        m_stack.back().key = std::move(value);
        return true;
    }
    bool end_object() {
        // The finished collection leaves the stack before put runs, so put sees its parent. For
        // {"a":[1]}, end_array pops the array and stores it under "a", then end_object pops the
        // dictionary, finds the stack empty and makes it the result.
        Strong<NSMutableDictionary> dict = std::move(m_stack.back().dict);
        m_stack.pop_back();
        if (m_mutableContainers) return put(std::move(dict));
        return put(NSDictionary::dictionaryWithDictionary(dict));
    }
    bool start_array(std::size_t) {
        if (!enterCollection()) return false;
        m_stack.push_back(Container{});
        return true;
    }
    bool end_array() {
        // Moved out first, because pop_back destroys the container.
        NSArray::Storage items = std::move(m_stack.back().items);
        m_stack.pop_back();
        if (m_mutableContainers) return put(objc::make<NSMutableArray>(std::move(items)));
        return put(NSArray::arrayWithVector(std::move(items)));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // The parser calls this for malformed text. When an event returns false instead, parsing
        // stops without this call, so the message from enterCollection survives.
        m_error = e.what();
        return false;
    }

    // Moves the value out, so it can be fetched once.
    Strong<NSObject> result() { return std::move(m_result); }
    bool topIsCollection() const { return m_topIsCollection; }
    const std::string& error() const { return m_error; }

private:
    /// A collection being filled: an object when dict is set, else an array.
    struct Container {
        Strong<NSMutableDictionary> dict;
        NSArray::Storage items;
        std::string key;
    };

    /// Refuses a collection nested past the limit: whatever reads the value
    /// next walks it level by level.
    bool enterCollection() {
        // The stack is empty only when the outermost value opens, so a bare 42 leaves the flag
        // false.
        if (m_stack.empty()) m_topIsCollection = true;
        // The stack holds the collections already open. With a limit of 3, the third opens while
        // two are on the stack and the fourth is refused.
        if (m_stack.size() < kLSMaximumNestingDepth) return true;
        m_error = "Too many nested arrays or dictionaries (more than " + std::to_string(kLSMaximumNestingDepth) + " levels).";
        return false;
    }

    // Places a finished value: at the top it is the result, inside an object it goes under the
    // pending key, and inside an array it goes to the end.
    bool put(Strong<NSObject> value) {
        if (m_stack.empty()) {
            m_result = std::move(value);
            return true;
        }
        Container& into = m_stack.back();
        // A key given twice keeps its first place and its last value.
        if (into.dict) into.dict->setObject(value, into.key);
        else into.items.push_back(std::move(value));
        return true;
    }

    const bool m_mutableContainers;
    const bool m_mutableLeaves;
    std::vector<Container> m_stack;
    Strong<NSObject> m_result;
    bool m_topIsCollection = false;
    std::string m_error;
};

Strong<NSError> readError(const std::string& message) {
    return NSError::make(NSCocoaErrorDomain, NSPropertyListReadCorruptError, "The data couldn’t be read because it isn’t in the correct format. " + message);
}

/// Walked without recursion and bounded by the readers' nesting limit, so the
/// recursive writer below only ever sees values it can write.
bool validValue(const NSObject* o) {
    return LSWalkNestedValues(o, kLSMaximumNestingDepth, [](const NSObject* leaf) {
        // The test for leaves: strings, the null object and numbers pass. A null pointer or
        // another type fails, as do infinity and NaN, which JSON cannot express.
        if (!leaf) return false;
        if (dynamic_cast<const NSString*>(leaf) || leaf == NSNull::null()) return true;
        auto* n = dynamic_cast<const NSNumber*>(leaf);
        return n && (n->kind() != NSNumber::Kind::Double || std::isfinite(n->doubleValue()));
    });
}

void writeString(std::string& out, std::string_view s, bool escapeSlashes) {
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += escapeSlashes ? "\\/" : "/"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                // An escape is six characters and a terminator, which fits.
                char buf[8];
                snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Expects a value that validValue has accepted; a type it does not know would add nothing. `depth`
// is the level of the value itself and matters for indentation alone.
void writeValue(std::string& out, const NSObject* o, NSJSONWritingOptions options, int depth) {
    const bool pretty = options & NSJSONWritingPrettyPrinted;
    const bool escapeSlashes = !(options & NSJSONWritingWithoutEscapingSlashes);
    // Starts a line with two spaces per level, or does nothing in compact output. For {"a":[1]}
    // the key is indented by 2, the 1 by 4, the closing bracket by 2 and the closing brace by 0.
    auto newline = [&](int d) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(2 * d), ' ');
    };
    if (auto* s = dynamic_cast<const NSString*>(o)) { writeString(out, s->view(), escapeSlashes); return; }
    if (o == NSNull::null()) { out += "null"; return; }
    if (auto* n = dynamic_cast<const NSNumber*>(o)) {
        // Booleans are numbers too, so the kind decides between true or false and digits.
        if (n->kind() == NSNumber::Kind::Bool) out += n->boolValue() ? "true" : "false";
        else out += n->stringValueStd();
        return;
    }
    if (auto* a = dynamic_cast<const NSArray*>(o)) {
        out += '[';
        // An empty collection is closed at once, so it stays [] or {} in pretty output as well.
        if (a->empty()) { out += ']'; return; }
        for (size_t i = 0; i < a->count(); ++i) {
            if (i) out += ',';
            newline(depth + 1);
            writeValue(out, a->objects()[i].get(), options, depth + 1);
        }
        newline(depth);
        out += ']';
        return;
    }
    if (auto* d = dynamic_cast<const NSDictionary*>(o)) {
        out += '{';
        if (d->empty()) { out += '}'; return; }
        // Pointers to the entries are sorted, which leaves the dictionary's own order untouched.
        // Without the sorting option its iteration order is the output order.
        std::vector<const NSDictionary::Entry*> entries;
        for (const auto& e : *d) entries.push_back(&e);
        if (options & NSJSONWritingSortedKeys) {
            std::stable_sort(entries.begin(), entries.end(), [](const auto* x, const auto* y) {
                return static_cast<const NSString*>(x->key.get())->compare(static_cast<const NSString*>(y->key.get())) == NSOrderedAscending;
            });
        }
        bool first = true;
        for (const auto* e : entries) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            // Keys are cast without a check, so the dictionary must have strings as keys.
            writeString(out, static_cast<const NSString*>(e->key.get())->view(), escapeSlashes);
            out += pretty ? " : " : ":";
            writeValue(out, e->value.get(), options, depth + 1);
        }
        newline(depth);
        out += '}';
    }
}

enum class TextEncoding { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

/// The encoding of a JSON text: its byte-order mark, or else the pattern of
/// zero bytes that its first character, always ASCII, leaves in the first four
/// bytes. `bom` is the length of the mark.
TextEncoding detectEncoding(std::string_view bytes, size_t& bom) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    struct Mark {
        std::string_view bytes;
        TextEncoding encoding;
    };
    // UTF-32LE's mark begins with UTF-16LE's, so it is tried first.
    static constexpr Mark kMarks[] = {
        {{"\xEF\xBB\xBF", 3}, TextEncoding::UTF8},     {{"\x00\x00\xFE\xFF", 4}, TextEncoding::UTF32BE},
        {{"\xFF\xFE\x00\x00", 4}, TextEncoding::UTF32LE}, {{"\xFE\xFF", 2}, TextEncoding::UTF16BE},
        {{"\xFF\xFE", 2}, TextEncoding::UTF16LE},
    };
    for (const Mark& m : kMarks) {
        if (!bytes.starts_with(m.bytes)) continue;
        bom = m.bytes.size();
        return m.encoding;
    }
    bom = 0;
    // Four bytes are needed to compare patterns; a shorter text without a mark is taken as UTF-8.
    if (bytes.size() < 4) return TextEncoding::UTF8;
    if (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0) return TextEncoding::UTF32BE;
    // Must come before the UTF-16LE test, which this pattern also satisfies. "[" is 5B 00 00 00 in
    // UTF-32LE, while "[1" is 5B 00 31 00 in UTF-16LE and fails here on its third byte.
    if (at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0) return TextEncoding::UTF32LE;
    if (at(0) == 0 && at(1) != 0) return TextEncoding::UTF16BE;
    if (at(0) != 0 && at(1) == 0) return TextEncoding::UTF16LE;
    return TextEncoding::UTF8;
}

// The leading byte shows the length and each later byte carries six bits: U+00E9 becomes C3 A9.
// Surrogates and values past U+10FFFF must be ruled out by the caller.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// UTF-16 or UTF-32 text (without its mark) as UTF-8; false for a length that
/// is not a whole number of code units, a lone surrogate or a value past
/// U+10FFFF.
bool transcodeToUTF8(std::string_view bytes, TextEncoding encoding, std::string& out) {
    const bool wide = encoding == TextEncoding::UTF32LE || encoding == TextEncoding::UTF32BE;
    const bool little = encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF32LE;
    const size_t unit = wide ? 4 : 2;
    if (bytes.size() % unit) return false;
    auto read = [&](size_t i) {
        uint32_t v = 0;
        for (size_t k = 0; k < unit; ++k) {
            // Picks bytes from the most significant down, whichever end comes first in memory: for
            // a little-endian unit of 2, offset 1 is read and then offset 0.
            const auto b = static_cast<unsigned char>(bytes[i + (little ? unit - 1 - k : k)]);
            v = (v << 8) | b;
        }
        return v;
    };
    // A starting capacity and no limit: some UTF-16 text grows in UTF-8, from two bytes to three
    // per character.
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += unit) {
        uint32_t c = read(i);
        if (!wide && c >= 0xD800 && c <= 0xDBFF) {
            if (i + unit >= bytes.size()) return false;
            const uint32_t low = read(i + unit);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half, on top of the loop's own step.
            i += unit;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            return false;
        }
        appendUTF8(out, static_cast<char32_t>(c));
    }
    return true;
}

} // namespace

Strong<NSObject> NSJSONSerialization::JSONObjectWithData(Arg<const NSData> data, NSJSONReadingOptions options, Strong<NSError>* error) {
    if (!data) {
        LSSetError(error, readError("No data."));
        return nullptr;
    }
    std::string_view text = data->view();
    size_t bom = 0;
    const TextEncoding encoding = detectEncoding(text, bom);
    text.remove_prefix(bom);
    // Declared outside the branch because `text` may become a view of it and is read until parsing
    // ends.
    std::string transcoded;
    if (encoding != TextEncoding::UTF8) {
        if (!transcodeToUTF8(text, encoding, transcoded)) {
            LSSetError(error, readError("The text is not valid in the encoding its first bytes show."));
            return nullptr;
        }
        text = transcoded;
    }
    // The parser takes a NUL byte for the end of the text and would accept
    // what comes before it; JSON has no place for one outside an escape.
    if (text.find('\0') != std::string_view::npos) {
        LSSetError(error, readError("Unexpected NUL character."));
        return nullptr;
    }
    ValueBuilder builder(options);
    // False covers both malformed text and a refused collection; the builder holds the message for
    // either.
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        LSSetError(error, readError(builder.error()));
        return nullptr;
    }
    // Checked after parsing, when the builder knows what the outermost value was: a bare 42 parses
    // but is refused without the fragments option.
    if (!(options & NSJSONReadingFragmentsAllowed) && !builder.topIsCollection()) {
        LSSetError(error, readError("JSON text did not start with array or object and option to allow fragments not set."));
        return nullptr;
    }
    return builder.result();
}

bool NSJSONSerialization::isValidJSONObject(Arg<const NSObject> obj, NSJSONWritingOptions options) {
    if (!obj) return false;
    // Without the fragments option the outermost value must be an array or a dictionary; what lies
    // inside is left to validValue.
    if (!(options & NSJSONWritingFragmentsAllowed) && !dynamic_cast<const NSArray*>(obj.get()) && !dynamic_cast<const NSDictionary*>(obj.get()))
        return false;
    return validValue(obj);
}

Strong<NSData> NSJSONSerialization::dataWithJSONObject(Arg<const NSObject> obj, NSJSONWritingOptions options, Strong<NSError>* error) {
    // The check comes first so that nothing is written for a value that cannot be expressed, and
    // so that the recursion in writeValue stays within the nesting limit. A null object fails it
    // too.
    if (!isValidJSONObject(obj, options)) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSPropertyListWriteInvalidError, "Invalid type in JSON write."));
        return nullptr;
    }
    std::string out;
    writeValue(out, obj, options, 0);
    return NSData::dataWithString(out);
}
