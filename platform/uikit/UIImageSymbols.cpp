// The system symbol catalogue: simple, recognisable vector drawings of the
// symbol names the system and the host ask for. Each glyph is drawn in a
// unit box (y down) with round caps; ".fill" variants fill their outline,
// ".circle" variants put the glyph inside a ring (a disc with the glyph cut
// out for ".circle.fill").

#include "platform/coregraphics/CGCairo.h"
#include "platform/uikit/UIImage.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Turns a symbol name into a square bitmap, drawn in black on a transparent ground. parse() splits
// the name into a table key plus fill and ring flags; the drawing function then sizes a cairo
// surface, scales it to a unit box and hands the table's routine a Pen holding the context, fill
// flag and line width. The path helpers add to cairo's current path, which a stroke or fill
// consumes, so a shape must be painted before an unrelated one begins. The existence check and the
// name list read the same table, so a new entry reaches them too.
struct Pen {
    // Borrowed: the function that makes the Pen creates and destroys the context.
    cairo_t* cr;
    bool fill;
    // Line width in the units of the current transform, so a fraction of the unit box unless the
    // context is scaled further.
    double lw;

    // Strokes the pending path and empties it. The width is set here rather than once up front
    // because Pens with different widths share one context.
    void stroke() const {
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    }
    /// Fills for ".fill" variants, strokes otherwise.
    void paint() const {
        if (fill) cairo_fill(cr);
        else stroke();
    }
    // Fills whatever the fill flag says, for details such as dots that stay solid in the outlined
    // variant too.
    void solid() const { cairo_fill(cr); }
    // Strokes at once, unlike poly() and circle(). Any path still pending is stroked along with
    // the line, so paint earlier shapes first.
    void line(double x1, double y1, double x2, double y2) const {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        stroke();
    }
    // Adds a polyline from x, y pairs without painting it. The list needs at least one pair, since
    // the first two values are read unchecked.
    void poly(std::initializer_list<double> xy, bool close) const {
        auto it = xy.begin();
        cairo_move_to(cr, it[0], it[1]);
        for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, it[i], it[i + 1]);
        if (close) cairo_close_path(cr);
    }
    void circle(double cx, double cy, double r) const {
        // Without a new subpath cairo would join the current point to the start of the arc, so
        // several circles in one path would be linked by lines.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    }
    // Adds a rounded rectangle as four corner arcs, starting at the top right; cairo draws the
    // straight edges itself by joining each arc to the one before. Keep r at or below half the
    // shorter side, or the corners overlap. At exactly half, as in "link" (height 0.26, r 0.13),
    // the ends become semicircles.
    void rrect(double x, double y, double w, double h, double r) const {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
    }
    // Paints a head and a half-disc of shoulders, both scaled by s and hung from top. For (0.5,
    // 0.1, 0.85) the head is centred at y 0.27 with radius 0.14, and the shoulders rise from y
    // 0.865 to about 0.56.
    void person(double cx, double top, double s) const {
        circle(cx, top + 0.2 * s, 0.17 * s);
        paint();
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, top + 0.9 * s, 0.36 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        paint();
    }
    // Strokes an open arrow head with its tip at (x, y), pointing along (dx, dy). The direction is
    // not normalised, so pass a vector of about unit length or the head changes size. For
    // "arrow.up", tip (0.5, 0.15), direction (0, -1) and size 0.3 put the barbs at (0.74, 0.45)
    // and (0.26, 0.45).
    void arrowHead(double x, double y, double dx, double dy, double size) const {
        double px = -dy, py = dx;
        poly({x - dx * size + px * size * 0.8, y - dy * size + py * size * 0.8, x, y,
              x - dx * size - px * size * 0.8, y - dy * size - py * size * 0.8}, false);
        stroke();
    }
    // Adds a closed star without painting it, so several can share one fill. Corners alternate
    // between r and r * inner, beginning with an outer one straight up; 5 points give 10 corners,
    // 36 degrees apart.
    void star(double cx, double cy, double r, int points, double inner) const {
        for (int i = 0; i < points * 2; ++i) {
            double a = -M_PI / 2 + i * M_PI / points;
            double rr = i % 2 ? r * inner : r;
            double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    }
};

using Glyph = std::function<void(const Pen&)>;

// Drawing routines by base name, built on the first call and kept for the life of the program.
// Suffixes are handled by parse() and don't need entries of their own. The fill flag acts only
// where a routine uses paint() or reads it, so "xmark.fill" looks the same as "xmark".
const std::map<std::string, Glyph>& glyphs() {
    static const std::map<std::string, Glyph> s_glyphs = {
        {"xmark", [](const Pen& p) { p.line(0.2, 0.2, 0.8, 0.8); p.line(0.8, 0.2, 0.2, 0.8); }},
        {"checkmark", [](const Pen& p) { p.poly({0.15, 0.55, 0.4, 0.8, 0.85, 0.22}, false); p.stroke(); }},
        {"plus", [](const Pen& p) { p.line(0.5, 0.15, 0.5, 0.85); p.line(0.15, 0.5, 0.85, 0.5); }},
        {"minus", [](const Pen& p) { p.line(0.15, 0.5, 0.85, 0.5); }},
        {"chevron.right", [](const Pen& p) { p.poly({0.35, 0.15, 0.68, 0.5, 0.35, 0.85}, false); p.stroke(); }},
        {"chevron.left", [](const Pen& p) { p.poly({0.65, 0.15, 0.32, 0.5, 0.65, 0.85}, false); p.stroke(); }},
        {"chevron.up", [](const Pen& p) { p.poly({0.15, 0.65, 0.5, 0.32, 0.85, 0.65}, false); p.stroke(); }},
        {"chevron.down", [](const Pen& p) { p.poly({0.15, 0.35, 0.5, 0.68, 0.85, 0.35}, false); p.stroke(); }},
        {"chevron.left.forwardslash.chevron.right", [](const Pen& p) {
             p.poly({0.3, 0.25, 0.08, 0.5, 0.3, 0.75}, false); p.stroke();
             p.poly({0.7, 0.25, 0.92, 0.5, 0.7, 0.75}, false); p.stroke();
             p.line(0.58, 0.2, 0.42, 0.8); }},
        {"arrow.up", [](const Pen& p) { p.line(0.5, 0.85, 0.5, 0.15); p.arrowHead(0.5, 0.15, 0, -1, 0.3); }},
        {"arrow.down", [](const Pen& p) { p.line(0.5, 0.15, 0.5, 0.85); p.arrowHead(0.5, 0.85, 0, 1, 0.3); }},
        {"arrow.triangle.2.circlepath", [](const Pen& p) {
             // With y pointing down, angles grow clockwise, so this arc runs over the top from
             // left to right. The second arc is the same figure turned by half a circle, with its
             // arrow direction negated.
             cairo_arc(p.cr, 0.5, 0.5, 0.32, M_PI * 1.1, M_PI * 1.9); p.stroke();
             p.arrowHead(0.5 + 0.32 * std::cos(M_PI * 1.9), 0.5 + 0.32 * std::sin(M_PI * 1.9), 0.6, 0.8, 0.14);
             cairo_arc(p.cr, 0.5, 0.5, 0.32, M_PI * 0.1, M_PI * 0.9); p.stroke();
             p.arrowHead(0.5 + 0.32 * std::cos(M_PI * 0.9), 0.5 + 0.32 * std::sin(M_PI * 0.9), -0.6, -0.8, 0.14); }},
        {"clock.arrow.circlepath", [](const Pen& p) {
             cairo_arc(p.cr, 0.5, 0.5, 0.36, M_PI * 1.2, M_PI * 3.0); p.stroke();
             // The head sits at the start of the arc and points back along it, so the arrow reads
             // as counterclockwise although the arc is drawn clockwise.
             p.arrowHead(0.5 + 0.36 * std::cos(M_PI * 1.2), 0.5 + 0.36 * std::sin(M_PI * 1.2), -0.5, 0.9, 0.12);
             p.poly({0.5, 0.3, 0.5, 0.5, 0.64, 0.6}, false); p.stroke(); }},
        {"clock", [](const Pen& p) {
             p.circle(0.5, 0.5, 0.4); p.stroke(); p.poly({0.5, 0.25, 0.5, 0.5, 0.68, 0.62}, false); p.stroke(); }},
        {"ellipsis", [](const Pen& p) { p.circle(0.2, 0.5, 0.07); p.circle(0.5, 0.5, 0.07); p.circle(0.8, 0.5, 0.07); p.solid(); }},
        {"magnifyingglass", [](const Pen& p) { p.circle(0.43, 0.43, 0.27); p.stroke(); p.line(0.63, 0.63, 0.85, 0.85); }},
        {"power", [](const Pen& p) {
             // The arc leaves a gap of 0.4 pi (72 degrees) centred on the top, where the vertical
             // bar goes.
             cairo_arc(p.cr, 0.5, 0.55, 0.33, -M_PI * 0.3, M_PI * 1.3); p.stroke(); p.line(0.5, 0.12, 0.5, 0.48); }},
        {"person", [](const Pen& p) { p.person(0.5, 0.1, 0.85); }},
        {"person.crop", [](const Pen& p) { p.person(0.5, 0.12, 0.8); }},
        {"person.2", [](const Pen& p) { p.person(0.34, 0.2, 0.6); p.person(0.68, 0.12, 0.7); }},
        {"person.3", [](const Pen& p) { p.person(0.2, 0.3, 0.5); p.person(0.8, 0.3, 0.5); p.person(0.5, 0.15, 0.65); }},
        {"person.crop.rectangle.stack", [](const Pen& p) {
             p.rrect(0.15, 0.2, 0.7, 0.62, 0.08); p.stroke(); p.line(0.25, 0.1, 0.75, 0.1); p.person(0.5, 0.3, 0.45); }},
        {"heart", [](const Pen& p) {
             // Starts and ends at the bottom tip; the two halves mirror each other about x = 0.5
             // and meet in the notch at y 0.32.
             cairo_move_to(p.cr, 0.5, 0.85);
             cairo_curve_to(p.cr, 0.1, 0.6, 0.05, 0.3, 0.28, 0.2);
             cairo_curve_to(p.cr, 0.4, 0.15, 0.48, 0.25, 0.5, 0.32);
             cairo_curve_to(p.cr, 0.52, 0.25, 0.6, 0.15, 0.72, 0.2);
             cairo_curve_to(p.cr, 0.95, 0.3, 0.9, 0.6, 0.5, 0.85);
             cairo_close_path(p.cr); p.paint(); }},
        {"star", [](const Pen& p) { p.star(0.5, 0.53, 0.42, 5, 0.45); p.paint(); }},
        {"sparkle", [](const Pen& p) { p.star(0.5, 0.5, 0.42, 4, 0.28); p.solid(); }},
        {"sparkles", [](const Pen& p) { p.star(0.42, 0.58, 0.34, 4, 0.28); p.star(0.78, 0.22, 0.16, 4, 0.3); p.star(0.8, 0.8, 0.1, 4, 0.3); p.solid(); }},
        {"sun.max", [](const Pen& p) {
             p.circle(0.5, 0.5, 0.2); p.paint();
             for (int i = 0; i < 8; ++i) {
                 // Eight rays, 45 degrees apart. They are separate strokes, so they keep their
                 // line width in the filled variant.
                 double a = i * M_PI / 4;
                 p.line(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a), 0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a));
             } }},
        {"moon", [](const Pen& p) {
             cairo_arc(p.cr, 0.5, 0.5, 0.36, M_PI * 0.35, M_PI * 1.65);
             // The inner edge runs backwards, so both arcs form one closed crescent outline; cairo
             // links their ends with short lines.
             cairo_arc_negative(p.cr, 0.66, 0.42, 0.28, M_PI * 1.45, M_PI * 0.6);
             cairo_close_path(p.cr); p.paint(); }},
        {"snowflake", [](const Pen& p) {
             // Three full diameters, 60 degrees apart and starting upright, make the six arms.
             for (int i = 0; i < 3; ++i) {
                 double a = i * M_PI / 3 + M_PI / 2;
                 p.line(0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a), 0.5 - 0.4 * std::cos(a), 0.5 - 0.4 * std::sin(a));
             } }},
        {"leaf", [](const Pen& p) {
             cairo_move_to(p.cr, 0.15, 0.85);
             cairo_curve_to(p.cr, 0.15, 0.3, 0.5, 0.15, 0.88, 0.12);
             cairo_curve_to(p.cr, 0.85, 0.5, 0.7, 0.85, 0.15, 0.85);
             cairo_close_path(p.cr); p.paint(); }},
        {"drop", [](const Pen& p) {
             cairo_move_to(p.cr, 0.5, 0.1);
             cairo_curve_to(p.cr, 0.7, 0.4, 0.82, 0.52, 0.82, 0.64);
             // The arc begins at (0.82, 0.64), exactly where the curve ended, so no joining line
             // appears. Move the two together.
             cairo_arc(p.cr, 0.5, 0.64, 0.32, 0, M_PI);
             cairo_curve_to(p.cr, 0.18, 0.52, 0.3, 0.4, 0.5, 0.1);
             cairo_close_path(p.cr); p.paint(); }},
        {"gift", [](const Pen& p) {
             p.rrect(0.15, 0.4, 0.7, 0.48, 0.05); p.paint(); p.rrect(0.1, 0.28, 0.8, 0.14, 0.03); p.paint();
             p.line(0.5, 0.28, 0.5, 0.88); p.circle(0.4, 0.2, 0.08); p.circle(0.6, 0.2, 0.08); p.stroke(); }},
        {"tag", [](const Pen& p) {
             p.poly({0.12, 0.12, 0.5, 0.12, 0.88, 0.5, 0.5, 0.88, 0.12, 0.5}, true); p.paint();
             p.circle(0.3, 0.3, 0.06); p.stroke(); }},
        {"bell", [](const Pen& p) {
             cairo_move_to(p.cr, 0.2, 0.72);
             cairo_curve_to(p.cr, 0.3, 0.6, 0.22, 0.2, 0.5, 0.18);
             cairo_curve_to(p.cr, 0.78, 0.2, 0.7, 0.6, 0.8, 0.72);
             cairo_close_path(p.cr); p.paint(); p.line(0.44, 0.84, 0.56, 0.84); }},
        {"bell.badge", [](const Pen& p) {
             cairo_move_to(p.cr, 0.15, 0.75);
             cairo_curve_to(p.cr, 0.25, 0.62, 0.17, 0.25, 0.45, 0.22);
             cairo_curve_to(p.cr, 0.72, 0.25, 0.65, 0.62, 0.75, 0.75);
             cairo_close_path(p.cr); p.paint(); p.circle(0.8, 0.2, 0.12); p.solid(); }},
        {"calendar", [](const Pen& p) {
             p.rrect(0.12, 0.18, 0.76, 0.7, 0.1); p.paint(); p.line(0.12, 0.38, 0.88, 0.38);
             p.line(0.32, 0.1, 0.32, 0.24); p.line(0.68, 0.1, 0.68, 0.24); }},
        {"camera.viewfinder", [](const Pen& p) {
             p.poly({0.1, 0.3, 0.1, 0.1, 0.3, 0.1}, false); p.stroke(); p.poly({0.7, 0.1, 0.9, 0.1, 0.9, 0.3}, false); p.stroke();
             p.poly({0.9, 0.7, 0.9, 0.9, 0.7, 0.9}, false); p.stroke(); p.poly({0.3, 0.9, 0.1, 0.9, 0.1, 0.7}, false); p.stroke();
             p.rrect(0.28, 0.36, 0.44, 0.32, 0.05); p.stroke(); p.circle(0.5, 0.52, 0.08); p.stroke(); }},
        {"building.2", [](const Pen& p) {
             p.rrect(0.12, 0.3, 0.35, 0.6, 0.03); p.paint(); p.rrect(0.5, 0.1, 0.38, 0.8, 0.03); p.paint(); }},
        {"circle.grid.2x2", [](const Pen& p) {
             // Four subpaths painted in one go; the same works for the squares below because
             // circle() and rrect() each open a new subpath.
             p.circle(0.28, 0.28, 0.15); p.circle(0.72, 0.28, 0.15); p.circle(0.28, 0.72, 0.15); p.circle(0.72, 0.72, 0.15); p.paint(); }},
        {"square.grid.2x2", [](const Pen& p) {
             p.rrect(0.12, 0.12, 0.32, 0.32, 0.06); p.rrect(0.56, 0.12, 0.32, 0.32, 0.06);
             p.rrect(0.12, 0.56, 0.32, 0.32, 0.06); p.rrect(0.56, 0.56, 0.32, 0.32, 0.06); p.paint(); }},
        {"doc.text", [](const Pen& p) {
             p.poly({0.2, 0.08, 0.6, 0.08, 0.8, 0.28, 0.8, 0.92, 0.2, 0.92}, true); p.paint();
             p.line(0.32, 0.45, 0.68, 0.45); p.line(0.32, 0.6, 0.68, 0.6); p.line(0.32, 0.75, 0.56, 0.75); }},
        {"face.smiling", [](const Pen& p) {
             p.circle(0.5, 0.5, 0.4); p.stroke(); p.circle(0.36, 0.4, 0.05); p.circle(0.64, 0.4, 0.05); p.solid();
             cairo_arc(p.cr, 0.5, 0.52, 0.2, M_PI * 0.15, M_PI * 0.85); p.stroke(); }},
        {"gauge.medium", [](const Pen& p) {
             cairo_arc(p.cr, 0.5, 0.6, 0.38, M_PI, 2 * M_PI); p.stroke(); p.line(0.5, 0.6, 0.5, 0.3); }},
        {"line.3.horizontal.decrease", [](const Pen& p) {
             p.line(0.15, 0.3, 0.85, 0.3); p.line(0.28, 0.5, 0.72, 0.5); p.line(0.4, 0.7, 0.6, 0.7); }},
        {"list.bullet", [](const Pen& p) {
             for (double y : {0.25, 0.5, 0.75}) { p.circle(0.15, y, 0.06); p.solid(); p.line(0.32, y, 0.88, y); } }},
        {"location.north", [](const Pen& p) { p.poly({0.5, 0.12, 0.8, 0.85, 0.5, 0.68, 0.2, 0.85}, true); p.paint(); }},
        {"message", [](const Pen& p) {
             // Scaling a unit circle gives the ellipse. Points are transformed as they are added,
             // so restoring the matrix keeps the ellipse but lets the tail use unit-box
             // coordinates and the outline keep an even width.
             cairo_new_sub_path(p.cr); cairo_save(p.cr); cairo_translate(p.cr, 0.5, 0.46); cairo_scale(p.cr, 0.42, 0.34);
             cairo_arc(p.cr, 0, 0, 1, M_PI * 0.75, M_PI * 2.6); cairo_restore(p.cr);
             // The tail: the ellipse stops near (0.37, 0.78), goes out to this tip, and closing
             // returns to the ellipse's start near (0.20, 0.70).
             cairo_line_to(p.cr, 0.14, 0.85); cairo_close_path(p.cr); p.paint(); }},
        {"bubble.left", [](const Pen& p) {
             p.rrect(0.1, 0.15, 0.8, 0.55, 0.15); p.paint(); p.poly({0.22, 0.65, 0.18, 0.88, 0.42, 0.68}, true); p.paint(); }},
        {"music.note.list", [](const Pen& p) {
             p.line(0.1, 0.2, 0.5, 0.2); p.line(0.1, 0.4, 0.5, 0.4); p.line(0.1, 0.6, 0.35, 0.6);
             p.line(0.78, 0.15, 0.78, 0.72); p.line(0.78, 0.15, 0.9, 0.22); p.circle(0.68, 0.75, 0.1); p.solid(); }},
        {"paintbrush", [](const Pen& p) {
             p.line(0.85, 0.15, 0.48, 0.55);
             cairo_move_to(p.cr, 0.45, 0.5); cairo_curve_to(p.cr, 0.25, 0.5, 0.25, 0.75, 0.12, 0.88);
             cairo_curve_to(p.cr, 0.35, 0.88, 0.55, 0.8, 0.52, 0.58); cairo_close_path(p.cr); p.paint(); }},
        {"paintbrush.pointed", [](const Pen& p) {
             p.line(0.85, 0.15, 0.5, 0.5);
             p.poly({0.52, 0.42, 0.6, 0.5, 0.15, 0.88}, true); p.paint(); }},
        {"paintpalette", [](const Pen& p) {
             cairo_new_sub_path(p.cr);
             cairo_arc(p.cr, 0.5, 0.5, 0.4, M_PI * 0.35, M_PI * 2.2);
             cairo_curve_to(p.cr, 0.7, 0.62, 0.55, 0.6, 0.6, 0.85); cairo_close_path(p.cr); p.paint();
             // In a plain ".fill" image black dots would vanish on the black body, so they are
             // cleared to transparency instead; the outlined palette gets solid dots. CLEAR
             // affects only the area of the painted shape.
             cairo_set_operator(p.cr, p.fill ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
             p.circle(0.32, 0.42, 0.06); p.circle(0.48, 0.28, 0.06); p.circle(0.66, 0.34, 0.06); p.solid();
             cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER); }},
        {"photo", [](const Pen& p) {
             p.rrect(0.1, 0.18, 0.8, 0.64, 0.08); p.stroke(); p.poly({0.18, 0.75, 0.4, 0.48, 0.55, 0.62, 0.65, 0.52, 0.82, 0.75}, true);
             p.solid(); p.circle(0.68, 0.34, 0.07); p.solid(); }},
        {"photo.on.rectangle", [](const Pen& p) {
             p.rrect(0.22, 0.1, 0.7, 0.55, 0.07); p.stroke(); p.rrect(0.08, 0.32, 0.7, 0.55, 0.07); p.stroke();
             p.poly({0.14, 0.82, 0.32, 0.6, 0.5, 0.82}, true); p.solid(); }},
        {"photo.on.rectangle.angled", [](const Pen& p) {
             // The rectangle is centred on the origin so that it turns about its own middle, by
             // 0.2 radians clockwise. It is stroked before the restore, and the front frame is
             // then placed in plain unit-box coordinates.
             cairo_save(p.cr); cairo_translate(p.cr, 0.55, 0.4); cairo_rotate(p.cr, 0.2);
             p.rrect(-0.33, -0.26, 0.66, 0.52, 0.07); p.stroke(); cairo_restore(p.cr);
             p.rrect(0.08, 0.35, 0.66, 0.52, 0.07); p.stroke(); p.poly({0.14, 0.82, 0.32, 0.6, 0.5, 0.82}, true); p.solid(); }},
        {"rectangle.compress.vertical", [](const Pen& p) {
             p.line(0.12, 0.12, 0.88, 0.12); p.line(0.12, 0.88, 0.88, 0.88);
             p.line(0.5, 0.2, 0.5, 0.42); p.arrowHead(0.5, 0.42, 0, 1, 0.12);
             p.line(0.5, 0.8, 0.5, 0.58); p.arrowHead(0.5, 0.58, 0, -1, 0.12); }},
        {"rectangle.on.rectangle", [](const Pen& p) {
             p.rrect(0.28, 0.12, 0.62, 0.5, 0.07); p.stroke(); p.rrect(0.1, 0.38, 0.62, 0.5, 0.07); p.paint(); }},
        {"rectangle.portrait", [](const Pen& p) { p.rrect(0.22, 0.08, 0.56, 0.84, 0.08); p.paint(); }},
        {"rectangle.roundedtop", [](const Pen& p) {
             cairo_move_to(p.cr, 0.1, 0.82); cairo_line_to(p.cr, 0.1, 0.4); cairo_arc(p.cr, 0.35, 0.4, 0.25, M_PI, 1.5 * M_PI);
             // The top edge is the line cairo adds between the two corner arcs; the bottom corners
             // have no arcs.
             cairo_arc(p.cr, 0.65, 0.4, 0.25, 1.5 * M_PI, 2 * M_PI); cairo_line_to(p.cr, 0.9, 0.82); cairo_close_path(p.cr); p.paint(); }},
        {"slider.horizontal.3", [](const Pen& p) {
             p.line(0.1, 0.25, 0.9, 0.25); p.line(0.1, 0.5, 0.9, 0.5); p.line(0.1, 0.75, 0.9, 0.75);
             p.circle(0.65, 0.25, 0.08); p.circle(0.3, 0.5, 0.08); p.circle(0.55, 0.75, 0.08); p.solid(); }},
        {"square.and.arrow.down", [](const Pen& p) {
             p.poly({0.32, 0.35, 0.15, 0.35, 0.15, 0.9, 0.85, 0.9, 0.85, 0.35, 0.68, 0.35}, false); p.stroke();
             p.line(0.5, 0.08, 0.5, 0.62); p.arrowHead(0.5, 0.62, 0, 1, 0.15); }},
        {"square.and.arrow.up", [](const Pen& p) {
             p.poly({0.32, 0.35, 0.15, 0.35, 0.15, 0.9, 0.85, 0.9, 0.85, 0.35, 0.68, 0.35}, false); p.stroke();
             p.line(0.5, 0.62, 0.5, 0.08); p.arrowHead(0.5, 0.08, 0, -1, 0.15); }},
        {"trash", [](const Pen& p) {
             p.line(0.12, 0.22, 0.88, 0.22); p.poly({0.38, 0.22, 0.4, 0.1, 0.6, 0.1, 0.62, 0.22}, false); p.stroke();
             p.poly({0.2, 0.22, 0.26, 0.9, 0.74, 0.9, 0.8, 0.22}, true); p.paint(); }},
        {"gearshape", [](const Pen& p) {
             // Eight teeth, made from a star with shallow notches at 0.78 of the outer radius.
             p.star(0.5, 0.5, 0.42, 8, 0.78); p.paint();
             // The hub is cut out of a filled gear and outlined in the other case. The operator
             // goes back to OVER afterwards so that CLEAR doesn't carry on.
             cairo_set_operator(p.cr, p.fill ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
             p.circle(0.5, 0.5, 0.14); if (p.fill) p.solid(); else p.stroke();
             cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER); }},
        {"archivebox", [](const Pen& p) {
             p.rrect(0.08, 0.15, 0.84, 0.2, 0.04); p.paint(); p.rrect(0.14, 0.35, 0.72, 0.52, 0.04); p.paint();
             p.line(0.4, 0.52, 0.6, 0.52); }},
        {"waveform", [](const Pen& p) {
             double hs[] = {0.15, 0.35, 0.6, 0.3, 0.5, 0.2, 0.1};
             // Bars are centred on y = 0.5 and lengthened by 0.02 at each end. The third, of
             // height 0.6, runs from 0.18 to 0.82 at x 0.38. The loop count must match the length
             // of hs.
             for (int i = 0; i < 7; ++i) p.line(0.14 + i * 0.12, 0.5 - hs[i] / 2 - 0.02, 0.14 + i * 0.12, 0.5 + hs[i] / 2 + 0.02); }},
        {"info", [](const Pen& p) { p.line(0.5, 0.42, 0.5, 0.82); p.circle(0.5, 0.22, 0.07); p.solid(); }},
        {"exclamationmark.triangle", [](const Pen& p) {
             p.poly({0.5, 0.1, 0.92, 0.86, 0.08, 0.86}, true); p.paint(); p.line(0.5, 0.38, 0.5, 0.6); }},
        {"house", [](const Pen& p) { p.poly({0.1, 0.5, 0.5, 0.12, 0.9, 0.5, 0.78, 0.5, 0.78, 0.88, 0.22, 0.88, 0.22, 0.5}, true); p.paint(); }},
        {"lock", [](const Pen& p) {
             p.rrect(0.2, 0.45, 0.6, 0.45, 0.06); p.paint(); cairo_arc(p.cr, 0.5, 0.42, 0.2, M_PI, 2 * M_PI); p.stroke(); }},
        {"eye", [](const Pen& p) {
             cairo_move_to(p.cr, 0.06, 0.5); cairo_curve_to(p.cr, 0.3, 0.15, 0.7, 0.15, 0.94, 0.5);
             cairo_curve_to(p.cr, 0.7, 0.85, 0.3, 0.85, 0.06, 0.5); cairo_close_path(p.cr); p.stroke(); p.circle(0.5, 0.5, 0.13); p.solid(); }},
        {"bookmark", [](const Pen& p) { p.poly({0.25, 0.1, 0.75, 0.1, 0.75, 0.9, 0.5, 0.7, 0.25, 0.9}, true); p.paint(); }},
        {"bolt", [](const Pen& p) { p.poly({0.58, 0.06, 0.2, 0.56, 0.48, 0.56, 0.42, 0.94, 0.8, 0.44, 0.52, 0.44}, true); p.paint(); }},
        {"square", [](const Pen& p) { p.rrect(0.12, 0.12, 0.76, 0.76, 0.12); p.paint(); }},
        {"circle", [](const Pen& p) { p.circle(0.5, 0.5, 0.4); p.paint(); }},
        {"link", [](const Pen& p) {
             p.rrect(0.08, 0.38, 0.5, 0.26, 0.13); p.stroke(); p.rrect(0.42, 0.36, 0.5, 0.26, 0.13); p.stroke(); }},
    };
    return s_glyphs;
}

