#pragma once
// What the tab bar item hooks and the in-app banner hooks share: the theme
// alias of a tab bar item view by its place on screen, and the first image
// shown anywhere in a view tree. Main thread only.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

/// The theme alias of a tab bar item view: "tab_wechat", "tab_contacts",
/// "tab_discover" or "tab_me" by its place among the superview's views of its
/// class (subclasses included), counted left to right by the x of their
/// frames, not in subview order; the "_on" form when `selected`. Nil for nil,
/// for a view without a superview and for the fifth item and later.
NSString* LSTabItemIndex(UIView* itemView, bool selected);

/// The image of the first image view with an image in `view`'s tree, the
/// view itself first and then its subviews depth first, in order: an image
/// view without an image is searched through like any other view. Nil when
/// none has one, and for nil.
UIImage* LSFirstImageInViewTree(UIView* view);
