// The system's reader of launch snapshots (host/launcher) over files that the
// extension's own encoder wrote: what the extension writes is what the
// system shows, and a damaged file is refused with a reason.

#include "host/launcher/HostLaunchSnapshot.h"
#include "lustrine/launch/LSLaunchSnapshot.h"
#include "SnapshotTestSupport.h"

#include "platform/coregraphics/CGImage.h"
#include "platform/uikit/UIImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace snapshot_test;

namespace fs = std::filesystem;

namespace {

// Odd sizes, so that the last block column and row are partly outside the picture.
constexpr uint32_t kWidth = 61;
constexpr uint32_t kHeight = 37;

/// The extension's container of `picture` at its own size, pixel for pixel.
std::vector<uint8_t> EncodedSnapshot(const Pixels& picture) {
    Strong<UIImage> image =
        UIImage::imageWithCGImage(CGImageCreateWithRGBA(picture.width, picture.height, picture.bytes.data()), 1,
                                  UIImageOrientationUp);
    Strong<NSData> file = LSEncodeSnapshotWithPixelSize(image.get(), picture.width, picture.height);
    if (!file) return {};
    return {file->bytes(), file->bytes() + file->length()};
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

class SnapshotReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_picture = SmoothPicture(kWidth, kHeight);
        m_file = EncodedSnapshot(m_picture);
        ASSERT_GT(m_file.size(), kLSSnapshotContainerOverhead);
    }

    Pixels m_picture;
    std::vector<uint8_t> m_file;
};

TEST_F(SnapshotReaderTest, ShowsThePictureTheExtensionEncoded) {
    char folder[] = "/tmp/snapshot-reader-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/shot@3x.ktx";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(m_file.data()), std::streamsize(m_file.size()));

    HostLaunchBitmap bitmap;
    std::string error;
    const bool read = HostReadLaunchSnapshot(path, &bitmap, &error);
    fs::remove_all(folder);
    ASSERT_TRUE(read) << error;

    ASSERT_EQ(bitmap.width, kWidth);
    ASSERT_EQ(bitmap.height, kHeight);
    ASSERT_EQ(bitmap.rgba.size(), size_t(kWidth) * kHeight * 4);
    EXPECT_EQ(CountNonOpaque(bitmap.rgba), 0u);
    // A picture upside down or shifted by a block would fall far below this.
    EXPECT_GT(PsnrRGB(bitmap.rgba.data(), m_picture.bytes.data(), size_t(kWidth) * kHeight), 36.0);
    int worst = 0;
    for (size_t i = 0; i < bitmap.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        worst = std::max(worst, std::abs(int(bitmap.rgba[i]) - int(m_picture.bytes[i])));
    }
    EXPECT_LE(worst, 16) << "largest difference of one colour byte";
}

TEST_F(SnapshotReaderTest, EveryTruncationFailsWithAReason) {
    for (size_t length = 0; length < m_file.size(); ++length) {
        HostLaunchBitmap bitmap;
        std::string error;
        ASSERT_FALSE(HostDecodeLaunchSnapshot(m_file.data(), length, &bitmap, &error)) << "cut at " << length;
        EXPECT_FALSE(error.empty()) << "cut at " << length;
        EXPECT_EQ(bitmap.width, 0u) << "cut at " << length;
        EXPECT_TRUE(bitmap.rgba.empty()) << "cut at " << length;
    }
    // Where the cut falls decides the reason.
    for (size_t length : {size_t(0), size_t(5), size_t(60), size_t(200), m_file.size() - 20, m_file.size() - 1}) {
        std::string error;
        HostDecodeLaunchSnapshot(m_file.data(), length, nullptr, &error);
        EXPECT_TRUE(error.find("truncated") != std::string::npos || error.find("too short") != std::string::npos)
            << "cut at " << length << ": " << error;
    }
}

TEST_F(SnapshotReaderTest, DamagedFilesFailWithTheirFault) {
    const size_t stream = kLSSnapshotStreamOffset;
    const size_t end = m_file.size() - 8;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"signature", [](auto& f) { f[1] = 'B'; }, "signature"},
        {"head tag", [](auto& f) { f[12] = 'h'; }, "not the head"},
        {"head of 80 bytes",
         [](auto& f) {
             f.erase(f.begin() + 96, f.begin() + 100);
             PutWord(f, 8, 80);
         },
         "not 84"},
        {"texture format", [](auto& f) { PutWord(f, 16 + 4 * 4, 0x93B7); }, "not ASTC 4x4"},
        {"zero width", [](auto& f) { PutWord(f, 16 + 4 * 6, 0); }, "impossible size"},
        {"huge height", [](auto& f) { PutWord(f, 16 + 4 * 7, 1u << 30); }, "impossible size"},
        {"taller than the blocks", [](auto& f) { PutWord(f, 16 + 4 * 7, kHeight + 4); }, "does not decode"},
        {"stream length", [=](auto& f) { PutWord(f, stream - 4, WordAt(f.data(), stream - 4) - 1); }, "says"},
        {"stream magic", [=](auto& f) { f[stream] = 'x'; }, "does not decode"},
        {"stream cut short inside its chunk",
         [=](auto& f) {
             const uint32_t n = WordAt(f.data(), stream - 4) - 8;
             f.erase(f.begin() + stream + n, f.begin() + end);
             PutWord(f, stream - 12, n + 4);
             PutWord(f, stream - 4, n);
         },
         "does not decode"},
        {"no compressed chunk", [=](auto& f) { f[stream - 8] = 'X'; }, "no compressed chunk"},
        {"bytes after the end", [](auto& f) { f.push_back(0); }, "follow the end chunk"},
        {"end chunk with a body", [=](auto& f) { PutWord(f, end, 4); f.insert(f.end(), 4, 0); }, "end chunk has a body"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = m_file;
        c.damage(file);
        HostLaunchBitmap bitmap;
        std::string error;
        EXPECT_FALSE(HostDecodeLaunchSnapshot(file.data(), file.size(), &bitmap, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(bitmap.rgba.empty()) << c.name;
    }
}

TEST(SnapshotReaderFilesTest, ListsTheSnapshotsOfEachSceneGroup) {
    char root[] = "/tmp/snapshot-files-XXXXXX";
    ASSERT_NE(mkdtemp(root), nullptr);
    EXPECT_TRUE(HostLaunchSnapshotFiles(root).empty());

    const fs::path snapshots = HostLaunchSnapshotsFolder(root);
    const fs::path group = snapshots / "com.tencent.xin - {DEFAULT GROUP}";
    fs::create_directories(group / "downscaled");
    fs::create_directories(snapshots / "sceneID:com.tencent.xin-default");
    for (const fs::path& file : {group / "B@3x.ktx", group / "A@3x.ktx", group / "A@3x.ktx.downscaled.ktx",
                                 group / "downscaled" / "C@3x.ktx", group / "notes.txt",
                                 snapshots / "loose@3x.ktx", snapshots / "sceneID:com.tencent.xin-default" / "D@3x.ktx"})
        std::ofstream(file) << "x";

    const std::vector<std::string> expected = {(group / "A@3x.ktx").string(), (group / "B@3x.ktx").string(),
                                               (snapshots / "sceneID:com.tencent.xin-default" / "D@3x.ktx").string()};
    EXPECT_EQ(HostLaunchSnapshotFiles(root), expected);
    fs::remove_all(root);
}

} // namespace
