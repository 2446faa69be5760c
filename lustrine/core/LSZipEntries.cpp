#include "lustrine/core/LSZipEntries.h"

#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/LSFileFaults.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kChunkBytes = 32 * 1024;
/// The DOS attribute bit that marks a directory; archivers of every system
/// set it in the low byte of the external attributes.
constexpr zip_uint32_t kDosDirectoryAttribute = 0x10;

bool usableName(std::string_view name) {
    return !name.empty() && name.size() <= kLSZipMaxNameBytes && name.find('\0') == std::string_view::npos;
}

bool isPictureBytes(const NSData* data) {
    if (!data || data->length() == 0) return false;
    CGImageSourceRef source = CGImageSourceCreateWithData(std::span<const uint8_t>(data->bytes(), data->length()));
    return !CGImageSourceGetType(source).empty() && CGImageSourceGetCount(source) > 0;
}

enum class FileRead { Ok, Unreadable, TooLarge };

/// A buffer from malloc that becomes an NSData without a copy. Bytes are
/// read straight into it; nothing is zeroed first.
class RawBuffer {
public:
    RawBuffer() = default;
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;
    ~RawBuffer() { std::free(m_bytes); }

    /// Makes room for `capacity` bytes in all, keeping the filled ones.
    bool reserve(size_t capacity) {
        if (capacity <= m_capacity) return true;
        void* grown = std::realloc(m_bytes, capacity ? capacity : 1);
        if (!grown) return false;
        m_bytes = static_cast<uint8_t*>(grown);
        m_capacity = capacity;
        return true;
    }
    uint8_t* end() { return m_bytes + m_size; }
    size_t size() const { return m_size; }
    size_t room() const { return m_capacity - m_size; }
    void grew(size_t n) { m_size += n; }

    /// The filled bytes as data that frees the buffer; the buffer is empty after.
    Strong<NSData> release() {
        if (m_size == 0) return NSData::data();
        uint8_t* bytes = m_bytes;
        const size_t size = m_size;
        m_bytes = nullptr;
        m_size = m_capacity = 0;
        return NSData::dataWithBytesNoCopy(bytes, size, true);
    }

private:
    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

/// Reads a whole file of at most `cap` bytes into a buffer of the size the
/// file has. The cap is enforced while reading, so a file that grows after
/// it was measured is still refused.
Strong<NSData> readFileCapped(const std::string& path, uint64_t cap, FileRead* result) {
    *result = FileRead::Unreadable;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    if (static_cast<uint64_t>(st.st_size) > cap) {
        ::close(fd);
        *result = FileRead::TooLarge;
        return nullptr;
    }
    RawBuffer bytes;
    // One byte beyond the measured size, so that the read which should see
    // the end does not need a buffer of its own.
    if (!bytes.reserve(static_cast<size_t>(st.st_size) + 1)) {
        ::close(fd);
        return nullptr;
    }
    for (;;) {
        if (bytes.room() == 0) {
            // The file grew since it was measured; it is read on in chunks,
            // never beyond the cap.
            if (bytes.size() > cap) {
                ::close(fd);
                *result = FileRead::TooLarge;
                return nullptr;
            }
            const size_t more = static_cast<size_t>(std::min<uint64_t>(cap + 1 - bytes.size(), kChunkBytes));
            if (!bytes.reserve(bytes.size() + more)) {
                ::close(fd);
                return nullptr;
            }
        }
        ssize_t n = ::read(fd, bytes.end(), bytes.room());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return nullptr;
        }
        if (n == 0) break;
        bytes.grew(static_cast<size_t>(n));
    }
    ::close(fd);
    if (bytes.size() > cap) {
        *result = FileRead::TooLarge;
        return nullptr;
    }
    *result = FileRead::Ok;
    return bytes.release();
}

