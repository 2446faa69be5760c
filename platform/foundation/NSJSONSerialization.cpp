#include "platform/foundation/NSJSONSerialization.h"

#include "platform/foundation/NSValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

Strong<NSObject> fromJson(const Json& j, NSJSONReadingOptions options) {
    const bool mutableContainers = options & NSJSONReadingMutableContainers;
    switch (j.type()) {
    case Json::value_t::null: return Strong<NSObject>(NSNull::null());
    case Json::value_t::boolean: return NSNumber::numberWithBool(j.get<bool>());
    case Json::value_t::number_integer: return NSNumber::numberWithInteger(j.get<long long>());
    case Json::value_t::number_unsigned: {
        auto u = j.get<unsigned long long>();
        if (u <= static_cast<unsigned long long>(INT64_MAX)) return NSNumber::numberWithInteger(static_cast<long long>(u));
        return NSNumber::numberWithUnsignedInteger(u);
    }
    case Json::value_t::number_float: return NSNumber::numberWithDouble(j.get<double>());
    case Json::value_t::string: {
        const auto& s = j.get_ref<const std::string&>();
        if (options & NSJSONReadingMutableLeaves) return NSMutableString::stringWithString(s);
        return NSString::make(s);
    }
    case Json::value_t::array: {
        NSArray::Storage items;
        items.reserve(j.size());
        for (const auto& e : j) items.push_back(fromJson(e, options));
        if (mutableContainers) return objc::make<NSMutableArray>(std::move(items));
        return NSArray::arrayWithVector(std::move(items));
    }
    case Json::value_t::object: {
        auto d = NSMutableDictionary::dictionary();
        for (auto it = j.begin(); it != j.end(); ++it) d->setObject(fromJson(it.value(), options), it.key());
        if (mutableContainers) return d;
        return NSDictionary::dictionaryWithDictionary(d);
    }
    default: return nullptr;
    }
}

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
    std::string message;
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        LSSetError(error, readError(e.what()));
        return nullptr;
    }
    if (!(options & NSJSONReadingFragmentsAllowed) && !j.is_object() && !j.is_array()) {
        LSSetError(error, readError("JSON text did not start with array or object and option to allow fragments not set."));
        return nullptr;
    }
    return fromJson(j, options);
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
