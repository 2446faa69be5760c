#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/NSValue.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct PlistHolder {
    plist_t node = nullptr;
    ~PlistHolder() {
        if (node) plist_free(node);
    }
};

Strong<NSObject> fromPlist(plist_t node, NSPropertyListMutabilityOptions options) {
    const bool mutableContainers = options != NSPropertyListImmutable;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return NSNumber::numberWithBool(b != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Property lists store signed 64-bit integers; larger magnitudes wrap
        // as two's complement, as they do in the binary format.
        return NSNumber::numberWithInteger(static_cast<long long>(v));
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return NSNumber::numberWithUnsignedInteger(v);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return NSNumber::numberWithDouble(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* s = nullptr;
        if (plist_get_node_type(node) == PLIST_STRING) plist_get_string_val(node, &s);
        else plist_get_key_val(node, &s);
        std::string text = s ? s : "";
        std::free(s);
        if (options == NSPropertyListMutableContainersAndLeaves) return NSMutableString::stringWithString(text);
        return NSString::make(text);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &bytes, &len);
        Strong<NSData> d = options == NSPropertyListMutableContainersAndLeaves
                               ? Strong<NSData>(NSMutableData::dataWithData(NSData::dataWithBytes(bytes, len)))
                               : NSData::dataWithBytes(bytes, len);
        std::free(bytes);
        return d;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return NSDate::dateWithTimeIntervalSinceReferenceDate(sec + usec / 1e6);
    }
    case PLIST_ARRAY: {
        NSArray::Storage items;
        uint32_t n = plist_array_get_size(node);
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Strong<NSObject> v = fromPlist(plist_array_get_item(node, i), options);
            if (v) items.push_back(v);
        }
        if (mutableContainers) return objc::make<NSMutableArray>(std::move(items));
        return NSArray::arrayWithVector(std::move(items));
    }
    case PLIST_DICT: {
        auto d = NSMutableDictionary::dictionary();
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t val = nullptr;
            plist_dict_next_item(node, it, &key, &val);
            if (!val) {
                std::free(key);
                break;
            }
            Strong<NSObject> v = fromPlist(val, options);
            if (v && key) d->setObject(v, std::string_view(key));
            std::free(key);
        }
        std::free(it);
        if (mutableContainers) return d;
        return NSDictionary::dictionaryWithDictionary(d);
    }
    default: return nullptr;
    }
}

/// Null when `o` (or something inside it) is not a property-list value.
plist_t toPlist(const NSObject* o) {
    if (!o) return nullptr;
    if (auto* s = dynamic_cast<const NSString*>(o)) return plist_new_string(s->UTF8String());
    if (auto* n = dynamic_cast<const NSNumber*>(o)) {
        switch (n->kind()) {
        case NSNumber::Kind::Bool: return plist_new_bool(n->boolValue());
        case NSNumber::Kind::Double: return plist_new_real(n->doubleValue());
        case NSNumber::Kind::UInt: return plist_new_uint(n->unsignedLongLongValue());
        case NSNumber::Kind::Int: return plist_new_uint(static_cast<uint64_t>(n->longLongValue()));
        }
    }
    if (auto* d = dynamic_cast<const NSData*>(o)) return plist_new_data(reinterpret_cast<const char*>(d->bytes()), d->length());
    if (auto* date = dynamic_cast<const NSDate*>(o)) {
        double t = date->timeIntervalSinceReferenceDate();
        double sec = std::floor(t);
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(std::lround((t - sec) * 1e6)));
    }
    if (auto* a = dynamic_cast<const NSArray*>(o)) {
        plist_t arr = plist_new_array();
        for (const auto& e : *a) {
            plist_t item = toPlist(e.get());
            if (!item) {
                plist_free(arr);
                return nullptr;
            }
            plist_array_append_item(arr, item);
        }
        return arr;
    }
    if (auto* d = dynamic_cast<const NSDictionary*>(o)) {
        plist_t dict = plist_new_dict();
        for (const auto& e : *d) {
            auto* key = dynamic_cast<const NSString*>(e.key.get());
            plist_t item = key ? toPlist(e.value.get()) : nullptr;
            if (!item) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, key->UTF8String(), item);
        }
        return dict;
    }
    return nullptr;
}

