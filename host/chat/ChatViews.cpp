/*
 * Builds and lays out the views of a chat screen: header tips and bars, the input bar with its
 * attachment panel, the contents of message bubbles, the red envelope views and the time line. The
 * pattern is a build function tied to initWithFrame:, which creates the subviews, and a layout
 * function tied to layoutSubviews, which computes frames from the current size and state. Build
 * has to come first, because many layout functions use the subviews without checking them. Some
 * views also react to trait changes by taking their catalogue images or colours again. State that
 * affects size or placement, such as the panel flag, is stored first and then followed by a layout
 * request.
 */
#include "host/chat/ChatViews.h"

#include "host/assets/HostAssets.h"
#include "host/services/HostServices.h"
#include "host/services/MMInputToolBarStyle.h"
#include "host/services/WCSVGImage.h"

#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIPageControl.h"

using host::afterSuper;
using host::afterSuperFrame;
using host::addTo;
using host::height;
using host::initWithFrame;
using host::override_;
using host::width;

namespace {

/// True when `image` is nil or one of the catalogue's drawings of `name`;
/// anything else was put there by someone else (a theme) and stays.
bool isCatalogueImage(UIImage* image, const char* name) {
    // A view without an image counts as showing the catalogue's, so followAppearance fills it in.
    if (!image) return true;
    // Both styles are tried because the image may have been set under either one: after a switch
    // from light to dark the view still holds the light drawing.
    for (UIUserInterfaceStyle style : {UIUserInterfaceStyleLight, UIUserInterfaceStyleDark}) {
        Strong<UITraitCollection> traits = UITraitCollection::traitCollectionWithUserInterfaceStyle(style);
        // Pointers are compared, not pixels, so a match depends on the lookup returning the same
        // object for the same name and traits.
        if (UIImage::imageNamed(name, nullptr, traits.get()) == image) return true;
    }
    return false;
}

/// A named image is drawn for one appearance and does not follow the next:
/// shows the drawing of `name` for the view's own traits again.
void followAppearance(UIImageView* view, const char* name) {
    // A null view is accepted and ignored. The check has to come before the set, since a replaced
    // image could not be recognised afterwards.
    if (view && isCatalogueImage(view->image(), name))
        view->setImage(UIImage::imageNamed(name, nullptr, view->traitCollection()));
}

} // namespace

// --- VoicePlayingView: three wave frames on top of each other, one shown.

namespace {
/// Wave frame `n` (1…3) of a sent message: a dot at the right, next to the
/// bubble's tail, and n − 1 arcs opening to the left, drawn as a template so
/// the view's tint colours it. Received messages show it mirrored.
Strong<UIImage> drawnWaveFrame(int n) {
    // Everything below is measured from this square: the dot and the arcs share the centre (19,
    // 12), that is side − 5 and side / 2.
    const CGFloat side = 24;
    // Not opaque, so the area around the strokes stays transparent, which a template image needs
    // because its tint fills whatever is opaque. A scale of 0 means the screen's own scale.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(side, side), false, 0);
    CGContextRef c = UIGraphicsGetCurrentContext();
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextSetRGBStrokeColor(c, 0, 0, 0, 1);
    CGContextSetLineWidth(c, 2.2);
    CGContextSetLineCap(c, kCGLineCapRound);
    // A 4-point circle from (17, 10) to (21, 14), centred on the point the arcs are drawn around.
    CGContextFillEllipseInRect(c, CGRectMake(side - 7, side / 2 - 2, 4, 4));
    constexpr CGFloat kPi = 3.14159265358979323846;
    // Frame 1 skips the loop and is the dot alone. Frame 3 draws radii 5.5 and 11, and the outer
    // arc reaches left to 19 − 11 = 8, or about 6.9 with half the line width, so it stays inside
    // the 24-point square.
    for (int i = 1; i < n; ++i) {
        // A new path for each arc; otherwise a line would join the end of one arc to the start of
        // the next.
        CGContextBeginPath(c);
        // The angles run 0.8 radians to either side of π, which points left. With the last
        // argument true, the stroke would go the long way round through the right side instead.
        CGContextAddArc(c, side - 5, side / 2, 5.5 * i, kPi - 0.8, kPi + 0.8, false);
        CGContextStrokePath(c);
    }
    // The image has to be taken before the context is ended, because ending it removes the bitmap
    // that is being read.
    Strong<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr;
}
} // namespace

// The functions are static members, and the setup block further down names them without
// qualification, so they must stay in this struct for the block to find them.
struct VoicePlayingViewImpl {
    static void VoicePlayingView_setupClass(Class cls);

static void Voice_build(VoicePlayingView* self) {
    // Pointers to the three fields let one loop fill them in order; index i receives wave frame i
    // + 1.
    Strong<UIImageView>* views[] = {&self->m_imageView1, &self->m_imageView2, &self->m_imageView3};
    for (int i = 0; i < 3; ++i) {
        *views[i] = addTo(self, UIView::make<UIImageView>());
        (*views[i])->setImage(drawnWaveFrame(i + 1));
        (*views[i])->setTintColor(HostColor("FG_0"));
        // At rest the full wave shows.
        (*views[i])->setHidden(i != 2);
    }
}
static void Voice_layout(VoicePlayingView* self) {
    // The frames are square and shrink with a low view but never grow past their drawn size. A
    // height of 20 gives side 20 at y 0, a height of 30 gives side 24 at y 3.
    const CGFloat side = std::min<CGFloat>(24, height(self));
    for (UIImageView* v : {self->m_imageView1.get(), self->m_imageView2.get(), self->m_imageView3.get()}) {
        v->setFrame(CGRectMake(0, (height(self) - side) / 2, side, side));
    }
    // The frames are drawn for sent messages; received ones show them
    // mirrored, the dot next to the tail on the left.
    self->setTransform(self->m_isSender ? CGAffineTransformIdentity : CGAffineTransformMake(-1, 0, 0, 1, 0, 0));
}
static UIImageView* Voice_imageView1(VoicePlayingView* self, SEL) { return self->m_imageView1.get(); }
static UIImageView* Voice_imageView2(VoicePlayingView* self, SEL) { return self->m_imageView2.get(); }
static UIImageView* Voice_imageView3(VoicePlayingView* self, SEL) { return self->m_imageView3.get(); }

};

OBJC_CLASS_IMPL_WITH(VoicePlayingView, UIView, VoicePlayingViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<VoicePlayingView, &Voice_build>);
    override_(cls, "layoutSubviews", &afterSuper<VoicePlayingView, &Voice_layout>);
    HostAddMethod(cls, "imageView1", &Voice_imageView1);
    HostAddMethod(cls, "imageView2", &Voice_imageView2);
    HostAddMethod(cls, "imageView3", &Voice_imageView3);
    // The name is a plain string, so renaming the C++ member does not change it; code that looks
    // the field up by name depends on this spelling.
    objc::class_addIvar(cls, "m_isSender", &VoicePlayingView::m_isSender);
}

// --- chat header pieces

