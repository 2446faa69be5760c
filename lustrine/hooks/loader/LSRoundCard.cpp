/*
 * Decides whether a table's rows are drawn as cards, works out which corners of a row are rounded,
 * and puts the card on a cell or takes it off. LSApplyRoundCard climbs from the cell to its table,
 * LSRoundCardCornersAt gathers the row counts into a place, LSRoundCardCorners turns that into a
 * corner mask, and LSApplyRoundCardAt draws with it. What a pass leaves behind is found again by
 * view tag, layer name or associated object, so passes can be repeated on a reused cell. The
 * filter bar's place is shared state that has to be set before corners are asked for.
 */
#include "lustrine/hooks/loader/LSRoundCard.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSSessionListNames.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIBezierPath.h"
#include "platform/uikit/UILabel.h"

#include <algorithm>
#include <cctype>

// Its address is the key for the associated object, so the value plays no part. The header's
// extern declaration gives the constant external linkage, and with it one address for all files.
const char lsCardEditingKey = 0;

namespace {

/// content subview → its autoresizing mask before the card widened it.
const char lsCardHostMaskKey = 0;

using Name = LSSessionListHostName;

bool contains(std::string_view name, Name word) { return name.find(LSSessionListHostNameText(word)) != std::string_view::npos; }

// The name is lowered but the word is taken as it stands, so a word tested here matches only if it
// is in lower case. The cast to unsigned char matters because tolower is undefined for negative
// char values.
bool containsIgnoringCase(std::string_view name, Name word) {
    const std::string& w = LSSessionListHostNameText(word);
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(w) != std::string::npos;
}

// The key comes in by reference so that its address is that of the definition. A missing object,
// or one that is not a number, counts as not marked.
bool marked(const NSObject* object, const char& key) {
    auto* n = objc::as<NSNumber>(objc::objc_getAssociatedObject(object, &key));
    return n && n->boolValue();
}

// The walk starts at the view itself, so a table passed in is its own answer. Null means the view
// is null or sits in no table.
UITableView* enclosingTable(UIView* view) {
    for (UIView* v = view; v; v = v->superview())
        if (auto* t = objc::as<UITableView>(v)) return t;
    return nullptr;
}

struct FilterPlace {
    NSInteger section = -1;
    NSInteger row = -1;
};
// One instance for the process, written by LSSetRoundCardFilterPlace and read by
// LSRoundCardCornersAt. It starts at -1, which stands for no filter bar.
FilterPlace& filterPlace() {
    static FilterPlace s_place;
    return s_place;
}

/// The rounded path of `rect` with radius `r` on `corners`.
CGPathRef roundedPath(const CGRect& rect, NSUInteger corners, CGFloat r) {
    // The corner constants have the same bits as UIRectCorner, so the mask passes over unchanged.
    // A mask of 0 gives a plain rectangle.
    return UIBezierPath::bezierPathWithRoundedRect(rect, UIRectCorner(corners), CGSizeMake(r, r))->CGPath();
}

/// The outer border line of a card of `size` (W × H) for line width `w`.
CGPathRef borderPath(CGSize size, NSUInteger corners, CGFloat r, CGFloat w) {
    // A stroke is centred on its path, so the path runs half a line width inside the card. For 300
    // × 50 and a width of 2 the full border is the rectangle at 1, 1 with size 298 × 48.
    const CGFloat W = size.width, H = size.height, h = w / 2;
    if (corners == kLSCornersAll) return roundedPath(CGRectMake(h, h, W - w, H - w), corners, r);
    CGMutablePathRef path = CGPathCreateMutable();
    if (corners == kLSCornersTop) {
        // Open at the bottom: up the left side, over the top, down the right.
        const CGFloat left = h, right = W - h, top = h;
        // The side lines run to the full height H and not to H - h, so they meet those of the row
        // below, which start at 0.
        CGPathMoveToPoint(path, nullptr, left, H);
        CGPathAddLineToPoint(path, nullptr, left, top + r);
        // With y pointing down, M_PI is the left of the circle and 1.5 * M_PI its top. The false
        // flag lets the angle grow from one to the other, which is the short way round the corner.
        CGPathAddArc(path, nullptr, left + r, top + r, r, M_PI, 1.5 * M_PI, false);
        CGPathAddLineToPoint(path, nullptr, right - r, top);
        CGPathAddArc(path, nullptr, right - r, top + r, r, 1.5 * M_PI, 2 * M_PI, false);
        CGPathAddLineToPoint(path, nullptr, right, H);
    } else if (corners == kLSCornersBottom) {
        // Open at the top: down the left side, along the bottom, up the right.
        const CGFloat left = h, right = W - h, bottom = H - h;
        CGPathMoveToPoint(path, nullptr, left, 0);
        CGPathAddLineToPoint(path, nullptr, left, bottom - r);
        // Here the angle falls from the left (M_PI) to the bottom (0.5 * M_PI), hence the true
        // flag; false would draw the other three quarters of the circle.
        CGPathAddArc(path, nullptr, left + r, bottom - r, r, M_PI, 0.5 * M_PI, true);
        CGPathAddLineToPoint(path, nullptr, right - r, bottom);
        CGPathAddArc(path, nullptr, right - r, bottom - r, r, 0.5 * M_PI, 0, true);
        CGPathAddLineToPoint(path, nullptr, right, 0);
    } else {
        // A middle row has corner mask 0 and gets its two sides alone, so no line is drawn between
        // rows of one card.
        CGPathMoveToPoint(path, nullptr, h, 0);
        CGPathAddLineToPoint(path, nullptr, h, H);
        CGPathMoveToPoint(path, nullptr, W - h, 0);
        CGPathAddLineToPoint(path, nullptr, W - h, H);
    }
    return path;
}

// The first layer of that name decides: if it is not a shape layer, the answer is null.
CAShapeLayer* namedShape(CALayer* parent, std::string_view name) {
    for (const Strong<CALayer>& l : parent->sublayers())
        if (l->name() == name) return objc::as<CAShapeLayer>(l.get());
    return nullptr;
}

void removeNamed(CALayer* parent, std::string_view name) {
    if (CAShapeLayer* l = namedShape(parent, name)) l->removeFromSuperlayer();
}

// Looking the layer up by name first keeps repeated passes from stacking borders on a reused cell.
// The fill is cleared because a shape layer fills with opaque black by default, which would cover
// the card. Path, colour and width are left to the caller.
Strong<CAShapeLayer> ensureShape(CALayer* parent, const char* name, CGFloat z) {
    if (CAShapeLayer* l = namedShape(parent, name)) return Strong<CAShapeLayer>(l);
    Strong<CAShapeLayer> layer = CAShapeLayer::layer();
    layer->setName(name);
    layer->setZPosition(z);
    layer->setFillColor(nullptr);
    parent->addSublayer(layer.get());
    return layer;
}

/// The skipped cell kind: flat, and no layer of ours left on it.
void flatten(UITableViewCell* cell) {
    cell->setBackgroundColor(UIColor::clearColor());
    cell->contentView()->setBackgroundColor(UIColor::clearColor());
    cell->layer()->setCornerRadius(0);
    const std::string& extra = LSSessionListHostNameText(Name::SkippedLayerWord);
    // The loop runs over a list of strong references held here, since removing a layer changes the
    // parent's own list.
    std::vector<Strong<CALayer>> layers = cell->layer()->sublayers();
    for (const Strong<CALayer>& l : layers) {
        if (l->name().find("LSRC") != std::string::npos || l->name().find(extra) != std::string::npos)
            l->removeFromSuperlayer();
    }
}

} // namespace

