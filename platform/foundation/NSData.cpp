/*
 * Holds bytes behind one pointer and length pair, which refers either to the object's own vector
 * or to foreign memory. Readers go through that pair, so mutators that resize or reallocate the
 * vector must call adoptStorage before they return. The same buffers are filled from files or
 * base64 text and written back through LSWriteFileBytes. The functions near the end connect
 * equality, hashing, description and copying to the Objective-C runtime, and NSMutableData
 * inherits them.
 */
#include "platform/foundation/NSData.h"

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NSData::NSData(std::vector<uint8_t> bytes) : m_storage(std::move(bytes)) { adoptStorage(); }

NSData::~NSData() {
    if (m_freeOnDestroy) std::free(m_freeOnDestroy);
}

// Must follow a change that may move or resize m_storage, or m_ptr is left pointing at released
// memory and m_len at the old size.
void NSData::adoptStorage() {
    m_ptr = m_storage.data();
    m_len = m_storage.size();
}

Strong<NSData> NSData::dataWithBytes(const void* bytes, NSUInteger length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    // With length 0 the pointer is not used at all, so null is accepted then.
    return objc::make<NSData>(length ? std::vector<uint8_t>(b, b + length) : std::vector<uint8_t>());
}

Strong<NSData> NSData::dataWithBytesNoCopy(void* bytes, NSUInteger length, bool freeWhenDone) {
    auto d = objc::make<NSData>();
    // m_storage stays empty, and viewsForeignBytes recognises a view by m_ptr differing from the
    // vector's own pointer.
    d->m_ptr = static_cast<const uint8_t*>(bytes);
    d->m_len = length;
    if (freeWhenDone) d->m_freeOnDestroy = bytes;
    return d;
}

Strong<NSData> NSData::dataWithData(Arg<const NSData> other) {
    // A null source gives empty data, not nil. Otherwise the bytes are copied, so later changes to
    // a mutable source don't show in the result.
    if (!other) return data();
    return dataWithBytes(other->bytes(), other->length());
}

Strong<NSData> NSData::dataWithContentsOfFile(NSStringArg path, Strong<NSError>* error) {
    std::string p = path.str();
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LSSetError(error, LSFileError(errno, p, false));
        return nullptr;
    }
    struct stat st{};
    // Opening a directory for reading can succeed, so it is turned away here with EISDIR before
    // any read.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        LSSetError(error, LSFileError(EISDIR, p, false));
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows, or one that reports size 0, is still read to its end.
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            int err = errno;
            ::close(fd);
            LSSetError(error, LSFileError(err, p, false));
            return nullptr;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return dataWithVector(std::move(bytes));
}

namespace {
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

// Collects six bits per symbol and emits a byte whenever eight are waiting. For "TWE=", T (19) and
// W (22) make 1238 in 12 bits, which yields 77 ('M') and leaves 4 bits. E (4) then yields 97 ('a')
// and leaves 2 bits, which are dropped. Empty input gives empty data.
Strong<NSData> NSData::initWithBase64EncodedString(NSStringArg base64) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0, pads = 0;
    size_t symbols = 0;
    for (char c : base64.view()) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') { ++pads; ++symbols; continue; }
        if (pads) return nullptr;  // data after padding
        int v = b64Value(c);
        if (v < 0) return nullptr;
        ++symbols;
        // Older bits shift out of the top of acc. That loses nothing, since fewer than eight
        // unread bits remain between symbols and they sit at the bottom.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // Padding counts as symbols, so unpadded text such as "TWE" is refused, and so is "A===" with
    // its three pads.
    if (symbols % 4 != 0 || pads > 2) return nullptr;
    return dataWithVector(std::move(out));
}

