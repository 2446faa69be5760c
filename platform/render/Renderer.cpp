/*
 * Draws a layer tree with cairo, either into a new image or into an existing context. The tree is
 * first laid out and captured as nodes holding the values to draw, and then painted recursively
 * from back to front, with the cairo matrix carrying the mapping from each layer's bounds space to
 * pixels. A layer that needs fading, masking or a shadow taken from its alpha is drawn into an
 * offscreen surface and composited afterwards. The shared pass records those open surfaces and
 * their offsets, so that a backdrop layer can gather what has been painted beneath it. Cairo
 * objects are released by hand, so each early return has to come before a creation or after the
 * matching destroy.
 */
#include "platform/render/Renderer.h"

#include "platform/coregraphics/CGCairo.h"
#include "platform/quartzcore/CABackdropLayer.h"
#include "platform/quartzcore/CAEmitterLayer.h"
#include "platform/quartzcore/CAFilter.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAReplicatorLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/quartzcore/CATextLayer.h"
#include "platform/render/ImageFilters.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// ---- The tree as it is drawn ------------------------------------------------------

/// One layer as drawn: the model, the values to draw (its presentation when
/// it animates), the sublayers in drawing order and the mask.
struct Node {
    // Both references are strong, so a presentation layer stays alive for as long as the node that
    // draws from it.
    Strong<CALayer> model;
    Strong<CALayer> pres;
    std::vector<Node> kids;
    // Held by pointer because a node cannot contain another node by value. Null means the layer
    // has no mask.
    std::unique_ptr<Node> mask;
    bool visible = false;
};

Node build(CALayer* model) {
    Node n;
    n.model = model;
    // Pending display runs before the presentation layer is taken, so the values captured below
    // come after it.
    model->displayIfNeeded();
    n.pres = model->hasAnimations() ? model->presentationLayer() : Strong<CALayer>(model);
    if (!n.pres) n.pres = model;
    n.visible = !n.pres->isHidden() && n.pres->opacity() > 0;
    // An invisible layer keeps no kids and no mask, so its whole subtree is neither built nor
    // drawn. The pres field is already set by now, which the sort in the parent's call relies on.
    if (!n.visible) return n;
    // Sublayers are walked on the model, and the recursive call picks the presentation for each of
    // them separately.
    for (const auto& s : model->sublayers()) n.kids.push_back(build(s.get()));
    // The sort must be stable: sublayers with equal zPosition keep their sublayer order, and later
    // ones paint on top.
    std::stable_sort(n.kids.begin(), n.kids.end(),
                     [](const Node& a, const Node& b) { return a.pres->zPosition() < b.pres->zPosition(); });
    // A hidden mask still yields a node. It then draws nothing, so its surface stays transparent
    // and the masked layer disappears.
    if (CALayer* mask = n.pres->mask()) n.mask = std::make_unique<Node>(build(mask));
    return n;
}

/// A surface being drawn into, with its offset in the root surface's pixels.
struct Group {
    cairo_surface_t* surface;
    int x, y;
    double opacity;
};

// State for one render. drawLayer pushes and pops groups and moves the offsets around each
// offscreen surface, and drawBackdrop uses both to convert between the current surface's pixels
// and the root's.
struct Pass {
    cairo_surface_t* root = nullptr;
    std::vector<Group> groups;  // open groups, outermost first
    int offsetX = 0, offsetY = 0;  // of the surface the current cairo_t draws into
};

// A whole-pixel rectangle in the coordinates of the surface being drawn into. The pass offsets
// must be added to get root pixels.
struct DeviceBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// ---- Geometry helpers ----------------------------------------------------------------

CGAffineTransform toSuperlayer(const CALayer* l) {
    CGRect b = l->bounds();
    CGPoint a = l->anchorPoint();
    CGPoint pos = l->position();
    // The anchor point goes to the origin, the transform acts there, and the result moves to
    // position. With bounds 100 × 50 at the origin, anchor (0.5, 0.5), position (200, 100) and no
    // transform, the top-left corner lands at (150, 75).
    CGAffineTransform t = CGAffineTransformMakeTranslation(-(b.origin.x + a.x * b.size.width), -(b.origin.y + a.y * b.size.height));
    t = CGAffineTransformConcat(t, CATransform3DGetAffineTransform(l->transform()));
    return CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(pos.x, pos.y));
}

/// The sublayer transform of l, acting around l's anchor point.
CGAffineTransform sublayerTransformOf(const CALayer* l) {
    if (CATransform3DIsIdentity(l->sublayerTransform())) return CGAffineTransformIdentity;
    CGRect b = l->bounds();
    CGPoint a = l->anchorPoint();
    // The anchor is given in fractions of the bounds, so it is turned into a point in bounds space
    // first. That point stays fixed under a purely linear sublayer transform.
    CGFloat ax = b.origin.x + a.x * b.size.width, ay = b.origin.y + a.y * b.size.height;
    CGAffineTransform t = CGAffineTransformMakeTranslation(-ax, -ay);
    t = CGAffineTransformConcat(t, CATransform3DGetAffineTransform(l->sublayerTransform()));
    return CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(ax, ay));
}

void applyTransform(cairo_t* cr, const CGAffineTransform& t) {
    if (CGAffineTransformIsIdentity(t)) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // cairo_transform makes the new matrix act before the current one, which is how nested layer
    // spaces compose.
    cairo_transform(cr, &m);
}

double deviceScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The square root of the area scale: a rotation combined with a scale of 2 gives 2, and a
    // stretch of 1 × 4 also gives 2. Blur radii need a single factor because the blur is equally
    // wide in both directions.
    return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

/// The device pixels that a user-space rect covers, cut to the clip.
DeviceBox deviceBox(cairo_t* cr, const CGRect& r) {
    if (CGRectIsNull(r) || CGRectIsEmpty(r)) return {};
    double xs[4] = {r.origin.x, r.origin.x + r.size.width, r.origin.x, r.origin.x + r.size.width};
    double ys[4] = {r.origin.y, r.origin.y, r.origin.y + r.size.height, r.origin.y + r.size.height};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // All four corners are mapped, because under rotation any of them can become the extreme one.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        x1 = std::max(x1, xs[i]);
        y0 = std::min(y0, ys[i]);
        y1 = std::max(y1, ys[i]);
    }
    double cx0, cy0, cx1, cy1;
    // Cairo reports clip extents in user space, so they take the same trip to device space before
    // the two boxes are intersected.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    double cxs[4] = {cx0, cx1, cx0, cx1}, cys[4] = {cy0, cy0, cy1, cy1};
    double dx0 = INFINITY, dy0 = INFINITY, dx1 = -INFINITY, dy1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &cxs[i], &cys[i]);
        dx0 = std::min(dx0, cxs[i]);
        dx1 = std::max(dx1, cxs[i]);
        dy0 = std::min(dy0, cys[i]);
        dy1 = std::max(dy1, cys[i]);
    }
    x0 = std::max(x0, dx0);
    y0 = std::max(y0, dy0);
    x1 = std::min(x1, dx1);
    y1 = std::min(y1, dy1);
    // Also true for NaN edges, because the comparison is negated.
    if (!(x1 > x0 && y1 > y0)) return {};
    DeviceBox b;
    // The small tolerance absorbs rounding noise: an edge at 20.0000001 ends at pixel 20 instead
    // of claiming another column.
    b.x = static_cast<int>(std::floor(x0 + 1e-6));
    b.y = static_cast<int>(std::floor(y0 + 1e-6));
    b.w = static_cast<int>(std::ceil(x1 - 1e-6)) - b.x;
    b.h = static_cast<int>(std::ceil(y1 - 1e-6)) - b.y;
    return b;
}

