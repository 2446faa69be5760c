/*
 * Implements a text field on an Objective-C style runtime: the Field_ functions are registered
 * under selectors near the end, and the remaining UITextField members follow. Text, selection,
 * editing flag and view modes live in the field's members. The setters for text, font, colour,
 * alignment, border and side views store the value and call updateDisplay, which carries it into
 * the labels, border, side views and clear button and asks for layout; layoutSubviews then places
 * them through the rect methods. Typing, insertion and backspace pass through replaceWithDelegate,
 * which asks the delegate before it changes the text and reports the change afterwards. Clearing
 * and setText: write the text directly.
 */
#include "platform/uikit/UITextField.h"

#include "platform/foundation/NSNotification.h"
#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>

// Holds the method implementations as static members, which lets the registration bodies below
// name them without qualification.
struct UITextFieldImpl {
    static void UITextFieldLabel_setupClass(Class cls);
    static void LSTextFieldBackgroundView_setupClass(Class cls);
    static void LSTextFieldClearButton_setupClass(Class cls);
    static void UITextField_setupClass(Class cls);

static constexpr CGFloat kRoundedRectPadding = 7;
static constexpr CGFloat kClearButtonSide = 19;
static constexpr CGFloat kClearButtonMargin = 6;

// Made once and leaked, so the plain pointer handed out stays valid for the life of the process.
static UIFont* defaultFieldFont() {
    static UIFont* s_font = UIFont::systemFontOfSize(17).leak();
    return s_font;
}

// Puts an optional yes/no question to the delegate. The callers here pass true as fallback, so a
// field with no delegate, or one that lacks the method, may begin, end, clear and return. The
// strong reference keeps the delegate alive through the call, even if it detaches itself while
// answering.
static bool askDelegate(UITextField* self, SEL sel, bool fallback) {
    Strong<NSObject> d = self->currentDelegate();
    if (!uikit::responds(d.get(), sel)) return fallback;
    return objc::send<bool>(d.get(), sel, static_cast<NSObject*>(self));
}

static void tellDelegate(UITextField* self, SEL sel) {
    Strong<NSObject> d = self->currentDelegate();
    if (uikit::responds(d.get(), sel)) objc::send<void>(d.get(), sel, static_cast<NSObject*>(self));
}

// The count comes from the string's length in UTF-16 units, so an emoji stored as a surrogate pair
// shows as two bullets.
static std::string bullets(NSUInteger count) {
    std::string s;
    for (NSUInteger i = 0; i < count; ++i) s += "\u2022";
    return s;
}

// The superclass initialiser runs first, and nothing is built if it returns null. The background
// view is added before the labels so that it lies behind them.
static Strong<UIView> Field_initWithFrame(UITextField* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UITextField::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    self->m_backgroundView = UIView::make<LSTextFieldBackgroundView>();
    self->m_backgroundView->setUserInteractionEnabled(false);
    self->m_backgroundView->setHidden(true);
    self->addSubview(self->m_backgroundView);
    self->m_placeholderLabel = UIView::make<UITextFieldLabel>();
    self->m_placeholderLabel->setLineBreakMode(NSLineBreakByTruncatingTail);
    self->addSubview(self->m_placeholderLabel);
    // Has to be the last of the three subviews made: updateDisplay takes a non-null display label
    // as the sign that the background view and placeholder label exist too.
    self->m_displayLabel = UIView::make<UITextFieldLabel>();
    self->m_displayLabel->setLineBreakMode(NSLineBreakByClipping);
    self->addSubview(self->m_displayLabel);
    self->updateDisplay();
    return v;
}

static NSString* Field_text(UITextField* self, SEL) { return self->m_text.get(); }
// Null turns into the empty string, because other methods call length() on m_text without a null
// check. The copy shields the field from later changes to a mutable string. Setting text from code
// puts the caret at the end, asks no delegate and sends no editing event.
static void Field_setText(UITextField* self, SEL, NSString* text) {
    self->m_text = text ? objc::as<NSString>(text->copy()) : NSString::string();
    self->m_attributedText = nullptr;
    self->m_selectedRange = NSMakeRange(self->m_text->length(), 0);
    self->updateDisplay();
}
// Without attributed text of its own, the field builds it per call from the plain text, so the
// result follows the current font, colour and alignment.
static Strong<NSAttributedString> Field_attributedText(UITextField* self, SEL) {
    if (self->m_attributedText) return self->m_attributedText;
    return NSAttributedString::make(self->m_text.get(), self->defaultTextAttributes());
}
// The plain string is kept beside the attributed one because selection, editing and measuring work
// on m_text. Null leaves empty text, after which the getter goes back to the default attributes.
static void Field_setAttributedText(UITextField* self, SEL, NSAttributedString* text) {
    self->m_attributedText = text;
    self->m_text = text && text->string() ? NSStr(text->string()->view()) : NSString::string();
    self->m_selectedRange = NSMakeRange(self->m_text->length(), 0);
    self->updateDisplay();
}
static NSString* Field_placeholder(UITextField* self, SEL) { return self->m_placeholder.get(); }
// Unlike the text, the placeholder may stay null, and updateDisplay then hides its label. Setting
// a plain placeholder discards the attributed one, which would otherwise win in updateDisplay.
static void Field_setPlaceholder(UITextField* self, SEL, NSString* p) {
    self->m_placeholder = p ? objc::as<NSString>(p->copy()) : nullptr;
    self->m_attributedPlaceholder = nullptr;
    self->updateDisplay();
}
static NSAttributedString* Field_attributedPlaceholder(UITextField* self, SEL) { return self->m_attributedPlaceholder.get(); }
static void Field_setAttributedPlaceholder(UITextField* self, SEL, NSAttributedString* p) {
    self->m_attributedPlaceholder = p;
    // The plain copy is needed even when the attributed one is drawn: updateDisplay hides the
    // placeholder label when m_placeholder is null, and sizeThatFits: measures this string.
    self->m_placeholder = p && p->string() ? NSStr(p->string()->view()) : nullptr;
    self->updateDisplay();
}
static UIFont* Field_font(UITextField* self, SEL) { return self->m_font ? self->m_font.get() : defaultFieldFont(); }
static void Field_setFont(UITextField* self, SEL, UIFont* f) {
    self->m_font = f;
    self->updateDisplay();
}
static UIColor* Field_textColor(UITextField* self, SEL) { return self->m_textColor ? self->m_textColor.get() : UIColor::labelColor(); }
static void Field_setTextColor(UITextField* self, SEL, UIColor* c) {
    self->m_textColor = c;
    self->updateDisplay();
}
static void Field_setTextAlignment(UITextField* self, SEL, NSInteger a) {
    self->m_alignment = static_cast<NSTextAlignment>(a);
    self->updateDisplay();
}
static void Field_setBorderStyle(UITextField* self, SEL, NSInteger s) {
    self->m_borderStyle = static_cast<UITextBorderStyle>(s);
    self->updateDisplay();
}
static void Field_setLeftView(UITextField* self, SEL, UIView* v) {
    // The old view is removed only while it is still a child of this field; one that has since
    // been moved to another parent is left there. updateDisplay adds the new view if its mode
    // calls for it.
    if (self->m_leftView && self->m_leftView->superview() == self) self->m_leftView->removeFromSuperview();
    self->m_leftView = v;
    self->updateDisplay();
}
static void Field_setRightView(UITextField* self, SEL, UIView* v) {
    if (self->m_rightView && self->m_rightView->superview() == self) self->m_rightView->removeFromSuperview();
    self->m_rightView = v;
    self->updateDisplay();
}
static NSObject* Field_delegate(UITextField* self, SEL) { return self->m_delegate.borrow(); }
static void Field_setDelegate(UITextField* self, SEL, NSObject* d) { self->m_delegate = d; }
static bool Field_isEditing(UITextField* self, SEL) { return self->m_editing; }

static bool Field_canBecomeFirstResponder(UITextField* self, SEL) { return self->isEnabled(); }

// A field already editing answers true without asking again. A refusal by canBecomeFirstResponder,
// the delegate or the superclass leaves text and editing state as they were. On success the state
// and display are brought up to date first, so the delegate, the control event targets and the
// notification observers, told in that order, see a field that is already editing.
static bool Field_becomeFirstResponder(UITextField* self, SEL) {
    if (self->m_editing) return true;
    if (!self->canBecomeFirstResponder()) return false;
    // The callbacks below may drop the last outside reference to the field; this one keeps it
    // alive until the method returns.
    Strong<UITextField> keep(self);
    if (!askDelegate(self, SEL_("textFieldShouldBeginEditing:"), true)) return false;
    if (!objc::sendSuper<bool>(self, UITextField::class_(), SEL_("becomeFirstResponder"))) return false;
    self->m_editing = true;
    // Clearing on begin does not ask textFieldShouldClear: and sends no editing-changed event. The
    // caret is computed afterwards and so lands at 0 in that case.
    if (self->m_clearsOnBeginEditing) {
        self->m_text = NSString::string();
        self->m_attributedText = nullptr;
    }
    self->m_selectedRange = NSMakeRange(self->m_text->length(), 0);
    self->updateDisplay();
    tellDelegate(self, SEL_("textFieldDidBeginEditing:"));
    self->sendActionsForEvents(UIControlEventEditingDidBegin, nullptr);
    self->postNotification(UITextFieldTextDidBeginEditingNotification);
    return true;
}

// The counterpart of becomeFirstResponder. A field that is not editing leaves the answer to the
// superclass and tells nobody. Otherwise both the delegate and the superclass must agree before
// m_editing is cleared, and the end callbacks follow once the display is updated.
static bool Field_resignFirstResponder(UITextField* self, SEL) {
    if (!self->m_editing) return objc::sendSuper<bool>(self, UITextField::class_(), SEL_("resignFirstResponder"));
    Strong<UITextField> keep(self);
    if (!askDelegate(self, SEL_("textFieldShouldEndEditing:"), true)) return false;
    if (!objc::sendSuper<bool>(self, UITextField::class_(), SEL_("resignFirstResponder"))) return false;
    self->m_editing = false;
    self->updateDisplay();
    Strong<NSObject> d = self->currentDelegate();
    SEL withReason = SEL_("textFieldDidEndEditing:reason:");
    // The delegate gets one of the two end messages, not both: the form with a reason wins, and
    // the plain form is tried only when that one is not implemented.
    if (uikit::responds(d.get(), withReason)) objc::send<void>(d.get(), withReason, static_cast<NSObject*>(self), NSInteger{0});
    else tellDelegate(self, SEL_("textFieldDidEndEditing:"));
    self->sendActionsForEvents(UIControlEventEditingDidEnd, nullptr);
    self->postNotification(UITextFieldTextDidEndEditingNotification);
    return true;
}

// Replaces the selection, or inserts at the caret when the selection is empty. Null counts as the
// empty string, so it deletes whatever is selected if the delegate agrees.
static void Field_insertText(UITextField* self, SEL, NSString* text) {
    self->replaceWithDelegate(self->m_selectedRange, text ? text->view() : std::string_view());
}

static void Field_deleteBackward(UITextField* self, SEL) { self->simulateBackspace(); }

static CGRect Field_borderRectForBounds(UITextField*, SEL, CGRect b) { return b; }

// Keeps the view's own size and centres it vertically: a view 20 high in bounds 34 high starts 7
// below the top. A taller view sticks out equally above and below.
static CGRect Field_leftViewRectForBounds(UITextField* self, SEL, CGRect b) {
    if (!self->m_leftView) return CGRectZero;
    CGSize s = self->m_leftView->frame().size;
    return CGRectMake(b.origin.x, b.origin.y + (b.size.height - s.height) / 2, s.width, s.height);
}
static CGRect Field_rightViewRectForBounds(UITextField* self, SEL, CGRect b) {
    if (!self->m_rightView) return CGRectZero;
    CGSize s = self->m_rightView->frame().size;
    return CGRectMake(CGRectGetMaxX(b) - s.width, b.origin.y + (b.size.height - s.height) / 2, s.width, s.height);
}
// Measured from the right edge, inside the right view when that is showing. In bounds 200 wide and
// 34 high the button starts at x = 200 - 6 - 19 = 175 and y = 7.5; a visible right view 30 wide
// moves x to 145.
static CGRect Field_clearButtonRectForBounds(UITextField* self, SEL, CGRect b) {
    CGFloat right = CGRectGetMaxX(b) - kClearButtonMargin;
    if (self->m_rightView && self->showsForMode(self->m_rightViewMode)) right -= self->m_rightView->frame().size.width;
    return CGRectMake(right - kClearButtonSide, b.origin.y + (b.size.height - kClearButtonSide) / 2, kClearButtonSide,
                      kClearButtonSide);
}

// Starts from the border padding and lets each visible side view or button narrow the area
// further. Taking max and min means padding is not added on top of a side view: with a rounded
// border, bounds 200 wide, a left view of 30 and a visible clear button at 175, the text runs from
// max(7, 30) = 30 to min(193, 175) = 175, so it is 145 wide.
static CGRect Field_textRectForBounds(UITextField* self, SEL, CGRect b) {
    CGFloat pad = self->m_borderStyle == UITextBorderStyleNone ? 0 : kRoundedRectPadding;
    CGFloat left = b.origin.x + pad;
    CGFloat right = CGRectGetMaxX(b) - pad;
    if (self->m_leftView && self->showsForMode(self->m_leftViewMode))
        left = std::max(left, CGRectGetMaxX(self->leftViewRectForBounds(b)));
    if (self->m_rightView && self->showsForMode(self->m_rightViewMode))
        right = std::min(right, CGRectGetMinX(self->rightViewRectForBounds(b)));
    // Reads the member instead of calling clearButton(), which would create the button merely to
    // measure around it.
    if (self->m_clearButton && !self->m_clearButton->isHidden())
        right = std::min(right, CGRectGetMinX(self->clearButtonRectForBounds(b)));
    // Side views that meet or overlap give a width of 0, not a negative one.
    return CGRectMake(left, b.origin.y, std::max(0.0, right - left), b.size.height);
}
static CGRect Field_editingRectForBounds(UITextField* self, SEL, CGRect b) { return self->textRectForBounds(b); }
static CGRect Field_placeholderRectForBounds(UITextField* self, SEL, CGRect b) { return self->textRectForBounds(b); }

static void Field_layoutSubviews(UITextField* self, SEL) {
    objc::sendSuper<void>(self, UITextField::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    self->m_backgroundView->setFrame(self->borderRectForBounds(b));
    if (self->m_backgroundImageView) self->m_backgroundImageView->setFrame(self->borderRectForBounds(b));
    CGRect text = self->m_editing ? self->editingRectForBounds(b) : self->textRectForBounds(b);
    self->m_displayLabel->setFrame(text);
    self->m_placeholderLabel->setFrame(self->placeholderRectForBounds(b));
    // Side views are children of the field only while their mode shows them; the superview check
    // avoids moving a view that currently belongs elsewhere.
    if (self->m_leftView && self->m_leftView->superview() == self) self->m_leftView->setFrame(self->leftViewRectForBounds(b));
    if (self->m_rightView && self->m_rightView->superview() == self) self->m_rightView->setFrame(self->rightViewRectForBounds(b));
    if (self->m_clearButton) self->m_clearButton->setFrame(self->clearButtonRectForBounds(b));
}

// Ignores the proposed size and answers the natural one, measuring the placeholder when there is
// no text. With text 100 wide, a line height of 21 and no side views, a rounded border gives 114
// by 35, a line or bezel border 114 by 29, and no border 100 by 21.
static CGSize Field_sizeThatFits(UITextField* self, SEL, CGSize) {
    UIFont* f = self->font();
    NSString* shown = self->hasText() ? self->m_text.get() : self->m_placeholder.get();
    CGFloat w = shown ? f->widthOfText(shown->view()) : 0;
    CGFloat pad = self->m_borderStyle == UITextBorderStyleNone ? 0 : kRoundedRectPadding;
    CGFloat h = LSCeilToScreenPixel(f->lineHeight());
    if (self->m_borderStyle == UITextBorderStyleRoundedRect) h += 14;
    else if (self->m_borderStyle != UITextBorderStyleNone) h += 8;
    if (self->m_leftView && self->showsForMode(self->m_leftViewMode)) w += self->m_leftView->frame().size.width;
    if (self->m_rightView && self->showsForMode(self->m_rightViewMode)) w += self->m_rightView->frame().size.width;
    return {LSCeilToScreenPixel(w + 2 * pad), h};
}
static CGSize Field_intrinsicContentSize(UITextField* self, SEL) { return self->sizeThatFits(CGSizeZero); }

static void Field_clearTapped(UITextField* self, SEL, NSObject*) { self->simulateClearButtonTap(); }

};

OBJC_CLASS_IMPL_WITH(UITextFieldLabel, UILabel, UITextFieldImpl) {}
// The runtime class name in quotes differs from the C++ type name; the same holds for the clear
// button's class below.
OBJC_CLASS_IMPL_NAMED_WITH(LSTextFieldBackgroundView, "_UITextFieldRoundedRectBackgroundViewNeue", UIView, UITextFieldImpl) {}
OBJC_CLASS_IMPL_NAMED_WITH(LSTextFieldClearButton, "_UITextFieldClearButton", UIButton, UITextFieldImpl) {}

// Ties each selector to its implementation. The compiler does not check the selector strings
// against the functions, so the name, argument types and return type have to be kept in step with
// the code that sends the message.
OBJC_CLASS_IMPL_WITH(UITextField, UIControl, UITextFieldImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Field_initWithFrame);
    objc::class_addMethod(cls, SEL_("text"), &Field_text);
    objc::class_addMethod(cls, SEL_("setText:"), &Field_setText);
    objc::class_addMethod(cls, SEL_("attributedText"), &Field_attributedText);
    objc::class_addMethod(cls, SEL_("setAttributedText:"), &Field_setAttributedText);
    objc::class_addMethod(cls, SEL_("placeholder"), &Field_placeholder);
    objc::class_addMethod(cls, SEL_("setPlaceholder:"), &Field_setPlaceholder);
    objc::class_addMethod(cls, SEL_("attributedPlaceholder"), &Field_attributedPlaceholder);
    objc::class_addMethod(cls, SEL_("setAttributedPlaceholder:"), &Field_setAttributedPlaceholder);
    objc::class_addMethod(cls, SEL_("font"), &Field_font);
    objc::class_addMethod(cls, SEL_("setFont:"), &Field_setFont);
    objc::class_addMethod(cls, SEL_("textColor"), &Field_textColor);
    objc::class_addMethod(cls, SEL_("setTextColor:"), &Field_setTextColor);
    objc::class_addMethod(cls, SEL_("setTextAlignment:"), &Field_setTextAlignment);
    objc::class_addMethod(cls, SEL_("setBorderStyle:"), &Field_setBorderStyle);
    objc::class_addMethod(cls, SEL_("setLeftView:"), &Field_setLeftView);
    objc::class_addMethod(cls, SEL_("setRightView:"), &Field_setRightView);
    objc::class_addMethod(cls, SEL_("delegate"), &Field_delegate);
    objc::class_addMethod(cls, SEL_("setDelegate:"), &Field_setDelegate);
    objc::class_addMethod(cls, SEL_("isEditing"), &Field_isEditing);
    objc::class_addMethod(cls, SEL_("canBecomeFirstResponder"), &Field_canBecomeFirstResponder);
    objc::class_addMethod(cls, SEL_("becomeFirstResponder"), &Field_becomeFirstResponder);
    objc::class_addMethod(cls, SEL_("resignFirstResponder"), &Field_resignFirstResponder);
    objc::class_addMethod(cls, SEL_("insertText:"), &Field_insertText);
    objc::class_addMethod(cls, SEL_("deleteBackward"), &Field_deleteBackward);
    objc::class_addMethod(cls, SEL_("borderRectForBounds:"), &Field_borderRectForBounds);
    objc::class_addMethod(cls, SEL_("textRectForBounds:"), &Field_textRectForBounds);
    objc::class_addMethod(cls, SEL_("editingRectForBounds:"), &Field_editingRectForBounds);
    objc::class_addMethod(cls, SEL_("placeholderRectForBounds:"), &Field_placeholderRectForBounds);
    objc::class_addMethod(cls, SEL_("leftViewRectForBounds:"), &Field_leftViewRectForBounds);
    objc::class_addMethod(cls, SEL_("rightViewRectForBounds:"), &Field_rightViewRectForBounds);
    objc::class_addMethod(cls, SEL_("clearButtonRectForBounds:"), &Field_clearButtonRectForBounds);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Field_layoutSubviews);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Field_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &Field_intrinsicContentSize);
    // Must stay the same selector that clearButton() passes to addTarget, or taps would not arrive
    // here.
    objc::class_addMethod(cls, SEL_("_lsClearButtonTapped:"), &Field_clearTapped);
    objc::class_addIvar(cls, "_placeholderLabel", &UITextField::m_placeholderLabel);
    objc::class_addIvar(cls, "_displayLabel", &UITextField::m_displayLabel);
    objc::class_addIvar(cls, "_leftView", &UITextField::m_leftView);
    objc::class_addIvar(cls, "_rightView", &UITextField::m_rightView);
}

