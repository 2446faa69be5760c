#pragma once
// The send time of each chat message as a small label, inside the bubble at
// one of its ends, below it, or above or below the sender's name, by the
// user's msgTime settings; and the small view helpers the message-cell hooks
// share: the bubble test, the kept original frame, the receiver-name label of
// one-to-one chats and the contact display-name lookup.
//
// A label inside the bubble widens the bubble by the label's width through
// the bubble's own setFrame: hook (which reads the marks below) and shifts
// the message text; every change is remembered on the views so that it can
// be undone exactly. Main thread only.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

/// The per-message time label.
inline constexpr NSInteger kLSMessageTimeLabelTag = 0xABCD0E03;
/// The receiver-name label that one-to-one chats get in the flat layout.
inline constexpr NSInteger kLSReceiverNameLabelTag = 0xABCD0E04;

/// Marks on message views (associated objects, retained; the addresses are
/// the keys).
/// The frame the host gave a direct subview of a message cell, kept while
/// the flat layout is on (an NSValue of a CGRect).
extern const char LSSavedFrameKey;
/// YES while the extension sets a bubble's frame itself: the bubble's frame
/// hook passes such a frame on unchanged.
extern const char LSKeyOwnFrameChange;
/// Points the bubble's frame hook adds to the width (none at 0.5 or less).
extern const char LSKeyTimeWidthGrowth;
/// YES when the growth extends the bubble to the left.
extern const char LSKeyTimeShiftLeft;
/// Points the bubble's frame hook adds to the height (none at 0.5 or less).
extern const char LSKeyTimeHeightGrowth;
/// Original x and width of the text view inside a bubble.
extern const char LSKeyTextOriginX;
extern const char LSKeyTextOriginWidth;
/// Original distances from the bubble's edges to its text.
extern const char LSKeyBubbleLeftPad;
extern const char LSKeyBubbleRightPad;

/// YES for a message bubble view: by its class name, or an image view of
/// the bubble kinds inside a bubble holder, wider than 30 and higher than 20.
BOOL LSViewClassNameMatches(UIView* view);
/// The frame kept under LSSavedFrameKey, else the current frame.
CGRect LSOriginalFrame(UIView* view);
/// The first direct subview tagged kLSReceiverNameLabelTag that is a label.
Strong<UILabel> LSFindTaggedLabel(UIView* view);
/// The contact's display name through the host's contact manager, or "".
/// Non-empty answers are kept for the life of the process.
Strong<NSString> LSContactDisplayName(NSStringArg userName);
/// The receiver-name label of a cell, made when missing (clear, system 14,
/// secondary label colour, one line); its text is set and sized to fit only
/// when it differs. Nil for a nil view.
Strong<UILabel> LSMakeReceiverNameLabel(UIView* view, NSStringArg text);
/// The time label among the container's direct subviews, made when missing.
Strong<UILabel> LSEnsureMessageTimeLabel(UIView* container);
/// Removes every time label below `view`.
void LSRemoveTaggedSubviews(UIView* view);
/// YES when the view's mid x lies right of the middle of its superview (of
/// the screen without one).
BOOL LSViewIsOnRightHalf(UIView* view);
/// Undoes every bubble growth and text shift below `view`.
void LSPositionMessageTimeLabel(UIView* view);
/// YES when some descendant is a text view ("RichText").
BOOL LSHasRichTextDescendant(UIView* view);
/// YES unless the message after the view's cell has the same side key.
BOOL LSIsLastOfSenderRun(UIView* view);
/// Clears the text origins and pads below `view`, for cell reuse.
void LSResetMessageSubviewMarks(UIView* view);
/// Adds, updates or drops the time label of one message cell.
void LSApplyMessageTimeLabel(UIView* cellView, id message, UIView* bubbleView, UIView* bubbleSuperview, UIView* avatarView,
                             UILabel* nameLabel);

/// The frame the bubble's setFrame: hook hands on for `frame`: unchanged
/// while LSKeyOwnFrameChange is set, else grown by the width and height
/// growths (and moved left by the width growth when shifted left).
CGRect LSBubbleFrameWithGrowth(UIView* view, CGRect frame);
/// Sets a frame with LSKeyOwnFrameChange set around the call, so that the
/// bubble's frame hook adds nothing to it.
void LSSetOwnFrame(UIView* view, CGRect frame);

/// For tests: forgets the display names and the date formatters.
void LSResetMessageTimeCachesForTesting();
