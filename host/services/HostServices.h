#pragma once
// The host's services, reached through MMServiceCenter's getService:. Each
// fills itself from the data set when the centre makes it.

#include "host/services/HostModel.h"
#include "host/services/MMServiceCenter.h"

#include "platform/foundation/NSDictionary.h"

/// The logged-in account.
class MMAccountService : public NSObject {
    OBJC_CLASS(MMAccountService)
public:
    MMAccountService() = default;
    /// "getCurrentAccount".
    MMAccountInfo* currentAccount() const { return objc::send<MMAccountInfo*>(this, SEL_("getCurrentAccount")); }
    /// "getCurrentUserName": the own wxid.
    NSString* currentUserName() const { return objc::send<NSString*>(this, SEL_("getCurrentUserName")); }

private:
    friend struct MMAccountServiceImpl;

    Strong<MMAccountInfo> m_account;
};

/// Every contact by user name, the own one included.
class MMContactMgr : public NSObject {
    OBJC_CLASS(MMContactMgr)
public:
    MMContactMgr() = default;
    /// "getSelfContact".
    WCContact* selfContact() const { return objc::send<WCContact*>(this, SEL_("getSelfContact")); }
    /// "getContactByName:": nil for an unknown name.
    WCContact* contactByName(NSStringArg userName) const {
        return objc::send<WCContact*>(this, SEL_("getContactByName:"), HostName(userName));
    }
    /// "getAllContacts": friends, groups, official and system accounts, in data-set order.
    Strong<NSArray> allContacts() const { return objc::send<Strong<NSArray>>(this, SEL_("getAllContacts")); }
    /// "getFriendContacts": friends only, sorted by display name.
    Strong<NSArray> friendContacts() const { return objc::send<Strong<NSArray>>(this, SEL_("getFriendContacts")); }

    static Strong<NSString> HostName(NSStringArg s) { return NSString::make(s.view()); }

private:
    friend struct MMContactMgrImpl;

    Strong<WCContact> m_selfContact;
    Strong<NSMutableArray> m_arrContacts;
    Strong<NSMutableDictionary> m_dicContacts;
};

/// The session list: pinned sessions in `_topSessions`, the others in
/// `_normalSessions`, both in display order and replaceable by key.
class MMSessionMgr : public NSObject {
    OBJC_CLASS(MMSessionMgr)
public:
    MMSessionMgr() = default;
    /// The lists themselves ("_topSessions", "_normalSessions"), as a key
    /// may have replaced them.
    NSMutableArray* topSessions() const { return m_topSessions.get(); }
    NSMutableArray* normalSessions() const { return m_normalSessions.get(); }
    /// "getAllSessions": pinned first, then the others.
    Strong<NSArray> allSessions() const { return objc::send<Strong<NSArray>>(this, SEL_("getAllSessions")); }
    /// "getSessionByUserName:".
    MMSessionInfo* sessionByUserName(NSStringArg userName) const {
        return objc::send<MMSessionInfo*>(this, SEL_("getSessionByUserName:"), NSString::make(userName.view()));
    }
    /// "getTotalUnreadCount": unread messages of sessions that are not muted.
    NSUInteger totalUnreadCount() const { return objc::send<NSUInteger>(this, SEL_("getTotalUnreadCount")); }
    /// "clearUnreadForUserName:".
    void clearUnread(NSStringArg userName) {
        objc::send<void>(this, SEL_("clearUnreadForUserName:"), NSString::make(userName.view()));
    }

private:
    friend struct MMSessionMgrImpl;

    Strong<NSMutableArray> m_normalSessions;
    Strong<NSMutableArray> m_topSessions;
};

/// Messages per chat.
class MMMessageMgr : public NSObject {
    OBJC_CLASS(MMMessageMgr)
public:
    MMMessageMgr() = default;
    /// "getMessagesForChat:": oldest first; an empty array for a chat without messages.
    Strong<NSArray> messagesForChat(NSStringArg userName) const {
        return objc::send<Strong<NSArray>>(this, SEL_("getMessagesForChat:"), NSString::make(userName.view()));
    }
    /// "AddMsg:MsgWrap:": appends a message to the chat's list (made when the
    /// chat has none yet), numbering it after the last one and giving it a
    /// time line when it comes long after it.
    void addMessage(NSStringArg userName, WCMessageWrap* message) {
        objc::send<void>(this, SEL_("AddMsg:MsgWrap:"), NSString::make(userName.view()), message);
    }

private:
    friend struct MMMessageMgrImpl;

    Strong<NSMutableDictionary> m_dicChats;   // user name -> NSMutableArray of WCMessageWrap
};

/// The Moments timeline.
class WCTimeLineMgr : public NSObject {
    OBJC_CLASS(WCTimeLineMgr)
public:
    WCTimeLineMgr() = default;
    /// "getTimeLineItems": newest first.
    NSArray* items() const { return objc::send<NSArray*>(this, SEL_("getTimeLineItems")); }
    /// "getItemsForUser:".
    Strong<NSArray> itemsForUser(NSStringArg userName) const {
        return objc::send<Strong<NSArray>>(this, SEL_("getItemsForUser:"), NSString::make(userName.view()));
    }

private:
    friend struct WCTimeLineMgrImpl;

    Strong<NSMutableArray> m_arrItems;
};

/// Shortcuts through the default centre.
MMAccountService* HostAccountService();
MMContactMgr* HostContactMgr();
MMSessionMgr* HostSessionMgr();
MMMessageMgr* HostMessageMgr();
WCTimeLineMgr* HostTimeLineMgr();
