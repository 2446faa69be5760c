/*
 * Strips the host's own backgrounds from lists, headers, cells and search bars, and lays a page
 * image behind timeline tables and collections. Most passes walk the subviews recursively and stop
 * at a depth limit. What one pass learns is kept on the views themselves, as associated marks and
 * tags: clearTimelineTable marks a table, and the section header pass, the cell walks and some of
 * the ancestor tests act on such marks, so they find nothing to do on a table that has not been
 * marked yet. Cells are taken from those visible at that moment, so rows that appear later are not
 * covered by an earlier pass.
 */
#include "lustrine/hooks/loader/LSListBackgrounds.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UICollectionViewCell.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISearchBar.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Keys for associated objects: the address of each variable is the key and its value is never
// read, so all of them can be 0. Each key has to stay a variable of its own, since two marks
// sharing an address would overwrite each other.
const char lsTimelineTableKey = 0;
const char lsMomentsTableKey = 0;
const char lsRoundCardInsetKey = 0;
const char lsButtonImagesDoneKey = 0;
const char lsButtonHostImageKey = 0;
const char lsButtonHostBackgroundKey = 0;
const char lsRoundCardTableKey = 0;
const char lsStoryFrontViewKey = 0;
const char lsNavBarMarkerKey = 0;

namespace {

// The walks test `depth > limit` on entry, so a walk begun at 0 still handles the children of a
// view at depth 10, which is eleven levels below the start.
constexpr NSInteger kListDepth = 10;
constexpr NSInteger kWalkDepth = 6;
constexpr CFTimeInterval kReclearDelay = 0.3;

// Returns a vector of strong references by value. The loops below hide, insert and restyle views
// while they run, and they go on over this snapshot even if the host's subview list changes. A
// null view gives an empty vector, so callers need no test of their own.
std::vector<Strong<UIView>> subviewsOf(const UIView* view) { return view ? view->subviews() : std::vector<Strong<UIView>>(); }

NSObject* associated(const NSObject* object, const char& key) {
    return object ? objc::objc_getAssociatedObject(object, &key) : nullptr;
}
// The Retain policy makes the object own the value, so a view or image stored this way lives at
// least as long as the association.
void associate(NSObject* object, const char& key, Arg<NSObject> value) {
    if (object) objc::objc_setAssociatedObject(object, &key, value, objc::AssociationPolicy::Retain);
}
// Readers test only whether a mark is present, not the number in it. A stored false would
// therefore count as set too.
void markYes(NSObject* object, const char& key) { associate(object, key, NSNumber::numberWithBool(true)); }

bool isScrollIndicator(const UIView* view) { return LSClassNameOf(view) == "_UIScrollViewScrollIndicator"; }
bool containsWord(const NSObject* object, LSPageChromeWord word) { return LSClassNameContains(object, LSPageChromeWordText(word)); }

// Sets the colour on both the view and its layer, because a layer can carry a colour that was set
// on it directly. A view that LSShowsClearColour already accepts is not written to again, which
// keeps repeated passes cheap.
void clearColours(UIView* view) {
    if (LSShowsClearColour(view)) return;
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

/// An image view that shows a picture (an image of any size).
bool showsImage(const UIView* view) {
    auto* imageView = objc::as<UIImageView>(const_cast<UIView*>(view));
    return imageView && imageView->image();
}
/// An image view showing a picture wider than `w` and taller than `h`.
bool showsImageLargerThan(const UIView* view, CGFloat w, CGFloat h) {
    // Both limits are exclusive and apply to the picture's size, not the view's frame: with 20 and
    // 20, a 20 × 30 picture is not larger.
    auto* imageView = objc::as<UIImageView>(const_cast<UIView*>(view));
    if (!imageView || !imageView->image()) return false;
    const CGSize size = imageView->image()->size();
    return size.width > w && size.height > h;
}

// The pointers do not retain the cells. Use them at once, within the same pass, and do not store
// them.
std::vector<UITableViewCell*> visibleCells(UITableView* table) {
    std::vector<UITableViewCell*> cells;
    Strong<NSArray> visible = table ? table->visibleCells() : nullptr;
    for (NSUInteger i = 0; visible && i < visible->count(); ++i) {
        if (auto* cell = objc::as<UITableViewCell>(visible->objectAtIndex(i))) cells.push_back(cell);
    }
    return cells;
}

// The setting is a percentage and the colour wants a fraction: 35 becomes 0.35.
CGFloat cellAlpha() { return CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0; }

/// A cell of a cleared list: the cell tint, a clear content view and clear
/// content.
void tintListCell(UITableViewCell* cell, UIColor* colour) {
    cell->setBackgroundColor(colour);
    // An opaque view promises UIKit that it fills its bounds completely. With a translucent tint
    // that promise would be false and stale pixels could show through, so the flag goes off for
    // the cell and its content view alike.
    cell->setOpaque(false);
    UIView* content = cell->contentView();
    content->setBackgroundColor(UIColor::clearColor());
    content->setOpaque(false);
    // A round card's fill is the row's colour: it stays.
    for (const Strong<UIView>& s : subviewsOf(content)) {
        if (s->tag() != kLSRoundCardViewTag) LSMakeTransparent(s.get());
    }
}

/// The table case of the Moments walks: a clear timeline table over a page
/// image view (tag 91880) showing `image`, with a clear header.
void clearTimelineTable(UITableView* table, UIImage* image, UIViewController* controller) {
    table->setBackgroundColor(UIColor::clearColor());
    table->setOpaque(false);
    // Two marks with different readers: lsTableDoneKey admits the table to LSClearSectionHeaders,
    // LSEnclosingTableView and LSTintMarkedTableCellsWalk, while lsTimelineTableKey is what
    // LSIsInsideMarkedTable and LSClearTimelineCellsWalk look for.
    markYes(table, lsTableDoneKey);
    markYes(table, lsTimelineTableKey);
    auto* background = objc::as<UIImageView>(table->backgroundView());
    // The tag tells our own image view from a background view of the host. On a repeated pass only
    // the picture is swapped; any other background view is replaced.
    if (background && background->tag() == kLSPageImageTag) {
        background->setImage(image);
    } else {
        // viewIfLoaded does not force the controller to load its view. Without a loaded view the
        // table's own bounds give the size.
        UIView* root = controller ? controller->viewIfLoaded() : nullptr;
        Strong<UIImageView> made = LSMakeStillBackgroundView(image, root ? root->bounds() : table->bounds());
        made->setTag(kLSPageImageTag);
        table->setBackgroundView(made.get());
    }
    if (UIView* header = table->tableHeaderView()) {
        header->setBackgroundColor(UIColor::clearColor());
        for (const Strong<UIView>& s : subviewsOf(header)) {
            // Only the header's direct subviews are cleared, and an image view with a picture
            // keeps its colours.
            if (!showsImage(s.get())) clearColours(s.get());
        }
    }
}

/// The host's image at a size that fits the button, drawn anew.
Strong<UIImage> fitted(UIImage* image, CGFloat side) {
    // Draws into a square, so a source that is not quite square is stretched slightly;
    // isLargeSquare, which the caller checks first, keeps the difference of the sides under 4
    // points.
    auto renderer = UIGraphicsImageRenderer::initWithSize(CGSizeMake(side, side));
    Strong<UIImage> drawn = renderer->imageWithActions([&](UIGraphicsImageRendererContext*) {
        image->drawInRect(CGRectMake(0, 0, side, side));
    });
    // A newly drawn image does not inherit the rendering mode. Without copying it, a template icon
    // would lose its tint and show its raw pixels.
    return drawn ? drawn->imageWithRenderingMode(image->renderingMode()) : nullptr;
}

/// A square-ish image of 40 to 200 points, the size of the host's large icons.
bool isLargeSquare(UIImage* image) {
    if (!image) return false;
    const CGSize s = image->size();
    // The limits are exclusive: 60 × 57 passes, 60 × 56 does not because the sides differ by 4,
    // and a 40 × 40 icon is too small.
    return s.width > 40 && s.width < 200 && std::fabs(s.width - s.height) < 4;
}

} // namespace

// --- clearing passes

void LSClearListSubviews(UIView* root, UIView* skip, NSInteger depth) {
    if (!root || depth > kListDepth) return;
    Strong<UIColor> cellColour;
    // When the parent itself is a backdrop container, its children are hidden outright further
    // down, except those an earlier test in the loop has already let through or handled.
    const bool backdropContainer = containsWord(root, LSPageChromeWord::BackdropContainer);
    for (const Strong<UIView>& sv : subviewsOf(root)) {
        UIView* s = sv.get();
        // A skipped view is left with its whole subtree, since the loop moves on before the
        // recursive call. The same goes for image views wider than 50 points that show a picture.
        if (s == skip || objc::as<UIButton>(s) || objc::as<UILabel>(s)) continue;
        if (auto* imageView = objc::as<UIImageView>(s); imageView && imageView->image() && s->frame().size.width > 50) continue;
        if (auto* cell = objc::as<UITableViewCell>(s)) {
            // The tint is made only when the first cell or table turns up, then reused for the
            // rest of this call. Each level of the recursion makes its own.
            if (!cellColour) cellColour = LSCellBackgroundColor(cellAlpha());
            tintListCell(cell, cellColour.get());
            // The walk does not go below a cell: tintListCell has handled its content view and
            // that view's direct subviews, and anything deeper keeps its look.
            continue;
        }
        if (backdropContainer) {
            s->setHidden(true);
            continue;
        }
        LSClearViewBackground(s);
        if (auto* table = objc::as<UITableView>(s)) {
            // The table is marked here as well, so that LSClearSectionHeaders and the tint walk
            // accept it afterwards.
            table->setBackgroundView(nullptr);
            markYes(table, lsTableDoneKey);
            if (!cellColour) cellColour = LSCellBackgroundColor(cellAlpha());
            for (UITableViewCell* cell : visibleCells(table)) tintListCell(cell, cellColour.get());
            for (const Strong<UIView>& hf : subviewsOf(table)) {
                if (!objc::as<UITableViewHeaderFooterView>(hf.get())) continue;
                LSMakeTransparent(hf.get());
                for (const Strong<UIView>& inner : subviewsOf(hf.get())) LSMakeTransparent(inner.get());
            }
        } else if (auto* collection = objc::as<UICollectionView>(s)) {
            collection->setBackgroundView(nullptr);
        }
        LSClearListSubviews(s, skip, depth + 1);
    }
}

// Works in two sweeps: first the headers the table reports per section, then its direct subviews
// other than cells and scroll indicators, which also reaches chrome that belongs to no section.
// Tables without either mark are left untouched, so the lists of unthemed pages keep their
// headers.
void LSClearSectionHeaders(UITableView* table) {
    if (!table) return;
    if (!associated(table, lsTableDoneKey) && !associated(table, lsRoundCardTableKey)) return;
    // The count is read again each time: clearing may make the table lay out.
    for (NSInteger section = 0; section < table->numberOfSections(); ++section) {
        UIView* header = table->headerViewForSection(section);
        // The table returns no view for a section whose header is not on screen.
        if (!header) continue;
        clearColours(header);
        for (const Strong<UIView>& s : subviewsOf(header)) {
            if (objc::as<UILabel>(s.get())) continue;
            if (auto* imageView = objc::as<UIImageView>(s.get())) {
                // The frame's height decides here: an image view 44 points high loses its picture,
                // while one of 16 points, the size of a small icon, keeps it.
                if (s->frame().size.height > 20) {
                    LSSetClearColour(imageView);
                    imageView->setImage(nullptr);
                }
                continue;
            }
            if (LSClassNameOf(s.get()) == "_UISystemBackgroundView") {
                s->setHidden(true);
                continue;
            }
            clearColours(s.get());
        }
    }
    for (const Strong<UIView>& sv : subviewsOf(table)) {
        UIView* s = sv.get();
        if (objc::as<UITableViewCell>(s) || isScrollIndicator(s)) continue;
        if (objc::as<UIButton>(s)) {
            // Buttons keep their look in this sweep, but one taller than 200 points is hidden
            // altogether.
            if (s->frame().size.height > 200) s->setHidden(true);
            continue;
        }
        if (s->subviews().empty()) continue;
        LSMakeTransparent(s);
        for (const Strong<UIView>& child : subviewsOf(s)) {
            if (objc::as<UILabel>(child.get())) continue;
            if (auto* imageView = objc::as<UIImageView>(child.get())) {
                // Unlike the first sweep, this one measures the picture itself rather than the
                // view's frame. An empty image view is left as it is.
                if (imageView->image() && imageView->image()->size().height > 20) {
                    LSSetClearColour(imageView);
                    imageView->setImage(nullptr);
                }
                continue;
            }
            // Two levels below the table's subview are made transparent, with labels left out at
            // both; deeper views are not visited.
            LSMakeTransparent(child.get());
            for (const Strong<UIView>& grandchild : subviewsOf(child.get())) {
                if (!objc::as<UILabel>(grandchild.get())) LSMakeTransparent(grandchild.get());
            }
        }
    }
}

// Clears the table's direct subviews apart from cells and scroll indicators, and hides separator
// lines inside them, recognised by a height of 1 point or less.
void LSClearTableChrome(UIViewController* /*controller*/, UITableView* table) {
    if (!table) return;
    for (const Strong<UIView>& s : subviewsOf(table)) {
        if (objc::as<UITableViewCell>(s.get()) || isScrollIndicator(s.get())) continue;
        clearColours(s.get());
        for (const Strong<UIView>& line : subviewsOf(s.get())) {
            if (line->frame().size.height <= 1) line->setHidden(true);
        }
    }
}

// Acts on class name words: an effect holder has its blur children hidden, a strip is hidden
// itself, and only an effect parent is descended into. The first matching word wins, so a view
// whose name carries several gets a single treatment.
void LSHideBackgroundEffectViews(UIView* view, NSInteger depth) {
    if (!view || depth > kListDepth) return;
    auto clearWideStrip = [](UIView* s) {
        const CGRect f = s->frame();
        // Only a plain UIView counts, not a subclass, and the shape must be that of a bar: 375 ×
        // 44 is cleared, 375 × 56 and 300 × 44 are not. The heights 40 and 52 themselves are
        // included.
        if (LSClassNameOf(s) != "UIView" || f.size.width <= 300 || f.size.height < 40 || f.size.height > 52) return;
        clearColours(s);
        for (const Strong<UIView>& child : subviewsOf(s)) {
            if (LSClassNameOf(child.get()) == "UIView" && child->frame().size.width > 300) clearColours(child.get());
        }
    };
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        if (containsWord(s, LSPageChromeWord::EffectHolder)) {
            s->setBackgroundColor(UIColor::clearColor());
            for (const Strong<UIView>& child : subviewsOf(s)) {
                if (objc::as<UIVisualEffectView>(child.get())) child->setHidden(true);
                child->setBackgroundColor(UIColor::clearColor());
            }
        } else if (containsWord(s, LSPageChromeWord::HiddenStrip)) {
            s->setHidden(true);
        } else if (containsWord(s, LSPageChromeWord::EffectParent)) {
            LSHideBackgroundEffectViews(s, depth + 1);
        }
        // Runs whatever the name test decided. Strips lying directly in a table are looked at as
        // well, because the walk does not otherwise enter tables.
        clearWideStrip(s);
        if (objc::as<UITableView>(s)) {
            for (const Strong<UIView>& inner : subviewsOf(s)) clearWideStrip(inner.get());
        }
    }
}

