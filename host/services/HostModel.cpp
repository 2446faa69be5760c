#include "host/services/HostModel.h"

#include "host/HostSupport.h"

// --- WCContact

static Strong<NSString> WCContact_displayName(WCContact* self, SEL) {
    if (!HostIsEmpty(self->m_nsRemark)) return self->m_nsRemark;
    if (!HostIsEmpty(self->m_nsNickName)) return self->m_nsNickName;
    return self->m_nsUsrName ? self->m_nsUsrName : HostStr("");
}
static bool WCContact_isChatroom(WCContact* self, SEL) {
    return self->m_nsUsrName && self->m_nsUsrName->hasSuffix("@chatroom");
}
static bool WCContact_isBrandContact(WCContact* self, SEL) {
    return self->m_nsUsrName && self->m_nsUsrName->hasPrefix("gh_");
}
static Strong<NSArray> WCContact_memberList(WCContact* self, SEL) {
    if (HostIsEmpty(self->m_nsChatRoomMemList)) return NSArray::array();
    return self->m_nsChatRoomMemList->componentsSeparatedByString(";");
}
static NSString* WCContact_userName(WCContact* self, SEL) { return self->m_nsUsrName.get(); }
static NSString* WCContact_nickName(WCContact* self, SEL) { return self->m_nsNickName.get(); }
static NSString* WCContact_remark(WCContact* self, SEL) { return self->m_nsRemark.get(); }
static NSString* WCContact_headImgUrl(WCContact* self, SEL) { return self->m_nsHeadImgUrl.get(); }

OBJC_CLASS_IMPL(WCContact, NSObject) {
    objc::class_addIvar(cls, "m_nsUsrName", &WCContact::m_nsUsrName);
    objc::class_addIvar(cls, "m_nsAliasName", &WCContact::m_nsAliasName);
    objc::class_addIvar(cls, "m_nsNickName", &WCContact::m_nsNickName);
    objc::class_addIvar(cls, "m_nsRemark", &WCContact::m_nsRemark);
    objc::class_addIvar(cls, "m_nsHeadImgUrl", &WCContact::m_nsHeadImgUrl);
    objc::class_addIvar(cls, "m_nsHeadHDImgUrl", &WCContact::m_nsHeadHDImgUrl);
    objc::class_addIvar(cls, "m_nsHeadImgUsrName", &WCContact::m_nsHeadImgUsrName);
    objc::class_addIvar(cls, "m_nsRealUsrName", &WCContact::m_nsRealUsrName);
    objc::class_addIvar(cls, "m_nsSignature", &WCContact::m_nsSignature);
    objc::class_addIvar(cls, "m_nsRegion", &WCContact::m_nsRegion);
    objc::class_addIvar(cls, "m_nsChatRoomMemList", &WCContact::m_nsChatRoomMemList);
    objc::class_addIvar(cls, "m_uiSex", &WCContact::m_uiSex);
    objc::class_addIvar(cls, "m_uiType", &WCContact::m_uiType);
    objc::class_addIvar(cls, "m_isStar", &WCContact::m_isStar);
    HostAddMethod(cls, "getContactDisplayName", &WCContact_displayName);
    HostAddMethod(cls, "isChatroom", &WCContact_isChatroom);
    HostAddMethod(cls, "isBrandContact", &WCContact_isBrandContact);
    HostAddMethod(cls, "getChatRoomMemberList", &WCContact_memberList);
    HostAddMethod(cls, "usrName", &WCContact_userName);
    HostAddMethod(cls, "nickName", &WCContact_nickName);
    HostAddMethod(cls, "remark", &WCContact_remark);
    HostAddMethod(cls, "headImgUrl", &WCContact_headImgUrl);
}

// --- MMAccountInfo

OBJC_CLASS_IMPL(MMAccountInfo, NSObject) {
    objc::class_addIvar(cls, "m_nsUsrName", &MMAccountInfo::m_nsUsrName);
    objc::class_addIvar(cls, "m_nsAliasName", &MMAccountInfo::m_nsAliasName);
    objc::class_addIvar(cls, "m_nsNickName", &MMAccountInfo::m_nsNickName);
    objc::class_addIvar(cls, "m_nsBindPhone", &MMAccountInfo::m_nsBindPhone);
}

// --- MMSessionInfo

