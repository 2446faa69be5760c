/*
 * Registers the Objective-C style methods of five services and fills each from the built-in data
 * set. The init methods copy plain records into model objects held in arrays and dictionaries, and
 * the other methods search, filter or append to those. Header wrappers send selectors, which reach
 * the functions here through the registration blocks. The session and message services look up
 * contacts through HostContactMgr while they initialise, so the contact service must never ask for
 * either of them in its own init.
 */
#include "host/services/HostServices.h"

#include "host/HostSupport.h"
#include "host/data/HostData.h"

#include <algorithm>

namespace {

// Copies a data-set record into a new contact. The type is passed in because the own account has
// to be marked WCContactTypeSelf, which contactType cannot work out from a name.
Strong<WCContact> makeContact(const HostContactRecord& r, uint32_t type) {
    auto c = objc::make<WCContact>();
    c->m_nsUsrName = HostStr(r.userName);
    c->m_nsAliasName = HostStr(r.alias);
    c->m_nsNickName = HostStr(r.nickName);
    c->m_nsRemark = HostStr(r.remark);
    c->m_nsHeadImgUrl = HostStr(HostAvatarURL(r.userName, false));
    c->m_nsHeadHDImgUrl = HostStr(HostAvatarURL(r.userName, true));
    // System accounts show the avatar of their own account name; everyone
    // else shows their own.
    c->m_nsHeadImgUsrName = HostStr(r.userName);
    c->m_nsRealUsrName = HostStr(type == WCContactTypeSystem ? r.userName : std::string());
    c->m_nsSignature = HostStr(r.signature);
    c->m_nsRegion = HostStr(r.region);
    std::string members;
    // Joins the member names with semicolons and no leading one: members a, b and c give "a;b;c".
    // A record without members leaves the string empty.
    for (const std::string& m : r.members) members += (members.empty() ? "" : ";") + m;
    c->m_nsChatRoomMemList = HostStr(members);
    c->m_uiSex = r.sex;
    c->m_uiType = type;
    c->m_isStar = r.star;
    return c;
}

// Derives the contact type from the form of the user name. The tests run in order, so a name such
// as "gh_1@chatroom" counts as a chat room and not as a brand. Whatever matches no test is a
// friend, so a new kind of account needs its own test before the last line.
uint32_t contactType(const std::string& user) {
    // The suffix itself has 9 characters, so the length test demands at least one character in
    // front of it; a bare "@chatroom" falls through to friend.
    if (user.size() > 9 && user.ends_with("@chatroom")) return WCContactTypeChatroom;
    if (user.starts_with("gh_")) return WCContactTypeBrand;
    if (user == "filehelper" || user == "weixin") return WCContactTypeSystem;
    return WCContactTypeFriend;
}

} // namespace

// --- MMAccountService

struct MMAccountServiceImpl {
    static void MMAccountService_setupClass(Class cls);

static Strong<NSObject> MMAccountService_init(MMAccountService* self, SEL cmd) {
    // Starts the method lookup above this class, so the inherited init runs and not this one
    // again. The other init methods below do the same.
    objc::sendSuper<Strong<NSObject>>(self, MMAccountService::class_(), cmd);
    const HostDataSet& data = HostDefaultDataSet();
    self->m_account = objc::make<MMAccountInfo>();
    self->m_account->m_nsUsrName = HostStr(data.self.userName);
    self->m_account->m_nsAliasName = HostStr(data.self.alias);
    self->m_account->m_nsNickName = HostStr(data.self.nickName);
    self->m_account->m_nsBindPhone = HostStr(data.bindPhone);
    return Strong<NSObject>(self);
}
// Returns a borrowed pointer; the service keeps ownership of the account object.
static MMAccountInfo* MMAccountService_currentAccount(MMAccountService* self, SEL) { return self->m_account.get(); }
static NSString* MMAccountService_currentUserName(MMAccountService* self, SEL) {
    // The account exists once init has run; before that the answer is null.
    return self->m_account ? self->m_account->m_nsUsrName.get() : nullptr;
}

};

