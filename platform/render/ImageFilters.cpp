/*
 * Blurs and recolours 32-bit premultiplied pixels in place. A blur runs three horizontal and three
 * vertical box passes, each a sliding sum whose cost per pixel does not grow with the radius, and
 * a wide blur is first moved to a smaller surface. The colour filters share one pixel loop that
 * keeps results valid as premultiplied values. Code that touches pixel memory directly flushes the
 * cairo surface before and marks it dirty after.
 */
#include "platform/render/ImageFilters.h"

#include "platform/coregraphics/CGCairo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Widths of three box blurs whose sum approximates a Gaussian of sigma.
void boxSizes(double sigma, int sizes[3]) {
    // Widths are kept odd so that a box has a centre pixel and a whole radius. For sigma 5, ideal
    // is about 10.05, so wl drops from 10 to 9 and wu is 11; mIdeal is 1.5, which rounds to 2,
    // giving 9, 9 and 11.
    const int n = 3;
    double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    int wu = wl + 2;
    double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4 * wl - 4);
    int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < n; ++i) sizes[i] = i < m ? wl : wu;
}

/// Divides channel sums by the box width with a multiply (sums stay below 2^16 × 255).
struct BoxDivider {
    // The multiplier is 2^24 / width, and adding half the width rounds to nearest. For width 9 and
    // a full sum of 2295, (2295 + 4) × 1864135 >> 24 gives 255.
    explicit BoxDivider(int width) : m_mul((1u << 24) / static_cast<uint32_t>(width)), m_half(width / 2) {}
    uint32_t operator()(uint32_t sum) const {
        return static_cast<uint32_t>((static_cast<uint64_t>(sum + m_half) * m_mul) >> 24);
    }
    uint32_t m_mul, m_half;
};

inline void addPixel(uint32_t* sum, uint32_t p) {
    sum[0] += p & 0xFF;
    sum[1] += (p >> 8) & 0xFF;
    sum[2] += (p >> 16) & 0xFF;
    sum[3] += p >> 24;
}
inline void subPixel(uint32_t* sum, uint32_t p) {
    sum[0] -= p & 0xFF;
    sum[1] -= (p >> 8) & 0xFF;
    sum[2] -= (p >> 16) & 0xFF;
    sum[3] -= p >> 24;
}
inline uint32_t packSum(const uint32_t* sum, const BoxDivider& div) {
    // The cap at 255 stops a channel from spilling into its neighbour's byte.
    return std::min<uint32_t>(div(sum[0]), 255) | std::min<uint32_t>(div(sum[1]), 255) << 8 |
           std::min<uint32_t>(div(sum[2]), 255) << 16 | std::min<uint32_t>(div(sum[3]), 255) << 24;
}

/// One horizontal box pass over every row, in place.
void boxRows(uint32_t* px, int w, int h, int stride, int r, LSBlurEdge edge) {
    if (r <= 0) return;
    BoxDivider div(2 * r + 1);
    std::vector<uint32_t> line(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + static_cast<size_t>(y) * stride;
        // The row is overwritten as the window moves, yet pixels behind it must still be
        // subtracted with their old values, hence the copy.
        std::copy(row, row + w, line.begin());
        auto at = [&](int i) -> uint32_t {
            if (i >= 0 && i < w) return line[static_cast<size_t>(i)];
            return edge == LSBlurEdge::Transparent ? 0 : line[static_cast<size_t>(std::clamp(i, 0, w - 1))];
        };
        uint32_t sum[4] = {0, 0, 0, 0};
        // The window starts around x = 0 and then slides. With r = 1 it holds -1, 0 and 1; after
        // writing pixel 0, pixel 2 enters and pixel -1 leaves.
        for (int i = -r; i <= r; ++i) addPixel(sum, at(i));
        for (int x = 0; x < w; ++x) {
            row[x] = packSum(sum, div);
            addPixel(sum, at(x + r + 1));
            subPixel(sum, at(x - r));
        }
    }
}

/// One vertical box pass, walking rows so that memory is read in order.
void boxColumns(uint32_t* px, int w, int h, int stride, int r, LSBlurEdge edge) {
    if (r <= 0) return;
    BoxDivider div(2 * r + 1);
    std::vector<uint32_t> src(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) std::copy(px + static_cast<size_t>(y) * stride, px + static_cast<size_t>(y) * stride + w, src.begin() + static_cast<long>(y) * w);
    // A null row stands for transparent pixels: it adds nothing, but the divisor stays the full
    // width, so edges fade out.
    auto rowAt = [&](int y) -> const uint32_t* {
        if (y >= 0 && y < h) return &src[static_cast<size_t>(y) * w];
        if (edge == LSBlurEdge::Transparent) return nullptr;
        return &src[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w];
    };
    // Four running channel sums per column let all columns advance together, one row at a time.
    std::vector<uint32_t> sums(static_cast<size_t>(w) * 4, 0);
    for (int i = -r; i <= r; ++i)
        if (const uint32_t* row = rowAt(i))
            for (int x = 0; x < w; ++x) addPixel(&sums[static_cast<size_t>(x) * 4], row[x]);
    for (int y = 0; y < h; ++y) {
        uint32_t* out = px + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) out[x] = packSum(&sums[static_cast<size_t>(x) * 4], div);
        const uint32_t* add = rowAt(y + r + 1);
        const uint32_t* sub = rowAt(y - r);
        if (add)
            for (int x = 0; x < w; ++x) addPixel(&sums[static_cast<size_t>(x) * 4], add[x]);
        if (sub)
            for (int x = 0; x < w; ++x) subPixel(&sums[static_cast<size_t>(x) * 4], sub[x]);
    }
}

