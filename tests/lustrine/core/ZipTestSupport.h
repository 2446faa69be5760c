#pragma once
// Archives built on the spot with libzip, for the package reader's tests and
// for the theme tests that install or load packages.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ziptest {

/// One entry of an archive: a file, a folder, or a symbolic link whose data
/// is its target.
struct ZipEntry {
    enum Kind { File, Directory, Link };
    std::string name;
    std::string data;
    Kind kind = File;
    bool deflate = true;
};

/// An archive built in memory, entries in the order given. Deflated entries
/// use compression `level` (0 is libzip's default); `edit` may change the
/// archive before it is written.
inline std::vector<uint8_t> buildZip(const std::vector<ZipEntry>& entries, zip_uint32_t level = 0,
                                     const std::function<void(zip_t*)>& edit = nullptr) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    EXPECT_NE(buffer, nullptr);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        if (entry.kind == ZipEntry::Directory) {
            EXPECT_GE(zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8), 0) << entry.name;
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << entry.name;
        zip_set_file_compression(archive, zip_uint64_t(index), entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 entry.deflate ? level : 0);
        if (entry.kind == ZipEntry::Link) {
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    if (edit) edit(archive);
    EXPECT_EQ(zip_close(archive), 0);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(zip_source_open(buffer), 0);
    uint8_t chunk[65536];
    for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

} // namespace ziptest
