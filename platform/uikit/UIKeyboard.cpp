/*
 * Keeps one flag for whether the keyboard is up and posts the notification pairs only when it
 * changes.
 */
#include "platform/uikit/UIKeyboard.h"

#include "platform/foundation/NSNotification.h"

namespace {
bool s_visible = false;
} // namespace

void LSKeyboardShow() {
    if (s_visible) return;
    // Set before posting, so observers already read the new state and a nested show call does
    // nothing.
    s_visible = true;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->postNotificationName(UIKeyboardWillShowNotification, nullptr);
    centre->postNotificationName(UIKeyboardDidShowNotification, nullptr);
}

void LSKeyboardHide() {
    if (!s_visible) return;
    s_visible = false;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->postNotificationName(UIKeyboardWillHideNotification, nullptr);
    centre->postNotificationName(UIKeyboardDidHideNotification, nullptr);
}

bool LSKeyboardIsVisible() { return s_visible; }