// Splits UTF-8 into code points by looking at each lead byte: "a", "é" and "€" take 1, 2 and 3
// bytes. It does not group what a reader sees as one character, so a letter followed by a
// combining accent gives two entries. A byte that is no valid lead byte is passed on alone, so the
// loop still advances.
std::vector<std::string> LSSplitCharacters(std::string_view utf8) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut short at the end of the input yields just the bytes that are left.
        len = std::min(len, utf8.size() - i);
        out.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

NSDictionary* UITextField::defaultTextAttributes() const {
    // Built per call and kept until the next one, so callers may hold it briefly.
    static thread_local Strong<NSMutableDictionary> s_attrs;
    // The slot is shared by all fields on the thread, so a call on a different field also replaces
    // the dictionary. Since a new one is built each time, a caller that retained the earlier one
    // keeps it unchanged.
    s_attrs = NSMutableDictionary::dictionary();
    s_attrs->setObject(font(), NSFontAttributeName);
    s_attrs->setObject(textColor(), NSForegroundColorAttributeName);
    auto para = NSMutableParagraphStyle::make();
    para->setAlignment(m_alignment);
    s_attrs->setObject(para.get(), NSParagraphStyleAttributeName);
    return s_attrs.get();
}

void UITextField::setBackground(UIImage* image) {
    m_backgroundImage = image;
    // The image view is made for the first non-null image and then reused; a later null only
    // empties it. Index 0 puts it behind the other subviews, and the layout requested below gives
    // it its frame.
    if (image && !m_backgroundImageView) {
        m_backgroundImageView = UIView::make<UIImageView>();
        insertSubview(m_backgroundImageView, 0);
    }
    if (m_backgroundImageView) m_backgroundImageView->setImage(image);
    setNeedsLayout();
}

