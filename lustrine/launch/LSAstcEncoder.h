#pragma once
// ASTC 4x4 encoding of launch snapshots. The encoder library spreads one
// image over up to eight threads; the blocks come out in the library's order
// (block rows from the top of the image, blocks left to right), linear LDR
// colour, always opaque.

#include <cstddef>
#include <cstdint>

/// Encodes width x height pixels of four bytes each (R, G, B and a fourth
/// byte that is ignored: every block decodes with alpha 255), rows from the
/// top, `stride` bytes apart, into `out`. Answers the number of bytes
/// written, ceil(width/4) x ceil(height/4) x 16, or 0 when a pointer is null,
/// a size is below 1, the stride is shorter than a row, the capacity is too
/// small or the library fails. Nothing is written to `out` on the argument
/// failures, and never more than the block data.
extern "C" int ls_astc_encode_4x4(const uint8_t* pixels, int width, int height, int stride, uint8_t* out,
                                  size_t outCapacity);

/// Bytes of 4x4 block data for an image of width x height pixels; 0 for a size below 1.
size_t LSAstcBlockDataSize(int width, int height);

/// Threads an encoding uses: the processor count clamped to 1...8, and 1
/// when the count cannot be read or reads as 0.
int LSAstcThreadCount();

/// Reads the processor count into `count`; false when the system cannot tell.
using LSProcessorCountReader = bool (*)(int32_t* count);
/// Makes the encoder ask `reader` for the processor count; null restores the
/// system's count. Lets a test play a 12-core phone or a failed read.
void LSSetProcessorCountReaderForTesting(LSProcessorCountReader reader);
