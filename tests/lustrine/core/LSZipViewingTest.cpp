// Entries read in place: extractViewing must answer exactly what extract
// answers, bytes and status alike, for every entry of every archive, and
// views must point into the archive's data only for stored entries.

#include "ZipTestSupport.h"

#include "lustrine/core/LSZipEntries.h"

#include "platform/foundation/Foundation.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using ziptest::ZipEntry;

/// Builds an archive with libzip; `edit` may change it before it is written.
std::vector<uint8_t> makeZip(const std::vector<ZipEntry>& items, const std::function<void(zip_t*)>& edit = nullptr) {
    // Level 0 leaves the deflated entries at libzip's default compression; stored entries ignore
    // it.
    return ziptest::buildZip(items, 0, edit);
}

// Returns npos when nothing matches. `from` must not exceed bytes.size(), since the search starts
// at begin() + from.
size_t find(const std::vector<uint8_t>& bytes, std::string_view what, size_t from = 0) {
    auto it = std::search(bytes.begin() + long(from), bytes.end(), what.begin(), what.end());
    return it == bytes.end() ? std::string::npos : size_t(it - bytes.begin());
}

/// Where the central directory record of the entry `name` begins.
size_t centralRecordOf(const std::vector<uint8_t>& bytes, std::string_view name) {
    // Each retry starts 4 bytes on, just past the signature already seen, so the loop moves
    // forward and ends at npos.
    for (size_t at = find(bytes, "PK\x01\x02"); at != std::string::npos; at = find(bytes, "PK\x01\x02", at + 4)) {
        // The name's length is little-endian at offset 28 and the name itself starts at 46: for
        // "res/bg.png" the bytes 10, 0 give 10.
        const size_t length = bytes[at + 28] | bytes[at + 29] << 8;
        if (std::string_view(reinterpret_cast<const char*>(&bytes[at + 46]), length) == name) return at;
    }
    // ASSERT macros need a void function, so this records a failure and still returns an offset.
    ADD_FAILURE() << "no record of " << name;
    return 0;
}

// The long run of one letter lets a test find the stored data by searching for "pppp", and the
// different tail makes a shortened or shifted read compare unequal. The whole is 3003 bytes.
const std::string kPicture = std::string(3000, 'p') + "end";
const std::string kText = std::string(2000, 't');

// The tests address these entries by position: 0 is the folder, 1 the stored picture, 2 the
// deflated text, 3 a stored single byte. Reordering them breaks those indices.
std::vector<ZipEntry> mixedItems() {
    return {{"res/", "", ZipEntry::Directory, false},
            {"res/bg.png", kPicture, ZipEntry::File, false},
            {"theme.json", kText, ZipEntry::File, true},
            {"res/one.png", "1", ZipEntry::File, false}};
}

// Looks only at where the part begins; a null part counts as outside.
bool inside(Arg<const NSData> part, const NSData* whole) {
    return part && part->bytes() >= whole->bytes() && part->bytes() < whole->bytes() + whole->length();
}

/// Every entry (and one index past the end) read both ways, under `maxBytes`.
void expectSameAnswers(const std::vector<uint8_t>& bytes, uint64_t maxBytes = kLSZipMaxEntryBytes) {
    Strong<NSData> data = NSData::dataWithBytes(bytes.data(), bytes.size());
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(data);
    ASSERT_NE(archive, nullptr);
    // The bound is inclusive on purpose: with four entries, i = 4 names none, and both calls must
    // refuse it alike.
    for (uint64_t i = 0; i <= archive->entryCount(); ++i) {
        SCOPED_TRACE(i);
        LSZipStatus copied = LSZipStatus::Ok, viewed = LSZipStatus::Ok;
        Strong<NSData> copy = archive->extract(i, maxBytes, &copied);
        Strong<NSData> view = archive->extractViewing(i, maxBytes, &viewed);
        EXPECT_EQ(viewed, copied);
        // Fatal, because the comparison below dereferences `view` after testing only `copy`.
        ASSERT_EQ(view == nullptr, copy == nullptr);
        if (copy) {
            EXPECT_TRUE(view->isEqualToData(copy));
        }
    }
}

TEST(ZipViewing, StoredEntriesAreViewsAndTheRestCopies) {
    const std::vector<uint8_t> bytes = makeZip(mixedItems());
    Strong<NSData> data = NSData::dataWithBytes(bytes.data(), bytes.size());
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(data);
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(inside(archive->extractViewing(1), data));
    EXPECT_FALSE(inside(archive->extractViewing(2), data));
    EXPECT_TRUE(inside(archive->extractViewing(3), data));
    // Run twice, first under the default limit and then under 3002 bytes, one less than the
    // picture needs, while the 2000-byte text still fits.
    expectSameAnswers(bytes);
    // Under a cap the picture is refused as extract refuses it.
    expectSameAnswers(bytes, kPicture.size() - 1);
}