// Builds the button on first use, even though the getter is const. It starts hidden, and
// updateDisplay decides when it shows.
UIButton* UITextField::clearButton() const {
    if (!m_clearButton) {
        Strong<UIButton> b = UIButton::buttonWithType(LSTextFieldClearButton::class_(), UIButtonTypeCustom);
        m_clearButton = objc::as<LSTextFieldClearButton>(b.get());
        if (Strong<UIImage> img = UIImage::systemImageNamed("xmark.circle.fill")) {
            // Template rendering makes the image take the tint colour set below. If the symbol
            // cannot be found, the button still works without an image.
            m_clearButton->setImage(img->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate),
                                    UIControlStateNormal);
        }
        m_clearButton->setTintColor(UIColor::tertiaryLabelColor());
        m_clearButton->setHidden(true);
        m_clearButton->addTarget(const_cast<UITextField*>(this), SEL_("_lsClearButtonTapped:"), UIControlEventTouchUpInside);
        const_cast<UITextField*>(this)->addSubview(m_clearButton);
    }
    return m_clearButton.get();
}

// Two of the modes depend on m_editing, so a change of that flag needs an updateDisplay to add or
// remove the views concerned. Modes not listed, and unknown values, show nothing.
bool UITextField::showsForMode(UITextFieldViewMode mode) const {
    switch (mode) {
    case UITextFieldViewModeAlways: return true;
    case UITextFieldViewModeWhileEditing: return m_editing;
    case UITextFieldViewModeUnlessEditing: return !m_editing;
    default: return false;
    }
}

