#include "platform/foundation/NSJSONSerialization.h"

#include "platform/foundation/NSValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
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

    explicit ValueBuilder(NSJSONReadingOptions options)
        : m_mutableContainers(options & NSJSONReadingMutableContainers), m_mutableLeaves(options & NSJSONReadingMutableLeaves) {}

    bool null() { return put(Strong<NSObject>(NSNull::null())); }
    bool boolean(bool value) { return put(NSNumber::numberWithBool(value)); }
    bool number_integer(number_integer_t value) { return put(NSNumber::numberWithInteger(value)); }
    bool number_unsigned(number_unsigned_t value) {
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
        if (m_stack.empty()) m_topIsCollection = true;
        m_stack.push_back(Container{NSMutableDictionary::dictionary(), {}, {}});
        return true;
    }
    bool key(string_t& value) {
        m_stack.back().key = std::move(value);
        return true;
    }
    bool end_object() {
        Strong<NSMutableDictionary> dict = std::move(m_stack.back().dict);
        m_stack.pop_back();
        if (m_mutableContainers) return put(std::move(dict));
        return put(NSDictionary::dictionaryWithDictionary(dict));
    }
    bool start_array(std::size_t) {
        if (m_stack.empty()) m_topIsCollection = true;
        m_stack.push_back(Container{});
        return true;
    }
    bool end_array() {
        NSArray::Storage items = std::move(m_stack.back().items);
        m_stack.pop_back();
        if (m_mutableContainers) return put(objc::make<NSMutableArray>(std::move(items)));
        return put(NSArray::arrayWithVector(std::move(items)));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }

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

bool validValue(const NSObject* o) {
    if (!o) return false;
    if (dynamic_cast<const NSString*>(o) || o == NSNull::null()) return true;
    if (auto* n = dynamic_cast<const NSNumber*>(o)) return n->kind() != NSNumber::Kind::Double || std::isfinite(n->doubleValue());
    if (auto* a = dynamic_cast<const NSArray*>(o)) return std::all_of(a->begin(), a->end(), [](const auto& e) { return validValue(e.get()); });
    if (auto* d = dynamic_cast<const NSDictionary*>(o))
        return std::all_of(d->begin(), d->end(), [](const auto& e) {
            return dynamic_cast<const NSString*>(e.key.get()) && validValue(e.value.get());
        });
    return false;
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

void writeValue(std::string& out, const NSObject* o, NSJSONWritingOptions options, int depth) {
    const bool pretty = options & NSJSONWritingPrettyPrinted;
    const bool escapeSlashes = !(options & NSJSONWritingWithoutEscapingSlashes);
    auto newline = [&](int d) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(2 * d), ' ');
    };
    if (auto* s = dynamic_cast<const NSString*>(o)) { writeString(out, s->view(), escapeSlashes); return; }
    if (o == NSNull::null()) { out += "null"; return; }
    if (auto* n = dynamic_cast<const NSNumber*>(o)) {
        if (n->kind() == NSNumber::Kind::Bool) out += n->boolValue() ? "true" : "false";
        else out += n->stringValueStd();
        return;
    }
    if (auto* a = dynamic_cast<const NSArray*>(o)) {
        out += '[';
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
            writeString(out, static_cast<const NSString*>(e->key.get())->view(), escapeSlashes);
            out += pretty ? " : " : ":";
            writeValue(out, e->value.get(), options, depth + 1);
        }
        newline(depth);
        out += '}';
    }
}

} // namespace

Strong<NSObject> NSJSONSerialization::JSONObjectWithData(const NSData* data, NSJSONReadingOptions options, Strong<NSError>* error) {
    if (!data) {
        LSSetError(error, readError("No data."));
        return nullptr;
    }
    std::string_view text = data->view();
    // A UTF-8 byte-order mark is allowed before the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ValueBuilder builder(options);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        LSSetError(error, readError(builder.error()));
        return nullptr;
    }
    if (!(options & NSJSONReadingFragmentsAllowed) && !builder.topIsCollection()) {
        LSSetError(error, readError("JSON text did not start with array or object and option to allow fragments not set."));
        return nullptr;
    }
    return builder.result();
}

bool NSJSONSerialization::isValidJSONObject(const NSObject* obj, NSJSONWritingOptions options) {
    if (!obj) return false;
    if (!(options & NSJSONWritingFragmentsAllowed) && !dynamic_cast<const NSArray*>(obj) && !dynamic_cast<const NSDictionary*>(obj))
        return false;
    return validValue(obj);
}

Strong<NSData> NSJSONSerialization::dataWithJSONObject(const NSObject* obj, NSJSONWritingOptions options, Strong<NSError>* error) {
    if (!isValidJSONObject(obj, options)) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSPropertyListWriteInvalidError, "Invalid type in JSON write."));
        return nullptr;
    }
    std::string out;
    writeValue(out, obj, options, 0);
    return NSData::dataWithString(out);
}
