/*
 * Lays out attributed text into lines and segments, and draws the result with Pango and Cairo.
 * Text is first turned into one item per code point with its advance, the items are broken into
 * line spans, and LSLayoutText turns each span into a positioned line, truncated where asked.
 * Measuring stops there, while drawing passes the same layout to LSDrawTextLayout, which stretches
 * Pango's glyphs to the measured widths so that both agree. The string and attributed-string
 * functions at the end are thin entries to this path, also registered as methods on the Foundation
 * classes.
 */
#include "platform/uikit/UIText.h"

#include "platform/coregraphics/CGCairo.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

OBJC_CLASS_IMPL(NSStringDrawingContext, NSObject) {}

namespace {

// The Unicode object replacement character, which holds an attachment's place in the string. It
// takes a width in layout but is never sent to Pango.
constexpr char32_t kAttachmentChar = 0xFFFC;

// One code point with what line breaking needs to know about it. The font and attribute pointers
// are borrowed, so the attributed string must outlive the items.
struct Item {
    char32_t c = 0;
    NSUInteger index = 0;  // UTF-16 index
    NSUInteger units = 1;  // UTF-16 length
    CGFloat advance = 0;
    UIFont* font = nullptr;
    NSDictionary* attrs = nullptr;
    size_t run = 0;
    bool space = false;
    bool wide = false;
    bool newline = false;
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000; }
bool isNewline(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// A missing value or one of another type counts as 0, so absent kerning adds nothing.
double numberValue(NSObject* o) {
    if (auto* n = objc::as<NSNumber>(o)) return n->doubleValue();
    return 0;
}

// Expects a valid code point. For example U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and
// 0x80 | 0x29 gives A9.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// A missing font, or a value of another type under the key, falls back to the default, so callers
// can use the result without a null test.
UIFont* fontOf(NSDictionary* attrs) {
    if (auto* f = objc::as<UIFont>(attrs ? attrs->objectForKey(NSFontAttributeName) : nullptr)) return f;
    return LSDefaultTextFont();
}

NSParagraphStyle* styleOf(NSDictionary* attrs) {
    if (auto* p = objc::as<NSParagraphStyle>(attrs ? attrs->objectForKey(NSParagraphStyleAttributeName) : nullptr)) return p;
    return NSParagraphStyle::defaultParagraphStyle();
}

// Walks code points while counting UTF-16 units, since run lengths and the ranges reported to
// callers are in units. In "a", an emoji, "b" the items get indexes 0, 1 and 3.
std::vector<Item> itemize(const NSAttributedString* text) {
    std::vector<Item> items;
    std::u32string cps = LSDecodeUTF8(text->string()->view());
    const auto& runs = text->runs();
    size_t run = 0;
    NSUInteger runEnd = runs.empty() ? 0 : runs[0].length;
    NSUInteger index = 0;
    for (char32_t c : cps) {
        // A loop, not a single test, so that zero-length runs are stepped over. With runs of 3 and
        // 2 units, index 3 moves on to the second run and runEnd becomes 5. Characters beyond the
        // last run's end keep its attributes.
        while (run + 1 < runs.size() && index >= runEnd) {
            ++run;
            runEnd += runs[run].length;
        }
        Item it;
        it.c = c;
        it.index = index;
        it.units = c >= 0x10000 ? 2 : 1;
        it.run = run;
        it.attrs = runs.empty() ? nullptr : runs[run].attributes.get();
        it.font = fontOf(it.attrs);
        it.space = isSpace(c);
        it.newline = isNewline(c);
        it.wide = LSIsWideCharacter(c);
        if (it.newline) {
            it.advance = 0;
        } else if (c == kAttachmentChar && it.attrs && objc::as<NSTextAttachment>(it.attrs->objectForKey(NSAttachmentAttributeName))) {
            auto* a = objc::as<NSTextAttachment>(it.attrs->objectForKey(NSAttachmentAttributeName));
            CGRect b = a->bounds();
            // An explicit bounds width wins, then the image's own width; an attachment with
            // neither takes no room.
            it.advance = b.size.width > 0 ? b.size.width : (a->image() ? a->image()->size().width : 0);
        } else {
            it.advance = it.font->advanceOf(c);
        }
        // Kerning is added after the character, the last one of a run included. Line breaks are
        // left out so that they stay at zero width.
        if (!it.newline && it.attrs) it.advance += numberValue(it.attrs->objectForKey(NSKernAttributeName));
        items.push_back(it);
        index += it.units;
    }
    return items;
}

// Positions here are item indexes, not UTF-16 ones. "ab\ncd" gives {0, 2, 3, true} and {3, 5, 5,
// true}.
struct LineSpan {
    size_t begin, end;     // items [begin, end), the newline excluded
    size_t next;           // first item of the next line
    bool endsParagraph;
};

// Leaves trailing spaces out, so a line that was wrapped after a space is still centred or
// right-aligned by its visible text. A span of nothing but spaces measures 0.
CGFloat visibleWidth(const std::vector<Item>& items, size_t b, size_t e) {
    while (e > b && items[e - 1].space) --e;
    CGFloat w = 0;
    for (size_t i = b; i < e; ++i) w += items[i].advance;
    return w;
}

// Counts trailing spaces as well; the truncation tests use this width.
CGFloat spanWidth(const std::vector<Item>& items, size_t b, size_t e) {
    CGFloat w = 0;
    for (size_t i = b; i < e; ++i) w += items[i].advance;
    return w;
}

// Splits items into lines (no line limit yet).
std::vector<LineSpan> breakLines(const std::vector<Item>& items, const LSTextLayoutOptions& opt) {
    std::vector<LineSpan> lines;
    size_t i = 0, n = items.size();
    while (i < n || (lines.empty() && n == 0)) {
        if (n == 0) break;
        // The paragraph: up to the next hard break.
        size_t pEnd = i;
        while (pEnd < n && !items[pEnd].newline) ++pEnd;
        size_t after = pEnd;
        if (pEnd < n) {
            after = pEnd + 1;
            // A "\r\n" pair is one break; without this it would add an empty line.
            if (items[pEnd].c == '\r' && after < n && items[after].c == '\n') ++after;
        }
        // The option overrides the text. Otherwise the style on the paragraph's first character
        // decides for the whole paragraph.
        NSLineBreakMode mode = opt.lineBreakMode ? *opt.lineBreakMode : styleOf(items[std::min(i, n - 1)].attrs)->lineBreakMode();
        bool singleLine = mode == NSLineBreakByClipping || mode == NSLineBreakByTruncatingHead ||
                          mode == NSLineBreakByTruncatingTail || mode == NSLineBreakByTruncatingMiddle;
        // Labels wrap truncating text over several lines; measurement does not.
        if (opt.lineBreakMode && opt.maxLines != 1) singleLine = false;
        // Only a wrapping mode with a finite width breaks inside a paragraph; in every other case
        // the paragraph stays on one line.
        bool limited = opt.wrap && std::isfinite(opt.maxWidth) && !singleLine;
        bool charWrap = mode == NSLineBreakByCharWrapping;
        size_t start = i;
        // An empty paragraph also comes through here and keeps its empty span, so blank lines
        // still take up height.
        if (!limited || start == pEnd) {
            lines.push_back({start, pEnd, after, true});
            i = after;
            // "a\n" has two items and gives {0, 1, 2, true} plus this empty span {2, 2, 2, true}.
            // LSLayoutText has to cope with a span that begins past the last item.
            if (i >= n && pEnd < n) lines.push_back({n, n, n, true});  // text ends with a break
            continue;
        }
        while (start < pEnd) {
            CGFloat x = 0;
            size_t lastBreak = start;  // a line may end before this item
            size_t j = start;
            for (; j < pEnd; ++j) {
                const Item& it = items[j];
                // A break may fall before any character in character mode, on either side of a
                // wide character, or at the first non-space after a space. That last rule leaves
                // the spaces at the end of the earlier line.
                bool canBreakBefore = j > start && (charWrap || it.wide || items[j - 1].wide ||
                                                    (items[j - 1].space && !it.space));
                if (canBreakBefore) lastBreak = j;
                // Spaces may run past the edge, since they don't show there. Requiring j > start
                // puts at least one item on each line, so the loop moves on even when one glyph is
                // wider than maxWidth. The small tolerance absorbs rounding in the summed
                // advances.
                if (!it.space && x + it.advance > opt.maxWidth + 1e-9 && j > start) {
                    break;
                }
                x += it.advance;
            }
            if (j >= pEnd) {
                lines.push_back({start, pEnd, after, true});
                break;
            }
            // With 10 pt characters and a width of 50, "aaa bbb" overflows at item 5, and the cut
            // goes back to item 4, the start of "bbb". A word too long for the line has no earlier
            // break and is cut at the overflowing character.
            size_t cut = lastBreak > start ? lastBreak : j;
            lines.push_back({start, cut, cut, false});
            start = cut;
            while (start < pEnd && items[start].space && cut != start) ++start;
        }
        i = after;
        if (i >= n && pEnd < n) lines.push_back({n, n, n, true});
    }
    return lines;
}

// Joins neighbouring items of one attribute run into a segment whose x counts from the line's
// start, without the indent. The line must come in with no segments: the emptiness test runs first
// and keeps items[k - 1] from being read at k = 0.
void buildSegments(LSTextLine& line, const std::vector<Item>& items, size_t b, size_t e) {
    CGFloat x = 0;
    for (size_t k = b; k < e; ++k) {
        const Item& it = items[k];
        if (line.segments.empty() || items[k - 1].run != it.run || k == b) {
            LSTextSegment seg;
            seg.attributes = it.attrs;
            seg.font = it.font;
            seg.x = x;
            line.segments.push_back(std::move(seg));
        }
        LSTextSegment& seg = line.segments.back();
        // A segment made only of an attachment therefore has empty text, which is how the drawing
        // code recognises it.
        if (it.c != kAttachmentChar) appendUTF8(seg.utf8, it.c);
        seg.width += it.advance;
        x += it.advance;
    }
}

// Shortens the line to maxWidth with an ellipsis as the mode asks.
void truncateLine(LSTextLine& line, const std::vector<Item>& items, size_t b, size_t e, NSLineBreakMode mode,
                  CGFloat maxWidth, bool forced) {
    if (e <= b && !forced) return;
    UIFont* font = e > b ? items[e - 1].font : (b < items.size() ? items[b].font : LSDefaultTextFont());
    CGFloat ell = font->advanceOf(0x2026);
    // When forced, later lines have been dropped, so the ellipsis appears even if this line fits.
    if (!forced && spanWidth(items, b, e) <= maxWidth + 1e-9) return;
    // Clipping and wrapping modes have no ellipsis position of their own. They leave the line
    // alone unless forced, and then cut at the tail.
    if (mode == NSLineBreakByClipping || mode == NSLineBreakByWordWrapping || mode == NSLineBreakByCharWrapping) {
        if (!forced) return;
        mode = NSLineBreakByTruncatingTail;
    }
    std::vector<Item> kept;
    Item dots;
    dots.c = 0x2026;
    dots.advance = ell;
    dots.font = font;
    if (mode == NSLineBreakByTruncatingHead) {
        size_t s = b;
        while (s < e && spanWidth(items, s, e) + ell > maxWidth + 1e-9) ++s;
        dots.attrs = items[std::min(s, e - 1)].attrs;
        // This run number matches no real run, so buildSegments gives the ellipsis a segment of
        // its own with the attributes chosen here.
        dots.run = static_cast<size_t>(-1);
        kept.push_back(dots);
        kept.insert(kept.end(), items.begin() + static_cast<long>(s), items.begin() + static_cast<long>(e));
    } else if (mode == NSLineBreakByTruncatingMiddle) {
        size_t l = b, r = e;
        bool takeLeft = true;
        CGFloat w = ell;
        // Takes characters alternately from the left and right ends, and stops at the first that
        // doesn't fit. Ten 10 pt characters with a 10 pt ellipsis in 50 pt keep two on each side:
        // "abcdefghij" becomes "ab…ij".
        while (l < r) {
            const Item& cand = takeLeft ? items[l] : items[r - 1];
            if (w + cand.advance > maxWidth + 1e-9) break;
            w += cand.advance;
            if (takeLeft) ++l;
            else --r;
            takeLeft = !takeLeft;
        }
        kept.insert(kept.end(), items.begin() + static_cast<long>(b), items.begin() + static_cast<long>(l));
        dots.attrs = l > b ? items[l - 1].attrs : (b < e ? items[b].attrs : nullptr);
        dots.run = static_cast<size_t>(-1);
        kept.push_back(dots);
        kept.insert(kept.end(), items.begin() + static_cast<long>(r), items.begin() + static_cast<long>(e));
    } else {
        // Drops characters from the end until the rest and the ellipsis fit, then any spaces
        // before the ellipsis. "hello world" at 10 pt each in 70 pt first shrinks to "hello ",
        // then to "hello…".
        size_t s = e;
        while (s > b && (spanWidth(items, b, s) + ell > maxWidth + 1e-9 || items[s - 1].space)) --s;
        kept.insert(kept.end(), items.begin() + static_cast<long>(b), items.begin() + static_cast<long>(s));
        dots.attrs = s > b ? items[s - 1].attrs : (b < items.size() ? items[b].attrs : nullptr);
        dots.run = static_cast<size_t>(-1);
        kept.push_back(dots);
    }
    // Replaces the segments built from the full line. The ellipsis stays even if it alone is wider
    // than maxWidth, and line.range still covers the original characters.
    line.segments.clear();
    if (!kept.empty()) buildSegments(line, kept, 0, kept.size());
    line.width = spanWidth(kept, 0, kept.size());
    line.truncated = true;
}

} // namespace

UIFont* LSDefaultTextFont() {
    // Made once on first use and deliberately never released, so the bare pointers that items hold
    // to it stay valid.
    static UIFont* s_font = [] {
        Strong<UIFont> f = UIFont::fontWithName("Helvetica", 12);
        f->makeImmortal();
        return f.leak();
    }();
    return s_font;
}

LSTextLayout LSLayoutText(const NSAttributedString* text, const LSTextLayoutOptions& opt) {
    LSTextLayout layout;
    if (!text || text->length() == 0) return layout;
    std::vector<Item> items = itemize(text);
    std::vector<LineSpan> spans = breakLines(items, opt);
    // A maxLines of 0 or less means no limit. The flag is passed on later to force an ellipsis on
    // the last line kept.
    bool cut = opt.maxLines > 0 && spans.size() > static_cast<size_t>(opt.maxLines);
    if (cut) spans.resize(static_cast<size_t>(opt.maxLines));

    CGFloat y = 0, width = 0;
    for (size_t li = 0; li < spans.size(); ++li) {
        const LineSpan& sp = spans[li];
        LSTextLine line;
        // The empty span after a final line break begins past the last item, so it borrows the
        // font and attributes of the break itself.
        size_t first = std::min(sp.begin, items.size() - 1);
        NSDictionary* attrs = sp.begin < items.size() ? items[sp.begin].attrs : items.back().attrs;
        NSParagraphStyle* style = styleOf(attrs);
        bool paragraphStart = li == 0 || spans[li - 1].endsParagraph;
        line.indent = paragraphStart ? style->firstLineHeadIndent() : style->headIndent();
        line.alignment = style->alignment();
        // Turns item positions back into UTF-16 ones, with the text length standing in for a
        // position past the end.
        NSUInteger loc = sp.begin < items.size() ? items[sp.begin].index : text->length();
        NSUInteger end = sp.end < items.size() ? items[sp.end].index : text->length();
        line.range = NSMakeRange(loc, end - loc);
        // The tallest font on the line; an empty line takes the break's font.
        CGFloat asc = 0, desc = 0;
        auto consider = [&](UIFont* f) {
            asc = std::max(asc, f->ascender());
            // UIFont descenders are negative below the baseline, hence the sign change.
            desc = std::max(desc, -f->descender());
        };
        for (size_t k = sp.begin; k < sp.end; ++k) consider(items[k].font);
        if (sp.begin == sp.end) consider(items[first].font);
        CGFloat h = asc + desc;
        // The multiple applies first, then the minimum, then the maximum, so the maximum wins if
        // they conflict.
        if (style->lineHeightMultiple() > 0) h *= style->lineHeightMultiple();
        if (style->minimumLineHeight() > 0) h = std::max(h, style->minimumLineHeight());
        if (style->maximumLineHeight() > 0) h = std::min(h, style->maximumLineHeight());
        line.height = h;
        // All extra height goes above the baseline. With ascent 10, descent 2 and a multiple of
        // 1.5, the height is 18 and the ascent becomes 16.
        line.ascent = asc + (h - (asc + desc));
        buildSegments(line, items, sp.begin, sp.end);
        line.width = sp.endsParagraph ? visibleWidth(items, sp.begin, sp.end) : visibleWidth(items, sp.begin, sp.end);
        bool isLast = li + 1 == spans.size();
        if (opt.truncateLastLine || (opt.lineBreakMode && opt.maxLines == 1)) {
            NSLineBreakMode mode = opt.lineBreakMode ? *opt.lineBreakMode : style->lineBreakMode();
            CGFloat avail = opt.maxWidth - line.indent;
            // Only the last line can be forced to show an ellipsis; earlier ones are shortened
            // only when they are too wide.
            if (isLast && std::isfinite(avail)) truncateLine(line, items, sp.begin, sp.end, mode, avail, cut);
            else if (std::isfinite(avail) && spanWidth(items, sp.begin, sp.end) > avail + 1e-9)
                truncateLine(line, items, sp.begin, sp.end, mode, avail, false);
        } else if (std::isfinite(opt.maxWidth)) {
            NSLineBreakMode mode = style->lineBreakMode();
            // Relies on the truncating modes being numbered after the wrapping and clipping ones.
            if (mode >= NSLineBreakByTruncatingHead) truncateLine(line, items, sp.begin, sp.end, mode, opt.maxWidth - line.indent, false);
        }
        line.y = y;
        y += h;
        // Spacing goes between lines and not after the last. Two 14 pt lines with line spacing 3
        // measure 31, or 36 if the first also ends a paragraph with spacing 5.
        if (!isLast) y += style->lineSpacing() + (sp.endsParagraph ? style->paragraphSpacing() : 0);
        width = std::max(width, line.width + line.indent);
        layout.lines.push_back(std::move(line));
    }
    layout.size = {width, y};
    return layout;
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

void setSource(cairo_t* cr, UIColor* color) {
    UIColor::RGBA c = color->resolvedRGBA();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Paints back to front: background, shadow, glyphs, then underline and strikethrough. The Pango
// layout is shared by all segments of a draw, so its font and text are set anew each time.
void drawSegment(cairo_t* cr, PangoLayout* pl, const LSTextSegment& seg, CGFloat x, CGFloat baseline,
                 CGFloat lineTop, CGFloat lineHeight) {
    NSDictionary* attrs = seg.attributes.get();
    auto colorFor = [&](const char* key) { return objc::as<UIColor>(attrs ? attrs->objectForKey(key) : nullptr); };
    UIColor* fg = colorFor(NSForegroundColorAttributeName);
    if (!fg) fg = UIColor::blackColor();
    if (UIColor* bg = colorFor(NSBackgroundColorAttributeName)) {
        setSource(cr, bg);
        cairo_rectangle(cr, x, lineTop, seg.width, lineHeight);
        cairo_fill(cr);
    }
    // Attachment-only segments end here, after their background; LSDrawTextLayout draws their
    // images later.
    if (seg.utf8.empty()) return;
    PangoFontDescription* desc = pango_font_description_from_string(seg.font->pangoDescription().c_str());
    pango_layout_set_font_description(pl, desc);
    // Can be freed at once because the Pango layout keeps its own copy.
    pango_font_description_free(desc);
    pango_layout_set_text(pl, seg.utf8.c_str(), static_cast<int>(seg.utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(pl, nullptr, &logical);
    double drawnWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    double pangoBaseline = static_cast<double>(pango_layout_get_baseline(pl)) / PANGO_SCALE;
    // Stretches the glyphs to the width the layout measured, kerning included: 105 measured
    // against 100 drawn gives 1.05. A ratio outside 0.5 to 2 is dropped in favour of the natural
    // width.
    double sx = drawnWidth > 0 ? seg.width / drawnWidth : 1;
    if (sx < 0.5 || sx > 2) sx = 1;

    double strokeWidth = attrs ? [&] {
        auto* n = objc::as<NSNumber>(attrs->objectForKey(NSStrokeWidthAttributeName));
        return n ? n->doubleValue() : 0.0;
    }() : 0.0;
    UIColor* strokeColor = colorFor(NSStrokeColorAttributeName);
    if (!strokeColor) strokeColor = fg;

    auto placeGlyphs = [&](double dx, double dy) {
        cairo_save(cr);
        cairo_translate(cr, x + dx, baseline + dy);
        cairo_scale(cr, sx, 1);
        // Pango places text by its top edge, so moving up by its baseline offset puts the glyphs
        // on the line's baseline.
        cairo_move_to(cr, 0, -pangoBaseline);
        pango_cairo_layout_path(cr, pl);
        // Restoring undoes the scale but keeps the path, so a later stroke has an even thickness
        // that sx doesn't distort.
        cairo_restore(cr);
    };

    if (auto* shadow = objc::as<NSShadow>(attrs ? attrs->objectForKey(NSShadowAttributeName) : nullptr)) {
        setSource(cr, shadow->shadowColor());
        placeGlyphs(shadow->shadowOffset().width, shadow->shadowOffset().height);
        cairo_fill(cr);
    }
    if (strokeWidth == 0) {
        // Shown rather than filled as outlines, so colour glyphs (emoji) keep
        // their own colours.
        setSource(cr, fg);
        cairo_save(cr);
        cairo_translate(cr, x, baseline);
        cairo_scale(cr, sx, 1);
        cairo_move_to(cr, 0, -pangoBaseline);
        pango_cairo_show_layout(cr, pl);
        cairo_restore(cr);
    } else {
        placeGlyphs(0, 0);
        // A negative width means fill and stroke, a positive one outline only. The fill keeps the
        // path because the stroke below still needs it.
        if (strokeWidth < 0) {
            setSource(cr, fg);
            cairo_fill_preserve(cr);
        }
        setSource(cr, strokeColor);
        // The width is a percentage of the point size: 3 at 20 pt gives a 0.6 pt line.
        cairo_set_line_width(cr, std::fabs(strokeWidth) / 100.0 * seg.font->pointSize());
        cairo_stroke(cr);
    }
    // Cairo's path isn't part of the saved state, so the point left by the move above is cleared
    // before the rectangles below.
    cairo_new_path(cr);

    auto lineAt = [&](double y, double thickness, UIColor* color) {
        setSource(cr, color);
        cairo_rectangle(cr, x, y, seg.width, thickness);
        cairo_fill(cr);
    };
    // A 17 pt font gets a 1 pt line; below 8.5 pt the minimum of 0.5 applies.
    double thickness = std::max(0.5, seg.font->pointSize() / 17.0);
    if (attrs) {
        if (auto* u = objc::as<NSNumber>(attrs->objectForKey(NSUnderlineStyleAttributeName)); u && u->integerValue()) {
            UIColor* uc = colorFor(NSUnderlineColorAttributeName);
            lineAt(baseline + 2 * thickness, thickness * (u->integerValue() == NSUnderlineStyleThick ? 2 : 1), uc ? uc : fg);
        }
        if (auto* s = objc::as<NSNumber>(attrs->objectForKey(NSStrikethroughStyleAttributeName)); s && s->integerValue()) {
            // Half the x-height above the baseline runs through the middle of lowercase letters.
            lineAt(baseline - seg.font->xHeight() / 2, thickness, fg);
        }
        if (auto* a = objc::as<NSTextAttachment>(attrs->objectForKey(NSAttachmentAttributeName)); a && a->image()) {
            (void)a;
        }
    }
}

} // namespace

void LSDrawTextLayout(const CGContextRef& ctx, const LSTextLayout& layout, CGPoint origin, CGFloat width) {
    if (!ctx || layout.lines.empty()) return;
    // With no finite width, lines are aligned within the widest line of the layout.
    CGFloat boxWidth = std::isfinite(width) ? width : layout.size.width;
    CGContextDrawWithCairo(ctx, [&](cairo_t* cr) {
        PangoLayout* pl = pango_cairo_create_layout(cr);
        cairo_font_options_t* fo = cairo_font_options_create();
        // Without hinting, glyph shapes and advances aren't rounded to the pixel grid.
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pango_layout_get_context(pl), fo);
        cairo_font_options_destroy(fo);
        // Pango has to be told that its context changed, or the layout could go on using results
        // from the old font options.
        pango_layout_context_changed(pl);
        for (const LSTextLine& line : layout.lines) {
            CGFloat x = origin.x + line.indent;
            // A 120 pt line in a 200 pt box leaves 80, so centring shifts it by 40 and right
            // alignment by 80. A line wider than the box gives a negative value, so centred text
            // overhangs both sides.
            CGFloat free = boxWidth - line.indent - line.width;
            if (line.alignment == NSTextAlignmentCenter) x += free / 2;
            else if (line.alignment == NSTextAlignmentRight) x += free;
            CGFloat top = origin.y + line.y;
            for (const LSTextSegment& seg : line.segments) {
                drawSegment(cr, pl, seg, x + seg.x, top + line.ascent, top, line.height);
            }
        }
        g_object_unref(pl);
    });
    // Attachments draw their images where the layout put them.
    for (const LSTextLine& line : layout.lines) {
        // Repeats the alignment arithmetic of the text pass. The two must stay in step, or images
        // slide away from the gaps left for them.
        CGFloat x = origin.x + line.indent;
        CGFloat free = boxWidth - line.indent - line.width;
        if (line.alignment == NSTextAlignmentCenter) x += free / 2;
        else if (line.alignment == NSTextAlignmentRight) x += free;
        for (const LSTextSegment& seg : line.segments) {
            auto* a = objc::as<NSTextAttachment>(seg.attributes ? seg.attributes->objectForKey(NSAttachmentAttributeName) : nullptr);
            if (!a || !a->image() || !seg.utf8.empty()) continue;
            CGRect b = a->bounds();
            CGSize sz = b.size.width > 0 ? b.size : a->image()->size();
            CGFloat baseline = origin.y + line.y + line.ascent;
            // The image's bottom edge sits on the baseline, shifted by the bounds origin. With
            // baseline 20, height 16 and origin y -4, the top is 8 and the image reaches 4 below
            // the baseline.
            a->image()->drawInRect(CGRectMake(x + seg.x, baseline - sz.height - b.origin.y, sz.width, sz.height));
        }
    }
}

// ---------------------------------------------------------------------------
// NSString and NSAttributedString additions

namespace {

CGRect boundingRect(const NSAttributedString* text, CGSize size, NSStringDrawingOptions options) {
    LSTextLayoutOptions opt;
    // Without the line-fragment option the width is ignored and only hard breaks start new lines.
    // The height given in size isn't used in either case.
    opt.wrap = (options & NSStringDrawingUsesLineFragmentOrigin) != 0;
    if (opt.wrap && size.width > 0) opt.maxWidth = size.width;
    LSTextLayout layout = LSLayoutText(text, opt);
    return CGRectMake(0, 0, layout.size.width, layout.size.height);
}

void drawText(const NSAttributedString* text, const CGRect& rect, bool wrap) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx || !text) return;
    LSTextLayoutOptions opt;
    opt.wrap = wrap;
    if (wrap && rect.size.width > 0) opt.maxWidth = rect.size.width;
    LSTextLayout layout = LSLayoutText(text, opt);
    if (wrap && rect.size.height > 0) {
        // Lines that start below the rect are not drawn.
        while (layout.lines.size() > 1 && layout.lines.back().y >= rect.size.height) layout.lines.pop_back();
    }
    // Saved so that the clip set next ends with this call.
    CGContextSaveGState(ctx);
    // A rect with a zero width or height isn't clipped to, since that would hide all the text.
    if (wrap && rect.size.width > 0 && rect.size.height > 0) CGContextClipToRect(ctx, rect);
    LSDrawTextLayout(ctx, layout, rect.origin, wrap && rect.size.width > 0 ? rect.size.width : layout.size.width);
    CGContextRestoreGState(ctx);
}

// These adapters give the C++ functions the receiver-and-selector signature that the runtime
// expects, so a message send and a direct call end in the same code.
CGSize NSString_sizeWithAttributes(NSString* self, SEL, NSDictionary* attrs) {
    return NSStringSizeWithAttributes(self, attrs);
}
CGRect NSString_boundingRect(NSString* self, SEL, CGSize size, NSInteger options, NSDictionary* attrs,
                             NSStringDrawingContext* context) {
    return NSStringBoundingRectWithSize(self, size, options, attrs, context);
}
void NSString_drawInRect(NSString* self, SEL, CGRect rect, NSDictionary* attrs) { NSStringDrawInRect(self, rect, attrs); }
void NSString_drawAtPoint(NSString* self, SEL, CGPoint p, NSDictionary* attrs) { NSStringDrawAtPoint(self, p, attrs); }
CGSize AS_size(NSAttributedString* self, SEL) { return self->size(); }
CGRect AS_boundingRect(NSAttributedString* self, SEL, CGSize size, NSInteger options, NSStringDrawingContext* context) {
    return self->boundingRectWithSize(size, options, context);
}
void AS_drawInRect(NSAttributedString* self, SEL, CGRect rect) { self->drawInRect(rect); }
void AS_drawAtPoint(NSAttributedString* self, SEL, CGPoint p) { self->drawAtPoint(p); }

// The drawing additions are methods of the Foundation classes, as UIKit's
// categories make them.
[[maybe_unused]] const bool kRegistered = [] {
    // Runs once, during static initialisation; the constant exists only to trigger it.
    Class str = NSString::class_();
    objc::class_addMethod(str, SEL_("sizeWithAttributes:"), &NSString_sizeWithAttributes);
    objc::class_addMethod(str, SEL_("boundingRectWithSize:options:attributes:context:"), &NSString_boundingRect);
    objc::class_addMethod(str, SEL_("drawInRect:withAttributes:"), &NSString_drawInRect);
    objc::class_addMethod(str, SEL_("drawAtPoint:withAttributes:"), &NSString_drawAtPoint);
    Class as = NSAttributedString::class_();
    objc::class_addMethod(as, SEL_("size"), &AS_size);
    objc::class_addMethod(as, SEL_("boundingRectWithSize:options:context:"), &AS_boundingRect);
    objc::class_addMethod(as, SEL_("drawInRect:"), &AS_drawInRect);
    objc::class_addMethod(as, SEL_("drawAtPoint:"), &AS_drawAtPoint);
    return true;
}();

} // namespace

// No options means no wrapping, so this is the text's natural size with only its hard breaks.
CGSize NSAttributedString::size() const { return boundingRect(this, CGSizeZero, 0).size; }

CGRect NSAttributedString::boundingRectWithSize(CGSize size, NSInteger options, NSStringDrawingContext* context) const {
    CGRect r = boundingRect(this, size, options);
    if (context) context->setTotalBounds(r);
    return r;
}

void NSAttributedString::drawInRect(const CGRect& rect) const { drawText(this, rect, true); }
// The zero size is never used as a limit, because with wrap off the text is neither wrapped nor
// clipped.
void NSAttributedString::drawAtPoint(CGPoint point) const { drawText(this, CGRect{point, CGSizeZero}, false); }

// This and the functions below wrap the text in a temporary attributed string with one set of
// attributes throughout, which lives until the call has finished.
CGSize NSStringSizeWithAttributes(NSStringArg text, Arg<const NSDictionary> attributes) {
    return NSAttributedString::make(text, attributes)->size();
}

CGRect NSStringBoundingRectWithSize(NSStringArg text, CGSize size, NSStringDrawingOptions options,
                                    const NSDictionary* attributes, NSStringDrawingContext* context) {
    return NSAttributedString::make(text, attributes)->boundingRectWithSize(size, options, context);
}

void NSStringDrawInRect(NSStringArg text, const CGRect& rect, const NSDictionary* attributes) {
    NSAttributedString::make(text, attributes)->drawInRect(rect);
}

void NSStringDrawAtPoint(NSStringArg text, CGPoint point, const NSDictionary* attributes) {
    NSAttributedString::make(text, attributes)->drawAtPoint(point);
}