// Two walks give the answer. The first goes up the superviews, where a table's style or its mark
// can settle it; the second goes up the responders and matches class names to the per-page
// switches. With all switches off neither walk is made.
BOOL LSRoundCardEnabledForTable(UIView* view) {
    LSSettings* settings = LSSettings::shared();
    const bool all = settings->roundCardEnabled();
    if (!all && !settings->roundCardHomeEnabled() && !settings->roundCardContactsEnabled() &&
        !settings->roundCardDiscoverEnabled() && !settings->roundCardMeEnabled() && !settings->roundCardSettingsEnabled())
        return NO;
    for (UIView* v = view; v; v = v->superview()) {
        auto* table = objc::as<UITableView>(v);
        if (!table) continue;
        // The style is tested before the mark, so an inset-grouped table is refused even when it
        // is marked.
        if (table->style() == UITableViewStyleInsetGrouped) return NO;
        if (marked(table, lsRoundCardTableKey)) return YES;
    }
    for (UIResponder* r = view ? view->nextResponder() : nullptr; r; r = r->nextResponder()) {
        const std::string_view name = LSClassNameOf(r);
        // The refusing words are tested before the accepting ones, so a class name that holds both
        // kinds is refused.
        if (containsIgnoringCase(name, Name::NeverTimelineWord) || contains(name, Name::NeverFinderWord) ||
            contains(name, Name::NeverChatWord))
            return NO;
        // The first matching word ends the walk, whatever its switch says. With just the contacts
        // switch on, a name with the home word gives NO and no responder above it is asked.
        if (contains(name, Name::HomeListWord)) return all || settings->roundCardHomeEnabled();
        if (contains(name, Name::ContactsListWord)) return all || settings->roundCardContactsEnabled();
        if (contains(name, Name::DiscoverWord)) return all || settings->roundCardDiscoverEnabled();
        if (contains(name, Name::MeWord)) return all || settings->roundCardMeEnabled();
        if (contains(name, Name::SettingsWord)) return all || settings->roundCardSettingsEnabled();
        // With the general switch on, the nearest view controller is enough, even if its name
        // holds none of the words.
        if (objc::as<UIViewController>(r) && all) return YES;
    }
    return NO;
}

