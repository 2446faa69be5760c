#pragma once
// Photos: a model of the device's photo library. Assets are images with a
// creation date and subtypes (a screenshot is marked as one); a test or the
// runner fills the library (LSPhotoLibraryAddImage) and reads it back.
// - Fetches sort by "creationDate" (other keys keep the library's order) and
//   stop at the fetch limit; nothing is found while the app has no access.
// - Image data requests answer asynchronously on a background queue, never on
//   the main thread; an asset held only in cloud storage gives no data unless
//   network access is allowed.
// - Changes run their block on a background queue; the creation and deletion
//   requests made inside it are applied together when it returns, then the
//   completion handler (if any) runs on a background queue. A request made
//   outside a change block raises NSInternalInconsistencyException.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSSortDescriptor.h"

#include <cstdint>
#include <functional>

class UIImage;

enum PHAssetMediaType : long {
    PHAssetMediaTypeUnknown = 0,
    PHAssetMediaTypeImage = 1,
    PHAssetMediaTypeVideo = 2,
    PHAssetMediaTypeAudio = 3,
};

using PHAssetMediaSubtype = unsigned long;
inline constexpr PHAssetMediaSubtype PHAssetMediaSubtypeNone = 0;
inline constexpr PHAssetMediaSubtype PHAssetMediaSubtypePhotoPanorama = 1ul << 0;
inline constexpr PHAssetMediaSubtype PHAssetMediaSubtypePhotoHDR = 1ul << 1;
inline constexpr PHAssetMediaSubtype PHAssetMediaSubtypePhotoScreenshot = 1ul << 2;

class PHAsset : public NSObject {
    OBJC_CLASS(PHAsset)
public:
    PHAsset() = default;

    NSString* localIdentifier() const { return m_identifier.get(); }
    NSDate* creationDate() const { return m_creationDate.get(); }
    PHAssetMediaType mediaType() const { return m_mediaType; }
    PHAssetMediaSubtype mediaSubtypes() const { return m_subtypes; }
    /// Pixel size.
    size_t pixelWidth() const { return m_pixelWidth; }
    size_t pixelHeight() const { return m_pixelHeight; }

    static Strong<class PHFetchResult> fetchAssetsWithMediaType(PHAssetMediaType type, const class PHFetchOptions* options);

private:
    friend struct PHLibraryImpl;
    Strong<NSString> m_identifier;
    Strong<NSDate> m_creationDate;
    PHAssetMediaType m_mediaType = PHAssetMediaTypeImage;
    PHAssetMediaSubtype m_subtypes = PHAssetMediaSubtypeNone;
    size_t m_pixelWidth = 0;
    size_t m_pixelHeight = 0;
};

class PHFetchOptions : public NSObject {
    OBJC_CLASS(PHFetchOptions)
public:
    PHFetchOptions() = default;
    /// NSSortDescriptor items; only the first is used.
    NSArray* sortDescriptors() const { return m_sortDescriptors.get(); }
    void setSortDescriptors(Arg<NSArray> descriptors) { m_sortDescriptors = descriptors; }
    /// 0: no limit.
    NSUInteger fetchLimit() const { return m_fetchLimit; }
    void setFetchLimit(NSUInteger limit) { m_fetchLimit = limit; }

private:
    Strong<NSArray> m_sortDescriptors;
    NSUInteger m_fetchLimit = 0;
};

class PHFetchResult : public NSObject {
    OBJC_CLASS(PHFetchResult)
public:
    PHFetchResult() = default;
    NSUInteger count() const { return m_items ? m_items->count() : 0; }
    PHAsset* firstObject() const;
    PHAsset* objectAtIndex(NSUInteger index) const;

private:
    friend struct PHLibraryImpl;
    Strong<NSArray> m_items;
};

