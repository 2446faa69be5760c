#pragma once
// The user's banner skin laid over the host's in-app banner: the skin
// picture, and on it the sender's avatar, the title and the message at
// places and sizes the banner settings give as fractions of the skin.
// Main thread only.

#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <vector>

class LSSkinnedBannerView : public UIView {
    OBJC_CLASS(LSSkinnedBannerView)
    friend struct LSSkinnedBannerViewImpl;

public:
    LSSkinnedBannerView() = default;

    /// A skin view of `frame` with its four views, back to front: the skin,
    /// the avatar, the title and the message.
    static Strong<LSSkinnedBannerView> make(const CGRect& frame = CGRectZero) { return UIView::make<LSSkinnedBannerView>(frame); }

    UIImageView* skinView() const { return objc::send<UIImageView*>(this, SEL_("skinView")); }
    UIImageView* avatarView() const { return objc::send<UIImageView*>(this, SEL_("avatarView")); }
    UILabel* titleView() const { return objc::send<UILabel*>(this, SEL_("titleView")); }
    UILabel* messageView() const { return objc::send<UILabel*>(this, SEL_("messageView")); }

    /// "applySkin:avatar:title:message:": the pictures (nil allowed) and the
    /// texts (nil shown as the empty text), laid out again.
    void applySkin(UIImage* skin, UIImage* avatar, NSString* title, NSString* message) {
        objc::send<void>(this, SEL_("applySkin:avatar:title:message:"), skin, avatar, title, message);
    }

    /// Notes a host view that the skin hides, so that taking the skin away
    /// shows it again.
    void noteHiddenHostView(UIView* view);
    /// Shows again every host view noted since the last call (those still
    /// alive) and forgets them.
    void showHiddenHostViews();

private:
    Strong<UIImageView> m_skinView, m_avatarView;
    Strong<UILabel> m_titleView, m_messageView;
    std::vector<Weak<UIView>> m_hiddenHostViews;
};