/// The entry extractFromZipData answers for `fileName`: the whole-name
/// lookup first, then the first entry that ends with the name at a path
/// boundary.
std::optional<uint64_t> findEntry(const LSZipArchive& archive, std::string_view fileName) {
    if (auto index = archive.locate(fileName)) return index;
    const uint64_t count = archive.entryCount();
    for (uint64_t i = 0; i < count; ++i) {
        std::optional<LSZipEntryInfo> info = archive.entryAt(i);
        if (!info || info->isDirectory || !usableName(info->name)) continue;
        const std::string& name = info->name;
        if (name == fileName) return i;
        if (name.size() > fileName.size() && name.ends_with(fileName) && name[name.size() - fileName.size() - 1] == '/')
            return i;
    }
    return std::nullopt;
}

/// Opens an archive under the entry-count cap.
std::unique_ptr<LSZipArchive> withinLimits(std::unique_ptr<LSZipArchive> archive, const LSZipLimits& limits) {
    if (archive && archive->entryCount() > limits.maxEntries) return nullptr;
    return archive;
}

Strong<NSData> extractNamed(const LSZipArchive& archive, NSStringArg fileName, Strong<NSError>* error, const LSZipLimits& limits) {
    std::optional<uint64_t> index = findEntry(archive, fileName.view());
    if (!index) {
        LSSetError(error, LSPackageError(kLSPackageErrorEntryNotFound, NSString::stringWithFormat("ZIP 中未找到: %@", NSStr(fileName.view()))));
        return nullptr;
    }
    Strong<NSData> bytes = archive.extract(*index, limits.maxEntryBytes);
    if (!bytes) {
        LSSetError(error, LSPackageError(kLSPackageErrorExtractFailed, NSString::stringWithFormat("解压失败: %@", NSStr(fileName.view()))));
        return nullptr;
    }
    return bytes;
}

std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// LSZipArchive

