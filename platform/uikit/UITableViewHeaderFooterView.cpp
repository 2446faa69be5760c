/*
 * Supplies the method bodies that the header's inline wrappers reach by selector, as static
 * functions registered on the runtime class. The initialiser builds the fill and content views,
 * and the labels join the content view only when first asked for. The table's style, margin and
 * footer flag arrive through applyTableContext, which stores them; updateFonts and layoutSubviews
 * then work from that stored state. A label may be made before or after the context is applied, so
 * both paths restyle the labels and request layout.
 */
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

#include <cmath>

OBJC_CLASS_IMPL_NAMED(UITableViewHeaderFooterContentView, "_UITableViewHeaderFooterContentView", UIView) {}

// The class befriends this struct, which is what lets the static functions below use its private
// fields directly.
struct UITableViewHeaderFooterViewImpl {
    static void UITableViewHeaderFooterView_setupClass(Class cls);

static constexpr CGFloat kGroupedLabelGap = 7;

// Rounds up, so a 15.6 pt line gets a 16 pt box. A missing label or font gives 0, which lets
// layoutSubviews add both heights without testing for either label.
static CGFloat lineHeightOf(UILabel* label) {
    UIFont* font = label ? label->font() : nullptr;
    return font ? std::ceil(font->lineHeight()) : 0;
}

static Strong<UITableViewHeaderFooterView> HF_initWithReuseIdentifier(UITableViewHeaderFooterView* self, SEL,
                                                               NSString* reuseIdentifier) {
    // This must go to super: the class's own "initWithFrame:" calls this initialiser, so sending
    // it to self would recurse without end. The 320 by 28 frame holds until someone sets another.
    Strong<UIView> base = objc::sendSuper<Strong<UIView>>(self, UITableViewHeaderFooterView::class_(),
                                                          SEL_("initWithFrame:"), CGRect{{0, 0}, {320, 28}});
    if (!base) return nullptr;
    // Builds a new string from the characters instead of keeping the argument; nil stays null.
    self->m_reuseIdentifier = reuseIdentifier ? NSString::make(reuseIdentifier->view()) : nullptr;
    CGRect b = self->bounds();
    self->m_systemBackground = UIView::makeOfClass(LSSystemBackgroundViewClass(), b);
    self->m_systemBackground->setUserInteractionEnabled(false);
    self->m_systemBackground->setBackgroundColor(UIColor::systemBackgroundColor());
    // Added before the content view so that it sits at index 0. setBackgroundView counts on that
    // when it inserts at index 1.
    self->addSubview(self->m_systemBackground);
    self->m_contentView = UIView::make<UITableViewHeaderFooterContentView>(b);
    self->addSubview(self->m_contentView);
    return Strong<UITableViewHeaderFooterView>(self);
}

static Strong<UIView> HF_initWithFrame(UITableViewHeaderFooterView* self, SEL, CGRect frame) {
    // Goes through the selector, so a subclass override of "initWithReuseIdentifier:" runs for
    // views made this way too. The requested frame then replaces the initial one.
    Strong<UITableViewHeaderFooterView> view = self->initWithReuseIdentifier(nullptr);
    if (!view) return nullptr;
    view->setFrame(frame);
    return view;
}

static NSString* HF_reuseIdentifier(UITableViewHeaderFooterView* self, SEL) { return self->m_reuseIdentifier.get(); }
static UIView* HF_contentView(UITableViewHeaderFooterView* self, SEL) { return self->m_contentView.get(); }

static UILabel* HF_textLabel(UITableViewHeaderFooterView* self, SEL) {
    // Without a content view, before initialisation has built it, the getter returns null and
    // creates nothing.
    if (!self->m_textLabel && self->m_contentView) {
        self->m_textLabel = UIView::make<UILabel>();
        self->m_contentView->addSubview(self->m_textLabel);
        // A new label needs this call because applyTableContext may already have run, and it won't
        // restyle again until a value changes.
        self->updateFonts();
        self->setNeedsLayout();
    }
    return self->m_textLabel.get();
}

static UILabel* HF_detailTextLabel(UITableViewHeaderFooterView* self, SEL) {
    // Reading the property is enough to create the label, and from then on layoutSubviews reserves
    // a line for it whether or not it has text.
    if (!self->m_detailTextLabel && self->m_contentView) {
        self->m_detailTextLabel = UIView::make<UILabel>();
        self->m_contentView->addSubview(self->m_detailTextLabel);
        self->updateFonts();
        self->setNeedsLayout();
    }
    return self->m_detailTextLabel.get();
}

static UIView* HF_backgroundView(UITableViewHeaderFooterView* self, SEL) { return self->m_backgroundView.get(); }
static void HF_setBackgroundView(UITableViewHeaderFooterView* self, SEL, UIView* view) {
    if (self->m_backgroundView == view) return;
    // The superview test leaves the old view alone if it has since been moved to another parent.
    if (self->m_backgroundView && self->m_backgroundView->superview() == self) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = view;
    if (view) {
        view->setFrame(self->bounds());
        // Index 1 puts the view above the system fill and below the content view.
        self->insertSubview(view, self->m_systemBackground ? 1 : 0);
    }
}

// Does nothing by default: label text, background view and table context carry over to the next
// use unless a subclass override or the caller replaces them.
static void HF_prepareForReuse(UITableViewHeaderFooterView*, SEL) {}

static void HF_layoutSubviews(UITableViewHeaderFooterView* self, SEL) {
    objc::sendSuper<void>(self, UITableViewHeaderFooterView::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    if (self->m_systemBackground) self->m_systemBackground->setFrame(b);
    if (self->m_backgroundView) self->m_backgroundView->setFrame(b);
    if (self->m_contentView) self->m_contentView->setFrame(b);
    CGFloat inset = self->m_tableStyle == LSTableStyleKind::InsetGrouped ? 2 * self->m_margin : self->m_margin;
    // With bounds 320 wide and a margin of 16, inset-grouped gives inset 32 and width 256, other
    // styles 16 and 288. The clamp keeps very narrow views from producing a negative width.
    CGFloat width = std::max<CGFloat>(0, b.size.width - 2 * inset);
    CGFloat H = b.size.height;
    UILabel* text = self->m_textLabel.get();
    UILabel* detail = self->m_detailTextLabel.get();
    CGFloat th = lineHeightOf(text), dh = lineHeightOf(detail);
    CGFloat block = th + dh;
    CGFloat y = 0;
    // Both lines are placed as one block. A plain view 28 high with a 21 pt block starts at
    // round(3.5) = 4; a grouped header 40 high with a 16 pt block starts at 17 and ends at 33, 7
    // above the bottom. A plain block taller than the view gets a negative y and overhangs both
    // edges.
    if (self->m_tableStyle == LSTableStyleKind::Plain) y = std::round((H - block) / 2);
    else if (self->m_footer) y = kGroupedLabelGap;
    else y = H - block - kGroupedLabelGap;
    if (text) text->setFrame(CGRect{{inset, y}, {width, th}});
    // Without a text label th is 0, so the detail label moves up into the first line's place.
    if (detail) detail->setFrame(CGRect{{inset, y + th}, {width, dh}});
}

};

OBJC_CLASS_IMPL_WITH(UITableViewHeaderFooterView, UIView, UITableViewHeaderFooterViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithReuseIdentifier:"), &HF_initWithReuseIdentifier);
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &HF_initWithFrame);
    objc::class_addMethod(cls, SEL_("reuseIdentifier"), &HF_reuseIdentifier);
    objc::class_addMethod(cls, SEL_("contentView"), &HF_contentView);
    objc::class_addMethod(cls, SEL_("textLabel"), &HF_textLabel);
    objc::class_addMethod(cls, SEL_("detailTextLabel"), &HF_detailTextLabel);
    objc::class_addMethod(cls, SEL_("backgroundView"), &HF_backgroundView);
    objc::class_addMethod(cls, SEL_("setBackgroundView:"), &HF_setBackgroundView);
    objc::class_addMethod(cls, SEL_("prepareForReuse"), &HF_prepareForReuse);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &HF_layoutSubviews);
    objc::class_addIvar(cls, "_contentView", &UITableViewHeaderFooterView::m_contentView);
    objc::class_addIvar(cls, "_backgroundView", &UITableViewHeaderFooterView::m_backgroundView);
    objc::class_addIvar(cls, "_reuseIdentifier", &UITableViewHeaderFooterView::m_reuseIdentifier);
}

