#pragma once
// The theme's preview picture: the chat screen as the theme dresses it, in
// the light appearance beside the dark one, drawn from the theme's own images.

#include "platform/coregraphics/CGImage.h"

struct AuroraPreviewImages {
    /// Per appearance (0 light, 1 dark): the chat background, the bars, the
    /// bubbles (sent, received, and their alternates) and the tool icons.
    CGImageRef chatBackground[2];
    CGImageRef navBar[2];
    CGImageRef inputBar[2];
    CGImageRef bubbleSend[2], bubbleSendAlt[2], bubbleRecv[2], bubbleRecvAlt[2];
    CGImageRef voice[2], smile[2], plus[2];
};

/// An opaque picture of two phone screens side by side.
CGImageRef AuroraDrawPreview(const AuroraPreviewImages& images);