static NSString* MMSessionInfo_userName(MMSessionInfo* self, SEL) { return self->m_nsUserName.get(); }

OBJC_CLASS_IMPL(MMSessionInfo, NSObject) {
    objc::class_addIvar(cls, "m_nsUserName", &MMSessionInfo::m_nsUserName);
    objc::class_addIvar(cls, "m_contact", &MMSessionInfo::m_contact);
    objc::class_addIvar(cls, "m_nsLastMsgText", &MMSessionInfo::m_nsLastMsgText);
    objc::class_addIvar(cls, "m_nsLastSenderName", &MMSessionInfo::m_nsLastSenderName);
    objc::class_addIvar(cls, "m_uLastTime", &MMSessionInfo::m_uLastTime);
    objc::class_addIvar(cls, "m_uUnReadCount", &MMSessionInfo::m_uUnReadCount);
    objc::class_addIvar(cls, "m_bIsMuted", &MMSessionInfo::m_bIsMuted);
    objc::class_addIvar(cls, "m_bIsTop", &MMSessionInfo::m_bIsTop);
    objc::class_addIvar(cls, "m_bHasAtMe", &MMSessionInfo::m_bHasAtMe);
    objc::class_addIvar(cls, "m_nsDraft", &MMSessionInfo::m_nsDraft);
    HostAddMethod(cls, "userName", &MMSessionInfo_userName);
}

// --- WCMessageWrap

static bool WCMessageWrap_isSender(WCMessageWrap* self, SEL) { return self->m_bIsSender; }

OBJC_CLASS_IMPL(WCMessageWrap, NSObject) {
    objc::class_addIvar(cls, "m_uiMesLocalID", &WCMessageWrap::m_uiMesLocalID);
    objc::class_addIvar(cls, "m_nsFromUsr", &WCMessageWrap::m_nsFromUsr);
    objc::class_addIvar(cls, "m_nsToUsr", &WCMessageWrap::m_nsToUsr);
    objc::class_addIvar(cls, "m_nsRealChatUsr", &WCMessageWrap::m_nsRealChatUsr);
    objc::class_addIvar(cls, "m_oSenderContact", &WCMessageWrap::m_oSenderContact);
    objc::class_addIvar(cls, "m_nsContent", &WCMessageWrap::m_nsContent);
    objc::class_addIvar(cls, "m_nsTitle", &WCMessageWrap::m_nsTitle);
    objc::class_addIvar(cls, "m_uiMessageType", &WCMessageWrap::m_uiMessageType);
    objc::class_addIvar(cls, "m_uiAppMsgKind", &WCMessageWrap::m_uiAppMsgKind);
    objc::class_addIvar(cls, "m_uiVoiceTime", &WCMessageWrap::m_uiVoiceTime);
    objc::class_addIvar(cls, "m_uiStatus", &WCMessageWrap::m_uiStatus);
    objc::class_addIvar(cls, "m_uiCreateTime", &WCMessageWrap::m_uiCreateTime);
    objc::class_addIvar(cls, "m_bIsSender", &WCMessageWrap::m_bIsSender);
    objc::class_addIvar(cls, "m_bShowTime", &WCMessageWrap::m_bShowTime);
    HostAddMethod(cls, "isSender", &WCMessageWrap_isSender);
}

// --- WCTimeLineItem

OBJC_CLASS_IMPL(WCTimeLineItem, NSObject) {
    objc::class_addIvar(cls, "m_nsTid", &WCTimeLineItem::m_nsTid);
    objc::class_addIvar(cls, "m_nsUsrName", &WCTimeLineItem::m_nsUsrName);
    objc::class_addIvar(cls, "m_nsContentDesc", &WCTimeLineItem::m_nsContentDesc);
    objc::class_addIvar(cls, "m_arrMediaNames", &WCTimeLineItem::m_arrMediaNames);
    objc::class_addIvar(cls, "m_arrLikeUsers", &WCTimeLineItem::m_arrLikeUsers);
    objc::class_addIvar(cls, "m_arrComments", &WCTimeLineItem::m_arrComments);
    objc::class_addIvar(cls, "m_nsLocation", &WCTimeLineItem::m_nsLocation);
    objc::class_addIvar(cls, "m_uiCreateTime", &WCTimeLineItem::m_uiCreateTime);
}
