/*
 * Implements the table cell: a view that stacks a system fill, optional background views, a
 * content view with labels and an image, an accessory and a separator. The Cell_ functions hold
 * the behaviour behind the registered selectors. State changes end in two places:
 * updateBackgrounds settles the fill, the order of the back layers and the highlighted look at
 * once, while layoutSubviews later computes frames. Both depend on the table's context (style,
 * margin, separator, corners), which applyTableContext stores before it triggers both. Labels and
 * the image view are made when first asked for, so layout reads the fields directly and copes with
 * null.
 */
#include "platform/uikit/UITableViewCell.h"

#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>
#include <cmath>

OBJC_CLASS_IMPL(UITableViewCellContentView, UIView) {}
// The runtime name starts with an underscore and so differs from the C++ name; a lookup by class
// name has to use the quoted form.
OBJC_CLASS_IMPL_NAMED(UITableViewCellSeparatorView, "_UITableViewCellSeparatorView", UIView) {}

struct UITableViewCellImpl {
    // Its body is the block after OBJC_CLASS_IMPL_WITH further down; being a member is what lets
    // that block name the Cell_ functions without qualification.
    static void UITableViewCell_setupClass(Class cls);

// Used by initWithStyle:reuseIdentifier:, which takes no frame; the cell keeps this size until
// someone sets its frame.
static constexpr CGRect kDefaultCellFrame{{0, 0}, {320, 44}};
static constexpr CGFloat kCornerRadius = 10;

// Height of one line, rounded up so that glyphs are not clipped: 20.3 becomes 21. A missing label
// counts as 0, which lets layoutSubviews do its sums without testing for null first.
static CGFloat lineHeightOf(UILabel* label) {
    UIFont* font = label ? label->font() : nullptr;
    return font ? std::ceil(font->lineHeight()) : 0;
}

// Width the text wants on a single line with no limit on space. Rounding up matters: a label even
// a fraction narrower than its text would truncate it.
static CGFloat naturalWidthOf(UILabel* label) {
    if (!label) return 0;
    return std::ceil(label->sizeThatFits(CGSize{CGFLOAT_MAX, CGFLOAT_MAX}).width);
}

// A label that exists may still have nothing to show: hidden, or with neither plain nor attributed
// text. The subtitle layout uses this to decide whether to reserve a second line.
static bool showsText(UILabel* label) {
    if (!label || label->isHidden()) return false;
    NSString* text = label->text();
    return (text && text->length() > 0) || label->attributedText();
}

static UIColor* defaultFill(LSTableStyleKind style) {
    return style == LSTableStyleKind::Plain ? UIColor::systemBackgroundColor()
                                            : UIColor::secondarySystemGroupedBackgroundColor();
}

static Strong<UILabel> makeLabel(Arg<UIFont> font, UIColor* color) {
    Strong<UILabel> label = UIView::make<UILabel>();
    label->setFont(font);
    label->setTextColor(color);
    // Without a background of its own the label lets the cell's fill, including the selection
    // grey, show through.
    label->setBackgroundColor(nullptr);
    return label;
}

/// Puts `view` at `index` among the subviews of `parent`, leaving it alone
/// when it is there already (a move would send the lifecycle calls again).
static void placeSubview(UIView* parent, UIView* view, NSInteger index) {
    const auto& subs = parent->subviews();
    // The index is checked against the size before the subscript, because the parent may have
    // fewer subviews than the wanted position.
    if (view->superview() == parent && index < static_cast<NSInteger>(subs.size()) && subs[index].get() == view) return;
    parent->insertSubview(view, index);
}

// --- registered methods

static Strong<UITableViewCell> Cell_initWithStyle(UITableViewCell* self, SEL, NSInteger style, NSString* reuseIdentifier) {
    // Must go to the superclass: this class's own initWithFrame: calls initWithStyle, so sending
    // it to self would recurse without end.
    Strong<UIView> base = objc::sendSuper<Strong<UIView>>(self, UITableViewCell::class_(), SEL_("initWithFrame:"),
                                                          kDefaultCellFrame);
    if (!base) return nullptr;
    self->m_style = static_cast<UITableViewCellStyle>(style);
    // Makes a string of the cell's own from the characters; a nil identifier stays nil, so the
    // cell has no reuse identifier.
    self->m_reuseIdentifier = reuseIdentifier ? NSString::make(reuseIdentifier->view()) : nullptr;
    CGRect bounds = self->bounds();

    // The order of the addSubview calls sets the initial stacking: fill at the back, content above
    // it, separator on top. The fill takes no touches, so it does not get in the way of hit
    // testing.
    self->m_systemBackground = UIView::makeOfClass(LSSystemBackgroundViewClass(), bounds);
    self->m_systemBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_systemBackground->setUserInteractionEnabled(false);
    self->addSubview(self->m_systemBackground);

    self->m_contentView = UIView::make<UITableViewCellContentView>(bounds);
    self->addSubview(self->m_contentView);

    self->m_separator = UIView::make<UITableViewCellSeparatorView>();
    self->m_separator->setUserInteractionEnabled(false);
    self->addSubview(self->m_separator);

    // Has to come after the system background exists, since updateBackgrounds skips the fill while
    // that field is null.
    self->updateBackgrounds();
    return Strong<UITableViewCell>(self);
}

// Builds a default-style cell without an identifier and only then applies the frame, so both
// initialisers produce the same set of subviews.
static Strong<UIView> Cell_initWithFrame(UITableViewCell* self, SEL, CGRect frame) {
    Strong<UITableViewCell> cell = self->initWithStyle(UITableViewCellStyleDefault, nullptr);
    if (!cell) return nullptr;
    cell->setFrame(frame);
    return cell;
}

static NSString* Cell_reuseIdentifier(UITableViewCell* self, SEL) { return self->m_reuseIdentifier.get(); }
static UIView* Cell_contentView(UITableViewCell* self, SEL) { return self->m_contentView.get(); }

// A getter with side effects: the first call creates the label, adds it to the content view and
// requests layout. Before initialisation there is no content view, and the answer is null. Value2
// gets a 12 pt blue, right-aligned label; the other styles get 17 pt in the label colour.
static UILabel* Cell_textLabel(UITableViewCell* self, SEL) {
    if (!self->m_textLabel && self->m_contentView) {
        CGFloat size = self->m_style == UITableViewCellStyleValue2 ? 12 : 17;
        UIColor* color = self->m_style == UITableViewCellStyleValue2 ? UIColor::systemBlueColor() : UIColor::labelColor();
        self->m_textLabel = makeLabel(UIFont::systemFontOfSize(size), color);
        if (self->m_style == UITableViewCellStyleValue2) self->m_textLabel->setTextAlignment(NSTextAlignmentRight);
        self->m_contentView->addSubview(self->m_textLabel);
        self->setNeedsLayout();
    }
    return self->m_textLabel.get();
}

static UILabel* Cell_detailTextLabel(UITableViewCell* self, SEL) {
    // The default style has no second label, so callers must expect null here.
    if (self->m_style == UITableViewCellStyleDefault) return nullptr;
    if (!self->m_detailTextLabel && self->m_contentView) {
        CGFloat size = 17;
        UIColor* color = UIColor::labelColor();
        switch (self->m_style) {
        case UITableViewCellStyleSubtitle: size = 12; break;
        case UITableViewCellStyleValue1: color = UIColor::secondaryLabelColor(); break;
        case UITableViewCellStyleValue2: size = 15; break;
        default: break;
        }
        self->m_detailTextLabel = makeLabel(UIFont::systemFontOfSize(size), color);
        if (self->m_style == UITableViewCellStyleValue1) self->m_detailTextLabel->setTextAlignment(NSTextAlignmentRight);
        self->m_contentView->addSubview(self->m_detailTextLabel);
        self->setNeedsLayout();
    }
    return self->m_detailTextLabel.get();
}

static UIImageView* Cell_imageView(UITableViewCell* self, SEL) {
    if (!self->m_imageView && self->m_contentView) {
        self->m_imageView = UIView::make<UIImageView>();
        // Index 0 keeps the image behind the labels, even when a label was created first.
        self->m_contentView->insertSubview(self->m_imageView, 0);
        self->setNeedsLayout();
    }
    return self->m_imageView.get();
}

static UIView* Cell_accessoryView(UITableViewCell* self, SEL) { return self->m_accessoryView.get(); }
static void Cell_setAccessoryView(UITableViewCell* self, SEL, UIView* view) {
    if (self->m_accessoryView == view) return;
    // The superview test leaves the old view alone if it has since been moved to another parent.
    if (self->m_accessoryView && self->m_accessoryView->superview() == self) self->m_accessoryView->removeFromSuperview();
    self->m_accessoryView = view;
    if (view) self->addSubview(view);
    // Runs after the field is assigned because it reads it: a custom view discards the image of
    // the accessory type, and clearing the custom view brings that image back if a type is still
    // set.
    self->updateAccessoryImage();
    self->setNeedsLayout();
}

static UIView* Cell_backgroundView(UITableViewCell* self, SEL) { return self->m_backgroundView.get(); }
static void Cell_setBackgroundView(UITableViewCell* self, SEL, UIView* view) {
    if (self->m_backgroundView == view) return;
    if (self->m_backgroundView && self->m_backgroundView->superview() == self) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = view;
    // Inserts the new view at its place above the system fill; adding it here with addSubview
    // would put it over the content.
    self->updateBackgrounds();
}

static UIView* Cell_selectedBackgroundView(UITableViewCell* self, SEL) { return self->m_selectedBackgroundView.get(); }
// Storing the view does not show it. updateBackgrounds puts it in the hierarchy only while the
// cell is lit, meaning highlighted or selected with a selection style other than none.
static void Cell_setSelectedBackgroundView(UITableViewCell* self, SEL, UIView* view) {
    if (self->m_selectedBackgroundView == view) return;
    if (self->m_selectedBackgroundView && self->m_selectedBackgroundView->superview() == self) {
        self->m_selectedBackgroundView->removeFromSuperview();
    }
    self->m_selectedBackgroundView = view;
    self->updateBackgrounds();
}

static void Cell_setBackgroundColor(UITableViewCell* self, SEL, UIColor* color) {
    objc::sendSuper<void>(self, UITableViewCell::class_(), SEL_("setBackgroundColor:"), color);
    // Once the cell has a colour of its own, the default fill steps aside so that colour shows.
    self->m_explicitBackgroundColor = true;
    // prepareForReuse leaves the flag set, so a reused cell keeps its own colour until another is
    // set.
    self->updateBackgrounds();
}

static bool Cell_isHighlighted(UITableViewCell* self, SEL) { return self->m_highlighted; }
// The new state shows at once, whatever the animated argument says. The one-argument form passes
// through here too, so the state and the look change together.
static void Cell_setHighlightedAnimated(UITableViewCell* self, SEL, bool highlighted, bool) {
    self->m_highlighted = highlighted;
    self->updateBackgrounds();
}
static void Cell_setHighlighted(UITableViewCell* self, SEL, bool highlighted) { self->setHighlighted(highlighted, false); }

static bool Cell_isSelected(UITableViewCell* self, SEL) { return self->m_selected; }
static void Cell_setSelectedAnimated(UITableViewCell* self, SEL, bool selected, bool) {
    self->m_selected = selected;
    self->updateBackgrounds();
}
static void Cell_setSelected(UITableViewCell* self, SEL, bool selected) { self->setSelected(selected, false); }

static bool Cell_isEditing(UITableViewCell* self, SEL) { return self->m_editing; }
static void Cell_setEditingAnimated(UITableViewCell* self, SEL, bool editing, bool) {
    if (self->m_editing == editing) return;
    self->m_editing = editing;
    self->setNeedsLayout();
}
static void Cell_setEditing(UITableViewCell* self, SEL, bool editing) { self->setEditing(editing, false); }

// Writes the fields directly instead of calling the setters, so overridden setters do not run and
// the backgrounds are refreshed once. Text, images, accessory and background views stay as they
// were; the data source has to overwrite them for the new row.
static void Cell_prepareForReuse(UITableViewCell* self, SEL) {
    // State that belongs to the row, not to the content the data source sets.
    self->m_highlighted = false;
    self->m_selected = false;
    self->m_editing = false;
    self->updateBackgrounds();
}

// Works from the outside in: the accessory fixes the content width, the image fixes where text
// starts, and the labels share what is left. The content view sits at the cell's origin, so x
// values mean the same in both coordinate systems.
static void Cell_layoutSubviews(UITableViewCell* self, SEL) {
    objc::sendSuper<void>(self, UITableViewCell::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    CGFloat W = b.size.width, H = b.size.height;
    CGFloat m = self->m_context.margin;

    if (self->m_systemBackground) self->m_systemBackground->setFrame(b);
    if (self->m_backgroundView) self->m_backgroundView->setFrame(b);
    // The selection view is a subview only while the cell is lit; otherwise updateBackgrounds sets
    // its frame when it inserts it.
    if (self->m_selectedBackgroundView && self->m_selectedBackgroundView->superview() == self) {
        self->m_selectedBackgroundView->setFrame(b);
    }

    UIView* accessory = self->currentAccessoryView();
    CGFloat contentWidth = W;
    if (accessory) {
        CGSize s = accessory->frame().size;
        // An image made for an accessory type takes the size of its picture. A custom accessory
        // view keeps the size of its frame, so its owner must size it beforehand.
        if (accessory == self->m_accessoryImageView.get()) {
            UIImage* image = self->m_accessoryImageView->image();
            if (image) s = image->size();
        }
        CGFloat ax = W - m - s.width;
        accessory->setFrame(CGRect{{ax, std::round((H - s.height) / 2)}, s});
        // Leaves 4 pt between content and accessory. With W = 320, m = 16 and a 10 pt wide
        // accessory, ax is 294 and the content is 290 wide. The clamp stops a narrow cell from
        // giving a negative width.
        contentWidth = std::max<CGFloat>(0, ax - 4);
    }
    if (self->m_contentView) self->m_contentView->setFrame(CGRect{{0, 0}, {contentWidth, H}});

    CGFloat indent = static_cast<CGFloat>(self->m_indentationLevel) * self->m_indentationWidth;
    CGFloat textX = m + indent;
    if (self->m_imageView) {
        UIImage* image = self->m_imageView->image();
        if (image && !self->m_imageView->isHidden()) {
            // The image is drawn at its own size, not scaled to the row: 60 pt high in a 44 pt row
            // gives y = -8 and sticks out on both sides. With m = 16, no indent and a width of 24,
            // the text starts at 16 + 24 + 16 = 56.
            CGSize s = image->size();
            self->m_imageView->setFrame(CGRect{{m + indent, std::round((H - s.height) / 2)}, s});
            textX = m + indent + s.width + m;
        } else {
            self->m_imageView->setFrame(CGRectZero);
        }
    }
    // With an accessory the content already ends short of it, so the margin is not taken off
    // again. For W = 320 and m = 16, right is 304 without an accessory and equals the content
    // width with one.
    CGFloat right = contentWidth - (accessory ? 0 : m);
    CGFloat avail = std::max<CGFloat>(0, right - textX);

    UILabel* text = self->m_textLabel.get();
    UILabel* detail = self->m_detailTextLabel.get();
    CGFloat th = lineHeightOf(text), dh = lineHeightOf(detail);
    switch (self->m_style) {
    case UITableViewCellStyleDefault:
        if (text) text->setFrame(CGRect{{textX, std::round((H - th) / 2)}, {avail, th}});
        break;
    // Centres the two lines as one block. With H = 44 and line heights 21 and 15, the title starts
    // at 4 and the detail at 25. When the detail has nothing to show it gets height 0 and the
    // title is centred alone, at y = 12.
    case UITableViewCellStyleSubtitle: {
        bool hasDetail = showsText(detail);
        CGFloat block = th + (hasDetail ? dh : 0);
        CGFloat y = std::round((H - block) / 2);
        if (text) text->setFrame(CGRect{{textX, y}, {avail, th}});
        if (detail) detail->setFrame(CGRect{{textX, y + th}, {avail, hasDetail ? dh : 0}});
        break;
    }
    // The title takes its natural width first and the detail gets the rest, less an 8 pt gap,
    // ending at the right edge. With textX = 16, avail = 288, a 100 pt title and a detail wanting
    // 200, room is 180, so the detail runs from 124 to 304. An empty title needs no gap.
    case UITableViewCellStyleValue1: {
        CGFloat tw = text ? std::min(avail, naturalWidthOf(text)) : 0;
        if (text) text->setFrame(CGRect{{textX, std::round((H - th) / 2)}, {tw, th}});
        CGFloat room = std::max<CGFloat>(0, avail - tw - (tw > 0 ? 8 : 0));
        CGFloat dw = detail ? std::min(room, naturalWidthOf(detail)) : 0;
        if (detail) detail->setFrame(CGRect{{right - dw, std::round((H - dh) / 2)}, {dw, dh}});
        break;
    }
    // Fixed columns: 80 pt for the title, then a 6 pt gap. With m = 16 and no indent the title
    // covers 16 to 96 and the detail starts at 102.
    case UITableViewCellStyleValue2: {
        if (text) text->setFrame(CGRect{{m + indent, std::round((H - th) / 2)}, {80, th}});
        CGFloat dx = m + indent + 86;
        if (detail) detail->setFrame(CGRect{{dx, std::round((H - dh) / 2)}, {std::max<CGFloat>(0, right - dx), dh}});
        break;
    }
    }

    if (self->m_separator) {
        const UIEdgeInsets& inset = self->m_context.separatorInset;
        // One physical pixel: at scale 3 this is a third of a point. The line sits inside the
        // bottom edge, so clipping the cell to its bounds does not cut it off.
        CGFloat hairline = 1.0 / UIScreen::mainScreen()->scale();
        self->m_separator->setFrame(CGRect{{inset.left, H - hairline},
                                           {std::max<CGFloat>(0, W - inset.left - inset.right), hairline}});
        self->m_separator->setBackgroundColor(self->m_context.separatorColor ? self->m_context.separatorColor.get()
                                                                            : UIColor::separatorColor());
        self->m_separator->setHidden(!self->m_context.separatorVisible);
        // Repeated on each layout because subviews added later, such as an accessory, would
        // otherwise lie above the line.
        self->bringSubviewToFront(self->m_separator);
    }
}

};

// Binds each selector to its function; the parameters after SEL must follow the selector's colons
// in number and order. Code that sends these selectors or replaces their methods relies on the
// exact strings.
OBJC_CLASS_IMPL_WITH(UITableViewCell, UIView, UITableViewCellImpl) {
    objc::class_addMethod(cls, SEL_("initWithStyle:reuseIdentifier:"), &Cell_initWithStyle);
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Cell_initWithFrame);
    objc::class_addMethod(cls, SEL_("reuseIdentifier"), &Cell_reuseIdentifier);
    objc::class_addMethod(cls, SEL_("contentView"), &Cell_contentView);
    objc::class_addMethod(cls, SEL_("textLabel"), &Cell_textLabel);
    objc::class_addMethod(cls, SEL_("detailTextLabel"), &Cell_detailTextLabel);
    objc::class_addMethod(cls, SEL_("imageView"), &Cell_imageView);
    objc::class_addMethod(cls, SEL_("accessoryView"), &Cell_accessoryView);
    objc::class_addMethod(cls, SEL_("setAccessoryView:"), &Cell_setAccessoryView);
    objc::class_addMethod(cls, SEL_("backgroundView"), &Cell_backgroundView);
    objc::class_addMethod(cls, SEL_("setBackgroundView:"), &Cell_setBackgroundView);
    objc::class_addMethod(cls, SEL_("selectedBackgroundView"), &Cell_selectedBackgroundView);
    objc::class_addMethod(cls, SEL_("setSelectedBackgroundView:"), &Cell_setSelectedBackgroundView);
    objc::class_addMethod(cls, SEL_("setBackgroundColor:"), &Cell_setBackgroundColor);
    objc::class_addMethod(cls, SEL_("isHighlighted"), &Cell_isHighlighted);
    objc::class_addMethod(cls, SEL_("setHighlighted:"), &Cell_setHighlighted);
    objc::class_addMethod(cls, SEL_("setHighlighted:animated:"), &Cell_setHighlightedAnimated);
    objc::class_addMethod(cls, SEL_("isSelected"), &Cell_isSelected);
    objc::class_addMethod(cls, SEL_("setSelected:"), &Cell_setSelected);
    objc::class_addMethod(cls, SEL_("setSelected:animated:"), &Cell_setSelectedAnimated);
    objc::class_addMethod(cls, SEL_("isEditing"), &Cell_isEditing);
    objc::class_addMethod(cls, SEL_("setEditing:"), &Cell_setEditing);
    objc::class_addMethod(cls, SEL_("setEditing:animated:"), &Cell_setEditingAnimated);
    objc::class_addMethod(cls, SEL_("prepareForReuse"), &Cell_prepareForReuse);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Cell_layoutSubviews);
    // Makes these fields reachable by instance variable name through the runtime, so the quoted
    // names are part of the interface and must survive a renaming of the C++ members.
    objc::class_addIvar(cls, "_contentView", &UITableViewCell::m_contentView);
    objc::class_addIvar(cls, "_reuseIdentifier", &UITableViewCell::m_reuseIdentifier);
    objc::class_addIvar(cls, "_backgroundView", &UITableViewCell::m_backgroundView);
    objc::class_addIvar(cls, "_selectedBackgroundView", &UITableViewCell::m_selectedBackgroundView);
    objc::class_addIvar(cls, "_accessoryView", &UITableViewCell::m_accessoryView);
}