Strong<UITableViewHeaderFooterView> UITableViewHeaderFooterView::makeOfClass(Class cls, NSStringArg reuseIdentifier) {
    Strong<NSObject> obj = objc::class_createInstance(cls ? cls : class_());
    // A class that doesn't derive from this view fails the cast, and the caller gets null.
    // Meanwhile obj keeps the instance alive until the initialiser has returned its own reference.
    auto* view = dynamic_cast<UITableViewHeaderFooterView*>(obj.get());
    if (!view) return nullptr;
    // Keeps a nil identifier distinct from an empty one.
    Strong<NSString> identifier = reuseIdentifier.isNil() ? nullptr : NSString::make(reuseIdentifier.view());
    return view->initWithReuseIdentifier(identifier.get());
}

void UITableViewHeaderFooterView::applyTableContext(LSTableStyleKind style, CGFloat margin, bool footer) {
    // Compared before the fields are overwritten. A first call that matches the defaults skips the
    // restyle, which is fine because labels are styled when they are made.
    bool changed = style != m_tableStyle || margin != m_margin || footer != m_footer;
    m_tableStyle = style;
    m_margin = margin;
    m_footer = footer;
    if (m_systemBackground) {
        // Set on every call, changed or not, so a colour put directly on the system background
        // lasts only until the next call.
        m_systemBackground->setBackgroundColor(style == LSTableStyleKind::Plain ? UIColor::systemBackgroundColor()
                                                                               : UIColor::clearColor());
    }
    if (changed) {
        updateFonts();
        setNeedsLayout();
    }
}

// Styles whichever labels exist at the moment. It overwrites font and text colour, so custom
// values last only until the next call.
void UITableViewHeaderFooterView::updateFonts() {
    bool plain = m_tableStyle == LSTableStyleKind::Plain;
    if (m_textLabel) {
        m_textLabel->setFont(plain ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(13));
        m_textLabel->setTextColor(plain ? UIColor::labelColor() : UIColor::secondaryLabelColor());
    }
    if (m_detailTextLabel) {
        m_detailTextLabel->setFont(UIFont::systemFontOfSize(13));
        m_detailTextLabel->setTextColor(UIColor::secondaryLabelColor());
    }
}
