#pragma once
// The chat screen's views: message contents, voice waves, red packets, time
// lines, the header bar and tips strip, the input tool bar and the attachment
// panel. Each is registered under its run-time name.


#include "host/views/HostViews.h"

#include "platform/uikit/UITextField.h"

/// Geometry of a chat row shared by the table's height answers and the
/// cell's layout.
inline constexpr CGFloat kChatAvatarSide = 40;
inline constexpr CGFloat kChatSideMargin = 12;
inline constexpr CGFloat kChatAvatarGap = 6;
inline constexpr CGFloat kChatTimeLineHeight = 36;
inline constexpr CGFloat kChatNameHeight = 18;
inline constexpr CGFloat kChatRowPadding = 8;
inline constexpr CGFloat kChatToolBarHeight = 56;
inline constexpr CGFloat kChatPanelHeight = 228;
inline constexpr CGFloat kChatTopTipsHeight = 44;

/// Voice message waves: three frames shown in turn while playing.
HOST_VIEW(VoicePlayingView, UIView)
    UIImageView* imageView1() const { return m_imageView1.get(); }
    UIImageView* imageView3() const { return m_imageView3.get(); }
    /// Which side the waves face: the own account's messages face the other way.
    void setIsSender(bool sender) { m_isSender = sender; }

private:
    friend struct VoicePlayingViewImpl;

    Strong<UIImageView> m_imageView1, m_imageView2, m_imageView3;
    bool m_isSender = false;
    NSInteger m_frame = 0;
};

/// The card of one pinned-message tip (class name carries "Tips").
HOST_VIEW(MMPinnedMsgTipsView, UIView)
    UIView* card() const { return m_card.get(); }
    UILabel* textLabel() const { return m_textLabel.get(); }

private:
    friend struct MMPinnedMsgTipsViewImpl;

    Strong<UIView> m_card;
    Strong<UILabel> m_textLabel;
};
/// Strip below the chat bar: a plain UIView holding the pinned tips.
HOST_VIEW(MMChatTopTipsContainerView, UIView)
    UIView* contentView() const { return m_contentView.get(); }
    MMPinnedMsgTipsView* tipsView() const { return m_tipsView.get(); }
    UIImageView* backgroundImageView() const { return m_backgroundImageView.get(); }

private:
    friend struct MMChatTopTipsContainerViewImpl;

    Strong<UIView> m_contentView;
    Strong<MMPinnedMsgTipsView> m_tipsView;
    Strong<UIImageView> m_backgroundImageView;
};
/// The chat's own header bar (title and subtitle over a backdrop in the bar's colour).
HOST_VIEW(MMMsgContentNavBarView, UIView)
    UIImageView* backgroundImageView() const { return m_backgroundImageView.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }

private:
    friend struct MMMsgContentNavBarViewImpl;

    Strong<UIImageView> m_backgroundImageView;
    Strong<UILabel> m_titleLabel;
};
/// Second header line of group chats (group notice).
HOST_VIEW(MMChatSubHeaderBarView, UIView)
private:
    friend struct MMChatSubHeaderBarViewImpl;

    Strong<UILabel> m_textLabel;
    Strong<UIView> m_separator;
};

/// The input bar's text field: a text view over a background image.
HOST_VIEW(MMInputTextFieldView, UIView)
    /// "setBackgroundImage:".
    void setBackgroundImage(UIImage* image) { objc::send<void>(this, SEL_("setBackgroundImage:"), image); }

private:
    friend struct MMInputTextFieldViewImpl;

    Strong<UIImageView> m_backgroundImageView;
    Strong<UITextView> m_textView;
};
/// The frame picture behind the text field.
HOST_VIEW(MMInputTextBackgroundView, UIView) };
/// Frame around the text field, with its own background image views; the
/// field itself lies on the tool bar at the container's place, over it.
HOST_VIEW(MMInputTextContainerView, UIView)
    /// The text field that lies over the container on the tool bar ("m_textField").
    MMInputTextFieldView* textField() const { return m_textField.get(); }
    void setTextField(Arg<MMInputTextFieldView> field) { m_textField = field.get(); }

private:
    friend struct MMInputTextContainerViewImpl;

    Strong<MMInputTextBackgroundView> m_contentView;
    Strong<UIImageView> m_frameImageView;
    Strong<MMInputTextFieldView> m_textField;
};
/// The picture behind the tool bar row (its class name carries "Backdrop").
class MMToolBarBackdropView : public UIImageView {
    OBJC_CLASS(MMToolBarBackdropView)
public:
    MMToolBarBackdropView() = default;
};
/// The tool bar row of the input bar (class name carries "InputToolViewBar").
HOST_VIEW(MMInputToolViewBar, UIView)
    UIButton* moreButton() const { return m_moreButton.get(); }
    UIImageView* backgroundImageView() const { return m_backgroundImageView.get(); }
    UIView* topLine() const { return m_topLine.get(); }
    MMInputTextContainerView* textContainer() const { return m_textContainer.get(); }
    /// How far the backdrop reaches below the bar (the bottom safe area
    /// when no panel is under it).
    void setBackgroundExtension(CGFloat extension) { m_backgroundExtension = extension; }

