#pragma once
// The bubble effects of chat message cells: the walk that finds the bubbles
// of a cell and decorates them from the user's effect settings, and the
// walk that takes the effects off again. Main thread only.

#include "platform/objc/Runtime.h"

class UIView;

/// YES when any of the body, border and fill effects is switched on.
BOOL LSBubbleEffectsEnabled();
/// Decorates the bubbles of `cell` that are in the effects' scope and not
/// decorated yet (a decorated one is only fitted to its bubble again), and
/// takes the effects off bubbles out of scope, or all of them while every
/// effect is off.
void LSApplyBubbleEffectsToCell(UIView* cell);
/// The same once more on the main queue, the cell held weakly.
void LSApplyBubbleEffectsToCellLater(UIView* cell);
/// YES when the view carries bubble effects.
BOOL LSHasGlowLayer(UIView* view);
/// Takes the effects off every decorated view below `view`, eight levels
/// deep at most (`depth` counts from 0).
void LSRemoveBubbleEffects(UIView* view, NSInteger depth);