std::unique_ptr<LSZipArchive> LSZipArchive::openData(Arg<const NSData> data) {
    if (!data || data->length() == 0) return nullptr;
    Strong<NSData> keep(const_cast<NSData*>(data.get()));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(keep->bytes(), keep->length(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return nullptr;
    }
    return std::unique_ptr<LSZipArchive>(new LSZipArchive(archive, std::move(keep)));
}

std::unique_ptr<LSZipArchive> LSZipArchive::openFile(NSStringArg path) {
    if (path.view().empty()) return nullptr;
    int errorCode = 0;
    zip_t* archive = zip_open(path.str().c_str(), ZIP_RDONLY, &errorCode);
    if (!archive) return nullptr;
    return std::unique_ptr<LSZipArchive>(new LSZipArchive(archive, nullptr));
}

LSZipArchive::~LSZipArchive() {
    if (m_zip) zip_discard(m_zip);
}

uint64_t LSZipArchive::entryCount() const {
    zip_int64_t count = zip_get_num_entries(m_zip, 0);
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

namespace {

/// Whether the stated entry is a directory: by its name, or by the DOS
/// attribute that archivers of every system set.
bool isDirectoryEntry(zip* archive, uint64_t index, std::string_view name) {
    if (name.ends_with('/') || name.ends_with('\\')) return true;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0 &&
           (attributes & kDosDirectoryAttribute);
}

/// Stats a file entry; false for an unreadable record or a directory.
bool statFileEntry(zip* archive, uint64_t index, zip_stat_t* st) {
    zip_stat_init(st);
    if (zip_stat_index(archive, index, 0, st) != 0) return false;
    if (!(st->valid & ZIP_STAT_NAME) || !st->name || !(st->valid & ZIP_STAT_SIZE)) return false;
    return !isDirectoryEntry(archive, index, st->name);
}

/// Opens a stated entry for reading once its declared size is within the
/// cap. The declared size decides before a single byte is inflated, so that
/// a small archive that claims (or holds) gigabytes costs nothing.
LSZipStatus openWithinCap(zip* archive, uint64_t index, uint64_t maxBytes, const zip_stat_t& st, zip_file_t** file) {
    if (!(st.valid & ZIP_STAT_SIZE)) return LSZipStatus::Corrupt;
    if (st.size > maxBytes) return LSZipStatus::TooLarge;
    *file = zip_fopen_index(archive, index, 0);
    return *file ? LSZipStatus::Ok : LSZipStatus::Corrupt;
}

/// Reads past the declared size and closes the entry. Data beyond it means
/// the record lies; reading up to the end also runs the checksum test.
LSZipStatus finishEntry(zip_file_t* file, LSZipStatus status) {
    if (status == LSZipStatus::Ok) {
        uint8_t extra = 0;
        zip_int64_t n = zip_fread(file, &extra, 1);
        if (n > 0) status = LSZipStatus::SizeMismatch;
        else if (n < 0) status = LSZipStatus::Corrupt;
    }
    if (zip_fclose(file) != 0 && status == LSZipStatus::Ok) status = LSZipStatus::Corrupt;
    return status;
}

} // namespace

std::optional<LSZipEntryInfo> LSZipArchive::entryAt(uint64_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, index, 0, &st) != 0) return std::nullopt;
    if (!(st.valid & ZIP_STAT_NAME) || !st.name || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    LSZipEntryInfo info;
    info.name = st.name;
    // Some archivers on other systems separate folders with backslashes.
    std::replace(info.name.begin(), info.name.end(), '\\', '/');
    info.size = st.size;
    info.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    info.isDirectory = isDirectoryEntry(m_zip, index, info.name);
    return info;
}

std::shared_ptr<const LSZipListing> LSZipArchive::listing() const {
    if (!m_listing) {
        auto list = std::make_shared<LSZipListing>();
        const uint64_t count = entryCount();
        list->reserve(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i) list->push_back(entryAt(i));
        m_listing = std::move(list);
    }
    return m_listing;
}

std::optional<uint64_t> LSZipArchive::locate(std::string_view name) const {
    if (!usableName(name)) return std::nullopt;
    std::string stored(name);
    zip_int64_t index = zip_name_locate(m_zip, stored.c_str(), ZIP_FL_NOCASE);
    if (index < 0 && stored.find('/') != std::string::npos) {
        // The same name as an archiver that separates with backslashes stores it.
        std::replace(stored.begin(), stored.end(), '/', '\\');
        index = zip_name_locate(m_zip, stored.c_str(), ZIP_FL_NOCASE);
    }
    if (index < 0) return std::nullopt;
    std::optional<LSZipEntryInfo> info = entryAt(static_cast<uint64_t>(index));
    if (!info || info->isDirectory || !usableName(info->name)) return std::nullopt;
    return static_cast<uint64_t>(index);
}

LSZipStatus LSZipArchive::stream(zip* archive, uint64_t index, uint64_t maxBytes,
                                 const std::function<bool(const void*, size_t)>& sink) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0) return LSZipStatus::NotFound;
    zip_file_t* file = nullptr;
    LSZipStatus status = openWithinCap(archive, index, maxBytes, st, &file);
    if (status != LSZipStatus::Ok) return status;
    uint8_t chunk[kChunkBytes];
    uint64_t remaining = st.size;
    while (remaining > 0) {
        zip_int64_t n = zip_fread(file, chunk, std::min<uint64_t>(remaining, sizeof chunk));
        if (n < 0) { status = LSZipStatus::Corrupt; break; }
        if (n == 0) { status = LSZipStatus::SizeMismatch; break; }
        if (!sink(chunk, static_cast<size_t>(n))) { status = LSZipStatus::WriteFailed; break; }
        remaining -= static_cast<uint64_t>(n);
    }
    return finishEntry(file, status);
}