// The answer is YES unless something objects, so a view outside a table whose responders have
// neither word gets YES too. Responders are checked from the table upwards, or from the view when
// there is no table.
BOOL LSIsGroupedHostTable(UIView* view) {
    UITableView* table = enclosingTable(view);
    if (table && table->style() == UITableViewStyleInsetGrouped) return NO;
    for (UIResponder* r = (table ? static_cast<UIView*>(table) : view); r; r = r->nextResponder()) {
        const std::string_view name = LSClassNameOf(r);
        if (contains(name, Name::OwnLayoutListA) || contains(name, Name::OwnLayoutListB)) return NO;
    }
    return YES;
}

Strong<UIColor> LSRoundCardCellColor() {
    return LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100);
}

// Views are passed over and the nearest view controller alone decides; if its name has none of the
// words the list is Plain, and its parents are not asked.
LSRoundCardListKind LSRoundCardListKindOf(UIView* view) {
    for (UIResponder* r = view; r; r = r->nextResponder()) {
        if (!objc::as<UIViewController>(r)) continue;
        const std::string_view name = LSClassNameOf(r);
        if (contains(name, Name::HomeListWord)) return LSRoundCardListKind::SessionList;
        if (contains(name, Name::ContactsListWord)) return LSRoundCardListKind::ContactsList;
        if (contains(name, Name::ServiceListWord)) return LSRoundCardListKind::ServiceList;
        return LSRoundCardListKind::Plain;
    }
    return LSRoundCardListKind::Plain;
}

