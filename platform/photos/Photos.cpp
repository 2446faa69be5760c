/*
 * Keeps an in-memory photo library in one process-wide PHLibraryImpl and serves the PH classes and
 * the LSPhotoLibrary functions from it. Fetches copy matching assets out under the mutex, then
 * sort and limit them without it. Image requests look up bytes at once but answer later on a
 * global dispatch queue. Change blocks run on that queue too, gathering requests in a
 * PendingChange reached through a thread-local pointer, and the library is altered only after the
 * block has returned normally. The mutex is not recursive, so it is released before a change block
 * or handler from the caller runs.
 */
#include "platform/photos/Photos.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

// One stored photo. The bytes are kept even when cloudOnly is set; the flag just makes an image
// request withhold them unless its options allow network access.
struct Entry {
    Strong<PHAsset> asset;
    Strong<NSData> data;
    bool cloudOnly = false;
};

/// What one change block asked for; applied as a whole when the block returns.
struct PendingChange {
    std::vector<Strong<NSData>> creations;
    std::vector<Strong<PHAsset>> deletions;
};

// The state behind the whole API. Apart from nextIdentifier, which is touched in add, the fields
// are read and written with the mutex held, and entries stays in the order of insertion.
struct PHLibraryImpl {
    std::mutex mutex;
    std::vector<Entry> entries;
    bool authorized = true;
    size_t applied = 0;
    uint64_t nextIdentifier = 1;

    static PHLibraryImpl& shared() {
        // Allocated once and not destroyed, so blocks still running on a dispatch queue during
        // process exit don't meet a dead mutex or vector.
        static PHLibraryImpl* s = new PHLibraryImpl;
        return *s;
    }

    // Called with the mutex held.
    Strong<PHAsset> add(Strong<NSData> data, Strong<NSDate> date, PHAssetMediaSubtype subtypes, bool cloudOnly) {
        auto asset = objc::make<PHAsset>();
        // The counter starts at 1, giving "LSAsset-1/L0/001" first. It goes on counting after
        // deletions and after LSPhotoLibraryReset, so an identifier isn't handed out twice in one
        // process.
        asset->m_identifier = NSStr("LSAsset-" + std::to_string(nextIdentifier++) + "/L0/001");
        asset->m_creationDate = date ? date : NSDate::date();
        asset->m_subtypes = subtypes;
        // UIImage sizes are in points, so the scale turns them into pixels: 100 x 50 at scale 2
        // gives 200 x 100. Rounding keeps a product such as 199.9999 from being cut to 199. Bytes
        // that don't decode still make an asset, with both dimensions left at 0.
        if (Strong<UIImage> image = UIImage::imageWithData(data)) {
            asset->m_pixelWidth = static_cast<size_t>(std::lround(image->size().width * image->scale()));
            asset->m_pixelHeight = static_cast<size_t>(std::lround(image->size().height * image->scale()));
        }
        entries.push_back({asset, std::move(data), cloudOnly});
        return asset;
    }

    static Strong<PHFetchResult> result(Strong<NSArray> items) {
        auto r = objc::make<PHFetchResult>();
        r->m_items = std::move(items);
        return r;
    }
};

namespace {

// Points at the PendingChange on the stack of performChanges while its block runs on this thread,
// and is null otherwise. Being per thread, it keeps concurrent change blocks apart, and a request
// made from another thread doesn't see the block's change.
thread_local PendingChange* t_change = nullptr;

OS_dispatch_queue* deliveryQueue() { return dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0); }

PendingChange& currentChange(const char* what) {
    if (!t_change)
        NSException::raise(NSInternalInconsistencyException,
                           std::string(what) + " can only be called from inside of a change block");
    return *t_change;
}

} // namespace

OBJC_CLASS_IMPL(PHAsset, NSObject) {}
OBJC_CLASS_IMPL(PHFetchOptions, NSObject) {}
OBJC_CLASS_IMPL(PHFetchResult, NSObject) {}
OBJC_CLASS_IMPL(PHImageRequestOptions, NSObject) {}
OBJC_CLASS_IMPL(PHImageManager, NSObject) {}
OBJC_CLASS_IMPL(PHPhotoLibrary, NSObject) {}
OBJC_CLASS_IMPL(PHAssetChangeRequest, NSObject) {}

PHAsset* PHFetchResult::firstObject() const { return count() ? objectAtIndex(0) : nullptr; }

