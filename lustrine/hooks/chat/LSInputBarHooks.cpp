// The input bar and panel hooks: they keep the glass input bar and the glass
// attachment panel in shape while the host lays them out again, sets their
// images again or scrolls them, and skin the themed text field background
// again when the appearance changes.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSLiquidBar.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

const char lsForwardTargetKey = 0;
const char lsPanelBorderKey = 0;
const char lsPanelBlurKey = 0;
const char lsAttachmentGlassKey = 0;
const char lsAttachmentStyleKey = 0;

namespace {

constexpr CGFloat kDesignWidth = 393;
constexpr size_t kPanelWalkLimit = 500;
constexpr int kPanelSearchDepth = 10;

bool inputBarFloating() {
    LSSettings* s = LSSettings::shared();
    return s->liquidChatEnabled() && s->liquidInputBarFloat();
}

bool panelFloating() {
    LSSettings* s = LSSettings::shared();
    return s->liquidChatEnabled() && s->liquidPanelFloat();
}

bool themedTextField() {
    return LSStartupReady() && LSThemingActive() && LSSettings::shared()->themeChatBgEnabled();
}

/// The width the bar's places scale with: the screen the view is shown on.
CGFloat screenWidth(const UIView* view) {
    if (UIWindow* w = view->window()) return w->bounds().size.width;
    return UIScreen::mainScreen()->bounds().size.width;
}

/// The field's and the talk button's place between the voice and the emoji
/// buttons, in proportion to the screen.
CGRect capsuleFrame(const UIView* view, CGRect frame) {
    const CGFloat k = screenWidth(view) / kDesignWidth;
    if (frame.size.width < 250 * k) return frame;
    return CGRectMake(56 * k, frame.origin.y, 225 * k, frame.size.height);
}

bool hasTitleOrIsWide(UIButton* b) {
    NSString* title = b->titleForState(UIControlStateNormal);
    return (title && !title->view().empty()) || b->frame().size.width > 100;
}

CGColorRef white(CGFloat alpha) { return CGColorCreateSRGB(1, 1, 1, alpha); }

} // namespace

// --- UIButton

void LSHookUIButton_setImage_forState(UIView* self, SEL cmd, id image, NSUInteger state) {
    if (inputBarFloating()) {
        auto name = objc::as<NSString>(objc::objc_getAssociatedObject(self, &lsInputSymbolNameKey));
        if (name && !name->view().empty()) {
            Strong<UIImageSymbolConfiguration> config =
                UIImageSymbolConfiguration::configurationWithPointSize(18, UIImageSymbolWeightSemibold);
            if (Strong<UIImage> symbol = UIImage::systemImageNamed(name->view(), config.get())) {
                Strong<UIImage> templ = symbol->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
                orig_UIButton_setImage_forState(self, cmd, templ.get(), state);
                return;
            }
        }
    }
    orig_UIButton_setImage_forState(self, cmd, image, state);
}

void LSAddedUIButton_lsForwardButtonTap(UIView* self, SEL, id) {
    auto* target = objc::as<UIButton>(objc::objc_getAssociatedObject(self, &lsForwardTargetKey));
    if (!target) return;
    const bool enabled = target->isUserInteractionEnabled();
    target->setUserInteractionEnabled(true);
    try {
        target->sendActionsForControlEvents(UIControlEventTouchUpInside);
    } catch (const NSException&) {
    }
    target->setUserInteractionEnabled(enabled);
}

// --- InputToolView, InputTalkButton, InputTextContainer

void LSHookInputToolView_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_InputToolView_setFrame(self, cmd, inputBarFloating() ? capsuleFrame(self, frame) : frame);
}

void LSHookInputTalkButton_setFrame(UIView* self, SEL cmd, CGRect frame) {
    const bool talkHeight = frame.size.height >= 30 && frame.size.height <= 50;
    orig_InputTalkButton_setFrame(self, cmd, inputBarFloating() && talkHeight ? capsuleFrame(self, frame) : frame);
}

void LSHookInputTalkButton_setBackgroundImage_forState(UIView* self, SEL cmd, id image, NSUInteger state) {
    auto* button = objc::as<UIButton>(self);
    auto* given = objc::as<UIImage>(image);
    if (button && given && themedTextField() && given->size().width <= 2 && given->size().height <= 2 &&
        hasTitleOrIsWide(button)) {
        if (Strong<UIImage> themed = LSThemeImageForAlias("input_text")) {
            orig_InputTalkButton_setBackgroundImage_forState(self, cmd, themed.get(), state);
            return;
        }
    }
    orig_InputTalkButton_setBackgroundImage_forState(self, cmd, image, state);
}

