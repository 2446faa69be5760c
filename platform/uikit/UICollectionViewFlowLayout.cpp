/*
 * Computes where the cells, headers and footers of a collection go, and answers queries about
 * them. The flow layout does its work in prepareLayout: it walks the sections once, asks the
 * delegate for sizes and spacing, and caches attribute objects and the content size. The other
 * flow queries only read that cache, so prepareLayout has to run before them. Invalidation clears
 * a flag and requests a layout pass but leaves the cache in place until the next prepare.
 * Horizontal scrolling reuses the vertical arithmetic by swapping axes on the way in and out.
 */
#include "platform/uikit/UICollectionViewFlowLayout.h"

#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UIKitDelegateCall.h"

#include <algorithm>

Strong<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::forCell(Arg<NSIndexPath> path) {
    auto a = objc::make<UICollectionViewLayoutAttributes>();
    a->m_indexPath = path;
    return a;
}

Strong<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::forSupplementaryView(NSStringArg kind,
                                                                                               NSIndexPath* path) {
    // Starts as cell attributes, then overrides the category and kind; the frame stays zero until
    // a layout fills it in.
    auto a = forCell(path);
    a->m_category = UICollectionElementCategorySupplementaryView;
    a->m_kind = NSStr(kind.view());
    return a;
}

UICollectionView* UICollectionViewLayout::collectionView() const {
    // The collection view holds its layout strongly, so while the layout is
    // in use the view is alive; the weak slot only guards a layout kept alone.
    return m_collectionView.borrow();
}

