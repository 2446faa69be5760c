#pragma once
// The host's own view classes (chat, lists, bars, badges, banners). Each is
// registered under its run-time name; the selectors the host overrides or
// declares are implemented in HostViews.cpp.

#include "host/HostUI.h"
#include "host/services/HostModel.h"

#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITextView.h"

#define HOST_VIEW(Name, Super) \
    class Name : public Super { \
        OBJC_CLASS(Name) \
    public: \
        Name() = default;

/// A plain container the host uses everywhere.
HOST_VIEW(MMUIView, UIView) };
/// The host's label class.
HOST_VIEW(MMUILabel, UILabel) };

/// The host search box; lives inside a system UISearchBar.
HOST_VIEW(MMSearchBarView, UIView)
    UIView* searchBoxContainer() const { return m_searchBoxContainer.get(); }
    UIImageView* iconView() const { return m_iconView.get(); }
    UIView* bottomLineView() const { return m_bottomLineView.get(); }
    UILabel* placeholderLabel() const { return m_placeholderLabel.get(); }

private:
    friend struct MMSearchBarViewImpl;

    Strong<UIView> m_searchBoxContainer;
    Strong<UIImageView> m_iconView;
    Strong<UILabel> m_placeholderLabel;
    Strong<UIView> m_bottomLineView;
    bool m_isActive = false;
};

HOST_VIEW(MMNavBarBackdropView, UIView)
private:
    friend struct MMNavBarBackdropViewImpl;

    Strong<UIView> m_blurView;
    Strong<UIView> m_lineView;
};
HOST_VIEW(MMCardCellBackgroundView, UIView)
    /// The gradient that fills the card.
    CALayer* gradientLayer() const { return m_gradientLayer.get(); }

private:
    friend struct MMCardCellBackgroundViewImpl;

    Strong<CALayer> m_gradientLayer;
};
HOST_VIEW(WCPayWalletEntryView, UIView)
private:
    friend struct WCPayWalletEntryViewImpl;

    Strong<UIView> m_container;
    std::vector<Strong<UIView>> m_entries;
};
HOST_VIEW(WCPayWalletBusinessSectionHeader, UIView)
    UILabel* titleLabel() const { return m_titleLabel.get(); }

private:
    friend struct WCPayWalletBusinessSectionHeaderImpl;

    Strong<UILabel> m_titleLabel;
};

HOST_VIEW(WCTimeLineColorBarView, UIView) };
/// The Moments cover: the cover picture, the own avatar and nickname over
/// its lower edge, and the strip below the cover (a colour bar).
HOST_VIEW(WCTimeLineHeaderView, UIView)
    WCTimeLineColorBarView* colorBar() const { return m_colorBar.get(); }
    UIImageView* coverImageView() const { return m_coverImageView.get(); }
    UILabel* nameLabel() const { return m_nameLabel.get(); }

private:
    friend struct WCTimeLineHeaderViewImpl;

    Strong<WCTimeLineColorBarView> m_colorBar;
    Strong<UIImageView> m_coverImageView;
    Strong<UIImageView> m_avatarView;
    Strong<UILabel> m_nameLabel;
};
HOST_VIEW(WCTimeLineContentView, UIView)
    /// The post's text.
    UILabel* textLabel() const { return m_textLabel.get(); }

private:
    friend struct WCTimeLineContentViewImpl;

    Strong<UILabel> m_textLabel;
    std::vector<Strong<UIImageView>> m_pictures;
};
HOST_VIEW(WCTimeLineEffectContainerView, UIView)
    /// The blur, faded in as the cover scrolls away.
    UIView* effectView() const { return m_effectView.get(); }

private:
    friend struct WCTimeLineEffectContainerViewImpl;

    Strong<UIView> m_effectView;
};

/// The icon of an enterprise entry (matched by exact class name).
HOST_VIEW(MMEnterpriseItemIconView, UIImageView) };
HOST_VIEW(WCEnterpriseItemView, UIView)
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    MMEnterpriseItemIconView* iconView() const { return m_iconView.get(); }