// Clears everything below a cell that is not content. Views matching either skip word, and image
// views showing a picture, are left with their whole subtree.
void LSClearCellContentBackgrounds(UIView* view, NSInteger depth) {
    if (!view || depth > kListDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        if (containsWord(s, LSPageChromeWord::CellSkipAvatar) || containsWord(s, LSPageChromeWord::CellSkipText)) continue;
        // An image view showing a picture keeps it, whatever its size: small
        // icons (arrows, likes, comments) are pictures too.
        if (showsImage(s)) continue;
        LSMakeTransparent(s);
        const bool label = objc::as<UILabel>(s) != nullptr;
        // A label's layer contents are its drawn text, so dropping them would blank it. Buttons
        // keep theirs too, but unlike labels they are still descended into, so views inside them
        // get cleared.
        if (!label && !objc::as<UIButton>(s)) s->layer()->setContents(nullptr);
        if (!label) LSClearCellContentBackgrounds(s, depth + 1);
    }
}

// A milder relative of LSClearCellContentBackgrounds: it has no skip words, drops no layer
// contents, and spares only pictures larger than 20 × 20 points.
void LSClearLabelAndImageBackgrounds(UIView* view, NSInteger depth) {
    if (!view || depth > kListDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        if (showsImageLargerThan(s, 20, 20)) continue;
        LSMakeTransparent(s);
        if (!objc::as<UILabel>(s)) LSClearLabelAndImageBackgrounds(s, depth + 1);
    }
}