struct MMPinnedMsgTipsViewImpl {
    static void MMPinnedMsgTipsView_setupClass(Class cls);

static void Tips_build(MMPinnedMsgTipsView* self) {
    // The card is the label's parent, so the label's frame is in card coordinates. Layout puts the
    // card at the origin at full size, which makes the two coordinate systems agree.
    self->m_card = addTo(self, UIView::make());
    self->m_card->setBackgroundColor(HostColor("BG_2"));
    self->m_card->layer()->setCornerRadius(6);
    self->m_textLabel = addTo(self->m_card.get(), host::label(13, HostColor("FG_1")));
}
static void Tips_layout(MMPinnedMsgTipsView* self) {
    self->m_card->setFrame(CGRectMake(0, 0, width(self), height(self)));
    self->m_textLabel->setFrame(CGRectMake(12, 0, width(self) - 24, height(self)));
}
};

OBJC_CLASS_IMPL_WITH(MMPinnedMsgTipsView, UIView, MMPinnedMsgTipsViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMPinnedMsgTipsView, &Tips_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMPinnedMsgTipsView, &Tips_layout>);
    objc::class_addIvar(cls, "m_card", &MMPinnedMsgTipsView::m_card);
    objc::class_addIvar(cls, "m_textLabel", &MMPinnedMsgTipsView::m_textLabel);
}

struct MMChatTopTipsContainerViewImpl {
    static void MMChatTopTipsContainerView_setupClass(Class cls);

static void TopTips_build(MMChatTopTipsContainerView* self) {
    // Added first so that it lies behind the content view and the tips inside it.
    self->m_backgroundImageView = addTo(self, host::imageView(""));
    self->m_contentView = addTo(self, UIView::make());
    self->m_tipsView = addTo(self->m_contentView.get(), UIView::make<MMPinnedMsgTipsView>());
    self->m_tipsView->textLabel()->setText("置顶：周三下午三点评审，7 楼长安厅");
    self->setBackgroundColor(HostColor("BG_0"));
}
static void TopTips_layout(MMChatTopTipsContainerView* self) {
    self->m_backgroundImageView->setFrame(self->bounds());
    self->m_contentView->setFrame(CGRectMake(0, 0, width(self), height(self)));
    // Leaves 6 points above and below and 12 at the sides: a container 44 high gives tips 32 high.
    // Under 12 points the height stops at 0 rather than turning negative, as happens while the
    // container is collapsed.
    self->m_tipsView->setFrame(CGRectMake(12, 6, width(self) - 24, std::max<CGFloat>(0, height(self) - 12)));
}
};

OBJC_CLASS_IMPL_WITH(MMChatTopTipsContainerView, UIView, MMChatTopTipsContainerViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMChatTopTipsContainerView, &TopTips_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatTopTipsContainerView, &TopTips_layout>);
    objc::class_addIvar(cls, "m_tipsView", &MMChatTopTipsContainerView::m_tipsView);
}

struct MMMsgContentNavBarViewImpl {
    static void MMMsgContentNavBarView_setupClass(Class cls);

static void NavBar_build(MMMsgContentNavBarView* self) {
    // The backdrop is the bar's colour, as the host's bars are drawn.
    self->m_backgroundImageView = addTo(self, UIView::make<UIImageView>());
    self->m_backgroundImageView->setBackgroundColor(HostColor("Nav_BG"));
    self->m_titleLabel = addTo(self, host::label(17, HostColor("FG_0"), true));
    self->m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
}
static void NavBar_layout(MMMsgContentNavBarView* self) {
    self->m_backgroundImageView->setFrame(self->bounds());
    // The title sits in the bottom 44 points of the bar, so extra height goes above it: a bar 88
    // high puts it at y 44. The 60 points kept free on both sides keep the title centred on the
    // bar.
    self->m_titleLabel->setFrame(CGRectMake(60, std::max<CGFloat>(0, height(self) - 44), width(self) - 120, 44));
}
};

OBJC_CLASS_IMPL_WITH(MMMsgContentNavBarView, UIView, MMMsgContentNavBarViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMMsgContentNavBarView, &NavBar_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMMsgContentNavBarView, &NavBar_layout>);
    objc::class_addIvar(cls, "m_titleLabel", &MMMsgContentNavBarView::m_titleLabel);
}

struct MMChatSubHeaderBarViewImpl {
    static void MMChatSubHeaderBarView_setupClass(Class cls);

static void SubHeader_build(MMChatSubHeaderBarView* self) {
    self->m_textLabel = addTo(self, host::label(12, HostColor("FG_1")));
    self->m_separator = addTo(self, UIView::make());
    self->m_separator->setBackgroundColor(HostColor("Separator_0"));
}
static void SubHeader_layout(MMChatSubHeaderBarView* self) {
    self->m_textLabel->setFrame(CGRectMake(16, 0, width(self) - 32, height(self)));
    // The hairline lies inside the bar, with its lower edge on the bar's: at height 40 it covers
    // 39.5 to 40.
    self->m_separator->setFrame(CGRectMake(0, height(self) - 0.5, width(self), 0.5));
}
};

OBJC_CLASS_IMPL_WITH(MMChatSubHeaderBarView, UIView, MMChatSubHeaderBarViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMChatSubHeaderBarView, &SubHeader_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatSubHeaderBarView, &SubHeader_layout>);
}

// --- input bar

struct MMInputTextFieldViewImpl {
    static void MMInputTextFieldView_setupClass(Class cls);

static void TextField_build(MMInputTextFieldView* self) {
    self->m_backgroundImageView = addTo(self, host::imageView("input_text_bg"));
    self->m_textView = addTo(self, UIView::make<UITextView>());
    // The text view lies over the background image and fills nearly all of it, so it has to be
    // clear for the image to show.
    self->m_textView->setBackgroundColor(UIColor::clearColor());
}
static void TextField_layout(MMInputTextFieldView* self) {
    self->m_backgroundImageView->setFrame(self->bounds());
    // Insets of 6 at the sides and 2 above and below, clamped at 0 so that a frame not yet sized
    // gives an empty text view instead of a negative one.
    self->m_textView->setFrame(CGRectMake(6, 2, std::max<CGFloat>(0, width(self) - 12), std::max<CGFloat>(0, height(self) - 4)));
}
// An image set here that is not one of the catalogue's drawings survives later trait changes,
// since followAppearance leaves it alone. Setting null brings the catalogue drawing back at the
// next trait change.
static void TextField_setBackgroundImage(MMInputTextFieldView* self, SEL, UIImage* image) {
    self->m_backgroundImageView->setImage(image);
}
static void TextField_traits(MMInputTextFieldView* self, UITraitCollection*) {
    followAppearance(self->m_backgroundImageView.get(), "input_text_bg");
}
};

OBJC_CLASS_IMPL_WITH(MMInputTextFieldView, UIView, MMInputTextFieldViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMInputTextFieldView, &TextField_build>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMInputTextFieldView, &TextField_traits>);
    // Layout is tied to the frame setter as well as to layoutSubviews, so the background and text
    // view already have their new sizes when setFrame: returns, without waiting for the next
    // layout pass.
    override_(cls, "setFrame:", &afterSuperFrame<MMInputTextFieldView, &TextField_layout>);
    override_(cls, "layoutSubviews", &afterSuper<MMInputTextFieldView, &TextField_layout>);
    HostAddMethod(cls, "setBackgroundImage:", &TextField_setBackgroundImage);
    objc::class_addIvar(cls, "m_textView", &MMInputTextFieldView::m_textView);
}