// Raises NSRangeException for a bad index, so firstObject checks the count first and answers null
// for an empty result instead.
PHAsset* PHFetchResult::objectAtIndex(NSUInteger index) const {
    if (index >= count()) NSException::raise(NSRangeException, "index beyond the fetch result");
    return static_cast<PHAsset*>(m_items->objectAtIndex(index));
}

Strong<PHFetchResult> PHAsset::fetchAssetsWithMediaType(PHAssetMediaType type, const PHFetchOptions* options) {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    // Strong references keep the found assets alive once the lock is gone, even if a change
    // deletes them from the library during the sort.
    std::vector<Strong<PHAsset>> found;
    {
        std::lock_guard lock(lib.mutex);
        if (lib.authorized) {
            for (const Entry& e : lib.entries)
                if (e.asset->mediaType() == type) found.push_back(e.asset);
        }
    }
    NSSortDescriptor* sort = nullptr;
    if (options && options->sortDescriptors() && options->sortDescriptors()->count())
        sort = dynamic_cast<NSSortDescriptor*>(options->sortDescriptors()->objectAtIndex(0));
    if (sort && sort->key()->str() == "creationDate") {
        const bool ascending = sort->ascending();
        // A stable sort leaves assets with equal dates in library order, in both directions.
        std::stable_sort(found.begin(), found.end(), [ascending](const Strong<PHAsset>& a, const Strong<PHAsset>& b) {
            const double ta = a->creationDate()->timeIntervalSince1970();
            const double tb = b->creationDate()->timeIntervalSince1970();
            return ascending ? ta < tb : ta > tb;
        });
    }
    // The limit has to come after the sort: descending by date with a limit of 1 must give the
    // newest asset, not the first one stored.
    if (options && options->fetchLimit() && found.size() > options->fetchLimit()) found.resize(options->fetchLimit());
    NSArray::Storage items(found.begin(), found.end());
    return PHLibraryImpl::result(NSArray::arrayWithVector(std::move(items)));
}

PHImageManager* PHImageManager::defaultManager() {
    static Strong<PHImageManager> s = objc::make<PHImageManager>();
    return s.get();
}

// The lookup happens in the calling thread, so the answer reflects the library at the time of the
// call. The handler is called later with the bytes or null; a missing asset, a denied library and
// a withheld cloud asset all end in null data.
PHImageRequestID PHImageManager::requestImageDataAndOrientationForAsset(Arg<PHAsset> asset,
                                                                         const PHImageRequestOptions* options,
                                                                         PHImageDataResultHandler handler) {
    static std::atomic<PHImageRequestID> s_next{1};
    const PHImageRequestID id = s_next++;
    Strong<NSData> data;
    bool inCloud = false;
    {
        PHLibraryImpl& lib = PHLibraryImpl::shared();
        std::lock_guard lock(lib.mutex);
        for (const Entry& e : lib.entries) {
            if (e.asset.get() != asset.get() || !lib.authorized) continue;
            inCloud = e.cloudOnly;
            if (!e.cloudOnly || (options && options->isNetworkAccessAllowed())) data = e.data;
        }
    }
    auto info = NSMutableDictionary::dictionary();
    // True just for an asset whose bytes were withheld because it is in the cloud. When network
    // access is allowed the data is present and the flag is false, as it is for an unknown asset.
    info->setObject(NSNumber::numberWithBool(inCloud && !data), NSStr("PHImageResultIsInCloudKey"));
    info->setObject(NSNumber::numberWithInt(id), NSStr("PHImageResultRequestIDKey"));
    Strong<NSDictionary> frozen = info;
    // The closure owns data and frozen because the handler receives raw pointers, which must stay
    // valid until it returns.
    dispatch_async(deliveryQueue(), [handler = std::move(handler), data, frozen] {
        Strong<NSString> type = data ? NSStr("public.png") : nullptr;
        if (handler) handler(data.get(), type.get(), 1, frozen.get());
    });
    return id;
}

PHPhotoLibrary* PHPhotoLibrary::sharedPhotoLibrary() {
    static Strong<PHPhotoLibrary> s = objc::make<PHPhotoLibrary>();
    return s.get();
}