Strong<NSData> LSZipArchive::extract(uint64_t index, uint64_t maxBytes, LSZipStatus* status) const {
    zip_stat_t st;
    if (statFileEntry(m_zip, index, &st)) return extractStated(index, st, maxBytes, status);
    if (status) *status = LSZipStatus::NotFound;
    return nullptr;
}

Strong<NSData> LSZipArchive::extractStated(uint64_t index, const zip_stat_t& st, uint64_t maxBytes, LSZipStatus* status) const {
    RawBuffer bytes;
    zip_file_t* file = nullptr;
    LSZipStatus result = openWithinCap(m_zip, index, maxBytes, st, &file);
    if (file) {
        // The entry is inflated straight into a buffer of its declared size.
        // That size is a hint until the data bears it out: even a caller's
        // generous cap does not make it an allocation beyond the default
        // one, and past that the buffer at most doubles with data that has
        // arrived.
        uint64_t remaining = st.size;
        if (!bytes.reserve(static_cast<size_t>(std::min(st.size, kLSZipMaxEntryBytes)))) result = LSZipStatus::TooLarge;
        while (result == LSZipStatus::Ok && remaining > 0) {
            const size_t more = static_cast<size_t>(std::min<uint64_t>(remaining, std::max<size_t>(bytes.size(), kChunkBytes)));
            if (bytes.room() == 0 && !bytes.reserve(bytes.size() + more)) {
                result = LSZipStatus::TooLarge;
                break;
            }
            zip_int64_t n = zip_fread(file, bytes.end(), std::min<uint64_t>(remaining, bytes.room()));
            if (n < 0) result = LSZipStatus::Corrupt;
            else if (n == 0) result = LSZipStatus::SizeMismatch;
            else {
                bytes.grew(static_cast<size_t>(n));
                remaining -= static_cast<uint64_t>(n);
            }
        }
        result = finishEntry(file, result);
    }
    if (status) *status = result;
    if (result != LSZipStatus::Ok) return nullptr;
    return bytes.release();
}

namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kDirectoryRecordSignature = 0x02014b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr size_t kEndOfDirectoryBytes = 22;
constexpr size_t kDirectoryRecordBytes = 46;
constexpr size_t kLocalHeaderBytes = 30;
/// A 32-bit field with this value says that the 64-bit format holds it.
constexpr uint32_t kZip64Field = 0xFFFFFFFF;

} // namespace

std::vector<LSZipArchive::CentralRecord> LSZipArchive::readCentralRecords(const uint8_t* data, size_t length, uint64_t count) {
    if (length < kEndOfDirectoryBytes) return {};
    // The end record may be followed by a comment of up to 64 KiB. Archives
    // in the 64-bit format are left to libzip: their end record does not
    // count their entries, so none matches.
    const size_t last = length - kEndOfDirectoryBytes;
    const size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
    for (size_t at = last + 1; at-- > first;) {
        const uint8_t* end = data + at;
        if (le32(end) != kEndOfDirectorySignature || le16(end + 10) != count) continue;
        const uint64_t directorySize = le32(end + 12), directoryOffset = le32(end + 16);
        if (directoryOffset + directorySize > at) continue;
        const uint8_t* p = data + directoryOffset;
        const uint8_t* const stop = p + directorySize;
        std::vector<CentralRecord> records;
        records.reserve(static_cast<size_t>(count));
        while (records.size() < count) {
            const size_t left = static_cast<size_t>(stop - p);
            if (left < kDirectoryRecordBytes || le32(p) != kDirectoryRecordSignature) break;
            const size_t nameBytes = le16(p + 28), tail = nameBytes + le16(p + 30) + le16(p + 32);
            if (left - kDirectoryRecordBytes < tail) break;
            CentralRecord record;
            record.flags = le16(p + 8);
            record.method = le16(p + 10);
            record.crc = le32(p + 16);
            record.compressedSize = le32(p + 20);
            record.size = le32(p + 24);
            record.localHeader = le32(p + 42);
            record.name = std::string_view(reinterpret_cast<const char*>(p + kDirectoryRecordBytes), nameBytes);
            records.push_back(record);
            p += kDirectoryRecordBytes + tail;
        }
        if (records.size() == count) return records;
    }
    return {};
}