TEST(ZipViewing, DamagedAndInconsistentArchivesAnswerAsExtractDoes) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each damage must leave the archive openable, since expectSameAnswers asserts that openData
    // succeeds.
    const std::vector<Case> cases = {
        {"damaged stored data", [](std::vector<uint8_t>& b) { b[find(b, "pppp") + 100] ^= 0xFF; }},
        {"both sizes of a stored entry declared smaller",
         [](std::vector<uint8_t>& b) {
             // The sizes lie at 20 and 24 in the record.
             const size_t central = centralRecordOf(b, "res/bg.png");
             // Only the low bytes change: 3003 is 0x0BBB, so 0xBB becomes 0xBA and both sizes read
             // 3002, with no borrow. The local header is left as it was.
             for (size_t at : {central + 20, central + 24}) b[at] = uint8_t(b[at] - 1);
         }},
        {"local header signature broken", [](std::vector<uint8_t>& b) { b[find(b, "PK\x03\x04", 1)] = 'X'; }},
        {"local header offset past the end",
         [](std::vector<uint8_t>& b) {
             // The offset field fills bytes 42 to 45, little-endian. 0x7F in its top byte makes it
             // at least 0x7F000000, far beyond this small archive.
             b[centralRecordOf(b, "res/bg.png") + 45] = 0x7F;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that damages do not add up.
        std::vector<uint8_t> bytes = makeZip(mixedItems());
        c.damage(bytes);
        expectSameAnswers(bytes);
    }
}

TEST(ZipViewing, LocalExtraFieldsAndCommentsAreReadAsLibzipReadsThem) {
    // A local header whose extra field the central directory lacks moves the
    // data; a comment holding an end record's signature must not be taken
    // for the real one.
    const std::vector<uint8_t> bytes = makeZip(mixedItems(), [](zip_t* archive) {
        const zip_uint8_t extra[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // ZIP_FL_LOCAL keeps the field out of the central directory. With its 4-byte header it
        // puts 16 more bytes before the picture's data, so the data's start has to come from the
        // local header's own lengths.
        zip_file_extra_field_set(archive, 1, 0x7777, ZIP_EXTRA_FIELD_NEW, extra, sizeof extra, ZIP_FL_LOCAL);
        const char comment[] = "PK\x05\x06 not the end of anything";
        // The comment follows the real end record, so a search backwards from the end meets this
        // false signature first. The length leaves out the terminating zero.
        zip_set_archive_comment(archive, comment, sizeof comment - 1);
    });
    Strong<NSData> data = NSData::dataWithBytes(bytes.data(), bytes.size());
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(data);
    ASSERT_NE(archive, nullptr);
    Strong<NSData> picture = archive->extractViewing(1);
    EXPECT_TRUE(inside(picture, data));
    // Being inside the archive is not enough: a start that missed the extra field would be inside
    // too, but with the wrong bytes.
    EXPECT_EQ(picture->view(), kPicture);
    expectSameAnswers(bytes);
}

TEST(ZipViewing, AViewKeepsTheArchiveBytesAlive) {
    const std::vector<uint8_t> bytes = makeZip(mixedItems());
    Strong<NSData> picture;
    {
        Strong<NSData> data = NSData::dataWithBytes(bytes.data(), bytes.size());
        std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(data);
        ASSERT_NE(archive, nullptr);
        // Only `picture` outlives this block; the test's own references to the data and the
        // archive end with it, before the bytes are read below.
        picture = archive->extractViewing(1);
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->view(), kPicture);
}

TEST(ZipViewing, ArchivesOpenedFromFilesAnswerCopies) {
    const std::vector<uint8_t> bytes = makeZip(mixedItems());
    const std::string path = (std::filesystem::temp_directory_path() / "ls-zip-viewing-test.zip").string();
    Strong<NSData> data = NSData::dataWithBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(data->writeToFile(path, true));
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openFile(path);
    ASSERT_NE(archive, nullptr);
    // Only the content is checked here, as the archive was opened from a path and was never given
    // `data` to point into.
    Strong<NSData> picture = archive->extractViewing(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->view(), kPicture);
    std::remove(path.c_str());
}

} // namespace
