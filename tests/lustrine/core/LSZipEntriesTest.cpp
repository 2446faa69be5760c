#include "ZipTestSupport.h"

#include "lustrine/core/LSZipEntries.h"

#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Foundation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ziptest::ZipEntry;
using ZipItem = ZipEntry;

ZipItem dir(std::string name) { return ZipItem{std::move(name), "", ZipEntry::Directory, false}; }
ZipItem stored(std::string name, std::string data) { return ZipItem{std::move(name), std::move(data), ZipEntry::File, false}; }
ZipItem deflated(std::string name, std::string data) { return ZipItem{std::move(name), std::move(data), ZipEntry::File, true}; }

/// An archive built in memory with libzip, entries in the order given.
std::vector<uint8_t> makeZip(const std::vector<ZipItem>& items) { return ziptest::buildZip(items); }

Strong<NSData> nsdata(const std::vector<uint8_t>& bytes) { return NSData::dataWithBytes(bytes.data(), bytes.size()); }
Strong<NSData> zipData(const std::vector<ZipItem>& items) { return nsdata(makeZip(items)); }
std::string str(Arg<const NSData> d) { return d ? std::string(d->view()) : std::string("<nil>"); }

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

/// Rewrites the uncompressed size that the archive declares for its first
/// entry, in the central directory and in the local header alike, so that
/// the archive stays consistent with itself and only the data disagrees.
std::vector<uint8_t> withDeclaredSize(std::vector<uint8_t> bytes, uint32_t size) {
    const size_t eocd = bytes.size() - 22;  // no archive comment
    EXPECT_EQ(read32(bytes, eocd), 0x06054b50u);
    const size_t central = read32(bytes, eocd + 16);
    EXPECT_EQ(read32(bytes, central), 0x02014b50u);
    write32(bytes, central + 24, size);
    const size_t local = read32(bytes, central + 42);
    EXPECT_EQ(read32(bytes, local), 0x04034b50u);
    write32(bytes, local + 22, size);
    return bytes;
}

/// The offset of the first entry's data (stored entries: its bytes as given).
size_t firstEntryDataOffset(const std::vector<uint8_t>& bytes) {
    const size_t nameLength = bytes[26] | bytes[27] << 8;
    const size_t extraLength = bytes[28] | bytes[29] << 8;
    return 30 + nameLength + extraLength;
}

class TempFolder {
public:
    TempFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "ls-zip-XXXXXX").string();
        EXPECT_NE(mkdtemp(templ.data()), nullptr);
        m_path = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = m_path + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::string path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> pngBytes(CGPixel colour) { return CGImageCreatePNGData(CGImageCreateFilled(2, 2, colour)); }

void expectError(const Strong<NSError>& error, NSInteger code, const std::string& message) {
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isDomain(kLSPackageErrorDomain));
    EXPECT_EQ(error->code(), code);
    EXPECT_EQ(error->localizedDescription()->str(), message);
}

// ---------------------------------------------------------------------------

TEST(ZipEntriesNames, FileEntriesInArchiveOrderWithoutDirectories) {
    Strong<NSData> archive = zipData({dir("MyTheme"), stored("MyTheme/theme.json", "{}"), dir("MyTheme/res"),
                                      deflated("MyTheme/res/bg_chat.png", "png"), dir("MyTheme/res/deep/er"),
                                      stored("MyTheme/res/deep/er/bubble_send@3x.png", "b"), stored("readme.txt", "r")});
    Strong<NSArray> names = LSPackageReader::entryNamesInZipData(archive);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->count(), 4u);
    EXPECT_EQ(NSTyped::stringAt(names, 0)->str(), "MyTheme/theme.json");
    EXPECT_EQ(NSTyped::stringAt(names, 1)->str(), "MyTheme/res/bg_chat.png");
    EXPECT_EQ(NSTyped::stringAt(names, 2)->str(), "MyTheme/res/deep/er/bubble_send@3x.png");
    EXPECT_EQ(NSTyped::stringAt(names, 3)->str(), "readme.txt");
}

