#include "lustrine/hooks/pages/LSSkinnedBannerView.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/pages/LSBannerHooks.h"
#include "platform/uikit/UIFont.h"

#include <algorithm>

struct LSSkinnedBannerViewImpl {
    using Self = LSSkinnedBannerView;

    static Strong<UIView> initWithFrame(Self* self, SEL cmd, CGRect frame) {
        objc::sendSuper<Strong<UIView>>(self, Self::class_(), cmd, frame);
        self->setUserInteractionEnabled(false);
        self->setClipsToBounds(false);
        self->m_skinView = UIView::make<UIImageView>();
        self->m_skinView->setContentMode(UIViewContentModeScaleToFill);
        self->m_skinView->setClipsToBounds(true);
        self->m_avatarView = UIView::make<UIImageView>();
        self->m_avatarView->setContentMode(UIViewContentModeScaleAspectFill);
        self->m_avatarView->setClipsToBounds(true);
        self->m_titleView = UIView::make<UILabel>();
        self->m_titleView->setNumberOfLines(1);
        self->m_messageView = UIView::make<UILabel>();
        self->m_messageView->setNumberOfLines(1);
        self->addSubview(self->m_skinView.get());
        self->addSubview(self->m_avatarView.get());
        self->addSubview(self->m_titleView.get());
        self->addSubview(self->m_messageView.get());
        return Strong<UIView>(self);
    }

    static void applySkin(Self* self, SEL, UIImage* skin, UIImage* avatar, NSString* title, NSString* message) {
        self->m_skinView->setImage(skin);
        self->m_avatarView->setImage(avatar);
        self->m_titleView->setText(title ? Strong<NSString>(title) : NSStr(""));
        self->m_messageView->setText(message ? Strong<NSString>(message) : NSStr(""));
        self->setNeedsLayout();
    }

    static void layoutSubviews(Self* self, SEL cmd) {
        objc::sendSuper<void>(self, Self::class_(), cmd);
        LSSettings* settings = LSSettings::shared();
        const CGSize size = self->bounds().size;
        const CGFloat W = size.width, H = size.height;
        self->m_skinView->setFrame(CGRectMake(0, 0, W, H));

        const CGFloat side = settings->bannerAvatarSizeRatio() * H;
        self->m_avatarView->setFrame(
            CGRectMake(W * settings->bannerAvatarXRatio(), H * settings->bannerAvatarYRatio(), side, side));
        self->m_avatarView->layer()->setCornerRadius(side * CGFloat(settings->bannerAvatarCornerPercent()) / 100);

        const CGFloat titleSize = CGFloat(std::max<NSInteger>(settings->bannerTitleFontSize(), 8));
        self->m_titleView->setFont(UIFont::systemFontOfSize(titleSize, UIFontWeightSemibold));
        self->m_titleView->setTextColor(LSColorFromHexOrDefault(settings->bannerTitleColorHex(), UIColor::labelColor()));
        self->m_titleView->setFrame(CGRectMake(W * settings->bannerTitleXRatio(), H * settings->bannerTitleYRatio(),
                                               W * settings->bannerTitleWidthRatio(), titleSize + 6));

        const CGFloat messageSize = CGFloat(std::max<NSInteger>(settings->bannerMessageFontSize(), 8));
        self->m_messageView->setFont(UIFont::systemFontOfSize(messageSize));
        self->m_messageView->setTextColor(
            LSColorFromHexOrDefault(settings->bannerMessageColorHex(), UIColor::colorWithWhite(0.4, 1)));
        self->m_messageView->setFrame(CGRectMake(W * settings->bannerMessageXRatio(), H * settings->bannerMessageYRatio(),
                                                 W * settings->bannerMessageWidthRatio(), messageSize + 6));
    }

    static void LSSkinnedBannerView_setupClass(Class cls);
};

OBJC_CLASS_IMPL_WITH(LSSkinnedBannerView, UIView, LSSkinnedBannerViewImpl) {
    using Self = LSSkinnedBannerView;
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &initWithFrame);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &layoutSubviews);
    objc::class_addMethod(cls, SEL_("applySkin:avatar:title:message:"), &applySkin);
    objc::class_addMethod(cls, SEL_("skinView"), +[](Self* self, SEL) { return self->m_skinView.get(); });
    objc::class_addMethod(cls, SEL_("avatarView"), +[](Self* self, SEL) { return self->m_avatarView.get(); });
    objc::class_addMethod(cls, SEL_("titleView"), +[](Self* self, SEL) { return self->m_titleView.get(); });
    objc::class_addMethod(cls, SEL_("messageView"), +[](Self* self, SEL) { return self->m_messageView.get(); });
    objc::class_addMethod(cls, SEL_("setSkinView:"), +[](Self* self, SEL, UIImageView* v) { self->m_skinView = v; });
    objc::class_addMethod(cls, SEL_("setAvatarView:"), +[](Self* self, SEL, UIImageView* v) { self->m_avatarView = v; });
    objc::class_addMethod(cls, SEL_("setTitleView:"), +[](Self* self, SEL, UILabel* v) { self->m_titleView = v; });
    objc::class_addMethod(cls, SEL_("setMessageView:"), +[](Self* self, SEL, UILabel* v) { self->m_messageView = v; });
}

void LSSkinnedBannerView::noteHiddenHostView(UIView* view) {
    if (!view || view->isHidden()) return;
    view->setHidden(true);
    m_hiddenHostViews.emplace_back(view);
}

void LSSkinnedBannerView::showHiddenHostViews() {
    std::vector<Weak<UIView>> hidden;
    hidden.swap(m_hiddenHostViews);
    for (const Weak<UIView>& weak : hidden)
        if (Strong<UIView> view = weak.lock()) view->setHidden(false);
}
