/*
 * Implements an editable, scrollable text view as free functions that the runtime calls by
 * selector; the C++ wrappers in the header send those selectors. User edits run through
 * userReplace, which asks the delegate, and then applyEdit, which changes the storage, records the
 * inverse for undo and reports the change. Undo and redo enter at applyEdit directly. The
 * attributed storage is the single source of text: after it changes, textStorageDidChange must run
 * to drop the cached plain string, clamp the selection and request layout. Layout sizes the
 * content and the container view, which then draws with the same textLayout that measured it.
 */
#include "platform/uikit/UITextView.h"

#include "platform/foundation/NSNotification.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>

// Both classes name this struct a friend, so the static functions inside it can reach their
// private fields. A new method body belongs in here if it needs those fields.
struct UITextViewImpl {
    static void LSTextContainerView_setupClass(Class cls);
    static void UITextView_setupClass(Class cls);

// The font is leaked on purpose of lifetime: the font getter hands out a raw pointer, which stays
// valid because this one is never released.
static UIFont* defaultTextViewFont() {
    static UIFont* s_font = UIFont::systemFontOfSize(12).leak();
    return s_font;
}

// The delegate is held weakly, so the strong local keeps it alive while its method runs. A method
// the delegate does not implement is skipped.
static void tell(UITextView* self, SEL sel) {
    Strong<NSObject> d = self->currentDelegate();
    if (uikit::responds(d.get(), sel)) objc::send<void>(d.get(), sel, static_cast<NSObject*>(self));
}

// A delegate that does not implement the question counts as a yes, so editing works without one.
static bool ask(UITextView* self, SEL sel) {
    Strong<NSObject> d = self->currentDelegate();
    if (!uikit::responds(d.get(), sel)) return true;
    return objc::send<bool>(d.get(), sel, static_cast<NSObject*>(self));
}

// Fits a range into text of len units. With len 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5,
// 0}. Comparing the length with len - loc, not adding location and length, keeps huge values from
// overflowing.
static NSRange clampRange(NSRange r, NSUInteger len) {
    NSUInteger loc = std::min(r.location, len);
    return NSMakeRange(loc, std::min(r.length, len - loc));
}

static void post(UITextView* self, const char* name) { NSNotificationCenter::defaultCenter()->postNotificationName(name, self); }

/// Restyles the whole storage with the view's font, colour and alignment.
static void restyle(UITextView* self, const char* name, NSObject* value) {
    // Empty text has no characters to carry an attribute. Text typed later picks up the new style
    // through typingAttributes, unless explicit ones were set.
    if (self->m_storage->length() == 0) return;
    self->m_storage->addAttribute(name, value, NSMakeRange(0, self->m_storage->length()));
    self->textStorageDidChange();
}

// ---- container view

static void Container_drawRect(LSTextContainerView* self, SEL, CGRect) {
    // The link back is weak, so the container may outlive its text view; it then draws nothing.
    Strong<UITextView> tv = self->m_textView.lock();
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!tv || !ctx) return;
    LSTextLayout layout = tv->textLayout();
    UIEdgeInsets in = tv->m_textContainerInset;
    // This must stay the same width formula as in textLayout, or lines would be aligned to a
    // different width than they were wrapped at. With the default insets and padding, a 320 wide
    // view draws from (5, 8) at width 310.
    CGFloat width = self->bounds().size.width - in.left - in.right - 2 * tv->m_lineFragmentPadding;
    LSDrawTextLayout(ctx, layout, CGPoint{in.left + tv->m_lineFragmentPadding, in.top}, std::max(0.0, width));
}

static Strong<UIView> Container_initWithFrame(LSTextContainerView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, LSTextContainerView::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    // Touches must reach the text view behind, which does the scrolling and editing.
    self->setUserInteractionEnabled(false);
    // Redraws when the size changes; the existing picture of the text would otherwise be
    // stretched.
    self->setContentMode(UIViewContentModeRedraw);
    self->layer()->setContentsScale(UIScreen::mainScreen()->scale());
    return v;
}