TEST(ZipEntriesNames, UnreadableBytesGiveAnEmptyList) {
    std::vector<uint8_t> good = makeZip({stored("a.txt", "a")});
    const std::vector<std::pair<const char*, Strong<NSData>>> cases = {
        {"nil", nullptr},
        {"empty", NSData::data()},
        {"text", NSData::dataWithString("not an archive at all")},
        {"truncated", nsdata(std::vector<uint8_t>(good.begin(), good.end() - 10))},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        Strong<NSArray> names = LSPackageReader::entryNamesInZipData(bytes);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->count(), 0u);
    }
}

TEST(ZipEntriesNames, ArchivesWithTooManyEntriesAreNotRead) {
    std::vector<ZipItem> items;
    for (int i = 0; i < 5; ++i) items.push_back(stored("f" + std::to_string(i), "x"));
    Strong<NSData> archive = zipData(items);
    LSZipLimits limits;
    limits.maxEntries = 4;
    EXPECT_EQ(LSPackageReader::entryNamesInZipData(archive, limits)->count(), 0u);
    limits.maxEntries = 5;
    EXPECT_EQ(LSPackageReader::entryNamesInZipData(archive, limits)->count(), 5u);
}

TEST(ZipEntriesExtract, FindsEntriesByWholeNameThenByPathSuffix) {
    Strong<NSData> nested = zipData({dir("MyTheme/"), stored("MyTheme/mytheme.json", "decoy"), deflated("MyTheme/theme.json", "nested"),
                                     stored("Other/theme.json", "second"), stored("MyTheme/res/icons/tab_me.png", "icon")});
    Strong<NSData> top = zipData({stored("theme.json", "top"), stored("Res/BG_Chat.png", "bg")});
    Strong<NSData> decoyOnly = zipData({stored("mytheme.json", "decoy"), stored("a/xtheme.json", "decoy2")});
    struct Case {
        const char* what;
        NSData* archive;
        const char* name;
        const char* expected;  // nullptr: not found
    };
    const std::vector<Case> cases = {
        {"suffix after a folder, first of several, not the decoy", nested, "theme.json", "nested"},
        {"whole path", nested, "Other/theme.json", "second"},
        {"partial path suffix", nested, "res/icons/tab_me.png", "icon"},
        {"suffix match is case-sensitive", nested, "TAB_ME.png", nullptr},
        {"whole name ignores case", top, "THEME.JSON", "top"},
        {"whole path ignores case", top, "res/bg_chat.PNG", "bg"},
        {"no boundary, no match", decoyOnly, "theme.json", nullptr},
        {"a directory is no entry", nested, "MyTheme/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<NSError> error;
        Strong<NSData> bytes = LSPackageReader::extractFromZipData(c.archive, c.name, &error);
        if (c.expected) {
            EXPECT_EQ(str(bytes), c.expected);
            EXPECT_EQ(error, nullptr);
        } else {
            EXPECT_EQ(bytes, nullptr);
            expectError(error, kLSPackageErrorEntryNotFound, std::string("ZIP 中未找到: ") + c.name);
        }
    }
}

TEST(ZipEntriesExtract, ArgumentAndArchiveErrors) {
    std::vector<uint8_t> good = makeZip({deflated("MyTheme/theme.json", std::string(4000, 'j'))});
    struct Case {
        const char* what;
        Strong<NSData> archive;
        const char* name;
        NSInteger code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"nil bytes", nullptr, "theme.json", kLSPackageErrorInvalidArgument, "参数无效"},
        {"empty bytes", NSData::data(), "theme.json", kLSPackageErrorInvalidArgument, "参数无效"},
        {"empty name", nsdata(good), "", kLSPackageErrorInvalidArgument, "参数无效"},
        {"not an archive", NSData::dataWithString("PK\x03\x04 but nothing else"), "theme.json", kLSPackageErrorInvalidZip, "ZIP 数据无效"},
        {"end record cut off", nsdata(std::vector<uint8_t>(good.begin(), good.end() - 1)), "theme.json", kLSPackageErrorInvalidZip, "ZIP 数据无效"},
        {"only the first half", nsdata(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)), "theme.json",
         kLSPackageErrorInvalidZip, "ZIP 数据无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<NSError> error;
        EXPECT_EQ(LSPackageReader::extractFromZipData(c.archive, c.name, &error), nullptr);
        expectError(error, c.code, c.message);
    }
    // Without an error out-parameter the failures are just nil.
    EXPECT_EQ(LSPackageReader::extractFromZipData(NSData::dataWithString("junk"), "theme.json"), nullptr);
}