// Shrinks large square icons to the button's shorter side, so they do not spill over it. A 60 × 60
// image in a 44 × 32 button is redrawn at 32 × 32; in an 80 × 80 button it stays as it is.
void LSResizeButtonImages(UIView* view, NSInteger depth) {
    if (!view || depth > 20 || !LSThemingActive()) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        auto* button = objc::as<UIButton>(sv.get());
        if (button && !associated(button, lsButtonImagesDoneKey)) {
            const CGSize bounds = button->bounds().size;
            const CGFloat room = std::min(bounds.width, bounds.height);
            // A button not laid out yet is looked at again on a later pass.
            if (room > 0) {
                UIImage* image = button->imageForState(UIControlStateNormal);
                if (isLargeSquare(image) && image->size().width > room) {
                    // The host's full-size image is retained on the button under its own key
                    // before the smaller one takes its place. The background image below has a
                    // separate key, as a button may have both.
                    associate(button, lsButtonHostImageKey, image);
                    button->setImage(fitted(image, room), UIControlStateNormal);
                }
                UIImage* background = button->backgroundImageForState(UIControlStateNormal);
                if (isLargeSquare(background) && background->size().width > room) {
                    associate(button, lsButtonHostBackgroundKey, background);
                    button->setBackgroundImage(fitted(background, room), UIControlStateNormal);
                }
                // Set once the button has had a size, even when nothing was shrunk. It keeps later
                // passes from scaling an image that was already scaled.
                markYes(button, lsButtonImagesDoneKey);
            }
        }
        LSResizeButtonImages(sv.get(), depth + 1);
    }
}