// Adds no behaviour to UIView; it is the class of the text container's content view.
OBJC_CLASS_IMPL(MMInputTextBackgroundView, UIView) {}

struct MMInputTextContainerViewImpl {
    static void MMInputTextContainerView_setupClass(Class cls);

static void TextContainer_build(MMInputTextContainerView* self) {
    self->m_contentView = addTo(self, UIView::make<MMInputTextBackgroundView>());
    // This is the same drawing the text field uses for its own background, and the tool bar gives
    // both views the same rectangle, so the two coincide.
    self->m_frameImageView = addTo(self->m_contentView.get(), host::imageView("input_text_bg"));
}
static void TextContainer_layout(MMInputTextContainerView* self) {
    self->m_contentView->setFrame(self->bounds());
    // The parent is the content view, which has just been given the container's bounds, so the
    // same rectangle fits in its coordinates too.
    self->m_frameImageView->setFrame(self->bounds());
}
static void TextContainer_traits(MMInputTextContainerView* self, UITraitCollection*) {
    followAppearance(self->m_frameImageView.get(), "input_text_bg");
}
};

OBJC_CLASS_IMPL_WITH(MMInputTextContainerView, UIView, MMInputTextContainerViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMInputTextContainerView, &TextContainer_build>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMInputTextContainerView, &TextContainer_traits>);
    override_(cls, "layoutSubviews", &afterSuper<MMInputTextContainerView, &TextContainer_layout>);
    objc::class_addIvar(cls, "m_textField", &MMInputTextContainerView::m_textField);
}

namespace {
// The icons are templates in the text colour, so they follow the appearance.
Strong<UIButton> toolButton(UIView* parent, const char* svgName) {
    // The custom type leaves out the system button's own styling, so the image and tint set below
    // decide the look.
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    Strong<UIImage> icon = WCSVGImage::imageNamed(svgName);
    // If no icon is found, the button is created without an image; it still takes its place in the
    // bar and still receives touches.
    b->setImage(icon ? icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr, UIControlStateNormal);
    b->setTintColor(HostColor("FG_0"));
    // The parent keeps the button as a subview, while the returned reference lets the caller store
    // it in a field for layout.
    parent->addSubview(b.get());
    return b;
}
} // namespace

struct MMInputToolViewBarImpl {
    static void MMInputToolViewBar_setupClass(Class cls);

// The order of adding is the stacking order: backdrop at the back, then the text container, the
// text field over it and the talk button over both, with the hairline last.
static void ToolBar_build(MMInputToolViewBar* self) {
    Strong<UIImageView> backdrop = UIView::make<MMToolBarBackdropView>();
    backdrop->setImage(UIImage::imageNamed("buttontoolbarBkg_white"));
    self->m_backgroundImageView = addTo(self, backdrop);
    self->m_voiceButton = toolButton(self, "voice_circle_regular");
    self->m_textContainer = addTo(self, UIView::make<MMInputTextContainerView>());
    // The text field becomes a subview of the bar, not of the container, which is only handed a
    // reference to it. That is why layout has to place both, and why moving the container alone
    // would leave the field behind.
    self->m_textContainer->setTextField(addTo(self, UIView::make<MMInputTextFieldView>()));
    self->m_talkButton = addTo<UIButton>(self, UIButton::buttonWithType(MMInputTalkButton::class_(), UIButtonTypeCustom));
    self->m_talkButton->setTitle("按住 说话", UIControlStateNormal);
    // The talk button occupies the text field's rectangle and would cover it, so it starts hidden.
    self->m_talkButton->setHidden(true);
    self->m_emoticonButton = toolButton(self, "smile_regular");
    self->m_moreButton = toolButton(self, "icons_outlined_addoutline");
    self->m_topLine = addTo(self, UIView::make());
    self->m_topLine->setBackgroundColor(MMInputToolBarStyle::seperatorColor());
    self->setBackgroundColor(MMInputToolBarStyle::toolBarBackgroundColor());
}
static void ToolBar_layout(MMInputToolViewBar* self) {
    // Buttons of 36 points on a 56-point row, the text field between them.
    const CGFloat w = width(self), side = 36, top = (kChatToolBarHeight - side) / 2;
    // With an extension the backdrop is taller than the bar and hangs out below it. That part is
    // visible only as long as the bar does not clip its subviews.
    self->m_backgroundImageView->setFrame(CGRectMake(0, 0, w, height(self) + self->m_backgroundExtension));
    self->m_voiceButton->setFrame(CGRectMake(8, top, side, side));
    self->m_moreButton->setFrame(CGRectMake(w - 8 - side, top, side, side));
    // One button further in than the more button, with 6 points between them: at width 375 this
    // one covers 289 to 325 and the more button 331 to 367.
    self->m_emoticonButton->setFrame(CGRectMake(w - 8 - side * 2 - 6, top, side, side));
    // The subtracted sum is the right-hand group: margin 8, two buttons, the gap of 6 and 8 points
    // before the text. At width 375 the text is 375 − 52 − 94 = 229 wide and ends at 281, 8 points
    // before the emoticon button. It is 40 high, starting 2 points above the buttons.
    const CGRect text = CGRectMake(52, top - 2, std::max<CGFloat>(0, w - 52 - (8 + side * 2 + 6 + 8)), side + 4);
    self->m_textContainer->setFrame(text);
    // Container, field and talk button must share one rectangle, so that showing one in place of
    // another does not shift anything.
    self->m_textContainer->textField()->setFrame(text);
    self->m_talkButton->setFrame(text);
    self->m_topLine->setFrame(CGRectMake(0, 0, w, 0.5));
}
static void ToolBar_traits(MMInputToolViewBar* self, UITraitCollection*) {
    followAppearance(self->m_backgroundImageView.get(), "buttontoolbarBkg_white");
}
};

// Adds no behaviour to UIImageView; it is the class of the tool bar's backdrop.
OBJC_CLASS_IMPL(MMToolBarBackdropView, UIImageView) {}
OBJC_CLASS_IMPL_WITH(MMInputToolViewBar, UIView, MMInputToolViewBarImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMInputToolViewBar, &ToolBar_build>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMInputToolViewBar, &ToolBar_traits>);
    override_(cls, "layoutSubviews", &afterSuper<MMInputToolViewBar, &ToolBar_layout>);
    objc::class_addIvar(cls, "m_textContainer", &MMInputToolViewBar::m_textContainer);
}

