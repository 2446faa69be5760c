#pragma once
// An opened red packet: its head (WCRedEnvelopesLayoutView: sender,
// greeting, amount) over a row of tip buttons (WCTipsButtonContainerView).

#include "host/chat/ChatViews.h"
#include "host/controllers/MMUIBaseViewController.h"

class WCMessageWrap;

HOST_PAGE(WCRedEnvelopesDetailViewController, MMUIBaseViewController)
    /// The page of the red packet `message` (its writer and greeting).
    static Strong<WCRedEnvelopesDetailViewController> makeForMessage(WCMessageWrap* message);
    WCRedEnvelopesLayoutView* layoutView() const { return m_layoutView.get(); }
    WCTipsButtonContainerView* tipsView() const { return m_tipsView.get(); }

private:
    friend struct WCRedEnvelopesDetailImpl;
    Strong<WCMessageWrap> m_message;
    Strong<WCRedEnvelopesLayoutView> m_layoutView;
    Strong<WCTipsButtonContainerView> m_tipsView;
};

/// The height of the tips row under the packet's head.
inline constexpr CGFloat kRedEnvelopeTipsHeight = 48;

class UITabBarController;
class WCChatContentViewController;

/// Opens the first red packet of `chat` as its cover's open button does: the
/// packet's page pushed over the chat. False when the chat has none.
bool HostOpenRedPacket(WCChatContentViewController* chat);
