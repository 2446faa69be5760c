/*
 * Recognises an image format by comparing its leading bytes with known signatures, and maps each
 * format to its type identifier.
 */
#include "platform/coregraphics/ImageCodecs.h"

#include <cstring>

namespace cg {

ImageFormat sniffFormat(std::span<const uint8_t> b) {
    // The length is tested first, so short input simply fails to match instead of being read past
    // its end.
    auto starts = [&](const char* sig, size_t n, size_t at = 0) {
        return b.size() >= at + n && std::memcmp(b.data() + at, sig, n) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return ImageFormat::PNG;
    if (starts("\xFF\xD8\xFF", 3)) return ImageFormat::JPEG;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return ImageFormat::GIF;
    // RIFF is a container for other media too, so the form type at offset 8 decides; the four
    // bytes between hold the chunk size.
    if (starts("RIFF", 4) && starts("WEBP", 4, 8)) return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

const char* utTypeForFormat(ImageFormat format) {
    switch (format) {
    case ImageFormat::PNG: return "public.png";
    case ImageFormat::JPEG: return "public.jpeg";
    case ImageFormat::GIF: return "com.compuserve.gif";
    case ImageFormat::WebP: return "org.webmproject.webp";
    case ImageFormat::Unknown: break;
    }
    return "";
}

} // namespace cg
