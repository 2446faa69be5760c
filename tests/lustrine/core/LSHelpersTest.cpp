/*
 * Exercises the LS helper functions for storage paths, colours, folders, theme previews, cached
 * images, file names, image trimming and the responder chain. Most tests run on a fixture that
 * gives them a container folder of their own, in which they write small files and pictures and
 * then compare what the helpers answer. Tables of inputs and results carry most of the edge cases,
 * with a trace naming the failing row. Where a helper may hand back an existing object, the tests
 * compare pointers rather than contents, and the cache tests change or delete files on disk to
 * tell a kept picture from a newly decoded one.
 */
#include "lustrine/core/LSHelpers.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The container is made anew in SetUp, so files written by one test are not met by the next. The
// fixture owns it for the length of the test.
class LSHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_container = std::make_unique<FreshContainer>("ls-helpers");
        m_root = m_container->root();
    }

    std::string path(const std::string& rel) const { return m_root + "/" + rel; }
    // Writes one byte; the tests using it care only that a regular file exists there.
    static void touch(const std::string& p) { std::ofstream(p) << "x"; }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The picture is 3
    // by 2 pixels of one colour, which lets a test recognise it by width and by any single pixel.
    static void writePNG(const std::string& p, CGPixel colour) {
        Strong<UIImage> image = UIImage::imageWithCGImage(CGImageCreateFilled(3, 2, colour));
        ASSERT_TRUE(UIImagePNGRepresentation(image)->writeToFile(p, true));
    }

    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
};

// ---------------------------------------------------------------------------
// Paths

TEST_F(LSHelpersTest, StorageLayoutUnderDocuments) {
    const std::string docs = m_root + "/Documents";
    EXPECT_EQ(LSDocumentsPath()->str(), docs);
    // Each row pairs a path function, held as a plain function pointer, with the path expected
    // below Documents.
    struct Case {
        Strong<NSString> (*fn)();
        const char* rel;
    };
    const Case cases[] = {
        {LSThemesPath, "Lustrine/Themes"},
        {LSInstalledThemesPath, "Lustrine/Themes/installed"},
        {LSThemeTempPath, "Lustrine/Themes/temp"},
        {LSActiveThemeIdPath, "Lustrine/Themes/.active_theme_id"},
        {LSPluginEnabledBackupPath, "Lustrine/Themes/.plugin_enabled"},
        {LSBeautifyPath, "Lustrine/Beautify"},
        {LSAvatarAssetsPath, "Lustrine/Beautify/AvatarAssets"},
        {LSScreenshotAssetsPath, "Lustrine/Beautify/ScreenshotAssets"},
        {LSBannerAssetsPath, "Lustrine/Beautify/BannerAssets"},
        {LSNameplatesPath, "Lustrine/Beautify/Nameplates"},
        {LSNavAvatarPath, "Lustrine/Beautify/NavAvatar"},
        {LSMaterialsPath, "Lustrine/Beautify/NavAvatar/materials"},
        {LSSelfAvatarPath, "Lustrine/Beautify/NavAvatar/self_avatar.png"},
        {LSContactsPlistPath, "Lustrine/Beautify/NavAvatar/contacts.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        EXPECT_EQ(c.fn()->str(), docs + "/" + c.rel);
    }
    // Asking for a path creates nothing.
    EXPECT_FALSE(std::filesystem::exists(docs + "/Lustrine"));
}

// The container root moves while the first answer is already held. The old path must still come
// back after the move, and the new one only after the reset, so code that switches containers has
// to reset the path as well.
TEST_F(LSHelpersTest, DocumentsPathIsKeptUntilReset) {
    const std::string first = LSDocumentsPath()->str();
    std::string other = path("second");
    std::filesystem::create_directories(other);
    LSPlatformSetContainerRoot(other);
    EXPECT_EQ(LSDocumentsPath()->str(), first);
    LSResetDocumentsPathForTesting();
    EXPECT_EQ(LSDocumentsPath()->str(), other + "/Documents");
}

// ---------------------------------------------------------------------------
// Colours

struct RGBA {
    int r, g, b, a;
    // Compares all four bytes, alpha included, so a colour with the right RGB but wrong opacity
    // fails.
    bool operator==(const RGBA&) const = default;
};

// Lets gtest print the four numbers when a comparison fails.
std::ostream& operator<<(std::ostream& os, const RGBA& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

RGBA bytesOf(UIColor* colour) {
    CGFloat r = 0, g = 0, b = 0, a = 0;
    EXPECT_TRUE(colour->getRed(&r, &g, &b, &a));
    // Rounds to the nearest byte, so an alpha read from hex 80 comes back as 128 even if the
    // stored fraction is slightly off.
    return {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)), int(std::lround(a * 255))};
}

