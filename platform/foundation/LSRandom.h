#pragma once
// Random numbers with a source that tests can replace.

#include <cstdint>
#include <functional>

/// A uniformly distributed 32-bit value from the current source.
uint32_t LSPlatformRandom();
/// Uniform in [0, upperBound) without modulo bias; 0 when upperBound < 2.
uint32_t LSPlatformRandomUniform(uint32_t upperBound);
/// Fills a buffer from the current source.
void LSPlatformRandomBytes(void* buf, size_t n);

/// Replaces the source of LSPlatformRandom (a test makes it deterministic); an
/// empty function restores the system's random source.
void LSPlatformSetRandomSource(std::function<uint32_t()> source);