// --- where a view sits

BOOL LSEnclosingTableView(Arg<UIView> view) {
    // The search starts at the superview, so a table does not count as inside itself. The nearest
    // table decides: an unmarked table nested in a marked one gives NO.
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (objc::as<UITableView>(v)) return associated(v, lsTableDoneKey) != nullptr;
    }
    return NO;
}

// Goes on past unmarked tables, unlike LSEnclosingTableView: any marked ancestor is enough, so an
// unmarked table nested in a timeline table still gives YES.
BOOL LSIsInsideMarkedTable(UIView* view) {
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (objc::as<UITableView>(v) && associated(v, lsTimelineTableKey)) return YES;
    }
    return NO;
}

BOOL LSIsInsideMomentsTable(UIView* view) {
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (objc::as<UITableView>(v) && associated(v, lsMomentsTableKey)) return YES;
    }
    return NO;
}

BOOL LSIsInsideHostController(UIView* view) {
    // Follows the responder chain, which leads from a view up through its superviews to the
    // controller that owns them. The first controller met decides, so a child controller embedded
    // in a chat page is judged by its own class name. A view not attached to a controller gives
    // NO.
    for (UIResponder* r = view; r; r = r->nextResponder()) {
        if (objc::as<UIViewController>(r)) return LSClassNameContains(r, LSPageBackgroundWordText(LSPageBackgroundWord::ChatPage));
    }
    return NO;
}

