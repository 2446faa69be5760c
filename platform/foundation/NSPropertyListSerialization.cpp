#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/LSValueNesting.h"
#include "platform/foundation/NSValue.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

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

// The property list library reads, frees and writes nested values by
// recursion, so a file nested a few hundred thousand levels deep overflows the
// stack inside it; nesting is measured here first, without recursion.

/// Whether an XML property list nests arrays and dictionaries no deeper than
/// the limit. Only the depth is judged; the reader judges the rest.
bool xmlNestingWithinLimit(std::string_view xml) {
    size_t depth = 0;
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
        std::string_view rest = xml.substr(at);
        // Comments, character data, declarations and instructions hold no
        // elements, whatever they contain.
        std::string_view close = ">";
        if (rest.starts_with("<!--")) close = "-->";
        else if (rest.starts_with("<![CDATA[")) close = "]]>";
        const size_t end = xml.find(close, at + 1);
        if (end == std::string_view::npos) return true;
        const std::string_view tag = xml.substr(at + 1, end - at - 1);
        at = end + close.size();
        if (close != ">" || tag.empty() || tag[0] == '!' || tag[0] == '?') continue;
        const bool closing = tag[0] == '/';
        std::string_view name = tag.substr(closing ? 1 : 0);
        name = name.substr(0, name.find_first_of(" \t\r\n/"));
        if (name != "array" && name != "dict") continue;
        if (closing) {
            if (depth > 0) --depth;
        } else if (!tag.ends_with('/') && ++depth > kLSMaximumNestingDepth) {
            return false;
        }
    }
    return true;
}

/// Whether a binary property list is laid out soundly (trailer, offset table,
/// references in range, no container that holds itself), nests arrays, sets
/// and dictionaries no deeper than the limit, and stays small once read. The
/// library makes a value of its own for every reference, so containers that
/// refer to one shared container twice, level under level, would read as a
/// tree twice as large per level; a file whose containers share nothing reads
/// as no more values than it has bytes, and that is the bound. Each object is
/// measured once, so this costs as little as the file is long.
bool binaryLayoutWithinLimits(std::string_view file) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (file.size() < kHeader + kTrailer) return false;
    auto byteAt = [&](size_t i) { return static_cast<unsigned char>(file[i]); };
    auto bigEndian = [&](size_t at, size_t width) {
        uint64_t v = 0;
        for (size_t k = 0; k < width; ++k) v = (v << 8) | byteAt(at + k);
        return v;
    };
    const size_t trailer = file.size() - kTrailer;
    const size_t offsetSize = byteAt(trailer + 6), refSize = byteAt(trailer + 7);
    const uint64_t objects = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8), table = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8) return false;
    if (table < kHeader || table > trailer || objects == 0 || objects > (trailer - table) / offsetSize || top >= objects) return false;

    // The references a container holds: where they start and how many there are.
    struct Refs {
        bool container = false;
        size_t start = 0;
        uint64_t count = 0;
    };
    auto refsOf = [&](uint64_t object, Refs& refs) {
        const uint64_t offset = bigEndian(table + object * offsetSize, offsetSize);
        if (offset < kHeader || offset >= table) return false;
        const unsigned marker = byteAt(offset);
        const unsigned kind = marker >> 4;
        const bool list = kind == 0xA || kind == 0xB || kind == 0xC, dict = kind == 0xD;
        refs = {};
        if (!list && !dict) return true;
        uint64_t count = marker & 0xF;
        size_t start = offset + 1;
        if (count == 0xF) {
            if (start >= table) return false;
            const unsigned intMarker = byteAt(start);
            const size_t width = size_t(1) << (intMarker & 0xF);
            if ((intMarker >> 4) != 0x1 || width > 8 || start + 1 + width > table) return false;
            count = bigEndian(start + 1, width);
            start += 1 + width;
        }
        if (dict && count > UINT64_MAX / 2) return false;
        if (dict) count *= 2;
        if (count > (table - start) / refSize) return false;
        refs = {true, start, count};
        return true;
    };

    // Per object: its nesting depth plus one once measured (a value that is not
    // a container has depth 0, a container one more than its deepest child).
    constexpr uint16_t kUnmeasured = 0, kInProgress = UINT16_MAX;
    std::vector<uint16_t> measured(objects, kUnmeasured);
    // Per measured object: how many values it reads as, itself included.
    const uint64_t maxValues = file.size();
    std::vector<uint64_t> values(objects, 0);
    struct Frame {
        uint64_t object;
        Refs refs;
        uint64_t next;
        size_t deepestChild;
        uint64_t values;
    };
    std::vector<Frame> open;
    // Measures a leaf at once and opens a container; false when the file is
    // unsound or the container would nest too deep.
    auto enter = [&](uint64_t object) {
        Refs refs;
        if (!refsOf(object, refs)) return false;
        if (!refs.container) {
            measured[object] = 1;
            values[object] = 1;
            return true;
        }
        if (open.size() >= kLSMaximumNestingDepth) return false;
        measured[object] = kInProgress;
        open.push_back(Frame{object, refs, 0, 0, 1});
        return true;
    };
    // Counts a measured child into the container that refers to it.
    auto addChild = [&](uint64_t child) {
        Frame& parent = open.back();
        const size_t depth = measured[child] - 1;
        // A child measured before, perhaps under a shallower container, must
        // still fit below this one.
        if (open.size() + depth > kLSMaximumNestingDepth) return false;
        parent.deepestChild = std::max(parent.deepestChild, depth);
        parent.values += values[child];
        return parent.values <= maxValues;
    };
    if (!enter(top)) return false;
    while (!open.empty()) {
        Frame& f = open.back();
        if (f.next == f.refs.count) {
            const uint64_t done = f.object;
            measured[done] = static_cast<uint16_t>(f.deepestChild + 2);
            values[done] = f.values;
            open.pop_back();
            if (!open.empty() && !addChild(done)) return false;
            continue;
        }
        const uint64_t child = bigEndian(f.refs.start + f.next * refSize, refSize);
        ++f.next;
        if (child >= objects || measured[child] == kInProgress) return false;
        if (measured[child] == kUnmeasured) {
            if (!enter(child)) return false;
            if (measured[child] == kInProgress) continue;
        }
        if (!addChild(child)) return false;
    }
    return values[top] <= maxValues;
}