const uint8_t* LSZipArchive::storedBytes(uint64_t index, const zip_stat_t& st) const {
    if (!m_keep) return nullptr;
    constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC |
                                     ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & kNeeded) != kNeeded || st.comp_method != ZIP_CM_STORE || st.encryption_method != ZIP_EM_NONE ||
        st.comp_size != st.size || st.size == 0)
        return nullptr;
    const uint8_t* data = m_keep->bytes();
    const size_t length = m_keep->length();
    if (!m_recordsRead) {
        m_records = readCentralRecords(data, length, entryCount());
        m_recordsRead = true;
    }
    if (index >= m_records.size()) return nullptr;

    // Believed only where the record says what libzip says of the entry,
    // so that a view never answers other bytes than extract would.
    const CentralRecord& record = m_records[static_cast<size_t>(index)];
    if (record.name != std::string_view(st.name) || record.method != ZIP_CM_STORE || (record.flags & 1) ||
        record.compressedSize == kZip64Field || record.size == kZip64Field || record.localHeader == kZip64Field ||
        record.size != st.size || record.compressedSize != st.comp_size || record.crc != st.crc)
        return nullptr;
    // The data follows the local header, whose name and extra field may
    // differ in length from the directory's; libzip reads them the same way.
    if (record.localHeader > length || length - record.localHeader < kLocalHeaderBytes) return nullptr;
    const uint8_t* local = data + record.localHeader;
    if (le32(local) != kLocalHeaderSignature) return nullptr;
    const uint64_t start = record.localHeader + kLocalHeaderBytes + le16(local + 26) + le16(local + 28);
    if (start > length || length - start < st.size) return nullptr;
    return data + start;
}

Strong<NSData> LSZipArchive::extractViewing(uint64_t index, uint64_t maxBytes, LSZipStatus* status) const {
    zip_stat_t st;
    if (!statFileEntry(m_zip, index, &st)) {
        if (status) *status = LSZipStatus::NotFound;
        return nullptr;
    }
    const uint8_t* bytes = m_keep && st.size <= maxBytes ? storedBytes(index, st) : nullptr;
    // Everything that is no plain stored entry, and every refusal, is left
    // to extract, which answers as it always does.
    if (!bytes) return extractStated(index, st, maxBytes, status);
    // Reading the entry to its end checks its checksum; so does a view.
    const uLong crc = crc32_z(crc32(0L, Z_NULL, 0), bytes, static_cast<z_size_t>(st.size));
    if (static_cast<uint32_t>(crc) != st.crc) {
        if (status) *status = LSZipStatus::Corrupt;
        return nullptr;
    }
    Strong<NSData> view = NSData::dataWithBytesNoCopy(const_cast<uint8_t*>(bytes), static_cast<NSUInteger>(st.size), false);
    static const char s_archiveBytesKey = 0;
    objc::objc_setAssociatedObject(view, &s_archiveBytesKey, m_keep, objc::AssociationPolicy::Retain);
    if (status) *status = LSZipStatus::Ok;
    return view;
}

LSZipStatus LSZipArchive::extractToFile(uint64_t index, NSStringArg path, uint64_t maxBytes) const {
    zip_stat_t st;
    if (!statFileEntry(m_zip, index, &st)) return LSZipStatus::NotFound;
    if (st.size > maxBytes) return LSZipStatus::TooLarge;
    const std::string target = path.str();
    if (LSSimulatedFileWriteFailure(target) != 0) return LSZipStatus::WriteFailed;
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return LSZipStatus::WriteFailed;
    LSZipStatus status = stream(m_zip, index, maxBytes, [out](const void* p, size_t n) {
        return std::fwrite(p, 1, n, out) == n;
    });
    if (std::fclose(out) != 0 && status == LSZipStatus::Ok) status = LSZipStatus::WriteFailed;
    if (status != LSZipStatus::Ok) std::remove(target.c_str());
    return status;
}