template <class F>
void forEachPixel(cairo_surface_t* surface, F&& f) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    if (!px) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[y * stride + x];
            double a = (p >> 24) & 0xFF, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a == 0) continue;
            f(r, g, b, a);
            // A premultiplied channel may not exceed its alpha, so at alpha 128 a result of 150 is
            // stored as 128.
            auto q = [a](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, a))); };
            p = (static_cast<uint32_t>(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
        }
    cairo_surface_mark_dirty(surface);
}

} // namespace

void LSBlurPixels(uint32_t* pixels, int width, int height, int stride, double sigma, LSBlurEdge edge) {
    // Written as a negated comparison so that a NaN sigma also returns here.
    if (!pixels || width <= 0 || height <= 0 || !(sigma > 0.2)) return;
    int sizes[3];
    boxSizes(sigma, sizes);
    for (int pass = 0; pass < 3; ++pass) boxRows(pixels, width, height, stride, (sizes[pass] - 1) / 2, edge);
    for (int pass = 0; pass < 3; ++pass) boxColumns(pixels, width, height, stride, (sizes[pass] - 1) / 2, edge);
}

void LSBlurSurface(cairo_surface_t* surface, double sigma, LSBlurEdge edge) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // A wide blur loses nothing at a lower resolution: blur a copy shrunk so
    // that sigma is about five pixels, then scale it back up.
    int factor = std::min(8, static_cast<int>(sigma / 5));
    // For sigma 20 the factor is 4: a 400-pixel width becomes 100 and sigma becomes 5. The size
    // test leaves the small copy at least 4 pixels each way.
    if (factor >= 2 && w >= 4 * factor && h >= 4 * factor) {
        int sw = (w + factor - 1) / factor, sh = (h + factor - 1) / factor;
        cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
        cairo_t* down = cairo_create(small);
        cairo_scale(down, double(sw) / w, double(sh) / h);
        cairo_set_source_surface(down, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(down), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(down), CAIRO_EXTEND_PAD);
        cairo_set_operator(down, CAIRO_OPERATOR_SOURCE);
        cairo_paint(down);
        cairo_destroy(down);
        cairo_surface_flush(small);
        LSBlurPixels(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(small)), sw, sh,
                     cairo_image_surface_get_stride(small) / 4, sigma * sw / w, edge);
        cairo_surface_mark_dirty(small);
        cairo_t* up = cairo_create(surface);
        cairo_scale(up, double(w) / sw, double(h) / sh);
        cairo_set_source_surface(up, small, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(up), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(up), CAIRO_EXTEND_PAD);
        // SOURCE replaces the sharp pixels, alpha included; OVER would let them show through
        // translucent parts of the blur.
        cairo_set_operator(up, CAIRO_OPERATOR_SOURCE);
        cairo_paint(up);
        cairo_destroy(up);
        cairo_surface_destroy(small);
        cairo_surface_flush(surface);
        return;
    }
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    LSBlurPixels(px, w, h, cairo_image_surface_get_stride(surface) / 4, sigma, edge);
    cairo_surface_mark_dirty(surface);
}

void LSSaturateSurface(cairo_surface_t* surface, double amount) {
    if (amount == 1) return;
    forEachPixel(surface, [amount](double& r, double& g, double& b, double) {
        // Luma is linear, so it can be taken from premultiplied channels directly. The weights add
        // up to 1, which leaves greys unchanged.
        double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        r = l + (r - l) * amount;
        g = l + (g - l) * amount;
        b = l + (b - l) * amount;
    });
}

void LSBrightenSurface(cairo_surface_t* surface, double amount) {
    if (amount == 0) return;
    forEachPixel(surface, [amount](double& r, double& g, double& b, double a) {
        // The step is scaled by alpha because the channels are premultiplied: 0.2 at alpha 100
        // adds 20.
        r += amount * a;
        g += amount * a;
        b += amount * a;
    });
}

CGImageRef LSCreateBlurredImage(const CGImageRef& image, double sigma) {
    if (!image) return nullptr;
    cairo_surface_t* src = CGImageCreateCairoSurface(image);
    int w = static_cast<int>(image->width()), h = static_cast<int>(image->height());
    // Blurring happens in place, so it works on a private ARGB32 copy and leaves the source
    // image's pixels alone.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    LSBlurSurface(copy, sigma, LSBlurEdge::Extend);
    CGImageRef out = CGImageCreateWithCairoSurface(copy);
    cairo_surface_destroy(copy);
    return out;
}