/// A layer that masks to its bounds clips its own shadow away, as on the device.
bool hasShadow(const CALayer* l) {
    CGColorRef c = l->shadowColor();
    return l->shadowOpacity() > 0 && c && c->alpha() > 0 && !l->masksToBounds();
}

CGRect growForShadow(const CGRect& r, const CALayer* l) {
    if (!hasShadow(l)) return r;
    CGSize o = l->shadowOffset();
    // The shadow blur uses a sigma of half the radius, so 1.5 radii reach three sigmas, plus one
    // unit of slack. A radius of 10 grows the moved rect by 16.
    CGFloat m = l->shadowRadius() * 1.5 + 1;
    CGRect moved = CGRectOffset(r, o.width, o.height);
    // The union keeps the unmoved rect, since the layer itself is still painted where it was.
    return CGRectUnion(r, CGRectInset(moved, -m, -m));
}

/// What a layer can paint, in its bounds space (its own shadow excluded).
CGRect localExtent(const Node& n) {
    const CALayer* p = n.pres.get();
    // The result sizes the offscreen surface in drawLayer. Too small a rect would cut off drawing,
    // while too large a one is trimmed to the clip by deviceBox.
    CGRect r = p->bounds();
    if (auto* shape = dynamic_cast<const CAShapeLayer*>(p); shape && shape->path() && !shape->path()->isEmpty()) {
        // A miter join can reach half the line width times the miter limit beyond the path. A
        // width of 4 with a limit of 10 grows the box by 21.
        CGFloat grow = shape->lineWidth() * std::max<CGFloat>(1, shape->miterLimit()) / 2 + 1;
        r = CGRectUnion(r, CGRectInset(shape->path()->boundingBox(), -grow, -grow));
    }
    // Particles can travel far outside the bounds, so the extent is made practically unlimited and
    // the clip decides.
    if (dynamic_cast<const CAEmitterLayer*>(p)) r = CGRectUnion(r, CGRectInset(p->bounds(), -1e5, -1e5));
    // Sublayers are clipped to the bounds in this case, so they cannot extend the result.
    if (p->masksToBounds()) return r;
    CGAffineTransform sub = sublayerTransformOf(p);
    bool replicates = dynamic_cast<const CAReplicatorLayer*>(p) != nullptr;
    for (const Node& k : n.kids) {
        if (!k.visible) continue;
        // A kid's extent is computed in its own bounds space and grown by its shadow there, and
        // only then mapped into this layer's space.
        CGRect kr = growForShadow(localExtent(k), k.pres.get());
        kr = CGRectApplyAffineTransform(kr, CGAffineTransformConcat(toSuperlayer(k.pres.get()), sub));
        // The instance transform may put copies anywhere, so their positions are not worked out.
        if (replicates) kr = CGRectInset(kr, -1e5, -1e5);
        r = CGRectUnion(r, kr);
    }
    return r;
}

/// The layer's shape: its bounds with the corner radius on the masked corners.
void shapePath(cairo_t* cr, const CGRect& b, CGFloat radius, CACornerMask corners) {
    // Starting a new subpath lets a second shape be appended without a line joining it to the
    // first, as drawBorder does for its inner edge.
    cairo_new_sub_path(cr);
    // The radius is limited to half of the shorter side: a 100 × 20 layer with radius 30 gets 10,
    // which makes a capsule.
    CGFloat r = std::min({radius, b.size.width / 2, b.size.height / 2});
    if (r <= 0 || corners == 0) {
        cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
        return;
    }
    CGFloat x0 = b.origin.x, y0 = b.origin.y, x1 = x0 + b.size.width, y1 = y0 + b.size.height;
    // A corner missing from the mask gets radius 0 and is drawn as a plain corner.
    CGFloat tl = corners & kCALayerMinXMinYCorner ? r : 0, tr = corners & kCALayerMaxXMinYCorner ? r : 0;
    CGFloat bl = corners & kCALayerMinXMaxYCorner ? r : 0, br = corners & kCALayerMaxXMaxYCorner ? r : 0;
    // The outline runs clockwise on screen from the top edge. Y points down here, so cairo's
    // growing angles also turn clockwise and the arcs join the lines without backtracking.
    cairo_move_to(cr, x0 + tl, y0);
    cairo_line_to(cr, x1 - tr, y0);
    if (tr > 0) cairo_arc(cr, x1 - tr, y0 + tr, tr, -kTwoPi / 4, 0);
    cairo_line_to(cr, x1, y1 - br);
    if (br > 0) cairo_arc(cr, x1 - br, y1 - br, br, 0, kTwoPi / 4);
    cairo_line_to(cr, x0 + bl, y1);
    if (bl > 0) cairo_arc(cr, x0 + bl, y1 - bl, bl, kTwoPi / 4, kTwoPi / 2);
    cairo_line_to(cr, x0, y0 + tl);
    if (tl > 0) cairo_arc(cr, x0 + tl, y0 + tl, tl, kTwoPi / 2, kTwoPi * 3 / 4);
    cairo_close_path(cr);
}

void layerShape(cairo_t* cr, const CALayer* l) { shapePath(cr, l->bounds(), l->cornerRadius(), l->maskedCorners()); }

void setColor(cairo_t* cr, const CGColor& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha() * alpha);
}

// ---- Offscreen surfaces ----------------------------------------------------------------