struct MMChatInputToolViewImpl {
    static void MMChatInputToolView_setupClass(Class cls);

static void InputTool_onMore(MMChatInputToolView* self, SEL, UIButton*) {
    // Toggles from the stored flag, not from the panel's hidden state, because the panel does not
    // exist until it is first shown.
    self->setAttachmentPanelShown(!self->m_panelShown);
}
static void InputTool_build(MMChatInputToolView* self) {
    self->m_toolView = addTo(self, UIView::make<MMInputToolViewBar>());
    // A shortcut to the field the tool bar built, not a second field. It can be read here because
    // making the tool bar has already run ToolBar_build.
    self->m_textView = self->m_toolView->textContainer()->textField();
    // The selector is matched by name at run time, so it must stay the same as the one registered
    // for InputTool_onMore in the setup block.
    self->m_toolView->moreButton()->addTarget(self, SEL_("onMoreButtonClicked:"), UIControlEventTouchUpInside);
    self->m_sendButton = addTo<UIButton>(self, UIButton::buttonWithType(MMEmoticonSendButton::class_(), UIButtonTypeCustom));
    self->m_sendButton->setTitle("发送", UIControlStateNormal);
    self->m_sendButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    self->m_sendButton->setBackgroundColor(HostColor("Brand"));
    self->m_sendButton->layer()->setCornerRadius(6);
    self->m_sendButton->setHidden(true);
    // The bar's backdrop reaches down under the home indicator, the panel
    // has its own: the container itself is clear.
    self->setBackgroundColor(UIColor::clearColor());
}
static void InputTool_layout(MMChatInputToolView* self) {
    const CGFloat w = width(self);
    // If the view is given less than the bar's normal height, the bar shrinks with it, so the
    // extension computed below cannot be negative.
    const CGFloat barH = std::min<CGFloat>(kChatToolBarHeight, height(self));
    // Without the panel the bar's backdrop runs on under the home indicator.
    MMInputToolViewBar* bar = self->m_toolView.get();
    // With the panel closed, the height beyond the bar goes to the backdrop: 90 points for a
    // 56-point bar gives an extension of 34. With the panel open it is 0, because the panel fills
    // that space with its own background.
    bar->setBackgroundExtension(self->m_panelShown ? 0 : height(self) - barH);
    bar->setFrame(CGRectMake(0, 0, w, barH));
    // Opening the panel can change the extension while the bar's frame stays the same, and an
    // unchanged frame would not make the bar lay out again. Without this call the backdrop could
    // keep its old height.
    bar->setNeedsLayout();
    // The panel is created on first use, so until then there is nothing to place.
    if (self->m_attachmentPanel) {
        // The panel runs to the bottom edge, under the home indicator.
        const CGFloat panelH = std::max<CGFloat>(0, height(self) - kChatToolBarHeight);
        self->m_attachmentPanel->setFrame(CGRectMake(0, kChatToolBarHeight, w, panelH));
        self->m_attachmentPanel->setHidden(!self->m_panelShown);
    }
    // Beside the panel's page dots, over the panel.
    self->m_sendButton->setFrame(CGRectMake(w - 12 - 64, kChatToolBarHeight + kChatPanelHeight - 50, 64, 36));
    // The button belongs to this view, not to the panel, so hiding the panel does not hide it; it
    // has to follow the flag separately.
    self->m_sendButton->setHidden(!self->m_panelShown);
}
static UIView* InputTool_toolView(MMChatInputToolView* self, SEL) { return self->m_toolView.get(); }
static UIView* InputTool_textView(MMChatInputToolView* self, SEL) { return self->m_textView.get(); }
};

OBJC_CLASS_IMPL_WITH(MMChatInputToolView, UIView, MMChatInputToolViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMChatInputToolView, &InputTool_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatInputToolView, &InputTool_layout>);
    HostAddMethod(cls, "toolView", &InputTool_toolView);
    HostAddMethod(cls, "textView", &InputTool_textView);
    HostAddMethod(cls, "onMoreButtonClicked:", &InputTool_onMore);
    objc::class_addIvar(cls, "m_toolView", &MMChatInputToolView::m_toolView);
    objc::class_addIvar(cls, "m_attachmentPanel", &MMChatInputToolView::m_attachmentPanel);
    objc::class_addIvar(cls, "m_sendButton", &MMChatInputToolView::m_sendButton);
}

OBJC_CLASS_IMPL(MMEmoticonSendButton, UIButton) {}

// Opens or closes the panel and requests the layouts that follow from it. The panel is made at the
// first opening and then kept, so later calls merely hide or show it. Closing before it was ever
// opened creates nothing.
void MMChatInputToolView::setAttachmentPanelShown(bool shown) {
    if (shown && !m_attachmentPanel) {
        m_attachmentPanel = UIView::make<MMChatAttachmentPanelView>(CGRectMake(0, kChatToolBarHeight, width(this), kChatPanelHeight));
        addSubview(m_attachmentPanel.get());
        // A newly added subview goes on top, so the panel would cover the send button, which was
        // added earlier in build.
        bringSubviewToFront(m_sendButton.get());
    }
    // Has to be stored before any layout runs, since both InputTool_layout and preferredHeight
    // read it.
    m_panelShown = shown;
    if (m_attachmentPanel) m_attachmentPanel->setHidden(!shown);
    setNeedsLayout();
    // The flag changes preferredHeight, and a view cannot enlarge itself through its own layout.
    // The parent is asked to lay out so that it can assign a new frame.
    if (UIView* parent = superview()) parent->setNeedsLayout();
}

// The height the parent should give this view, with the inset at the bottom included once. For an
// inset of 34 and a closed panel this is 56 + 0 + 34 = 90, and InputTool_layout turns those 34
// points into the backdrop's extension.
CGFloat MMChatInputToolView::preferredHeight(CGFloat bottomInset) const {
    return kChatToolBarHeight + (m_panelShown ? kChatPanelHeight : 0) + bottomInset;
}

struct MMChatRecordSearchBarImpl {
    static void MMChatRecordSearchBar_setupClass(Class cls);

static void RecordSearch_build(MMChatRecordSearchBar* self) {
    self->m_textField = addTo(self, UIView::make<UITextField>());
    UITextField* field = self->m_textField.get();
    field->setBackgroundColor(HostColor("BG_2"));
    field->layer()->setCornerRadius(6);
    // Keeps what the field draws inside the rounded corners set above.
    field->setClipsToBounds(true);
    field->setFont(UIFont::systemFontOfSize(15));
    field->setPlaceholder("搜索聊天记录");
    // The placeholder starts a little in from the rounded edge.
    field->setLeftView(UIView::make(CGRectMake(0, 0, 12, 1)));
    // Without this the spacer would not appear at all, because a text field's left view mode is
    // never by default.
    field->setLeftViewMode(UITextFieldViewModeAlways);
}
static void RecordSearch_layout(MMChatRecordSearchBar* self) {
    // Set in layout, not in build, so the colour is looked up again at each layout pass.
    self->setBackgroundColor(HostColor("BG_0"));
    // The field keeps 8 points at the sides and 6 above and below: a bar 44 high gives a field 32
    // high. The clamps cover a bar that has no size yet.
    self->m_textField->setFrame(CGRectMake(8, 6, std::max<CGFloat>(0, width(self) - 16), std::max<CGFloat>(0, height(self) - 12)));
}
};

OBJC_CLASS_IMPL_WITH(MMChatRecordSearchBar, UIView, MMChatRecordSearchBarImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMChatRecordSearchBar, &RecordSearch_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatRecordSearchBar, &RecordSearch_layout>);
}

// --- attachment panel

struct MMPanelPagingScrollViewImpl {
    static void MMPanelPagingScrollView_setupClass(Class cls);

static void PanelScroll_didScroll(MMPanelPagingScrollView* self) {
    const CGFloat w = width(self);
    // The nearest page counts: at width 375 an offset of 180 is 0.48 pages and gives 0, an offset
    // of 200 is 0.53 and gives 1. A view without a width reports page 0, which avoids dividing by
    // zero.
    self->m_currentPage = w > 0 ? NSInteger(std::lround(self->contentOffset().x / w)) : 0;
}
};