// A null class means UITableViewCell itself. An instance that is not a cell gives null instead of
// being initialised, so callers must check the result. A nil identifier stays nil and is not
// turned into an empty string.
Strong<UITableViewCell> UITableViewCell::makeOfClass(Class cls, UITableViewCellStyle style, NSStringArg reuseIdentifier) {
    Strong<NSObject> obj = objc::class_createInstance(cls ? cls : class_());
    auto* cell = dynamic_cast<UITableViewCell*>(obj.get());
    if (!cell) return nullptr;
    Strong<NSString> identifier = reuseIdentifier.isNil() ? nullptr : NSString::make(reuseIdentifier.view());
    return cell->initWithStyle(style, identifier.get());
}

// While a custom accessory view is set, the type is only remembered; its image appears once that
// view is cleared.
void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType t) {
    if (m_accessoryType == t) return;
    m_accessoryType = t;
    updateAccessoryImage();
    setNeedsLayout();
}

// Decides precedence for the layout: a custom view wins over the image of the type. Null means no
// accessory, and the content then spans the full width.
UIView* UITableViewCell::currentAccessoryView() const {
    if (m_accessoryView) return m_accessoryView.get();
    if (m_accessoryType != UITableViewCellAccessoryNone && m_accessoryImageView) return m_accessoryImageView.get();
    return nullptr;
}