TEST_F(LSHelpersTest, ColorFromHexParsesSixAndEightDigitsAndFallsBackToBlue) {
    const std::optional<RGBA> blue;  // the system blue
    struct Case {
        const char* hex;  // null: nil
        std::optional<RGBA> expected;
    };
    // Marks are dropped wherever they stand, and then the length decides: six characters give an
    // opaque colour, eight carry alpha last, and other lengths fall back. "FF 000" has six
    // characters, but the scan reads only FF, giving 0x0000FF, which is blue 255. "GG0000" reads
    // nothing and gives opaque black, while "ZZ000000" has eight characters and so gets alpha 0
    // too.
    const Case cases[] = {
        {"FF0000", RGBA{255, 0, 0, 255}},
        {"#FF0000", RGBA{255, 0, 0, 255}},
        {"ff0000", RGBA{255, 0, 0, 255}},
        {"#aBcDeF", RGBA{0xAB, 0xCD, 0xEF, 255}},
        {"FF000080", RGBA{255, 0, 0, 128}},
        {"#00FF0000", RGBA{0, 255, 0, 0}},
        {"##FF0000", RGBA{255, 0, 0, 255}},
        {"12#34#56", RGBA{0x12, 0x34, 0x56, 255}},
        // The scan stops at the first non-digit; what it read is right-aligned.
        {"FF 000", RGBA{0, 0, 0xFF, 255}},
        {"GG0000", RGBA{0, 0, 0, 255}},
        {"ZZ000000", RGBA{0, 0, 0, 0}},
        {"", blue},
        {nullptr, blue},
        {"F00", blue},
        {"#", blue},
        {"FF0000F", blue},
        {" FF0000", blue},
        {"FF0000FF00", blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex ? c.hex : "(nil)");
        Strong<UIColor> colour = LSColorFromHex(c.hex);
        ASSERT_NE(colour, nullptr);
        // The fallback is checked by identity with the shared system blue, so a parsed colour that
        // merely looks the same would not pass.
        if (c.expected) EXPECT_EQ(bytesOf(colour), *c.expected);
        else EXPECT_EQ(colour.get(), UIColor::systemBlueColor());
    }
}

