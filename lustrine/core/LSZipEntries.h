#pragma once
// Reading theme packages. A downloaded theme is stored as a ZIP archive
// ("theme.lsx"), an accessory as one file ("<id>.lsa"); the resource store
// holds a package in memory and takes entries out of it by name.
//
// Archives come from the network and from users, so every size in them is
// untrusted: an entry is taken out only when the size its central directory
// record declares is within a cap, no buffer is ever sized beyond that cap,
// and an entry whose data turns out longer or shorter than declared fails.

#include "platform/foundation/Foundation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_stat;

/// The largest entry taken out by default: the resource store's whole
/// budget for a package's entries.
inline constexpr uint64_t kLSZipMaxEntryBytes = 30ull * 1024 * 1024;
/// The most that one walk over all entries of an archive takes out by default.
inline constexpr uint64_t kLSZipMaxTotalBytes = 256ull * 1024 * 1024;
/// Archives that claim more entries than this are not read at all.
inline constexpr uint64_t kLSZipMaxEntries = 20000;
/// Entry names longer than this (in UTF-8 bytes) are ignored.
inline constexpr size_t kLSZipMaxNameBytes = 511;
/// The largest stored package or accessory file read into memory.
inline constexpr uint64_t kLSPackageMaxFileBytes = 256ull * 1024 * 1024;

/// Caps of one read; every operation that takes entries out accepts them.
struct LSZipLimits {
    uint64_t maxEntryBytes = kLSZipMaxEntryBytes;
    uint64_t maxTotalBytes = kLSZipMaxTotalBytes;
    uint64_t maxEntries = kLSZipMaxEntries;
};

/// Why taking an entry out failed.
enum class LSZipStatus {
    Ok,
    /// No such entry, or a directory.
    NotFound,
    /// The declared size is above the cap.
    TooLarge,
    /// The data is longer or shorter than the declared size.
    SizeMismatch,
    /// The data cannot be read: damaged, encrypted or an unknown method.
    Corrupt,
    /// The target file cannot be written.
    WriteFailed,
};

/// One entry as the central directory describes it.
struct LSZipEntryInfo {
    /// UTF-8 (names in the old DOS code page are converted), with every
    /// backslash read as "/", the folder separator that some archivers on
    /// other systems write that way.
    std::string name;
    /// Uncompressed size, as declared.
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    /// The name ends with a separator or the entry carries the directory
    /// attribute.
    bool isDirectory = false;
};

/// Every entry of an archive as LSZipArchive::entryAt describes it, by
/// index; nothing for a record that cannot be read.
using LSZipListing = std::vector<std::optional<LSZipEntryInfo>>;

/// An open archive, read-only. Not shared between threads; each caller
/// opens its own. Its listing, once read, is immutable and may be.
class LSZipArchive {
public:
    /// The archive held in `data`, which it keeps alive; null when the bytes
    /// are empty or not a readable archive.
    static std::unique_ptr<LSZipArchive> openData(Arg<const NSData> data);
    /// The archive in a file; null when it is missing, unreadable or no archive.
    static std::unique_ptr<LSZipArchive> openFile(NSStringArg path);
    ~LSZipArchive();
    LSZipArchive(const LSZipArchive&) = delete;
    LSZipArchive& operator=(const LSZipArchive&) = delete;

    uint64_t entryCount() const;
    /// Nil for an index out of range or a record that cannot be read.
    std::optional<LSZipEntryInfo> entryAt(uint64_t index) const;
    /// entryAt of every index, read on the first call and the same list
    /// after: a thread may walk it while another reads the entries.
    std::shared_ptr<const LSZipListing> listing() const;
    /// The file entry whose whole name equals `name` regardless of ASCII
    /// letter case, "/" also matching a stored backslash; nothing for
    /// directories and names that are too long.
    std::optional<uint64_t> locate(std::string_view name) const;
    /// The entry's bytes; nil (and the reason in `status`) when it is a
    /// directory, declares more than `maxBytes`, or does not read back as
    /// exactly its declared size.
    Strong<NSData> extract(uint64_t index, uint64_t maxBytes = kLSZipMaxEntryBytes, LSZipStatus* status = nullptr) const;
    /// The same into a file (created or replaced). A failure leaves no file.
    LSZipStatus extractToFile(uint64_t index, NSStringArg path, uint64_t maxBytes = kLSZipMaxEntryBytes) const;
    /// As extract, except that an entry stored without compression in an
    /// archive opened from data is answered as a view of its bytes there,
    /// checked as extract checks them, instead of a copy. A view keeps all
    /// of the archive's data alive, so this is for callers that keep most
    /// of its entries anyway.
    Strong<NSData> extractViewing(uint64_t index, uint64_t maxBytes = kLSZipMaxEntryBytes, LSZipStatus* status = nullptr) const;

private:
    /// What the central directory says of one entry, read straight from the
    /// archive's data.
    struct CentralRecord {
        uint64_t localHeader = 0;
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint32_t crc = 0;
        uint16_t method = 0;
        uint16_t flags = 0;
        std::string_view name;
    };
    /// The records of the directory that the end record nearest the end of
    /// `data` names, when it holds exactly `count` of them; else none.
    static std::vector<CentralRecord> readCentralRecords(const uint8_t* data, size_t length, uint64_t count);
    /// Where the entry that libzip stated as `st` begins in the data, when it
    /// is stored without compression; null when it is not one, or when the
    /// directory's record of it disagrees with libzip's.
    const uint8_t* storedBytes(uint64_t index, const struct zip_stat& st) const;
    /// extract for an entry already stated as `st`.
    Strong<NSData> extractStated(uint64_t index, const struct zip_stat& st, uint64_t maxBytes, LSZipStatus* status) const;

