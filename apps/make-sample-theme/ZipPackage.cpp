#include "apps/make-sample-theme/ZipPackage.h"

#include <zip.h>

#include <filesystem>
#include <set>

namespace {

// 2025-01-01 00:00:00 in MS-DOS form: the time a ZIP entry records is local
// time without a zone, so it is given directly rather than converted from a
// time_t through the machine's zone.
constexpr zip_uint16_t kDosDate = ((2025 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

constexpr zip_uint32_t kFileMode = 0100644;
constexpr zip_uint32_t kFolderMode = 040755;

bool isStoredAsIs(const std::string& name) {
    for (const char* ext : {".png", ".jpg", ".gif", ".lsa"})
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ext) == 0) return true;
    return false;
}

bool finishEntry(zip_t* archive, zip_int64_t index, zip_uint32_t mode) {
    return index >= 0 && zip_file_set_dostime(archive, zip_uint64_t(index), kDosTime, kDosDate, 0) == 0 &&
           zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

} // namespace

bool ZipWritePackage(const std::string& path, const std::string& root, const PackageFiles& files) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;

    // Every folder on the way to a file, so that the archive lists them in
    // the same order as a sorted walk of the theme folder.
    std::set<std::string> entries;
    entries.insert(root + "/");
    for (const auto& [name, bytes] : files) {
        (void)bytes;
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            entries.insert(root + "/" + name.substr(0, slash + 1));
        entries.insert(root + "/" + name);
    }

    bool ok = true;
    for (const std::string& entry : entries) {
        if (entry.back() == '/') {
            ok = finishEntry(archive, zip_dir_add(archive, entry.c_str(), ZIP_FL_ENC_UTF_8), kFolderMode);
        } else {
            const std::vector<uint8_t>& bytes = files.at(entry.substr(root.size() + 1));
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            if (!source) {
                ok = false;
                break;
            }
            const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) zip_source_free(source);
            ok = finishEntry(archive, index, kFileMode) &&
                 zip_set_file_compression(archive, zip_uint64_t(index),
                                          isStoredAsIs(entry) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) == 0;
        }
        if (!ok) break;
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}
