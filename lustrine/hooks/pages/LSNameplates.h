#pragma once
// Nameplates: a small square picture (still or animated) beside a contact's
// name in chat message cells and session rows, or at the top corner of a
// bubble. Main thread only.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

/// The plate beside a name label, and the plate at a bubble's corner.
inline constexpr NSInteger kLSNameplateLabelTag = 0xABCD0E01;
inline constexpr NSInteger kLSNameplateBubbleTag = 0xABCD0E02;

/// The reference last shown beside a label / at a bubble, on the view
/// holding it (associated, copied string).
extern const char LSNameplateRefKey;
extern const char LSNameplateAltRefKey;

/// The plate reference of a contact: its entry of nameplateContactMap, else
/// nameplateDefaultAsset, else the active theme's default plate; may be nil.
Strong<NSString> LSNameplateRefForContact(NSStringArg userName);
/// A view of size × size showing the contact's plate, or nil when it has
/// none or its picture cannot be read. A miss is remembered until the theme
/// changes or LSForgetNameplateMisses, so that a missing file is not looked
/// for again at every layout.
Strong<UIView> LSNameplateViewForContact(NSStringArg userName, double size);
/// The plate view of a reference (LSNameplateViewForContact without the
/// lookup of the contact's reference).
Strong<UIView> LSNameplateViewForContactRef(NSString* ref, double size);
/// Forgets the remembered misses (a plate picture was added or replaced).
void LSForgetNameplateMisses();
/// Shows, updates or removes the plate beside a chat name label.
void LSApplyChatNameplate(UILabel* label, NSStringArg userName);
/// The same with the session-list settings.
void LSApplySessionNameplate(UILabel* label, NSStringArg userName);
/// The plate at the top corner of a bubble holder (right or left corner).
void LSApplyChatNameplateAlt(UIView* bubbleHolder, NSStringArg userName, BOOL onRight);
/// Removes both plates from the view's superview and clears both marks.
void LSRemoveNameplates(UIView* view);
/// The user name of the contact of the message cell holding `label`.
Strong<NSString> LSContactIdForCellLabel(UILabel* label);