    LSZipArchive(zip* archive, Strong<NSData> keep) : m_zip(archive), m_keep(std::move(keep)) {}
    static LSZipStatus stream(zip* archive, uint64_t index, uint64_t maxBytes, const std::function<bool(const void*, size_t)>& sink);

    zip* m_zip;
    Strong<NSData> m_keep;
    mutable std::shared_ptr<const LSZipListing> m_listing;
    /// The central directory records by index, read on the first viewing
    /// extraction; empty when they cannot be matched to libzip's entries.
    mutable std::vector<CentralRecord> m_records;
    mutable bool m_recordsRead = false;
};

/// Domain of the package reader's errors.
inline const char* const kLSPackageErrorDomain = "com.lustrine.decrypt";

/// Error codes of kLSPackageErrorDomain.
enum : NSInteger {
    /// "参数无效": empty bytes, path or name.
    kLSPackageErrorInvalidArgument = -10,
    /// "ZIP 数据无效": not a readable archive.
    kLSPackageErrorInvalidZip = -11,
    /// "ZIP 中未找到: <name>".
    kLSPackageErrorEntryNotFound = -12,
    /// "解压失败: <name>": too large, damaged, or not its declared size.
    kLSPackageErrorExtractFailed = -13,
    /// "无法读取文件": the stored file is missing or unreadable.
    kLSPackageErrorUnreadable = -14,
    /// "文件过大": the stored file is above kLSPackageMaxFileBytes.
    kLSPackageErrorFileTooLarge = -15,
    /// "配饰不是图片": the accessory holds no picture.
    kLSPackageErrorNotAnImage = -16,
};

/// An error of kLSPackageErrorDomain; a nil or empty message gives "解密失败".
Strong<NSError> LSPackageError(NSInteger code, NSStringArg message = nullptr);

/// Class operations over theme packages and accessory files. None of them
/// raises; failures answer nil (or an empty list) and the error, when asked.
class LSPackageReader : public NSObject {
    OBJC_CLASS(LSPackageReader)
public:
    /// Names of the file entries (no directories), in archive order; empty
    /// (never nil) for bytes that are no readable archive.
    static Strong<NSArray> entryNamesInZipData(const NSData* zipData, const LSZipLimits& limits = {});

    /// One entry's bytes. The entry is the one whose whole name equals
    /// `fileName` ignoring letter case; failing that, the first in archive
    /// order whose name ends with "/" + `fileName` (so "theme.json" finds
    /// "MyTheme/theme.json" but not "mytheme.json").
    static Strong<NSData> extractFromZipData(Arg<const NSData> zipData, NSStringArg fileName,
                                             Strong<NSError>* error = nullptr, const LSZipLimits& limits = {});

    /// One entry straight from a stored package, found as extractFromZipData
    /// finds it; the package is read from its file, not loaded whole.
    static Strong<NSData> resourceFromPackage(NSStringArg packagePath, NSStringArg themeId, NSStringArg resourcePath,
                                              Strong<NSError>* error = nullptr, const LSZipLimits& limits = {});

    /// The same from an archive already open, under the same entry-count cap.
    static Strong<NSData> extractFromZipArchive(const LSZipArchive& archive, NSStringArg fileName,
                                                Strong<NSError>* error = nullptr, const LSZipLimits& limits = {});

    /// The ZIP bytes of a stored package. Packages are stored as plain
    /// archives, so this reads the file into memory and checks that it opens
    /// as one. The bytes are our own copy, never a mapping of the file: the
    /// store keeps stored entries as views of them, and a file changed or cut
    /// short on disk meanwhile cannot pull them away.
    /// The archive opened for that check is handed back in `opened` when
    /// asked for (null on failure), so that the caller need not parse the
    /// package a second time; it keeps the bytes alive.
    static Strong<NSData> zipDataForPackage(NSStringArg packagePath, NSStringArg themeId, Strong<NSError>* error = nullptr,
                                            std::unique_ptr<LSZipArchive>* opened = nullptr);

    /// The picture bytes of a stored accessory: the file itself when it is a
    /// picture, or, when it is an archive, its entry named after the id
    /// (any picture extension), else its first picture entry.
    static Strong<NSData> contentsOfAccessoryPackage(NSStringArg path, NSStringArg accessoryId,
                                                     Strong<NSError>* error = nullptr, const LSZipLimits& limits = {});

    /// Calls `body` with every file entry that can be taken out within the
    /// caps, in archive order, skipping the others; stops when `body` answers
    /// false or the total cap would be passed. Answers how many entries
    /// were handed over (0 for bytes that are no readable archive).
    static NSUInteger enumerateFileEntriesInZipData(Arg<const NSData> zipData,
                                                    const std::function<bool(Arg<NSString> name, Arg<NSData> bytes)>& body,
                                                    const LSZipLimits& limits = {});
};