// ---- text view

static Strong<UIView> TextView_initWithFrame(UITextView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UITextView::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    self->m_containerView = UIView::make<LSTextContainerView>();
    // Stored weakly because the text view owns the container; a strong link back would keep both
    // alive forever.
    self->m_containerView->m_textView = self;
    self->addSubview(self->m_containerView);
    self->setBackgroundColor(UIColor::systemBackgroundColor());
    self->setShowsHorizontalScrollIndicator(false);
    self->textStorageDidChange();
    return v;
}

static NSString* TextView_text(UITextView* self, SEL) {
    // The plain string is built on first read and kept until the storage changes. The caller gets
    // a raw pointer owned by the cache, so it must retain the string to use it across an edit.
    if (!self->m_textCache) self->m_textCache = NSStr(self->m_storage->string() ? self->m_storage->string()->view() : "");
    return self->m_textCache.get();
}
static void TextView_setText(UITextView* self, SEL, NSString* text) {
    Strong<NSDictionary> attrs = self->typingAttributes();
    self->m_storage = NSMutableAttributedString::make(text ? text->view() : std::string_view(), attrs.get());
    // The caret goes to the end by writing the field directly, so the delegate gets no selection
    // message, unlike with setSelectedRange:.
    self->m_selectedRange = NSMakeRange(self->m_storage->length(), 0);
    // Recorded undo steps hold ranges into the old text and would damage the new one.
    if (self->m_undoManager) self->m_undoManager->removeAllActions();
    self->textStorageDidChange();
}
static Strong<NSAttributedString> TextView_attributedText(UITextView* self, SEL) {
    return NSMutableAttributedString::withAttributedString(self->m_storage.get());
}
static void TextView_setAttributedText(UITextView* self, SEL, NSAttributedString* text) {
    // Null gives empty text. Styles come from the given string, not from the view's font, colour
    // and alignment.
    self->m_storage = text ? NSMutableAttributedString::withAttributedString(text) : objc::make<NSMutableAttributedString>();
    self->m_selectedRange = NSMakeRange(self->m_storage->length(), 0);
    if (self->m_undoManager) self->m_undoManager->removeAllActions();
    self->textStorageDidChange();
}
static UIFont* TextView_font(UITextView* self, SEL) { return self->m_font ? self->m_font.get() : defaultTextViewFont(); }
static void TextView_setFont(UITextView* self, SEL, UIFont* f) {
    self->m_font = f;
    // Reads the font back through the getter, so setting null restyles the text with the default
    // font.
    restyle(self, NSFontAttributeName, self->font());
}
static UIColor* TextView_textColor(UITextView* self, SEL) { return self->m_textColor ? self->m_textColor.get() : UIColor::labelColor(); }
static void TextView_setTextColor(UITextView* self, SEL, UIColor* c) {
    self->m_textColor = c;
    restyle(self, NSForegroundColorAttributeName, self->textColor());
}
static void TextView_setTextAlignment(UITextView* self, SEL, NSInteger a) {
    self->m_alignment = static_cast<NSTextAlignment>(a);
    // The paragraph style applied to the whole text is a new one that carries the alignment, in
    // place of the styles already there.
    auto para = NSMutableParagraphStyle::make();
    para->setAlignment(self->m_alignment);
    restyle(self, NSParagraphStyleAttributeName, para.get());
}
static NSRange TextView_selectedRange(UITextView* self, SEL) { return self->m_selectedRange; }
static void TextView_setSelectedRange(UITextView* self, SEL, NSRange r) {
    NSRange c = clampRange(r, self->m_storage->length());
    // The comparison follows the clamp, so a request that ends up at the current selection sends
    // nothing. In text of length 5 with the caret at {5, 0}, asking for {9, 2} clamps to {5, 0}
    // and returns here.
    if (c.location == self->m_selectedRange.location && c.length == self->m_selectedRange.length) return;
    self->m_selectedRange = c;
    tell(self, SEL_("textViewDidChangeSelection:"));
}
static bool TextView_isEditable(UITextView* self, SEL) { return self->m_editable; }
static void TextView_setEditable(UITextView* self, SEL, bool e) {
    self->m_editable = e;
    // Ends editing by the normal route, so the delegate is still asked and can refuse.
    if (!e && self->m_editing) self->resignFirstResponder();
}
static bool TextView_canBecomeFirstResponder(UITextView* self, SEL) { return self->m_editable; }
static bool TextView_becomeFirstResponder(UITextView* self, SEL) {
    // A repeated call succeeds without sending the delegate messages again.
    if (self->m_editing) return true;
    if (!self->canBecomeFirstResponder()) return false;
    // Delegate methods and observers may drop the last reference to the view; this keeps it alive
    // until the function returns.
    Strong<UITextView> keep(self);
    if (!ask(self, SEL_("textViewShouldBeginEditing:"))) return false;
    if (!objc::sendSuper<bool>(self, UITextView::class_(), SEL_("becomeFirstResponder"))) return false;
    // Set before the messages go out, so a delegate that reads isEditing in them sees true.
    self->m_editing = true;
    tell(self, SEL_("textViewDidBeginEditing:"));
    post(self, UITextViewTextDidBeginEditingNotification);
    return true;
}
static bool TextView_resignFirstResponder(UITextView* self, SEL) {
    // With no editing session to end, the delegate is not asked and the superclass answers.
    if (!self->m_editing) return objc::sendSuper<bool>(self, UITextView::class_(), SEL_("resignFirstResponder"));
    Strong<UITextView> keep(self);
    if (!ask(self, SEL_("textViewShouldEndEditing:"))) return false;
    if (!objc::sendSuper<bool>(self, UITextView::class_(), SEL_("resignFirstResponder"))) return false;
    // Cleared before the messages, so a nested resignFirstResponder from the delegate takes the
    // short path above and does not send them twice.
    self->m_editing = false;
    tell(self, SEL_("textViewDidEndEditing:"));
    post(self, UITextViewTextDidEndEditingNotification);
    return true;
}
static void TextView_insertText(UITextView* self, SEL, NSString* text) {
    // Null counts as empty text, which deletes the selection if there is one.
    self->userReplace(self->m_selectedRange, text ? text->view() : std::string_view());
}
static void TextView_deleteBackward(UITextView* self, SEL) {
    NSRange r = self->m_selectedRange;
    if (r.length == 0) {
        // At the start of the text there is nothing to delete, and the delegate is not asked.
        if (r.location == 0) return;
        NSUInteger start = r.location - 1;
        NSString* s = self->text();
        if (start > 0) {
            unichar c = s->characterAtIndex(start);
            // A unit in this range is the second half of a surrogate pair, so both halves go
            // together. For "a😀" with the caret at 3, start moves from 2 to 1 and the range is {1,
            // 2}. Removing one half would leave invalid text.
            if (c >= 0xDC00 && c <= 0xDFFF) --start;
        }
        r = NSMakeRange(start, r.location - start);
    }
    self->userReplace(r, "");
}
static NSUndoManager* TextView_undoManager(UITextView* self, SEL) {
    // Made on first use and then owned by the view, so the returned raw pointer lives as long as
    // the view keeps it.
    if (!self->m_undoManager) self->m_undoManager = objc::make<NSUndoManager>();
    return self->m_undoManager.get();
}