// Ties each selector to its function. The strings must match those the header's wrappers send, and
// the function signatures must match the argument and result types used there. Taking the address
// of the private m_account relies on the header naming MMAccountServiceImpl as a friend.
OBJC_CLASS_IMPL_WITH(MMAccountService, NSObject, MMAccountServiceImpl) {
    HostAddMethod(cls, "init", &MMAccountService_init);
    HostAddMethod(cls, "getCurrentAccount", &MMAccountService_currentAccount);
    HostAddMethod(cls, "getCurrentUserName", &MMAccountService_currentUserName);
    objc::class_addIvar(cls, "m_account", &MMAccountService::m_account);
}

// --- MMContactMgr

struct MMContactMgrImpl {
    static void MMContactMgr_setupClass(Class cls);

// Fills two views of the same contact objects: the array keeps data-set order for listing, the
// dictionary serves lookups by name. A contact added later has to go into both.
static Strong<NSObject> MMContactMgr_init(MMContactMgr* self, SEL cmd) {
    objc::sendSuper<Strong<NSObject>>(self, MMContactMgr::class_(), cmd);
    const HostDataSet& data = HostDefaultDataSet();
    self->m_arrContacts = NSMutableArray::array();
    self->m_dicContacts = NSMutableDictionary::dictionary();
    self->m_selfContact = makeContact(data.self, WCContactTypeSelf);
    // The own contact goes into the dictionary but not into the array, so a lookup by the own name
    // finds it while getAllContacts leaves it out.
    self->m_dicContacts->setObject(self->m_selfContact.get(), data.self.userName);
    for (const HostContactRecord& r : data.contacts) {
        Strong<WCContact> c = makeContact(r, contactType(r.userName));
        self->m_arrContacts->addObject(c.get());
        self->m_dicContacts->setObject(c.get(), r.userName);
    }
    return Strong<NSObject>(self);
}
static WCContact* MMContactMgr_selfContact(MMContactMgr* self, SEL) { return self->m_selfContact.get(); }
// Gives null for a null name, an unknown name or an entry that is no WCContact, so callers have to
// check the result.
static WCContact* MMContactMgr_contactByName(MMContactMgr* self, SEL, NSString* name) {
    if (!name || !self->m_dicContacts) return nullptr;
    return dynamic_cast<WCContact*>(self->m_dicContacts->objectForKey(name->view()));
}
static Strong<NSArray> MMContactMgr_allContacts(MMContactMgr* self, SEL) {
    // Hands out a new array, so a caller's list does not change with m_arrContacts. The contacts
    // in it are the shared objects, and a change to one is seen everywhere.
    return NSArray::arrayWithArray(self->m_arrContacts.get());
}
// Collects the friends as raw pointers, sorts those and then builds the result. The pointers stay
// valid because m_arrContacts holds the contacts throughout.
static Strong<NSArray> MMContactMgr_friendContacts(MMContactMgr* self, SEL) {
    std::vector<WCContact*> friends;
    for (NSObject* o : *self->m_arrContacts) {
        auto* c = dynamic_cast<WCContact*>(o);
        if (c && c->m_uiType == WCContactTypeFriend) friends.push_back(c);
    }
    // Compares the names as plain strings, without regard to language or case: "Zoe" comes before
    // "adam", since capital letters have lower codes. Friends with equal names keep their data-set
    // order because the sort is stable.
    std::stable_sort(friends.begin(), friends.end(), [](WCContact* a, WCContact* b) {
        return a->displayName()->str() < b->displayName()->str();
    });
    auto result = NSMutableArray::array();
    for (WCContact* c : friends) result->addObject(c);
    return result;
}

};

