#pragma once
// UIKit's view of geometry: the CoreGraphics structs and helpers, plus the
// UIKit-only types that travel with them (offsets, rectangle corners).

#include "platform/coregraphics/CGGeometry.h"

#include <cmath>

/// A two-dimensional offset, as text attachment and bar positioning code use it.
struct UIOffset {
    CGFloat horizontal = 0;
    CGFloat vertical = 0;
    friend bool operator==(const UIOffset&, const UIOffset&) = default;
};
inline constexpr UIOffset UIOffsetZero{0, 0};
inline constexpr UIOffset UIOffsetMake(CGFloat h, CGFloat v) { return {h, v}; }

/// Which corners of a rectangle a rounded shape rounds.
enum UIRectCorner : NSUInteger {
    UIRectCornerTopLeft = 1 << 0,
    UIRectCornerTopRight = 1 << 1,
    UIRectCornerBottomLeft = 1 << 2,
    UIRectCornerBottomRight = 1 << 3,
    UIRectCornerAllCorners = 0xF,
};

/// Which edges of a rectangle a value applies to.
enum UIRectEdge : NSUInteger {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1 << 0,
    UIRectEdgeLeft = 1 << 1,
    UIRectEdgeBottom = 1 << 2,
    UIRectEdgeRight = 1 << 3,
    UIRectEdgeAll = 0xF,
};

/// The centre of a rectangle.
inline CGPoint LSRectCenter(const CGRect& r) { return {CGRectGetMidX(r), CGRectGetMidY(r)}; }

/// Adds insets edge by edge.
inline UIEdgeInsets UIEdgeInsetsAdd(const UIEdgeInsets& a, const UIEdgeInsets& b) {
    return {a.top + b.top, a.left + b.left, a.bottom + b.bottom, a.right + b.right};
}

/// Rounds a length to the pixel grid of a screen scale, as UIKit's layout does.
inline CGFloat LSRoundToPixel(CGFloat v, CGFloat scale) { return scale > 0 ? std::round(v * scale) / scale : v; }