enum PHImageRequestOptionsDeliveryMode : long {
    PHImageRequestOptionsDeliveryModeOpportunistic = 0,
    PHImageRequestOptionsDeliveryModeHighQualityFormat = 1,
    PHImageRequestOptionsDeliveryModeFastFormat = 2,
};
enum PHImageRequestOptionsVersion : long {
    PHImageRequestOptionsVersionCurrent = 0,
    PHImageRequestOptionsVersionUnadjusted = 1,
    PHImageRequestOptionsVersionOriginal = 2,
};

class PHImageRequestOptions : public NSObject {
    OBJC_CLASS(PHImageRequestOptions)
public:
    PHImageRequestOptions() = default;
    bool isSynchronous() const { return m_synchronous; }
    void setSynchronous(bool v) { m_synchronous = v; }
    PHImageRequestOptionsDeliveryMode deliveryMode() const { return m_deliveryMode; }
    void setDeliveryMode(PHImageRequestOptionsDeliveryMode m) { m_deliveryMode = m; }
    PHImageRequestOptionsVersion version() const { return m_version; }
    void setVersion(PHImageRequestOptionsVersion v) { m_version = v; }
    bool isNetworkAccessAllowed() const { return m_networkAccessAllowed; }
    void setNetworkAccessAllowed(bool v) { m_networkAccessAllowed = v; }

private:
    bool m_synchronous = false;
    PHImageRequestOptionsDeliveryMode m_deliveryMode = PHImageRequestOptionsDeliveryModeOpportunistic;
    PHImageRequestOptionsVersion m_version = PHImageRequestOptionsVersionCurrent;
    bool m_networkAccessAllowed = false;
};

using PHImageRequestID = int32_t;
/// Image data (nil when none), its type identifier, the EXIF orientation and an info dictionary.
using PHImageDataResultHandler =
    std::function<void(NSData* data, NSString* dataUTI, int orientation, NSDictionary* info)>;

class PHImageManager : public NSObject {
    OBJC_CLASS(PHImageManager)
public:
    PHImageManager() = default;
    static PHImageManager* defaultManager();
    PHImageRequestID requestImageDataAndOrientationForAsset(Arg<PHAsset> asset, const PHImageRequestOptions* options,
                                                            PHImageDataResultHandler handler);
};

class PHPhotoLibrary : public NSObject {
    OBJC_CLASS(PHPhotoLibrary)
public:
    PHPhotoLibrary() = default;
    static PHPhotoLibrary* sharedPhotoLibrary();
    void performChanges(std::function<void()> changeBlock,
                        std::function<void(bool success, NSError* error)> completionHandler);
};

class PHAssetChangeRequest : public NSObject {
    OBJC_CLASS(PHAssetChangeRequest)
public:
    PHAssetChangeRequest() = default;
    /// A new image asset, created now, from the image's PNG encoding.
    static Strong<PHAssetChangeRequest> creationRequestForAssetFromImage(Arg<const UIImage> image);
    /// PHAsset items.
    static void deleteAssets(Arg<const NSArray> assets);

private:
    friend struct PHLibraryImpl;
    Strong<NSData> m_data;
};

// --- the library's contents, for tests and the runner

/// Adds an image asset with these bytes (any image format the platform
/// decodes; its pixel size is read from them) and answers it.
Strong<PHAsset> LSPhotoLibraryAddImage(Arg<const NSData> data, Arg<NSDate> creationDate,
                                       PHAssetMediaSubtype subtypes = PHAssetMediaSubtypeNone,
                                       bool cloudOnly = false);
/// Every asset, oldest first.
Strong<NSArray> LSPhotoLibraryAssets();
/// The stored bytes of an asset, nil when it is not in the library.
Strong<NSData> LSPhotoLibraryDataOfAsset(const PHAsset* asset);
/// How many changes have been applied since the last reset.
size_t LSPhotoLibraryAppliedChangeCount();
/// Whether the app may use the library (default yes).
void LSPhotoLibrarySetAuthorized(bool authorized);
/// Empties the library and restores access.
void LSPhotoLibraryReset();
