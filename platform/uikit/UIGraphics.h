#pragma once
// UIKit's graphics contexts: a stack of current contexts (image contexts and
// contexts pushed by drawing code), and the image renderer.
//
// Contexts made here are bitmaps of size × scale pixels whose user space is
// in points with the origin at the top left and y growing downwards, as
// UIKit's are. A scale of 0 means the main screen's scale (3). Opaque
// contexts have no alpha channel and start black; others start transparent.

#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIGeometry.h"

#include <functional>

class UIImage;

/// The top of the context stack, or null.
CGContextRef UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(const CGContextRef& ctx);
/// Pops whatever is on top (a pushed context or an image context).
void UIGraphicsPopContext();

/// A bitmap context in points, y-down; null for an empty size.
CGContextRef LSCreateUIKitBitmapContext(CGSize size, bool opaque, CGFloat scale);

void UIGraphicsBeginImageContext(CGSize size);
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
/// The current image context's picture; nil when the top of the stack is
/// not an image context.
Strong<UIImage> UIGraphicsGetImageFromCurrentImageContext();
/// Pops the current image context (and nothing when the top is not one).
void UIGraphicsEndImageContext();

class UIGraphicsImageRendererFormat : public NSObject {
    OBJC_CLASS(UIGraphicsImageRendererFormat)
public:
    UIGraphicsImageRendererFormat() = default;
    /// Scale of the main screen (3), not opaque.
    static Strong<UIGraphicsImageRendererFormat> defaultFormat();
    static Strong<UIGraphicsImageRendererFormat> preferredFormat() { return defaultFormat(); }

    CGFloat scale() const { return m_scale; }
    void setScale(CGFloat s) { m_scale = s; }
    bool opaque() const { return m_opaque; }
    void setOpaque(bool o) { m_opaque = o; }

private:
    CGFloat m_scale = 3;
    bool m_opaque = false;
};

/// What an image renderer's actions draw with.
class UIGraphicsImageRendererContext : public NSObject {
    OBJC_CLASS(UIGraphicsImageRendererContext)
public:
    UIGraphicsImageRendererContext() = default;
    const CGContextRef& CGContext() const { return m_ctx; }
    UIGraphicsImageRendererFormat* format() const { return m_format.get(); }
    /// The picture so far.
    Strong<UIImage> currentImage() const;
    /// Fills with the context's current fill colour.
    void fillRect(const CGRect& rect) const;
    void fillRect(const CGRect& rect, CGBlendMode mode) const;
    void strokeRect(const CGRect& rect) const;
    void clipToRect(const CGRect& rect) const;

private:
    friend class UIGraphicsImageRenderer;  // which makes the contexts it draws into
    CGContextRef m_ctx;
    Strong<UIGraphicsImageRendererFormat> m_format;
};

class UIGraphicsImageRenderer : public NSObject {
    OBJC_CLASS(UIGraphicsImageRenderer)
public:
    using Actions = std::function<void(UIGraphicsImageRendererContext*)>;

    UIGraphicsImageRenderer() = default;
    static Strong<UIGraphicsImageRenderer> initWithSize(CGSize size, UIGraphicsImageRendererFormat* format = nullptr);
    static Strong<UIGraphicsImageRenderer> initWithBounds(const CGRect& bounds, UIGraphicsImageRendererFormat* format = nullptr);

    /// A fresh picture: runs the actions with the renderer's context pushed as
    /// the current one. Nil for an empty size.
    Strong<UIImage> imageWithActions(const Actions& actions) const;
    Strong<NSData> PNGDataWithActions(const Actions& actions) const;
    Strong<NSData> JPEGDataWithActionsQuality(CGFloat quality, const Actions& actions) const;
    UIGraphicsImageRendererFormat* format() const { return m_format.get(); }
    CGRect bounds() const { return m_bounds; }

private:
    CGRect m_bounds{};
    Strong<UIGraphicsImageRendererFormat> m_format;
};

/// Fills a rect of the current context with its fill colour.
void UIRectFill(const CGRect& rect);
void UIRectFillUsingBlendMode(const CGRect& rect, CGBlendMode mode);
void UIRectFrame(const CGRect& rect);
void UIRectClip(const CGRect& rect);