// Brings the subviews in line with the field's state and can be repeated at will; call it after
// changing any member it reads. It settles content and visibility only, while frames wait for the
// layout it requests at the end.
void UITextField::updateDisplay() {
    if (!m_displayLabel) return;  // before initWithFrame:
    // Border.
    m_backgroundView->setHidden(m_borderStyle == UITextBorderStyleNone);
    CALayer* bl = m_backgroundView->layer();
    switch (m_borderStyle) {
    case UITextBorderStyleRoundedRect:
        m_backgroundView->setBackgroundColor(UIColor::systemBackgroundColor());
        bl->setCornerRadius(5);
        bl->setBorderWidth(1.0 / 3);
        // A layer holds a fixed CGColor that does not follow appearance changes, so the dynamic
        // colour is resolved for the current traits each time this runs.
        bl->setBorderColor(UIColor::separatorColor()->CGColorForTraits(traitCollection()));
        break;
    case UITextBorderStyleLine:
    case UITextBorderStyleBezel:
        m_backgroundView->setBackgroundColor(nullptr);
        bl->setCornerRadius(0);
        bl->setBorderWidth(1);
        bl->setBorderColor((m_borderStyle == UITextBorderStyleLine ? UIColor::blackColor() : UIColor::grayColor())->CGColor());
        break;
    // With no border the view was hidden above, so settings left from an earlier style do not
    // show.
    default: break;
    }

    // Text and placeholder.
    UITextFieldLabel* label = m_displayLabel.get();
    // Secure entry is tested first so that attributed text cannot put the real characters on
    // screen.
    if (m_traits.secureTextEntry) {
        label->setText(UITextFieldImpl::bullets(m_text->length()));
    } else if (m_attributedText) {
        label->setAttributedText(m_attributedText.get());
    } else {
        label->setText(m_text.get());
    }
    label->setFont(font());
    label->setTextColor(textColor());
    label->setTextAlignment(m_alignment);
    label->setHidden(!hasText());

    UITextFieldLabel* ph = m_placeholderLabel.get();
    if (m_attributedPlaceholder) ph->setAttributedText(m_attributedPlaceholder.get());
    else ph->setText(m_placeholder.get());
    // An attributed placeholder carries its own font and colour, so the field's are applied only
    // to a plain one.
    if (!m_attributedPlaceholder) {
        ph->setFont(font());
        ph->setTextColor(UIColor::placeholderTextColor());
    }
    ph->setTextAlignment(m_alignment);
    ph->setHidden(hasText() || !m_placeholder);

    // Side views and clear button.
    auto place = [&](UIView* v, UITextFieldViewMode mode) {
        if (!v) return;
        bool show = showsForMode(mode);
        // Testing the superview first makes repeated calls harmless: a view already in place is
        // not added again, which would change its order among the subviews. A view that is to be
        // hidden is removed only from this field, not from another parent.
        if (show && v->superview() != this) addSubview(v);
        else if (!show && v->superview() == this) v->removeFromSuperview();
    };
    place(m_leftView.get(), m_leftViewMode);
    place(m_rightView.get(), m_rightViewMode);
    bool clear = hasText() && showsForMode(m_clearButtonMode);
    // The button is not created until it is first needed; once it exists, it is also updated when
    // it has to be hidden.
    if (clear || m_clearButton) clearButton()->setHidden(!clear);
    setNeedsLayout();
}

