#pragma once
// Animated GIF writing for the theme's moving background, on giflib.
//
// All frames share one palette of 255 colours chosen by median cut over the
// colours of every frame and refined towards them (the 256th entry is kept
// for transparency); pixels are mapped with a fixed 8 × 8 ordered dither, so
// smooth skies show no bands and a still pixel keeps its index. The
// first frame is stored whole; each later frame stores only the rectangle
// that changed, over the previous frame left in place, and inside that
// rectangle unchanged pixels may be transparent when that packs smaller.
// The animation loops forever. The same frames always give the same bytes.

#include "platform/coregraphics/CGImage.h"

#include <cstdint>
#include <vector>

struct GIFFrame {
    CGImageRef image;
    /// Hundredths of a second.
    int delay = 10;
};

/// The GIF89a bytes of the frames, which must be opaque and all of one
/// size; empty when there are none or giflib fails.
std::vector<uint8_t> GIFEncodeAnimation(const std::vector<GIFFrame>& frames);