// --- walks

void LSMomentsTimelineWalk(UIView* view, UIImage* image, UIViewController* controller, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        // Passes over the image views this code adds. clearTimelineTable puts one inside the table
        // just before the recursion enters that table, and without the tag test it would be made
        // transparent like the rest.
        if (s->tag() == kLSPageImageTag || s->tag() == kLSNavBarImageTag) continue;
        if (auto* table = objc::as<UITableView>(s)) {
            clearTimelineTable(table, image, controller);
        } else if (auto* collection = objc::as<UICollectionView>(s)) {
            // For a collection view the image view is found again through an association instead
            // of the tag. Later passes reuse it and only set the new picture.
            auto* background = objc::as<UIImageView>(associated(collection, lsBackgroundViewKey));
            if (!background) {
                Strong<UIImageView> made = LSMakeStillBackgroundView(image, collection->bounds());
                made->setTag(kLSPageImageTag);
                collection->setBackgroundView(made.get());
                associate(collection, lsBackgroundViewKey, made.get());
                background = made.get();
            }
            background->setImage(image);
            Strong<NSArray> cells = collection->visibleCells();
            for (NSUInteger i = 0; cells && i < cells->count(); ++i) {
                auto* cell = objc::as<UICollectionViewCell>(cells->objectAtIndex(i));
                if (!cell) continue;
                cell->setBackgroundColor(UIColor::clearColor());
                cell->contentView()->setBackgroundColor(UIColor::clearColor());
            }
        }
        LSMakeTransparent(s);
        LSMomentsTimelineWalk(s, image, controller, depth + 1);
    }
}

