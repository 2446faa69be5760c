/*
 * Registers the shared background view class under its run-time name.
 */
#include "platform/uikit/UIKitPrivateViews.h"

OBJC_CLASS_IMPL_NAMED(UISystemBackgroundView, "_UISystemBackgroundView", UIView) {}

Class LSSystemBackgroundViewClass() { return UISystemBackgroundView::class_(); }