// Entries whose sizes are out of bounds or whose data contradicts the
// declared size fail as extraction failures, before anything large is made.
TEST(ZipEntriesExtract, SizeCapsAndLyingSizes) {
    const std::string text(1000, 'a');
    std::vector<uint8_t> honest = makeZip({deflated("big.bin", text)});
    std::vector<uint8_t> storedHonest = makeZip({stored("big.bin", text)});
    struct Case {
        const char* what;
        std::vector<uint8_t> archive;
        LSZipStatus status;
    };
    const std::vector<Case> cases = {
        {"huge declared size", withDeclaredSize(honest, 0xFFFFFFF0u), LSZipStatus::TooLarge},
        {"declared smaller than the data", withDeclaredSize(honest, 500), LSZipStatus::SizeMismatch},
        {"declared larger than the data", withDeclaredSize(honest, 2000), LSZipStatus::SizeMismatch},
        {"declared zero", withDeclaredSize(honest, 0), LSZipStatus::SizeMismatch},
        {"stored, declared smaller", withDeclaredSize(storedHonest, 999), LSZipStatus::SizeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<NSError> error;
        EXPECT_EQ(LSPackageReader::extractFromZipData(nsdata(c.archive), "big.bin", &error), nullptr);
        expectError(error, kLSPackageErrorExtractFailed, "解压失败: big.bin");

        std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(nsdata(c.archive));
        ASSERT_NE(archive, nullptr);
        LSZipStatus status = LSZipStatus::Ok;
        EXPECT_EQ(archive->extract(0, kLSZipMaxEntryBytes, &status), nullptr);
        EXPECT_EQ(status, c.status);
    }
    EXPECT_EQ(str(LSPackageReader::extractFromZipData(nsdata(honest), "big.bin")), text);
}

TEST(ZipEntriesExtract, DamagedDataFailsTheChecksum) {
    std::vector<uint8_t> bytes = makeZip({stored("res/bg_chat.png", std::string(64, 'p'))});
    bytes[firstEntryDataOffset(bytes) + 10] ^= 0xFF;
    Strong<NSError> error;
    EXPECT_EQ(LSPackageReader::extractFromZipData(nsdata(bytes), "bg_chat.png", &error), nullptr);
    expectError(error, kLSPackageErrorExtractFailed, "解压失败: bg_chat.png");
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(nsdata(bytes));
    LSZipStatus status = LSZipStatus::Ok;
    EXPECT_EQ(archive->extract(0, kLSZipMaxEntryBytes, &status), nullptr);
    EXPECT_EQ(status, LSZipStatus::Corrupt);
}

// A few kilobytes that inflate past the cap: refused under the default cap
// from the declared size alone, taken out when the caller allows more.
TEST(ZipEntriesExtract, EntryAboveTheCapIsRefused) {
    const std::string zeros(kLSZipMaxEntryBytes + 1024 * 1024, '\0');
    Strong<NSData> archive = zipData({deflated("bomb.bin", zeros), stored("small.txt", "ok")});
    EXPECT_LT(archive->length(), 200u * 1024);

    Strong<NSError> error;
    EXPECT_EQ(LSPackageReader::extractFromZipData(archive, "bomb.bin", &error), nullptr);
    expectError(error, kLSPackageErrorExtractFailed, "解压失败: bomb.bin");

    LSZipLimits roomy;
    roomy.maxEntryBytes = zeros.size();
    Strong<NSData> bytes = LSPackageReader::extractFromZipData(archive, "bomb.bin", nullptr, roomy);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->length(), zeros.size());

    LSZipLimits tight;
    tight.maxEntryBytes = zeros.size() - 1;
    EXPECT_EQ(LSPackageReader::extractFromZipData(archive, "bomb.bin", nullptr, tight), nullptr);
    EXPECT_EQ(str(LSPackageReader::extractFromZipData(archive, "small.txt", nullptr, tight)), "ok");
}