struct UICollectionViewFlowLayoutImpl {
    static void UICollectionViewLayoutAttributes_setupClass(Class cls);
    static void UICollectionViewLayout_setupClass(Class cls);
    static void UICollectionViewFlowLayout_setupClass(Class cls);

// The C++ accessors of the attributes touch the fields directly, so forwarding to them does not
// loop back through the runtime.
static CGRect Attr_frame(UICollectionViewLayoutAttributes* self, SEL) { return self->frame(); }
static void Attr_setFrame(UICollectionViewLayoutAttributes* self, SEL, CGRect f) { self->setFrame(f); }
static NSIndexPath* Attr_indexPath(UICollectionViewLayoutAttributes* self, SEL) { return self->indexPath(); }

// The base layout has nothing to compute. A layout that replaces this without calling it must set
// m_valid itself, as Flow_prepare does.
static void Layout_prepare(UICollectionViewLayout* self, SEL) { self->m_valid = true; }
static CGSize Layout_contentSize(UICollectionViewLayout*, SEL) { return CGSizeZero; }
static Strong<NSArray> Layout_elementsInRect(UICollectionViewLayout*, SEL, CGRect) { return NSArray::array(); }
static Strong<UICollectionViewLayoutAttributes> Layout_itemAttributes(UICollectionViewLayout*, SEL, NSIndexPath*) { return nullptr; }
static Strong<UICollectionViewLayoutAttributes> Layout_supplementaryAttributes(UICollectionViewLayout*, SEL, NSString*, NSIndexPath*) {
    return nullptr;
}
// Recomputes nothing by itself. A layout with no collection view just has its flag cleared.
static void Layout_invalidate(UICollectionViewLayout* self, SEL) {
    self->m_valid = false;
    if (UICollectionView* cv = self->collectionView()) cv->setNeedsLayout();
}

// --- flow layout

/// Swaps x and y (and widths and heights) for horizontal scrolling.
static CGRect swapped(const CGRect& r) { return CGRect{{r.origin.y, r.origin.x}, {r.size.height, r.size.width}}; }
static CGSize swapped(CGSize s) { return CGSize{s.height, s.width}; }
// Exchanges top with left and bottom with right: {1, 2, 3, 4} becomes {2, 1, 4, 3}. Each swap is
// its own inverse, so the same functions convert into the vertical frame of reference and back.
static UIEdgeInsets swapped(const UIEdgeInsets& i) { return UIEdgeInsets{i.left, i.top, i.right, i.bottom}; }

// Rebuilds the whole cache, one Section per section index, with y as the running position along
// the scroll axis.
static void Flow_prepare(UICollectionViewFlowLayout* self, SEL) {
    // Set before the delegate is asked anything: if a callback invalidates the layout during the
    // pass, the flag is still false at the end. Setting it last would erase that request.
    self->m_valid = true;
    // Emptied before the view is checked, so a layout without a collection view reports no
    // elements and a zero size instead of old results.
    self->m_sections.clear();
    self->m_contentSize = CGSizeZero;
    // The strong references to the view and its delegate last for the whole pass, which calls out
    // to delegate code many times.
    Strong<UICollectionView> cv = self->m_collectionView.lock();
    if (!cv) return;
    Strong<NSObject> dg = cv->currentDelegate();
    NSObject* d = dg.get();
    UICollectionView* v = cv.get();
    bool horizontal = self->m_scrollDirection == UICollectionViewScrollDirectionHorizontal;
    CGSize bounds = cv->bounds().size;
    // Only the insets across the scroll axis shorten the lines. Vertical: 320 wide with 10 at left
    // and right leaves 300. Horizontal: 480 high with 64 at the top leaves 416.
    UIEdgeInsets adjusted = cv->adjustedContentInset();
    // In the vertical frame of reference: lines run along x, sections stack along y.
    CGFloat width = horizontal ? bounds.height - adjusted.top - adjusted.bottom : bounds.width - adjusted.left - adjusted.right;
    CGFloat y = 0;
    NSInteger sections = cv->numberOfSections();
    for (NSInteger s = 0; s < sections; ++s) {
        UICollectionViewFlowLayout::Section section;
        // The property is the fallback, and the delegate's answer replaces it for this section
        // alone; the spacings and reference sizes below work the same way.
        UIEdgeInsets inset = self->m_sectionInset;
        if (uikit::responds(d, SEL_("collectionView:layout:insetForSectionAtIndex:"))) {
            inset = objc::send<UIEdgeInsets>(d, SEL_("collectionView:layout:insetForSectionAtIndex:"), v, self, s);
        }
        CGFloat lineSpacing = self->m_minimumLineSpacing;
        if (uikit::responds(d, SEL_("collectionView:layout:minimumLineSpacingForSectionAtIndex:"))) {
            lineSpacing = objc::send<CGFloat>(d, SEL_("collectionView:layout:minimumLineSpacingForSectionAtIndex:"), v, self, s);
        }
        CGFloat spacing = self->m_minimumInteritemSpacing;
        if (uikit::responds(d, SEL_("collectionView:layout:minimumInteritemSpacingForSectionAtIndex:"))) {
            spacing = objc::send<CGFloat>(d, SEL_("collectionView:layout:minimumInteritemSpacingForSectionAtIndex:"), v, self, s);
        }
        CGSize headerSize = self->m_headerReferenceSize, footerSize = self->m_footerReferenceSize;
        if (uikit::responds(d, SEL_("collectionView:layout:referenceSizeForHeaderInSection:"))) {
            headerSize = objc::send<CGSize>(d, SEL_("collectionView:layout:referenceSizeForHeaderInSection:"), v, self, s);
        }
        if (uikit::responds(d, SEL_("collectionView:layout:referenceSizeForFooterInSection:"))) {
            footerSize = objc::send<CGSize>(d, SEL_("collectionView:layout:referenceSizeForFooterInSection:"), v, self, s);
        }
        // After the swap, headerSize.height holds the width that was asked for, which is the
        // header's extent along the scroll axis. The other dimension is not used, since headers
        // and footers span the full line width.
        if (horizontal) {
            inset = swapped(inset);
            headerSize = swapped(headerSize);
            footerSize = swapped(footerSize);
        }
        Strong<NSIndexPath> sectionPath = NSIndexPath::indexPathForItem(0, s);
        // Without a positive height no header is made, it takes no space, and queries for it
        // return null.
        if (headerSize.height > 0) {
            section.header = UICollectionViewLayoutAttributes::forSupplementaryView(UICollectionElementKindSectionHeader, sectionPath);
            section.header->m_frame = CGRect{{0, y}, {width, headerSize.height}};
            y += headerSize.height;
        }
        // Both vertical insets are added even when the section has no items.
        y += inset.top;
        // Insets larger than the width would make this negative; at zero, items of positive width
        // each get their own line.
        CGFloat available = std::max<CGFloat>(0, width - inset.left - inset.right);
        NSInteger count = cv->numberOfItemsInSection(s);
        bool asksSize = uikit::responds(d, SEL_("collectionView:layout:sizeForItemAtIndexPath:"));
        std::vector<CGSize> sizes(static_cast<size_t>(count), self->m_itemSize);
        for (NSInteger i = 0; i < count; ++i) {
            // Pushed in item order because Flow_itemAttributes uses the item number as the index
            // into this vector. It is also made before the size is asked for, as its index path is
            // passed to the delegate.
            section.items.push_back(UICollectionViewLayoutAttributes::forCell(NSIndexPath::indexPathForItem(i, s)));
            if (asksSize) {
                sizes[static_cast<size_t>(i)] = objc::send<CGSize>(d, SEL_("collectionView:layout:sizeForItemAtIndexPath:"), v,
                                                                   self, section.items.back()->indexPath());
            }
            if (horizontal) sizes[static_cast<size_t>(i)] = swapped(sizes[static_cast<size_t>(i)]);
        }
        size_t i = 0;
        bool firstLine = true;
        while (i < sizes.size()) {
            // Item i is taken without a width test, so an oversized item still gets a line and the
            // loop advances. With 320 available, items 50 wide and spacing 10, five items use 290;
            // a sixth would need 350 and starts the next line.
            size_t end = i + 1;
            CGFloat used = sizes[i].width;
            while (end < sizes.size() && used + spacing + sizes[end].width <= available) used += spacing + sizes[end++].width;
            // Spacing goes between lines only, not before the first or after the last.
            if (!firstLine) y += lineSpacing;
            firstLine = false;
            CGFloat lineHeight = 0;
            CGFloat total = 0;
            for (size_t k = i; k < end; ++k) {
                lineHeight = std::max(lineHeight, sizes[k].height);
                total += sizes[k].width;
            }
            // The total leaves out the minimum spacing, so the gap absorbs it: five items of 50 in
            // 320 give (320 - 250) / 4 = 17.5. A short last line is spread too: two such items
            // land at 0 and 270 from the left inset.
            size_t n = end - i;
            // The spare width is shared between the items; a lone item is centred.
            CGFloat gap = n > 1 ? (available - total) / static_cast<CGFloat>(n - 1) : 0;
            // A lone item wider than the space overhangs equally on both sides: 400 in 320 starts
            // 40 before the inset.
            CGFloat x = inset.left + (n == 1 ? (available - total) / 2 : 0);
            for (size_t k = i; k < end; ++k) {
                // Centres the item across the line: a 40 high item in a 60 high line sits 10 lower
                // than the line's top.
                CGRect f{{x, y + (lineHeight - sizes[k].height) / 2}, sizes[k]};
                section.items[k]->m_frame = horizontal ? swapped(f) : f;
                x += sizes[k].width + gap;
            }
            y += lineHeight;
            i = end;
        }
        y += inset.bottom;
        if (footerSize.height > 0) {
            section.footer = UICollectionViewLayoutAttributes::forSupplementaryView(UICollectionElementKindSectionFooter, sectionPath);
            section.footer->m_frame = CGRect{{0, y}, {width, footerSize.height}};
            y += footerSize.height;
        }
        // Header and footer frames were stored in the vertical frame of reference and are turned
        // here once. Item frames were already swapped when stored, so they must not be swapped
        // again.
        if (horizontal) {
            if (section.header) section.header->m_frame = swapped(section.header->m_frame);
            if (section.footer) section.footer->m_frame = swapped(section.footer->m_frame);
        }
        self->m_sections.push_back(std::move(section));
    }
    // Across the scroll axis the content is exactly as wide as a line; y has by now summed all
    // sections.
    self->m_contentSize = horizontal ? CGSize{y, width} : CGSize{width, y};
}

static CGSize Flow_contentSize(UICollectionViewFlowLayout* self, SEL) { return self->m_contentSize; }

// Tests every cached element, so the cost grows with the whole collection, not with the rect.
// Results come section by section: header, items, footer. They are the cached objects themselves,
// so changing one changes the layout until the next prepare.
static Strong<NSArray> Flow_elementsInRect(UICollectionViewFlowLayout* self, SEL, CGRect rect) {
    NSArray::Storage out;
    auto take = [&](UICollectionViewLayoutAttributes* a) {
        if (a && CGRectIntersectsRect(a->m_frame, rect)) out.emplace_back(a);
    };
    for (const auto& section : self->m_sections) {
        take(section.header);
        for (const auto& item : section.items) take(item);
        take(section.footer);
    }
    return NSArray::arrayWithVector(std::move(out));
}

// The section is checked before its items are touched, and the item before it is used as an index.
// Anything out of range gives null, as does any path before the first prepare, when there are no
// sections.
static Strong<UICollectionViewLayoutAttributes> Flow_itemAttributes(UICollectionViewFlowLayout* self, SEL, NSIndexPath* path) {
    if (!path || path->section() < 0 || path->section() >= static_cast<NSInteger>(self->m_sections.size())) return nullptr;
    const auto& items = self->m_sections[static_cast<size_t>(path->section())].items;
    if (path->item() < 0 || path->item() >= static_cast<NSInteger>(items.size())) return nullptr;
    return items[static_cast<size_t>(path->item())];
}

// Only the section of the path matters; its item number is ignored. A section without the
// requested header or footer gives null, and so does an unknown kind.
static Strong<UICollectionViewLayoutAttributes> Flow_supplementaryAttributes(UICollectionViewFlowLayout* self, SEL, NSString* kind,
                                                                      NSIndexPath* path) {
    if (!kind || !path || path->section() < 0 || path->section() >= static_cast<NSInteger>(self->m_sections.size())) return nullptr;
    const auto& section = self->m_sections[static_cast<size_t>(path->section())];
    if (kind->view() == UICollectionElementKindSectionHeader) return section.header;
    if (kind->view() == UICollectionElementKindSectionFooter) return section.footer;
    return nullptr;
}

};