// Returns at once; the block, the update and the completion handler follow in that order on the
// queue. An NSException from the block drops all its requests and is reported as failure, as is
// missing access. A null block counts as a successful, empty change.
void PHPhotoLibrary::performChanges(std::function<void()> changeBlock,
                                    std::function<void(bool success, NSError* error)> completionHandler) {
    dispatch_async(deliveryQueue(), [changeBlock = std::move(changeBlock),
                                     completionHandler = std::move(completionHandler)] {
        PendingChange change;
        bool ok = true;
        t_change = &change;
        try {
            if (changeBlock) changeBlock();
        } catch (const NSException&) {
            ok = false;
        }
        // Cleared before the completion handler, so a request made there raises instead of writing
        // to a change that has already been applied.
        t_change = nullptr;
        PHLibraryImpl& lib = PHLibraryImpl::shared();
        if (ok) {
            // Taken after the block has finished, since the block may itself fetch or read the
            // library. Access is checked here, at the time of applying, and the scope ends before
            // the completion handler for the same reason.
            std::lock_guard lock(lib.mutex);
            ok = lib.authorized;
            if (ok) {
                // Deletions match by object identity, not by identifier, and an asset no longer in
                // the library is passed over. They come before the creations, which are appended
                // at the end.
                for (const Strong<PHAsset>& gone : change.deletions)
                    std::erase_if(lib.entries, [&](const Entry& e) { return e.asset.get() == gone.get(); });
                for (Strong<NSData>& data : change.creations)
                    lib.add(std::move(data), NSDate::date(), PHAssetMediaSubtypeNone, false);
                ++lib.applied;
            }
        }
        if (completionHandler) {
            Strong<NSError> error;
            if (!ok) error = NSError::errorWithDomain(NSStr("PHPhotosErrorDomain"), 3300, nullptr);
            completionHandler(ok, error.get());
        }
    });
}

// Encodes the image right away, so later work needs just the PNG bytes. Raising for a missing
// encoding makes the surrounding performChanges fail as a whole.
Strong<PHAssetChangeRequest> PHAssetChangeRequest::creationRequestForAssetFromImage(Arg<const UIImage> image) {
    PendingChange& change = currentChange("creationRequestForAssetFromImage:");
    auto request = objc::make<PHAssetChangeRequest>();
    request->m_data = UIImagePNGRepresentation(image);
    if (!request->m_data) NSException::raise(NSInvalidArgumentException, "an asset needs an image");
    change.creations.push_back(request->m_data);
    return request;
}

// Items that aren't PHAssets are ignored. The change block check comes first, so even a null array
// raises outside a block.
void PHAssetChangeRequest::deleteAssets(Arg<const NSArray> assets) {
    PendingChange& change = currentChange("deleteAssets:");
    if (!assets) return;
    for (const Strong<NSObject>& o : assets->objects()) {
        if (auto* a = dynamic_cast<PHAsset*>(o.get())) change.deletions.emplace_back(a);
    }
}

Strong<PHAsset> LSPhotoLibraryAddImage(Arg<const NSData> data, Arg<NSDate> creationDate, PHAssetMediaSubtype subtypes,
                                       bool cloudOnly) {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    std::lock_guard lock(lib.mutex);
    // Null data becomes an empty NSData, so the entry still holds an object and the asset is added
    // without a pixel size.
    Strong<NSData> copy = data ? NSData::dataWithData(data) : NSData::data();
    return lib.add(std::move(copy), creationDate, subtypes, cloudOnly);
}

Strong<NSArray> LSPhotoLibraryAssets() {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    std::lock_guard lock(lib.mutex);
    NSArray::Storage items;
    for (const Entry& e : lib.entries) items.push_back(e.asset);
    return NSArray::arrayWithVector(std::move(items));
}

// Ignores both cloudOnly and the access flag, unlike an image request, so the stored bytes can be
// inspected in any state.
Strong<NSData> LSPhotoLibraryDataOfAsset(const PHAsset* asset) {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    std::lock_guard lock(lib.mutex);
    for (const Entry& e : lib.entries)
        if (e.asset.get() == asset) return e.data;
    return nullptr;
}

size_t LSPhotoLibraryAppliedChangeCount() {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    std::lock_guard lock(lib.mutex);
    return lib.applied;
}

void LSPhotoLibrarySetAuthorized(bool authorized) {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    std::lock_guard lock(lib.mutex);
    lib.authorized = authorized;
}

void LSPhotoLibraryReset() {
    PHLibraryImpl& lib = PHLibraryImpl::shared();
    std::lock_guard lock(lib.mutex);
    lib.entries.clear();
    lib.authorized = true;
    lib.applied = 0;
}