static Strong<NSString> selectedText(UITextView* self) {
    NSRange r = clampRange(self->m_selectedRange, self->m_storage->length());
    // Null means nothing is selected; copy and cut then leave the pasteboard as it was.
    if (r.length == 0) return nullptr;
    return self->text()->substringWithRange(r);
}

static void TextView_copy(UITextView* self, SEL, NSObject*) {
    if (Strong<NSString> s = selectedText(self)) UIPasteboard::generalPasteboard()->setString(s.get());
}
static void TextView_cut(UITextView* self, SEL, NSObject*) {
    Strong<NSString> s = selectedText(self);
    if (!s || !self->m_editable) return;
    // The copy comes before the deletion, so the text stays on the pasteboard even if the delegate
    // refuses the deletion.
    UIPasteboard::generalPasteboard()->setString(s.get());
    self->userReplace(self->m_selectedRange, "");
}
static void TextView_paste(UITextView* self, SEL, NSObject*) {
    if (!self->m_editable) return;
    Strong<NSString> s = UIPasteboard::generalPasteboard()->string();
    // Takes the plain string, so pasted text gets the typing attributes.
    if (s) self->userReplace(self->m_selectedRange, s->view());
}
static void TextView_selectAll(UITextView* self, SEL, NSObject*) {
    // Goes through the setter, so the delegate hears of the new selection.
    self->setSelectedRange(NSMakeRange(0, self->m_storage->length()));
}
static bool TextView_canPerformAction(UITextView* self, SEL, SEL action, NSObject*) {
    bool hasSelection = self->m_selectedRange.length > 0;
    if (action == SEL_("copy:")) return hasSelection && self->m_selectable;
    if (action == SEL_("cut:")) return hasSelection && self->m_editable;
    if (action == SEL_("paste:")) return self->m_editable && UIPasteboard::generalPasteboard()->hasStrings();
    // Offered while some text is still unselected.
    if (action == SEL_("selectAll:")) return self->m_storage->length() > 0 && self->m_selectedRange.length < self->m_storage->length();
    return false;
}
static void TextView_scrollRangeToVisible(UITextView* self, SEL, NSRange r) {
    // Also protects the length - 1 below, which would wrap around for empty text.
    if (self->m_storage->length() == 0) return;
    // Pending layout must finish first, so that contentSize matches the text before scrolling.
    self->layoutIfNeeded();
    CGRect rect = self->rectForCharacterAtIndex(std::min(r.location, self->m_storage->length() - 1));
    if (r.length > 1) {
        // The last character sits one before the range's end: for {2, 5} that is index 6. Joining
        // its rect with the first covers the lines between.
        CGRect end = self->rectForCharacterAtIndex(std::min(NSMaxRange(r) - 1, self->m_storage->length() - 1));
        rect = CGRectUnion(rect, end);
    }
    self->scrollRectToVisible(rect, false);
}
static void TextView_layoutSubviews(UITextView* self, SEL) {
    objc::sendSuper<void>(self, UITextView::class_(), SEL_("layoutSubviews"));
    LSTextLayout layout = self->textLayout();
    CGRect b = self->bounds();
    UIEdgeInsets in = self->m_textContainerInset;
    // Text 150 high with the default insets gives 166. In a view 100 high the content scrolls and
    // the container is 166 high; text 12 high gives 28, and the container fills the 100.
    CGFloat h = layout.size.height + in.top + in.bottom;
    // The content is exactly as wide as the view, so text wraps and does not scroll sideways.
    self->setContentSize({b.size.width, h});
    self->m_containerView->setFrame(CGRectMake(0, 0, b.size.width, std::max(h, b.size.height)));
    self->m_containerView->setNeedsDisplay();
}

};

