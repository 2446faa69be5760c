#pragma once
// The in-app banner: a message that arrives for a chat that is not on
// screen shows its sender's avatar, name and text in a banner across the top
// of the window. One controller and one banner view serve every message of
// the process: the next message is shown in the same banner view.

#include "host/views/HostCells.h"

class WCMessageWrap;

/// Hosts the in-app banner. Its view is a strip across the top of the
/// window; the banner view is made on the first layout and kept.
class MMInAppNotifyViewController : public UIViewController {
    OBJC_CLASS(MMInAppNotifyViewController)
public:
    MMInAppNotifyViewController() = default;

    /// "msgPushNotifyView": the banner view, nil before the first layout.
    MMInAppNotifyBannerView* msgPushNotifyView() const {
        return objc::send<MMInAppNotifyBannerView*>(this, SEL_("msgPushNotifyView"));
    }
    /// "showWithItem:": the banner shows `item` and is laid out again.
    void showWithItem(MMInAppNotifyItem* item) { objc::send<void>(this, SEL_("showWithItem:"), item); }
    /// The chat the banner shows a message of, for the tap that opens it.
    NSString* chatUserName() const { return m_chatUserName.get(); }

private:
    friend struct MMInAppNotifyViewControllerImpl;

    Strong<MMInAppNotifyBannerView> m_msgPushNotifyView;
    Strong<NSString> m_chatUserName;
};

/// The host's notifications inside the app: at most one banner at a time,
/// over the key window, from a controller kept for the process.
class MMInAppNotifyMgr : public NSObject {
    OBJC_CLASS(MMInAppNotifyMgr)
public:
    MMInAppNotifyMgr() = default;

    /// "showNotifyForMessage:inChat:": the banner for a received message of
    /// `chat`, laid over the key window (nothing without one).
    void showNotify(WCMessageWrap* message, NSStringArg chat) {
        objc::send<void>(this, SEL_("showNotifyForMessage:inChat:"), message, NSString::make(chat.view()));
    }
    /// "hideNotify": takes the banner off the window; the controller and its
    /// banner view stay for the next message.
    void hideNotify() { objc::send<void>(this, SEL_("hideNotify")); }
    /// The controller, nil before the first banner.
    MMInAppNotifyViewController* controller() const { return m_controller.get(); }
    /// Whether a banner is on the window now.
    bool isShowing() const;

private:
    friend struct MMInAppNotifyMgrImpl;

    Strong<MMInAppNotifyViewController> m_controller;
};

/// The notify manager of the default service centre.
MMInAppNotifyMgr* HostInAppNotifyMgr();

/// A text message from `sender` arriving now (the data set's now) in
/// `chat`, the sender's own chat or a group: it joins the chat's messages
/// and its session's preview and, unless that chat is the page on screen,
/// counts as unread there and on the tab badge and shows in the in-app
/// banner (a muted chat shows none). Answers the message; nil for a chat the
/// contacts do not know.
Strong<WCMessageWrap> HostReceiveTextMessage(NSStringArg chat, NSStringArg sender, NSStringArg text);
/// The data set's banner message (HostDataSet::bannerMessage) arriving.
Strong<WCMessageWrap> HostReceiveBannerMessage();
