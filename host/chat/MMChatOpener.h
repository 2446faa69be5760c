/*
 * Declares a stateless opener whose work hangs on one class method.
 */
#pragma once

#include "host/HostSupport.h"

/// Opens chats: "+openChatWithUserName:fromController:".
class MMChatOpener : public NSObject {
    OBJC_CLASS(MMChatOpener)
public:
    MMChatOpener() = default;
};
