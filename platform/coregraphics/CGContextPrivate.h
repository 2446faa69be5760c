#pragma once
// Internal: the context object behind CGContextRef, shared by the drawing
// calls and the Cairo bridge.

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/PixelFormat.h"

#include <cairo/cairo.h>

#include <vector>

class CGContext {
public:
    struct GState {
        CGColor fill{0, 0, 0, 1};
        CGColor stroke{0, 0, 0, 1};
        CGFloat alpha = 1;
        CGBlendMode blend = kCGBlendModeNormal;
        CGInterpolationQuality interpolation = kCGInterpolationDefault;
        bool antialias = true;
    };

    CGContext(uint8_t* data, std::vector<uint8_t> owned, size_t width, size_t height, size_t bytesPerRow,
              CGBitmapInfo info, const cg::PixelLayout& layout);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    bool valid() const { return m_cr != nullptr; }

    /// Brings the Cairo surface up to date with the memory; call before drawing.
    void beginDraw();
    /// Copies the Cairo surface back into the memory; call after drawing.
    void endDraw();
    /// Operator, antialiasing for the current state.
    void applyCompositing();
    /// True for Cairo operators that would touch the whole clip, not just the shape.
    bool operatorIsUnbounded() const;

    CGImageRef makeImage();

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    uint8_t* data() const { return m_data; }
    size_t width() const { return m_width; }
    size_t height() const { return m_height; }
    size_t bytesPerRow() const { return m_bytesPerRow; }
    CGBitmapInfo bitmapInfo() const { return m_info; }
    bool hasAlpha() const { return m_layout.hasAlpha; }

    GState& state() { return m_state; }
    void save();
    void restore();
    /// Off turns antialiasing off whatever the state says; not part of the saved state.
    void setAllowsAntialiasing(bool allows) { m_allowsAntialiasing = allows; }

private:
    uint8_t* m_data;
    std::vector<uint8_t> m_owned;
    size_t m_width;
    size_t m_height;
    size_t m_bytesPerRow;
    CGBitmapInfo m_info;
    cg::PixelLayout m_layout;
    bool m_direct = false;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    GState m_state;
    std::vector<GState> m_saved;
    bool m_allowsAntialiasing = true;
};

namespace cg {

cairo_operator_t cairoOperator(CGBlendMode mode);
cairo_filter_t cairoFilter(CGInterpolationQuality quality);
/// A Cairo surface over the image's words; the surface keeps the image alive.
cairo_surface_t* wrapImage(const CGImageRef& image);
/// Appends the path to Cairo's current path.
void appendPath(cairo_t* cr, const CGPath& path);

} // namespace cg