OBJC_CLASS_IMPL_WITH(MMContactMgr, NSObject, MMContactMgrImpl) {
    HostAddMethod(cls, "init", &MMContactMgr_init);
    HostAddMethod(cls, "getSelfContact", &MMContactMgr_selfContact);
    HostAddMethod(cls, "getContactByName:", &MMContactMgr_contactByName);
    HostAddMethod(cls, "getAllContacts", &MMContactMgr_allContacts);
    HostAddMethod(cls, "getFriendContacts", &MMContactMgr_friendContacts);
    objc::class_addIvar(cls, "m_selfContact", &MMContactMgr::m_selfContact);
    objc::class_addIvar(cls, "m_arrContacts", &MMContactMgr::m_arrContacts);
    objc::class_addIvar(cls, "m_dicContacts", &MMContactMgr::m_dicContacts);
}

// --- MMSessionMgr

struct MMSessionMgrImpl {
    static void MMSessionMgr_setupClass(Class cls);

static Strong<NSObject> MMSessionMgr_init(MMSessionMgr* self, SEL cmd) {
    objc::sendSuper<Strong<NSObject>>(self, MMSessionMgr::class_(), cmd);
    const HostDataSet& data = HostDefaultDataSet();
    // Asking for the contact service here makes sure the contacts are loaded before the sessions
    // are linked to them.
    MMContactMgr* contacts = HostContactMgr();
    self->m_normalSessions = NSMutableArray::array();
    self->m_topSessions = NSMutableArray::array();
    for (const HostSessionRecord& r : data.sessions) {
        auto s = objc::make<MMSessionInfo>();
        s->m_nsUserName = HostStr(r.userName);
        // The link is looked up once, at this point. It is null when the data set has a session
        // for a name that is not among the contacts.
        s->m_contact = contacts ? contacts->contactByName(r.userName) : nullptr;
        s->m_nsLastMsgText = HostStr(r.lastMessage);
        s->m_nsLastSenderName = HostStr(r.lastSender);
        s->m_uLastTime = HostDataTime(r.minutesAgo);
        s->m_uUnReadCount = r.unread;
        s->m_bIsMuted = r.muted;
        // The flag and the choice of list below both come from r.pinned. Code that pins or unpins
        // a session later must change both, since getAllSessions orders by list and not by flag.
        s->m_bIsTop = r.pinned;
        s->m_bHasAtMe = r.atMe;
        (r.pinned ? self->m_topSessions : self->m_normalSessions)->addObject(s.get());
    }
    return Strong<NSObject>(self);
}
// Builds a new array at each call, pinned sessions first. Either list may have been replaced
// through its key, even by nothing, hence the null checks here and in the methods below.
static Strong<NSArray> MMSessionMgr_allSessions(MMSessionMgr* self, SEL) {
    auto all = NSMutableArray::array();
    if (self->m_topSessions) all->addObjectsFromArray(self->m_topSessions.get());
    if (self->m_normalSessions) all->addObjectsFromArray(self->m_normalSessions.get());
    return all;
}
// Searches the pinned list first and then the normal one, and returns the first match. The cast
// passes over foreign objects that a replaced list may contain.
static MMSessionInfo* MMSessionMgr_sessionByUserName(MMSessionMgr* self, SEL, NSString* name) {
    if (!name) return nullptr;
    for (NSMutableArray* list : {self->m_topSessions.get(), self->m_normalSessions.get()}) {
        if (!list) continue;
        for (NSObject* o : *list) {
            auto* s = dynamic_cast<MMSessionInfo*>(o);
            if (s && s->m_nsUserName && s->m_nsUserName->isEqualToString(name)) return s;
        }
    }
    return nullptr;
}
// Adds up the counts afresh at each call, so nothing has to be kept in step when a session
// changes. With 3 unread in one session, 5 in a muted one and 2 in a third, the total is 5.
static NSUInteger MMSessionMgr_totalUnread(MMSessionMgr* self, SEL) {
    NSUInteger total = 0;
    for (NSMutableArray* list : {self->m_topSessions.get(), self->m_normalSessions.get()}) {
        if (!list) continue;
        for (NSObject* o : *list) {
            auto* s = dynamic_cast<MMSessionInfo*>(o);
            if (s && !s->m_bIsMuted) total += s->m_uUnReadCount;
        }
    }
    return total;
}
// Does nothing for an unknown name. The at-me mark goes together with the count, or a session
// without unread messages would still show as mentioning the user.
static void MMSessionMgr_clearUnread(MMSessionMgr* self, SEL, NSString* name) {
    // Calls the search function directly and not by selector; it ignores its selector argument, so
    // null will do.
    if (MMSessionInfo* s = MMSessionMgr_sessionByUserName(self, nullptr, name)) {
        s->m_uUnReadCount = 0;
        s->m_bHasAtMe = false;
    }
}

};

