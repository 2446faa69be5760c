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

/// Voice message waves: three frames shown in turn while playing.
HOST_VIEW(VoicePlayingView, UIView)
    UIImageView* imageView1() const { return m_imageView1.get(); }
    Strong<UIImageView> m_imageView1, m_imageView2, m_imageView3;
    bool m_isSender = false;
    NSInteger m_frame = 0;
};

/// The card of one pinned-message tip (class name carries "Tips").
HOST_VIEW(MMPinnedMsgTipsView, UIView)
    Strong<UIView> m_card;
    Strong<UILabel> m_textLabel;
};
/// Strip below the chat bar: a plain UIView holding the pinned tips.
HOST_VIEW(MMChatTopTipsContainerView, UIView)
    Strong<UIView> m_contentView;
    Strong<MMPinnedMsgTipsView> m_tipsView;
    Strong<UIImageView> m_backgroundImageView;
};
/// The chat's own header bar (title and subtitle over a backdrop image).
HOST_VIEW(MMMsgContentNavBarView, UIView)
    Strong<UIImageView> m_backgroundImageView;
    Strong<UILabel> m_titleLabel;
};
/// Second header line of group chats (group notice).
HOST_VIEW(MMChatSubHeaderBarView, UIView)
    Strong<UILabel> m_textLabel;
    Strong<UIView> m_separator;
};

/// The input bar's text field: a text view over a background image.
HOST_VIEW(MMInputTextFieldView, UIView)
    /// "setBackgroundImage:".
    void setBackgroundImage(UIImage* image) { objc::send<void>(this, SEL_("setBackgroundImage:"), image); }
    Strong<UIImageView> m_backgroundImageView;
    Strong<UITextView> m_textView;
};
/// Frame around the text field, with its own background image views.
HOST_VIEW(MMInputTextContainerView, UIView)
    Strong<UIView> m_contentView;
    Strong<UIImageView> m_frameImageView;
    Strong<MMInputTextFieldView> m_textField;
};
/// The tool bar row of the input bar (class name carries "InputToolViewBar").
HOST_VIEW(MMInputToolViewBar, UIView)
    Strong<UIImageView> m_backgroundImageView;
    Strong<UIButton> m_voiceButton, m_emoticonButton, m_moreButton;
    Strong<MMInputTextContainerView> m_textContainer;
    Strong<UIButton> m_talkButton;
};
/// The chat's input tool bar (the chat page's "_inputToolView"); answers
/// "toolView" and "textView".
HOST_VIEW(MMChatInputToolView, UIView)
    Strong<MMInputToolViewBar> m_toolView;
    Strong<MMInputTextFieldView> m_textView;
};

/// The host search box; lives inside a system UISearchBar.
HOST_VIEW(MMSearchBarView, UIView)
    Strong<UIView> m_searchBoxContainer;
    Strong<UIImageView> m_iconView;
    Strong<UILabel> m_placeholderLabel;
    Strong<UIView> m_bottomLineView;
    bool m_isActive = false;
};
/// The chat record search bar.
HOST_VIEW(MMChatRecordSearchBar, UIView)
    Strong<UIView> m_fieldView;
    Strong<UILabel> m_placeholderLabel;
};

/// The panel's paging scroll view; keeps the current page.
HOST_VIEW(MMPanelPagingScrollView, UIScrollView)
    NSInteger m_currentPage = 0;
};
/// The attachment / emoji panel below the input bar.
HOST_VIEW(MMChatAttachmentPanelView, UIView)
    Strong<MMPanelPagingScrollView> m_scrollView;
    Strong<UIView> m_pageIndicator;
    std::vector<Strong<UIButton>> m_items;
};

HOST_VIEW(MMNavBarBackdropView, UIView)
    Strong<UIView> m_blurView;
    Strong<UIView> m_lineView;
};
HOST_VIEW(MMCardCellBackgroundView, UIView)
    Strong<CALayer> m_gradientLayer;
};
HOST_VIEW(WCPayWalletEntryView, UIView)
    Strong<UIView> m_container;
    std::vector<Strong<UIView>> m_entries;
};
HOST_VIEW(WCPayWalletBusinessSectionHeader, UIView)
    Strong<UILabel> m_titleLabel;
};

HOST_VIEW(WCTimeLineHeaderView, UIView)
    Strong<UIImageView> m_coverImageView;
    Strong<UIImageView> m_avatarView;
    Strong<UILabel> m_nameLabel;
};
HOST_VIEW(WCTimeLineContentView, UIView)
    Strong<UILabel> m_textLabel;
    std::vector<Strong<UIImageView>> m_pictures;
};
HOST_VIEW(WCTimeLineEffectContainerView, UIView)
    Strong<UIView> m_effectView;
};
HOST_VIEW(WCTimeLineColorBarView, UIView) };

/// The icon of an enterprise entry (matched by exact class name).
HOST_VIEW(MMEnterpriseItemIconView, UIImageView) };
HOST_VIEW(WCEnterpriseItemView, UIView)
    Strong<UILabel> m_titleLabel;
    Strong<MMEnterpriseItemIconView> m_iconView;
};

/// The avatar of a session row: `m_oContact` and the image container
/// `m_headContainer` holding the image view.
HOST_VIEW(MMSessionHeadView, UIView)
    void updateHeadView() { objc::send<void>(this, SEL_("updateHeadView")); }
    Strong<WCContact> m_oContact;
    Strong<UIView> m_headContainer;
    Strong<UIImageView> m_headImageView;
};

