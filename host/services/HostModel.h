#pragma once
// The host's model objects: contacts, the account, sessions, messages and
// Moments posts. Their state lives in instance variables under the host's
// names, which key-value coding and the runtime read.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

#include <cstdint>

/// A contact: a friend, a group chat ("…@chatroom"), an official account
/// ("gh_…") or a system account ("filehelper", "weixin").
class WCContact : public NSObject {
    OBJC_CLASS(WCContact)
public:
    WCContact() = default;

    NSString* userName() const { return m_nsUsrName.get(); }
    NSString* nickName() const { return m_nsNickName.get(); }
    NSString* remark() const { return m_nsRemark.get(); }
    /// "getContactDisplayName": the remark when set, else the nickname, else the user name.
    Strong<NSString> displayName() const { return objc::send<Strong<NSString>>(this, SEL_("getContactDisplayName")); }
    bool isChatroom() const { return objc::send<bool>(this, SEL_("isChatroom")); }
    bool isBrandContact() const { return objc::send<bool>(this, SEL_("isBrandContact")); }
    /// Member user names of a group chat (empty for others).
    Strong<NSArray> memberList() const { return objc::send<Strong<NSArray>>(this, SEL_("getChatRoomMemberList")); }

    Strong<NSString> m_nsUsrName;
    Strong<NSString> m_nsAliasName;        // the user's own short id, may be empty
    Strong<NSString> m_nsNickName;
    Strong<NSString> m_nsRemark;
    Strong<NSString> m_nsHeadImgUrl;       // small avatar address
    Strong<NSString> m_nsHeadHDImgUrl;     // large avatar address
    Strong<NSString> m_nsHeadImgUsrName;   // account whose avatar this contact shows
    Strong<NSString> m_nsRealUsrName;      // the account behind an alias (system accounts)
    Strong<NSString> m_nsSignature;
    Strong<NSString> m_nsRegion;
    Strong<NSString> m_nsChatRoomMemList;  // group members, separated by ";"
    uint32_t m_uiSex = 0;                  // 0 unknown, 1 male, 2 female
    uint32_t m_uiType = 0;                 // kind, see WCContactType
    bool m_isStar = false;
};

enum WCContactType : uint32_t {
    WCContactTypeFriend = 1,
    WCContactTypeChatroom = 2,
    WCContactTypeBrand = 3,
    WCContactTypeSystem = 4,
    WCContactTypeSelf = 5,
};

/// The logged-in account.
class MMAccountInfo : public NSObject {
    OBJC_CLASS(MMAccountInfo)
public:
    MMAccountInfo() = default;
    Strong<NSString> m_nsUsrName;
    Strong<NSString> m_nsAliasName;
    Strong<NSString> m_nsNickName;
    Strong<NSString> m_nsBindPhone;
};

/// One row of the session list.
class MMSessionInfo : public NSObject {
    OBJC_CLASS(MMSessionInfo)
public:
    MMSessionInfo() = default;
    NSString* userName() const { return m_nsUserName.get(); }

    Strong<NSString> m_nsUserName;
    Strong<WCContact> m_contact;
    Strong<NSString> m_nsLastMsgText;      // preview of the last message
    Strong<NSString> m_nsLastSenderName;   // group chats: who wrote it
    double m_uLastTime = 0;                // seconds since 1970
    uint32_t m_uUnReadCount = 0;
    bool m_bIsMuted = false;
    bool m_bIsTop = false;                 // pinned
    bool m_bHasAtMe = false;
    Strong<NSString> m_nsDraft;
};

enum WCMessageType : uint32_t {
    WCMessageTypeText = 1,
    WCMessageTypeImage = 3,
    WCMessageTypeVoice = 34,
    WCMessageTypeContactCard = 42,
    WCMessageTypeApp = 49,      // red packets and transfers are app messages
    WCMessageTypeSystem = 10000,
};

/// The kind of an app message.
enum WCAppMessageKind : uint32_t {
    WCAppMessageNone = 0,
    WCAppMessageRedEnvelope = 2001,
    WCAppMessageTransfer = 2000,
};

/// One chat message.
class WCMessageWrap : public NSObject {
    OBJC_CLASS(WCMessageWrap)
public:
    WCMessageWrap() = default;
    /// "isSender": the own account wrote it.
    bool isSender() const { return objc::send<bool>(this, SEL_("isSender")); }

    uint32_t m_uiMesLocalID = 0;
    Strong<NSString> m_nsFromUsr;          // the chat for received messages, the own account for sent ones
    Strong<NSString> m_nsToUsr;
    Strong<NSString> m_nsRealChatUsr;      // group chats: the member who wrote it
    Strong<WCContact> m_oSenderContact;    // the writer's contact
    Strong<NSString> m_nsContent;          // text, or the red packet's greeting
    Strong<NSString> m_nsTitle;            // app messages: title
    uint32_t m_uiMessageType = WCMessageTypeText;
    uint32_t m_uiAppMsgKind = WCAppMessageNone;
    uint32_t m_uiVoiceTime = 0;            // voice messages: length in seconds
    uint32_t m_uiStatus = 2;               // 2 delivered, 5 failed
    double m_uiCreateTime = 0;             // seconds since 1970
    bool m_bIsSender = false;
    bool m_bShowTime = false;              // a time line is shown above it
    bool m_bLocated = false;               // the message a search jumped to
};

/// One Moments post.
class WCTimeLineItem : public NSObject {
    OBJC_CLASS(WCTimeLineItem)
public:
    WCTimeLineItem() = default;
    Strong<NSString> m_nsTid;
    Strong<NSString> m_nsUsrName;
    Strong<NSString> m_nsContentDesc;
    Strong<NSArray> m_arrMediaNames;       // host image names of attached pictures
    Strong<NSArray> m_arrLikeUsers;        // user names
    Strong<NSArray> m_arrComments;         // dictionaries {"user", "text"}
    Strong<NSString> m_nsLocation;
    double m_uiCreateTime = 0;
};
