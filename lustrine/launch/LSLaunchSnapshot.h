#pragma once
// Launch snapshots: the image files the system shows while the host starts.
// An image becomes a snapshot by being drawn upright at the screen's pixel
// size, encoded as opaque ASTC 4x4 blocks, compressed with LZFSE and wrapped
// in the system's chunked container:
//
//   offset   size  contents
//   0        8     signature 41 41 50 4C 0D 0A 1A 0A
//   8        92    chunk "HEAD", 84 bytes: 21 words, the pixel size in words 6 and 7
//   100      144   chunk "FILL", 136 zero bytes
//   244      12+n  chunk "LZFS", n + 4 bytes: the stream length n, then the stream
//   256 + n  8     chunk "END ", no body
//
// Every integer is an unsigned 32-bit little-endian word; a chunk is its
// body length, its four-letter tag and the body. A stream of n bytes makes a
// file of 264 + n bytes.
//
// Everything here runs on any thread and touches no view; only the one-time
// screen query goes to the main thread.

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class UIImage;

/// Bytes a container adds around the compressed stream.
inline constexpr size_t kLSSnapshotContainerOverhead = 264;
/// Offset of the compressed stream inside a container.
inline constexpr size_t kLSSnapshotStreamOffset = 256;
/// Head word 4: the GL internal format of RGBA ASTC 4x4.
inline constexpr uint32_t kLSSnapshotAstc4x4Format = 0x93B0;
/// Head word 5: the GL base format RGBA.
inline constexpr uint32_t kLSSnapshotBaseFormatRGBA = 0x1908;

/// The main screen in pixels, found once per process.
struct LSScreenPixels {
    double scale = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// The main screen's scale and its bounds times the scale, each truncated
/// to whole pixels (1179 x 2556 for a 393 x 852 screen at scale 3). The
/// first call asks the screen, on the main thread: a caller on another
/// thread waits for the main queue to answer.
LSScreenPixels LSScreenPixelSize();

/// A complete container for a width x height snapshot whose LZFSE stream is
/// the `length` bytes at `stream`.
Strong<NSData> LSSnapshotContainer(uint32_t width, uint32_t height, const uint8_t* stream, size_t length);

/// The image drawn upright (its orientation applied, its scale ignored) over
/// a width x height pixel buffer, stretched to fill it: four bytes a pixel
/// in the order R, G, B and an unused byte, rows from the top, width x 4
/// bytes a row. Transparent parts come out over black. An image whose
/// upright bitmap already has that size is copied pixel for pixel. Empty for
/// an image without a bitmap, a zero size or a failed drawing.
std::vector<uint8_t> LSSnapshotPixels(Arg<UIImage> image, uint32_t width, uint32_t height);

/// The snapshot container of `image` at width x height pixels; nil when the
/// image has no bitmap, the size is 0 or any step fails.
Strong<NSData> LSEncodeSnapshotWithPixelSize(UIImage* image, uint32_t width, uint32_t height);
/// The snapshot container of `image` at the screen's pixel size; nil on any failure.
Strong<NSData> LSEncodeSnapshot(Arg<UIImage> image);
/// The snapshot container of the image stored in the file at `path`; nil
/// when the file cannot be read, holds no image or the encoding fails.
Strong<NSData> LSEncodeLaunchFile(NSStringArg path);