// Touches the tables alone and leaves the views around them as they are, where
// LSMomentsTimelineWalk clears those too. It continues inside each table, so nested tables are
// handled as well.
void LSTimelineTablesWalk(UIView* view, UIImage* image, UIViewController* controller, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        if (auto* table = objc::as<UITableView>(sv.get())) clearTimelineTable(table, image, controller);
        LSTimelineTablesWalk(sv.get(), image, controller, depth + 1);
    }
}

// Acts only on tables that clearTimelineTable has marked, so run it after LSTimelineTablesWalk or
// LSMomentsTimelineWalk.
void LSClearTimelineCellsWalk(UIView* view, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        auto* table = objc::as<UITableView>(sv.get());
        if (table && associated(table, lsTimelineTableKey)) {
            for (UITableViewCell* cell : visibleCells(table)) {
                clearColours(cell);
                clearColours(cell->contentView());
                // The depth starts again at 0, so a cell's content gets the full limit however
                // deep the table itself sits.
                LSClearCellContentBackgrounds(cell, 0);
            }
        }
        LSClearTimelineCellsWalk(sv.get(), depth + 1);
    }
}

void LSSetTaggedBackgroundImageWalk(UIView* view, UIImage* image, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        if (auto* imageView = objc::as<UIImageView>(sv.get()); imageView && imageView->tag() == kLSPageImageTag) {
            imageView->setImage(image);
            // Ends this level only: later siblings of the match are not visited, but the calling
            // level goes on with its own, so tagged views under different parents can each receive
            // the image.
            return;
        }
        LSSetTaggedBackgroundImageWalk(sv.get(), image, depth + 1);
    }
}

// Searches depth first in subview order, so a table nested in an earlier sibling is found before
// one lying directly in a later sibling. Returns null when there is none within five levels.
UITableView* LSFindFirstTableWalk(UIView* view, NSInteger depth) {
    if (!view || depth > 4) return nullptr;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        if (auto* table = objc::as<UITableView>(sv.get())) return table;
        if (UITableView* found = LSFindFirstTableWalk(sv.get(), depth + 1)) return found;
    }
    return nullptr;
}

void LSClearLeafBackgroundsWalk(UIView* view, NSInteger depth) {
    if (!view || depth > 4) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        if (showsImage(s) || objc::as<UILabel>(s)) continue;
        // A view with no children, no drawn contents and no image view role can show nothing but
        // its colour, so it is hidden. Views with children must stay visible, or their content
        // would vanish with them; they only lose their background.
        if (s->subviews().empty() && !s->layer()->contents() && !objc::as<UIImageView>(s)) s->setHidden(true);
        LSClearViewBackground(s);
        LSClearLeafBackgroundsWalk(s, depth + 1);
    }
}

// Applies a new tint to cells already on screen in marked tables. It changes just the two
// background colours, not the opacity flags or the subviews that tintListCell handles.
void LSTintMarkedTableCellsWalk(UIView* view, UIColor* colour, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        auto* table = objc::as<UITableView>(sv.get());
        if (table && associated(table, lsTableDoneKey)) {
            table->setBackgroundColor(UIColor::clearColor());
            for (UITableViewCell* cell : visibleCells(table)) {
                cell->setBackgroundColor(colour);
                cell->contentView()->setBackgroundColor(UIColor::clearColor());
            }
        }
        LSTintMarkedTableCellsWalk(sv.get(), colour, depth + 1);
    }
}