/// A transparent surface covering box, with a cairo_t whose user space is cr's.
cairo_t* makeOffscreen(cairo_t* cr, const DeviceBox& box, cairo_surface_t** surface) {
    *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
    // The new context starts without cr's clip; that clip takes effect when the surface is painted
    // back. The caller must destroy both the returned context and the surface.
    cairo_t* out = cairo_create(*surface);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The shift is made in device pixels, after scale and rotation. A point that cr puts at (130,
    // 80) lands at (30, 30) when the box starts at (100, 50).
    m.x0 -= box.x;
    m.y0 -= box.y;
    cairo_set_matrix(out, &m);
    return out;
}

// ---- Drawing ------------------------------------------------------------------------

void drawLayer(Pass& pass, cairo_t* cr, const Node& n, bool isRoot);

void drawShadowFromPath(cairo_t* cr, const CALayer* p) {
    CGPathRef path = p->shadowPath();
    CGSize off = p->shadowOffset();
    // Sigma is half the shadow radius, converted to device pixels because the blur works on those.
    double sigma = p->shadowRadius() / 2 * deviceScale(cr);
    CGRect area = CGRectInset(CGRectOffset(path->boundingBox(), off.width, off.height), -p->shadowRadius() * 1.5 - 1,
                              -p->shadowRadius() * 1.5 - 1);
    DeviceBox box = deviceBox(cr, area);
    if (box.empty()) return;
    cairo_surface_t* s;
    cairo_t* sc = makeOffscreen(cr, box, &s);
    // The offset is applied in user space, so it turns and scales together with the layer.
    cairo_translate(sc, off.width, off.height);
    CGPathApplyToCairo(path, sc);
    setColor(sc, *p->shadowColor(), p->shadowOpacity());
    cairo_fill(sc);
    cairo_destroy(sc);
    // Transparent edges let the shadow fade to nothing; extending edge pixels would smear it
    // outwards.
    LSBlurSurface(s, sigma, LSBlurEdge::Transparent);
    cairo_save(cr);
    // The blurred surface is already in device pixels, so the matrix is dropped to keep it from
    // being transformed twice.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, s, box.x, box.y);
    // This shadow is painted straight onto cr, outside the layer's group, so the layer's opacity
    // has to be applied here.
    cairo_paint_with_alpha(cr, p->opacity());
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

/// The shadow of what a layer drew into `content` (at box), from its alpha.
void drawShadowFromAlpha(cairo_t* cr, const CALayer* p, cairo_surface_t* content, const DeviceBox& box) {
    double scale = deviceScale(cr);
    double sigma = p->shadowRadius() / 2 * scale;
    double dx = p->shadowOffset().width, dy = p->shadowOffset().height;
    // The offset is converted as a distance, which uses scale and rotation but not translation.
    cairo_user_to_device_distance(cr, &dx, &dy);
    int margin = static_cast<int>(std::ceil(sigma * 3)) + 1;
    // The box moves by the whole-pixel part of the offset, and the mask position below keeps the
    // fraction. With box.x 10, margin 4 and dx 2.5, sb.x is 8 and the content is placed at 4.5.
    // The extra pixel in the size leaves room for that fraction.
    DeviceBox sb{box.x - margin + static_cast<int>(std::floor(dx)), box.y - margin + static_cast<int>(std::floor(dy)),
                 box.w + 2 * margin + 1, box.h + 2 * margin + 1};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sb.w, sb.h);
    cairo_t* sc = cairo_create(s);
    setColor(sc, *p->shadowColor(), p->shadowOpacity());
    // Only the alpha of the content matters: the shadow colour is poured through it, whatever
    // colours the layer drew.
    cairo_mask_surface(sc, content, box.x + dx - sb.x, box.y + dy - sb.y);
    cairo_destroy(sc);
    LSBlurSurface(s, sigma, LSBlurEdge::Transparent);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, s, sb.x, sb.y);
    cairo_paint_with_alpha(cr, p->opacity());
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void drawBackdrop(Pass& pass, cairo_t* cr, const CABackdropLayer* p) {
    double scale = deviceScale(cr);
    double sigma = 0;
    // The largest blur among the enabled filters is needed before capturing, because it sets how
    // wide the margin must be.
    for (const auto& f : p->filters())
        if (auto* filter = dynamic_cast<CAFilter*>(f.get()); filter && filter->isEnabled() && filter->type() == kCAFilterGaussianBlur)
            sigma = std::max(sigma, filter->inputNumber(kCAFilterInputRadius, 0) * scale);
    DeviceBox box = deviceBox(cr, p->bounds());
    if (box.empty()) return;
    // Capture a margin around the layer so the blur near its edges sees what lies beyond them.
    int margin = static_cast<int>(std::ceil(sigma * 3));
    // For a target that is not an image surface cairo reports 0 for both sizes, so the test below
    // returns without capturing.
    int rootW = cairo_image_surface_get_width(pass.root), rootH = cairo_image_surface_get_height(pass.root);
    // Adding the pass offsets turns the box into root pixels, the space in which root and groups
    // can be lined up. The capture is then cut to the root's area.
    int ax0 = std::max(0, box.x + pass.offsetX - margin), ay0 = std::max(0, box.y + pass.offsetY - margin);
    int ax1 = std::min(rootW, box.x + pass.offsetX + box.w + margin), ay1 = std::min(rootH, box.y + pass.offsetY + box.h + margin);
    if (ax1 <= ax0 || ay1 <= ay0) return;
    cairo_surface_t* cap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ax1 - ax0, ay1 - ay0);
    cairo_t* cc = cairo_create(cap);
    cairo_surface_flush(pass.root);
    cairo_set_source_surface(cc, pass.root, -ax0, -ay0);
    cairo_paint(cc);
    // Open groups have not been composited into the root yet, so what they hold so far is laid
    // over the capture, outermost first.
    for (const Group& g : pass.groups) {
        cairo_surface_flush(g.surface);
        cairo_set_source_surface(cc, g.surface, g.x - ax0, g.y - ay0);
        cairo_paint_with_alpha(cc, g.opacity);
    }
    cairo_destroy(cc);
    // Filters run in list order, each on the result of the one before, so swapping a brightness
    // and a saturation filter can change the outcome.
    for (const auto& f : p->filters()) {
        auto* filter = dynamic_cast<CAFilter*>(f.get());
        if (!filter || !filter->isEnabled()) continue;
        const std::string& type = filter->type();
        if (type == kCAFilterGaussianBlur)
            LSBlurSurface(cap, filter->inputNumber(kCAFilterInputRadius, 0) * scale, LSBlurEdge::Extend);
        else if (type == kCAFilterColorSaturate) LSSaturateSurface(cap, filter->inputNumber(kCAFilterInputAmount, 1));
        else if (type == kCAFilterColorBrightness) LSBrightenSurface(cap, filter->inputNumber(kCAFilterInputAmount, 0));
    }
    cairo_save(cr);
    // The clip is set while the layer's matrix is in force. Cairo keeps it in device space, so it
    // survives the switch to the identity matrix.
    layerShape(cr, p);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    // Subtracting the pass offsets takes the capture from root pixels back to those of the surface
    // being drawn into.
    cairo_set_source_surface(cr, cap, ax0 - pass.offsetX, ay0 - pass.offsetY);
    // SOURCE replaces what lies under the layer. With OVER, the unfiltered picture would show
    // through wherever the capture is translucent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(cap);
}