TEST_F(LSHelpersTest, HexFromColorWritesTruncatedClampedRGB) {
    struct Case {
        Strong<UIColor> colour;
        const char* expected;
    };
    // Components are cut, not rounded: 0.5 * 255 is 127.5 and gives 7F, 0.999 * 255 is 254.7 and
    // gives FE, and 0.004 * 255 is 1.02 and gives 01. Alpha is not written. Values out of range
    // end at 00 or FF, and NaN gives 00.
    const Case cases[] = {
        {nullptr, "#000000"},
        {UIColor::whiteColor(), "#FFFFFF"},
        {UIColor::blackColor(), "#000000"},
        {UIColor::colorWithWhite(0.5, 1), "#7F7F7F"},
        {UIColor::colorWithRed(1, 0, 0, 0.25), "#FF0000"},
        {UIColor::colorWithRed(0.999, 0.004, 0.5, 1), "#FE017F"},
        // Extended-range components are held to a byte, never three digits
        // or a negative number.
        {UIColor::extendedRangeColorForTesting(1.5, -0.2, 0.5, 1), "#FF007F"},
        {UIColor::extendedRangeColorForTesting(300, -300, 1.0001, 1), "#FF00FF"},
        {UIColor::extendedRangeColorForTesting(-0.001, 1.0, 1e300, 1), "#00FFFF"},
        {UIColor::extendedRangeColorForTesting(NAN, 0.5, 0, 1), "#007F00"},
        // Without RGB components there is nothing to write.
        {UIColor::colorWithPatternImage(UIImage::imageWithCGImage(CGImageCreateFilled(1, 1, CGPixel{9, 9, 9, 255}))),
         "#000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LSHexFromColor(c.colour)->str(), c.expected);
    }
}

// Because the writer truncates, a component that came back a hair below its whole byte would lose
// one step, 12 turning into 11. Low, middle and high bytes are tried for that reason.
TEST_F(LSHelpersTest, HexFromColorRoundTripsThroughLSColorFromHex) {
    for (const char* hex : {"#000000", "#FFFFFF", "#12AB9C", "#010203", "#FEFDFC"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(LSHexFromColor(LSColorFromHex(hex))->str(), hex);
    }
}

TEST_F(LSHelpersTest, TrimmedStringTrimsBlanksAndLineEnds) {
    EXPECT_EQ(LSTrimmedString(nullptr)->str(), "");
    EXPECT_EQ(LSTrimmedString("")->str(), "");
    EXPECT_EQ(LSTrimmedString(" \t\r\n")->str(), "");
    EXPECT_EQ(LSTrimmedString("\n  a b\t \n")->str(), "a b");
    // U+3000 is the ideographic space, three bytes in UTF-8, so trimming by single ASCII
    // characters would leave it in place.
    EXPECT_EQ(LSTrimmedString("\u3000主题\u3000")->str(), "主题");
}

// ---------------------------------------------------------------------------
// Folders

TEST_F(LSHelpersTest, EnsureDirectoryEmptyPathFailsWith1001) {
    // An empty and a nil path are refused alike, with the same domain, code and message.
    for (NSStringArg empty : {NSStringArg(""), NSStringArg(nullptr)}) {
        Strong<NSError> error;
        EXPECT_FALSE(LSEnsureDirectory(empty, &error));
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->isDomain("com.lustrine"));
        EXPECT_EQ(error->code(), 1001);
        EXPECT_EQ(error->localizedDescription()->str(), "路径为空");
        // The error argument may be left out, and the call still answers false.
        EXPECT_FALSE(LSEnsureDirectory(empty));
    }
}

TEST_F(LSHelpersTest, EnsureDirectoryOnAFileFailsWithItsOwnError) {
    touch(path("file"));
    Strong<NSError> error;
    EXPECT_FALSE(LSEnsureDirectory(path("file"), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isDomain(kLSErrorDomain));
    EXPECT_EQ(error->code(), kLSErrorPathIsFile);
    // Kept apart from the empty-path code, so a caller can tell the two failures from each other.
    EXPECT_NE(error->code(), 1001);
    EXPECT_EQ(error->localizedDescription()->str(), "路径已存在且不是文件夹");
    // The file in the way must survive the failed call.
    EXPECT_TRUE(std::filesystem::is_regular_file(path("file")));
    EXPECT_FALSE(LSEnsureDirectory(path("file")));
}

// Success leaves the error untouched at nil, both when the folders are made and when they already
// exist. The last call names an intermediate folder that the first one had to create.
TEST_F(LSHelpersTest, EnsureDirectoryCreatesIntermediatesAndAcceptsExisting) {
    Strong<NSError> error;
    EXPECT_TRUE(LSEnsureDirectory(path("a/b/c"), &error));
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(path("a/b/c")));
    EXPECT_TRUE(LSEnsureDirectory(path("a/b/c"), &error));
    EXPECT_TRUE(LSEnsureDirectory(path("a"), &error));
    EXPECT_EQ(error, nullptr);
}

TEST_F(LSHelpersTest, EnsureDirectoryBelowAFileReportsTheFileSystemError) {
    touch(path("file"));
    Strong<NSError> error;
    // The path itself does not exist, but its parent is a file, so creation is tried and fails.
    // That error belongs to the file system and does not carry the helper's own domain.
    EXPECT_FALSE(LSEnsureDirectory(path("file/sub"), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isDomain(kLSErrorDomain));
}

// ---------------------------------------------------------------------------
// Preview files

TEST_F(LSHelpersTest, ThemePreviewFileTakesTheFirstCandidatePresent) {
    struct Case {
        std::vector<const char*> present;
        const char* expected;  // null: none
    };
    // Read together, the rows fix the order of preference: preview.png, preview.jpg, cover.png,
    // cover.jpg. The order in which files are created plays no part, and other spellings or
    // extensions such as .jpeg do not count.
    const Case cases[] = {
        {{}, nullptr},
        {{"cover.jpg"}, "cover.jpg"},
        {{"cover.jpg", "cover.png"}, "cover.png"},
        {{"cover.png", "preview.jpg"}, "preview.jpg"},
        {{"preview.jpg", "preview.png", "cover.png"}, "preview.png"},
        {{"PREVIEW.PNG", "preview.gif", "preview.jpeg"}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row gets a numbered folder, so files of an earlier row cannot answer for a later
        // one.
        std::string folder = path("theme" + std::to_string(n++));
        std::filesystem::create_directories(folder);
        for (const char* name : c.present) touch(folder + "/" + name);
        SCOPED_TRACE(folder);
        Strong<NSString> found = LSThemePreviewFile(folder);
        if (c.expected) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->str(), folder + "/" + c.expected);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST_F(LSHelpersTest, ThemePreviewFileEdgeCases) {
    EXPECT_EQ(LSThemePreviewFile(""), nullptr);
    EXPECT_EQ(LSThemePreviewFile(nullptr), nullptr);
    EXPECT_EQ(LSThemePreviewFile(path("missing")), nullptr);
    // Existence is all that counts: a folder of that name is found too.
    std::filesystem::create_directories(path("theme/preview.png"));
    ASSERT_NE(LSThemePreviewFile(path("theme")), nullptr);
    EXPECT_EQ(LSThemePreviewFile(path("theme"))->str(), path("theme/preview.png"));
}

// ---------------------------------------------------------------------------
// Image cache

TEST_F(LSHelpersTest, CachedImageIsDecodedOnceAndKeptUntilEvicted) {
    const std::string file = path("pic.png");
    writePNG(file, CGPixel{0, 0, 255, 255});
    Strong<UIImage> first = LSCachedImageAtPath(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size().width, 3);
    // The same pointer shows that the second call took the kept picture instead of decoding the
    // file again.
    EXPECT_EQ(LSCachedImageAtPath(file), first.get());

    // A change on disk is not noticed until the entry goes.
    writePNG(file, CGPixel{255, 0, 0, 255});
    EXPECT_EQ(LSCachedImageAtPath(file), first.get());
    LSEvictCachedImage(file);
    Strong<UIImage> second = LSCachedImageAtPath(file);
    ASSERT_NE(second, nullptr);
    // The first picture is still held here, so its address cannot be reused and a different
    // pointer really means a new decode. The red pixel then proves that the new file was read.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(CGImageGetPixel(second->CGImage(), 0, 0), (CGPixel{255, 0, 0, 255}));

    // With the file gone, only the cache can still answer. Once it is cleared, the same call has
    // nothing left to read and gives nil.
    std::filesystem::remove(file);
    EXPECT_NE(LSCachedImageAtPath(file), nullptr);
    LSClearImageCache();
    EXPECT_EQ(LSCachedImageAtPath(file), nullptr);
}

// The path is asked for before the file exists and again after it is written. If the first miss
// were stored, the second call would still answer nil.
TEST_F(LSHelpersTest, CachedImageFailuresAreNotRemembered) {
    const std::string file = path("later.png");
    EXPECT_EQ(LSCachedImageAtPath(file), nullptr);
    std::ofstream(path("broken.png")) << "not a picture";
    EXPECT_EQ(LSCachedImageAtPath(path("broken.png")), nullptr);
    writePNG(file, CGPixel{0, 255, 0, 255});
    EXPECT_NE(LSCachedImageAtPath(file), nullptr);
    EXPECT_EQ(LSCachedImageAtPath(""), nullptr);
    EXPECT_EQ(LSCachedImageAtPath(nullptr), nullptr);
    // Evicting an empty or nil path has to be harmless, as these calls carry no other check.
    LSEvictCachedImage("");
    LSEvictCachedImage(nullptr);
}

TEST_F(LSHelpersTest, CachedImageHoldsAtMostEightyPictures) {
    writePNG(path("0.png"), CGPixel{0, 0, 0, 255});
    Strong<UIImage> oldest = LSCachedImageAtPath(path("0.png"));
    // Numbers 0 to 80 make 81 pictures, one more than the cache holds. Number 0 is not asked for
    // again in the loop, so it stays the least recently used.
    for (int i = 1; i <= 80; ++i) {
        writePNG(path(std::to_string(i) + ".png"), CGPixel{0, 0, 0, 255});
        ASSERT_NE(LSCachedImageAtPath(path(std::to_string(i) + ".png")), nullptr);
    }
    // The 81st picture pushed out the least recently used one.
    std::filesystem::remove(path("0.png"));
    // Both files are deleted, so a picture that is still returned can only come from the cache.
    // The strong reference to the first one shows that holding a picture elsewhere does not keep
    // its entry.
    std::filesystem::remove(path("80.png"));
    EXPECT_EQ(LSCachedImageAtPath(path("0.png")), nullptr);
    EXPECT_NE(LSCachedImageAtPath(path("80.png")), nullptr);
}

// ---------------------------------------------------------------------------
// File names

TEST_F(LSHelpersTest, SanitizedFileNameReplacesForbiddenCharactersAndLeadingDots) {
    struct Case {
        std::string input;
        const char* expected;  // null: nil
    };
    // The steps run in order: trim blanks, drop leading dots, trim again. ". . x" therefore loses
    // its first dot and the blank after it but keeps the second dot, and "\t. name" ends as
    // "name". Dots at the end stay. A name with nothing left gives nil. The row with an embedded
    // zero byte passes its length of 12, since a plain literal would end there; its ten forbidden
    // characters become ten underscores.
    const Case cases[] = {
        {"theme", "theme"},
        {"  my/theme:v2 \n", "my_theme_v2"},
        {std::string("a/:\\*?\"<>|\0b", 12), "a__________b"},
        {"..hidden", "hidden"},
        {"a.b.", "a.b."},
        {". . x", ". x"},
        {"\t. name", "name"},
        {"微信/主题", "微信_主题"},
        {"...", nullptr},
        {"   ", nullptr},
        {" . ", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Strong<NSString> result = LSSanitizedFileName(c.input);
        if (c.expected) {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->str(), c.expected);
        } else {
            EXPECT_EQ(result, nullptr);
        }
    }
    EXPECT_EQ(LSSanitizedFileName(nullptr), nullptr);
}

// Needs no container, since /a/b is only text to join to and does not have to exist. Names holding
// a slash are refused even at the end, and so are "." and "..", which would lead to the folder
// itself or its parent. "..hidden" is an ordinary name and passes.
TEST(LSHelpers, APathInAFolderTakesOnlyOnePlainComponent) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"frame.png", "/a/b/frame.png"}, {"two words.png", "/a/b/two words.png"}, {"..hidden", "/a/b/..hidden"},
        {"", nullptr},      {".", nullptr},   {"..", nullptr},           {"../x.png", nullptr},
        {"sub/x.png", nullptr}, {"/etc/x.png", nullptr}, {"x.png/", nullptr},
    };
    for (const Case& c : cases) {
        Strong<NSString> path = LSPathInFolder("/a/b", c.name);
        if (c.expected) {
            ASSERT_NE(path, nullptr) << c.name;
            EXPECT_EQ(path->str(), c.expected);
        } else {
            EXPECT_EQ(path, nullptr) << c.name;
        }
    }
    // The explicit length of 6 carries the zero byte into the call. Passed as a C string, the name
    // would end after "x" and be accepted.
    EXPECT_EQ(LSPathInFolder("/a/b", std::string_view("x\0.png", 6)), nullptr);
    EXPECT_EQ(LSPathInFolder("/a/b", nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Trimming transparent edges

/// An image from rows of straight RGBA pixels, `.` transparent and `#` the
/// given colour, optionally marked as having no alpha.
CGImageRef imageFromPicture(const std::vector<std::string>& rows, CGPixel ink, CGPixel paper = {0, 0, 0, 0},
                            bool opaque = false) {
    // The width comes from the first row, so there must be at least one row and all rows must be
    // equally long, or the pixel data would not fit the size.
    const size_t w = rows[0].size(), h = rows.size();
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows) {
        for (char c : row) {
            CGPixel p = c == '#' ? ink : paper;
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    }
    CGImageRef image = CGImageCreateWithRGBA(w, h, rgba.data());
    // In the opaque form the paper colour plays the part of a border, as transparency can no
    // longer mark it.
    return opaque ? CGImageCreateCopyWithAlphaInfo(image, kCGImageAlphaNoneSkipLast) : image;
}

TEST_F(LSHelpersTest, TrimTransparentEdgesNothingToCutAnswersTheSameImage) {
    EXPECT_EQ(LSTrimTransparentEdges(nullptr), nullptr);
    Strong<UIImage> empty = objc::make<UIImage>();
    EXPECT_EQ(LSTrimTransparentEdges(empty), empty.get());
    // No pixel is drawn, so there are no bounds to cut to, and the original comes back instead of
    // an empty picture.
    Strong<UIImage> clear = UIImage::imageWithCGImage(imageFromPicture({"...", "...", "..."}, {}));
    EXPECT_EQ(LSTrimTransparentEdges(clear), clear.get());
    // Alpha below 10 is not content.
    Strong<UIImage> faint = UIImage::imageWithCGImage(imageFromPicture({"...", ".#.", "..."}, {255, 255, 255, 9}));
    EXPECT_EQ(LSTrimTransparentEdges(faint), faint.get());
}

TEST_F(LSHelpersTest, TrimTransparentEdgesCutsToTheVisiblePixelsKeepingScaleAndOrientation) {
    // Alpha 10 is the lowest that counts as visible. The two marks stand at column 2, row 1 and
    // column 4, row 2, so the cut spans columns 2 to 4 and rows 1 to 2, which is 3 by 2 pixels.
    CGImageRef cg = imageFromPicture({"......", "..#...", "....#.", "......"}, {0, 200, 0, 10});
    // The size checks use stored pixels, so the rotated orientation must not swap width and
    // height, nor may the scale of 2 halve them.
    Strong<UIImage> image = UIImage::imageWithCGImage(cg, 2, UIImageOrientationRight);
    Strong<UIImage> trimmed = LSTrimTransparentEdges(image);
    ASSERT_NE(trimmed.get(), image.get());
    EXPECT_EQ(CGImageGetWidth(trimmed->CGImage()), 3u);
    EXPECT_EQ(CGImageGetHeight(trimmed->CGImage()), 2u);
    EXPECT_EQ(trimmed->scale(), 2);
    EXPECT_EQ(trimmed->imageOrientation(), UIImageOrientationRight);
    // The two marks now sit in opposite corners, and the gap between them stays transparent. This
    // shows that the cut took the right region and not just the right size.
    EXPECT_EQ(CGImageGetPixel(trimmed->CGImage(), 0, 0).a, 10);
    EXPECT_EQ(CGImageGetPixel(trimmed->CGImage(), 2, 1).a, 10);
    EXPECT_EQ(CGImageGetPixel(trimmed->CGImage(), 1, 0).a, 0);
}

TEST_F(LSHelpersTest, TrimTransparentEdgesOpaqueImageLosesItsUniformBorder) {
    struct Case {
        CGPixel border, inner;
        size_t width, height;  // of the result
    };
    // Without alpha the corner pixel serves as the reference. In the second row each byte differs
    // from 100 by 29, up or down, so nothing stands out and the full 5 by 4 remains. In the third
    // only green differs, by 30, and that is enough to cut down to the 2 by 1 block.
    const Case cases[] = {
        // An inner picture clearly apart from the border is cut out.
        {{10, 10, 10, 255}, {200, 0, 0, 255}, 2, 1},
        // Within 29 of the corner pixel in every byte counts as border.
        {{100, 100, 100, 255}, {129, 71, 129, 255}, 5, 4},
        // 30 away in a single byte is content.
        {{100, 100, 100, 255}, {100, 130, 100, 255}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.inner.r));
        CGImageRef cg = imageFromPicture({".....", ".##..", ".....", "....."}, c.inner, c.border, true);
        Strong<UIImage> image = UIImage::imageWithCGImage(cg);
        Strong<UIImage> trimmed = LSTrimTransparentEdges(image);
        EXPECT_EQ(CGImageGetWidth(trimmed->CGImage()), c.width);
        EXPECT_EQ(CGImageGetHeight(trimmed->CGImage()), c.height);
        // Width 5 marks the uncut case, where the same object is expected. Otherwise the first
        // pixel must already be the inner colour, with no border left over.
        if (c.width == 5) EXPECT_EQ(trimmed.get(), image.get());
        else EXPECT_EQ(CGImageGetPixel(trimmed->CGImage(), 0, 0), c.inner);
    }
}

// ---------------------------------------------------------------------------
// Responder chain

TEST_F(LSHelpersTest, OwningViewControllerWalksTheResponderChain) {
    Strong<UIViewController> controller = UIViewController::create();
    Strong<UIView> child = UIView::make();
    Strong<UIView> grandchild = UIView::make();
    controller->view()->addSubview(child);
    child->addSubview(grandchild);
    // The grandchild is two views below the controller's own view, so the search has to climb more
    // than one step.
    EXPECT_EQ(LSOwningViewController(grandchild), controller.get());
    EXPECT_EQ(LSOwningViewController(controller->view()), controller.get());
    // A controller passed in answers itself, so the search starts with the given responder and not
    // with the next one.
    EXPECT_EQ(LSOwningViewController(controller), controller.get());
    // A view in no hierarchy has a chain without a controller, and the answer is nil.
    Strong<UIView> loose = UIView::make();
    EXPECT_EQ(LSOwningViewController(loose), nullptr);
    EXPECT_EQ(LSOwningViewController(nullptr), nullptr);
}

} // namespace
