#pragma once
// Views a collection shows: UICollectionReusableView (headers, footers and
// the base of cells) and UICollectionViewCell.
//
// A cell's subviews: backgroundView (when set) at index 0, then
// selectedBackgroundView while the cell is selected or highlighted, then
// contentView, all sized to the bounds in layoutSubviews.
//
// Runtime-dispatched: "initWithFrame:", "prepareForReuse", "layoutSubviews",
// "applyLayoutAttributes:", "setSelected:", "setHighlighted:",
// "isSelected", "isHighlighted", "contentView", "reuseIdentifier",
// "backgroundView", "setBackgroundView:", "selectedBackgroundView",
// "setSelectedBackgroundView:".

#include "platform/uikit/UIView.h"

class UICollectionViewLayoutAttributes;

class UICollectionReusableView : public UIView {
    OBJC_CLASS(UICollectionReusableView)
public:
    UICollectionReusableView() = default;

    /// Set by the collection view when it makes the view for an identifier.
    NSString* reuseIdentifier() const { return objc::send<NSString*>(this, SEL_("reuseIdentifier")); }
    void prepareForReuse() { objc::send<void>(this, SEL_("prepareForReuse")); }
    /// Takes the frame (and alpha, hidden) of the attributes.
    void applyLayoutAttributes(UICollectionViewLayoutAttributes* attributes) {
        objc::send<void>(this, SEL_("applyLayoutAttributes:"), attributes);
    }

private:
    friend struct UICollectionViewCellImpl;
    friend struct UICollectionViewImpl;  // which names the views it makes for reuse

    Strong<NSString> m_reuseIdentifier;
};

class UICollectionViewCell : public UICollectionReusableView {
    OBJC_CLASS(UICollectionViewCell)
public:
    UICollectionViewCell() = default;

    UIView* contentView() const { return objc::send<UIView*>(this, SEL_("contentView")); }
    UIView* backgroundView() const { return objc::send<UIView*>(this, SEL_("backgroundView")); }
    void setBackgroundView(UIView* v) { objc::send<void>(this, SEL_("setBackgroundView:"), v); }
    UIView* selectedBackgroundView() const { return objc::send<UIView*>(this, SEL_("selectedBackgroundView")); }
    void setSelectedBackgroundView(UIView* v) { objc::send<void>(this, SEL_("setSelectedBackgroundView:"), v); }
    bool isSelected() const { return objc::send<bool>(this, SEL_("isSelected")); }
    void setSelected(bool s) { objc::send<void>(this, SEL_("setSelected:"), s); }
    bool isHighlighted() const { return objc::send<bool>(this, SEL_("isHighlighted")); }
    void setHighlighted(bool h) { objc::send<void>(this, SEL_("setHighlighted:"), h); }

private:
    friend struct UICollectionViewCellImpl;

    Strong<UIView> m_contentView;
    Strong<UIView> m_backgroundView;
    Strong<UIView> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;

    void updateBackgrounds();
};
