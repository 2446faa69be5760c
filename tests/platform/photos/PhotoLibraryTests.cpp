/*
 * Tests a photo library that fetches assets, delivers their image data and applies changes as a
 * unit. The library is shared by the whole process, so the fixture resets it around each test, and
 * the tests fill it with PNGs made in memory. Changes and data requests finish in callbacks; the
 * tests wait for them through a promise and its future, with a limit of ten seconds. Without
 * authorisation a fetch comes back empty and a change reports failure, and neither raises.
 */
#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/photos/Photos.h"
#include "platform/uikit/UIImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

Strong<NSData> pngOf(size_t w, size_t h, CGPixel colour) {
    return UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImageCreateFilled(w, h, colour)));
}

class PhotoLibrary : public ::testing::Test {
protected:
    void SetUp() override { LSPhotoLibraryReset(); }
    void TearDown() override { LSPhotoLibraryReset(); }

    static Strong<NSDate> at(double t) { return NSDate::dateWithTimeIntervalSince1970(t); }

    /// Runs a change and waits for its completion.
    static std::pair<bool, bool> change(std::function<void()> block) {
        std::promise<std::pair<bool, bool>> done;
        PHPhotoLibrary::sharedPhotoLibrary()->performChanges(std::move(block), [&done](bool ok, NSError* error) {
            done.set_value({ok, error != nullptr});
        });
        auto f = done.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return f.get();
    }
};

TEST_F(PhotoLibrary, FetchSortsByCreationDateLimitsAndNeedsAccess) {
    // Added in the order 200, 100, 300, which is neither ascending nor descending, so the right
    // order in the results has to come from sorting.
    Strong<PHAsset> middle = LSPhotoLibraryAddImage(pngOf(4, 6, {1, 2, 3, 255}), at(200), PHAssetMediaSubtypePhotoScreenshot);
    Strong<PHAsset> oldest = LSPhotoLibraryAddImage(pngOf(2, 2, {0, 0, 0, 255}), at(100));
    Strong<PHAsset> newest = LSPhotoLibraryAddImage(pngOf(2, 2, {0, 0, 0, 255}), at(300));
    EXPECT_EQ(middle->pixelWidth(), 4u);
    EXPECT_EQ(middle->pixelHeight(), 6u);
    EXPECT_TRUE(middle->mediaSubtypes() & PHAssetMediaSubtypePhotoScreenshot);
    EXPECT_NE(middle->localIdentifier()->str(), newest->localIdentifier()->str());

    auto options = objc::make<PHFetchOptions>();
    options->setSortDescriptors(NSArray::arrayWithObject(NSSortDescriptor::sortDescriptorWithKey("creationDate", false)));
    Strong<PHFetchResult> all = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeImage, options.get());
    ASSERT_EQ(all->count(), 3u);
    EXPECT_EQ(all->objectAtIndex(0), newest.get());
    EXPECT_EQ(all->objectAtIndex(1), middle.get());
    EXPECT_EQ(all->objectAtIndex(2), oldest.get());
    EXPECT_THROW(all->objectAtIndex(3), NSException);

    // Ascending with a limit of 2 leaves the assets dated 100 and 200.
    options->setSortDescriptors(NSArray::arrayWithObject(NSSortDescriptor::sortDescriptorWithKey("creationDate", true)));
    options->setFetchLimit(2);
    Strong<PHFetchResult> firstTwo = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeImage, options.get());
    ASSERT_EQ(firstTwo->count(), 2u);
    EXPECT_EQ(firstTwo->firstObject(), oldest.get());
    EXPECT_EQ(PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, options.get())->count(), 0u);

    LSPhotoLibrarySetAuthorized(false);
    EXPECT_EQ(PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeImage, nullptr)->count(), 0u);
    EXPECT_EQ(PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeImage, nullptr)->firstObject(), nullptr);
}

