/*
 * Scales symbol counts to frequencies and builds the entropy coder's tables from them. Encoder and
 * decoder tables must come from the same frequencies: both lay symbols out as runs of consecutive
 * states in symbol order, and a differing layout would decode to other symbols.
 */
#include "platform/compression/FSE.h"

#include <bit>

namespace compression::fse {

namespace {

/// Shift that brings a frequency into [states, 2 * states).
int stateShift(int states, uint32_t f) { return std::countl_zero(f) - std::countl_zero(uint32_t(states)); }

} // namespace

uint32_t frequencySum(const uint16_t* freq, int count) {
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += freq[i];
    return sum;
}

bool buildDecoderTable(int states, int symbols, const uint16_t* freq, DecoderEntry* table) {
    // This also bounds the writes: one entry goes out per unit of frequency, so exactly `states`
    // entries, or none on a mismatch.
    if (frequencySum(freq, symbols) != uint32_t(states))
        return false;
    for (int s = 0; s < symbols; ++s) {
        int f = freq[s];
        if (f == 0)
            continue;
        int k = stateShift(states, uint32_t(f));
        // The run's first j0 states read k bits, the rest k-1, together reaching every next state
        // once. With 64 states and f = 5, k is 4 and j0 is 3: deltas 16, 32, 48 with 4 bits, then
        // 0 and 8 with 3.
        int j0 = ((2 * states) >> k) - f;
        for (int j = 0; j < f; ++j) {
            DecoderEntry e;
            e.symbol = uint8_t(s);
            if (j < j0) {
                e.bits = uint8_t(k);
                e.delta = int16_t(((f + j) << k) - states);
            } else {
                e.bits = uint8_t(k - 1);
                e.delta = int16_t((j - j0) << (k - 1));
            }
            *table++ = e;
        }
    }
    return true;
}

bool buildValueDecoderTable(int states, int symbols, const uint16_t* freq, const uint8_t* extraBits,
                            const uint32_t* base, ValueDecoderEntry* table) {
    if (frequencySum(freq, symbols) != uint32_t(states))
        return false;
    for (int s = 0; s < symbols; ++s) {
        int f = freq[s];
        if (f == 0)
            continue;
        int k = stateShift(states, uint32_t(f));
        int j0 = ((2 * states) >> k) - f;
        for (int j = 0; j < f; ++j) {
            ValueDecoderEntry e;
            e.valueBits = extraBits[s];
            e.valueBase = base[s];
            if (j < j0) {
                // With k = 4 and 3 extra bits, one read takes 7 bits.
                e.totalBits = uint8_t(k + extraBits[s]);
                e.delta = int16_t(((f + j) << k) - states);
            } else {
                e.totalBits = uint8_t(k - 1 + extraBits[s]);
                e.delta = int16_t((j - j0) << (k - 1));
            }
            *table++ = e;
        }
    }
    return true;
}

void buildEncoderTable(int states, int symbols, const uint16_t* freq, EncoderEntry* table) {
    int offset = 0;
    for (int s = 0; s < symbols; ++s) {
        int f = freq[s];
        if (f == 0) {
            table[s] = EncoderEntry{0, 0, 0, 0};
            continue;
        }
        int k = stateShift(states, uint32_t(f));
        EncoderEntry e;
        e.k = int16_t(k);
        e.s0 = int16_t((f << k) - states);
        // `offset` is the start of the symbol's run. With 64 states and f = 5, s0 is 16, and state
        // 16 leads to offset - 1 + (16 >> 4), the run's first state.
        e.delta0 = int16_t(offset - f + (states >> k));
        // At k = 0 the symbol owns every state and s0 is 0, so delta1 is never used; the test
        // avoids a negative shift.
        e.delta1 = k > 0 ? int16_t(offset - f + (states >> (k - 1))) : int16_t(0);
        table[s] = e;
        offset += f;
    }
}

void normalizeCounts(const uint32_t* counts, int symbols, uint32_t total, int states, uint16_t* freq) {
    int32_t sum = 0;
    int largest = -1;
    for (int s = 0; s < symbols; ++s) {
        uint32_t c = counts[s];
        if (c == 0) {
            freq[s] = 0;
            continue;
        }
        uint64_t f = (2 * uint64_t(c) * uint64_t(states) + total) / (2 * uint64_t(total));
        if (f == 0)
            f = 1;
        freq[s] = uint16_t(f);
        sum += int32_t(f);
        if (largest < 0 || c > counts[largest])
            largest = s;
    }
    if (largest < 0)
        return;
    int32_t excess = sum - states;
    if (excess < 0) {
        // The excess is negative here, so this adds the shortfall: counts 1, 1, 1 over 4 states
        // become 2, 1, 1.
        freq[largest] = uint16_t(freq[largest] - excess);
        return;
    }
    // Rounding and the floor of 1 can overshoot; take the surplus from the
    // biggest frequencies, where one state less costs the least.
    while (excess > 0) {
        int biggest = largest;
        for (int s = 0; s < symbols; ++s)
            if (freq[s] > freq[biggest])
                biggest = s;
        int32_t room = freq[biggest] - 1;
        int32_t take = excess < room ? excess : room;
        // Capping each cut at a quarter plus one spreads the loss: with an excess of 10, a 20
        // drops to 14 and 4 remain.
        if (take > (freq[biggest] >> 2) + 1)
            take = (freq[biggest] >> 2) + 1;
        freq[biggest] = uint16_t(freq[biggest] - take);
        excess -= take;
    }
}

} // namespace compression::fse
