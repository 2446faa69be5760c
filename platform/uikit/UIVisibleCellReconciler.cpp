/*
 * Keeps a list's background view at the back, reinserting it only when misplaced; testing the
 * superview first ensures front() has an element.
 */
#include "platform/uikit/UIVisibleCellReconciler.h"

namespace uikit {

void placeBackgroundView(UIView* owner, UIView* background, CGRect bounds) {
    if (!background) return;
    background->setFrame(bounds);
    if (background->superview() != owner || owner->subviews().front().get() != background) owner->insertSubview(background, 0);
}

} // namespace uikit