NSUInteger LSRoundCardCorners(const LSRoundCardPlace& p) {
    // A section outside the table counts as having no rows, which the plain rule answers with all
    // corners.
    auto rowsOf = [&](NSInteger section) -> NSInteger {
        return section >= 0 && size_t(section) < p.rows.size() ? p.rows[size_t(section)] : 0;
    };
    // A section that is a card of its own: with four rows the masks are 3, 0, 0 and 12, and a
    // single row gets 15.
    auto plain = [](NSInteger row, NSInteger rows) -> NSUInteger {
        if (rows < 2) return kLSCornersAll;
        if (row == 0) return kLSCornersTop;
        if (row == rows - 1) return kLSCornersBottom;
        return 0;
    };
    const NSInteger rows = rowsOf(p.section);
    switch (p.kind) {
    case LSRoundCardListKind::SessionList: {
        if (p.section != p.filterSection || p.filterRow < 0) return plain(p.row, rows);
        if (p.row == p.filterRow) return 0;
        // With fewer than three rows the section holds the bar and at most one chat, and that chat
        // is a whole card.
        if (rows < 3) return kLSCornersAll;
        // The bar leads the section, so the card starts at row 1. With five rows, row 1 gets 3,
        // rows 2 and 3 get 0 and row 4 gets 12.
        if (p.filterRow == 0) {
            if (p.row == 1) return kLSCornersTop;
            if (p.row == rows - 1) return kLSCornersBottom;
            return 0;
        }
        if (p.row == 0) return kLSCornersTop;
        if (p.row == p.filterRow - 1) return kLSCornersBottom;
        return 0;
    }
    case LSRoundCardListKind::ContactsList: {
        // A header lower than 2 points leaves no visible gap, so the section runs on from the one
        // before. With rows {2, 3} and headers {0, 0} there is one card: 3 on the first row, 12 on
        // the last, 0 between. With headers {0, 20} there are two, 3, 12 and 3, 0, 12.
        auto continues = [&](NSInteger section) {
            return section > 0 && size_t(section) < p.headers.size() && p.headers[size_t(section)] < 2;
        };
        const NSInteger sections = NSInteger(p.rows.size());
        const bool top = p.row == 0 && !continues(p.section);
        const bool bottom = p.row == rows - 1 && (p.section + 1 >= sections || !continues(p.section + 1));
        return (top ? kLSCornersTop : 0) | (bottom ? kLSCornersBottom : 0);
    }
    case LSRoundCardListKind::ServiceList: {
        // Section 0 follows the plain rule and sections 1 to last form one card together. Rows {1,
        // 2, 2} give 15, then 3, 0, then 0, 12.
        const NSInteger last = NSInteger(p.rows.size()) - 1;
        if (p.section < 1 || p.section > last) return plain(p.row, rows);
        const bool top = p.section == 1 && p.row == 0;
        const bool bottom = p.section == last && p.row == rows - 1;
        return (top ? kLSCornersTop : 0) | (bottom ? kLSCornersBottom : 0);
    }
    case LSRoundCardListKind::Plain: break;
    }
    return plain(p.row, rows);
}

void LSSetRoundCardFilterPlace(NSInteger section, NSInteger row) { filterPlace() = FilterPlace{section, row}; }

NSUInteger LSRoundCardCornersAt(UITableView* table, NSIndexPath* path) {
    if (!table || !path) return kLSCornersAll;
    LSRoundCardPlace place;
    place.kind = LSRoundCardListKindOf(table);
    place.section = path->section();
    place.row = path->row();
    const NSInteger sections = table->numberOfSections();
    // The counts of all sections are needed because the contacts and service rules look beyond the
    // row's own section. Header heights are asked for contacts alone, the one rule that reads
    // them.
    for (NSInteger s = 0; s < sections; ++s) {
        place.rows.push_back(table->numberOfRowsInSection(s));
        if (place.kind == LSRoundCardListKind::ContactsList) place.headers.push_back(table->rectForHeaderInSection(s).size.height);
    }
    // With the filter off the remembered place is ignored and both values stay -1, so the session
    // list falls back to the plain rule.
    if (place.kind == LSRoundCardListKind::SessionList && LSSettings::shared()->sessionFilterEnabled()) {
        place.filterSection = filterPlace().section;
        place.filterRow = filterPlace().row;
    }
    return LSRoundCardCorners(place);
}

void LSApplyRoundCard(UITableViewCell* cell) {
    if (!cell) return;
    UITableView* table = enclosingTable(cell->superview());
    // A table gives no path for a cell it is not showing, and such a cell gets all four corners.
    // Code that is still building a cell should pass the corners to LSApplyRoundCardAt itself.
    Strong<NSIndexPath> path = table ? table->indexPathForCell(cell) : nullptr;
    LSApplyRoundCardAt(cell, table, path ? LSRoundCardCornersAt(table, path.get()) : kLSCornersAll);
}