OBJC_CLASS_IMPL_WITH(MMSessionMgr, NSObject, MMSessionMgrImpl) {
    HostAddMethod(cls, "init", &MMSessionMgr_init);
    HostAddMethod(cls, "getAllSessions", &MMSessionMgr_allSessions);
    HostAddMethod(cls, "getSessionByUserName:", &MMSessionMgr_sessionByUserName);
    HostAddMethod(cls, "getTotalUnreadCount", &MMSessionMgr_totalUnread);
    HostAddMethod(cls, "clearUnreadForUserName:", &MMSessionMgr_clearUnread);
    // The registered names start with an underscore and differ from the C++ members. Code that
    // reaches the lists by key depends on these strings.
    objc::class_addIvar(cls, "_normalSessions", &MMSessionMgr::m_normalSessions);
    objc::class_addIvar(cls, "_topSessions", &MMSessionMgr::m_topSessions);
}

// --- MMMessageMgr

struct MMMessageMgrImpl {
    static void MMMessageMgr_setupClass(Class cls);

// Turns the records of one chat into messages, keeping their order. Local ids start at 1 in each
// chat, so an id identifies a message only together with its chat.
static Strong<NSMutableArray> makeMessages(const std::string& chat, const std::vector<HostMessageRecord>& records) {
    const HostDataSet& data = HostDefaultDataSet();
    MMContactMgr* contacts = HostContactMgr();
    const bool group = chat.ends_with("@chatroom");
    auto list = NSMutableArray::array();
    // Lies so far in the past that the first message always gets a time line.
    double previous = -1e18;
    uint32_t localId = 1;
    for (const HostMessageRecord& r : records) {
        auto m = objc::make<WCMessageWrap>();
        const bool sent = r.sender == data.self.userName;
        m->m_uiMesLocalID = localId++;
        m->m_bIsSender = sent;
        // In a group, the sender and receiver fields name the chat, not the member. If member a
        // writes in group g, from is g, to is the own name and m_nsRealChatUsr is a. If the own
        // account writes there, from is the own name and to is g.
        m->m_nsFromUsr = HostStr(sent ? data.self.userName : chat);
        m->m_nsToUsr = HostStr(sent ? chat : data.self.userName);
        m->m_nsRealChatUsr = HostStr(group ? r.sender : std::string());
        // A record may have no sender; it then gets no contact, and neither does a sender missing
        // from the contacts.
        m->m_oSenderContact = contacts && !r.sender.empty() ? contacts->contactByName(r.sender) : nullptr;
        m->m_nsContent = HostStr(r.text);
        m->m_uiCreateTime = HostDataTime(r.minutesAgo);
        m->m_uiVoiceTime = r.voiceSeconds;
        m->m_uiStatus = r.failed ? 5 : 2;
        m->m_bLocated = r.located;
        // There is no default branch, so a kind added to HostMessageKind needs its own case or its
        // messages keep the type they were created with.
        switch (r.kind) {
        case HostMessageKind::Text: m->m_uiMessageType = WCMessageTypeText; break;
        case HostMessageKind::Voice: m->m_uiMessageType = WCMessageTypeVoice; break;
        case HostMessageKind::Image: m->m_uiMessageType = WCMessageTypeImage; break;
        case HostMessageKind::System: m->m_uiMessageType = WCMessageTypeSystem; break;
        case HostMessageKind::ContactCard: m->m_uiMessageType = WCMessageTypeContactCard; break;
        // Red envelopes and transfers share the app message type. Code that tells them apart has
        // to read m_uiAppMsgKind as well.
        case HostMessageKind::RedEnvelope:
            m->m_uiMessageType = WCMessageTypeApp;
            m->m_uiAppMsgKind = WCAppMessageRedEnvelope;
            m->m_nsTitle = HostStr("微信红包");
            break;
        case HostMessageKind::Transfer:
            m->m_uiMessageType = WCMessageTypeApp;
            m->m_uiAppMsgKind = WCAppMessageTransfer;
            m->m_nsTitle = HostStr("转账");
            break;
        }
        // Measures the gap to the message directly before, not to the last one that showed a time.
        // With a gap of 10 units, messages at 0, 6 and 12 show a time only at 0. A gap of exactly
        // the limit shows none.
        m->m_bShowTime = m->m_uiCreateTime - previous > kHostTimeLineGap;
        previous = m->m_uiCreateTime;
        list->addObject(m.get());
    }
    return list;
}

static Strong<NSObject> MMMessageMgr_init(MMMessageMgr* self, SEL cmd) {
    objc::sendSuper<Strong<NSObject>>(self, MMMessageMgr::class_(), cmd);
    const HostDataSet& data = HostDefaultDataSet();
    self->m_dicChats = NSMutableDictionary::dictionary();
    // The two chats of the data set are loaded up front; a list for any other chat is made by its
    // first added message.
    self->m_dicChats->setObject(makeMessages(data.busyChat, data.busyChatMessages), data.busyChat);
    self->m_dicChats->setObject(makeMessages(data.shortChat, data.shortChatMessages), data.shortChat);
    return Strong<NSObject>(self);
}
static Strong<NSArray> MMMessageMgr_messagesForChat(MMMessageMgr* self, SEL, NSString* chat) {
    // A null name, a missing table and an unknown chat all end in null here and so in an empty
    // array. A known chat yields a copy, which later additions do not touch.
    auto* list = chat && self->m_dicChats ? dynamic_cast<NSArray*>(self->m_dicChats->objectForKey(chat->view())) : nullptr;
    return list ? NSArray::arrayWithArray(list) : NSArray::array();
}
// Writes the id and the time line flag into the caller's own message before storing it, replacing
// what was there. The caller must set the creation time first, because the flag is worked out from
// it.
static void MMMessageMgr_addMessage(MMMessageMgr* self, SEL, NSString* chat, WCMessageWrap* message) {
    if (!chat || !message || !self->m_dicChats) return;
    auto* list = dynamic_cast<NSMutableArray*>(self->m_dicChats->objectForKey(chat->view()));
    // The dictionary keeps the new list alive after the local strong reference ends, so the raw
    // pointer stays usable below.
    if (!list) {
        Strong<NSMutableArray> made = NSMutableArray::array();
        self->m_dicChats->setObject(made, chat->view());
        list = made.get();
    }
    // The count is tested first because it is unsigned, and subtracting 1 from zero would wrap
    // around.
    auto* last = list->count() > 0 ? dynamic_cast<WCMessageWrap*>(list->objectAtIndex(list->count() - 1)) : nullptr;
    // Continues from the last message: after id 12 comes 13, and an empty chat starts at 1, as in
    // makeMessages.
    message->m_uiMesLocalID = last ? last->m_uiMesLocalID + 1 : 1;
    message->m_bShowTime = !last || message->m_uiCreateTime - last->m_uiCreateTime > kHostTimeLineGap;
    list->addObject(message);
}

};

