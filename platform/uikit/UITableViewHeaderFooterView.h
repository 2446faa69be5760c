#pragma once
// UITableViewHeaderFooterView: a section header or footer of a table.
//
// Subviews: "_UISystemBackgroundView" at index 0 (the default fill:
// systemBackgroundColor in plain tables, clear in grouped ones), then
// backgroundView when set, then the content view of class
// "_UITableViewHeaderFooterContentView", which holds textLabel and
// detailTextLabel (made on first access).
//
// Layout: the label inset is the table's layout margin m (16 pt, 20 pt in
// tables at least 414 pt wide), doubled in inset-grouped tables so that the
// text lines up with the rows' text. Plain tables: textLabel bold 17 pt
// labelColor, centred vertically. Grouped tables: 13 pt secondaryLabelColor,
// a header's label 7 pt above its bottom edge, a footer's 7 pt below its top.
// detailTextLabel sits under textLabel, 13 pt secondaryLabelColor.
//
// Runtime-dispatched: "initWithReuseIdentifier:", "prepareForReuse",
// "layoutSubviews", "setBackgroundColor:" (UIView's), and the getters
// "contentView", "textLabel", "detailTextLabel", "backgroundView",
// "reuseIdentifier".

#include "platform/uikit/UITableViewCell.h"

/// "_UITableViewHeaderFooterContentView".
class UITableViewHeaderFooterContentView : public UIView {
    OBJC_CLASS(UITableViewHeaderFooterContentView)
public:
    UITableViewHeaderFooterContentView() = default;
};

class UITableViewHeaderFooterView : public UIView {
    OBJC_CLASS(UITableViewHeaderFooterView)
public:
    UITableViewHeaderFooterView() = default;

    /// A new view of `cls` sent "initWithReuseIdentifier:".
    static Strong<UITableViewHeaderFooterView> makeOfClass(Class cls, NSStringArg reuseIdentifier);
    static Strong<UITableViewHeaderFooterView> make(NSStringArg reuseIdentifier) { return makeOfClass(class_(), reuseIdentifier); }
    Strong<UITableViewHeaderFooterView> initWithReuseIdentifier(NSString* reuseIdentifier) {
        return objc::send<Strong<UITableViewHeaderFooterView>>(this, SEL_("initWithReuseIdentifier:"), reuseIdentifier);
    }

    NSString* reuseIdentifier() const { return objc::send<NSString*>(this, SEL_("reuseIdentifier")); }
    UIView* contentView() const { return objc::send<UIView*>(this, SEL_("contentView")); }
    UILabel* textLabel() const { return objc::send<UILabel*>(this, SEL_("textLabel")); }
    UILabel* detailTextLabel() const { return objc::send<UILabel*>(this, SEL_("detailTextLabel")); }
    UIView* backgroundView() const { return objc::send<UIView*>(this, SEL_("backgroundView")); }
    void setBackgroundView(UIView* v) { objc::send<void>(this, SEL_("setBackgroundView:"), v); }
    /// The "_UISystemBackgroundView" at index 0.
    UIView* systemBackgroundView() const { return m_systemBackground.get(); }
    void prepareForReuse() { objc::send<void>(this, SEL_("prepareForReuse")); }

    /// Set by the table before showing the view.
    void applyTableContext(LSTableStyleKind style, CGFloat margin, bool footer);
    LSTableStyleKind tableStyle() const { return m_tableStyle; }
    bool isFooter() const { return m_footer; }

private:
    friend struct UITableViewHeaderFooterViewImpl;

    // State behind the registered methods.
    Strong<NSString> m_reuseIdentifier;
    Strong<UIView> m_systemBackground;
    Strong<UIView> m_contentView;
    Strong<UIView> m_backgroundView;
    mutable Strong<UILabel> m_textLabel;
    mutable Strong<UILabel> m_detailTextLabel;
    LSTableStyleKind m_tableStyle = LSTableStyleKind::Plain;
    CGFloat m_margin = 16;
    bool m_footer = false;

    void updateFonts();
};