OBJC_CLASS_IMPL_WITH(MMPanelPagingScrollView, UIScrollView, MMPanelPagingScrollViewImpl) {
    // Tied to the offset setter, so the page number is recomputed whenever the offset is set
    // through it, and others can read it without doing the arithmetic.
    override_(cls, "setContentOffset:", &host::afterSuperOffset<MMPanelPagingScrollView, &PanelScroll_didScroll>);
    objc::class_addIvar(cls, "m_currentPage", &MMPanelPagingScrollView::m_currentPage);
}

namespace {
/// The panel's items in WeChat's order: eight to a page.
const char* const kPanelItems[][2] = {
    {"icons_outlined_album", "相册"},     {"icons_outlined_camera", "拍摄"},   {"icons_outlined_channels", "视频通话"},
    {"icons_outlined_location", "位置"},  {"c2c_hongbao_icon_cn", "红包"},     {"c2c_transfer_icon", "转账"},
    {"icons_outlined_voice", "语音输入"}, {"icons_outlined_star", "收藏"},     {"icons_outlined_contacts", "个人名片"},
    {"icons_outlined_scan", "文件"},      {"icons_outlined_moments", "卡券"},  {"icons_outlined_wallet", "音乐"},
};
// Stands for two rows of four. Panel_layout has the four columns written into its arithmetic, so a
// larger number here would add rows below the second one instead of widening the grid.
constexpr size_t kPanelItemsPerPage = 8;
} // namespace

struct MMChatAttachmentPanelViewImpl {
    static void MMChatAttachmentPanelView_setupClass(Class cls);

static void Panel_build(MMChatAttachmentPanelView* self) {
    self->setBackgroundColor(HostColor("BG_5"));
    self->m_scrollView = addTo(self, UIView::make<MMPanelPagingScrollView>());
    // Snaps scrolling to multiples of the scroll view's width, which is why layout makes a page
    // exactly that wide.
    self->m_scrollView->setPagingEnabled(true);
    self->m_scrollView->setShowsHorizontalScrollIndicator(false);
    for (const auto& item : kPanelItems) {
        Strong<UIButton> b = UIButton::buttonWithType(AttachmentButton::class_(), UIButtonTypeCustom);
        b->setImage(WCSVGImage::imageNamed(item[0], CGSizeMake(28, 28), HostColor("FG_0")), UIControlStateNormal);
        b->setTitle(item[1], UIControlStateNormal);
        b->setTitleColor(HostColor("FG_1"), UIControlStateNormal);
        self->m_scrollView->addSubview(b.get());
        // The index in this list decides the item's page and cell in Panel_layout, so the order of
        // kPanelItems is the order on screen.
        self->m_items.push_back(b);
    }
    Strong<UIPageControl> dots = UIView::make<UIPageControl>();
    // Division rounded up, so a partly filled last page still gets a dot: 12 items give (12 + 7) /
    // 8 = 2, and 8 items give 1.
    dots->setNumberOfPages(NSInteger((self->m_items.size() + kPanelItemsPerPage - 1) / kPanelItemsPerPage));
    dots->setPageIndicatorTintColor(HostColor("FG_2"));
    dots->setCurrentPageIndicatorTintColor(HostColor("FG_1"));
    // Stored as a plain UIView, which is why layout has to cast it back before setting the current
    // page.
    self->m_pageIndicator = addTo<UIView>(self, dots);
}
static void Panel_layout(MMChatAttachmentPanelView* self) {
    const CGFloat w = width(self), h = height(self);
    // Leaves the lowest 20 points of the panel's nominal height outside the scroll view. Height
    // beyond the nominal one, such as the strip under the home indicator, is not given to the
    // items either.
    self->m_scrollView->setFrame(CGRectMake(0, 0, w, std::min<CGFloat>(h, kChatPanelHeight - 20)));
    // Four cells and five equal gaps fill the width, counting both edges: at width 375 a gap is
    // (375 − 256) / 5 = 23.8.
    const CGFloat cell = 64, gapX = (w - 4 * cell) / 5;
    for (size_t i = 0; i < self->m_items.size(); ++i) {
        const size_t page = i / kPanelItemsPerPage, slot = i % kPanelItemsPerPage;
        // Item 9 is page 1, slot 1: at width 375 its x is 375 + 23.8 + 87.8 = 486.6 and its y is
        // 18. Item 6 is page 0, slot 6, so third column, second row, at x 199.4 and y 114. The
        // height of 86 is what AttachmentButton needs for a 64-point square, 6 points of space and
        // a 16-point title.
        self->m_items[i]->setFrame(CGRectMake(CGFloat(page) * w + gapX + CGFloat(slot % 4) * (cell + gapX), 18 + CGFloat(slot / 4) * 96, cell, 86));
    }
    const size_t pages = (self->m_items.size() + kPanelItemsPerPage - 1) / kPanelItemsPerPage;
    // The height is read back from the scroll view's bounds, so its frame must be set first. Equal
    // heights mean there is nothing to scroll vertically.
    self->m_scrollView->setContentSize(CGSizeMake(w * CGFloat(pages), self->m_scrollView->bounds().size.height));
    // Measured from the top of the panel, not from its bottom edge, so the dots stay where they
    // are when the panel is made taller for the bottom inset.
    self->m_pageIndicator->setFrame(CGRectMake(0, kChatPanelHeight - 26, w, 16));
    if (auto* dots = objc::as<UIPageControl>(self->m_pageIndicator.get())) dots->setCurrentPage(self->m_scrollView->currentPage());
}
};

OBJC_CLASS_IMPL_WITH(MMChatAttachmentPanelView, UIView, MMChatAttachmentPanelViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<MMChatAttachmentPanelView, &Panel_build>);
    override_(cls, "layoutSubviews", &afterSuper<MMChatAttachmentPanelView, &Panel_layout>);
    objc::class_addIvar(cls, "m_scrollView", &MMChatAttachmentPanelView::m_scrollView);
}

struct AttachmentButtonImpl {
    static void AttachmentButton_setupClass(Class cls);

static void Attachment_layout(AttachmentButton* self) {
    const CGFloat w = width(self);
    // Layout runs many times, so the background is created at the first pass and reused; without
    // the check each pass would add another one.
    if (!self->m_itemBackgroundView) {
        self->m_itemBackgroundView = UIView::make<UIImageView>();
        self->m_itemBackgroundView->setImage(UIImage::imageNamed("MoreFunctionFrame"));
        // Index 0 puts it behind the icon and the title, which it would otherwise cover.
        self->insertSubview(self->m_itemBackgroundView.get(), 0);
    }
    // A square as wide as the button; the height left below it is for the title.
    self->m_itemBackgroundView->setFrame(CGRectMake(0, 0, w, w));
    if (UIImageView* icon = self->imageView()) icon->setFrame(CGRectMake((w - 28) / 2, (w - 28) / 2, 28, 28));
    if (UILabel* title = self->titleLabel()) {
        // The title is 8 points wider than the cell on both sides to fit longer names. In the
        // panel at width 375 the cells are 23.8 apart, which still leaves 7.8 between neighbouring
        // titles.
        title->setFrame(CGRectMake(-8, w + 6, w + 16, 16));
        title->setFont(UIFont::systemFontOfSize(12));
        title->setTextAlignment(NSTextAlignmentCenter);
    }
}
};