// The runtime knows this class by the quoted name, so a lookup by class name must use that one and
// not the C++ name.
OBJC_CLASS_IMPL_NAMED_WITH(LSTextContainerView, "_UITextContainerView", UIView, UITextViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Container_initWithFrame);
    objc::class_addMethod(cls, SEL_("drawRect:"), &Container_drawRect);
}

// Each function's result and arguments must match what the header's wrapper sends for that
// selector; alignment, for example, travels as NSInteger on both sides. A new method needs its
// entry here to be found by the runtime.
OBJC_CLASS_IMPL_WITH(UITextView, UIScrollView, UITextViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &TextView_initWithFrame);
    objc::class_addMethod(cls, SEL_("text"), &TextView_text);
    objc::class_addMethod(cls, SEL_("setText:"), &TextView_setText);
    objc::class_addMethod(cls, SEL_("attributedText"), &TextView_attributedText);
    objc::class_addMethod(cls, SEL_("setAttributedText:"), &TextView_setAttributedText);
    objc::class_addMethod(cls, SEL_("font"), &TextView_font);
    objc::class_addMethod(cls, SEL_("setFont:"), &TextView_setFont);
    objc::class_addMethod(cls, SEL_("textColor"), &TextView_textColor);
    objc::class_addMethod(cls, SEL_("setTextColor:"), &TextView_setTextColor);
    objc::class_addMethod(cls, SEL_("setTextAlignment:"), &TextView_setTextAlignment);
    objc::class_addMethod(cls, SEL_("selectedRange"), &TextView_selectedRange);
    objc::class_addMethod(cls, SEL_("setSelectedRange:"), &TextView_setSelectedRange);
    objc::class_addMethod(cls, SEL_("isEditable"), &TextView_isEditable);
    objc::class_addMethod(cls, SEL_("setEditable:"), &TextView_setEditable);
    objc::class_addMethod(cls, SEL_("canBecomeFirstResponder"), &TextView_canBecomeFirstResponder);
    objc::class_addMethod(cls, SEL_("becomeFirstResponder"), &TextView_becomeFirstResponder);
    objc::class_addMethod(cls, SEL_("resignFirstResponder"), &TextView_resignFirstResponder);
    objc::class_addMethod(cls, SEL_("insertText:"), &TextView_insertText);
    objc::class_addMethod(cls, SEL_("deleteBackward"), &TextView_deleteBackward);
    objc::class_addMethod(cls, SEL_("undoManager"), &TextView_undoManager);
    objc::class_addMethod(cls, SEL_("copy:"), &TextView_copy);
    objc::class_addMethod(cls, SEL_("cut:"), &TextView_cut);
    objc::class_addMethod(cls, SEL_("paste:"), &TextView_paste);
    objc::class_addMethod(cls, SEL_("selectAll:"), &TextView_selectAll);
    objc::class_addMethod(cls, SEL_("canPerformAction:withSender:"), &TextView_canPerformAction);
    objc::class_addMethod(cls, SEL_("scrollRangeToVisible:"), &TextView_scrollRangeToVisible);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &TextView_layoutSubviews);
}

