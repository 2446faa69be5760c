#include "lustrine/core/LSThemeBackgroundFill.h"

#include "lustrine/core/LSThemeResourceLookups.h"
#include "lustrine/core/LSThemeResourceStore.h"

#include <optional>

Strong<NSCache> LSMakeThemeEntryStore() {
    Strong<NSCache> store = objc::make<NSCache>();
    store->setTotalCostLimit(kLSThemeEntryStoreCostLimit);
    return store;
}

std::shared_ptr<const LSZipListing> LSThemeListing(const LSZipArchive& archive) {
    if (archive.entryCount() > LSThemePackageLimits().maxEntries) return nullptr;
    return archive.listing();
}

Strong<NSCache> LSFillThemeEntryStore(const LSZipArchive& archive, const std::atomic<bool>* abandoned) {
    const LSZipLimits limits = LSThemePackageLimits();
    Strong<NSCache> store = LSMakeThemeEntryStore();
    const std::shared_ptr<const LSZipListing> listing = LSThemeListing(archive);
    if (!listing) return store;
    uint64_t total = 0;
    for (size_t i = 0; i < listing->size(); ++i) {
        if (abandoned && abandoned->load(std::memory_order_relaxed)) return nullptr;
        const std::optional<LSZipEntryInfo>& info = (*listing)[i];
        if (!info || info->isDirectory || info->name.empty() || info->name.size() > kLSZipMaxNameBytes) continue;
        if (info->size > limits.maxEntryBytes) continue;
        if (info->size > limits.maxTotalBytes - total) break;
        // A failed entry (damaged, or not the size it declares) stays out.
        // Stored entries are kept as views of the package's bytes (read into
        // memory, not mapped): the store holds nearly all of them, so those
        // bytes live as long anyway.
        Strong<NSData> bytes = archive.extractViewing(i, limits.maxEntryBytes);
        if (!bytes || bytes->length() == 0) continue;
        total += bytes->length();
        store->setObject(bytes, NSStr(info->name), bytes->length());
    }
    return store;
}

void LSHandOverEntryStoreOnMain(Weak<LSThemeResourceStore> weak, uint64_t generation, Strong<NSCache> filled, bool failedKeepsReady) {
    dispatch_async(dispatch_get_main_queue(), [weak, generation, filled, failedKeepsReady] {
        Strong<LSThemeResourceStore> self = weak.lock();
        if (!self) return;
        ++self->m_entryStoreHandOvers;
        if (self->m_loadGeneration != generation) return;
        if (filled) {
            self->setEntryStore(filled);
            self->m_resourceStoreReady = true;
        } else if (!failedKeepsReady) {
            self->m_resourceStoreReady = false;
        }
    });
}

OS_dispatch_queue* LSThemeFillQueue() { return dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0); }

std::shared_ptr<LSEarlyFill> LSStartEarlyFill(LSThemeResourceStore* self, std::shared_ptr<const LSZipArchive> archive) {
    auto early = std::make_shared<LSEarlyFill>();
    Weak<LSThemeResourceStore> weak(self);
    const uint64_t generation = self->m_loadGeneration;
    dispatch_async(LSThemeFillQueue(), [weak, generation, early, archive] {
        Strong<NSCache> filled = LSFillThemeEntryStore(*archive, &early->abandoned);
        std::unique_lock<std::mutex> lock(early->mutex);
        early->done = true;
        if (!early->adopted) {
            early->filled = std::move(filled);
            return;
        }
        lock.unlock();
        LSHandOverEntryStoreOnMain(weak, generation, filled, false);
    });
    return early;
}

void LSAdoptEarlyFill(LSThemeResourceStore* self, LSEarlyFill& early) {
    std::unique_lock<std::mutex> lock(early.mutex);
    early.adopted = true;
    if (!early.done) return;
    Strong<NSCache> filled = std::move(early.filled);
    lock.unlock();
    LSHandOverEntryStoreOnMain(Weak<LSThemeResourceStore>(self), self->m_loadGeneration, filled, false);
}

void LSAbandonEarlyFill(LSEarlyFill& early) {
    std::lock_guard<std::mutex> lock(early.mutex);
    if (early.adopted) return;
    early.abandoned = true;
    early.filled = nullptr;
}