// A symbol name taken apart; after a successful parse(), base is a key of glyphs().
struct Parsed {
    std::string base;
    bool fill = false;
    // Set when ".circle" was taken off as a suffix, not for the plain "circle" shape.
    bool ring = false;
};

bool endsWith(const std::string& s, const std::string& suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Splits a name and reports whether it can be drawn; *out is written only on success. For example,
// "person.crop.circle.fill" loses ".fill", then ".circle", and leaves the key "person.crop" with
// both flags set. An empty name fails the lookup.
bool parse(const std::string& name, Parsed* out) {
    Parsed p;
    p.base = name;
    // ".fill" has to go first, as it comes last in a name and would hide ".circle" from the next
    // test. The 5 is its length.
    if (endsWith(p.base, ".fill")) {
        p.fill = true;
        p.base.resize(p.base.size() - 5);
    }
    // A key found as it stands wins, so a table entry that itself ended in ".circle" would be
    // drawn by its own routine and not as a ring.
    if (glyphs().count(p.base) == 0 && endsWith(p.base, ".circle")) {
        p.ring = true;
        p.base.resize(p.base.size() - 7);
    }
    if (glyphs().count(p.base) == 0) return false;
    // "circle" and "square" alone are shapes, never rings.
    *out = p;
    return true;
}

} // namespace