bool isPropertyListLeaf(const NSObject* o) {
    return dynamic_cast<const NSString*>(o) || dynamic_cast<const NSNumber*>(o) || dynamic_cast<const NSData*>(o) ||
           dynamic_cast<const NSDate*>(o);
}

/// A value the library can be given: property-list types only, nested no
/// deeper than the readers accept (so never a collection that holds itself).
plist_t toPlistChecked(const NSObject* o) {
    if (!LSWalkNestedValues(o, kLSMaximumNestingDepth, isPropertyListLeaf)) return nullptr;
    return toPlist(o);
}

Strong<NSError> corruptError() {
    return NSError::make(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                         "The data couldn’t be read because it isn’t in the correct format.");
}

} // namespace

Strong<NSObject> NSPropertyListSerialization::propertyListWithData(Arg<const NSData> data, NSPropertyListMutabilityOptions options,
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
    if (!(binary ? binaryLayoutWithinLimits(bytes) : xmlNestingWithinLimit(bytes))) {
        LSSetError(error, corruptError());
        return nullptr;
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
    h.node = toPlistChecked(plist);
    return h.node != nullptr;
}

Strong<NSData> NSPropertyListSerialization::dataWithPropertyList(Arg<const NSObject> plist, NSPropertyListFormat format, NSUInteger,
                                                                 Strong<NSError>* error) {
    if (format != NSPropertyListXMLFormat_v1_0 && format != NSPropertyListBinaryFormat_v1_0) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSPropertyListWriteInvalidError, "Property list format not supported for writing."));
        return nullptr;
    }
    PlistHolder h;
    h.node = toPlistChecked(plist);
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

bool NSPropertyListSerialization::writePropertyList(Arg<const NSObject> plist, NSStringArg path, NSPropertyListFormat format,
                                                    bool atomically, Strong<NSError>* error) {
    Strong<NSData> data = dataWithPropertyList(plist, format, 0, error);
    return data && data->writeToFile(path, atomically ? NSDataWritingAtomic : 0, error);
}
