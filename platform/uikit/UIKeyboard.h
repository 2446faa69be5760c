#pragma once
// The on-screen keyboard as the app sees it: four notifications on the
// default centre as it comes up and goes away. Here it is a model: whoever
// stands for the text system (a web view whose page focused an input, a
// test) shows and hides it.

#include "platform/foundation/NSString.h"

inline const char* const UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const char* const UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const char* const UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

/// Brings the keyboard up: posts will show, then did show. Nothing when it is
/// already up. Main thread.
void LSKeyboardShow();
/// Takes it down: will hide, then did hide. Nothing when it is not up.
void LSKeyboardHide();
bool LSKeyboardIsVisible();