Strong<NSDictionary> UITextView::typingAttributes() const {
    // Explicit attributes win as a whole and are not merged with the view's style. Otherwise the
    // set is built anew per call, so it follows later font, colour and alignment changes.
    if (m_typingAttributes) return m_typingAttributes;
    auto attrs = NSMutableDictionary::dictionary();
    attrs->setObject(font(), NSFontAttributeName);
    attrs->setObject(textColor(), NSForegroundColorAttributeName);
    auto para = NSMutableParagraphStyle::make();
    para->setAlignment(m_alignment);
    attrs->setObject(para.get(), NSParagraphStyleAttributeName);
    return attrs;
}

// Computed afresh on each call from the storage and the current bounds, so nothing needs
// invalidating, but calls in a loop repeat the whole layout.
LSTextLayout UITextView::textLayout() const {
    LSTextLayoutOptions o;
    UIEdgeInsets in = m_textContainerInset;
    // A view narrower than its insets and padding gets width 0, not a negative one.
    o.maxWidth = std::max(0.0, bounds().size.width - in.left - in.right - 2 * m_lineFragmentPadding);
    o.wrap = true;
    LSTextLayout layout = LSLayoutText(m_storage.get(), o);
    if (layout.lines.empty()) {
        // An empty text view is one line high in its font.
        layout.size.height = font()->lineHeight();
    }
    return layout;
}

