// The entropy coder on its own: scaled frequencies keep every symbol and add
// up, and what the encoder tables write the decoder tables read back, for
// tables with the awkward cases (one symbol, many symbols of frequency 1,
// frequencies that are not powers of two).
#include "platform/compression/FSE.h"

#include "LZFSETestData.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace compression::fse;
using lzfsetest::Rng;

namespace {

struct CountsCase {
    const char* name;
    int states;
    std::vector<uint32_t> counts;
};

std::vector<CountsCase> countsCases() {
    std::vector<CountsCase> cases;
    cases.push_back({"one symbol", 1024, std::vector<uint32_t>(256, 0)});
    cases.back().counts[65] = 40000;
    cases.push_back({"one dominant and 255 singletons", 1024, std::vector<uint32_t>(256, 1)});
    cases.back().counts[0] = 1000000;
    cases.push_back({"all equal", 256, std::vector<uint32_t>(64, 7)});
    cases.push_back({"twenty singletons", 64, std::vector<uint32_t>(20, 1)});
    cases.push_back({"near ties over few states", 64, {3, 3, 3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 90}});
    Rng rng{77};
    std::vector<uint32_t> skewed(256);
    for (uint32_t& c : skewed)
        c = (rng.next() % 4 == 0) ? 0 : (rng.next() % 1000) * (rng.next() % 1000);
    cases.push_back({"random skewed", 1024, skewed});
    return cases;
}

TEST(LZFSEEntropy, NormalizedFrequenciesAddUpAndKeepEverySymbol) {
    for (const CountsCase& c : countsCases()) {
        SCOPED_TRACE(c.name);
        uint32_t total = std::accumulate(c.counts.begin(), c.counts.end(), 0u);
        std::vector<uint16_t> freq(c.counts.size());
        normalizeCounts(c.counts.data(), int(c.counts.size()), total, c.states, freq.data());
        EXPECT_EQ(frequencySum(freq.data(), int(freq.size())), uint32_t(c.states));
        for (size_t s = 0; s < freq.size(); ++s)
            EXPECT_EQ(freq[s] > 0, c.counts[s] > 0) << "symbol " << s;
    }
}

// A symbol sequence drawn from each table, coded backwards with the encoder
// entries and read forwards with the decoder table, comes back unchanged and
// leaves the decoder in the state the encoder started from.
TEST(LZFSEEntropy, DecoderReadsWhatTheEncoderWrote) {
    Rng rng{99};
    for (const CountsCase& c : countsCases()) {
        SCOPED_TRACE(c.name);
        int symbols = int(c.counts.size());
        uint32_t total = std::accumulate(c.counts.begin(), c.counts.end(), 0u);
        std::vector<uint16_t> freq(symbols);
        normalizeCounts(c.counts.data(), symbols, total, c.states, freq.data());
        std::vector<int> present;
        for (int s = 0; s < symbols; ++s)
            if (freq[s] > 0)
                present.push_back(s);
        std::vector<uint8_t> message(3000);
        for (uint8_t& m : message)
            m = uint8_t(present[rng.next() % present.size()]);

        std::vector<EncoderEntry> encoder(symbols);
        buildEncoderTable(c.states, symbols, freq.data(), encoder.data());
        std::vector<uint8_t> buffer(message.size() * 2 + 16);
        BitWriter out(buffer.data());
        uint32_t state = uint32_t(c.states - 1);
        const uint32_t finalState = state;
        for (size_t i = message.size(); i > 0; --i) {
            out.encode(encoder[message[i - 1]], state);
            out.flush();
        }
        int bits = out.finish();

        std::vector<DecoderEntry> decoder(c.states);
        ASSERT_TRUE(buildDecoderTable(c.states, symbols, freq.data(), decoder.data()));
        BitReader in;
        ASSERT_TRUE(in.init(buffer.data(), out.p, bits));
        for (size_t i = 0; i < message.size(); ++i) {
            in.refill();
            const DecoderEntry& e = decoder[state];
            ASSERT_EQ(e.symbol, message[i]) << "at " << i;
            state = uint32_t(e.delta + int32_t(in.pull(e.bits)));
        }
        EXPECT_FALSE(in.overrun());
        EXPECT_EQ(state, finalState);
    }
}

TEST(LZFSEEntropy, DecoderTableRejectsFrequenciesThatDoNotAddUp) {
    std::vector<DecoderEntry> table(64);
    std::vector<uint16_t> freq(20, 0);
    freq[0] = 63;
    EXPECT_FALSE(buildDecoderTable(64, 20, freq.data(), table.data()));
    freq[1] = 2;
    EXPECT_FALSE(buildDecoderTable(64, 20, freq.data(), table.data()));
    freq[1] = 1;
    EXPECT_TRUE(buildDecoderTable(64, 20, freq.data(), table.data()));
}

} // namespace