OBJC_CLASS_IMPL_WITH(MMMessageMgr, NSObject, MMMessageMgrImpl) {
    HostAddMethod(cls, "init", &MMMessageMgr_init);
    HostAddMethod(cls, "getMessagesForChat:", &MMMessageMgr_messagesForChat);
    HostAddMethod(cls, "AddMsg:MsgWrap:", &MMMessageMgr_addMessage);
    objc::class_addIvar(cls, "m_dicChats", &MMMessageMgr::m_dicChats);
}

// --- WCTimeLineMgr

struct WCTimeLineMgrImpl {
    static void WCTimeLineMgr_setupClass(Class cls);

static Strong<NSObject> WCTimeLineMgr_init(WCTimeLineMgr* self, SEL cmd) {
    objc::sendSuper<Strong<NSObject>>(self, WCTimeLineMgr::class_(), cmd);
    self->m_arrItems = NSMutableArray::array();
    int n = 0;
    for (const HostMomentRecord& r : HostDefaultDataSet().moments) {
        auto item = objc::make<WCTimeLineItem>();
        // The counter is raised before use, so the ids run tl_1, tl_2 and so on in data-set order.
        item->m_nsTid = HostStr("tl_" + std::to_string(++n));
        item->m_nsUsrName = HostStr(r.userName);
        item->m_nsContentDesc = HostStr(r.text);
        item->m_arrMediaNames = NSArray::arrayWithStrings(r.pictures);
        item->m_arrLikeUsers = NSArray::arrayWithStrings(r.likes);
        auto comments = NSMutableArray::array();
        for (const auto& [user, body] : r.comments) {
            // Each comment is a small dictionary; readers must use the same keys, "user" and
            // "text".
            comments->addObject(NSDictionary::fromPairs({{"user", HostStr(user)}, {"text", HostStr(body)}}));
        }
        item->m_arrComments = comments;
        item->m_nsLocation = HostStr(r.location);
        item->m_uiCreateTime = HostDataTime(r.minutesAgo);
        self->m_arrItems->addObject(item.get());
    }
    return Strong<NSObject>(self);
}
// Returns the service's own array, not a copy, so it is borrowed and shows later changes.
static NSArray* WCTimeLineMgr_items(WCTimeLineMgr* self, SEL) { return self->m_arrItems.get(); }
// Gives a new array in timeline order, empty for a null or unknown user.
static Strong<NSArray> WCTimeLineMgr_itemsForUser(WCTimeLineMgr* self, SEL, NSString* user) {
    auto result = NSMutableArray::array();
    if (!user) return result;
    for (NSObject* o : *self->m_arrItems) {
        auto* item = dynamic_cast<WCTimeLineItem*>(o);
        if (item && item->m_nsUsrName->isEqualToString(user)) result->addObject(item);
    }
    return result;
}

};

OBJC_CLASS_IMPL_WITH(WCTimeLineMgr, NSObject, WCTimeLineMgrImpl) {
    HostAddMethod(cls, "init", &WCTimeLineMgr_init);
    HostAddMethod(cls, "getTimeLineItems", &WCTimeLineMgr_items);
    HostAddMethod(cls, "getItemsForUser:", &WCTimeLineMgr_itemsForUser);
    objc::class_addIvar(cls, "m_arrItems", &WCTimeLineMgr::m_arrItems);
}

// These shortcuts ask the centre at each call and keep no pointer of their own, so they follow
// whatever instance the centre holds.
MMAccountService* HostAccountService() { return MMServiceCenter::defaultCenter()->service<MMAccountService>(); }
MMContactMgr* HostContactMgr() { return MMServiceCenter::defaultCenter()->service<MMContactMgr>(); }
MMSessionMgr* HostSessionMgr() { return MMServiceCenter::defaultCenter()->service<MMSessionMgr>(); }
MMMessageMgr* HostMessageMgr() { return MMServiceCenter::defaultCenter()->service<MMMessageMgr>(); }
WCTimeLineMgr* HostTimeLineMgr() { return MMServiceCenter::defaultCenter()->service<WCTimeLineMgr>(); }