void LSInsetWhiteCardsWalk(UIView* view, CGFloat inset, CGFloat radius, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        CGFloat r = 0, g = 0, b = 0, a = 0;
        UIColor* colour = s->backgroundColor();
        // getRed returns false for a colour it cannot convert to RGB, and such a view is left
        // alone. The channels then have to be above 0.9 and the alpha above 0.5.
        if (colour && colour->getRed(&r, &g, &b, &a) && r > 0.9 && g > 0.9 && b > 0.9 && a > 0.5) {
            const CGRect bounds = s->bounds();
            const CGRect frame = s->frame();
            // A card is a button between 100 and 200 points high, near the top of its parent.
            // Other near-white views are only cleared, and only at page size, over 300 × 500.
            if (objc::as<UIButton>(s) && bounds.size.height > 100 && bounds.size.height < 200 && frame.origin.y < 10) {
                associate(s, lsRoundCardInsetKey, NSNumber::numberWithDouble(inset));
                const CGFloat width = s->superview() ? s->superview()->bounds().size.width : 393;
                // The width comes from the superview, not from the button's present frame, so
                // repeated passes do not shrink it further: with a parent 393 wide and an inset of
                // 16, it is 361 each time.
                s->setFrame(CGRectMake(inset, frame.origin.y, width - 2 * inset, frame.size.height));
                s->layer()->setCornerRadius(radius);
                // The corner radius alone rounds the layer's background; the mask is what also
                // clips the button's picture and subviews to it.
                s->layer()->setMasksToBounds(true);
            } else if (bounds.size.width > 300 && bounds.size.height > 500) {
                LSClearViewBackground(s);
            }
        }
        LSInsetWhiteCardsWalk(s, inset, radius, depth + 1);
    }
}

void LSSearchFieldBackgroundWalk(UIView* view, UIImage* image, NSInteger depth) {
    if (!view || depth > kWalkDepth) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        const CGRect f = s->frame();
        if (containsWord(s, LSPageChromeWord::SearchBarBackdrop) || containsWord(s, LSPageChromeWord::SearchFieldBackdrop)) {
            clearColours(s);
            s->setHidden(true);
        } else if (f.size.height < 1 && f.size.width > 100) {
            s->setHidden(true);
        } else if (auto* field = objc::as<UITextField>(s); field && image) {
            field->setBackgroundColor(UIColor::clearColor());
            UIImageView* imageView = nullptr;
            for (const Strong<UIView>& inner : subviewsOf(field)) {
                // The tag finds the image view of an earlier pass, so a field does not gather a
                // new one each time.
                if (inner->tag() == kLSSearchFieldImageTag) imageView = objc::as<UIImageView>(inner.get());
            }
            if (!imageView) {
                Strong<UIImageView> made = UIView::make<UIImageView>(field->bounds());
                made->setTag(kLSSearchFieldImageTag);
                made->setContentMode(UIViewContentModeScaleToFill);
                made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
                made->layer()->setCornerRadius(6);
                made->setClipsToBounds(true);
                // Index 0 puts the picture behind the field's text and icons.
                field->insertSubview(made.get(), 0);
                imageView = made.get();
            }
            // Done on every pass, so a reused image view follows both a resized field and a
            // changed picture.
            imageView->setFrame(field->bounds());
            imageView->setImage(image);
        }
        LSSearchFieldBackgroundWalk(s, image, depth + 1);
    }
}

// Tests the view it is given before its subviews, so it can be started on the search bar itself or
// on a container around it. Text fields are passed over with everything inside them.
void LSClearSearchBarWalk(UIView* view, NSInteger depth) {
    if (!view || depth > 5) return;
    if (auto* bar = objc::as<UISearchBar>(view)) {
        bar->setBarTintColor(UIColor::clearColor());
        // An empty image stands in for the bar's standard background; a null one would bring the
        // standard background back.
        bar->setBackgroundImage(objc::make<UIImage>());
        bar->setBackgroundColor(UIColor::clearColor());
    }
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        if (objc::as<UITextField>(s)) continue;
        LSMakeTransparent(s);
        // Hidden only when the layer holds drawn contents and the name matches. A wrapper that
        // merely matches by name stays visible, since the text field may lie inside it.
        if (s->layer()->contents() &&
            (containsWord(s, LSPageChromeWord::SearchBox) || LSClassNameContains(s, "background"))) {
            s->setHidden(true);
        }
        LSClearSearchBarWalk(s, depth + 1);
    }
}