void LSApplyRoundCardAt(UITableViewCell* cell, UITableView* table, NSUInteger corners) {
    if (!cell) return;
    NSString* reuse = cell->reuseIdentifier();
    const std::string_view identifier = reuse ? reuse->view() : std::string_view();
    if (identifier == LSSessionListHostNameText(Name::SkippedCellReuse)) {
        flatten(cell);
        return;
    }
    // This return comes before the first change, so cells of an inset-grouped table keep their own
    // backgrounds.
    if (table && table->style() == UITableViewStyleInsetGrouped) return;
    UIView* content = cell->contentView();
    cell->setBackgroundColor(UIColor::clearColor());
    content->setBackgroundColor(UIColor::clearColor());
    // The filter bar and a cell being swiped have their backgrounds cleared but get no new mask,
    // card or frame.
    if (identifier == kLSFilterBarCellIdentifier || marked(cell, lsCardEditingKey)) return;

    LSSettings* settings = LSSettings::shared();
    const CGFloat r = CGFloat(settings->roundCardRadius());
    const CGRect bounds = cell->bounds();
    // The mask follows the chosen corners; a frame kept inset by the frame
    // hook rounds the same ones.
    cell->layer()->setMaskedCorners(corners);
    if (corners) {
        Strong<CAShapeLayer> mask = CAShapeLayer::layer();
        mask->setFrame(bounds);
        mask->setPath(roundedPath(bounds, corners, r));
        cell->layer()->setMask(mask.get());
    } else {
        // A reused cell may still carry the mask of the first or last row it was before.
        cell->layer()->setMask(nullptr);
    }
    cell->setClipsToBounds(true);
    // The card spans the whole row, also under an accessory beside the
    // content view; the cell's own clip and mask give it its shape.
    const CGRect cardRect = content->convertRectFromView(bounds, cell);
    // With an accessory the content view may be 320 wide in a cell of 360. The card then reaches
    // past it, and clipping the content view would cut the card off at 320.
    const bool overhangs = !CGRectEqualToRect(cardRect, content->bounds());
    content->setClipsToBounds(!overhangs);

    UIView* card = content->viewWithTag(kLSRoundCardViewTag);
    if (!card) {
        Strong<UIView> made = UIView::make(cardRect);
        made->setTag(kLSRoundCardViewTag);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        made->setUserInteractionEnabled(false);
        // Index 0 keeps the card behind the host's views. The content view now retains it, so the
        // plain pointer stays valid after the strong one is gone.
        content->insertSubview(made.get(), 0);
        card = made.get();
    }
    card->setFrame(cardRect);
    card->layer()->setCornerRadius(r);
    card->layer()->setMaskedCorners(corners);
    card->setClipsToBounds(true);
    Strong<UIColor> cardColour = LSRoundCardCellColor();
    card->setBackgroundColor(cardColour.get());

    CALayer* cardLayer = card->layer();
    cardLayer->setBorderWidth(0);
    const CGFloat w = CGFloat(settings->roundCardBorderWidth());
    Strong<NSString> hex = settings->roundCardBorderColorHex();
    Strong<UIColor> colour = hex && hex->length() > 0 ? LSColorFromHex(hex.get()) : nullptr;
    if (w > 0 && colour) {
        const NSInteger style = settings->roundCardBorderStyle();
        Strong<CAShapeLayer> outer = ensureShape(cardLayer, "rcBorder", 100);
        outer->setFrame(bounds);
        outer->setPath(borderPath(bounds.size, corners, r, w));
        outer->setStrokeColor(colour->CGColor());
        outer->setFillColor(nullptr);
        outer->setLineWidth(w);
        // Styles 1 and 3 are dashed, 6 on and 4 off, and 2 on and 3 off. The others set an empty
        // pattern, which clears a dash left on the layer by an earlier pass.
        if (style == 1) outer->setLineDashPattern(std::vector<CGFloat>{6, 4});
        else if (style == 3) outer->setLineDashPattern(std::vector<CGFloat>{2, 3});
        else outer->setLineDashPattern(std::vector<CGFloat>{});
        if (style == 2) {
            // The second line of the double style. With width 1 and radius 12 it lies 2.5 inside,
            // with radius 9.5 and width 0.5; a small card radius stops at 0 and does not go
            // negative.
            const CGFloat inset = w + 1.5;
            Strong<CAShapeLayer> inner = ensureShape(cardLayer, "rcBorder2", 101);
            inner->setFrame(bounds);
            inner->setPath(roundedPath(CGRectInset(bounds, inset, inset), corners, std::max<CGFloat>(r - inset, 0)));
            inner->setStrokeColor(colour->CGColor());
            inner->setFillColor(nullptr);
            inner->setLineWidth(std::max<CGFloat>(w / 2, 0.5));
            inner->setLineDashPattern(std::vector<CGFloat>{});
        } else {
            // An earlier pass may have drawn the double style on this cell.
            removeNamed(cardLayer, "rcBorder2");
        }
    } else {
        removeNamed(cardLayer, "rcBorder");
        removeNamed(cardLayer, "rcBorder2");
    }

    if (UIView* selected = cell->selectedBackgroundView()) {
        selected->setFrame(bounds);
        selected->layer()->setCornerRadius(r);
        selected->layer()->setMaskedCorners(corners);
        selected->setClipsToBounds(true);
        Strong<UIColor> pressed = UIColor::colorWithWhite(0.5, 0.2);
        selected->setBackgroundColor(pressed.get());
    }

    content->setAutoresizesSubviews(true);
    const CGFloat right = content->bounds().size.width;
    for (const Strong<UIView>& s : content->subviews()) {
        if (s.get() == card) continue;
        // The host's own mask is kept, to be put back when the card goes.
        if (!objc::objc_getAssociatedObject(s.get(), &lsCardHostMaskKey))
            objc::objc_setAssociatedObject(s.get(), &lsCardHostMaskKey, NSNumber::numberWithUnsignedInteger(s->autoresizingMask()),
                                           objc::AssociationPolicy::Retain);
        // The host's mask was stored before this widening, and only where none was stored yet, so
        // a second pass cannot record the widened mask as the host's.
        s->setAutoresizingMask(s->autoresizingMask() | UIViewAutoresizingFlexibleWidth);
        if (auto* label = objc::as<UILabel>(s.get())) {
            label->setNumberOfLines(1);
            label->setLineBreakMode(NSLineBreakByTruncatingTail);
            // Labels grow to 8 points from the right edge and are not shrunk. In a content view
            // 320 wide, a label at x 80 has 232 of room: one 150 wide grows to 232, one 240 wide
            // stays.
            const CGFloat room = right - 8 - label->frame().origin.x;
            if (room > 0 && room > label->frame().size.width) {
                CGRect f = label->frame();
                f.size.width = room;
                label->setFrame(f);
            }
        }
    }
}

