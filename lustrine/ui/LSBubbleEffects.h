#pragma once
// Animated decorations of a message bubble: a fill inside it (particles, a
// sweeping sheen, a drifting gradient, ripple rings, sparkles), a border
// along its outline (a running light, a rainbow, marching dashes, a double
// glow) and a body effect that moves the bubble itself (bob, pulse, sway,
// jelly), drawn in two colours. Everything lives as layers and animations on
// the decorated view; main thread only.

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

#include <string_view>

/// Every layer of a fill effect.
inline constexpr const char* kLSFxFill = "lsFxFill";
/// The outline layer of borders 1 to 3.
inline constexpr const char* kLSFxBorder = "lsFxBorder";
/// The prefix of further effect layers, removed with the others.
inline constexpr const char* kLSFxExtra = "lsFxExtra";
/// The body effect's animation on the view's own layer.
inline constexpr const char* kLSFxBody = "lsFxBody";
/// The double glow's animations on the view's own layer.
inline constexpr const char* kLSFxGlow = "dblGlow";
inline constexpr const char* kLSFxGlowRadius = "dblGlowR";

/// Builds the effects on `view`: fill 1 to 5, border 1 to 4, body 1 to 4
/// (0 and other numbers: none of that kind), in the primary and secondary
/// colours (nil: cyan and purple). Each kind first takes away what an
/// earlier application left of it; all three 0 removes every effect. The
/// first application keeps the layer's clipping and shadow, which removal
/// gives back.
void LSApplyBubbleEffects(UIView* view, NSInteger body, NSInteger border, NSInteger fill, UIColor* primary, UIColor* secondary);
/// Removes the effects of `view`; nothing for nil.
void LSClearBubbleEffects(UIView* view);
/// Removes every effect layer (lsFxExtra…, lsFxBorder…, lsFxFill…), the body
/// and glow animations, and gives the layer back the clipping, mask and
/// shadow it had before the first application.
void LSRemoveEffectLayers(UIView* view);
/// Removes, with their animations, the sublayers of the view's layer whose
/// names begin with `prefix`; unnamed layers stay.
void LSRemoveLayersWithPrefix(UIView* view, std::string_view prefix);
/// The view layer's corner radius when above 0, else 12.
CGFloat LSEffectCornerRadius(UIView* view);

/// YES when `view` carries effects: a sublayer named with the prefix "lsFx",
/// or one of the animations lsFxBody, dblGlow, dblGlowR on its layer.
BOOL LSHasBubbleEffects(UIView* view);

/// The effects of `view` cover `source` (a subview: the bubble image it
/// holds) where it lies, which may reach past the view's own bounds when the
/// bubble is widened; without one they cover the view's bounds. Held weakly.
void LSSetBubbleEffectSource(UIView* view, UIView* source);
/// The rectangle, in the view's coordinates, that the effects cover now.
CGRect LSBubbleEffectArea(UIView* view);
/// Fits the effect layers of `view` to its area when it changed since they
/// were built or last fitted: frames, paths and the travel of the moving
/// layers follow; every animation keeps its phase (none starts again).
void LSRefitBubbleEffects(UIView* view);

/// YES once this process has decorated a view: until then no walk needs
/// to look for effects to take away.
BOOL LSBubbleEffectsAppliedInProcess();

/// The particle image of fill 1: a 16 × 16 point opaque white circle at the
/// screen's scale, which the emitter tints with the cell's colour.
Strong<UIImage> LSBubbleParticleImage();
