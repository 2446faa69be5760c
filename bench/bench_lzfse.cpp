// The LZFSE encoder against zlib level 5 on the data the launch-image
// pipeline compresses: ASTC 4x4 blocks of a screen-sized picture (a launch
// picture with gradients, shapes and a photograph-like band, and a full-screen
// photograph). Targets: the LZFSE stream is no larger than zlib's, and
// encoding runs at least twice as fast; the closing lines compare the fastest
// of five repetitions of each.
//
// Decoding is held against zlib's inflate of the same data compressed at
// level 5, on the launch picture's ASTC blocks and on the text fixture
// (tests/fixtures/lzfse/text.lzfse): our decode time over inflate's is at
// most 0.40 on the blocks and 0.89 on the text. Each iteration of the paired
// benchmarks times one decode and one inflate back to back, so that both see
// the same load on a shared machine, and the closing lines give the median
// of the per-pair ratios. Streams of both our encoder and another LZFSE
// encoder (the ASTC blocks and text fixtures) are decoded.
#include "platform/compression/Compression.h"

#include <astcenc.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// At 4x4 texels a block, this size gives 295 x 639 = 188505 blocks, or 3016080 bytes of input for
// each picture. Changing either number moves the noise band and the lower bar, which are computed
// from it, but not the discs and panels, which stand at fixed pixel positions.
constexpr unsigned kWidth = 1179;
constexpr unsigned kHeight = 2556;

// An xorshift generator. Its state must not start at zero, since shifts and exclusive-ors of zero
// stay zero and every draw would be 0. The fixed seeds used below give the same pictures, and so
// the same input bytes for the coders, on each run.
struct Rng {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The low 16 bits are dropped and the 32 above them returned.
        return uint32_t(state >> 16);
    }
};

uint8_t clampByte(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); }