void drawImagePiece(cairo_t* cr, cairo_surface_t* image, const CGRect& src, const CGRect& dst, cairo_filter_t filter) {
    // Empty pieces are normal in nine-part drawing, and they would also cause a division by zero
    // in the scale below.
    if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(image);
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    // A cairo pattern matrix maps user space to image pixels, and the call made last acts first:
    // remove the dst origin, scale, add the src origin. With src x 10 and width 20 and dst x 0 and
    // width 40, user x 40 reads pixel 30.
    cairo_matrix_translate(&m, src.origin.x, src.origin.y);
    cairo_matrix_scale(&m, src.size.width / dst.size.width, src.size.height / dst.size.height);
    cairo_matrix_translate(&m, -dst.origin.x, -dst.origin.y);
    cairo_pattern_set_matrix(pat, &m);
    // Repeating the border pixels keeps interpolation at the image's edge from mixing in
    // transparency.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, filter);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

/// Where contents of natural size `n` go in bounds `b` for a gravity.
CGRect gravityRect(const std::string& g, const CGRect& b, CGSize n) {
    auto centred = [&](CGSize s) {
        return CGRectMake(b.origin.x + (b.size.width - s.width) / 2, b.origin.y + (b.size.height - s.height) / 2, s.width, s.height);
    };
    if (g == kCAGravityResizeAspect || g == kCAGravityResizeAspectFill) {
        if (n.width <= 0 || n.height <= 0) return b;
        // For contents of 200 × 100 in bounds of 100 × 100 the ratios are 0.5 and 1. Aspect takes
        // 0.5 and centres 100 × 50; aspect fill takes 1 and overflows by 50 on both sides.
        double sx = b.size.width / n.width, sy = b.size.height / n.height;
        double s = g == kCAGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        return centred({n.width * s, n.height * s});
    }
    CGRect r = centred(n);
    if (g == kCAGravityCenter) return r;
    bool top = g == kCAGravityTop || g == kCAGravityTopLeft || g == kCAGravityTopRight;
    bool bottom = g == kCAGravityBottom || g == kCAGravityBottomLeft || g == kCAGravityBottomRight;
    bool left = g == kCAGravityLeft || g == kCAGravityTopLeft || g == kCAGravityBottomLeft;
    bool right = g == kCAGravityRight || g == kCAGravityTopRight || g == kCAGravityBottomRight;
    if (!top && !bottom && !left && !right) return b;  // resize and unknown names
    // An axis without a flag keeps its centred position, so kCAGravityTop changes only y. Top is
    // the smaller y.
    if (top) r.origin.y = b.origin.y;
    if (bottom) r.origin.y = b.origin.y + b.size.height - n.height;
    if (left) r.origin.x = b.origin.x;
    if (right) r.origin.x = b.origin.x + b.size.width - n.width;
    return r;
}

void drawContents(cairo_t* cr, const CALayer* p) {
    CGImageRef img = p->contents();
    if (!img || img->width() == 0 || img->height() == 0) return;
    double iw = static_cast<double>(img->width()), ih = static_cast<double>(img->height());
    CGFloat cs = p->contentsScale() > 0 ? p->contentsScale() : 1;
    CGRect cr01 = p->contentsRect();
    // contentsRect is in fractions of the image and becomes pixels here.
    CGRect src = CGRectMake(cr01.origin.x * iw, cr01.origin.y * ih, cr01.size.width * iw, cr01.size.height * ih);
    if (src.size.width <= 0 || src.size.height <= 0) return;
    // Dividing by the contents scale gives the natural size in layer units: 200 pixels at scale 2
    // count as 100.
    CGRect dst = gravityRect(p->contentsGravity(), p->bounds(), {src.size.width / cs, src.size.height / cs});
    cairo_filter_t filter = p->magnificationFilter() == kCAFilterNearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD;
    cairo_surface_t* surface = CGImageCreateCairoSurface(img);
    CGRect cc = p->contentsCenter();
    // The default centre covers the whole image, so there are no caps and one piece is enough.
    if (cc == CGRectMake(0, 0, 1, 1)) {
        drawImagePiece(cr, surface, src, dst, filter);
        cairo_surface_destroy(surface);
        return;
    }
    // Nine parts: the caps keep their size (shrunk together when the bounds are
    // too small), the middle row and column stretch. A middle of under a pixel
    // is widened to one so that there is something to stretch.
    auto split = [](double s0, double slen, double c0, double clen, double d0, double dlen, double scale, double xs[4], double xd[4]) {
        double a = std::clamp(c0, 0.0, 1.0) * slen, b = std::clamp(c0 + clen, 0.0, 1.0) * slen;
        // A 30-pixel source with its centre at 0.5 and zero width gives a = b = 15, which widens
        // to 14.5 and 15.5.
        if (b - a < 1) {
            double mid = (a + b) / 2;
            a = std::max(0.0, mid - 0.5);
            b = std::min(slen, a + 1);
        }
        xs[0] = s0;
        xs[1] = s0 + a;
        xs[2] = s0 + b;
        xs[3] = s0 + slen;
        double capA = a / scale, capB = (slen - b) / scale;
        // Continuing that example at scale 2, each cap is 7.25 units. In a destination of 10 units
        // they shrink to 5 each, and nothing is left for the middle.
        if (capA + capB > dlen && capA + capB > 0) {
            double k = dlen / (capA + capB);
            capA *= k;
            capB *= k;
        }
        xd[0] = d0;
        xd[1] = d0 + capA;
        xd[2] = d0 + dlen - capB;
        xd[3] = d0 + dlen;
    };
    double sx[4], sy[4], dx[4], dy[4];
    split(src.origin.x, src.size.width, cc.origin.x, cc.size.width, dst.origin.x, dst.size.width, cs, sx, dx);
    split(src.origin.y, src.size.height, cc.origin.y, cc.size.height, dst.origin.y, dst.size.height, cs, sy, dy);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            drawImagePiece(cr, surface, CGRectMake(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]),
                           CGRectMake(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]), filter);
    cairo_surface_destroy(surface);
}

CGColor colorAt(const std::vector<std::pair<double, CGColor>>& stops, double t) {
    // Needs at least one stop, in ascending order of location. Positions before the first stop
    // take its colour, and those past the last take the final one.
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const auto& [l0, c0] = stops[i];
        const auto& [l1, c1] = stops[i + 1];
        if (t > l1) continue;
        // The test avoids dividing by zero when two stops share a location. For stops at 0 and
        // 0.5, t = 0.25 gives an even mix.
        double f = l1 > l0 ? (t - l0) / (l1 - l0) : 1;
        return CGColor(c0.red() + (c1.red() - c0.red()) * f, c0.green() + (c1.green() - c0.green()) * f,
                       c0.blue() + (c1.blue() - c0.blue()) * f, c0.alpha() + (c1.alpha() - c0.alpha()) * f);
    }
    return stops.back().second;
}

