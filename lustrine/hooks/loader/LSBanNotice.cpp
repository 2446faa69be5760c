#include "lustrine/hooks/loader/LSBanNotice.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIViewAnimation.h"
#include "platform/uikit/UIWindow.h"

namespace {

constexpr double kFadeInDuration = 0.3;

void BanNotice_dismiss(LSBanNoticeView* self, SEL) { self->removeFromSuperview(); }

Strong<UILabel> makeLabel(const CGRect& frame, NSStringArg text, const Strong<UIFont>& font, Arg<UIColor> colour) {
    Strong<UILabel> label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->setFont(font.get());
    label->setTextColor(colour);
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

} // namespace

OBJC_CLASS_IMPL(LSBanNoticeView, UIView) {
    objc::class_addMethod(cls, SEL_("lsDismissBanNotice"), &BanNotice_dismiss);
}

Strong<NSString> LSBanNoticeMessage(NSStringArg reason) {
    if (reason.view().empty())
        return NSString::make("因违反使用规范，Lustrine 所有功能已对您停用。\n如有异议，请通过公众号联系管理员。");
    return NSString::make(std::string(reason.view()) + "\n\n如有异议，请通过公众号联系管理员。");
}

void LSShowBanNotice(NSStringArg reason) {
    // Switched off first: whether or not anything can be shown, the ban holds.
    LSSettings::shared()->setPluginEnabled(NO);
    LSSetStartupReady(false);

    UIWindow* window = LSKeyWindow();
    if (!window) return;

    const CGRect bounds = window->bounds();
    const CGFloat w = bounds.size.width;
    const CGFloat midX = CGRectGetMidX(bounds);
    const CGFloat midY = CGRectGetMidY(bounds);

    Strong<LSBanNoticeView> overlay = UIView::make<LSBanNoticeView>(bounds);
    overlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.85));
    overlay->setAlpha(0);
    window->addSubview(overlay.get());

    Strong<UIImageView> icon = UIImageView::makeWithImage(UIImage::imageNamed("AppIcon60x60"));
    icon->setFrame(CGRectMake(midX - 30, midY - 80 - 30, 60, 60));
    icon->layer()->setCornerRadius(13);
    icon->setClipsToBounds(true);
    overlay->addSubview(icon.get());

    overlay->addSubview(makeLabel(CGRectMake(0, midY - 10, w, 30), "Lustrine", UIFont::boldSystemFontOfSize(22),
                                  UIColor::whiteColor())
                            );
    overlay->addSubview(makeLabel(CGRectMake(0, midY + 24, w, 24), "此设备已被永久封禁",
                                  UIFont::systemFontOfSize(16, UIFontWeightMedium), UIColor::colorWithRed(1.0, 0.3, 0.3, 1))
                            );
    Strong<UILabel> message = makeLabel(CGRectMake(40, midY + 56, w - 80, 40), LSBanNoticeMessage(reason),
                                        UIFont::systemFontOfSize(13), UIColor::colorWithWhite(1, 0.5));
    message->setNumberOfLines(0);
    overlay->addSubview(message.get());

    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(CGRectMake(midX - 60, midY + 110, 120, 40));
    button->setTitle("我知道了", UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14, UIFontWeightMedium));
    button->setBackgroundColor(UIColor::colorWithWhite(1, 0.12));
    button->layer()->setCornerRadius(20);
    // The overlay holds the button, so the button's weak hold on its target lasts as long as it needs to.
    button->addTarget(overlay.get(), SEL_("lsDismissBanNotice"), UIControlEventTouchUpInside);
    overlay->addSubview(button.get());

    LSBanNoticeView* faded = overlay.get();
    UIViewAnimation::animateWithDuration(kFadeInDuration, [faded] { faded->setAlpha(1); });
}