private:
    friend struct WCEnterpriseItemViewImpl;

    Strong<UILabel> m_titleLabel;
    Strong<MMEnterpriseItemIconView> m_iconView;
};

/// The avatar of a session row: `m_oContact` and the image container
/// `m_headContainer` holding the image view.
HOST_VIEW(MMSessionHeadView, UIView)
    void updateHeadView() { objc::send<void>(this, SEL_("updateHeadView")); }
    /// The contact shown ("m_oContact"); updateHeadView draws it.
    WCContact* contact() const { return m_oContact.get(); }
    void setContact(WCContact* contact) { m_oContact = contact; }
    UIImageView* headImageView() const { return m_headImageView.get(); }

private:
    friend struct MMSessionHeadViewImpl;

    Strong<WCContact> m_oContact;
    Strong<UIView> m_headContainer;
    Strong<UIImageView> m_headImageView;
};

/// The avatar of a group chat: its members' avatars in a grid of up to nine.
Strong<UIImage> HostGroupAvatarImage(WCContact* group, CGFloat side, UITraitCollection* traits = nullptr);

/// Avatar view with `headImageView`, made by
/// "initWithUsrName:headImgUrl:bAutoUpdate:bRoundCorner:".
HOST_VIEW(MMHeadImageView, UIView)
    static Strong<MMHeadImageView> makeForUser(NSStringArg userName, bool roundCorner);
    UIImageView* headImageView() const { return m_headImageView.get(); }
    /// The corner size last set through "setConerSize:".
    NSUInteger conerSize() const { return m_uiConerSize; }

private:
    friend struct MMHeadImageViewImpl;

    Strong<UIImageView> m_headImageView;
    Strong<NSString> m_nsUsrName;
    Strong<NSString> m_nsHeadImgUrl;
    bool m_bAutoUpdate = false;
    bool m_bRoundCorner = false;
    NSUInteger m_uiConerSize = 4;
};
HOST_VIEW(MMRoundAvatarView, UIView)
    /// "imageView": the avatar picture.
    UIImageView* imageView() const { return m_imageView.get(); }

private:
    friend struct MMRoundAvatarViewImpl;

    Strong<UIImageView> m_imageView;
    Strong<UIView> m_borderView;
    bool m_bRoundCorner = true;
    NSUInteger m_uiConerSize = 0;
};

HOST_VIEW(MMChatTintBackgroundView, UIView) };

class YYAsyncImageView : public UIImageView {
    OBJC_CLASS(YYAsyncImageView)
public:
    YYAsyncImageView() = default;
};

/// A row of tip buttons, each on the host's tips background.
HOST_VIEW(WCTipsButtonContainerView, UIView)
    /// Adds a button titled `title` at the end of the row.
    UIButton* addTipButton(NSStringArg title);
    const std::vector<Strong<UIButton>>& buttons() const { return m_buttons; }

private:
    friend struct WCTipsButtonContainerViewImpl;
    std::vector<Strong<UIButton>> m_buttons;
};
/// The row label kind of highlight cells: the row's text, and over it the
/// one-point light edge the host embosses it with (a label of its own, the
/// direct label of the holder).
HOST_VIEW(MMRowLabelView, UIView)
    void setText(NSStringArg text);
    /// The row's text.
    UILabel* label() const { return m_label.get(); }
    /// The emboss edge under the text.
    UILabel* edgeLabel() const { return m_edgeLabel.get(); }

private:
    friend struct MMRowLabelViewImpl;
    Strong<UIView> m_textHolder;
    Strong<UILabel> m_label;
    Strong<UILabel> m_edgeLabel;
};
/// One item of the long-press menu: an icon over its title.
HOST_VIEW(MMMenuItemView, UIView)
    UILabel* textLabel() const { return m_textLabel.get(); }
    UIImageView* iconView() const { return m_iconView.get(); }

private:
    friend struct MMMenuItemViewImpl;
    Strong<UILabel> m_textLabel;
    Strong<UIImageView> m_iconView;
};

