#pragma once
// Collection layouts: UICollectionViewLayoutAttributes, the abstract
// UICollectionViewLayout and UICollectionViewFlowLayout.
//
// Flow layout (vertical scrolling; horizontal swaps the axes): per section,
// the header (its reference height, full width), the section inset's top,
// the lines of items, the inset's bottom, the footer. Items fill a line left
// to right while their widths plus minimumInteritemSpacing between them fit
// the width inside the section inset; an item wider than that gets a line of
// its own. Lines are minimumLineSpacing apart and as tall as their tallest
// item; items are centred vertically in their line. As UIKit does, a line's
// spare width is shared out between its items (the first starts at the left
// inset, the last ends at the right inset, the gaps are equal), and a line
// holding one item centres it. estimatedItemSize is stored and ignored.
//
// The flow layout asks the collection view's delegate, by selector, when it
// responds (else uses its own properties):
//   "collectionView:layout:sizeForItemAtIndexPath:"              CGSize(UICollectionView*, UICollectionViewLayout*, NSIndexPath*)
//   "collectionView:layout:insetForSectionAtIndex:"              UIEdgeInsets(UICollectionView*, UICollectionViewLayout*, NSInteger)
//   "collectionView:layout:minimumLineSpacingForSectionAtIndex:" CGFloat(UICollectionView*, UICollectionViewLayout*, NSInteger)
//   "collectionView:layout:minimumInteritemSpacingForSectionAtIndex:" CGFloat(same)
//   "collectionView:layout:referenceSizeForHeaderInSection:"     CGSize(UICollectionView*, UICollectionViewLayout*, NSInteger)
//   "collectionView:layout:referenceSizeForFooterInSection:"     CGSize(same)
//
// Runtime-dispatched: "prepareLayout", "collectionViewContentSize",
// "layoutAttributesForElementsInRect:", "layoutAttributesForItemAtIndexPath:",
// "layoutAttributesForSupplementaryViewOfKind:atIndexPath:", "invalidateLayout".

#include "platform/foundation/NSArray.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIGeometry.h"

#include <vector>

class UICollectionView;

inline const char* const UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const char* const UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

enum UICollectionElementCategory : NSUInteger {
    UICollectionElementCategoryCell = 0,
    UICollectionElementCategorySupplementaryView = 1,
};

enum UICollectionViewScrollDirection : NSInteger {
    UICollectionViewScrollDirectionVertical = 0,
    UICollectionViewScrollDirectionHorizontal = 1,
};

class UICollectionViewLayoutAttributes : public NSObject {
    OBJC_CLASS(UICollectionViewLayoutAttributes)
public:
    UICollectionViewLayoutAttributes() = default;
    static Strong<UICollectionViewLayoutAttributes> forCell(Arg<NSIndexPath> path);
    static Strong<UICollectionViewLayoutAttributes> forSupplementaryView(NSStringArg kind, NSIndexPath* path);

    CGRect frame() const { return m_frame; }
    void setFrame(const CGRect& f) { m_frame = f; }
    CGSize size() const { return m_frame.size; }
    CGPoint center() const { return LSRectCenter(m_frame); }
    NSIndexPath* indexPath() const { return m_indexPath.get(); }
    UICollectionElementCategory representedElementCategory() const { return m_category; }
    /// Nil for cells.
    NSString* representedElementKind() const { return m_kind.get(); }
    NSInteger zIndex() const { return m_zIndex; }
    void setZIndex(NSInteger z) { m_zIndex = z; }
    CGFloat alpha() const { return m_alpha; }
    void setAlpha(CGFloat a) { m_alpha = a; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool h) { m_hidden = h; }

private:
    friend struct UICollectionViewFlowLayoutImpl;

    CGRect m_frame{};
    Strong<NSIndexPath> m_indexPath;
    UICollectionElementCategory m_category = UICollectionElementCategoryCell;
    Strong<NSString> m_kind;
    NSInteger m_zIndex = 0;
    CGFloat m_alpha = 1;
    bool m_hidden = false;
};