Strong<NSError> corruptError() {
    return NSError::make(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                         "The data couldn’t be read because it isn’t in the correct format.");
}

} // namespace

Strong<NSObject> NSPropertyListSerialization::propertyListWithData(const NSData* data, NSPropertyListMutabilityOptions options,
                                                                   NSPropertyListFormat* format, Strong<NSError>* error) {
    if (!data || data->length() == 0 || data->length() > UINT32_MAX) {
        LSSetError(error, corruptError());
        return nullptr;
    }
    std::string_view bytes = data->view();
    bool binary = bytes.starts_with("bplist00");
    if (!binary) {
        // The XML reader wants a document; skip a byte-order mark and blank lines.
        std::string_view t = bytes;
        if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
        while (!t.empty() && (t[0] == ' ' || t[0] == '\n' || t[0] == '\r' || t[0] == '\t')) t.remove_prefix(1);
        if (!t.starts_with("<")) {
            LSSetError(error, corruptError());
            return nullptr;
        }
    }
    PlistHolder root;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root.node);
    if (!root.node) {
        LSSetError(error, corruptError());
        return nullptr;
    }
    Strong<NSObject> o = fromPlist(root.node, options);
    if (!o) {
        LSSetError(error, corruptError());
        return nullptr;
    }
    if (format) *format = binary ? NSPropertyListBinaryFormat_v1_0 : NSPropertyListXMLFormat_v1_0;
    return o;
}

bool NSPropertyListSerialization::propertyListIsValidForFormat(const NSObject* plist, NSPropertyListFormat format) {
    if (format != NSPropertyListXMLFormat_v1_0 && format != NSPropertyListBinaryFormat_v1_0) return false;
    PlistHolder h;
    h.node = toPlist(plist);
    return h.node != nullptr;
}

Strong<NSData> NSPropertyListSerialization::dataWithPropertyList(const NSObject* plist, NSPropertyListFormat format, NSUInteger,
                                                                 Strong<NSError>* error) {
    if (format != NSPropertyListXMLFormat_v1_0 && format != NSPropertyListBinaryFormat_v1_0) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSPropertyListWriteInvalidError, "Property list format not supported for writing."));
        return nullptr;
    }
    PlistHolder h;
    h.node = toPlist(plist);
    if (!h.node) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSPropertyListWriteInvalidError, "Property list invalid for format."));
        return nullptr;
    }
    char* out = nullptr;
    uint32_t len = 0;
    if (format == NSPropertyListXMLFormat_v1_0) plist_to_xml(h.node, &out, &len);
    else plist_to_bin(h.node, &out, &len);
    if (!out) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSPropertyListWriteInvalidError, "Property list could not be written."));
        return nullptr;
    }
    Strong<NSData> data = NSData::dataWithBytes(out, len);
    if (format == NSPropertyListXMLFormat_v1_0) plist_to_xml_free(out);
    else plist_to_bin_free(out);
    return data;
}

Strong<NSObject> NSPropertyListSerialization::propertyListWithContentsOfFile(NSStringArg path, NSPropertyListMutabilityOptions options,
                                                                             Strong<NSError>* error) {
    Strong<NSData> data = NSData::dataWithContentsOfFile(path, error);
    if (!data) return nullptr;
    return propertyListWithData(data, options, nullptr, error);
}

bool NSPropertyListSerialization::writePropertyList(const NSObject* plist, NSStringArg path, NSPropertyListFormat format,
                                                    bool atomically, Strong<NSError>* error) {
    Strong<NSData> data = dataWithPropertyList(plist, format, 0, error);
    return data && data->writeToFile(path, atomically ? NSDataWritingAtomic : 0, error);
}
