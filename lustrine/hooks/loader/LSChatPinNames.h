#pragma once
// The host names that the pin bar, the chat's avatar header and the unread
// tips colours read: the service centre and its contact manager, the contact
// lookup and a contact's keys, the host's way of opening a chat, the chat
// controller's contact variable, and the class-name words of the tips views.
// Stored scrambled like the class names of LSHostNames.h.

#include <cstddef>
#include <cstdint>
#include <string>

enum class LSChatPinHostName : uint8_t {
    ServiceCenter,   ///< the service centre class ("defaultCenter", "getService:")
    ContactManager,  ///< the contact manager service class
    ContactLookup,   ///< contact manager: the contact of a user name
    ChatOpener,      ///< the class whose class method opens a chat
    OpenChat,        ///< its class method: (user name, from controller)
    ContactIvar,     ///< chat controller: its contact
    UserNameKey,     ///< contact: its account id
    RemarkKey,       ///< contact: the name the user gave it
    NickNameKey,     ///< contact: its own name
    DisplayNameKey,  ///< contact: the name the host shows for it
    MemberListKey,   ///< group contact: its members' ids, separated by ";"
    HeadImageKey,    ///< contact: the address of its head image
    TipsWordA,       ///< class-name words of the chat's tips views, beside "tipsBar"
    TipsWordB,
    TipsWordC,
};
inline constexpr size_t kLSChatPinHostNameCount = static_cast<size_t>(LSChatPinHostName::TipsWordC) + 1;

/// The text of one of those names, unscrambled once and then kept.
const std::string& LSChatPinHostNameText(LSChatPinHostName name);
