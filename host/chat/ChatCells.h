#pragma once
// The chat screen's message cell and message table.

#include "host/chat/ChatViews.h"
#include "host/views/HostCells.h"

/// Where the pieces of one message row go, for a row `width` wide. The
/// table's row heights and the cell's layout both come from here.
struct ChatRowLayout {
    CGFloat height = 0;
    bool showsTime = false, showsHead = false, showsName = false;
    CGRect timeFrame = CGRectZero, headFrame = CGRectZero, nameFrame = CGRectZero, contentFrame = CGRectZero;
};
ChatRowLayout HostChatRowLayout(WCMessageWrap* message, CGFloat width);

/// One chat message row: avatar (MMHeadImageView), name label, content; a
/// failed message has the red resend button beside its bubble, and the
/// message a search jumped to has its row tinted.
HOST_CELL(WCMessageTableViewCell)
    void setMessage(WCMessageWrap* message);
    UILabel* nameLabel() const { return m_nameLabel.get(); }
    Strong<WCMessageWrap> m_message;
    Strong<MMHeadImageView> m_headImageView;
    Strong<UILabel> m_nameLabel;
    Strong<MMMessageContentView> m_contentBlock;
    Strong<ChatTimeCellView> m_timeView;
    Strong<UIButton> m_failButton;
    Strong<MMChatTintBackgroundView> m_tintView;
};
/// The side of the failed-send button and its gap to the bubble.
inline constexpr CGFloat kChatFailButtonSide = 22;
inline constexpr CGFloat kChatFailButtonGap = 8;
class MMChatMessageTableView : public UITableView {
    OBJC_CLASS(MMChatMessageTableView)
public:
    MMChatMessageTableView() = default;
    /// The unread-messages hint kept in place while the content scrolls.
    Strong<UIView> m_floatingHint;
};