// Answers by the same parse() as the drawing function, without drawing anything.
bool LSHasSystemSymbol(const std::string& name) {
    Parsed p;
    return parse(name, &p);
}

std::vector<std::string> LSSystemSymbolNames() {
    std::vector<std::string> names;
    for (const auto& [base, glyph] : glyphs()) {
        names.push_back(base);
        names.push_back(base + ".fill");
        // A ring around the plain circle is left out of the list, so "circle" contributes two
        // names and other keys four.
        if (base != "circle") {
            names.push_back(base + ".circle");
            names.push_back(base + ".circle.fill");
        }
    }
    // The map's order isn't enough once suffixes are added: "person.fill" is pushed before
    // "person.2" but sorts after it.
    std::sort(names.begin(), names.end());
    return names;
}

// Draws a symbol into a new square bitmap. An unknown name gives null and leaves *pointSizeOut
// untouched. displayScale must be above zero, since the reported size is divided by it.
CGImageRef LSDrawSystemSymbol(const std::string& name, CGFloat pointSize, UIImageSymbolWeight weight,
                              UIImageSymbolScale scale, CGFloat displayScale, CGSize* pointSizeOut) {
    Parsed p;
    if (!parse(name, &p)) return nullptr;
    if (pointSize <= 0) pointSize = 17;
    // Only small and large change the size; default, unspecified and medium all use 1.0.
    double sf = scale == UIImageSymbolScaleSmall ? 0.78 : scale == UIImageSymbolScaleLarge ? 1.29 : 1.0;
    double side = pointSize * 1.2 * sf;
    // Rounds up to whole pixels, at least one. Taking off 1e-9 stops floating-point noise just
    // above a whole number from adding a pixel. At 17 points, medium and display scale 2, the side
    // is 20.4 points or 40.8 pixels, so px is 41.
    int px = std::max(1, static_cast<int>(std::ceil(side * displayScale - 1e-9)));
    // Reported from the rounded pixel count, so that points times scale match the bitmap: 41
    // pixels at scale 2 give 20.5 points, not 20.4.
    if (pointSizeOut) *pointSizeOut = {px / displayScale, px / displayScale};
    // Unspecified is 0 and would otherwise give a line thinner than ultralight.
    int w = weight == UIImageSymbolWeightUnspecified ? UIImageSymbolWeightRegular : weight;
    // Regular (4) gives 0.075 of the box; each step adds or takes 0.012, from 0.039 for ultralight
    // (1) to 0.135 for black (9).
    double lw = 0.075 + 0.012 * (w - UIImageSymbolWeightRegular);

    // A new image surface starts out fully transparent, so no clearing is needed.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
    cairo_t* cr = cairo_create(surface);
    // From here the whole bitmap is the unit box, and line widths scale with it: 0.075 is about 3
    // pixels in a bitmap of 41.
    cairo_scale(cr, px, px);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // at() can't throw here, because parse() succeeds only for keys in the table.
    const Glyph& glyph = glyphs().at(p.base);
    if (p.ring) {
        Pen ring{cr, p.fill, lw};
        ring.circle(0.5, 0.5, 0.46);
        if (p.fill) ring.solid();
        else ring.stroke();
        cairo_save(cr);
        // Shrinks the glyph to 55 percent about the centre of the box, so its area runs from 0.225
        // to 0.775 in both directions, inside the ring.
        cairo_translate(cr, 0.5, 0.5);
        cairo_scale(cr, 0.55, 0.55);
        cairo_translate(cr, -0.5, -0.5);
        // Inside a filled disc the glyph is cut out; inside a ring it is drawn.
        if (p.fill) cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The fill flag is always on here, so shapes drawn with paint() are solid in both ring
        // variants. Dividing by 0.55 cancels the shrinking and 0.8 thins the line a little: at
        // regular weight it comes out at 0.06 of the box against 0.075 for the ring.
        glyph(Pen{cr, true, lw / 0.55 * 0.8});
        // Brings back the operator as well as the transform, so CLEAR ends with the glyph.
        cairo_restore(cr);
    } else {
        glyph(Pen{cr, p.fill, lw});
    }
    cairo_destroy(cr);
    // Completes any pending drawing before the pixels are used for the image.
    cairo_surface_flush(surface);
    CGImageRef image = CGImageCreateWithCairoSurface(surface);
    // Releases this function's own reference, only after the image has been made from the surface.
    cairo_surface_destroy(surface);
    return image;
}