// Clamps the range to the text: with 5 characters, {3, 10} becomes {3, 2} and {9, 1} becomes {5,
// 0}. The length is compared with the room left, not by adding location and length, which could
// overflow for huge values. Only the range is stored; no display update or event follows.
void UITextField::setSelectedRange(NSRange r) {
    NSUInteger len = m_text->length();
    NSUInteger loc = std::min(r.location, len);
    m_selectedRange = NSMakeRange(loc, std::min(r.length, len - loc));
}

void UITextField::postNotification(const char* name) {
    NSNotificationCenter::defaultCenter()->postNotificationName(name, this);
}

// Returns false only when the delegate refuses. The new text, caret and display are in place
// before the event and notification go out, so handlers read the updated text.
bool UITextField::replaceWithDelegate(NSRange range, NSStringArg replacement) {
    Strong<UITextField> keep(this);
    NSUInteger len = m_text->length();
    // Clamped before the delegate is asked, so it is given a range that lies within the current
    // text.
    if (range.location > len) range.location = len;
    range.length = std::min(range.length, len - range.location);
    Strong<NSString> rep = NSStr(replacement.view());
    Strong<NSObject> d = currentDelegate();
    SEL ask = SEL_("textField:shouldChangeCharactersInRange:replacementString:");
    if (uikit::responds(d.get(), ask) && !objc::send<bool>(d.get(), ask, static_cast<NSObject*>(this), range, rep.get()))
        return false;
    // The delegate may have set the text itself.
    len = m_text->length();
    // If the delegate shortened the text so that the range no longer fits, its version stands and
    // nothing more is sent from here: for range {4, 1} in "hello", a delegate that sets "hi"
    // leaves "hi". If the range still fits, the replacement is applied to the delegate's text.
    if (NSMaxRange(range) > len) return true;
    m_text = m_text->stringByReplacingCharactersInRange(range, rep.get());
    m_attributedText = nullptr;
    // The caret goes behind the inserted text: replacing {1, 3} of "hello" with "ipp" gives
    // "hippo" with the caret at 4.
    m_selectedRange = NSMakeRange(range.location + rep->length(), 0);
    updateDisplay();
    sendActionsForEvents(UIControlEventEditingChanged, nullptr);
    postNotification(UITextFieldTextDidChangeNotification);
    return true;
}