OBJC_CLASS_IMPL_WITH(AttachmentButton, UIButton, AttachmentButtonImpl) {
    override_(cls, "layoutSubviews", &afterSuper<AttachmentButton, &Attachment_layout>);
}

// --- message contents

OBJC_CLASS_IMPL(MMRichTextView, UILabel) {}

struct MMMessageContentViewImpl {
    static void MMMessageContentView_setupClass(Class cls);

// A view that has no message yet answers true; system messages are the one type that goes without
// a head image.
static bool Content_isShowHeadImage(MMMessageContentView* self, SEL) {
    return !self->m_message || self->m_message->m_uiMessageType != WCMessageTypeSystem;
}
// Here a missing message answers false, the opposite of the head image.
static bool Content_isShowSourceView(MMMessageContentView* self, SEL) {
    return self->m_message && self->m_message->m_uiMessageType == WCMessageTypeApp;
}
static void Content_layout(MMMessageContentView* self) {
    // Subclasses that inherit this layout get a bubble filling them, so they have to keep their
    // own insets for the tail.
    if (self->m_bubbleView) self->m_bubbleView->setFrame(self->bounds());
}
};

OBJC_CLASS_IMPL_WITH(MMMessageContentView, UIView, MMMessageContentViewImpl) {
    HostAddMethod(cls, "isShowHeadImage", &Content_isShowHeadImage);
    HostAddMethod(cls, "isShowSourceView", &Content_isShowSourceView);
    override_(cls, "layoutSubviews", &afterSuper<MMMessageContentView, &Content_layout>);
    objc::class_addIvar(cls, "m_message", &MMMessageContentView::m_message);
    objc::class_addIvar(cls, "m_bubbleView", &MMMessageContentView::m_bubbleView);
}

struct MMTextMessageContentViewImpl {
    static void MMTextMessageContentView_setupClass(Class cls);

// Without a message the text counts as received. The selector argument is unused, which lets the
// functions below call this directly with null.
static bool TextContent_isSender(MMTextMessageContentView* self, SEL) { return self->message() && self->message()->m_bIsSender; }
static Strong<UIColor> TextContent_contentTextColor(MMTextMessageContentView* self, SEL) {
    return HostColor(TextContent_isSender(self, nullptr) ? "Chat_Text_Send" : "Chat_Text_Recv");
}
static void TextContent_layout(MMTextMessageContentView* self) {
    if (!self->m_richTextView) return;
    // The tail side of the bubble keeps 6 more points than the other.
    const bool sender = TextContent_isSender(self, nullptr);
    // The two margins sum to 30 either way, the amount taken off the width below. At width 200 the
    // text is 170 wide, from 12 to 182 when sent and from 18 to 188 when received.
    const CGFloat left = sender ? 12 : 18;
    self->m_richTextView->setFrame(CGRectMake(left, 10, std::max<CGFloat>(0, width(self) - 30), std::max<CGFloat>(0, height(self) - 20)));
    // The colour is asked for by selector instead of by a direct call, so an implementation that
    // overrides contentTextColor decides it. Asking at each layout also picks up a changed sender.
    self->m_richTextView->setTextColor(objc::send<Strong<UIColor>>(self, SEL_("contentTextColor")));
}
};

OBJC_CLASS_IMPL_WITH(MMTextMessageContentView, MMMessageContentView, MMTextMessageContentViewImpl) {
    HostAddMethod(cls, "isSender", &TextContent_isSender);
    HostAddMethod(cls, "contentTextColor", &TextContent_contentTextColor);
    override_(cls, "layoutSubviews", &afterSuper<MMTextMessageContentView, &TextContent_layout>);
    objc::class_addIvar(cls, "m_richTextView", &MMTextMessageContentView::m_richTextView);
}

struct MMVoiceMessageContentViewImpl {
    static void MMVoiceMessageContentView_setupClass(Class cls);

static void VoiceContent_layout(MMVoiceMessageContentView* self) {
    // The wave view is required for this layout, while the duration label further down is
    // optional.
    if (!self->m_voiceView) return;
    // Waves at the tail side of the bubble, the length beside them.
    const bool sender = self->message() && self->message()->m_bIsSender;
    const CGFloat side = 20, w = width(self), h = height(self);
    // Set before the frame, so the flag is already right when the wave view lays itself out and
    // decides whether to mirror.
    self->m_voiceView->setIsSender(sender);
    // Keeps 18 points on the tail side: at width 120 the waves cover 82 to 102 when sent and 18 to
    // 38 when received.
    self->m_voiceView->setFrame(CGRectMake(sender ? w - 18 - side : 18, (h - side) / 2, side, side));
    if (self->m_durationLabel) {
        // What remains after 18 for the tail, the waves, a gap of 6 and 12 at the far edge: 120 −
        // 56 = 64.
        const CGFloat labelW = std::max<CGFloat>(0, w - 18 - side - 6 - 12);
        self->m_durationLabel->setTextAlignment(sender ? NSTextAlignmentRight : NSTextAlignmentLeft);
        // At width 120 the label covers 12 to 76 when sent and 44 to 108 when received, so it ends
        // or starts 6 points from the waves. The alignment set above pulls the text towards them.
        self->m_durationLabel->setFrame(sender ? CGRectMake(12, 0, labelW, h) : CGRectMake(18 + side + 6, 0, labelW, h));
        self->m_durationLabel->setTextColor(HostColor(sender ? "Chat_Text_Send" : "Chat_Text_Recv"));
    }
}
};

OBJC_CLASS_IMPL_WITH(MMVoiceMessageContentView, MMMessageContentView, MMVoiceMessageContentViewImpl) {
    override_(cls, "layoutSubviews", &afterSuper<MMVoiceMessageContentView, &VoiceContent_layout>);
    objc::class_addIvar(cls, "m_voiceView", &MMVoiceMessageContentView::m_voiceView);
}

struct MMImageMessageContentViewImpl {
    static void MMImageMessageContentView_setupClass(Class cls);

static void ImageContent_layout(MMImageMessageContentView* self) {
    if (self->m_thumbnailView) self->m_thumbnailView->setFrame(self->bounds());
}
};

OBJC_CLASS_IMPL_WITH(MMImageMessageContentView, MMMessageContentView, MMImageMessageContentViewImpl) {
    override_(cls, "layoutSubviews", &afterSuper<MMImageMessageContentView, &ImageContent_layout>);
    objc::class_addIvar(cls, "m_thumbnailView", &MMImageMessageContentView::m_thumbnailView);
}