/// Smooth noise from a coarse random lattice, for a photograph-like area.
class ValueNoise {
public:
    // The lattice has one more point per side than it has cells, because at() reads the right and
    // lower neighbour of each cell; 12 cells need 13 x 13 = 169 values. They are drawn from the
    // caller's generator, so constructing a lattice moves that generator on, and the order of
    // construction is part of the picture.
    ValueNoise(unsigned cells, Rng& rng) : m_cells(cells), m_values((cells + 1) * (cells + 1)) {
        for (double& v : m_values)
            v = double(rng.next() % 1000) / 1000.0;
    }
    // Expects x and y from 0 to 1, and returns a blend of the four lattice values around the
    // point, so the result stays within the lattice's own range of 0 to 0.999.
    double at(double x, double y) const {
        double fx = x * m_cells, fy = y * m_cells;
        unsigned ix = unsigned(fx), iy = unsigned(fy);
        // At x = 1 the cell index would equal m_cells and ix + 1 would run past the row. Stepping
        // back one cell leaves tx = 1, which gives the last column its full weight.
        if (ix >= m_cells)
            ix = m_cells - 1;
        if (iy >= m_cells)
            iy = m_cells - 1;
        double tx = fx - ix, ty = fy - iy;
        // This curve has zero slope at both ends of a cell, so neighbouring cells join without a
        // visible crease. With 12 cells and x = 0.3, fx is 3.6, ix is 3 and tx is 0.6, which
        // becomes 0.36 * 1.8 = 0.648.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto v = [&](unsigned cx, unsigned cy) { return m_values[cy * (m_cells + 1) + cx]; };
        double top = v(ix, iy) * (1 - tx) + v(ix + 1, iy) * tx;
        double bottom = v(ix, iy + 1) * (1 - tx) + v(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    }

private:
    unsigned m_cells;
    std::vector<double> m_values;
};

/// A launch picture: a diagonal gradient, a photograph-like band with grain,
/// flat discs and rounded panels, and flat bars at the top and bottom.
/// Pixels are R, G, B and a zero byte, as the pipeline draws them.
std::vector<uint8_t> launchPicture() {
    Rng rng{0x9e3779b97f4a7c15ull};
    // Both lattices and the grain further down share one generator. Swapping the two, or adding a
    // draw between them, changes all the noise that follows.
    ValueNoise coarse(12, rng), fine(60, rng);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 0);
    struct Disc {
        double x, y, r;
        uint8_t c[3];
    };
    const Disc discs[] = {{300, 700, 120, {250, 250, 245}},
                          {880, 520, 70, {255, 200, 60}},
                          {600, 2000, 200, {30, 40, 60}},
                          {200, 2250, 60, {240, 90, 80}}};
    struct Panel {
        double x0, y0, x1, y1, radius;
        uint8_t c[3];
    };
    const Panel panels[] = {{80, 1500, 1099, 1700, 40, {245, 245, 247}},
                            {80, 1740, 560, 1900, 30, {90, 160, 250}},
                            {620, 1740, 1099, 1900, 30, {120, 200, 120}}};
    // Each pixel is painted in layers, and a later layer replaces an earlier one: gradient, noise
    // band, discs, panels, bars. The grain is drawn in scan order, so swapping the two loops would
    // give a different picture.
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            double u = double(x) / kWidth, v = double(y) / kHeight;
            double t = 0.7 * v + 0.3 * u;
            double rgb[3] = {40 + 180 * t, 60 + 80 * t, 120 - 30 * t};
            // In rows, the band runs from 307 to 1329.
            if (v > 0.12 && v < 0.52) {
                double n = 0.6 * coarse.at(u, v) + 0.4 * fine.at(u, v);
                // The remainder is cast to int before 3 is taken off; in unsigned arithmetic, 0 -
                // 3 would wrap to a huge number. The grain is a whole number from -3 to 3, and
                // adding the same value to all three channels varies brightness rather than hue.
                double grain = double(int(rng.next() % 7) - 3);
                rgb[0] = 30 + 200 * n + grain;
                rgb[1] = 70 + 150 * n * n + grain;
                rgb[2] = 50 + 120 * (1 - n) + grain;
            }
            for (const Disc& d : discs) {
                if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.r * d.r)
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = d.c[c];
            }
            for (const Panel& p : panels) {
                // (cx, cy) is the point nearest to the pixel in the panel shrunk by its radius on
                // each side, and the pixel belongs to the panel when it lies within one radius of
                // that point. In the first panel, pixel (85, 1600) gets cx = 120 and a squared
                // distance of 1225, under 1600, so it is painted. Pixel (85, 1505) near the corner
                // gets (120, 1540) and 2450, so it is left out.
                double cx = x < p.x0 + p.radius ? p.x0 + p.radius : x > p.x1 - p.radius ? p.x1 - p.radius : x;
                double cy = y < p.y0 + p.radius ? p.y0 + p.radius : y > p.y1 - p.radius ? p.y1 - p.radius : y;
                if (x >= p.x0 && x <= p.x1 && y >= p.y0 && y <= p.y1 &&
                    (x - cx) * (x - cx) + (y - cy) * (y - cy) <= p.radius * p.radius)
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = p.c[c];
            }
            // Rows 0 to 139 and 2457 to 2555 are overwritten last, whatever was drawn there.
            if (y < 140 || y > kHeight - 100)
                rgb[0] = rgb[1] = rgb[2] = 248;
            uint8_t* px = &pixels[(size_t(y) * kWidth + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = clampByte(rgb[c]);
        }
    }
    return pixels;
}

/// A photograph over the whole screen: three octaves of smooth noise and
/// grain, the hardest case for both coders.
std::vector<uint8_t> photoPicture() {
    Rng rng{12345};
    ValueNoise broad(6, rng), middle(24, rng), detail(96, rng);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 0);
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            double u = double(x) / kWidth, v = double(y) / kHeight;
            // The weights add up to 1, so n stays in the range of a single lattice.
            double n = 0.55 * broad.at(u, v) + 0.3 * middle.at(u, v) + 0.15 * detail.at(u, v);
            double grain = double(int(rng.next() % 7) - 3);
            uint8_t* px = &pixels[(size_t(y) * kWidth + x) * 4];
            // Here the clamp matters: with n close to 0 or 1, the grain can push this channel
            // below 0 or above 255.
            px[0] = clampByte(255 * n + grain);
            px[1] = clampByte(200 * n * n + 30 + grain);
            px[2] = clampByte(180 * (1 - n) + 40 + grain);
        }
    }
    return pixels;
}