void LSHookInputTalkButton_traitCollectionDidChange(UIView* self, SEL cmd, id previous) {
    orig_InputTalkButton_traitCollectionDidChange(self, cmd, previous);
    auto* before = objc::as<UITraitCollection>(previous);
    auto* button = objc::as<UIButton>(self);
    if (!before || !button || !themedTextField()) return;
    if (before->userInterfaceStyle() == self->traitCollection()->userInterfaceStyle() || !hasTitleOrIsWide(button)) return;
    LSClearImageCache();
    if (Strong<UIImage> themed = LSThemeImageForAlias("input_text")) {
        button->setBackgroundImage(themed.get(), UIControlStateNormal);
        button->setBackgroundImage(themed.get(), UIControlStateHighlighted);
    }
}

void LSHookInputTextContainer_layoutSubviews(UIView* self, SEL cmd) {
    orig_InputTextContainer_layoutSubviews(self, cmd);
    if (!themedTextField()) return;
    for (const Strong<UIView>& child : self->subviews()) {
        for (const Strong<UIView>& v : child->subviews()) {
            if (objc::as<UIImageView>(v.get()) && v->frame().size.width > 50) v->setHidden(true);
        }
    }
}

// --- attachment panel

void LSHookAttachmentButton_layoutSubviews(UIView* self, SEL cmd) {
    orig_AttachmentButton_layoutSubviews(self, cmd);
    const CGRect b = self->bounds();
    if (!panelFloating() || b.size.width < 40 || b.size.height < 40) return;
    const NSInteger style = LSSettings::shared()->liquidPanelStyle();
    const bool thin = style == 1;
    const UIBlurEffectStyle material = thin ? UIBlurEffectStyleSystemThinMaterial : UIBlurEffectStyleSystemUltraThinMaterial;
    const CGFloat factor = thin ? 0.35 : 0.22;

    auto* glass = objc::as<UIVisualEffectView>(objc::objc_getAssociatedObject(self, &lsAttachmentGlassKey));
    auto builtFor = objc::as<NSNumber>(objc::objc_getAssociatedObject(self, &lsAttachmentStyleKey));
    if (!glass || !builtFor || builtFor->integerValue() != style) {
        if (glass) glass->removeFromSuperview();
        Strong<UIVisualEffectView> made = UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(material));
        made->setUserInteractionEnabled(false);
        made->layer()->setBorderWidth(thin ? 0.5 : 0.3);
        made->layer()->setBorderColor(white(thin ? 0.35 : 0.2));
        made->setClipsToBounds(true);
        self->insertSubview(made.get(), 0);
        objc::objc_setAssociatedObject(self, &lsAttachmentGlassKey, made.get(), objc::AssociationPolicy::Assign);
        Strong<NSNumber> number = NSNumber::numberWithInteger(style);
        objc::objc_setAssociatedObject(self, &lsAttachmentStyleKey, number.get(), objc::AssociationPolicy::Retain);
        glass = made.get();
    }
    glass->setFrame(CGRectMake(0, 0, b.size.width, b.size.height));
    glass->layer()->setCornerRadius(std::min(b.size.width, b.size.height) * factor);
    // The host's square item background goes behind the glass.
    std::vector<Strong<UIView>> work = self->subviews();
    while (!work.empty()) {
        Strong<UIView> v = work.back();
        work.pop_back();
        if (v.get() == glass) continue;
        const CGRect f = v->frame();
        if (objc::as<UIImageView>(v.get()) && f.size.width >= b.size.width - 4 && f.size.height >= b.size.height - 4) v->setAlpha(0);
        for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
    }
}