void drawGradient(cairo_t* cr, const CAGradientLayer* g) {
    auto stops = g->resolvedStops();
    if (stops.empty()) return;
    CGRect b = g->bounds();
    // Start and end points are fractions of the bounds, so the gradient stretches with the layer.
    CGPoint s = {b.origin.x + g->startPoint().x * b.size.width, b.origin.y + g->startPoint().y * b.size.height};
    CGPoint e = {b.origin.x + g->endPoint().x * b.size.width, b.origin.y + g->endPoint().y * b.size.height};
    cairo_save(cr);
    layerShape(cr, g);
    cairo_clip(cr);
    // The conic case is computed pixel by pixel in device space, and only for the box that the
    // clip leaves visible.
    if (g->type() == kCAGradientLayerConic) {
        DeviceBox box = deviceBox(cr, b);
        if (!box.empty()) {
            cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
            cairo_surface_flush(surf);
            auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf));
            int stride = cairo_image_surface_get_stride(surf) / 4;
            cairo_matrix_t inv;
            cairo_get_matrix(cr, &inv);
            // The inverse takes each pixel centre back to layer space, so the angles follow the
            // layer's rotation and scale.
            cairo_matrix_invert(&inv);
            double a0 = std::atan2(e.y - s.y, e.x - s.x);
            for (int y = 0; y < box.h; ++y)
                for (int x = 0; x < box.w; ++x) {
                    double ux = box.x + x + 0.5, uy = box.y + y + 0.5;
                    cairo_matrix_transform_point(&inv, &ux, &uy);
                    double a = std::atan2(uy - s.y, ux - s.x) - a0;
                    // fmod keeps the sign of its argument, so a negative remainder needs a full
                    // turn added. An angle of minus a quarter turn becomes 0.75 of the way round.
                    a = std::fmod(a, kTwoPi);
                    if (a < 0) a += kTwoPi;
                    CGColor c = colorAt(stops, a / kTwoPi);
                    double al = c.alpha();
                    auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
                    // ARGB32 is premultiplied, so the colours are multiplied by alpha before
                    // packing.
                    px[y * stride + x] = (q(al) << 24) | (q(c.red() * al) << 16) | (q(c.green() * al) << 8) | q(c.blue() * al);
                }
            cairo_surface_mark_dirty(surf);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, surf, box.x, box.y);
            cairo_paint(cr);
            cairo_surface_destroy(surf);
        }
        cairo_restore(cr);
        return;
    }
    cairo_pattern_t* pat;
    if (g->type() == kCAGradientLayerRadial) {
        double rx = std::fabs(e.x - s.x), ry = std::fabs(e.y - s.y);
        // A unit circle is turned into an ellipse by the pattern matrix. With start (50, 50) and
        // end (100, 80), the radii are 50 and 30, and the point (100, 50) maps to (1, 0), on the
        // outer rim. The lower limit of 1e-6 keeps the matrix finite when a radius is zero.
        pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, 1 / std::max(rx, 1e-6), 1 / std::max(ry, 1e-6));
        cairo_matrix_translate(&m, -s.x, -s.y);
        cairo_pattern_set_matrix(pat, &m);
    } else if (s == e) {
        // Coinciding points give a linear gradient no direction, so the area is filled with the
        // last colour.
        pat = cairo_pattern_create_rgba(stops.back().second.red(), stops.back().second.green(), stops.back().second.blue(),
                                        stops.back().second.alpha());
    } else {
        pat = cairo_pattern_create_linear(s.x, s.y, e.x, e.y);
    }
    // A solid pattern takes no colour stops; adding one would put it into an error state.
    if (cairo_pattern_get_type(pat) != CAIRO_PATTERN_TYPE_SOLID) {
        for (const auto& [loc, c] : stops)
            cairo_pattern_add_color_stop_rgba(pat, std::clamp(loc, 0.0, 1.0), c.red(), c.green(), c.blue(), c.alpha());
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    }
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

/// The path as polylines (curves flattened), each with whether it is closed.
struct Polyline {
    std::vector<CGPoint> pts;
    bool closed = false;
};

std::vector<Polyline> flattenPath(const CGPath& path) {
    std::vector<Polyline> out;
    CGPoint cur{}, start{};
    // A segment that follows a close without a move starts a new polyline at the current point,
    // which is where the closed one began.
    auto ensure = [&]() {
        if (out.empty() || out.back().closed) {
            out.push_back({});
            out.back().pts.push_back(cur);
        }
    };
    for (const CGPathElement& el : path.elements()) {
        switch (el.type) {
        case kCGPathElementMoveToPoint:
            out.push_back({});
            cur = start = el.points[0];
            out.back().pts.push_back(cur);
            break;
        case kCGPathElementAddLineToPoint:
            ensure();
            cur = el.points[0];
            out.back().pts.push_back(cur);
            break;
        case kCGPathElementAddQuadCurveToPoint:
        case kCGPathElementAddCurveToPoint: {
            ensure();
            CGPoint p0 = cur;
            bool quad = el.type == kCGPathElementAddQuadCurveToPoint;
            CGPoint c1 = el.points[0], c2 = quad ? el.points[0] : el.points[1], p3 = quad ? el.points[1] : el.points[2];
            if (quad) {
                // A quadratic curve is raised to a cubic so that both kinds share the loop below:
                // each cubic control point lies two thirds of the way from an endpoint to the
                // quadratic one.
                c1 = {p0.x + 2.0 / 3 * (el.points[0].x - p0.x), p0.y + 2.0 / 3 * (el.points[0].y - p0.y)};
                c2 = {p3.x + 2.0 / 3 * (el.points[0].x - p3.x), p3.y + 2.0 / 3 * (el.points[0].y - p3.y)};
            }
            // The step count is fixed at 24 whatever the curve's size, and the last step, t = 1,
            // lands on the end point.
            for (int i = 1; i <= 24; ++i) {
                double t = i / 24.0, u = 1 - t;
                out.back().pts.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                                          u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y});
            }
            cur = p3;
            break;
        }
        case kCGPathElementCloseSubpath:
            if (!out.empty() && !out.back().closed) {
                // The start point is repeated so that the closing edge counts in the length and
                // can be stroked.
                out.back().pts.push_back(start);
                out.back().closed = true;
            }
            cur = start;
            break;
        }
    }
    return out;
}

/// Appends the part of the path between fractions a and b of its length.
void appendTrimmedPath(cairo_t* cr, const CGPath& path, double a, double b) {
    std::vector<Polyline> lines = flattenPath(path);
    double total = 0;
    // The length covers all subpaths together, so the trim fractions run through the path as a
    // whole, not through each subpath.
    for (const auto& l : lines)
        for (size_t i = 1; i < l.pts.size(); ++i) total += std::hypot(l.pts[i].x - l.pts[i - 1].x, l.pts[i].y - l.pts[i - 1].y);
    if (total <= 0) return;
    double from = std::clamp(a, 0.0, 1.0) * total, to = std::clamp(b, 0.0, 1.0) * total;
    double walked = 0;
    for (const auto& l : lines) {
        bool drawing = false;
        for (size_t i = 1; i < l.pts.size(); ++i) {
            CGPoint p = l.pts[i - 1], q = l.pts[i];
            double len = std::hypot(q.x - p.x, q.y - p.y);
            double s0 = walked, s1 = walked + len;
            walked = s1;
            if (len <= 0 || s1 < from || s0 > to) {
                drawing = false;
                continue;
            }
            // These are the fractions of this segment to keep. For segments of 60 and 40 trimmed
            // from 0.25 to 0.75, the first is kept from 25 / 60 on, and the second up to 15 / 40.
            double t0 = std::max(0.0, (from - s0) / len), t1 = std::min(1.0, (to - s0) / len);
            CGPoint pa{p.x + (q.x - p.x) * t0, p.y + (q.y - p.y) * t0}, pb{p.x + (q.x - p.x) * t1, p.y + (q.y - p.y) * t1};
            // Moving only at the start of a run keeps neighbouring segments connected, so the line
            // joins between them are drawn.
            if (!drawing) cairo_move_to(cr, pa.x, pa.y);
            cairo_line_to(cr, pb.x, pb.y);
            drawing = t1 >= 1;
        }
    }
}