/// The unread badge: a dot (no text) or a number.
HOST_VIEW(MMBadgeView, UIView)
    void setBadgeValue(NSStringArg value);
    UILabel* badgeLabel() const { return m_badgeLabel.get(); }
    /// The dot's picture.
    UIImageView* imageView() const { return m_imageView.get(); }
    /// The fill of the dot ("bgColor").
    UIColor* bgColor() const { return m_bgColor.get(); }
    /// The diameter last given to "setRedDotImageWithDiameter:shouldStretch:" (0 before).
    CGFloat diameter() const { return m_diameter; }

private:
    friend struct MMBadgeViewImpl;

    Strong<UILabel> m_badgeLabel;
    Strong<UIImageView> m_imageView;
    Strong<UIColor> m_bgColor;
    CGFloat m_diameter = 0;
};

/// One item of the tab bar.
HOST_VIEW(MMTabBarItemView, UIView)
    bool isSelected() const { return objc::send<bool>(this, SEL_("isSelected")); }
    void setSelected(bool s) { objc::send<void>(this, SEL_("setSelected:"), s); }
    /// The icon ("imageView"), the title ("textLabel") and the badge ("m_badgeView").
    UIImageView* imageView() const { return m_imageView.get(); }
    UILabel* textLabel() const { return m_textLabel.get(); }
    MMBadgeView* badgeView() const { return m_badgeView.get(); }
    /// The image names of the normal and the selected icon.
    void setImageNames(Strong<NSString> normal, Strong<NSString> selected) {
        m_normalImageName = std::move(normal);
        m_selectedImageName = std::move(selected);
    }

private:
    friend struct MMTabBarItemViewImpl;

    Strong<UIImageView> m_imageView;
    Strong<UIView> m_customIconView;
    Strong<UILabel> m_textLabel;
    Strong<MMBadgeView> m_badgeView;
    Strong<NSString> m_normalImageName, m_selectedImageName;
    bool m_selected = false;
};

/// What a banner shows.
class MMInAppNotifyItem : public NSObject {
    OBJC_CLASS(MMInAppNotifyItem)
public:
    MMInAppNotifyItem() = default;
    Strong<NSString> m_title, m_message, m_userName;
    Strong<UIImage> m_customIconImage;
};
HOST_VIEW(MMInAppNotifyBannerView, UIView)
    UILabel* messageLabel() const { return m_messageLabel.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    MMInAppNotifyItem* notifyItem() const { return m_notifyItem.get(); }
    UIImageView* headImageView() const { return m_headImageView.get(); }
    UIView* maskContainerView() const { return m_maskContainerView.get(); }
    UIView* contentView() const { return m_contentView.get(); }

private:
    friend struct MMInAppNotifyBannerViewImpl;

    Strong<UIView> m_contentView;
    Strong<UIView> m_maskContainerView;
    Strong<UIImageView> m_headImageView;
    Strong<UILabel> m_titleLabel, m_messageLabel;
    Strong<MMInAppNotifyItem> m_notifyItem;
    CGFloat m_fitWidth = 0;
};

/// A container inside list rows that paints the row's white behind what it
/// holds, again on every layout pass.
HOST_VIEW(MMClearContainerView, UIView) };
/// The page colour behind a background table's rows.
HOST_VIEW(MMPageBackgroundView, UIView) };

/// The bar button of host navigation bars.
class MMBarButton : public UIButton {
    OBJC_CLASS(MMBarButton)
public:
    MMBarButton() = default;
};
class MMPlusMenuItemButton : public UIButton {
    OBJC_CLASS(MMPlusMenuItemButton)
public:
    MMPlusMenuItemButton() = default;
};
class WCFinderTabButton : public UIButton {
    OBJC_CLASS(WCFinderTabButton)
public:
    WCFinderTabButton() = default;
};
class MMCellIconImageView : public UIImageView {
    OBJC_CLASS(MMCellIconImageView)
public:
    MMCellIconImageView() = default;
};

/// Sizes the host uses for its rows and bars.
inline constexpr CGFloat kHostSessionRowHeight = 72;
inline constexpr CGFloat kHostTabBarItemWidth = 98.25;