TEST_F(PhotoLibrary, ImageDataArrivesOffTheMainThreadAndNotFromTheCloudWithoutNetwork) {
    Strong<NSData> bytes = pngOf(3, 3, {9, 8, 7, 255});
    Strong<PHAsset> local = LSPhotoLibraryAddImage(bytes, at(100));
    Strong<PHAsset> cloud = LSPhotoLibraryAddImage(bytes, at(101), PHAssetMediaSubtypeNone, /*cloudOnly=*/true);
    // The raw pointers in the table stay valid because local and cloud hold the assets until the
    // test ends. Only the second row, a cloud asset without network access, expects no data.
    struct Case {
        PHAsset* asset;
        bool network;
        bool expectData;
    } cases[] = {{local.get(), false, true}, {cloud.get(), false, false}, {cloud.get(), true, true}};
    const std::thread::id caller = std::this_thread::get_id();
    for (const Case& c : cases) {
        auto options = objc::make<PHImageRequestOptions>();
        options->setNetworkAccessAllowed(c.network);
        std::promise<std::pair<bool, std::thread::id>> got;
        PHImageManager::defaultManager()->requestImageDataAndOrientationForAsset(
            c.asset, options.get(), [&got, &bytes](NSData* data, NSString*, int, NSDictionary*) {
                // The thread id is taken inside the callback, where it names the delivering
                // thread. Missing data counts as no match, which is what the refused cloud request
                // expects.
                got.set_value({data && data->isEqualToData(bytes.get()), std::this_thread::get_id()});
            });
        auto f = got.get_future();
        ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        auto [matched, thread] = f.get();
        EXPECT_EQ(matched, c.expectData) << "network " << c.network;
        EXPECT_NE(thread, caller);
    }
}

TEST_F(PhotoLibrary, ChangesApplyTheirRequestsTogetherOrNotAtAll) {
    Strong<PHAsset> original = LSPhotoLibraryAddImage(pngOf(2, 2, {0, 0, 0, 255}), at(100));
    Strong<UIImage> image = UIImage::imageWithCGImage(CGImageCreateFilled(5, 7, {200, 10, 20, 255}));

    auto [ok, hadError] = change([&] {
        PHAssetChangeRequest::creationRequestForAssetFromImage(image);
        PHAssetChangeRequest::deleteAssets(NSArray::arrayWithObject(original));
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(hadError);
    Strong<NSArray> assets = LSPhotoLibraryAssets();
    ASSERT_EQ(assets->count(), 1u);
    auto* created = static_cast<PHAsset*>(assets->objectAtIndex(0));
    EXPECT_NE(created, original.get());
    EXPECT_EQ(created->pixelWidth(), 5u);
    EXPECT_EQ(created->pixelHeight(), 7u);
    // The object is still alive through original, but its data is gone from the library.
    EXPECT_EQ(LSPhotoLibraryDataOfAsset(original.get()), nullptr);
    Strong<UIImage> back = UIImage::imageWithData(LSPhotoLibraryDataOfAsset(created));
    ASSERT_TRUE(back);
    EXPECT_EQ(CGImageGetPixel(back->CGImage(), 2, 3), (CGPixel{200, 10, 20, 255}));

    // A block that fails half-way applies nothing of what it asked before.
    auto [ok2, hadError2] = change([&] {
        // The delete comes first and is valid by itself; the null image then fails the block. That
        // the asset survives shows that a request takes effect only with its whole block.
        PHAssetChangeRequest::deleteAssets(NSArray::arrayWithObject(Strong<NSObject>(created)));
        PHAssetChangeRequest::creationRequestForAssetFromImage(nullptr);
    });
    EXPECT_FALSE(ok2);
    EXPECT_TRUE(hadError2);
    EXPECT_EQ(LSPhotoLibraryAssets()->count(), 1u);
    EXPECT_EQ(LSPhotoLibraryAppliedChangeCount(), 1u);

    // Requests belong inside a change block.
    EXPECT_THROW(PHAssetChangeRequest::creationRequestForAssetFromImage(image), NSException);
    // An empty list raises as well, so what counts is where the call is made, not what it would
    // delete.
    EXPECT_THROW(PHAssetChangeRequest::deleteAssets(NSArray::array()), NSException);

    LSPhotoLibrarySetAuthorized(false);
    EXPECT_FALSE(change([&] { PHAssetChangeRequest::creationRequestForAssetFromImage(image); }).first);
    EXPECT_EQ(LSPhotoLibraryAssets()->count(), 1u);
}

} // namespace
