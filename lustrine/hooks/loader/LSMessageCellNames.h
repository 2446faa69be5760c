#pragma once
// The host names that the message-cell, avatar, nameplate and time-label
// code reads: class-name words, instance variables, keys and selectors,
// stored scrambled like the host-name table and turned into text once, on
// first use.

#include <cstddef>
#include <cstdint>
#include <string>

enum class LSMessageCellName : uint8_t {
    BubbleClassA,  ///< class-name word of a message bubble view
    BubbleClassB,  ///< class-name word of a message bubble view
    BubbleImageClass,  ///< class-name word of image views that may be a bubble
    BubbleHolderA,  ///< class-name word of a bubble's holder
    BubbleHolderB,  ///< class-name word of a bubble's holder
    BubbleHolderC,  ///< class-name word of a bubble's holder
    BubbleHolderD,  ///< class-name word of a bubble's holder
    BubbleSibling,  ///< class-name word of a view that sits in a bubble's holder
    SkipDirect,  ///< class-name word of message contents that get no time label
    SkipNestedA,  ///< class-name word of views inside contents that get no time label
    SkipNestedB,  ///< class-name word of views inside contents that get no time label
    MessageCellWord,  ///< class-name word of chat message cells
    MessageCellHolder,  ///< class-name word of cells that hold their message
    AvatarInnerWord,  ///< class-name word of an avatar's inner picture views
    AvatarImageKey,  ///< avatar container: its picture view
    RoundAvatarImageKey,  ///< round avatar: its picture
    RoundAvatarBorderKey,  ///< round avatar: its ring
    ChatPageWord,  ///< controller-name word of the chat page
    MePageA,  ///< controller-name word of the Me page
    MePageB,  ///< controller-name word of the Me page
    MePageC,  ///< controller-name word of the Me page
    MePageD,  ///< controller-name word of the Me page
    SessionListA,  ///< controller-name word of the session list
    SessionListB,  ///< controller-name word of the session list
    GroupSenderA,  ///< message: the group member who wrote it
    GroupSenderB,  ///< message: the account it came from
    ServiceCenter,  ///< the service centre class
    ContactManager,  ///< the contact manager service class
    ContactByName,  ///< contact manager: the contact of a user name
    ContactRemark,  ///< contact: the name the user gave it
    ContactNickName,  ///< contact: its own name
    TimeCandidateIvar,  ///< message: the node that carries its times
    TimeCandidateKey,  ///< message: key of that node
    ChatTimeLabel,  ///< chat time cell: its time label
    MessageClass,  ///< the host's chat message class
};
inline constexpr size_t kLSMessageCellNameCount = static_cast<size_t>(LSMessageCellName::MessageClass) + 1;

/// The text of a message-cell host name.
const std::string& LSMessageCellNameText(LSMessageCellName name);
