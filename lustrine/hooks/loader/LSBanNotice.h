#pragma once
// The notice shown when the theme server has banned this device. Showing it
// also switches the extension off for good: the setting (with its mirror
// file) keeps the next start of the host on the switched-off path, and the
// cleared ready flag makes every hook behave as the host's original from
// now on.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIView.h"

/// The full-window notice: dimmed backdrop, the host's app icon, the
/// product name, the ban headline, the reason (or a fixed text when it is
/// empty) and a button that takes the notice away.
class LSBanNoticeView : public UIView {
    OBJC_CLASS(LSBanNoticeView)
public:
    LSBanNoticeView() = default;

    /// Removes the notice from its window. "lsDismissBanNotice", the
    /// button's action.
    void dismiss() { objc::send<void>(this, SEL_("lsDismissBanNotice")); }
};

/// Switches the extension off, clears the ready flag and, when a window is
/// key, lays the notice over it and fades it in over 0.3 s. `reason` is the
/// server's text, possibly empty or nil. Main thread.
void LSShowBanNotice(NSStringArg reason);

/// The message line of the notice for a reason.
Strong<NSString> LSBanNoticeMessage(NSStringArg reason);
