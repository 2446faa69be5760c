#pragma once
// Remote preview pictures (theme covers in the theme centre, card pictures in
// the settings) with two cache levels: decoded images in memory, and the
// downloaded bytes in Caches/LSPreviewCache, so that scrolling a list of
// themes fetches each picture once, across launches too.

#include "platform/foundation/Foundation.h"

#include <cstdint>
#include <functional>

class UIImage;

/// The most bytes a preview picture may bring.
inline constexpr int64_t kLSPreviewMaxBytes = 8 << 20;
/// The longest a preview download may take, answer included.
inline constexpr double kLSPreviewDeadline = 30.0;

/// Gets the picture or nil.
using LSPreviewCompletion = std::function<void(UIImage* image)>;

/// Loads the picture at `urlString`. The completion (may be empty) runs
/// exactly once: at once on the calling thread, before this returns, for an
/// empty or nil string and for a picture already in memory; otherwise later
/// on the main queue. Only http and https addresses are downloaded; any other
/// string answers nil unless its file is already cached. Downloaded bytes are
/// kept only from a 2xx reply, and only when they decode as a picture; a
/// reply of more than kLSPreviewMaxBytes, or one that takes longer than
/// kLSPreviewDeadline seconds, answers nil.
void LSLoadPreviewImage(NSStringArg urlString, LSPreviewCompletion completion);

/// Empties the memory cache and deletes every file of the cache folder; the
/// folder stays. Downloads under way are not cancelled.
void LSClearPreviewCache();

/// The cache file of a URL string: the first 16 bytes of the SHA-256 of its
/// UTF-8 bytes as 32 lower-case hex digits, in the cache folder.
Strong<NSString> LSPreviewCacheFilePath(NSStringArg urlString);
