#pragma once
// The system's side of launch snapshots: reading the files in the app
// container's Library/SplashBoard/Snapshots that the system shows while the
// host starts. A snapshot is a chunked container around an LZFSE stream of
// ASTC 4x4 blocks:
//
//   signature   41 41 50 4C 0D 0A 1A 0A
//   chunks      each a little-endian 32-bit body length, a four-letter tag
//               and the body:
//     "HEAD"    84 bytes, 21 words; word 4 the texture format (0x93B0, RGBA
//               ASTC 4x4), words 6 and 7 the width and height in pixels
//     "LZFS"    a word n, then n bytes of LZFSE stream
//     "END "    no body; the last chunk, ending the file
//
// Other chunks (the fill the system leaves after the head) are skipped. The
// stream holds ceil(width/4) x ceil(height/4) blocks of 16 bytes, block rows
// from the top of the picture.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A decoded snapshot: straight RGBA, four bytes a pixel, rows from the top.
struct HostLaunchBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

/// The largest width or height a snapshot may claim; a bigger one is taken
/// for damage rather than read, so that no header can ask for gigabytes.
inline constexpr uint32_t kHostLaunchSnapshotMaxEdge = 16384;

/// Decodes the `length` bytes at `bytes` as a snapshot container. False, with
/// the reason in `error` when given, for anything but a whole and consistent
/// container of ASTC 4x4 data: a short file, a wrong signature, a chunk
/// reaching past the end, a missing or malformed head, a size of 0 or above
/// the limit, another texture format, a stream that does not decode to
/// exactly the block data, or bytes after the end chunk.
bool HostDecodeLaunchSnapshot(const uint8_t* bytes, size_t length, HostLaunchBitmap* bitmap,
                              std::string* error = nullptr);

/// HostDecodeLaunchSnapshot over the contents of the file at `path`.
bool HostReadLaunchSnapshot(const std::string& path, HostLaunchBitmap* bitmap, std::string* error = nullptr);

/// Library/SplashBoard/Snapshots of the container at `containerRoot`.
std::string HostLaunchSnapshotsFolder(const std::string& containerRoot);

/// The snapshots the system shows: every ".ktx" file directly inside a scene
/// group folder of the snapshots folder, sorted by path. Downscaled copies
/// are the system's own derivatives and are left out. Empty when the folder
/// is missing.
std::vector<std::string> HostLaunchSnapshotFiles(const std::string& containerRoot);