void drawShape(cairo_t* cr, const CAShapeLayer* s) {
    CGPathRef path = s->path();
    if (!path || path->isEmpty()) return;
    cairo_save(cr);
    CGColorRef fill = s->fillColor();
    if (fill && fill->alpha() > 0) {
        // cairo_save does not cover the current path, so leftovers are cleared before a new one is
        // built.
        cairo_new_path(cr);
        CGPathApplyToCairo(path, cr);
        cairo_set_fill_rule(cr, s->fillRule() == kCAFillRuleEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setColor(cr, *fill);
        cairo_fill(cr);
    }
    CGColorRef stroke = s->strokeColor();
    if (stroke && stroke->alpha() > 0 && s->lineWidth() > 0 && s->strokeEnd() > s->strokeStart()) {
        cairo_new_path(cr);
        // An untrimmed stroke uses the original path, keeping its true curves and closed corners.
        if (s->strokeStart() <= 0 && s->strokeEnd() >= 1) CGPathApplyToCairo(path, cr);
        else appendTrimmedPath(cr, *path, s->strokeStart(), s->strokeEnd());
        cairo_set_line_width(cr, s->lineWidth());
        const std::string& cap = s->lineCap();
        cairo_set_line_cap(cr, cap == kCALineCapRound ? CAIRO_LINE_CAP_ROUND : cap == kCALineCapSquare ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
        const std::string& join = s->lineJoin();
        cairo_set_line_join(cr, join == kCALineJoinRound ? CAIRO_LINE_JOIN_ROUND : join == kCALineJoinBevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, s->miterLimit());
        std::vector<double> dash(s->lineDashPattern().begin(), s->lineDashPattern().end());
        double sum = 0;
        bool valid = true;
        for (double d : dash) {
            sum += d;
            if (d < 0) valid = false;
        }
        // Cairo puts the context into a lasting error state when a dash is negative or all are
        // zero, and later drawing would then fail too. Such a pattern is ignored, and the line is
        // solid.
        if (!dash.empty() && sum > 0 && valid) cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), s->lineDashPhase());
        setColor(cr, *stroke);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawText(cairo_t* cr, const CATextLayer* t) {
    if (t->string().empty()) return;
    CGColorRef color = t->foregroundColor();
    if (!color || color->alpha() <= 0) return;
    CGRect b = t->bounds();
    cairo_save(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances are not snapped to pixels, so the text keeps its
    // proportions at different scales.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // Pango must be told that its context changed, or the layout may go on using cached results.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    PangoFontDescription* font = pango_font_description_from_string(t->fontName().empty() ? "Sans" : t->fontName().c_str());
    // An absolute size is in cairo user units, here layer units, and is not converted from points
    // by a font resolution.
    pango_font_description_set_absolute_size(font, t->fontSize() * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, t->string().c_str(), -1);
    pango_layout_set_width(layout, static_cast<int>(b.size.width * PANGO_SCALE));
    // A negative height is a number of lines per paragraph in Pango, so unwrapped text that is
    // ellipsized is cut after one line.
    if (t->isWrapped()) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    else pango_layout_set_height(layout, -1);
    const std::string& trunc = t->truncationMode();
    if (!t->isWrapped()) {
        pango_layout_set_ellipsize(layout, trunc == kCATruncationStart    ? PANGO_ELLIPSIZE_START
                                           : trunc == kCATruncationMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                           : trunc == kCATruncationEnd    ? PANGO_ELLIPSIZE_END
                                                                          : PANGO_ELLIPSIZE_NONE);
    }
    const std::string& align = t->alignmentMode();
    pango_layout_set_alignment(layout, align == kCAAlignmentCenter ? PANGO_ALIGN_CENTER
                                       : align == kCAAlignmentRight ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_LEFT);
    pango_layout_set_justify(layout, align == kCAAlignmentJustified);
    cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
    // The clip cuts off lines that run past the layer's bounds.
    cairo_clip(cr);
    cairo_move_to(cr, b.origin.x, b.origin.y);
    setColor(cr, *color);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_restore(cr);
}

/// A fixed pseudo-random number in [0, 1) for (particle, cell, slot).
double hashUnit(uint64_t a, uint64_t b, uint64_t c) {
    // The value depends only on the arguments. A particle therefore gets the same random
    // properties in each frame without any of them being stored.
    uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full ^ (c + 1) * 0x165667B19E3779F9ull;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    // The top 53 bits fit a double exactly, so the result cannot round up to 1.
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 53);
}

/// The contents multiplied channel by channel by a colour, as the
/// platform's emitters tint their particles: white contents take the
/// colour, black ones stay black, and the alpha scales both.
cairo_surface_t* tintedContents(cairo_surface_t* img, double r, double g, double b, double a) {
    cairo_surface_flush(img);
    const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    // RGB24 leaves the top byte undefined, so it is forced to opaque before being used as alpha.
    const bool opaque = cairo_image_surface_get_format(img) == CAIRO_FORMAT_RGB24;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const unsigned char* src = cairo_image_surface_get_data(img);
    unsigned char* dst = cairo_image_surface_get_data(out);
    // Without pixel memory on either side the new surface is returned as it is. In both cases the
    // caller must destroy it.
    if (!src || !dst) return out;
    const int srcStride = cairo_image_surface_get_stride(img), dstStride = cairo_image_surface_get_stride(out);
    // Premultiplied: each channel times its factor and the alpha.
    const double f[4] = {b * a, g * a, r * a, a};
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(srcStride));
        auto* to = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(dstStride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = in[x];
            if (opaque) p |= 0xFF000000u;
            uint32_t q = 0;
            for (int c = 0; c < 4; ++c) {
                // Byte 0 of the word is blue and byte 3 is alpha, matching the order of f. Opaque
                // white with red 0.5 and alpha 0.5 gives 255 × 0.25, stored as 64, for red and 128
                // for alpha.
                const double v = double((p >> (8 * c)) & 0xFF) * f[c];
                q |= uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << (8 * c);
            }
            to[x] = q;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

void drawEmitter(cairo_t* cr, const CAEmitterLayer* e) {
    constexpr size_t kMaxParticles = 4000;
    // No particle state is kept between frames: everything below is worked out from the time since
    // the seed time and the particle's index.
    double now = CACurrentMediaTime() - e->seedTime();
    if (now <= 0) return;
    cairo_save(cr);
    if (e->renderMode() == kCAEmitterLayerAdditive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    size_t drawn = 0;
    for (size_t ci = 0; ci < e->emitterCells().size(); ++ci) {
        const CAEmitterCell* cell = e->emitterCells()[ci].get();
        if (!cell->isEnabled() || !cell->contents()) continue;
        double rate = double(e->birthRate()) * cell->birthRate();
        double life = double(e->lifetime()) * cell->lifetime();
        // The longest life that the random range can produce, which limits how far back the loop
        // has to look.
        double maxLife = life + std::fabs(double(e->lifetime()) * cell->lifetimeRange());
        if (rate <= 0 || maxLife <= 0) continue;
        cairo_surface_t* img = CGImageCreateCairoSurface(cell->contents());
        double cs = cell->contentsScale() > 0 ? cell->contentsScale() : 1;
        double iw = cell->contents()->width() / cs, ih = cell->contents()->height() / cs;
        long last = static_cast<long>(std::floor(now * rate));
        // Particle k is born at k / rate. At 10 per second, 5 seconds in and with a longest life
        // of 2, only indices 30 to 50 can be alive.
        long first = std::max(0L, static_cast<long>(std::floor((now - maxLife) * rate)));
        uint64_t seed = e->seed();
        // Older particles come first, so newer ones paint over them. The limit is shared by all
        // cells, and when it is reached the remaining, younger particles are left out.
        for (long k = first; k <= last && drawn < kMaxParticles; ++k) {
            // Each random property has its own slot number. Reusing one would tie two properties
            // together, and renumbering would change how existing emitters look.
            auto u = [&](int slot) { return hashUnit(static_cast<uint64_t>(k) + seed * 7919, ci, static_cast<uint64_t>(slot)); };
            double age = now - double(k) / rate;
            double lifetime = life + (u(0) * 2 - 1) * double(e->lifetime()) * cell->lifetimeRange();
            // The range above assumes the longest life, so particles with a shorter random one are
            // dropped here.
            if (age < 0 || age >= lifetime) continue;
            CGPoint pos = e->emitterPosition();
            CGSize size = e->emitterSize();
            const std::string& shape = e->emitterShape();
            if (shape == kCAEmitterLayerRectangle || shape == kCAEmitterLayerCuboid) {
                pos.x += (u(1) - 0.5) * size.width;
                pos.y += (u(2) - 0.5) * size.height;
            } else if (shape == kCAEmitterLayerLine) {
                pos.x += (u(1) - 0.5) * size.width;
            } else if (shape == kCAEmitterLayerCircle || shape == kCAEmitterLayerSphere) {
                // The square root spreads particles evenly over the disc's area; without it they
                // would crowd the centre. A value of 0.25 gives half the radius. Only the width of
                // the emitter size counts.
                double ang = u(1) * kTwoPi, rad = std::sqrt(u(2)) * size.width / 2;
                pos.x += std::cos(ang) * rad;
                pos.y += std::sin(ang) * rad;
            }
            // The emission range is the full angle, so a particle turns away by at most half of it
            // to either side.
            double dir = cell->emissionLongitude() + (u(3) - 0.5) * cell->emissionRange();
            double speed = (cell->velocity() + (u(4) * 2 - 1) * cell->velocityRange()) * e->velocity();
            // Position follows directly from age as v·t + ½·a·t², so skipped or uneven frames do
            // not change a particle's path.
            pos.x += std::cos(dir) * speed * age + 0.5 * cell->xAcceleration() * age * age;
            pos.y += std::sin(dir) * speed * age + 0.5 * cell->yAcceleration() * age * age;
            double scale = (cell->scale() + (u(5) * 2 - 1) * cell->scaleRange()) * e->scale() + cell->scaleSpeed() * age;
            // Without a cell colour the tint starts from white, which leaves the contents' own
            // colours as they are.
            CGColor base = cell->color() ? *cell->color() : CGColor(1, 1, 1, 1);
            double alpha = std::clamp(base.alpha() + (u(6) * 2 - 1) * cell->alphaRange() + cell->alphaSpeed() * age, 0.0, 1.0);
            if (scale <= 0 || alpha <= 0) continue;
            double r = std::clamp(base.red() + (u(7) * 2 - 1) * cell->redRange() + cell->redSpeed() * age, 0.0, 1.0);
            double g = std::clamp(base.green() + (u(8) * 2 - 1) * cell->greenRange() + cell->greenSpeed() * age, 0.0, 1.0);
            double b = std::clamp(base.blue() + (u(9) * 2 - 1) * cell->blueRange() + cell->blueSpeed() * age, 0.0, 1.0);
            double spin = (cell->spin() + (u(10) * 2 - 1) * cell->spinRange()) * e->spin() * age;
            cairo_save(cr);
            cairo_translate(cr, pos.x, pos.y);
            cairo_rotate(cr, spin);
            // The surface is drawn in its own pixels, so dividing by the contents scale brings it
            // to layer units. The offsets of half its pixel size then centre it on the particle's
            // position.
            cairo_scale(cr, scale / cs, scale / cs);
            cairo_surface_t* particle = tintedContents(img, r, g, b, alpha);
            cairo_set_source_surface(cr, particle, -iw * cs / 2, -ih * cs / 2);
            cairo_paint(cr);
            cairo_surface_destroy(particle);
            cairo_restore(cr);
            ++drawn;
        }
        cairo_surface_destroy(img);
    }
    cairo_restore(cr);
}

void drawBorder(cairo_t* cr, const CALayer* p) {
    CGFloat w = p->borderWidth();
    CGColorRef c = p->borderColor();
    if (w <= 0 || !c || c->alpha() <= 0) return;
    CGRect b = p->bounds();
    cairo_save(cr);
    cairo_new_path(cr);
    layerShape(cr, p);
    // The border lies inside the bounds: with the even-odd rule, filling the outer and inner
    // outlines together leaves just the ring between them.
    CGRect inner = CGRectInset(b, w, w);
    // When the border is at least half as thick as the layer there is no inner outline, and the
    // whole shape is filled. Otherwise the inner radius is the limited outer one less the width,
    // so radius 10 with width 3 gives 7 and the corners stay concentric.
    if (!CGRectIsNull(inner) && !CGRectIsEmpty(inner))
        shapePath(cr, inner, std::max<CGFloat>(0, std::min({p->cornerRadius(), b.size.width / 2, b.size.height / 2}) - w),
                  p->maskedCorners());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, *c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawKids(Pass& pass, cairo_t* cr, const Node& n) {
    const CALayer* p = n.pres.get();
    cairo_save(cr);
    applyTransform(cr, sublayerTransformOf(p));
    auto* rep = dynamic_cast<const CAReplicatorLayer*>(p);
    // A replicator with a count of zero or less draws no sublayers; other layers draw them once.
    NSInteger copies = rep ? std::max<NSInteger>(0, rep->instanceCount()) : 1;
    CGAffineTransform step = CGAffineTransformIdentity;
    if (rep) {
        // Each copy is moved by the instance transform about the replicator's centre.
        CGRect b = p->bounds();
        CGFloat cx = CGRectGetMidX(b), cy = CGRectGetMidY(b);
        step = CGAffineTransformConcat(CGAffineTransformMakeTranslation(-cx, -cy), CATransform3DGetAffineTransform(rep->instanceTransform()));
        step = CGAffineTransformConcat(step, CGAffineTransformMakeTranslation(cx, cy));
    }
    for (NSInteger i = 0; i < copies; ++i) {
        for (const Node& k : n.kids) drawLayer(pass, cr, k, false);
        // The step accumulates in the matrix, so copy 0 is unmoved and copy 2 is moved twice. The
        // restore below undoes it all.
        applyTransform(cr, step);
    }
    cairo_restore(cr);
}

void drawPattern(cairo_t* cr, const CALayer* p, const CGImageRef& tile) {
    cairo_save(cr);
    cairo_new_path(cr);
    layerShape(cr, p);
    cairo_clip(cr);
    cairo_surface_t* surface = CGImageCreateCairoSurface(tile);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(surface);
    CGRect b = p->bounds();
    cairo_matrix_t m;
    double scale = p->LSBackgroundPatternScale();
    // The pattern matrix maps layer units to tile pixels, so a 20-pixel tile at scale 2 repeats
    // every 10 units. The tiling starts at the bounds origin.
    cairo_matrix_init_scale(&m, scale, scale);
    cairo_matrix_translate(&m, -b.origin.x, -b.origin.y);
    cairo_pattern_set_matrix(pat, &m);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pat);
    cairo_paint_with_alpha(cr, std::clamp(p->LSBackgroundPatternAlpha(), 0.0, 1.0));
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(surface);
    cairo_restore(cr);
}

void drawContent(Pass& pass, cairo_t* cr, const Node& n) {
    const CALayer* p = n.pres.get();
    // The order of painting is fixed: backdrop, pattern, background colour, contents, the layer
    // class's own drawing, sublayers, border. The backdrop has to come first because it replaces
    // the pixels beneath the layer.
    if (auto* backdrop = dynamic_cast<const CABackdropLayer*>(p)) drawBackdrop(pass, cr, backdrop);
    if (CGImageRef tile = p->LSBackgroundPattern(); tile && tile->width() > 0 && tile->height() > 0) drawPattern(cr, p, tile);
    if (CGColorRef bg = p->backgroundColor(); bg && bg->alpha() > 0) {
        cairo_new_path(cr);
        layerShape(cr, p);
        setColor(cr, *bg);
        cairo_fill(cr);
    }
    // The optional clip applies to contents and sublayers only. It is undone before the border,
    // which is therefore painted over the sublayers.
    cairo_save(cr);
    if (p->masksToBounds()) {
        cairo_new_path(cr);
        layerShape(cr, p);
        cairo_clip(cr);
    }
    drawContents(cr, p);
    if (auto* g = dynamic_cast<const CAGradientLayer*>(p)) drawGradient(cr, g);
    else if (auto* s = dynamic_cast<const CAShapeLayer*>(p)) drawShape(cr, s);
    else if (auto* t = dynamic_cast<const CATextLayer*>(p)) drawText(cr, t);
    else if (auto* e = dynamic_cast<const CAEmitterLayer*>(p)) drawEmitter(cr, e);
    drawKids(pass, cr, n);
    cairo_restore(cr);
    drawBorder(cr, p);
}

void drawLayer(Pass& pass, cairo_t* cr, const Node& n, bool isRoot) {
    if (!n.visible) return;
    const CALayer* p = n.pres.get();
    cairo_save(cr);
    // The root's position and transform are skipped, because the caller has already set up the
    // matrix for its bounds space.
    if (!isRoot) applyTransform(cr, toSuperlayer(p));
    bool shadow = hasShadow(p);
    bool pathShadow = shadow && p->shadowPath() && !p->shadowPath()->isEmpty();
    // A shadow with an explicit path does not depend on what the layer draws, so it can be painted
    // first and needs no group by itself.
    if (pathShadow) drawShadowFromPath(cr, p);
    // Opacity has to act on the finished layer as a whole, or overlapping sublayers would show
    // through each other. A mask and an alpha shadow likewise need the complete picture first.
    bool group = p->opacity() < 1 || n.mask || (shadow && !pathShadow);
    if (!group) {
        drawContent(pass, cr, n);
        cairo_restore(cr);
        return;
    }
    DeviceBox box = deviceBox(cr, localExtent(n));
    if (box.empty()) {
        cairo_restore(cr);
        return;
    }
    cairo_surface_t* content;
    cairo_t* cc = makeOffscreen(cr, box, &content);
    int savedX = pass.offsetX, savedY = pass.offsetY;
    // The group is registered before its content is drawn, so that a backdrop inside it can see
    // what the group already holds. The box is relative to the current surface: an outer offset of
    // 100 and a box at 20 give 120 in the root.
    pass.groups.push_back({content, savedX + box.x, savedY + box.y, p->opacity()});
    pass.offsetX = savedX + box.x;
    pass.offsetY = savedY + box.y;
    drawContent(pass, cc, n);
    pass.groups.pop_back();
    cairo_destroy(cc);

    cairo_surface_t* maskSurface = nullptr;
    if (n.mask) {
        cairo_t* mc = makeOffscreen(cr, box, &maskSurface);
        // The mask is drawn in this layer's bounds space over the same box. The offsets still
        // describe that box, so they are restored only afterwards.
        drawLayer(pass, mc, *n.mask, false);
        cairo_destroy(mc);
    }
    pass.offsetX = savedX;
    pass.offsetY = savedY;

    if (shadow && !pathShadow) {
        cairo_surface_t* shaped = content;
        if (maskSurface) {
            // The shadow follows what the mask lets through.
            shaped = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
            cairo_t* sc = cairo_create(shaped);
            cairo_set_source_surface(sc, content, 0, 0);
            cairo_mask_surface(sc, maskSurface, 0, 0);
            cairo_destroy(sc);
        }
        // The shadow is painted before the content so that it lies beneath it.
        drawShadowFromAlpha(cr, p, shaped, box);
        if (shaped != content) cairo_surface_destroy(shaped);
    }

    // From here on surfaces are placed by device pixels. The restore at the end brings the layer
    // matrix back.
    cairo_identity_matrix(cr);
    if (maskSurface) {
        bool faded = p->opacity() < 1;
        // Painting through a mask takes no separate alpha, so the masked result is first collected
        // in a temporary group and then painted with the opacity.
        if (faded) cairo_push_group(cr);
        cairo_set_source_surface(cr, content, box.x, box.y);
        cairo_mask_surface(cr, maskSurface, box.x, box.y);
        if (faded) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, p->opacity());
        }
        cairo_surface_destroy(maskSurface);
    } else {
        cairo_set_source_surface(cr, content, box.x, box.y);
        cairo_paint_with_alpha(cr, p->opacity());
    }
    cairo_surface_destroy(content);
    cairo_restore(cr);
}

void renderInto(cairo_t* cr, CALayer* root) {
    // Layout comes before the tree is captured because it may move or resize layers, and the nodes
    // would otherwise hold the old geometry.
    root->layoutIfNeeded();
    Node tree = build(root);
    Pass pass;
    // The target serves as the backdrop's root surface, with offsets of zero at the start.
    pass.root = cairo_get_target(cr);
    drawLayer(pass, cr, tree, true);
}

} // namespace

CGImageRef LSRenderLayer(CALayer* root, double scale) {
    // The negated comparison rejects a NaN scale along with zero and negative ones.
    if (!root || !(scale > 0)) return nullptr;
    CGRect b = root->bounds();
    // Partial pixels round up, so 10.5 units at scale 3 give 32. The tiny subtraction stops
    // rounding noise just above a whole number from adding another column.
    int w = static_cast<int>(std::ceil(b.size.width * scale - 1e-9));
    int h = static_cast<int>(std::ceil(b.size.height * scale - 1e-9));
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // The bounds origin is moved to pixel (0, 0). The scale was set first, so this shift is in
    // layer units.
    cairo_translate(cr, -b.origin.x, -b.origin.y);
    renderInto(cr, root);
    cairo_destroy(cr);
    CGImageRef image = CGImageCreateWithCairoSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

void LSRenderLayerInContext(CALayer* root, const CGContextRef& ctx) {
    if (!root || !ctx) return;
    CGContextDrawWithCairo(ctx, [&](cairo_t* cr) {
        // The blend operator is reset to normal compositing first, and the context's current
        // transform decides where the root's bounds space lands.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        renderInto(cr, root);
    });
}