class UICollectionViewLayout : public NSObject {
    OBJC_CLASS(UICollectionViewLayout)
public:
    UICollectionViewLayout() = default;

    /// The collection view showing the layout (weak), or null.
    UICollectionView* collectionView() const;
    void prepareLayout() { objc::send<void>(this, SEL_("prepareLayout")); }
    CGSize collectionViewContentSize() const { return objc::send<CGSize>(this, SEL_("collectionViewContentSize")); }
    /// Attributes of cells and supplementary views intersecting the rect.
    Strong<NSArray> layoutAttributesForElementsInRect(const CGRect& rect) const {
        return objc::send<Strong<NSArray>>(this, SEL_("layoutAttributesForElementsInRect:"), rect);
    }
    Strong<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath* path) const {
        return objc::send<Strong<UICollectionViewLayoutAttributes>>(this, SEL_("layoutAttributesForItemAtIndexPath:"),
                                                                    const_cast<NSIndexPath*>(path));
    }
    Strong<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(Arg<NSString> kind, const NSIndexPath* path) const {
        return objc::send<Strong<UICollectionViewLayoutAttributes>>(
            this, SEL_("layoutAttributesForSupplementaryViewOfKind:atIndexPath:"), kind, const_cast<NSIndexPath*>(path));
    }
    /// Marks the layout for preparing again before its next use.
    void invalidateLayout() { objc::send<void>(this, SEL_("invalidateLayout")); }

private:
    friend struct UICollectionViewFlowLayoutImpl;
    // The collection view attaches its layout and keeps track of whether it is prepared.
    friend class UICollectionView;
    friend struct UICollectionViewImpl;

    Weak<UICollectionView> m_collectionView;
    bool m_valid = false;
};

class UICollectionViewFlowLayout : public UICollectionViewLayout {
    OBJC_CLASS(UICollectionViewFlowLayout)
public:
    UICollectionViewFlowLayout() = default;

    /// 50 × 50 until set.
    CGSize itemSize() const { return m_itemSize; }
    void setItemSize(CGSize s) { m_itemSize = s; invalidateLayout(); }
    CGSize estimatedItemSize() const { return m_estimatedItemSize; }
    void setEstimatedItemSize(CGSize s) { m_estimatedItemSize = s; }
    /// 10 until set.
    CGFloat minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(CGFloat s) { m_minimumLineSpacing = s; invalidateLayout(); }
    /// 10 until set.
    CGFloat minimumInteritemSpacing() const { return m_minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(CGFloat s) { m_minimumInteritemSpacing = s; invalidateLayout(); }
    UIEdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const UIEdgeInsets& i) { m_sectionInset = i; invalidateLayout(); }
    UICollectionViewScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(UICollectionViewScrollDirection d) { m_scrollDirection = d; invalidateLayout(); }
    CGSize headerReferenceSize() const { return m_headerReferenceSize; }
    void setHeaderReferenceSize(CGSize s) { m_headerReferenceSize = s; invalidateLayout(); }
    CGSize footerReferenceSize() const { return m_footerReferenceSize; }
    void setFooterReferenceSize(CGSize s) { m_footerReferenceSize = s; invalidateLayout(); }

private:
    friend struct UICollectionViewFlowLayoutImpl;

    CGSize m_itemSize{50, 50};
    CGSize m_estimatedItemSize{0, 0};
    CGFloat m_minimumLineSpacing = 10;
    CGFloat m_minimumInteritemSpacing = 10;
    UIEdgeInsets m_sectionInset{};
    UICollectionViewScrollDirection m_scrollDirection = UICollectionViewScrollDirectionVertical;
    CGSize m_headerReferenceSize{0, 0};
    CGSize m_footerReferenceSize{0, 0};

    // The prepared layout.
    struct Section {
        std::vector<Strong<UICollectionViewLayoutAttributes>> items;
        Strong<UICollectionViewLayoutAttributes> header, footer;
    };
    std::vector<Section> m_sections;
    CGSize m_contentSize{};
};
