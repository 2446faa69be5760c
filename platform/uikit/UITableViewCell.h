#pragma once
// UITableViewCell: a row of a table.
//
// Subviews, as UIKit builds them (the class names are what hooks look for):
//   index 0  "_UISystemBackgroundView"  the default fill; systemBackgroundColor
//            in plain tables, secondarySystemGroupedBackgroundColor in grouped
//            ones; clear once the cell's backgroundColor has been set (the
//            cell's own colour shows then); systemGray4Color while the cell
//            is highlighted or selected without a selectedBackgroundView.
//   then     backgroundView (when set), selectedBackgroundView (only while
//            highlighted or selected, and the selection style is not none)
//   then     contentView, class "UITableViewCellContentView"; textLabel,
//            detailTextLabel and imageView live in it, made on first access
//   then     the accessory (accessoryView, or an image view for the
//            accessory type) and the separator, class
//            "_UITableViewCellSeparatorView": a hairline of 1/3 pt at the
//            bottom, inset by the table's separatorInset, hidden when the
//            table has no separators and under the last row of a grouped
//            section.
// backgroundView and selectedBackgroundView are nil until set.
//
// Layout (layoutSubviews), with m the layout margin (16 pt, or 20 pt when
// the table is at least 414 pt wide; the table tells its cells), W × H the
// bounds:
// - Accessory: its size (an accessory type is its image's size), right edge
//   at W − m, centred vertically. The content view is (0, 0, W, H) without
//   an accessory and (0, 0, accessory x − 4, H) with one.
// - imageView (when it has an image): (m, (H − h) / 2) at the image's size;
//   the text then starts at m + image width + m, else at m.
// - Labels are one line of their font's line height, centred vertically
//   (text and detail together as one block in the subtitle style); the
//   right margin inside the content view is m without an accessory, 0
//   with one.
//   default   textLabel 17 pt, to the right margin.
//   subtitle  textLabel 17 pt over detailTextLabel 12 pt, both to the right margin.
//   value1    textLabel 17 pt at its natural width; detailTextLabel 17 pt
//             secondaryLabelColor, right aligned, ending at the right margin.
//   value2    textLabel 12 pt, right aligned in a column of 80 pt from m;
//             detailTextLabel 15 pt from m + 86.
// - Inset-grouped tables round their sections: the first row gets
//   cornerRadius 10 on its top corners, the last on its bottom corners, a
//   single row on all four; the layer clips then (the table sets it).
//
// Runtime-dispatched (hooks replace them): "initWithStyle:reuseIdentifier:"
// (style as NSInteger), "prepareForReuse", "layoutSubviews",
// "setBackgroundColor:", "setHighlighted:", "setHighlighted:animated:",
// "setSelected:", "setSelected:animated:", "setEditing:animated:",
// "didMoveToSuperview" (UIView's), "setFrame:" (UIView's), and the getters
// "contentView", "textLabel", "detailTextLabel", "imageView",
// "reuseIdentifier", "accessoryView", "backgroundView",
// "selectedBackgroundView", "isHighlighted", "isSelected".

#include "platform/uikit/UIKitPrivateViews.h"
#include "platform/uikit/UIView.h"

class UILabel;
class UIImageView;
class UITableView;

enum UITableViewCellStyle : NSInteger {
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};

enum UITableViewCellAccessoryType : NSInteger {
    UITableViewCellAccessoryNone = 0,
    UITableViewCellAccessoryDisclosureIndicator = 1,
    UITableViewCellAccessoryDetailDisclosureButton = 2,
    UITableViewCellAccessoryCheckmark = 3,
    UITableViewCellAccessoryDetailButton = 4,
};

enum UITableViewCellSelectionStyle : NSInteger {
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
    UITableViewCellSelectionStyleDefault = 3,
};

enum UITableViewCellEditingStyle : NSInteger {
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};

/// "UITableViewCellContentView".
class UITableViewCellContentView : public UIView {
    OBJC_CLASS(UITableViewCellContentView)
public:
    UITableViewCellContentView() = default;
};

/// "_UITableViewCellSeparatorView".
class UITableViewCellSeparatorView : public UIView {
    OBJC_CLASS(UITableViewCellSeparatorView)
public:
    UITableViewCellSeparatorView() = default;
};

/// The layout margin of rows and headers in a table of this width.
inline CGFloat LSTableLayoutMargin(CGFloat tableWidth) { return tableWidth >= 414 ? 20 : 16; }

/// The styles a table gives its cells and header views.
enum class LSTableStyleKind { Plain, Grouped, InsetGrouped };

class UITableViewCell : public UIView {
    OBJC_CLASS(UITableViewCell)
public:
    UITableViewCell() = default;

    /// A new cell of `cls` (UITableViewCell or a subclass) sent
    /// "initWithStyle:reuseIdentifier:".
    static Strong<UITableViewCell> makeOfClass(Class cls, UITableViewCellStyle style, NSStringArg reuseIdentifier);
    static Strong<UITableViewCell> make(UITableViewCellStyle style, NSStringArg reuseIdentifier) {
        return makeOfClass(class_(), style, reuseIdentifier);
    }
    Strong<UITableViewCell> initWithStyle(UITableViewCellStyle style, NSString* reuseIdentifier) {
        return objc::send<Strong<UITableViewCell>>(this, SEL_("initWithStyle:reuseIdentifier:"),
                                                   static_cast<NSInteger>(style), reuseIdentifier);
    }