private:
    friend struct MMInputToolViewBarImpl;

    Strong<UIImageView> m_backgroundImageView;
    /// The hairline along the bar's top edge.
    Strong<UIView> m_topLine;
    Strong<UIButton> m_voiceButton, m_emoticonButton, m_moreButton;
    Strong<MMInputTextContainerView> m_textContainer;
    Strong<UIButton> m_talkButton;
    CGFloat m_backgroundExtension = 0;
};
/// The panel's paging scroll view; keeps the current page.
HOST_VIEW(MMPanelPagingScrollView, UIScrollView)
    NSInteger currentPage() const { return m_currentPage; }

private:
    friend struct MMPanelPagingScrollViewImpl;

    NSInteger m_currentPage = 0;
};
/// The attachment / emoji panel below the input bar.
HOST_VIEW(MMChatAttachmentPanelView, UIView)
    MMPanelPagingScrollView* scrollView() const { return m_scrollView.get(); }
    /// The item buttons, in order, eight to a page.
    const std::vector<Strong<UIButton>>& items() const { return m_items; }

private:
    friend struct MMChatAttachmentPanelViewImpl;

    Strong<MMPanelPagingScrollView> m_scrollView;
    Strong<UIView> m_pageIndicator;
    std::vector<Strong<UIButton>> m_items;
};

/// The chat's input tool bar (the chat page's "_inputToolView"); answers
/// "toolView" and "textView".
HOST_VIEW(MMChatInputToolView, UIView)
    /// Shows or hides the attachment panel under the tool bar (the "+"
    /// button toggles it) and asks the superview to lay out again.
    void setAttachmentPanelShown(bool shown);
    bool attachmentPanelShown() const { return m_panelShown; }
    /// The tool bar row ("m_toolView"), the panel once shown
    /// ("m_attachmentPanel") and the panel's send button ("m_sendButton").
    MMInputToolViewBar* toolView() const { return m_toolView.get(); }
    MMChatAttachmentPanelView* attachmentPanel() const { return m_attachmentPanel.get(); }
    UIButton* sendButton() const { return m_sendButton.get(); }
    /// The height the view wants: the tool bar, the panel when shown, and
    /// the bottom safe area `bottomInset`.
    CGFloat preferredHeight(CGFloat bottomInset) const;

private:
    friend struct MMChatInputToolViewImpl;

    Strong<MMInputToolViewBar> m_toolView;
    Strong<MMInputTextFieldView> m_textView;
    Strong<MMChatAttachmentPanelView> m_attachmentPanel;
    /// "发送" at the panel's lower right corner, shown with the panel.
    Strong<UIButton> m_sendButton;
    bool m_panelShown = false;
};

/// The chat record search bar: a rounded text field with its placeholder.
HOST_VIEW(MMChatRecordSearchBar, UIView)
    UITextField* textField() const { return m_textField.get(); }

private:
    friend struct MMChatRecordSearchBarImpl;

    Strong<UITextField> m_textField;
};
/// Rich text of a text message (class name carries "RichText").
HOST_VIEW(MMRichTextView, UILabel) };
/// Base of message contents in chat cells. The bubble of a bubbled message
/// is a YYAsyncImageView under the content's other views.
HOST_VIEW(MMMessageContentView, UIView)
    /// The message shown ("m_message").
    WCMessageWrap* message() const { return m_message.get(); }
    void setMessage(WCMessageWrap* message) { m_message = message; }
    /// The bubble ("m_bubbleView"), when the content has one; whoever sets it
    /// places it among the subviews.
    UIImageView* bubbleView() const { return m_bubbleView.get(); }
    void setBubbleView(Strong<UIImageView> bubble) { m_bubbleView = std::move(bubble); }

private:
    friend struct MMMessageContentViewImpl;

    Strong<WCMessageWrap> m_message;
    Strong<UIImageView> m_bubbleView;
};
HOST_VIEW(MMTextMessageContentView, MMMessageContentView)
    /// Makes the rich text of `message`: a system message's small, grey and centred.
    void setUpWithMessage(WCMessageWrap* message);
    MMRichTextView* richTextView() const { return m_richTextView.get(); }