bool UITextField::simulateTyping(NSStringArg text) {
    if (!m_editing && !becomeFirstResponder()) return false;
    bool all = true;
    // One call per code point, so the delegate is asked about each, and the selection is read anew
    // because every insertion moves it. The call stands before "&& all" so that typing goes on
    // after a refusal: "a1b" with a delegate that rejects digits enters "ab" and returns false.
    for (const std::string& ch : LSSplitCharacters(text.view())) all = replaceWithDelegate(m_selectedRange, ch) && all;
    return all;
}

// Deletes the selection if there is one, otherwise the character before the caret. At the start of
// the text it returns false without asking the delegate.
bool UITextField::simulateBackspace() {
    NSRange r = m_selectedRange;
    if (r.length == 0) {
        if (r.location == 0) return false;
        NSUInteger start = r.location - 1;
        // A surrogate pair goes as one character.
        if (start > 0) {
            // A low surrogate here means the character began one unit earlier. With "a" and an
            // emoji the length is 3; from caret 3, start goes from 2 to 1 and the range {1, 2}
            // removes both halves.
            unichar c = m_text->characterAtIndex(start);
            if (c >= 0xDC00 && c <= 0xDFFF) --start;
        }
        r = NSMakeRange(start, r.location - start);
    }
    return replaceWithDelegate(r, "");
}

