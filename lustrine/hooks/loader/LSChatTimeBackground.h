#pragma once
// The theme's picture behind the time lines of the chat ("msg_time_bg"):
// the host's own image views behind the time text are hidden and one image
// view of the extension's, stretched around the text, is centred behind the
// label. Main thread only.

#include "platform/uikit/UIView.h"

/// The time cell view's background view (associated, retained).
extern const char LSKeyChatTimeBackgroundView;

/// Shows, sizes and places the background of one time cell view.
void LSApplyChatTimeBackground(UIView* timeCellView);
/// LSApplyChatTimeBackground 0.1 s later, if the view still exists and is
/// still in a window then.
void LSApplyChatTimeBackgroundLater(UIView* timeCellView);