CGRect UITextView::rectForCharacterAtIndex(NSUInteger index) const {
    LSTextLayout layout = textLayout();
    UIEdgeInsets in = m_textContainerInset;
    for (const LSTextLine& line : layout.lines) {
        if (index >= line.range.location && index < NSMaxRange(line.range) + 1) {
            // line.y counts from the top of the text; the inset moves it into content coordinates.
            // The rect spans the whole line, not a single character.
            return CGRectMake(in.left + m_lineFragmentPadding, in.top + line.y, line.width, line.height);
        }
    }
    return CGRectMake(in.left, in.top + layout.size.height, 1, font()->lineHeight());
}

// Must follow each change to m_storage. The selection is clamped silently, without a delegate
// message.
void UITextView::textStorageDidChange() {
    m_textCache = nullptr;
    m_selectedRange = UITextViewImpl::clampRange(m_selectedRange, m_storage->length());
    setNeedsLayout();
    // Setters can run before initWithFrame: has made the container.
    if (m_containerView) m_containerView->setNeedsDisplay();
}

bool UITextView::userReplace(NSRange range, NSStringArg text) {
    Strong<UITextView> keep(this);
    range = UITextViewImpl::clampRange(range, m_storage->length());
    // Made before the delegate runs, because the argument is a view of characters held elsewhere.
    Strong<NSString> rep = NSStr(text.view());
    Strong<NSObject> d = currentDelegate();
    SEL askSel = SEL_("textView:shouldChangeTextInRange:replacementText:");
    if (uikit::responds(d.get(), askSel) && !objc::send<bool>(d.get(), askSel, static_cast<NSObject*>(this), range, rep.get()))
        return false;
    // Read after the delegate's answer, so typing attributes it sets while being asked apply to
    // this edit.
    Strong<NSDictionary> attrs = typingAttributes();
    applyEdit(range, NSAttributedString::make(rep.get(), attrs.get()));
    return true;
}

void UITextView::applyEdit(NSRange range, Arg<const NSAttributedString> replacement) {
    Strong<UITextView> keep(this);
    // Clamped again because the delegate may have shortened the text since userReplace clamped it,
    // and undo arrives here directly.
    range = UITextViewImpl::clampRange(range, m_storage->length());
    // Taken before the replacement and with its attributes, so undo brings back the styling too.
    Strong<NSAttributedString> old = m_storage->attributedSubstringFromRange(range);
    Strong<NSAttributedString> rep(const_cast<NSAttributedString*>(replacement.get()));
    m_storage->replaceCharactersInRange(range, rep.get());
    // The range the new text occupies, which the inverse must replace. Replacing {1, 3} of "hello"
    // with "XY" gives "hXYo" and {1, 2}; undo puts "ell" back there.
    NSRange inserted = NSMakeRange(range.location, rep->length());
    // Undo runs applyEdit again, which registers its own inverse, and that becomes the redo step.
    // The view comes in as the target and is not captured, since the view owns the undo manager
    // and a strong capture would form a cycle.
    undoManager()->registerUndoWithTarget(this, [inserted, old](NSObject* target) {
        if (auto* tv = dynamic_cast<UITextView*>(target)) tv->applyEdit(inserted, old.get());
    });
    // Caret, cache and layout request are settled before the messages below, so a delegate reading
    // the view sees the finished edit.
    m_selectedRange = NSMakeRange(NSMaxRange(inserted), 0);
    textStorageDidChange();
    UITextViewImpl::tell(this, SEL_("textViewDidChange:"));
    UITextViewImpl::tell(this, SEL_("textViewDidChangeSelection:"));
    UITextViewImpl::post(this, UITextViewTextDidChangeNotification);
}