Strong<NSString> NSData::base64EncodedString() const {
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes give 7 / 3 * 4 = 8.
    out.reserve((m_len + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < m_len because m_len - 2 would wrap around for lengths 0 and 1.
    for (; i + 2 < m_len; i += 3) {
        uint32_t v = (m_ptr[i] << 16) | (m_ptr[i + 1] << 8) | m_ptr[i + 2];
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    // One or two bytes remain. Absent ones count as zero bits and their symbols become '=', so
    // "Ma" gives "TWE=" and "M" gives "TQ==".
    if (i < m_len) {
        uint32_t v = m_ptr[i] << 16;
        if (i + 1 < m_len) v |= m_ptr[i + 1] << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < m_len ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return NSString::make(out);
}

Strong<NSData> NSData::subdataWithRange(NSRange range) const {
    // The length is compared with what remains after location, because location + length could
    // wrap. An empty range exactly at the end is allowed.
    if (range.location > m_len || range.length > m_len - range.location)
        NSException::raise(NSRangeException, "-[NSData subdataWithRange:]: range out of bounds");
    return dataWithBytes(m_ptr + range.location, range.length);
}

bool NSData::isEqualToData(const NSData* other) const {
    if (!other) return false;
    if (other->m_len != m_len) return false;
    // memcmp is skipped for empty data, whose pointer may be null.
    return m_len == 0 || std::memcmp(m_ptr, other->m_ptr, m_len) == 0;
}

NSRange NSData::rangeOfData(const NSData* needle, NSRange searchRange) const {
    // An empty needle is reported as not found, unlike std::string_view::find, which would match
    // it at once.
    if (!needle || needle->length() == 0) return NSMakeRange(NSNotFound, 0);
    if (searchRange.location > m_len || searchRange.length > m_len - searchRange.location)
        NSException::raise(NSRangeException, "-[NSData rangeOfData:options:range:]: range out of bounds");
    std::string_view hay(reinterpret_cast<const char*>(m_ptr) + searchRange.location, searchRange.length);
    size_t pos = hay.find(needle->view());
    if (pos == std::string_view::npos) return NSMakeRange(NSNotFound, 0);
    // The match position is relative to searchRange and is shifted back to the whole buffer.
    // Looking for "b" in "abcab" within {2, 3} finds offset 2 of "cab" and returns {4, 1}.
    return NSMakeRange(searchRange.location + pos, needle->length());
}

NSUInteger NSData::hashOfBytes(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < length; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return static_cast<NSUInteger>(h);
}

bool NSData::writeToFile(NSStringArg path, NSDataWritingOptions options, Strong<NSError>* error) const {
    // Only the atomic bit is looked at; other option bits have no effect.
    return LSWriteFileBytes(path.str(), m_ptr, m_len, options & NSDataWritingAtomic, error);
}

namespace {
// Repeats until everything is written, since write may accept only part of the data. On false,
// errno still holds the cause, which the callers read.
bool writeAll(int fd, const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        ssize_t n = ::write(fd, p, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool LSWriteFileBytes(const std::string& path, const void* bytes, size_t length, bool atomically, Strong<NSError>* error) {
    if (path.empty()) {
        LSSetError(error, LSFileError(ENOENT, path, true));
        return false;
    }
    const int fault = LSSimulatedFileWriteFailure(path);
    // A simulated fault ends here with the target untouched, except ENOSPC on a plain write, which
    // carries on so that the file is truncated first.
    if (fault != 0 && (atomically || fault != ENOSPC)) {
        LSSetError(error, LSFileError(fault, path, true));
        return false;
    }
    // The plain path empties the target on opening it, so a failure during the write leaves a
    // partial or empty file.
    if (!atomically) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            LSSetError(error, LSFileError(errno, path, true));
            return false;
        }
        // A full disk has taken the file's old bytes by the time the data fails to fit.
        bool ok = fault == 0 && writeAll(fd, bytes, length);
        int err = fault != 0 ? fault : errno;
        ok = (::close(fd) == 0) && ok;
        if (!ok) LSSetError(error, LSFileError(err ? err : EIO, path, true));
        return ok;
    }
    // A temporary file beside the target, so that the rename stays on one file system.
    std::string temp = path + ".tmp-XXXXXX";
    // mkstemp replaces the X's in temp itself, so temp names the real file from here on. It
    // creates the file with mode 0600, hence the fchmod that follows.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        LSSetError(error, LSFileError(errno, path, true));
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, bytes, length);
    int err = ok ? 0 : errno;
    // A close error counts only when the write succeeded, so the first failure is the one
    // reported.
    if (::close(fd) != 0 && ok) { ok = false; err = errno; }
    // The target changes only at this rename. If any earlier step fails, its old contents remain
    // and the temporary file is removed below.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) { ok = false; err = errno; }
    if (!ok) {
        ::unlink(temp.c_str());
        LSSetError(error, LSFileError(err ? err : EIO, path, true));
    }
    return ok;
}

// ---------------------------------------------------------------------------
// NSMutableData.

Strong<NSMutableData> NSMutableData::dataWithLength(NSUInteger length) {
    return objc::make<NSMutableData>(std::vector<uint8_t>(length, 0));
}

Strong<NSMutableData> NSMutableData::dataWithCapacity(NSUInteger capacity) {
    auto d = data();
    d->m_storage.reserve(capacity);
    // reserve may have allocated a new block, so the pointer is taken again although the length is
    // still 0.
    d->adoptStorage();
    return d;
}

Strong<NSMutableData> NSMutableData::dataWithData(Arg<const NSData> other) {
    auto d = data();
    if (other) d->appendData(other);
    return d;
}

// The bytes must not lie inside this object's own vector, as insert does not allow a source range
// from the vector being grown. appendData handles that case with a copy.
void NSMutableData::appendBytes(const void* bytes, NSUInteger length) {
    if (!length) return;
    const auto* b = static_cast<const uint8_t*>(bytes);
    m_storage.insert(m_storage.end(), b, b + length);
    adoptStorage();
}

void NSMutableData::appendData(Arg<const NSData> other) {
    if (!other || !other->length()) return;
    if (other == this) {
        std::vector<uint8_t> copy = m_storage;
        appendBytes(copy.data(), copy.size());
        return;
    }
    appendBytes(other->bytes(), other->length());
}

// Growing fills the new bytes with zeros and shrinking cuts the tail. Pointers obtained earlier
// from bytes() or mutableBytes() may no longer be valid afterwards.
void NSMutableData::setLength(NSUInteger length) {
    m_storage.resize(length, 0);
    adoptStorage();
}

void NSMutableData::replaceBytesInRange(NSRange range, const void* bytes, NSUInteger length) {
    if (range.location > m_storage.size() || range.length > m_storage.size() - range.location)
        NSException::raise(NSRangeException, "-[NSMutableData replaceBytesInRange:withBytes:length:]: range out of bounds");
    const auto* b = static_cast<const uint8_t*>(bytes);
    // Copied before the erase, so the source may lie within this same buffer. A null pointer
    // inserts nothing, which makes the call a plain deletion. Replacing {1, 2} of "abcdef" with
    // "XYZ" gives "aXYZdef".
    std::vector<uint8_t> insert(b, b + (b ? length : 0));
    m_storage.erase(m_storage.begin() + static_cast<std::ptrdiff_t>(range.location),
                    m_storage.begin() + static_cast<std::ptrdiff_t>(range.location + range.length));
    m_storage.insert(m_storage.begin() + static_cast<std::ptrdiff_t>(range.location), insert.begin(), insert.end());
    adoptStorage();
}

void NSMutableData::resetBytesInRange(NSRange range) {
    if (range.location > m_storage.size() || range.length > m_storage.size() - range.location)
        NSException::raise(NSRangeException, "-[NSMutableData resetBytesInRange:]: range out of bounds");
    // Overwrites in place without moving or resizing the vector, so adoptStorage isn't needed.
    std::memset(m_storage.data() + range.location, 0, range.length);
}

void NSMutableData::setData(const NSData* other) {
    // vector() returns a copy, so passing this same object works. Null empties the data.
    std::vector<uint8_t> bytes = other ? other->vector() : std::vector<uint8_t>();
    m_storage = std::move(bytes);
    adoptStorage();
}

// ---------------------------------------------------------------------------
// Runtime methods.

namespace {
// The cast also accepts NSMutableData, so mutable and immutable data with the same bytes are
// equal, and NSData_hash agrees because it reads just those bytes.
bool NSData_isEqual(NSData* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSData*>(other);
    return o && self->isEqualToData(o);
}
NSUInteger NSData_hash(NSData* self, SEL) { return NSData::hashOfBytes(self->bytes(), self->length()); }
Strong<NSString> NSData_description(NSData* self, SEL) {
    // "{length = 3, bytes = 0x616263}" with long data elided in the middle.
    std::string hex;
    char b[4];
    NSUInteger n = self->length();
    for (NSUInteger i = 0; i < n; ++i) {
        // Beyond 24 bytes only the first and last eight are printed: for 30 bytes, indexes 0 to 7
        // and then 22 to 29.
        if (n > 24 && i == 8) { hex += " ... "; i = n - 8; }
        snprintf(b, sizeof b, "%02x", self->bytes()[i]);
        hex += b;
    }
    return NSString::stringWithFormat("{length = %lu, bytes = 0x%s}", n, hex);
}
// The exact type test lets only a plain NSData return itself. An NSMutableData must be duplicated,
// as its bytes can change after the copy is taken.
Strong<NSObject> NSData_copy(NSData* self, SEL) {
    // A no-copy view is copied too, so the copy outlives the caller's buffer.
    if (typeid(*self) == typeid(NSData) && !self->viewsForeignBytes()) return Strong<NSObject>(self);
    return NSData::dataWithData(self);
}
Strong<NSObject> NSData_mutableCopy(NSData* self, SEL) { return NSMutableData::dataWithData(self); }
} // namespace

OBJC_CLASS_IMPL(NSData, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSData_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSData_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSData_description);
    objc::class_addMethod(cls, SEL_("copy"), &NSData_copy);
    objc::class_addMethod(cls, SEL_("mutableCopy"), &NSData_mutableCopy);
}

OBJC_CLASS_IMPL(NSMutableData, NSData) {}