// Brings the image view in line with the accessory type. It is dropped when a custom view takes
// over or the type is none, and otherwise reused, so a change from chevron to check mark only
// swaps picture and tint.
void UITableViewCell::updateAccessoryImage() {
    if (m_accessoryView || m_accessoryType == UITableViewCellAccessoryNone) {
        if (m_accessoryImageView) {
            m_accessoryImageView->removeFromSuperview();
            m_accessoryImageView = nullptr;
        }
        return;
    }
    const char* symbol = "chevron.right";
    CGFloat pointSize = 14;
    UIColor* tint = UIColor::tertiaryLabelColor();
    switch (m_accessoryType) {
    case UITableViewCellAccessoryCheckmark: symbol = "checkmark"; pointSize = 17; tint = nullptr; break;
    case UITableViewCellAccessoryDetailButton:
    case UITableViewCellAccessoryDetailDisclosureButton: symbol = "info.circle"; pointSize = 20; tint = nullptr; break;
    // The remaining types keep the values set above: a small grey chevron.
    default: break;
    }
    auto config = UIImageSymbolConfiguration::configurationWithPointSize(pointSize, UIImageSymbolWeightSemibold);
    Strong<UIImage> image = UIImage::systemImageNamed(symbol, config.get());
    // A symbol that cannot be loaded is replaced by the chevron at the same point size, so the
    // accessory does not silently vanish.
    if (!image) image = UIImage::systemImageNamed("chevron.right", config.get());
    if (!m_accessoryImageView) {
        m_accessoryImageView = UIView::make<UIImageView>();
        m_accessoryImageView->setUserInteractionEnabled(false);
        addSubview(m_accessoryImageView);
    }
    m_accessoryImageView->setImage(image.get());
    // A check mark and the detail buttons take the cell's tint; the chevron is grey.
    m_accessoryImageView->setTintColor(tint);
    if (image) m_accessoryImageView->setFrame(CGRect{{0, 0}, image->size()});
}

