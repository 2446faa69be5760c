#pragma once
// Avatar corners by the user's percentages (globally, or per side inside a
// chat) and the decorative frame image laid over an avatar in chats, on the
// Me page and in the session list. Main thread only.

#include "platform/quartzcore/CALayer.h"
#include "platform/uikit/UIView.h"

/// The frame image view on an avatar's container (associated, retained).
extern const char lsAvatarFrameKey;

/// The corner fraction 0...1 of an avatar view, or -1 while rounding is off.
CGFloat LSAvatarCornerRadius(UIView* avatarView);
/// Rounds `layer` by the avatar's fraction of half its shorter side; it
/// masks to bounds unless it is the avatar's own layer with a frame enabled
/// at its place (the frame may overflow then).
void LSApplyAvatarCorner(CALayer* layer, UIView* avatarView, CGFloat width, CGFloat height);
/// avatarFrameEnabled and the switch of the view's place.
BOOL LSAvatarFrameEnabledHere(UIView* view);
/// At least 50 points wide and owned by the Me page.
BOOL LSAvatarOnMePage(UIView* view);
/// Owned by the session list.
BOOL LSAvatarInSessionList(UIView* view);
/// Lays, updates or removes the frame over `avatar` in `container`.
void LSApplyAvatarFrame(UIView* container, UIView* avatar, BOOL sideKnown, BOOL isSender);
/// Removes the frame of `container`.
void LSRemoveAvatarFrame(UIView* container);
/// The corners once more 0 s later on the main queue, if the view still has
/// a superview and a size then.
void LSApplyAvatarCornerLater(UIView* avatarView);