    UITableViewCellStyle style() const { return m_style; }
    NSString* reuseIdentifier() const { return objc::send<NSString*>(this, SEL_("reuseIdentifier")); }

    UIView* contentView() const { return objc::send<UIView*>(this, SEL_("contentView")); }
    /// Made on first access and added to the content view.
    UILabel* textLabel() const { return objc::send<UILabel*>(this, SEL_("textLabel")); }
    /// Nil in the default style; otherwise made on first access.
    UILabel* detailTextLabel() const { return objc::send<UILabel*>(this, SEL_("detailTextLabel")); }
    /// Made on first access and added to the content view.
    UIImageView* imageView() const;

    UITableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(UITableViewCellAccessoryType t);
    /// Replaces the accessory type's image while set.
    UIView* accessoryView() const { return objc::send<UIView*>(this, SEL_("accessoryView")); }
    void setAccessoryView(UIView* v) { objc::send<void>(this, SEL_("setAccessoryView:"), v); }
    /// The view showing the accessory now (accessoryView or the type's image view), or null.
    UIView* currentAccessoryView() const;

    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle s) { m_selectionStyle = s; }
    UITableViewCellEditingStyle editingStyle() const { return m_editingStyle; }

    UIView* backgroundView() const { return objc::send<UIView*>(this, SEL_("backgroundView")); }
    void setBackgroundView(UIView* v) { objc::send<void>(this, SEL_("setBackgroundView:"), v); }
    UIView* selectedBackgroundView() const { return objc::send<UIView*>(this, SEL_("selectedBackgroundView")); }
    void setSelectedBackgroundView(UIView* v) { objc::send<void>(this, SEL_("setSelectedBackgroundView:"), v); }
    /// The "_UISystemBackgroundView" at index 0.
    UIView* systemBackgroundView() const { return m_systemBackground.get(); }
    /// The "_UITableViewCellSeparatorView".
    UIView* separatorView() const { return m_separator.get(); }

    bool isHighlighted() const { return objc::send<bool>(this, SEL_("isHighlighted")); }
    void setHighlighted(bool h) { objc::send<void>(this, SEL_("setHighlighted:"), h); }
    void setHighlighted(bool h, bool animated) { objc::send<void>(this, SEL_("setHighlighted:animated:"), h, animated); }
    bool isSelected() const { return objc::send<bool>(this, SEL_("isSelected")); }
    void setSelected(bool s) { objc::send<void>(this, SEL_("setSelected:"), s); }
    void setSelected(bool s, bool animated) { objc::send<void>(this, SEL_("setSelected:animated:"), s, animated); }
    bool isEditing() const { return m_editing; }
    void setEditing(bool e, bool animated) { objc::send<void>(this, SEL_("setEditing:animated:"), e, animated); }

    NSInteger indentationLevel() const { return m_indentationLevel; }
    void setIndentationLevel(NSInteger l) { m_indentationLevel = l; setNeedsLayout(); }
    /// 10 until set.
    CGFloat indentationWidth() const { return m_indentationWidth; }
    void setIndentationWidth(CGFloat w) { m_indentationWidth = w; setNeedsLayout(); }

    /// Resets state for the next row; the table sends it when the cell is dequeued.
    void prepareForReuse() { objc::send<void>(this, SEL_("prepareForReuse")); }

    // What the table tells a cell before showing it.
    struct TableContext {
        LSTableStyleKind style = LSTableStyleKind::Plain;
        CGFloat margin = 16;
        bool separatorVisible = true;
        UIEdgeInsets separatorInset{0, 16, 0, 0};
        Strong<UIColor> separatorColor;
        /// Corners rounded by an inset-grouped table (kCALayer… bits), 0 for none.
        NSUInteger roundedCorners = 0;
    };
    void applyTableContext(const TableContext& context);
    const TableContext& tableContext() const { return m_context; }

private:
    friend struct UITableViewCellImpl;

    // State behind the registered methods.
    UITableViewCellStyle m_style = UITableViewCellStyleDefault;
    Strong<NSString> m_reuseIdentifier;
    Strong<UIView> m_systemBackground;
    Strong<UIView> m_contentView;
    Strong<UIView> m_separator;
    mutable Strong<UILabel> m_textLabel;
    mutable Strong<UILabel> m_detailTextLabel;
    mutable Strong<UIImageView> m_imageView;
    Strong<UIView> m_backgroundView;
    Strong<UIView> m_selectedBackgroundView;
    Strong<UIView> m_accessoryView;
    Strong<UIImageView> m_accessoryImageView;
    UITableViewCellAccessoryType m_accessoryType = UITableViewCellAccessoryNone;
    UITableViewCellSelectionStyle m_selectionStyle = UITableViewCellSelectionStyleDefault;
    UITableViewCellEditingStyle m_editingStyle = UITableViewCellEditingStyleDelete;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_editing = false;
    bool m_explicitBackgroundColor = false;
    NSInteger m_indentationLevel = 0;
    CGFloat m_indentationWidth = 10;
    TableContext m_context;

    /// Puts the system background, background views and the highlight state on screen.
    void updateBackgrounds();
    void updateAccessoryImage();
};