// Takes over what the table decides for the row. The context is stored first because
// updateBackgrounds reads its style and the later layout reads its margin and separator settings.
void UITableViewCell::applyTableContext(const TableContext& context) {
    m_context = context;
    CALayer* l = layer();
    if (context.roundedCorners) {
        l->setCornerRadius(UITableViewCellImpl::kCornerRadius);
        l->setMaskedCorners(context.roundedCorners);
        // The backgrounds are subviews that fill the bounds, so without clipping their square
        // corners would cover the rounding.
        l->setMasksToBounds(true);
    } else if (context.style == LSTableStyleKind::InsetGrouped) {
        l->setCornerRadius(0);
        l->setMaskedCorners(kCALayerAllCorners);
        l->setMasksToBounds(false);
    }
    updateBackgrounds();
    setNeedsLayout();
}

// Brings fill, back layers and highlighted look in line with the current state; callers change
// their fields first. It sets frames itself because several callers, such as the highlight
// setters, do not request layout.
void UITableViewCell::updateBackgrounds() {
    // With selection style none the flags are still kept and reported; only the look stays unlit.
    bool lit = (m_highlighted || m_selected) && m_selectionStyle != UITableViewCellSelectionStyleNone;
    CGRect b = bounds();
    if (m_systemBackground) {
        UIColor* fill = m_explicitBackgroundColor ? UIColor::clearColor() : UITableViewCellImpl::defaultFill(m_context.style);
        // The selection grey wins even over a colour of the cell's own, but gives way to a custom
        // selection view, which then provides the look.
        if (lit && !m_selectedBackgroundView) fill = UIColor::systemGray4Color();
        m_systemBackground->setBackgroundColor(fill);
        UITableViewCellImpl::placeSubview(this, m_systemBackground, 0);
    }
    // Order above the system background: background view, then the selection view.
    NSInteger index = 1;
    if (m_backgroundView) {
        m_backgroundView->setFrame(b);
        UITableViewCellImpl::placeSubview(this, m_backgroundView, index++);
    }
    if (m_selectedBackgroundView) {
        if (lit) {
            m_selectedBackgroundView->setFrame(b);
            UITableViewCellImpl::placeSubview(this, m_selectedBackgroundView, index++);
        } else if (m_selectedBackgroundView->superview() == this) {
            m_selectedBackgroundView->removeFromSuperview();
        }
    }
    // Passes the state on so that labels and image can switch to their highlighted variants; those
    // not yet created are skipped.
    if (m_textLabel) m_textLabel->setHighlighted(lit);
    if (m_detailTextLabel) m_detailTextLabel->setHighlighted(lit);
    if (m_imageView) m_imageView->setHighlighted(lit);
}

// Out of line: UIImageView is only declared in the header.
UIImageView* UITableViewCell::imageView() const { return objc::send<UIImageView*>(this, SEL_("imageView")); }