// Just the frame and index path are reachable by selector; alpha, hidden, zIndex and the rest are
// plain C++ accessors.
OBJC_CLASS_IMPL_WITH(UICollectionViewLayoutAttributes, NSObject, UICollectionViewFlowLayoutImpl) {
    objc::class_addMethod(cls, SEL_("frame"), &Attr_frame);
    objc::class_addMethod(cls, SEL_("setFrame:"), &Attr_setFrame);
    objc::class_addMethod(cls, SEL_("indexPath"), &Attr_indexPath);
}

// These defaults describe an empty layout, so a subclass needs to replace just the queries it
// supports.
OBJC_CLASS_IMPL_WITH(UICollectionViewLayout, NSObject, UICollectionViewFlowLayoutImpl) {
    objc::class_addMethod(cls, SEL_("prepareLayout"), &Layout_prepare);
    objc::class_addMethod(cls, SEL_("collectionViewContentSize"), &Layout_contentSize);
    objc::class_addMethod(cls, SEL_("layoutAttributesForElementsInRect:"), &Layout_elementsInRect);
    objc::class_addMethod(cls, SEL_("layoutAttributesForItemAtIndexPath:"), &Layout_itemAttributes);
    objc::class_addMethod(cls, SEL_("layoutAttributesForSupplementaryViewOfKind:atIndexPath:"), &Layout_supplementaryAttributes);
    objc::class_addMethod(cls, SEL_("invalidateLayout"), &Layout_invalidate);
}

// Replaces the preparation and the queries; invalidateLayout is inherited from the base layout.
OBJC_CLASS_IMPL_WITH(UICollectionViewFlowLayout, UICollectionViewLayout, UICollectionViewFlowLayoutImpl) {
    objc::class_addMethod(cls, SEL_("prepareLayout"), &Flow_prepare);
    objc::class_addMethod(cls, SEL_("collectionViewContentSize"), &Flow_contentSize);
    objc::class_addMethod(cls, SEL_("layoutAttributesForElementsInRect:"), &Flow_elementsInRect);
    objc::class_addMethod(cls, SEL_("layoutAttributesForItemAtIndexPath:"), &Flow_itemAttributes);
    objc::class_addMethod(cls, SEL_("layoutAttributesForSupplementaryViewOfKind:atIndexPath:"), &Flow_supplementaryAttributes);
}