/// Avatar view with `headImageView`, made by
/// "initWithUsrName:headImgUrl:bAutoUpdate:bRoundCorner:".
HOST_VIEW(MMHeadImageView, UIView)
    static Strong<MMHeadImageView> makeForUser(NSStringArg userName, bool roundCorner);
    UIImageView* headImageView() const { return m_headImageView.get(); }
    Strong<UIImageView> m_headImageView;
    Strong<NSString> m_nsUsrName;
    Strong<NSString> m_nsHeadImgUrl;
    bool m_bAutoUpdate = false;
    bool m_bRoundCorner = false;
    NSUInteger m_uiConerSize = 4;
};
HOST_VIEW(MMRoundAvatarView, UIView)
    Strong<UIImageView> m_imageView;
    Strong<UIView> m_borderView;
    bool m_bRoundCorner = true;
    NSUInteger m_uiConerSize = 0;
};

/// Rich text of a text message (class name carries "RichText").
HOST_VIEW(MMRichTextView, UILabel) };
/// Base of message contents in chat cells.
HOST_VIEW(MMMessageContentView, UIView)
    Strong<WCMessageWrap> m_message;
    Strong<UIImageView> m_bubbleView;
};
HOST_VIEW(MMTextMessageContentView, MMMessageContentView)
    Strong<MMRichTextView> m_richTextView;
};
HOST_VIEW(MMVoiceMessageContentView, MMMessageContentView)
    Strong<VoicePlayingView> m_voiceView;
    Strong<UILabel> m_durationLabel;
};
HOST_VIEW(MMChatTintBackgroundView, UIView) };

class YYAsyncImageView : public UIImageView {
    OBJC_CLASS(YYAsyncImageView)
public:
    YYAsyncImageView() = default;
};

HOST_VIEW(WCRedEnvelopesCoverView, UIView)
    Strong<UIImageView> m_cardView;
    Strong<UIImageView> m_coverImageView;
    Strong<UILabel> m_senderLabel, m_greetingLabel;
};
HOST_VIEW(WCTipsButtonContainerView, UIView)
    std::vector<Strong<UIButton>> m_buttons;
};
HOST_VIEW(WCRedEnvelopesMessageView, MMMessageContentView)
    void updateTitleLabel() { objc::send<void>(this, SEL_("updateTitleLabel")); }
    void updateDescLabel() { objc::send<void>(this, SEL_("updateDescLabel")); }
    Strong<UILabel> m_titleLabel;
    Strong<UILabel> m_descLabel;
    Strong<UIImageView> m_iconView;
};
HOST_VIEW(WCRedEnvelopesLayoutView, UIView)
    Strong<UIView> m_topView;
    Strong<UILabel> m_titleLabel, m_subtitleLabel;
};
/// The row label kind of highlight cells.
HOST_VIEW(MMRowLabelView, UIView)
    Strong<UILabel> m_label;
};
HOST_VIEW(MMMenuItemView, UIView)
    UILabel* textLabel() const { return m_textLabel.get(); }
    Strong<UILabel> m_textLabel;
    Strong<UIImageView> m_iconView;
};

/// The unread badge: a dot (no text) or a number.
HOST_VIEW(MMBadgeView, UIView)
    void setBadgeValue(NSStringArg value);
    UILabel* badgeLabel() const { return m_badgeLabel.get(); }
    Strong<UILabel> m_badgeLabel;
    Strong<UIImageView> m_imageView;
    Strong<UIColor> m_bgColor;
    CGFloat m_diameter = 0;
};

/// One item of the tab bar.
HOST_VIEW(MMTabBarItemView, UIView)
    bool isSelected() const { return objc::send<bool>(this, SEL_("isSelected")); }
    void setSelected(bool s) { objc::send<void>(this, SEL_("setSelected:"), s); }
    Strong<UIImageView> m_imageView;
    Strong<UIView> m_customIconView;
    Strong<UILabel> m_textLabel;
    Strong<MMBadgeView> m_badgeView;
    Strong<NSString> m_normalImageName, m_selectedImageName;
    bool m_selected = false;
};

/// The time line between chat messages.
HOST_VIEW(ChatTimeCellView, UIView)
    void layoutInternal() { objc::send<void>(this, SEL_("layoutInternal")); }
    void setTimeText(NSStringArg text);
    Strong<UILabel> m_timeLabel;
    Strong<UIImageView> m_backgroundImageView;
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
    Strong<UIView> m_contentView;
    Strong<UIView> m_maskContainerView;
    Strong<UIImageView> m_headImageView;
    Strong<UILabel> m_titleLabel, m_messageLabel;
    Strong<MMInAppNotifyItem> m_notifyItem;
    CGFloat m_fitWidth = 0;
};

HOST_VIEW(MMClearContainerView, UIView) };
HOST_VIEW(MMPageBackgroundView, UIView) };

/// The bar button of host navigation bars.
class MMBarButton : public UIButton {
    OBJC_CLASS(MMBarButton)
public:
    MMBarButton() = default;
};
class MMInputTalkButton : public UIButton {
    OBJC_CLASS(MMInputTalkButton)
public:
    MMInputTalkButton() = default;
};
class AttachmentButton : public UIButton {
    OBJC_CLASS(AttachmentButton)
public:
    AttachmentButton() = default;
    Strong<UIImageView> m_itemBackgroundView;
    Strong<UIImageView> m_iconView;
    Strong<UILabel> m_titleLabel2;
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