void LSRemoveRoundCard(UITableViewCell* cell) {
    if (!cell) return;
    UIView* card = cell->contentView()->viewWithTag(kLSRoundCardViewTag);
    // A cell can have the inset mark without a card view, so either one is reason to reset it.
    // With neither, the return below leaves the cell's own mask and clipping alone.
    const bool inset = objc::objc_getAssociatedObject(cell, &lsRoundCardInsetKey) != nullptr;
    if (!card && !inset) return;
    if (card) card->removeFromSuperview();
    objc::objc_setAssociatedObject(cell, &lsRoundCardInsetKey, nullptr, objc::AssociationPolicy::Retain);
    objc::objc_setAssociatedObject(cell, &lsCardEditingKey, nullptr, objc::AssociationPolicy::Retain);
    cell->layer()->setMask(nullptr);
    cell->layer()->setMaskedCorners(kLSCornersAll);
    cell->layer()->setCornerRadius(0);
    cell->setClipsToBounds(false);
    // Back across the table's width. The card made the content's views
    // follow its width; they get the host's own masks back and keep the
    // sizes the host gave them.
    UIView* content = cell->contentView();
    for (const Strong<UIView>& s : content->subviews()) {
        auto* mask = objc::as<NSNumber>(objc::objc_getAssociatedObject(s.get(), &lsCardHostMaskKey));
        // Views without a stored mask were not widened by the card and are left as they are.
        if (!mask) continue;
        s->setAutoresizingMask(UIViewAutoresizing(mask->unsignedIntegerValue()));
        objc::objc_setAssociatedObject(s.get(), &lsCardHostMaskKey, nullptr, objc::AssociationPolicy::Retain);
    }
    const bool autoresizes = content->autoresizesSubviews();
    // Resizing is off while the content view's frame changes, or views with a flexible width would
    // stretch along with it. The earlier setting is put back afterwards.
    content->setAutoresizesSubviews(false);
    if (UIView* table = cell->superview()) {
        CGRect f = cell->frame();
        f.origin.x = 0;
        f.size.width = table->bounds().size.width;
        cell->setFrame(f);
        content->setFrame(cell->bounds());
    }
    content->setAutoresizesSubviews(autoresizes);
    cell->setNeedsLayout();
}
