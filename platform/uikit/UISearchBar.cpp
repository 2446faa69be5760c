/*
 * Builds a search bar from a background, a text field in a container and a cancel button, and
 * registers its behaviour as runtime methods. The bar is both the delegate and the control target
 * of its own text field, so editing events arrive at the Bar_ functions, which pass them on to the
 * bar's delegate under searchBar selectors. Setters for tint, image and style store their value
 * and then run applyBackground, while frames are worked out in layoutSubviews. The text and
 * placeholder methods use the field without a null check, so initWithFrame: has to run before
 * them.
 */
#include "platform/uikit/UISearchBar.h"

#include "platform/uikit/UIKitDelegateCall.h"

#include <algorithm>

// The registration body near the end names the Bar_ functions without a qualifier, which works
// because it is a member of this struct. Each class registered there has its setup function
// declared here.
struct UISearchBarImpl {
    static void UISearchBarTextField_setupClass(Class cls);
    static void UISearchBarBackground_setupClass(Class cls);
    static void LSSearchBarSearchContainerView_setupClass(Class cls);
    static void LSSearchFieldBackgroundView_setupClass(Class cls);
    static void UISearchBar_setupClass(Class cls);

static constexpr CGFloat kFieldInsetX = 8;
static constexpr CGFloat kFieldTop = 10;
static constexpr CGFloat kFieldHeight = 36;

// Sends a delegate call whose only argument is the bar. The strong reference keeps the delegate
// alive until the call returns, even if the callback drops its last other owner. A delegate that
// does not implement the selector is skipped.
static void tell(UISearchBar* self, SEL sel) {
    Strong<NSObject> d = self->currentDelegate();
    if (uikit::responds(d.get(), sel)) objc::send<void>(d.get(), sel, static_cast<NSObject*>(self));
}

// The text is read from the field at the time of sending, so the delegate gets the content after
// the change.
static void tellTextDidChange(UISearchBar* self) {
    Strong<NSObject> d = self->currentDelegate();
    SEL sel = SEL_("searchBar:textDidChange:");
    if (uikit::responds(d.get(), sel)) objc::send<void>(d.get(), sel, static_cast<NSObject*>(self), self->m_field->text());
}

// Subviews are added back to front: the background first, then the container with the field, then
// the cancel button. The field and button get no frame here; layoutSubviews places them.
static Strong<UIView> Bar_initWithFrame(UISearchBar* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UISearchBar::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    CGRect b = self->bounds();
    UIViewAutoresizing flex = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    self->m_contentView = UIView::make(b);
    self->m_contentView->setAutoresizingMask(flex);
    self->addSubview(self->m_contentView);

    self->m_background = UIView::make<UISearchBarBackground>(b);
    self->m_background->setAutoresizingMask(flex);
    self->m_contentView->addSubview(self->m_background);

    self->m_container = UIView::make<LSSearchBarSearchContainerView>(b);
    self->m_contentView->addSubview(self->m_container);

    self->m_field = UIView::make<UISearchBarTextField>();
    self->m_field->setDelegate(self);
    self->m_field->setReturnKeyType(UIReturnKeySearch);
    self->m_field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    self->m_field->setFont(UIFont::systemFontOfSize(17));
    self->m_fieldBackground = UIView::make<LSSearchFieldBackgroundView>();
    // The fill view lies inside the field, so it must not take the touches meant for the field.
    // Index 0 below puts it behind the field's other subviews.
    self->m_fieldBackground->setUserInteractionEnabled(false);
    self->m_fieldBackground->setAutoresizingMask(flex);
    self->m_fieldBackground->layer()->setCornerRadius(10);
    self->m_fieldBackground->setBackgroundColor(UIColor::tertiarySystemFillColor());
    self->m_field->insertSubview(self->m_fieldBackground, 0);
    if (Strong<UIImage> glass = UIImage::systemImageNamed("magnifyingglass")) {
        Strong<UIImageView> icon = UIImageView::makeWithImage(glass.get());
        icon->setTintColor(UIColor::secondaryLabelColor());
        icon->setFrame(CGRectMake(0, 0, 28, 20));
        self->m_field->setLeftView(icon);
    } else {
        // Without the symbol, an empty view of the same 28 by 20 size takes its place, so the left
        // view has the same size either way.
        self->m_field->setLeftView(UIView::make<UIImageView>(CGRectMake(0, 0, 28, 20)));
    }
    self->m_field->setLeftViewMode(UITextFieldViewModeAlways);
    // Covers edits reported by the field's control event; text set through the bar is reported by
    // Bar_setText instead.
    self->m_field->addTarget(self, SEL_("_lsFieldChanged:"), UIControlEventEditingChanged);
    self->m_container->addSubview(self->m_field);

    self->m_cancelButton = UIButton::buttonWithType(UIButtonTypeSystem);
    self->m_cancelButton->setTitle("Cancel", UIControlStateNormal);
    self->m_cancelButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    self->m_cancelButton->setHidden(true);
    self->m_cancelButton->addTarget(self, SEL_("_lsCancelTapped:"), UIControlEventTouchUpInside);
    self->m_contentView->addSubview(self->m_cancelButton);
    self->applyBackground();
    return v;
}

static NSString* Bar_text(UISearchBar* self, SEL) { return self->m_field->text(); }
// Setting text from code also tells the delegate, even when the text is unchanged. A delegate that
// sets the text inside searchBar:textDidChange: comes back through here, so it needs its own
// stopping condition.
static void Bar_setText(UISearchBar* self, SEL, NSString* t) {
    self->m_field->setText(t);
    tellTextDidChange(self);
}
static NSString* Bar_placeholder(UISearchBar* self, SEL) { return self->m_field->placeholder(); }
static void Bar_setPlaceholder(UISearchBar* self, SEL, NSString* p) { self->m_field->setPlaceholder(p); }
static NSObject* Bar_delegate(UISearchBar* self, SEL) { return self->m_delegate.borrow(); }
static void Bar_setDelegate(UISearchBar* self, SEL, NSObject* d) { self->m_delegate = d; }
static UISearchBarTextField* Bar_searchTextField(UISearchBar* self, SEL) { return self->m_field.get(); }
// The animated argument is ignored and the button appears or disappears at once. Layout is
// requested because the field's width depends on whether the button is shown.
static void Bar_setShowsCancel(UISearchBar* self, SEL, bool s, bool) {
    self->m_showsCancel = s;
    self->m_cancelButton->setHidden(!s);
    self->setNeedsLayout();
}
static void Bar_setBarTintColor(UISearchBar* self, SEL, UIColor* c) {
    self->m_barTintColor = c;
    self->applyBackground();
}
static void Bar_setBackgroundImage(UISearchBar* self, SEL, UIImage* i) {
    self->m_backgroundImage = i;
    self->applyBackground();
}
static void Bar_setStyle(UISearchBar* self, SEL, NSInteger s) {
    self->m_style = static_cast<UISearchBarStyle>(s);
    self->applyBackground();
}
// Images are stored per state, but only the normal one is displayed. The image view is made once,
// when a normal image first exists, and is then kept: passing null for the normal state empties it
// and brings back the fill colour.
static void Bar_setFieldBackgroundImage(UISearchBar* self, SEL, UIImage* image, UIControlState state) {
    self->m_fieldBackgroundImages[state] = image;
    LSSearchFieldBackgroundView* bg = self->m_fieldBackground.get();
    UIImage* normal = self->searchFieldBackgroundImageForState(UIControlStateNormal);
    if (normal && !bg->m_imageView) {
        bg->m_imageView = UIView::make<UIImageView>(bg->bounds());
        bg->m_imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        bg->addSubview(bg->m_imageView);
    }
    if (bg->m_imageView) bg->m_imageView->setImage(normal);
    bg->setBackgroundColor(normal ? UIColor::clearColor() : UIColor::tertiarySystemFillColor());
}

static void Bar_layoutSubviews(UISearchBar* self, SEL) {
    objc::sendSuper<void>(self, UISearchBar::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    self->m_contentView->setFrame(b);
    self->m_background->setFrame(self->m_contentView->bounds());
    self->m_container->setFrame(CGRect{CGPointZero, b.size});
    CGFloat cancelWidth = 0;
    if (self->m_showsCancel) {
        CGSize s = self->m_cancelButton->sizeThatFits(CGSizeZero);
        cancelWidth = s.width + 2 * kFieldInsetX;
        // Centres the button on the field's height: a button 20 high gets y = 10 + (36 - 20) / 2 =
        // 18.
        self->m_cancelButton->setFrame(CGRectMake(b.size.width - kFieldInsetX - s.width, kFieldTop + (kFieldHeight - s.height) / 2,
                                                  s.width, s.height));
    }
    // cancelWidth includes an inset on both sides of the button, so one inset is added back to
    // leave a single gap of 8. With a bar 320 wide and a button 50 wide, cancelWidth is 66 and the
    // field is 320 - 16 - 66 + 8 = 246 wide, ending at 254, with the button at 262. Without the
    // button it is 304. The lower limit of 0 keeps a very narrow bar from giving a negative width.
    CGFloat fieldWidth = std::max(0.0, b.size.width - 2 * kFieldInsetX - cancelWidth + (cancelWidth > 0 ? kFieldInsetX : 0));
    self->m_field->setFrame(CGRectMake(kFieldInsetX, kFieldTop, fieldWidth, kFieldHeight));
    self->m_fieldBackground->setFrame(self->m_field->bounds());
}

// A width of zero or less is answered with the current width; the proposed height is ignored.
static CGSize Bar_sizeThatFits(UISearchBar* self, SEL, CGSize size) {
    return {size.width > 0 ? size.width : self->bounds().size.width, UISearchBar::kHeight};
}

// The field's delegate calls, answered by the bar.
static bool Bar_fieldShouldBegin(UISearchBar* self, SEL, NSObject*) {
    // Editing is allowed unless the delegate implements the question and answers false.
    Strong<NSObject> d = self->currentDelegate();
    SEL sel = SEL_("searchBarShouldBeginEditing:");
    return uikit::responds(d.get(), sel) ? objc::send<bool>(d.get(), sel, static_cast<NSObject*>(self)) : true;
}
static void Bar_fieldDidBegin(UISearchBar* self, SEL, NSObject*) { tell(self, SEL_("searchBarTextDidBeginEditing:")); }
static void Bar_fieldDidEnd(UISearchBar* self, SEL, NSObject*) { tell(self, SEL_("searchBarTextDidEndEditing:")); }
// Passes the range and replacement text on unchanged; without an implementing delegate every
// change is accepted.
static bool Bar_fieldShouldChange(UISearchBar* self, SEL, NSObject*, NSRange range, NSString* text) {
    Strong<NSObject> d = self->currentDelegate();
    SEL sel = SEL_("searchBar:shouldChangeTextInRange:replacementText:");
    return uikit::responds(d.get(), sel) ? objc::send<bool>(d.get(), sel, static_cast<NSObject*>(self), range, text) : true;
}
// The return key counts as the search button. The answer is true whatever the delegate does in the
// callback.
static bool Bar_fieldShouldReturn(UISearchBar* self, SEL, NSObject*) {
    tell(self, SEL_("searchBarSearchButtonClicked:"));
    return true;
}
static void Bar_fieldChanged(UISearchBar* self, SEL, NSObject*) { tellTextDidChange(self); }
static void Bar_cancelTapped(UISearchBar* self, SEL, NSObject*) { tell(self, SEL_("searchBarCancelButtonClicked:")); }

};

OBJC_CLASS_IMPL_WITH(UISearchBarTextField, UITextField, UISearchBarImpl) {}
OBJC_CLASS_IMPL_WITH(UISearchBarBackground, UIImageView, UISearchBarImpl) {}
// The quoted string is the runtime class name and differs from the C++ name, so code that looks
// the class up by name must use the quoted form.
OBJC_CLASS_IMPL_NAMED_WITH(LSSearchBarSearchContainerView, "_UISearchBarSearchContainerView", UIView, UISearchBarImpl) {}
OBJC_CLASS_IMPL_NAMED_WITH(LSSearchFieldBackgroundView, "_UISearchBarSearchFieldBackgroundView", UIView, UISearchBarImpl) {}

OBJC_CLASS_IMPL_WITH(UISearchBar, UIView, UISearchBarImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Bar_initWithFrame);
    objc::class_addMethod(cls, SEL_("text"), &Bar_text);
    objc::class_addMethod(cls, SEL_("setText:"), &Bar_setText);
    objc::class_addMethod(cls, SEL_("placeholder"), &Bar_placeholder);
    objc::class_addMethod(cls, SEL_("setPlaceholder:"), &Bar_setPlaceholder);
    objc::class_addMethod(cls, SEL_("delegate"), &Bar_delegate);
    objc::class_addMethod(cls, SEL_("setDelegate:"), &Bar_setDelegate);
    objc::class_addMethod(cls, SEL_("searchTextField"), &Bar_searchTextField);
    objc::class_addMethod(cls, SEL_("setShowsCancelButton:animated:"), &Bar_setShowsCancel);
    objc::class_addMethod(cls, SEL_("setBarTintColor:"), &Bar_setBarTintColor);
    objc::class_addMethod(cls, SEL_("setBackgroundImage:"), &Bar_setBackgroundImage);
    objc::class_addMethod(cls, SEL_("setSearchBarStyle:"), &Bar_setStyle);
    objc::class_addMethod(cls, SEL_("setSearchFieldBackgroundImage:forState:"), &Bar_setFieldBackgroundImage);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Bar_layoutSubviews);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Bar_sizeThatFits);
    // These textField selectors are registered on the bar because it is the field's delegate.
    objc::class_addMethod(cls, SEL_("textFieldShouldBeginEditing:"), &Bar_fieldShouldBegin);
    objc::class_addMethod(cls, SEL_("textFieldDidBeginEditing:"), &Bar_fieldDidBegin);
    objc::class_addMethod(cls, SEL_("textFieldDidEndEditing:"), &Bar_fieldDidEnd);
    objc::class_addMethod(cls, SEL_("textField:shouldChangeCharactersInRange:replacementString:"), &Bar_fieldShouldChange);
    objc::class_addMethod(cls, SEL_("textFieldShouldReturn:"), &Bar_fieldShouldReturn);
    // These two selectors must match the ones given to addTarget in Bar_initWithFrame, or typing
    // and cancel taps would not reach the bar.
    objc::class_addMethod(cls, SEL_("_lsFieldChanged:"), &Bar_fieldChanged);
    objc::class_addMethod(cls, SEL_("_lsCancelTapped:"), &Bar_cancelTapped);
    // Exposes the two members under these ivar names for access through the runtime.
    objc::class_addIvar(cls, "_searchField", &UISearchBar::m_field);
    objc::class_addIvar(cls, "_cancelButton", &UISearchBar::m_cancelButton);
}

// Looks up exactly the given state, with no fallback to the normal image. A state never set and
// one set to null both give null. The map keeps ownership of the returned image.
UIImage* UISearchBar::searchFieldBackgroundImageForState(UIControlState state) const {
    auto it = m_fieldBackgroundImages.find(state);
    return it == m_fieldBackgroundImages.end() ? nullptr : it->second.get();
}

void UISearchBar::applyBackground() {
    // Before the background view exists there is nothing to update; initWithFrame: calls this once
    // the views are made, which applies values stored earlier.
    if (!m_background) return;
    // The minimal style only hides the view. Image and colour are still updated below, so a later
    // change of style shows the current ones.
    m_background->setHidden(m_style == UISearchBarStyleMinimal);
    m_background->setImage(m_backgroundImage.get());
    // A tint colour wins, even with an image set. With only an image the colour is cleared, and
    // with neither the system background colour is used.
    m_background->setBackgroundColor(m_barTintColor ? m_barTintColor.get()
                                                    : (m_backgroundImage ? nullptr : UIColor::systemBackgroundColor()));
}
