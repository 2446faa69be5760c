#pragma once
// The host's busy group chat opened on its own, without the tab bar: for the
// tests that look at the chat screen itself.

#include "host/Host.h"
#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"

/// Loads the host's model and pushes the data set's busy group chat in a
/// full-screen key window. The window is hidden again when this goes, so a
/// test that stops at a failed assertion leaves no window on screen.
class BusyChatWindow {
public:
    BusyChatWindow() {
        HostLoadModel();
        m_root = UIViewController::create();
        m_nav = UINavigationController::initWithRootViewController(m_root.get());
        m_window = UIWindow::makeFullScreen();
        m_window->setRootViewController(m_nav.get());
        m_window->makeKeyAndVisible();
        m_chat = HostOpenChat(m_nav.get(), HostDefaultDataSet().busyChat);
    }
    ~BusyChatWindow() { m_window->setHidden(true); }
    BusyChatWindow(const BusyChatWindow&) = delete;
    BusyChatWindow& operator=(const BusyChatWindow&) = delete;

    UIWindow* window() const { return m_window.get(); }
    UINavigationController* navigationController() const { return m_nav.get(); }
    /// The chat's controller; null when the chat could not be opened.
    WCChatContentViewController* chat() const { return m_chat.get(); }

private:
    Strong<UIViewController> m_root;
    Strong<UINavigationController> m_nav;
    Strong<UIWindow> m_window;
    Strong<WCChatContentViewController> m_chat;
};