// True means the delegate did not refuse, not that editing ended: the result of resigning is not
// passed on. Without targets for the exit event the field keeps its focus.
bool UITextField::simulateReturn() {
    Strong<UITextField> keep(this);
    bool should = UITextFieldImpl::askDelegate(this, SEL_("textFieldShouldReturn:"), true);
    if (!should) return false;
    // Read before the event is sent, since an action may change the targets. m_editing is tested
    // afterwards, because an action may already have ended editing.
    bool hasExitTargets = (allControlEvents() & UIControlEventEditingDidEndOnExit) != 0;
    sendActionsForEvents(UIControlEventEditingDidEndOnExit, nullptr);
    if (hasExitTargets && m_editing) resignFirstResponder();
    return true;
}

// Asks only textFieldShouldClear:, not the question about changing characters, and leaves the
// editing state alone. An accepted clear sends the same event and notification as typing, even if
// the text was already empty.
bool UITextField::simulateClearButtonTap() {
    Strong<UITextField> keep(this);
    if (!UITextFieldImpl::askDelegate(this, SEL_("textFieldShouldClear:"), true)) return false;
    m_text = NSString::string();
    m_attributedText = nullptr;
    m_selectedRange = NSMakeRange(0, 0);
    updateDisplay();
    sendActionsForEvents(UIControlEventEditingChanged, nullptr);
    postNotification(UITextFieldTextDidChangeNotification);
    return true;
}