/// ASTC 4x4 blocks of a picture, with the settings of the launch-image
/// pipeline (linear LDR, fastest preset).
std::vector<uint8_t> encodeBlocks(std::vector<uint8_t> pixels) {
    // Rounding up keeps the partly filled column at the right edge: 1179 / 4 is 294.75, so 295
    // blocks are needed. An ASTC block takes 16 bytes whatever its footprint. Failures below
    // return an empty vector, which main checks for.
    size_t blocks = size_t((kWidth + 3) / 4) * ((kHeight + 3) / 4);
    std::vector<uint8_t> out(blocks * 16);
    astcenc_config config;
    if (astcenc_config_init(ASTCENC_PRF_LDR, 4, 4, 1, ASTCENC_PRE_FASTEST, 0, &config) != ASTCENC_SUCCESS)
        return {};
    // hardware_concurrency may return 0 when the count is not known, so the number is held between
    // 1 and 8. The context is allocated for exactly this many threads, and the same number of
    // workers must then be started.
    unsigned threads = std::thread::hardware_concurrency();
    threads = threads < 1 ? 1 : threads > 8 ? 8 : threads;
    astcenc_context* context = nullptr;
    if (astcenc_context_alloc(&config, threads, &context) != ASTCENC_SUCCESS)
        return {};
    // astcenc_image takes non-const pointers, which a by-value parameter can supply. The picture
    // is a single slice, as its depth is 1.
    void* slices[1] = {pixels.data()};
    astcenc_image image{kWidth, kHeight, 1, ASTCENC_TYPE_U8, slices};
    astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::vector<std::thread> workers;
    bool failed = false;
    // One char per worker lets the threads write their results without a lock. A std::vector<bool>
    // packs its elements into shared words, so the same writes would race.
    std::vector<char> results(threads, 0);
    // All workers make the same call on one context and differ in the thread index, by which the
    // library shares out the blocks. The index is captured by value because the loop changes it
    // while the workers run.
    for (unsigned i = 0; i < threads; ++i)
        workers.emplace_back([&, i] {
            results[i] =
                astcenc_compress_image(context, &image, &swizzle, out.data(), out.size(), i) == ASTCENC_SUCCESS;
        });
    // The output is complete, and the results can be read, once all workers have returned. The
    // context must also outlive them, so it is freed after the joins.
    for (std::thread& t : workers)
        t.join();
    for (char ok : results)
        failed |= !ok;
    astcenc_context_free(context);
    if (failed)
        return {};
    return out;
}

struct DataSet {
    const char* name;
    std::vector<uint8_t> blocks;
};

// The pictures are drawn and encoded on the first call, which main makes before a benchmark runs,
// so this work is not timed. The vector is not resized afterwards, because the registered
// benchmarks hold pointers to its elements.
std::vector<DataSet>& dataSets() {
    static std::vector<DataSet> sets = {{"launch", encodeBlocks(launchPicture())},
                                        {"photo", encodeBlocks(photoPicture())}};
    return sets;
}

/// Stream sizes and per-iteration times by benchmark name, for the summary.
struct Measure {
    // The two fields are filled from different places: bytes by the encode benchmarks, seconds by
    // SummaryReporter. Zero means not measured, and main tests for it before dividing.
    double seconds = 0;
    double bytes = 0;
};
std::map<std::string, Measure>& measures() {
    static std::map<std::string, Measure> m;
    return m;
}

void lzfseEncode(benchmark::State& state, const DataSet* set) {
    const std::vector<uint8_t>& src = set->blocks;
    // The extra 4096 bytes leave room for a stream somewhat larger than its input, in case the
    // data does not shrink.
    std::vector<uint8_t> dst(src.size() + 4096);
    size_t n = 0;
    for (auto _ : state) {
        n = compression_encode_buffer(dst.data(), dst.size(), src.data(), src.size(), nullptr, COMPRESSION_LZFSE);
        benchmark::DoNotOptimize(n);
    }
    // Throughput is counted in uncompressed bytes here and in the other benchmarks, so coders with
    // different stream sizes can be compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["input"] = double(src.size());
    state.counters["output"] = double(n);
    state.counters["ratio"] = double(n) / double(src.size());
    // The key has to match the coder and set name that SummaryReporter and main put together, or
    // size and time would land in separate entries.
    measures()[std::string("lzfse/") + set->name].bytes = double(n);
}

