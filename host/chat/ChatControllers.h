#pragma once
// The chat screen: WCChatContentViewController and its "new messages" tip.

#include "host/chat/ChatCells.h"
#include "host/controllers/MMUIBaseViewController.h"

/// The "new messages below" tip of the chat screen.
class MMChattipsBarView : public UIView {
    OBJC_CLASS(MMChattipsBarView)
public:
    MMChattipsBarView() = default;
    UILabel* textLabel() const { return m_textLabel.get(); }

private:
    friend struct MMChattipsBarViewImpl;

    Strong<UILabel> m_textLabel;
};

/// The chat screen's own pop animation: the chat slides off over a dimmed
/// list. Answers "transitionDuration:".
class MMChatPopTransition : public NSObject {
    OBJC_CLASS(MMChatPopTransition)
public:
    MMChatPopTransition() = default;
};
inline constexpr double kChatPopTransitionDuration = 0.3;

/// The chat screen. `m_contact` is the chat's contact; its nodes are
/// `m_arrMessageNodeData`, one per table section: the messages
/// (`WCMessageWrap`), and a time line (`MMChatTimeNode`) before each
/// message that shows one.
HOST_PAGE(WCChatContentViewController, MMUIBaseViewController)
    /// A chat screen for a user name.
    static Strong<WCChatContentViewController> makeForUser(NSStringArg userName);
    WCContact* contact() const { return objc::send<WCContact*>(this, SEL_("GetContact")); }
    /// The chat's nodes, one per table section ("m_arrMessageNodeData").
    NSMutableArray* messageNodes() const { return m_arrMessageNodeData.get(); }
    WCRedEnvelopesCoverView* redEnvelopeCover() const { return m_redEnvelopeCover.get(); }
    MMChatInputToolView* inputToolView() const { return m_inputToolView.get(); }
    UIView* backgroundView() const { return m_backgroundView.get(); }
    MMMsgContentNavBarView* headerBar() const { return m_headerBar.get(); }
    MMChatTopTipsContainerView* topTips() const { return m_topTips.get(); }
    UIView* tipsBarView() const { return m_tipsBarView.get(); }

private:
    friend struct WCChatContentViewControllerImpl;

    Strong<WCContact> m_contact;
    Strong<NSMutableArray> m_arrMessageNodeData;
    Strong<UIView> m_backgroundView;
    Strong<MMChatInputToolView> m_inputToolView;
    Strong<MMMsgContentNavBarView> m_headerBar;
    Strong<MMChatTopTipsContainerView> m_topTips;
    Strong<UIView> m_tipsBarView;
    bool m_showsReceiveTips = false;
    bool m_didScrollToBottom = false;
    /// The red-packet cover shown over the screen after a packet is tapped.
    Strong<WCRedEnvelopesCoverView> m_redEnvelopeCover;
    /// Unread messages of the chat when it appeared.
    NSUInteger m_unreadOnOpen = 0;
};

/// From this many unread messages on, opening a chat shows the new-messages tip.
inline constexpr NSUInteger kChatReceiveTipsThreshold = 5;


class UINavigationController;
class UITabBarController;

/// Pushes the chat with `userName` on `nav`; nothing when there is no such
/// contact. Answers the pushed controller.
Strong<WCChatContentViewController> HostOpenChat(UINavigationController* nav, NSStringArg userName, bool animated = true);
/// The runner's "chat" screen: the Chats tab with the data set's busy group
/// chat pushed on it.
bool HostShowChatScreen(UITabBarController* tabBar, std::string* error);
/// Taps the first red packet of `chat`, whose cover then lies over the
/// window; false when there is none or no cover opened.
bool HostTapRedPacket(WCChatContentViewController* chat);
/// The runner's "private-chat" screen: the data set's one-to-one chat, with
/// a shared contact card, a located message and a message that failed to send.
bool HostShowPrivateChatScreen(UITabBarController* tabBar, std::string* error);
/// The runner's "chat-panel" screen: the busy group chat with its attachment
/// panel open, as a tap on "+" opens it.
bool HostShowChatPanelScreen(UITabBarController* tabBar, std::string* error);
