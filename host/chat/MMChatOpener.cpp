/*
 * Opens a user's chat by pushing its page on the caller's navigation stack; an empty name, a
 * missing navigation controller or an unknown contact leaves everything unchanged.
 */
#include "host/chat/MMChatOpener.h"

#include "host/chat/ChatControllers.h"

static void Opener_open(NSObject*, SEL, NSString* userName, UIViewController* from) {
    if (HostIsEmpty(userName) || !from || !from->navigationController()) return;
    Strong<WCChatContentViewController> chat = WCChatContentViewController::makeForUser(userName->view());
    if (!chat->contact()) return;
    from->navigationController()->pushViewController(chat.get(), true);
}
OBJC_CLASS_IMPL(MMChatOpener, NSObject) {
    HostAddClassMethod(cls, "openChatWithUserName:fromController:", &Opener_open);
}