TEST(ZipEntriesEnumerate, HandsOverEntriesWithinTheCaps) {
    Strong<NSData> archive = zipData({stored("a.txt", "aaaa"), dir("d/"), deflated("d/big.bin", std::string(100, 'b')),
                                      stored("c.txt", "cccc"), stored("e.txt", "eeee")});
    struct Case {
        const char* what;
        uint64_t maxEntry;
        uint64_t maxTotal;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"everything", 1000, 1000, {"a.txt", "d/big.bin", "c.txt", "e.txt"}},
        {"too large an entry is skipped", 50, 1000, {"a.txt", "c.txt", "e.txt"}},
        {"the total cap stops the walk", 1000, 110, {"a.txt", "d/big.bin", "c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LSZipLimits limits;
        limits.maxEntryBytes = c.maxEntry;
        limits.maxTotalBytes = c.maxTotal;
        std::vector<std::string> seen;
        NSUInteger handed = LSPackageReader::enumerateFileEntriesInZipData(archive, [&](NSString* name, NSData* bytes) {
            seen.push_back(name->str());
            EXPECT_GT(bytes->length(), 0u);
            return true;
        }, limits);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(handed, c.expected.size());
    }
    std::vector<std::string> seen;
    LSPackageReader::enumerateFileEntriesInZipData(archive, [&](NSString* name, NSData*) {
        seen.push_back(name->str());
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "d/big.bin"}));
    EXPECT_EQ(LSPackageReader::enumerateFileEntriesInZipData(NSData::dataWithString("junk"), [](NSString*, NSData*) { return true; }), 0u);
}

TEST(ZipEntriesArchive, ExtractToFileLeavesNothingBehindOnFailure) {
    TempFolder folder;
    std::vector<uint8_t> good = makeZip({deflated("res/bg.png", std::string(3000, 'g'))});
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openData(nsdata(good));
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->entryCount(), 1u);
    std::optional<LSZipEntryInfo> info = archive->entryAt(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "res/bg.png");
    EXPECT_EQ(info->size, 3000u);
    EXPECT_LT(info->compressedSize, 3000u);
    EXPECT_FALSE(archive->entryAt(1));

    EXPECT_EQ(archive->extractToFile(0, folder.path("bg.png")), LSZipStatus::Ok);
    std::ifstream in(folder.path("bg.png"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(3000, 'g'));

    EXPECT_EQ(archive->extractToFile(0, folder.path("capped.png"), 2999), LSZipStatus::TooLarge);
    EXPECT_FALSE(std::filesystem::exists(folder.path("capped.png")));

    std::unique_ptr<LSZipArchive> lying = LSZipArchive::openData(nsdata(withDeclaredSize(good, 2000)));
    EXPECT_EQ(lying->extractToFile(0, folder.path("lying.png")), LSZipStatus::SizeMismatch);
    EXPECT_FALSE(std::filesystem::exists(folder.path("lying.png")));

    EXPECT_EQ(archive->extractToFile(0, folder.path("no/such/folder/x.png")), LSZipStatus::WriteFailed);
}

TEST(ZipEntriesArchive, OpensFromAFile) {
    TempFolder folder;
    const std::string path = folder.file("pack.zip", makeZip({dir("T/"), stored("T/theme.json", "{}")}));
    std::unique_ptr<LSZipArchive> archive = LSZipArchive::openFile(path);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->entryCount(), 2u);
    EXPECT_TRUE(archive->entryAt(0)->isDirectory);
    EXPECT_EQ(archive->locate("t/THEME.json"), std::optional<uint64_t>(1));
    EXPECT_EQ(archive->locate("T/"), std::nullopt);
    EXPECT_EQ(LSZipArchive::openFile(folder.path("missing.zip")), nullptr);
    EXPECT_EQ(LSZipArchive::openFile(folder.file("text.zip", bytesOf("hello"))), nullptr);
    EXPECT_EQ(LSZipArchive::openFile(""), nullptr);
}