// ---------------------------------------------------------------------------
// LSPackageReader

Strong<NSError> LSPackageError(NSInteger code, NSStringArg message) {
    std::string_view text = message.view().empty() ? std::string_view("解密失败") : message.view();
    return NSError::make(kLSPackageErrorDomain, code, text);
}

OBJC_CLASS_IMPL(LSPackageReader, NSObject) {}

Strong<NSArray> LSPackageReader::entryNamesInZipData(const NSData* zipData, const LSZipLimits& limits) {
    auto names = NSMutableArray::array();
    std::unique_ptr<LSZipArchive> archive = withinLimits(LSZipArchive::openData(zipData), limits);
    if (!archive) return NSArray::arrayWithArray(names);
    const uint64_t count = archive->entryCount();
    for (uint64_t i = 0; i < count; ++i) {
        std::optional<LSZipEntryInfo> info = archive->entryAt(i);
        if (!info || info->isDirectory || !usableName(info->name)) continue;
        names->addObject(NSStr(info->name));
    }
    return NSArray::arrayWithArray(names);
}

Strong<NSData> LSPackageReader::extractFromZipData(Arg<const NSData> zipData, NSStringArg fileName, Strong<NSError>* error,
                                                   const LSZipLimits& limits) {
    if (!zipData || zipData->length() == 0 || fileName.view().empty()) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidArgument, "参数无效"));
        return nullptr;
    }
    std::unique_ptr<LSZipArchive> archive = withinLimits(LSZipArchive::openData(zipData), limits);
    if (!archive) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidZip, "ZIP 数据无效"));
        return nullptr;
    }
    return extractNamed(*archive, fileName, error, limits);
}

Strong<NSData> LSPackageReader::resourceFromPackage(NSStringArg packagePath, NSStringArg themeId, NSStringArg resourcePath,
                                                    Strong<NSError>* error, const LSZipLimits& limits) {
    // Stored packages are plain archives (see zipDataForPackage), so the
    // entry is read from the file without loading the package into memory.
    (void)themeId;
    if (packagePath.view().empty() || resourcePath.view().empty()) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidArgument, "参数无效"));
        return nullptr;
    }
    struct stat st {};
    if (::stat(packagePath.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        LSSetError(error, LSPackageError(kLSPackageErrorUnreadable, "无法读取文件"));
        return nullptr;
    }
    std::unique_ptr<LSZipArchive> archive = withinLimits(LSZipArchive::openFile(packagePath), limits);
    if (!archive) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidZip, "ZIP 数据无效"));
        return nullptr;
    }
    return extractNamed(*archive, resourcePath, error, limits);
}

Strong<NSData> LSPackageReader::extractFromZipArchive(const LSZipArchive& archive, NSStringArg fileName, Strong<NSError>* error,
                                                      const LSZipLimits& limits) {
    if (fileName.view().empty()) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidArgument, "参数无效"));
        return nullptr;
    }
    if (archive.entryCount() > limits.maxEntries) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidZip, "ZIP 数据无效"));
        return nullptr;
    }
    return extractNamed(archive, fileName, error, limits);
}

Strong<NSData> LSPackageReader::zipDataForPackage(NSStringArg packagePath, NSStringArg themeId, Strong<NSError>* error,
                                                  std::unique_ptr<LSZipArchive>* opened) {
    (void)themeId;
    if (opened) opened->reset();
    if (packagePath.view().empty()) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidArgument, "参数无效"));
        return nullptr;
    }
    FileRead read = FileRead::Unreadable;
    Strong<NSData> bytes = readFileCapped(packagePath.str(), kLSPackageMaxFileBytes, &read);
    if (read == FileRead::TooLarge) {
        LSSetError(error, LSPackageError(kLSPackageErrorFileTooLarge, "文件过大"));
        return nullptr;
    }
    if (!bytes) {
        LSSetError(error, LSPackageError(kLSPackageErrorUnreadable, "无法读取文件"));
        return nullptr;
    }
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(bytes);
    if (!archive) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidZip, "ZIP 数据无效"));
        return nullptr;
    }
    if (opened) *opened = std::move(archive);
    return bytes;
}

