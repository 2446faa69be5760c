#pragma once
// Byte buffers. An NSData either owns its bytes or, when made with
// dataWithBytesNoCopy, views memory that the caller keeps alive.

#include "platform/foundation/NSString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using NSDataWritingOptions = NSUInteger;
inline constexpr NSDataWritingOptions NSDataWritingAtomic = 1;

class NSData : public NSObject {
    OBJC_CLASS(NSData)
public:
    NSData() = default;
    explicit NSData(std::vector<uint8_t> bytes);
    ~NSData() override;

    static Strong<NSData> data() { return objc::make<NSData>(); }
    static Strong<NSData> dataWithBytes(const void* bytes, NSUInteger length);
    static Strong<NSData> dataWithVector(std::vector<uint8_t> bytes) { return objc::make<NSData>(std::move(bytes)); }
    static Strong<NSData> dataWithString(std::string_view bytes) { return dataWithBytes(bytes.data(), bytes.size()); }
    /// Views `bytes` without copying. With `freeWhenDone` the buffer (from
    /// malloc) is freed when the data goes away; without, the caller keeps it
    /// alive for as long as the data lives.
    static Strong<NSData> dataWithBytesNoCopy(void* bytes, NSUInteger length, bool freeWhenDone);
    static Strong<NSData> dataWithData(Arg<const NSData> other);
    /// The whole file; nil (with an NSCocoaErrorDomain error) when it cannot be read.
    static Strong<NSData> dataWithContentsOfFile(NSStringArg path, Strong<NSError>* error = nullptr);
    /// Standard base64; white space is skipped; nil for anything else invalid.
    static Strong<NSData> initWithBase64EncodedString(NSStringArg base64);

    const uint8_t* bytes() const { return m_ptr; }
    NSUInteger length() const { return m_len; }
    std::string_view view() const { return std::string_view(reinterpret_cast<const char*>(m_ptr), m_len); }
    std::vector<uint8_t> vector() const { return std::vector<uint8_t>(m_ptr, m_ptr + m_len); }
    /// Raises NSRangeException when the range runs past the end.
    Strong<NSData> subdataWithRange(NSRange range) const;
    bool isEqualToData(const NSData* other) const;
    /// The first occurrence of `needle` within `searchRange`.
    NSRange rangeOfData(const NSData* needle, NSRange searchRange) const;
    Strong<NSString> base64EncodedString() const;

    /// Atomically: written to a temporary file beside the target, then renamed
    /// over it, so a reader never sees a partial file.
    bool writeToFile(NSStringArg path, bool atomically) const { return writeToFile(path, atomically ? NSDataWritingAtomic : 0, nullptr); }
    bool writeToFile(NSStringArg path, NSDataWritingOptions options, Strong<NSError>* error) const;

    /// FNV-1a over every byte, so datas differing anywhere hash apart (almost always).
    static NSUInteger hashOfBytes(const void* bytes, size_t length);
    /// True for a view of caller memory (dataWithBytesNoCopy).
    bool viewsForeignBytes() const { return m_len && m_ptr != m_storage.data(); }

protected:
    void adoptStorage();  // points m_ptr/m_len at m_storage
    std::vector<uint8_t> m_storage;
    const uint8_t* m_ptr = nullptr;
    NSUInteger m_len = 0;
    void* m_freeOnDestroy = nullptr;
};

class NSMutableData : public NSData {
    OBJC_CLASS(NSMutableData)
public:
    NSMutableData() = default;
    explicit NSMutableData(std::vector<uint8_t> bytes) : NSData(std::move(bytes)) {}
    static Strong<NSMutableData> data() { return objc::make<NSMutableData>(); }
    static Strong<NSMutableData> dataWithLength(NSUInteger length);
    static Strong<NSMutableData> dataWithCapacity(NSUInteger capacity);
    static Strong<NSMutableData> dataWithData(Arg<const NSData> other);

    uint8_t* mutableBytes() { return m_storage.data(); }
    void appendBytes(const void* bytes, NSUInteger length);
    void appendData(Arg<const NSData> other);
    void setLength(NSUInteger length);
    void increaseLengthBy(NSUInteger extra) { setLength(length() + extra); }
    void replaceBytesInRange(NSRange range, const void* bytes, NSUInteger length);
    void resetBytesInRange(NSRange range);
    void setData(const NSData* other);
};

/// Writes bytes to a file, atomically (temporary file in the same folder,
/// then rename) when asked. Errors are NSCocoaErrorDomain write errors.
bool LSWriteFileBytes(const std::string& path, const void* bytes, size_t length, bool atomically, Strong<NSError>* error);