void zlib5Compress(benchmark::State& state, const DataSet* set) {
    const std::vector<uint8_t>& src = set->blocks;
    std::vector<uint8_t> dst(compressBound(uLong(src.size())));
    uLongf n = 0;
    for (auto _ : state) {
        // compress2 reads the buffer's capacity from n and writes the stream's length back into
        // it. Without this reset, the second iteration would be offered just the length of the
        // first stream as its capacity.
        n = uLongf(dst.size());
        int rc = compress2(dst.data(), &n, src.data(), uLong(src.size()), 5);
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["input"] = double(src.size());
    state.counters["output"] = double(n);
    state.counters["ratio"] = double(n) / double(src.size());
    measures()[std::string("zlib5/") + set->name].bytes = double(n);
}

void lzfseDecode(benchmark::State& state, const DataSet* set) {
    const std::vector<uint8_t>& src = set->blocks;
    std::vector<uint8_t> encoded(src.size() + 4096);
    size_t n =
        compression_encode_buffer(encoded.data(), encoded.size(), src.data(), src.size(), nullptr, COMPRESSION_LZFSE);
    std::vector<uint8_t> out(src.size());
    size_t written = 0;
    for (auto _ : state) {
        written = compression_decode_buffer(out.data(), out.size(), encoded.data(), n, nullptr, COMPRESSION_LZFSE);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    // The comparison comes after the loop so that it is not timed. It checks the output left by
    // the last iteration.
    if (written != src.size() || out != src)
        state.SkipWithError("decoded bytes differ from the input");
}

void zlibUncompress(benchmark::State& state, const DataSet* set) {
    const std::vector<uint8_t>& src = set->blocks;
    std::vector<uint8_t> encoded(compressBound(uLong(src.size())));
    uLongf n = uLongf(encoded.size());
    compress2(encoded.data(), &n, src.data(), uLong(src.size()), 5);
    std::vector<uint8_t> out(src.size());
    for (auto _ : state) {
        // As with compress2, the length goes in as capacity and comes out as the decoded size, so
        // it is set anew for each call.
        uLongf written = uLongf(out.size());
        int rc = uncompress(out.data(), &written, encoded.data(), n);
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// A file that cannot be opened gives an empty vector rather than an error here. It becomes the
// empty stream of a DecodeSet, which main reports before it runs anything.
std::vector<uint8_t> readFixture(const char* name) {
    std::ifstream in(std::string(LUSTRINE_FIXTURES) + "/lzfse/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Data whose decoding is timed, with an LZFSE stream of it and the zlib
/// stream at level 5.
struct DecodeSet {
    std::string name;
    double target; ///< our decode time over inflate's must not exceed this
    std::vector<uint8_t> data;
    std::vector<uint8_t> lzfse;
    std::vector<uint8_t> zlib;
};

std::vector<uint8_t> lzfseOf(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(data.size() + 4096);
    // The call is evaluated before resize runs, so the encoder sees the full buffer and the vector
    // is then cut to the stream's length. A result of 0 leaves it empty, which main treats as a
    // failed preparation.
    out.resize(compression_encode_buffer(out.data(), out.size(), data.data(), data.size(), nullptr, COMPRESSION_LZFSE));
    return out;
}

std::vector<uint8_t> decodedFixture(const std::vector<uint8_t>& stream) {
    // The decoded size is not known beforehand, so a fixture has to decode to at most 16 MiB
    // (16777216 bytes).
    std::vector<uint8_t> out(size_t(16) << 20);
    out.resize(
        compression_decode_buffer(out.data(), out.size(), stream.data(), stream.size(), nullptr, COMPRESSION_LZFSE));
    return out;
}

DecodeSet decodeSet(std::string name, double target, std::vector<uint8_t> data, std::vector<uint8_t> lzfse) {
    // From here on set.data must be used, since the data parameter has been moved from.
    DecodeSet set{std::move(name), target, std::move(data), std::move(lzfse), {}};
    set.zlib.resize(compressBound(uLong(set.data.size())));
    uLongf n = uLongf(set.zlib.size());
    // A failed compression ends as an empty zlib stream, which main refuses, so the benchmark
    // never runs on it.
    if (compress2(set.zlib.data(), &n, set.data.data(), uLong(set.data.size()), 5) != Z_OK)
        n = 0;
    set.zlib.resize(n);
    return set;
}

std::vector<DecodeSet>& decodeSets() {
    static std::vector<DecodeSet> sets = [] {
        std::vector<DecodeSet> out;
        // Relies on the launch picture being the first entry of dataSets().
        const std::vector<uint8_t>& launch = dataSets()[0].blocks;
        out.push_back(decodeSet("launch-blocks", 0.40, launch, lzfseOf(launch)));
        std::vector<uint8_t> astc = readFixture("astc-blocks.lzfse");
        out.push_back(decodeSet("astc-fixture-other-encoder", 0.40, decodedFixture(astc), astc));
        std::vector<uint8_t> text = readFixture("text.lzfse");
        std::vector<uint8_t> textData = decodedFixture(text);
        // Both text sets hold the same data and thus the same zlib stream. A difference between
        // their ratios comes from the LZFSE streams, not from what is being decoded.
        out.push_back(decodeSet("text", 0.89, textData, lzfseOf(textData)));
        out.push_back(decodeSet("text-other-encoder", 0.89, textData, text));
        return out;
    }();
    return sets;
}

// Holds an entry for a set once its paired benchmark has finished without an error. A later run of
// the same set overwrites the earlier figure.
std::map<std::string, double>& decodeRatios() {
    static std::map<std::string, double> ratios;
    return ratios;
}

/// One LZFSE decode and one inflate per iteration; the iteration time is
/// the decode's, the counter the median ratio of the pairs.
void decodeAgainstInflate(benchmark::State& state, const DecodeSet* set) {
    std::vector<uint8_t> out(set->data.size());
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        // Both decoders write to the same buffer, and t1 ends one interval and starts the other,
        // so nothing else runs between them. The results are checked after t2, outside both
        // intervals.
        size_t written = compression_decode_buffer(out.data(), out.size(), set->lzfse.data(), set->lzfse.size(),
                                                   nullptr, COMPRESSION_LZFSE);
        Clock::time_point t1 = Clock::now();
        uLongf inflated = uLongf(out.size());
        int rc = uncompress(out.data(), &inflated, set->zlib.data(), uLong(set->zlib.size()));
        Clock::time_point t2 = Clock::now();
        if (written != set->data.size() || rc != Z_OK || inflated != set->data.size()) {
            state.SkipWithError("a decoder failed");
            return;
        }
        double ours = std::chrono::duration<double>(t1 - t0).count();
        // A decode of 2 ms against an inflate of 5 ms gives 0.4. Load that slows both halves of a
        // pair alike cancels out of this quotient.
        ratios.push_back(ours / std::chrono::duration<double>(t2 - t1).count());
        // The registration in main asks for manual time, so this value is what gets reported. Wall
        // time of the iteration would include the inflate.
        state.SetIterationTime(ours);
    }
    // After the loop the buffer holds what inflate wrote last. Decoding once more puts the LZFSE
    // output there; without it, the comparison would test zlib's bytes.
    if (compression_decode_buffer(out.data(), out.size(), set->lzfse.data(), set->lzfse.size(), nullptr,
                                  COMPRESSION_LZFSE) != set->data.size() ||
        out != set->data) {
        state.SkipWithError("decoded bytes differ from the data");
        return;
    }
    // Puts the middle element in its place without sorting the rest. For an even count it is the
    // upper of the two middle values: with four ratios, index 2, the third smallest.
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
    double median = ratios[ratios.size() / 2];
    state.counters["median_ratio"] = median;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set->data.size()));
    decodeRatios()[set->name] = median;
}

/// Passes runs to the console and keeps the fastest repetition of each
/// encoder: on a shared machine the minimum is the least disturbed figure.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the standard deviation.
            // That can be far smaller than a real run's time and would win the search for the
            // minimum.
            if (run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.benchmark_name();
            // The adjusted time is per iteration, in the unit the benchmark was registered with.
            // The encode benchmarks use milliseconds, so 42 becomes 0.042 s; another unit in main
            // would need another divisor here.
            double seconds = run.GetAdjustedRealTime() / 1e3;
            for (const DataSet& set : dataSets())
                for (const char* coder : {"lzfse", "zlib5"}) {
                    std::string key = std::string(coder) + "/" + set.name;
                    Measure& m = measures()[key];
                    // The full name goes on after the key with the options set in main, such as
                    // the minimum time, so the key is followed by a slash. Matching that slash
                    // keeps one set's name from also matching a longer name that begins with it.
                    // The leading "Encode/" leaves out the decode runs.
                    if (name.rfind("Encode/" + key + "/", 0) == 0 && (m.seconds == 0 || seconds < m.seconds))
                        m.seconds = seconds;
                }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // This check comes before decodeSets() is first called, because that builds one of its sets
    // from the launch blocks.
    for (DataSet& set : dataSets()) {
        if (set.blocks.empty()) {
            std::fprintf(stderr, "ASTC encoding of the %s picture failed\n", set.name);
            return 1;
        }
    }
    for (const DecodeSet& set : decodeSets()) {
        if (set.data.empty() || set.lzfse.empty() || set.zlib.empty()) {
            std::fprintf(stderr, "the %s data could not be prepared\n", set.name.c_str());
            return 1;
        }
        // The loop variable has to be a reference: the benchmark keeps the address until
        // RunSpecifiedBenchmarks runs it, long after this loop has ended.
        benchmark::RegisterBenchmark(("DecodeAgainstInflate/" + set.name).c_str(), decodeAgainstInflate, &set)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1.0);
    }
    for (const DataSet& set : dataSets()) {
        std::string name = set.name;
        benchmark::RegisterBenchmark(("Encode/lzfse/" + name).c_str(), lzfseEncode, &set)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("Encode/zlib5/" + name).c_str(), zlib5Compress, &set)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("Decode/lzfse/" + name).c_str(), lzfseDecode, &set)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("Decode/zlib/" + name).c_str(), zlibUncompress, &set)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const DataSet& set : dataSets()) {
        const Measure& lz = measures()[std::string("lzfse/") + set.name];
        const Measure& zl = measures()[std::string("zlib5/") + set.name];
        // A command-line filter can leave a coder without a run. Its entry then still holds zeros,
        // and the set is passed over instead of being divided by zero.
        if (lz.seconds <= 0 || zl.seconds <= 0 || zl.bytes <= 0)
            continue;
        double sizeRatio = lz.bytes / zl.bytes;
        // The division is turned round compared with the size ratio, so that higher is better: 100
        // ms for zlib and 40 ms for LZFSE give 2.50x.
        double speedRatio = zl.seconds / lz.seconds;
        std::printf("%s: ASTC blocks %zu bytes, LZFSE %.0f bytes in %.1f ms, zlib-5 %.0f bytes in %.1f ms\n", set.name,
                    set.blocks.size(), lz.bytes, lz.seconds * 1e3, zl.bytes, zl.seconds * 1e3);
        std::printf("%s: LZFSE vs zlib-5: size ratio %.3f (target <= 1.000, %s), speed ratio %.2fx (target >= 2.00x, "
                    "%s)\n",
                    set.name, sizeRatio, sizeRatio <= 1.0 ? "met" : "MISSED", speedRatio,
                    speedRatio >= 2.0 ? "met" : "MISSED");
    }
    for (const DecodeSet& set : decodeSets()) {
        // Looked up with find, since operator[] would add a ratio of 0 for a set that did not run,
        // and 0 would count as meeting the target.
        auto found = decodeRatios().find(set.name);
        if (found == decodeRatios().end())
            continue;
        std::printf("%s: %zu bytes, LZFSE stream %zu bytes, zlib-5 stream %zu bytes: LZFSE decode time over zlib "
                    "inflate %.3fx (target <= %.2fx, %s)\n",
                    set.name.c_str(), set.data.size(), set.lzfse.size(), set.zlib.size(), found->second, set.target,
                    found->second <= set.target ? "met" : "MISSED");
    }
    // A missed target shows in the printed lines alone. The exit code 1 is kept for unrecognized
    // arguments and for data that could not be prepared.
    return 0;
}