private:
    friend struct MMTextMessageContentViewImpl;

    Strong<MMRichTextView> m_richTextView;
};
HOST_VIEW(MMVoiceMessageContentView, MMMessageContentView)
    /// Makes the waves and the length label of `message`.
    void setUpWithMessage(WCMessageWrap* message);
    VoicePlayingView* voiceView() const { return m_voiceView.get(); }
    UILabel* durationLabel() const { return m_durationLabel.get(); }

private:
    friend struct MMVoiceMessageContentViewImpl;

    Strong<VoicePlayingView> m_voiceView;
    Strong<UILabel> m_durationLabel;
};
/// A picture message: the thumbnail in a YYAsyncImageView.
HOST_VIEW(MMImageMessageContentView, MMMessageContentView)
    /// Makes the thumbnail of `message`.
    void setUpWithMessage(WCMessageWrap* message);

private:
    friend struct MMImageMessageContentViewImpl;

    Strong<UIImageView> m_thumbnailView;
};
/// A shared contact card: the contact's round avatar and name over a
/// hairline, "个人名片" below it.
HOST_VIEW(MMContactCardMessageContentView, MMMessageContentView)
    /// Makes the card of the contact `message` shares.
    void setUpWithMessage(WCMessageWrap* message);

private:
    friend struct MMContactCardMessageContentViewImpl;

    Strong<MMRoundAvatarView> m_avatarView;
    Strong<UILabel> m_nameLabel;
    Strong<UIView> m_lineView;
    Strong<UILabel> m_kindLabel;
};
HOST_VIEW(WCRedEnvelopesCoverView, UIView)
    UIImageView* cardView() const { return m_cardView.get(); }
    UIImageView* coverImageView() const { return m_coverImageView.get(); }
    UILabel* senderLabel() const { return m_senderLabel.get(); }
    UILabel* greetingLabel() const { return m_greetingLabel.get(); }

private:
    friend struct WCRedEnvelopesCoverViewImpl;

    Strong<UIImageView> m_cardView;
    Strong<UIImageView> m_coverImageView;
    Strong<UILabel> m_senderLabel, m_greetingLabel;
};
HOST_VIEW(WCRedEnvelopesMessageView, MMMessageContentView)
    void updateTitleLabel() { objc::send<void>(this, SEL_("updateTitleLabel")); }
    void updateDescLabel() { objc::send<void>(this, SEL_("updateDescLabel")); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    UILabel* descLabel() const { return m_descLabel.get(); }
    UIImageView* iconView() const { return m_iconView.get(); }
    UIView* lineView() const { return m_lineView.get(); }

private:
    friend struct WCRedEnvelopesMessageViewImpl;

    Strong<UILabel> m_titleLabel;
    Strong<UILabel> m_descLabel;
    Strong<UIImageView> m_iconView;
    /// The hairline between the card and its footer ("微信红包").
    Strong<UIView> m_lineView;
};
/// The head of an opened red packet: who sent it, the greeting and the
/// amount on the packet's colour, all in its top section.
HOST_VIEW(WCRedEnvelopesLayoutView, UIView)
    void setSender(NSStringArg title, NSStringArg greeting, NSStringArg amount);
    UIView* topView() const { return m_topView.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    UILabel* subtitleLabel() const { return m_subtitleLabel.get(); }
    UILabel* amountLabel() const { return m_amountLabel.get(); }

private:
    friend struct WCRedEnvelopesLayoutViewImpl;
    Strong<UIView> m_topView;
    Strong<UILabel> m_titleLabel, m_subtitleLabel, m_amountLabel;
};
/// The height of the layout view's top section.
inline constexpr CGFloat kRedEnvelopeHeadHeight = 150;
/// The time line between chat messages.
HOST_VIEW(ChatTimeCellView, UIView)
    void layoutInternal() { objc::send<void>(this, SEL_("layoutInternal")); }
    void setTimeText(NSStringArg text);
    UILabel* timeLabel() const { return m_timeLabel.get(); }
    UIImageView* backgroundImageView() const { return m_backgroundImageView.get(); }

private:
    friend struct ChatTimeCellViewImpl;

    Strong<UILabel> m_timeLabel;
    Strong<UIImageView> m_backgroundImageView;
};

class MMInputTalkButton : public UIButton {
    OBJC_CLASS(MMInputTalkButton)
public:
    MMInputTalkButton() = default;
};
/// The panel's send button (class name carries "Send"); it keeps the
/// host's green fill.
class MMEmoticonSendButton : public UIButton {
    OBJC_CLASS(MMEmoticonSendButton)
public:
    MMEmoticonSendButton() = default;
};
class AttachmentButton : public UIButton {
    OBJC_CLASS(AttachmentButton)
public:
    AttachmentButton() = default;

private:
    friend struct AttachmentButtonImpl;

    Strong<UIImageView> m_itemBackgroundView;
    Strong<UIImageView> m_iconView;
    Strong<UILabel> m_titleLabel2;
};