struct MMContactCardMessageContentViewImpl {
    static void MMContactCardMessageContentView_setupClass(Class cls);

static void Card_layout(MMContactCardMessageContentView* self) {
    // The avatar stands for the whole set: once it exists, the name, line and kind views are used
    // without further checks, so they have to be created together with it.
    if (!self->m_avatarView) return;
    const bool sender = self->message() && self->message()->m_bIsSender;
    // The tail side gets 18 points and the other 12, as in text messages. The footer is counted
    // from the bottom, and the avatar ends at 52, so a card needs at least 52 + 24 = 76 points of
    // height to keep them apart.
    const CGFloat w = width(self), h = height(self), left = sender ? 12 : 18, right = sender ? 18 : 12, footer = 24;
    self->m_avatarView->setFrame(CGRectMake(left, 12, 40, 40));
    // Starts 50 points in: 40 for the avatar and a gap of 10. At width 240 the name is 240 − 30 −
    // 50 = 160 wide.
    self->m_nameLabel->setFrame(CGRectMake(left + 50, 12, std::max<CGFloat>(0, w - left - right - 50), 40));
    self->m_lineView->setFrame(CGRectMake(left, h - footer, std::max<CGFloat>(0, w - left - right), 0.5));
    self->m_kindLabel->setFrame(CGRectMake(left, h - footer, 120, footer));
}
static void Card_traits(MMContactCardMessageContentView* self, UITraitCollection*) {
    self->m_nameLabel->setTextColor(HostColor("FG_0"));
    self->m_kindLabel->setTextColor(HostColor("FG_1"));
    self->m_lineView->setBackgroundColor(HostColor("Separator_0"));
}
};

OBJC_CLASS_IMPL_WITH(MMContactCardMessageContentView, MMMessageContentView, MMContactCardMessageContentViewImpl) {
    override_(cls, "layoutSubviews", &afterSuper<MMContactCardMessageContentView, &Card_layout>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMContactCardMessageContentView, &Card_traits>);
    objc::class_addIvar(cls, "m_avatarView", &MMContactCardMessageContentView::m_avatarView);
}

struct WCRedEnvelopesCoverViewImpl {
    static void WCRedEnvelopesCoverView_setupClass(Class cls);

static void Cover_build(WCRedEnvelopesCoverView* self) {
    self->m_cardView = addTo(self, host::imageView("defaultRedEnvelopeCover"));
    // Image views ignore touches by default, and that would also keep touches from anything placed
    // inside the card.
    self->m_cardView->setUserInteractionEnabled(true);
    // Added before the labels so that they stay readable above it.
    self->m_coverImageView = addTo(self->m_cardView.get(), host::imageView("defaultRedEnvelopeCover"));
    self->m_senderLabel = addTo(self->m_cardView.get(), host::label(16, HostColor("HongBao_Text"), true));
    self->m_greetingLabel = addTo(self->m_cardView.get(), host::label(22, HostColor("HongBao_Text")));
    self->m_greetingLabel->setText("恭喜发财，大吉大利");
    self->m_senderLabel->setTextAlignment(NSTextAlignmentCenter);
    self->m_greetingLabel->setTextAlignment(NSTextAlignmentCenter);
}
static void Cover_place(WCRedEnvelopesCoverView* self) {
    // At most 300 points wide with a fixed ratio of 1 to 1.6. In a view of 375 by 812 the card is
    // 300 by 480 and starts at (37.5, 166).
    const CGFloat w = std::min<CGFloat>(300, width(self)), h = w * 1.6;
    self->m_cardView->setFrame(CGRectMake((width(self) - w) / 2, (height(self) - h) / 2, w, h));
    self->m_coverImageView->setFrame(CGRectMake(0, 0, w, h));
    // Sender and greeting centred in the flap, above the open button; the
    // sender's name is a short line, the greeting spans the card.
    const CGFloat nameW = std::min<CGFloat>(180, w - 40);
    // On a 300-point card the name is 180 wide at x 60 and y 48, and the greeting starts at y 84,
    // 12 points below the name's lower edge.
    self->m_senderLabel->setFrame(CGRectMake((w - nameW) / 2, h * 0.1, nameW, 24));
    self->m_greetingLabel->setFrame(CGRectMake(20, h * 0.1 + 36, w - 40, 30));
}
};

OBJC_CLASS_IMPL_WITH(WCRedEnvelopesCoverView, UIView, WCRedEnvelopesCoverViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCRedEnvelopesCoverView, &Cover_build>);
    // Placement also runs when the view enters a window, not just on layout; the function works
    // from the current size alone, so repeated calls are harmless.
    override_(cls, "didMoveToWindow", &afterSuper<WCRedEnvelopesCoverView, &Cover_place>);
    override_(cls, "layoutSubviews", &afterSuper<WCRedEnvelopesCoverView, &Cover_place>);
}

namespace {
// A missing message counts as a red envelope, so the icon and the kind label fall back to that
// wording.
bool isTransfer(const WCRedEnvelopesMessageView* self) {
    return self->message() && self->message()->m_uiAppMsgKind == WCAppMessageTransfer;
}
} // namespace

struct WCRedEnvelopesMessageViewImpl {
    static void WCRedEnvelopesMessageView_setupClass(Class cls);

static void HBMessage_build(WCRedEnvelopesMessageView* self) {
    // The bubble goes into the base class's field and is added first, so it lies behind the icon
    // and the labels.
    self->setBubbleView(addTo<UIImageView>(self, UIView::make<YYAsyncImageView>()));
    self->bubbleView()->setImage(UIImage::imageNamed("ChatRoom_Bubble_HB_Receiver"));
    self->m_iconView = addTo(self, UIView::make<UIImageView>());
    self->m_iconView->setContentMode(UIViewContentModeScaleAspectFit);
    self->m_titleLabel = addTo(self, host::label(16, HostColor("HongBao_Text")));
    self->m_lineView = addTo(self, UIView::make());
    self->m_lineView->setBackgroundColor(UIColor::colorWithWhite(1, 0.35));
    self->m_descLabel = addTo(self, host::label(11, HostColor("HongBao_Text")));
    self->m_descLabel->setAlpha(0.85);
}
// Neither build nor layout sets this text, so it has to be called when the message changes.
// Without a message it shows the default greeting.
static void HBMessage_updateTitle(WCRedEnvelopesMessageView* self, SEL) {
    self->m_titleLabel->setText(self->message() ? self->message()->m_nsContent : HostStr("恭喜发财，大吉大利"));
}
static void HBMessage_updateDesc(WCRedEnvelopesMessageView* self, SEL) {
    self->m_descLabel->setText(isTransfer(self) ? "微信转账" : "微信红包");
}
static void HBMessage_layout(WCRedEnvelopesMessageView* self) {
    // An orange card: icon and greeting above a hairline, the kind below it.
    const bool sender = self->message() && self->message()->m_bIsSender;
    const CGFloat w = width(self), h = height(self);
    // Chosen again at each layout because the side is known only once there is a message; build
    // had put the received drawing there in the meantime.
    self->bubbleView()->setImage(UIImage::imageNamed(sender ? "ChatRoom_Bubble_HB_Sender" : "ChatRoom_Bubble_HB_Receiver"));
    self->bubbleView()->setFrame(self->bounds());
    // An icon that is already there is kept, so a custom one survives. It also means that the kind
    // of message is looked at only while the icon is empty.
    if (!self->m_iconView->image()) {
        const char* icon = isTransfer(self) ? "c2c_transfer_icon" : "c2c_hongbao_icon_cn";
        self->m_iconView->setImage(WCSVGImage::imageNamed(icon, CGSizeMake(34, 40), HostColor("HongBao_Text")));
    }
    const CGFloat left = sender ? 12 : 18, footer = 24;
    self->m_iconView->setFrame(CGRectMake(left, 12, 34, 40));
    // The text starts 34 for the icon plus 10 of space after the margin and stops 16 before the
    // right edge: a sent card 240 wide gives 240 − 12 − 44 − 16 = 168.
    self->m_titleLabel->setFrame(CGRectMake(left + 44, 12, std::max<CGFloat>(0, w - left - 44 - 16), 40));
    self->m_lineView->setFrame(CGRectMake(left, h - footer, std::max<CGFloat>(0, w - left - (sender ? 18 : 12)), 0.5));
    self->m_descLabel->setFrame(CGRectMake(left, h - footer, 120, footer));
}
};