Strong<NSData> LSPackageReader::contentsOfAccessoryPackage(NSStringArg path, NSStringArg accessoryId, Strong<NSError>* error,
                                                           const LSZipLimits& limits) {
    if (path.view().empty()) {
        LSSetError(error, LSPackageError(kLSPackageErrorInvalidArgument, "参数无效"));
        return nullptr;
    }
    FileRead read = FileRead::Unreadable;
    Strong<NSData> bytes = readFileCapped(path.str(), kLSPackageMaxFileBytes, &read);
    if (read == FileRead::TooLarge) {
        LSSetError(error, LSPackageError(kLSPackageErrorFileTooLarge, "文件过大"));
        return nullptr;
    }
    if (!bytes) {
        LSSetError(error, LSPackageError(kLSPackageErrorUnreadable, "无法读取文件"));
        return nullptr;
    }
    if (isPictureBytes(bytes)) return bytes;

    std::unique_ptr<LSZipArchive> archive = withinLimits(LSZipArchive::openData(bytes), limits);
    if (archive) {
        // The picture named after the accessory wins; any other picture in
        // the archive is the fallback.
        const std::string id = lowercased(accessoryId.str());
        std::optional<uint64_t> named, first;
        const uint64_t count = archive->entryCount();
        for (uint64_t i = 0; i < count && !named; ++i) {
            std::optional<LSZipEntryInfo> info = archive->entryAt(i);
            if (!info || info->isDirectory || !usableName(info->name)) continue;
            Strong<NSString> file = NSStr(info->name)->lastPathComponent();
            if (file->hasPrefix(".")) continue;
            const std::string ext = lowercased(file->pathExtension()->str());
            if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "gif" && ext != "webp") continue;
            if (!id.empty() && lowercased(file->stringByDeletingPathExtension()->str()) == id) named = i;
            else if (!first) first = i;
        }
        for (std::optional<uint64_t> candidate : {named, first}) {
            if (!candidate) continue;
            Strong<NSData> picture = archive->extract(*candidate, limits.maxEntryBytes);
            if (isPictureBytes(picture)) return picture;
        }
    }
    LSSetError(error, LSPackageError(kLSPackageErrorNotAnImage, "配饰不是图片"));
    return nullptr;
}

NSUInteger LSPackageReader::enumerateFileEntriesInZipData(Arg<const NSData> zipData,
                                                          const std::function<bool(Arg<NSString>, Arg<NSData>)>& body,
                                                          const LSZipLimits& limits) {
    std::unique_ptr<LSZipArchive> archive = withinLimits(LSZipArchive::openData(zipData), limits);
    if (!archive || !body) return 0;
    NSUInteger handed = 0;
    uint64_t total = 0;
    const uint64_t count = archive->entryCount();
    for (uint64_t i = 0; i < count; ++i) {
        std::optional<LSZipEntryInfo> info = archive->entryAt(i);
        if (!info || info->isDirectory || !usableName(info->name)) continue;
        if (info->size > limits.maxEntryBytes) continue;
        if (info->size > limits.maxTotalBytes - std::min(total, limits.maxTotalBytes)) break;
        Strong<NSData> bytes = archive->extract(i, limits.maxEntryBytes);
        if (!bytes) continue;
        total += bytes->length();
        ++handed;
        if (!body(NSStr(info->name), bytes)) break;
    }
    return handed;
}
