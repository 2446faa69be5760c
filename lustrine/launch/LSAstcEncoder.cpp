#include "lustrine/launch/LSAstcEncoder.h"

#include "platform/foundation/Dispatch.h"

#include <astcenc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include <unistd.h>

namespace {

constexpr int kMaxThreads = 8;
constexpr unsigned kBlockEdge = 4;
constexpr size_t kBytesPerBlock = 16;

bool LSSystemProcessorCount(int32_t* count) {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online < 0) return false;
    *count = static_cast<int32_t>(std::min<long>(online, INT32_MAX));
    return true;
}

std::atomic<LSProcessorCountReader> g_processorCountReader{nullptr};

bool LSFourthBytesAreOpaque(const uint8_t* pixels, size_t length) {
    uint8_t all = 255;
    for (size_t i = 3; i < length; i += 4) all &= pixels[i];
    return all == 255;
}

struct ContextDeleter {
    void operator()(astcenc_context* context) const { astcenc_context_free(context); }
};

} // namespace

void LSSetProcessorCountReaderForTesting(LSProcessorCountReader reader) { g_processorCountReader.store(reader); }

int LSAstcThreadCount() {
    LSProcessorCountReader reader = g_processorCountReader.load();
    int32_t count = 0;
    if (!(reader ? reader : &LSSystemProcessorCount)(&count) || count < 1) return 1;
    return std::min<int32_t>(count, kMaxThreads);
}

size_t LSAstcBlockDataSize(int width, int height) {
    if (width < 1 || height < 1) return 0;
    size_t columns = (static_cast<size_t>(width) + kBlockEdge - 1) / kBlockEdge;
    size_t rows = (static_cast<size_t>(height) + kBlockEdge - 1) / kBlockEdge;
    return columns * rows * kBytesPerBlock;
}

extern "C" int ls_astc_encode_4x4(const uint8_t* pixels, int width, int height, int stride, uint8_t* out,
                                  size_t outCapacity) {
    if (!pixels || !out || width < 1 || height < 1) return 0;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (stride < 0 || static_cast<size_t>(stride) < rowBytes) return 0;
    const size_t needed = LSAstcBlockDataSize(width, height);
    // The answer is the byte count as an int, so block data beyond that
    // range could not be reported.
    if (needed > outCapacity || needed > static_cast<size_t>(INT32_MAX)) return 0;

    // The library reads rows packed, so padded rows are copied together
    // first; the copy is made opaque on the way.
    std::unique_ptr<uint8_t[]> packed;
    const uint8_t* source = pixels;
    bool opaque = true;
    if (static_cast<size_t>(stride) != rowBytes) {
        packed.reset(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(height)]);
        if (!packed) return 0;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = packed.get() + rowBytes * y;
            std::memcpy(row, pixels + static_cast<size_t>(stride) * y, rowBytes);
            for (size_t x = 3; x < rowBytes; x += 4) row[x] = 255;
        }
        source = packed.get();
    } else {
        opaque = LSFourthBytesAreOpaque(pixels, rowBytes * static_cast<size_t>(height));
    }

    const int threads = LSAstcThreadCount();

    // The context never decodes blocks written elsewhere, so it may skip the
    // tables that only such decoding needs: a fifth of the setup time, and
    // the blocks come out the same.
    astcenc_config config;
    if (astcenc_config_init(ASTCENC_PRF_LDR, kBlockEdge, kBlockEdge, 1, ASTCENC_PRE_FASTEST,
                            ASTCENC_FLG_SELF_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS)
        return 0;
    astcenc_context* rawContext = nullptr;
    if (astcenc_context_alloc(&config, static_cast<unsigned>(threads), &rawContext) != ASTCENC_SUCCESS) return 0;
    std::unique_ptr<astcenc_context, ContextDeleter> context(rawContext);

    // The library only reads the slice, but its image record takes a mutable pointer.
    void* slice = const_cast<uint8_t*>(source);
    astcenc_image image{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, &slice};
    // Launch snapshots are opaque, but the fourth byte of a pixel holds
    // whatever the drawing left there. Where it is not 255 throughout, alpha
    // is encoded as a constant 1; the library reads unswizzled pixels faster,
    // so pixels that are opaque already go as they are.
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, opaque ? ASTCENC_SWZ_A : ASTCENC_SWZ_1};

    std::atomic<bool> failed{false};
    auto encodeShare = [&](size_t threadIndex) {
        if (astcenc_compress_image(context.get(), &image, &swizzle, out, needed,
                                   static_cast<unsigned>(threadIndex)) != ASTCENC_SUCCESS)
            failed.store(true, std::memory_order_relaxed);
    };
    if (threads > 1)
        dispatch_apply(static_cast<size_t>(threads), dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0),
                       encodeShare);
    else
        encodeShare(0);

    return failed.load() ? 0 : static_cast<int>(needed);
}