OBJC_CLASS_IMPL_WITH(WCRedEnvelopesMessageView, MMMessageContentView, WCRedEnvelopesMessageViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCRedEnvelopesMessageView, &HBMessage_build>);
    override_(cls, "layoutSubviews", &afterSuper<WCRedEnvelopesMessageView, &HBMessage_layout>);
    HostAddMethod(cls, "updateTitleLabel", &HBMessage_updateTitle);
    HostAddMethod(cls, "updateDescLabel", &HBMessage_updateDesc);
    objc::class_addIvar(cls, "m_titleLabel", &WCRedEnvelopesMessageView::m_titleLabel);
    objc::class_addIvar(cls, "m_descLabel", &WCRedEnvelopesMessageView::m_descLabel);
}

struct WCRedEnvelopesLayoutViewImpl {
    static void WCRedEnvelopesLayoutView_setupClass(Class cls);
    static void build(WCRedEnvelopesLayoutView* self) {
        self->m_topView = addTo(self, UIView::make());
        self->m_topView->setBackgroundColor(HostColor("HongBao"));
        self->m_titleLabel = addTo(self->m_topView.get(), host::label(17, HostColor("HongBao_Text"), true));
        self->m_subtitleLabel = addTo(self->m_topView.get(), host::label(13, HostColor("HongBao_Text")));
        self->m_amountLabel = addTo(self->m_topView.get(), host::label(34, HostColor("HongBao_Text"), true));
        for (UILabel* l : {self->m_titleLabel.get(), self->m_subtitleLabel.get(), self->m_amountLabel.get()}) l->setTextAlignment(NSTextAlignmentCenter);
        self->setBackgroundColor(HostColor("BG_2"));
    }
    static void layout(WCRedEnvelopesLayoutView* self) {
        const CGFloat w = width(self);
        // The labels are children of this view, so their frames below are relative to the coloured
        // head and not to the whole view.
        self->m_topView->setFrame(CGRectMake(0, 0, w, kRedEnvelopeHeadHeight));
        self->m_titleLabel->setFrame(CGRectMake(16, 20, w - 32, 24));
        self->m_subtitleLabel->setFrame(CGRectMake(16, 48, w - 32, 18));
        // The rows run from 20 to 44, 48 to 66 and 78 to 122, so the head height has to be at
        // least 122 to contain them.
        self->m_amountLabel->setFrame(CGRectMake(16, 78, w - 32, 44));
    }
};
OBJC_CLASS_IMPL_WITH(WCRedEnvelopesLayoutView, UIView, WCRedEnvelopesLayoutViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<WCRedEnvelopesLayoutView, &WCRedEnvelopesLayoutViewImpl::build>);
    override_(cls, "layoutSubviews", &afterSuper<WCRedEnvelopesLayoutView, &WCRedEnvelopesLayoutViewImpl::layout>);
}
// Fills the three centred labels. They are created in build, so the view must have gone through
// initWithFrame: before this is called.
void WCRedEnvelopesLayoutView::setSender(NSStringArg title, NSStringArg greeting, NSStringArg amount) {
    m_titleLabel->setText(title);
    m_subtitleLabel->setText(greeting);
    m_amountLabel->setText(amount);
    setNeedsLayout();
}

// --- chat time line

struct ChatTimeCellViewImpl {
    static void ChatTimeCellView_setupClass(Class cls);

static void Time_build(ChatTimeCellView* self) {
    self->m_backgroundImageView = addTo(self, host::imageView("MessageContent_TimeNodeBkg"));
    self->m_timeLabel = addTo(self, host::label(12, HostColor("Chat_Time")));
    self->m_timeLabel->setTextAlignment(NSTextAlignmentCenter);
}
static void Time_layoutInternal(ChatTimeCellView* self, SEL) {
    // The label has to be measured first, because both frames below are derived from its fitted
    // size.
    self->m_timeLabel->sizeToFit();
    const CGSize s = self->m_timeLabel->bounds().size;
    const CGRect r = CGRectMake((width(self) - s.width) / 2, (height(self) - s.height) / 2, s.width, s.height);
    self->m_timeLabel->setFrame(r);
    // Negative insets enlarge the rectangle. A text of 60 by 15 in a cell of 375 by 40 lies at
    // (157.5, 12.5), and its background is 72 by 19 at (151.5, 10.5).
    self->m_backgroundImageView->setFrame(CGRectInset(r, -6, -2));
}
// Goes through the selector, so an overriding layoutInternal is used both for layout and on
// entering a window.
static void Time_layout(ChatTimeCellView* self) { objc::send<void>(self, SEL_("layoutInternal")); }
};

OBJC_CLASS_IMPL_WITH(ChatTimeCellView, UIView, ChatTimeCellViewImpl) {
    override_(cls, "initWithFrame:", &::initWithFrame<ChatTimeCellView, &Time_build>);
    HostAddMethod(cls, "layoutInternal", &Time_layoutInternal);
    override_(cls, "layoutSubviews", &afterSuper<ChatTimeCellView, &Time_layout>);
    override_(cls, "didMoveToWindow", &afterSuper<ChatTimeCellView, &Time_layout>);
    objc::class_addIvar(cls, "m_timeLabel", &ChatTimeCellView::m_timeLabel);
}

void ChatTimeCellView::setTimeText(NSStringArg text) {
    m_timeLabel->setText(text);
    // The label's width and the background depend on the text, so without a new layout the old
    // size would stay around the new text.
    setNeedsLayout();
}

// The talk button is as wide as the text field and keeps its capsule look.
static void Talk_frame(MMInputTalkButton* self) { self->layer()->setCornerRadius(std::min<CGFloat>(6, height(self) / 2)); }
static void Talk_traits(MMInputTalkButton* self, UITraitCollection*) {
    // The button's background is put in here and not where the tool bar builds the button. It is
    // set whatever image was there before, unlike with followAppearance.
    self->setBackgroundImage(UIImage::imageNamed("input_text_bg"), UIControlStateNormal);
    self->setTitleColor(HostColor("FG_0"), UIControlStateNormal);
}
OBJC_CLASS_IMPL(MMInputTalkButton, UIButton) {
    // The corner radius depends on the height, so it is worked out again when the frame is set: a
    // height of 40 gives 6, while a height of 10 gives 5, half the height.
    override_(cls, "setFrame:", &afterSuperFrame<MMInputTalkButton, &Talk_frame>);
    override_(cls, "setBackgroundImage:forState:", &host::afterSuperImageState<MMInputTalkButton>);
    override_(cls, "traitCollectionDidChange:", &host::afterSuperTraits<MMInputTalkButton, &Talk_traits>);
}

