#pragma once
// Private view classes that several UIKit views share, under the run-time
// names UIKit gives them. Each run-time name belongs to one native class.

#include "platform/uikit/UIView.h"

/// "_UISystemBackgroundView": the default fill behind a cell's, a header's or
/// a configuration-based button's content. It has no state of its own; every
/// user shares this one class.
class UISystemBackgroundView : public UIView {
    OBJC_CLASS(UISystemBackgroundView)
public:
    UISystemBackgroundView() = default;
};

/// The runtime class of UISystemBackgroundView.
Class LSSystemBackgroundViewClass();