// Has no depth limit and goes through the whole subtree, so start it on a view whose subtree is of
// moderate size.
void LSClearWhiteBackdropsWalk(UIView* view) {
    if (!view) return;
    for (const Strong<UIView>& sv : subviewsOf(view)) {
        UIView* s = sv.get();
        CGColorRef colour = s->layer()->backgroundColor();
        // The count includes alpha: 2 for a grey, 4 for RGB. A missing colour gives 0, which fails
        // the test below before the components are read.
        const size_t count = colour ? CGColorGetNumberOfComponents(colour) : 0;
        // A grey is its white level and alpha: the level stands for all
        // three channels.
        if (LSClassNameOf(s) == "UIView" && (count == 2 || count >= 4) && s->frame().size.height > 100) {
            const CGFloat* c = CGColorGetComponents(colour);
            // A grey of 0.95 with alpha 1 has the components {0.95, 1} and is read as r = g = b =
            // 0.95, a = 1, so it is cleared.
            const CGFloat r = c[0], g = count == 2 ? c[0] : c[1], b = count == 2 ? c[0] : c[2], a = count == 2 ? c[1] : c[3];
            // The upper limit is exclusive: an off-white of 0.97 matches, but pure white at 1.0
            // does not, and such a view keeps its colour.
            auto nearWhite = [](CGFloat v) { return v > 0.85 && v < 1.0; };
            if (nearWhite(r) && nearWhite(g) && nearWhite(b) && a > 0.9) LSMakeTransparent(s);
        }
        LSClearWhiteBackdropsWalk(s);
    }
}

// --- delayed jobs

void LSClearPageChromeJob(UIViewController* controller) {
    UIView* root = controller ? controller->viewIfLoaded() : nullptr;
    // The job runs late, when the page may already have left the screen; without a window there is
    // nothing to clear.
    if (!root || !root->window()) return;
    UITableView* table = LSFindTableView(controller);
    if (!table) table = LSFindFirstTableWalk(root, 0);
    if (table) {
        for (const Strong<UIView>& s : subviewsOf(table)) {
            if (objc::as<UITableViewCell>(s.get()) || isScrollIndicator(s.get())) continue;
            // Two levels inside the table are made transparent, leaving out cells and scroll
            // indicators.
            LSMakeTransparent(s.get());
            for (const Strong<UIView>& child : subviewsOf(s.get())) LSMakeTransparent(child.get());
        }
    }
    clearColours(root);
    for (const Strong<UIView>& s : subviewsOf(root)) {
        // The table is passed over here because its insides were handled above, and the tagged
        // image views because they are the theme's own picture.
        if (s->tag() == kLSPageImageTag || s->tag() == kLSNavBarImageTag || objc::as<UITableView>(s.get())) continue;
        LSMakeTransparent(s.get());
    }
}

void LSClearPageChromeLater(UIViewController* controller) {
    if (!controller) return;
    // The weak reference keeps the pending jobs from prolonging the page's life. If the controller
    // is gone when a job runs, lock gives null and the job does nothing; otherwise the strong
    // reference holds it until the job ends.
    Weak<UIViewController> weak(controller);
    auto job = [weak] {
        Strong<UIViewController> page = weak.lock();
        if (page) LSClearPageChromeJob(page.get());
    };
    // Runs twice: on a coming turn of the main queue, after the current call has finished, and
    // again 0.3 s (300,000,000 ns) later, for chrome the host adds or recolours in between.
    // Repeating the job does no harm, as it only clears.
    dispatch_async(dispatch_get_main_queue(), job);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(kReclearDelay * NSEC_PER_SEC)), dispatch_get_main_queue(), job);
}
