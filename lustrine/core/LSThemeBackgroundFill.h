#pragma once
// The background fill of a theme's entry store: every file entry of the
// package inflated on a global queue, within the package caps, and handed to
// the store on the main queue unless the store has loaded again meanwhile. A
// package load starts its fill early, as soon as the package is open, and
// the store adopts it once it asks for the fill of the same bytes.

#include "lustrine/core/LSZipEntries.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSCache.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class LSThemeResourceStore;

/// A new, empty entry store, limited to the entry store's budget.
Strong<NSCache> LSMakeThemeEntryStore();

/// The archive's listing, or null when it holds more entries than a theme
/// package may.
std::shared_ptr<const LSZipListing> LSThemeListing(const LSZipArchive& archive);

/// Inflates every file entry of an open archive into a new entry store,
/// within the package caps: entries above the per-entry cap are left out,
/// and the fill stops before the total cap would be passed. A fill that is
/// abandoned on the way answers nil.
Strong<NSCache> LSFillThemeEntryStore(const LSZipArchive& archive, const std::atomic<bool>* abandoned = nullptr);

/// Hands a filled entry store to the store on the main queue, unless the
/// store is gone or has loaded again since the fill began. A failed fill
/// (nil) marks the store not ready, unless `failedKeepsReady`.
void LSHandOverEntryStoreOnMain(Weak<LSThemeResourceStore> weak, uint64_t generation, Strong<NSCache> filled, bool failedKeepsReady);

/// The queue fills run on.
OS_dispatch_queue* LSThemeFillQueue();

/// A fill that loadPackage starts as soon as the package is open, so that
/// the entries inflate while the configuration is read and the names are
/// registered. Its store is handed over only once buildResourceStoreFromZipData
/// asks for a fill of the same bytes during that load, by whichever of the
/// two comes last; a load that never asks abandons it.
struct LSEarlyFill {
    std::mutex mutex;
    bool done = false;
    bool adopted = false;
    Strong<NSCache> filled;
    std::atomic<bool> abandoned{false};
};

/// Starts the early fill of an open archive for the store's current load.
std::shared_ptr<LSEarlyFill> LSStartEarlyFill(LSThemeResourceStore* store, std::shared_ptr<const LSZipArchive> archive);
/// The store asks for the early fill: it is handed over now if it is done,
/// else as soon as it is.
void LSAdoptEarlyFill(LSThemeResourceStore* store, LSEarlyFill& early);
/// A load that never asked for its early fill stops it and lets go of
/// whatever it filled.
void LSAbandonEarlyFill(LSEarlyFill& early);
