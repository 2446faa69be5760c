#pragma once
// The chat screen's message cell and message table.

#include "host/chat/ChatViews.h"
#include "host/views/HostCells.h"

/// Where the pieces of one message row go, for a row `width` wide. The
/// table's row heights and the cell's layout both come from here. A time
/// line is a row of its own (`MMChatTimeNode`, `ChatTimeTableViewCell`).
struct ChatRowLayout {
    CGFloat height = 0;
    bool showsHead = false, showsName = false;
    CGRect headFrame = CGRectZero, nameFrame = CGRectZero, contentFrame = CGRectZero;
};
ChatRowLayout HostChatRowLayout(WCMessageWrap* message, CGFloat width);

/// The time line shown above a message that comes a while after the one
/// before it: an entry of the chat's node list of its own, between the
/// messages, with its own row.
class MMChatTimeNode : public NSObject {
    OBJC_CLASS(MMChatTimeNode)
public:
    MMChatTimeNode() = default;
    /// The time line for `message`'s time.
    static Strong<MMChatTimeNode> nodeForMessage(WCMessageWrap* message);
    /// The time it stands for, in seconds since 1970 ("m_uiCreateTime").
    double createTime() const { return m_uiCreateTime; }

private:
    friend struct MMChatTimeNodeImpl;

    double m_uiCreateTime = 0;             // seconds since 1970
};

/// The nodes a chat table shows for `messages` (oldest first): each
/// message, with a time node before every message that shows a time line.
Strong<NSMutableArray> HostChatNodes(NSArray* messages);
/// The height of the row of `node` (a message or a time node) at `width`.
CGFloat HostChatNodeHeight(NSObject* node, CGFloat width);

/// One chat message row: avatar (MMHeadImageView), name label, content; a
/// failed message has the red resend button beside its bubble, and the
/// message a search jumped to has its row tinted.
HOST_CELL(WCMessageTableViewCell)
    void setMessage(WCMessageWrap* message);
    WCMessageWrap* message() const { return m_message.get(); }
    MMHeadImageView* headImageView() const { return m_headImageView.get(); }
    UILabel* nameLabel() const { return m_nameLabel.get(); }
    MMMessageContentView* contentBlock() const { return m_contentBlock.get(); }
    UIButton* failButton() const { return m_failButton.get(); }

private:
    friend struct WCMessageTableViewCellImpl;

    Strong<WCMessageWrap> m_message;
    Strong<MMHeadImageView> m_headImageView;
    Strong<UILabel> m_nameLabel;
    Strong<MMMessageContentView> m_contentBlock;
    Strong<UIButton> m_failButton;
    Strong<MMChatTintBackgroundView> m_tintView;
};
/// The row of a time line: the chat's time pill (ChatTimeCellView) across
/// the row.
HOST_CELL(ChatTimeTableViewCell)
    void setTimeNode(MMChatTimeNode* node);
    ChatTimeCellView* timeView() const { return m_timeView.get(); }

private:
    friend struct ChatTimeTableViewCellImpl;

    Strong<MMChatTimeNode> m_timeNode;
    Strong<ChatTimeCellView> m_timeView;
};
/// The side of the failed-send button and its gap to the bubble.
inline constexpr CGFloat kChatFailButtonSide = 22;
inline constexpr CGFloat kChatFailButtonGap = 8;
/// The chat table's backdrop: the bar's colour carried on below the bar at
/// the top of the message list, fading out downwards, behind the rows. It
/// lies in the table's content and scrolls away with the first rows; it
/// shows only over a chat background of another colour (a wallpaper).
class MMChatTableBackdropView : public UIView {
    OBJC_CLASS(MMChatTableBackdropView)
    friend struct MMChatTableBackdropViewImpl;

public:
    MMChatTableBackdropView() = default;

private:
    Strong<CALayer> m_shadeLayer;
};
inline constexpr CGFloat kChatTableBackdropHeight = 96;

class MMChatMessageTableView : public UITableView {
    OBJC_CLASS(MMChatMessageTableView)
    friend struct MMChatMessageTableViewImpl;

public:
    MMChatMessageTableView() = default;
    /// Made at the table's first layout ("m_backdropView").
    MMChatTableBackdropView* backdropView() const { return m_backdropView.get(); }

private:
    /// The unread-messages hint kept in place while the content scrolls.
    Strong<UIView> m_floatingHint;
    Strong<MMChatTableBackdropView> m_backdropView;
};