TEST(ZipEntriesPackage, ResourcesAndArchiveBytesFromStoredPackages) {
    TempFolder folder;
    std::vector<uint8_t> package = makeZip({stored("Sea/theme.json", "{\"name\":\"Sea\"}"), deflated("Sea/res/bg_home.png", "home")});
    const std::string lsx = folder.file("theme.lsx", package);
    const std::string text = folder.file("text.lsx", bytesOf("plain text"));

    EXPECT_EQ(str(LSPackageReader::resourceFromPackage(lsx, "sea", "res/bg_home.png")), "home");
    EXPECT_EQ(str(LSPackageReader::resourceFromPackage(lsx, "sea", "theme.json")), "{\"name\":\"Sea\"}");
    Strong<NSData> archive = LSPackageReader::zipDataForPackage(lsx, "sea");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->vector(), package);

    struct Case {
        const char* what;
        std::string path;
        const char* entry;
        NSInteger code;
    };
    const std::vector<Case> cases = {
        {"missing entry", lsx, "bg_chat.png", kLSPackageErrorEntryNotFound},
        {"missing package", folder.path("none.lsx"), "theme.json", kLSPackageErrorUnreadable},
        {"a folder", folder.path(""), "theme.json", kLSPackageErrorUnreadable},
        {"not an archive", text, "theme.json", kLSPackageErrorInvalidZip},
        {"empty path", "", "theme.json", kLSPackageErrorInvalidArgument},
        {"empty entry", lsx, "", kLSPackageErrorInvalidArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<NSError> error;
        EXPECT_EQ(LSPackageReader::resourceFromPackage(c.path, "sea", c.entry, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->isDomain(kLSPackageErrorDomain));
        EXPECT_EQ(error->code(), c.code);
    }
    for (const auto& [path, code] : std::vector<std::pair<std::string, NSInteger>>{
             {folder.path("none.lsx"), kLSPackageErrorUnreadable}, {text, kLSPackageErrorInvalidZip}, {"", kLSPackageErrorInvalidArgument}}) {
        SCOPED_TRACE(path);
        Strong<NSError> error;
        EXPECT_EQ(LSPackageReader::zipDataForPackage(path, "sea", &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), code);
    }
}

TEST(ZipEntriesPackage, AccessoryPictures) {
    TempFolder folder;
    const std::vector<uint8_t> red = pngBytes({255, 0, 0, 255});
    const std::vector<uint8_t> blue = pngBytes({0, 0, 255, 255});
    const std::string redString(red.begin(), red.end()), blueString(blue.begin(), blue.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const std::vector<uint8_t>* expected;  // nullptr: no picture
    };
    const std::vector<Case> cases = {
        {"a picture file", red, &red},
        {"archive: the entry named after the id", makeZip({stored("other.png", redString), stored("frame/ACC_1.png", blueString)}), &blue},
        {"archive: otherwise the first picture", makeZip({stored("notes.txt", "n"), stored("x/pic.png", redString), stored("y.png", blueString)}), &red},
        {"archive: a picture name with no picture in it", makeZip({stored("acc_1.png", "not really")}), nullptr},
        {"archive without pictures", makeZip({stored("readme.txt", "hi")}), nullptr},
        {"neither", bytesOf("GIF89a? no"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("acc_1.lsa", c.file);
        Strong<NSError> error;
        Strong<NSData> bytes = LSPackageReader::contentsOfAccessoryPackage(path, "acc_1", &error);
        if (c.expected) {
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(bytes->vector(), *c.expected);
        } else {
            EXPECT_EQ(bytes, nullptr);
            expectError(error, kLSPackageErrorNotAnImage, "配饰不是图片");
        }
    }
    Strong<NSError> error;
    EXPECT_EQ(LSPackageReader::contentsOfAccessoryPackage(folder.path("gone.lsa"), "gone", &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), kLSPackageErrorUnreadable);
}

TEST(ZipEntriesErrors, PackageErrorDefaultsItsMessage) {
    for (NSStringArg message : {NSStringArg(nullptr), NSStringArg("")}) {
        Strong<NSError> error = LSPackageError(-99, message);
        EXPECT_TRUE(error->isDomain("com.lustrine.decrypt"));
        EXPECT_EQ(error->code(), -99);
        EXPECT_EQ(error->localizedDescription()->str(), "解密失败");
    }
    EXPECT_EQ(LSPackageError(-12, "缺少")->localizedDescription()->str(), "缺少");
}

} // namespace