void LSHookChatPanel_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatPanel_layoutSubviews(self, cmd);
    if (!panelFloating()) return;
    UIView* parent = self->superview();
    if (!parent || parent->bounds().size.width < 100 || self->frame().size.height < 100) return;
    const CGFloat parentWidth = parent->bounds().size.width;
    const CGRect f = self->frame();
    if (std::fabs(f.origin.x - 12) > 0.5 || std::fabs(f.size.width - (parentWidth - 24)) > 0.5)
        self->setFrame(CGRectMake(12, f.origin.y, parentWidth - 24, f.size.height));

    const CGFloat r = CGFloat(std::clamp<NSInteger>(LSSettings::shared()->liquidCornerRadius(), 12, 36));
    const CGRect bounds = self->bounds();
    CGFloat inset = self->window() ? self->window()->safeAreaInsets().bottom : 0;
    if (inset < 1) inset = 34;
    CGFloat visible = bounds.size.height - inset;
    if (visible < 100) visible = bounds.size.height;
    const CGRect shape = CGRectMake(0, 0, bounds.size.width, visible);
    const CGPathRef path = CGPathCreateWithRoundedRect(shape, r, r, nullptr);

    CALayer* layer = self->layer();
    layer->setCornerRadius(0);
    layer->setMasksToBounds(false);
    self->setClipsToBounds(false);
    layer->setBorderWidth(0);
    self->setBackgroundColor(UIColor::clearColor());
    layer->setBackgroundColor(UIColor::clearColor()->CGColor());
    auto* mask = objc::as<CAShapeLayer>(layer->mask());
    if (!mask) {
        Strong<CAShapeLayer> made = CAShapeLayer::layer();
        layer->setMask(made.get());
        mask = made.get();
    }
    mask->setFrame(bounds);
    mask->setPath(path);

    auto* border = objc::as<CAShapeLayer>(objc::objc_getAssociatedObject(self, &lsPanelBorderKey));
    if (!border) {
        Strong<CAShapeLayer> made = CAShapeLayer::layer();
        made->setFillColor(UIColor::clearColor()->CGColor());
        made->setLineWidth(1.0);
        layer->addSublayer(made.get());
        objc::objc_setAssociatedObject(self, &lsPanelBorderKey, made.get(), objc::AssociationPolicy::Assign);
        border = made.get();
    }
    border->setFrame(bounds);
    border->setPath(path);
    border->setStrokeColor(white(0.5));

    auto* blur = objc::as<UIVisualEffectView>(objc::objc_getAssociatedObject(self, &lsPanelBlurKey));
    if (!blur) {
        Strong<UIVisualEffectView> made = UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(LSLiquidBlurEffectStyle()));
        made->setUserInteractionEnabled(false);
        self->insertSubview(made.get(), 0);
        objc::objc_setAssociatedObject(self, &lsPanelBlurKey, made.get(), objc::AssociationPolicy::Assign);
        blur = made.get();
    }
    blur->setFrame(shape);
    blur->setEffect(UIBlurEffect::effectWithStyle(LSLiquidBlurEffectStyle()));

    std::vector<Strong<UIView>> work = self->subviews();
    for (size_t seen = 0; !work.empty() && seen < kPanelWalkLimit; ++seen) {
        Strong<UIView> v = work.back();
        work.pop_back();
        if (!CGAffineTransformIsIdentity(v->transform())) v->setTransform(CGAffineTransformIdentity);
        for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
    }
    LSApplyLiquidPageIndicator(self);
}

void LSHookPanelScroll_setContentOffset(UIView* self, SEL cmd, CGPoint offset) {
    orig_PanelScroll_setContentOffset(self, cmd, offset);
    if (!panelFloating() || !LSSettings::shared()->liquidPanelPageIndicator()) return;
    const std::string panelName = LSHostClassName(LSHostRole::ChatPanel);
    UIView* v = self->superview();
    for (int up = 0; v && up < kPanelSearchDepth; ++up, v = v->superview()) {
        if (LSClassNameOf(v) == panelName) {
            LSApplyLiquidPageIndicator(v);
            return;
        }
    }
}

void LSHookChatScroll_setContentOffset(UIView* self, SEL cmd, CGPoint offset) {
    orig_ChatScroll_setContentOffset(self, cmd, offset);
    LSSettings* s = LSSettings::shared();
    if (!s->liquidChatEnabled() || !s->liquidNavBarTransparent()) return;
    Class fixed = objc::objc_getClass(LSGlassHostNameText(LSGlassHostName::FixedChatView).c_str());
    if (!fixed) return;
    std::vector<Strong<UIView>> work = self->subviews();
    for (size_t seen = 0; !work.empty() && seen < kPanelWalkLimit; ++seen) {
        Strong<UIView> v = work.back();
        work.pop_back();
        if (objc::object_isKindOfClass(v.get(), fixed)) {
            // Kept where it is while the messages scroll under the glass bar.
            v->setTransform(CGAffineTransformMakeTranslation(0, offset.y));
            return;
        }
        for (const Strong<UIView>& c : v->subviews()) work.push_back(c);
    }
}
