#pragma once
// The renderer: draws a layer tree into a bitmap with Cairo. Screenshots,
// view snapshots and the runner's PNG files come from it.
//
// What it draws, per layer, in this order (all in the layer's bounds space):
// - a backdrop layer (CABackdropLayer): the pixels already drawn under it,
//   run through its filters;
// - the shadow (shadowOpacity > 0, not masking to bounds): the shadowPath, or else the alpha of
//   everything the layer draws, offset by shadowOffset and blurred with a
//   Gaussian of standard deviation shadowRadius / 2;
// - the background pattern (LSBackgroundPattern, tiled), then the background
//   colour, in the layer's shape: bounds with cornerRadius on the
//   maskedCorners;
// - when masksToBounds, a clip to that shape for everything below;
// - the contents image, placed by contentsGravity ("top" means the top edge
//   in the layer's y-down space), cut by contentsRect, nine-part stretched
//   by contentsCenter;
// - what the layer class draws: gradients (axial, radial, conic), shapes
//   (fill with its rule, stroke with width, caps, joins, dashes, strokeStart
//   and strokeEnd), text, emitter particles (CAEmitterLayer.h), replicated
//   sublayers;
// - the sublayers by ascending zPosition (stable), with sublayerTransform;
// - the border, inside the shape, over the sublayers.
// A layer with opacity < 1, a mask or a shadow draws into its own surface
// first, which is then composited with the opacity (as a group) through the
// mask's alpha. Hidden layers and layers with opacity 0 draw nothing.
// Transforms draw their affine part. Layers with animations draw their
// presentation values at the current clock time. Before drawing, the root
// is laid out (layoutIfNeeded) and every layer that needs display is asked
// to display (its delegate draws).
//
// Geometry is exact: a rectangle on whole device pixels fills whole pixels
// with no antialiased edge.

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/quartzcore/CALayer.h"

/// Draws `root` and its sublayers into a new transparent image of
/// ceil(bounds size × scale) pixels; the image shows the root's bounds (its
/// own position and transform are not applied; its opacity and hidden flag
/// are). Null for a null root, an empty size or a non-positive scale.
CGImageRef LSRenderLayer(CALayer* root, double scale);

/// Draws `root` into a context, in the context's current user space taken
/// as the root's bounds space with y growing downwards (as a UIKit drawing
/// context is set up), on top of what the context holds.
void LSRenderLayerInContext(CALayer* root, const CGContextRef& ctx);
