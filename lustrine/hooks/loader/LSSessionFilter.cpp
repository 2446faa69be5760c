/*
 * Filters the chat list by putting shorter arrays into the host's session manager while the full
 * ones are kept here, and styles the filter's tabs and badges. LSFilterSessions first has
 * LSRestoreSessions merge the host's changes into the full arrays and put them back, then saves
 * them and writes the chats that match the selected group. LSSessionFilterCheckHostChanges
 * compares the host's arrays with what was written and filters again when they differ. Badge
 * counts read the saved arrays, so they cover hidden chats too. All of this shares one
 * FilterState, and the restore has to come before a new save.
 */
#include "lustrine/hooks/loader/LSSessionFilter.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSSessionListNames.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace {

using Name = LSSessionListHostName;

const std::string& text(Name name) { return LSSessionListHostNameText(name); }

// --- filter state, main thread only

struct FilterState {
    /// The full arrays, taken by the last filtering; nil while the host's
    /// arrays hold their own content.
    Strong<NSArray> savedNormal;
    Strong<NSArray> savedTop;
    /// What the filtering left in the host's arrays (for the pinned array
    /// that was not filtered: the full array itself), to tell what the host
    /// changed since.
    Strong<NSArray> writtenNormal;
    Strong<NSArray> writtenTop;
    // How many normal chats the last filtering kept, or -1 when there is no such count.
    // LSRestoreSessions carries it over its reset of the state.
    NSInteger keptNormal = -1;
};

FilterState& state() {
    static FilterState s_state;
    return s_state;
}

// Null stands for a missing receiver, a selector it does not respond to, and an answer that is not
// an NSObject, so callers have one case to check.
Strong<NSObject> sendForObject(id receiver, const char* selector, std::span<objc::Object* const> args = {}) {
    SEL sel = objc::sel_registerName(selector);
    if (!receiver || !objc::respondsToSelector(receiver, sel)) return nullptr;
    // Boxed: the host declares these with its own classes as results and
    // arguments, which a typed send would refuse.
    Strong<objc::Object> answer = objc::sendBoxed(receiver, sel, args);
    return Strong<NSObject>(objc::as<NSObject>(answer.get()));
}

/// The host's session manager, or nil.
Strong<NSObject> sessionManager() {
    // Both classes are looked up by name at run time. A class is itself an object, which is why it
    // can be the receiver here and the argument of the second call.
    Class centreClass = objc::objc_getClass(text(Name::ServiceCenterClass).c_str());
    Class managerClass = objc::objc_getClass(text(Name::SessionManagerClass).c_str());
    if (!centreClass || !managerClass) return nullptr;
    Strong<NSObject> centre = sendForObject(reinterpret_cast<id>(centreClass), "defaultCenter");
    objc::Object* const args[] = {reinterpret_cast<id>(managerClass)};
    return centre ? sendForObject(centre.get(), "getService:", args) : nullptr;
}

Strong<NSArray> arrayForKey(NSObject* manager, Name key) {
    Strong<objc::Object> value = manager->valueForKey(text(key));
    if (auto* array = objc::as<NSArray>(value.get())) return Strong<NSArray>(array);
    // A value that is missing or not an array reads as an empty one, so callers can loop over the
    // result without a null check.
    return NSArray::array();
}

void writeArray(NSObject* manager, Name key, const NSArray* array) {
    // The host gets a mutable copy of its own, so its later edits do not reach the array held
    // here.
    manager->setValueForKey(NSMutableArray::arrayWithArray(array), text(key));
}

/// The session's account id, or nil.
NSString* userNameOf(NSObject* session, const objc::Ivar* ivar) {
    // The instance variable is read directly, without a call to the session's own methods, and
    // anything but a string counts as no name.
    if (!session || !ivar) return nullptr;
    return objc::as<NSString>(static_cast<objc::Object*>(objc::object_getIvar(session, ivar)));
}

const objc::Ivar* userNameIvar() {
    Class sessionClass = objc::objc_getClass(text(Name::SessionInfoClass).c_str());
    return sessionClass ? objc::class_getInstanceVariable(sessionClass, text(Name::SessionUserNameIvar).c_str())
                        : nullptr;
}

NSInteger integerForKey(NSObject* object, Name key) {
    try {
        Strong<objc::Object> value = object->valueForKey(text(key));
        // A key the object does not know throws and ends as 0, like a value that is not a number.
        // For callers that means not muted, or nothing unread.
        if (auto* n = objc::as<NSNumber>(value.get())) return n->integerValue();
    } catch (const NSException&) {
    }
    return 0;
}

/// A session's identity across arrays: its account id, else the object.
std::string identityOf(NSObject* session, const objc::Ivar* ivar) {
    // The prefixes keep names and addresses apart in one key space. An address identifies a chat
    // only as long as the host keeps the same object.
    if (NSString* name = userNameOf(session, ivar); name && !name->view().empty()) return "u:" + name->str();
    return "p:" + std::to_string(reinterpret_cast<uintptr_t>(session));
}

/// The full array with what the host did to the filtered one carried over:
/// chats it removed leave the full array, chats it added come in beside their
/// neighbours in its array, and the chats it kept take its order and its
/// objects, in the places the full array had for them.
Strong<NSArray> mergedFull(const NSArray* saved, const NSArray* written, const NSArray* current, const objc::Ivar* ivar) {
    // Example: saved A, B, C, D, written B, D, and the host now has D, E. B was written and is
    // gone, so it is dropped, leaving A, C, D. E is new and follows D, which gives A, C, D, E.
    std::set<std::string> writtenKeys, currentKeys;
    for (const Strong<NSObject>& s : *written) writtenKeys.insert(identityOf(s.get(), ivar));
    for (const Strong<NSObject>& s : *current) currentKeys.insert(identityOf(s.get(), ivar));

    std::vector<Strong<NSObject>> result;
    std::vector<std::string> keys;
    for (const Strong<NSObject>& s : *saved) {
        std::string key = identityOf(s.get(), ivar);
        // Both tests are needed: a chat that was not written had been filtered out, so its absence
        // from the host's array does not mean the host removed it.
        if (writtenKeys.count(key) && !currentKeys.count(key)) continue;  // removed by the host
        result.push_back(s);
        keys.push_back(std::move(key));
    }
    // A copy of the keys, since the loop below overwrites entries of the list itself.
    const std::set<std::string> kept(keys.begin(), keys.end());
    // The places of the chats the host still shows, filled in its order.
    std::vector<size_t> places;
    // Example: saved A, B, C, D with B and D shown, and the host reorders them to D, B. Their
    // places are 1 and 3, and filling these in the host's order gives A, D, C, B.
    for (size_t i = 0; i < keys.size(); ++i)
        if (currentKeys.count(keys[i])) places.push_back(i);
    size_t next = 0;
    for (const Strong<NSObject>& s : *current) {
        std::string key = identityOf(s.get(), ivar);
        // New chats are left to the second pass. The test on next stops the filling when the host
        // lists a chat twice and the places run out.
        if (!kept.count(key) || next >= places.size()) continue;
        // The object is replaced along with the order, because the host may have made a new one
        // for the same account.
        result[places[next]] = s;
        keys[places[next]] = std::move(key);
        ++next;
    }
    // New chats: after the chat that precedes them in the host's array, or
    // before the first chat it shows when they lead it.
    std::map<std::string, size_t> position;
    // An insertion moves the chats behind it, so the index is rebuilt after each one; old
    // positions would put the next new chat in the wrong place.
    auto reindex = [&] {
        position.clear();
        for (size_t i = 0; i < keys.size(); ++i) position[keys[i]] = i;
    };
    reindex();
    ptrdiff_t after = -1;
    bool leading = true;
    for (const Strong<NSObject>& s : *current) {
        std::string key = identityOf(s.get(), ivar);
        if (auto it = position.find(key); it != position.end()) {
            after = ptrdiff_t(it->second);
            leading = false;
            continue;
        }
        size_t at = 0;
        if (!leading) {
            at = size_t(after + 1);
        } else {
            // Example: saved A, B with B shown, and the host now has E, B. E leads, so it goes to
            // B's place, 1, and the result is A, E, B. With none of the old chats shown it goes to
            // the front.
            at = places.empty() ? 0 : places.front();
        }
        result.insert(result.begin() + ptrdiff_t(at), s);
        keys.insert(keys.begin() + ptrdiff_t(at), key);
        if (!places.empty() && leading) places.front() = at + 1;
        reindex();
        // A second new chat right behind this one is placed after it, which keeps the host's order
        // among new chats.
        after = ptrdiff_t(at);
        leading = false;
    }
    Strong<NSMutableArray> merged = NSMutableArray::array();
    for (const Strong<NSObject>& s : result) merged->addObject(s);
    return merged;
}

// Compares the objects themselves, not their contents, so a session replaced by a new object for
// the same account counts as a change.
bool sameObjects(const NSArray* a, const NSArray* b) {
    if (a->count() != b->count()) return false;
    for (NSUInteger i = 0; i < a->count(); ++i)
        if (a->objectAtIndex(i) != b->objectAtIndex(i)) return false;
    return true;
}

Strong<NSArray> groups() { return LSSettings::shared()->sessionFilterGroups(); }

// An index outside the list, such as -1 for no group, gives null, as does an entry that is not a
// dictionary.
NSDictionary* groupAt(const NSArray* list, NSInteger index) {
    if (!list || index < 0 || NSUInteger(index) >= list->count()) return nullptr;
    return objc::as<NSDictionary>(list->objectAtIndex(NSUInteger(index)));
}

bool flag(const NSDictionary* group, const char* key) {
    auto* n = group ? objc::as<NSNumber>(group->objectForKey(key)) : nullptr;
    return n && n->boolValue();
}

// No group, or a group without a type, reads as "all", so the list then shows every chat.
Strong<NSString> typeOf(const NSDictionary* group) {
    auto* type = group ? objc::as<NSString>(group->objectForKey("type")) : nullptr;
    return type ? Strong<NSString>(type) : NSStr("all");
}

} // namespace

// Accounts that count as service chats although their names lack the gh_ prefix. The set is built
// once, on first use.
const std::set<std::string>& LSSystemAccountNames() {
    static const std::set<std::string> s_names = {
        "weixin",    "filehelper", "fmessage", "floatbottle",           "medianote",
        "newsapp",   "tmessage",   "qqmail",   "brandsessionholder",    "officialaccounts",
        "qqsafe",    "qmessage",   "brandservicesessionholder", "notification_messages", "exmail_tool",
    };
    return s_names;
}

// The results index the full group list, not the row of visible tabs: of three groups with the
// second hidden they are 0 and 2.
std::vector<NSInteger> LSVisibleFilterIndices() {
    std::vector<NSInteger> visible;
    Strong<NSArray> list = groups();
    for (NSUInteger i = 0; list && i < list->count(); ++i) {
        if (!flag(objc::as<NSDictionary>(list->objectAtIndex(i)), "hidden")) visible.push_back(NSInteger(i));
    }
    return visible;
}

// Gives the selected group, or -1 when the setting points outside the list or all groups are
// hidden. The setting itself is not changed, so a group that is shown again is selected again.
NSInteger LSEffectiveFilterIndex() {
    Strong<NSArray> list = groups();
    const NSInteger mode = LSSettings::shared()->sessionFilterMode();
    NSDictionary* group = groupAt(list.get(), mode);
    if (!group) return -1;
    if (!flag(group, "hidden")) return mode;
    // A group hidden while it was selected gives way to the tab that looks
    // selected: the first visible one.
    const std::vector<NSInteger> visible = LSVisibleFilterIndices();
    return visible.empty() ? -1 : visible.front();
}

Strong<NSString> LSCurrentFilterGroup() {
    Strong<NSArray> list = groups();
    return typeOf(groupAt(list.get(), LSEffectiveFilterIndex()));
}

BOOL LSSessionMatchesFilter(NSStringArg typeArg, NSStringArg userNameArg, NSDictionary* group) {
    const std::string_view type = typeArg.view();
    const std::string_view name = userNameArg.view();
    if (type == "all") return YES;
    enum class Kind { None, Group, Service, Friend };
    // The kind comes from the account name alone: one ending in @chatroom is a group, one starting
    // with gh_ or in the system set is a service, and other names are friends.
    Kind kind = Kind::Friend;
    if (name.empty()) kind = Kind::None;
    else if (name.ends_with("@chatroom")) kind = Kind::Group;
    else if (name.starts_with("gh_") || LSSystemAccountNames().count(std::string(name))) kind = Kind::Service;
    // A chat without a name passes all three built-in types, so one whose name cannot be read
    // stays in the list.
    if (type == "friend") return kind == Kind::Friend || kind == Kind::None;
    if (type == "group") return kind == Kind::Group || kind == Kind::None;
    if (type == "service") return kind == Kind::Service || kind == Kind::None;
    if (type == "custom") {
        auto* ids = group ? objc::as<NSArray>(group->objectForKey("wxids")) : nullptr;
        // A custom group without an id list matches nothing, in contrast to an unknown type, which
        // matches everything at the end.
        if (!ids) return NO;
        for (const Strong<NSObject>& id : *ids) {
            if (auto* s = objc::as<NSString>(id.get()); s && s->view() == name) return YES;
        }
        return NO;
    }
    return YES;
}

BOOL LSSessionFilterApplied() { return state().savedNormal || state().savedTop; }
NSInteger LSSessionFilterKeptNormalCount() { return state().keptNormal; }

void LSRestoreSessions() {
    FilterState& s = state();
    if (!s.savedNormal && !s.savedTop) return;
    Strong<NSObject> manager = sessionManager();
    // Without the manager the saved arrays are kept, since they hold the full lists; a later call
    // can still put them back.
    if (!manager) return;
    try {
        const objc::Ivar* ivar = userNameIvar();
        if (s.savedNormal) {
            Strong<NSArray> current = arrayForKey(manager.get(), Name::NormalSessionsKey);
            // Without a record of what was written, the full array stands in for it. A chat
            // missing from the host's array then counts as removed by the host.
            const NSArray* written = s.writtenNormal ? s.writtenNormal.get() : s.savedNormal.get();
            Strong<NSArray> full = mergedFull(s.savedNormal.get(), written, current.get(), ivar);
            writeArray(manager.get(), Name::NormalSessionsKey, full.get());
        }
        if (s.savedTop) {
            Strong<NSArray> current = arrayForKey(manager.get(), Name::TopSessionsKey);
            const NSArray* written = s.writtenTop ? s.writtenTop.get() : s.savedTop.get();
            Strong<NSArray> full = mergedFull(s.savedTop.get(), written, current.get(), ivar);
            writeArray(manager.get(), Name::TopSessionsKey, full.get());
        }
    } catch (const NSException&) {
    }
    // The count outlives the reset so that a restore alone does not change it; LSFilterSessions
    // sets it anew on its own paths.
    const NSInteger kept = s.keptNormal;
    s = FilterState();
    s.keptNormal = kept;
}

void LSFilterSessions() {
    FilterState& s = state();
    LSSettings* settings = LSSettings::shared();
    Strong<NSString> type = LSCurrentFilterGroup();
    // The group "all" and a filter that is switched off need no filtering: the full arrays go
    // back, and -1 says that no count holds.
    if (type->view() == "all" || !settings->sessionFilterEnabled()) {
        LSRestoreSessions();
        s.keptNormal = -1;
        return;
    }
    try {
        Strong<NSObject> manager = sessionManager();
        if (!manager) {
            s.keptNormal = -1;
            return;
        }
        // This has to come before the arrays are read. Otherwise the filtered arrays would be
        // saved as the full ones, and the chats left out by the last filtering would be lost from
        // the list.
        LSRestoreSessions();
        Strong<NSArray> normal = arrayForKey(manager.get(), Name::NormalSessionsKey);
        Strong<NSArray> top = arrayForKey(manager.get(), Name::TopSessionsKey);
        s.savedNormal = NSArray::arrayWithArray(normal.get());
        s.savedTop = NSArray::arrayWithArray(top.get());
        // Until something is filtered, the host's arrays still hold the full content, so that is
        // what counts as written. For pinned chats it stays so when they do not follow the filter.
        s.writtenNormal = s.savedNormal;
        s.writtenTop = s.savedTop;
        const objc::Ivar* ivar = userNameIvar();
        // Without the instance variable no names can be read, so the host's arrays are left whole.
        if (!ivar) {
            s.keptNormal = -1;
            return;
        }
        Strong<NSArray> list = groups();
        NSDictionary* group = groupAt(list.get(), LSEffectiveFilterIndex());
        auto keep = [&](const NSArray* from) {
            Strong<NSMutableArray> kept = NSMutableArray::array();
            for (const Strong<NSObject>& session : *from) {
                NSString* name = userNameOf(session.get(), ivar);
                if (LSSessionMatchesFilter(type.get(), name ? NSStringArg(name) : NSStringArg(""), group))
                    kept->addObject(session);
            }
            return kept;
        };
        Strong<NSMutableArray> keptNormal = keep(s.savedNormal.get());
        s.keptNormal = NSInteger(keptNormal->count());
        manager->setValueForKey(keptNormal.get(), text(Name::NormalSessionsKey));
        // A separate copy, because the host has just received the mutable array. If it edits that
        // array in place, comparing the array with itself would show no change.
        s.writtenNormal = NSArray::arrayWithArray(keptNormal.get());
        if (settings->sessionFilterPinnedFollow()) {
            Strong<NSMutableArray> keptTop = keep(s.savedTop.get());
            manager->setValueForKey(keptTop.get(), text(Name::TopSessionsKey));
            s.writtenTop = NSArray::arrayWithArray(keptTop.get());
        }
    } catch (const NSException&) {
        s.keptNormal = -1;
    }
}

BOOL LSSessionFilterCheckHostChanges() {
    FilterState& s = state();
    // With nothing saved there is no filtering to compare with, and the host's arrays are already
    // its own.
    if (!s.savedNormal || !s.writtenNormal) return NO;
    Strong<NSObject> manager = sessionManager();
    if (!manager) return NO;
    try {
        Strong<NSArray> normal = arrayForKey(manager.get(), Name::NormalSessionsKey);
        Strong<NSArray> top = arrayForKey(manager.get(), Name::TopSessionsKey);
        // Order counts as well as content, so a chat that only moved up leads to a new filtering.
        // The pinned array is compared even when it was not filtered, since its record is then the
        // full array.
        const bool changed = !sameObjects(normal.get(), s.writtenNormal.get()) ||
                             (s.writtenTop && !sameObjects(top.get(), s.writtenTop.get()));
        if (!changed) return NO;
    } catch (const NSException&) {
        return NO;
    }
    // The host's changes go into the full arrays; then the group again.
    LSFilterSessions();
    return YES;
}

// Drops the saved arrays without writing them back to the host, unlike LSRestoreSessions.
void LSResetSessionFilterForTesting() { state() = FilterState{}; }

// --- badges

std::vector<NSInteger> LSFilterBadgeCounts() {
    Strong<NSArray> list = groups();
    const NSUInteger count = list ? list->count() : 0;
    // One count for each group, hidden ones included, so that an index here is also the group's
    // index. Without the manager all counts stay 0.
    std::vector<NSInteger> counts(count, 0);
    LSSettings* settings = LSSettings::shared();
    Strong<NSObject> manager = sessionManager();
    if (!manager || !count) return counts;
    const bool mutedCount = settings->sessionFilterMutedInBadge();
    const objc::Ivar* ivar = userNameIvar();
    // Every group counts over every chat: while a filter is applied the host
    // holds only its chats, so the counts come from the full arrays.
    const FilterState& s = state();
    Strong<NSArray> normal = s.savedNormal ? s.savedNormal : arrayForKey(manager.get(), Name::NormalSessionsKey);
    Strong<NSArray> top = s.savedTop ? s.savedTop : arrayForKey(manager.get(), Name::TopSessionsKey);
    for (const NSArray* from : {normal.get(), top.get()}) {
        for (const Strong<NSObject>& session : *from) {
            // Muted chats are left out of all groups at once, unless the setting lets them count.
            if (!mutedCount && integerForKey(session.get(), Name::SessionMutedKey) != 0) continue;
            const NSInteger unread = integerForKey(session.get(), Name::SessionUnreadKey);
            if (unread == 0) continue;
            NSString* name = userNameOf(session.get(), ivar);
            // A chat adds to each group it matches: a friend with 3 unread messages adds 3 to
            // "all", 3 to "friend" and 3 to a custom group that lists it.
            for (NSUInteger i = 0; i < count; ++i) {
                auto* group = objc::as<NSDictionary>(list->objectAtIndex(i));
                Strong<NSString> type = typeOf(group);
                if (LSSessionMatchesFilter(type.get(), name ? NSStringArg(name) : NSStringArg(""), group)) counts[i] += unread;
            }
        }
    }
    return counts;
}

void LSUpdateFilterBadges(UIView* container) {
    auto* scroll = container ? container->viewWithTag(kLSFilterScrollTag) : nullptr;
    if (!scroll) return;
    LSSettings* settings = LSSettings::shared();
    const bool show = settings->sessionFilterShowBadge();
    Strong<NSArray> list = groups();
    const std::vector<NSInteger> counts = show ? LSFilterBadgeCounts() : std::vector<NSInteger>();
    for (NSUInteger i = 0; list && i < list->count(); ++i) {
        auto* label = objc::as<UILabel>(scroll->viewWithTag(kLSFilterBadgeTagBase + NSInteger(i)));
        if (!label) continue;
        auto* group = objc::as<NSDictionary>(list->objectAtIndex(i));
        const NSInteger n = i < counts.size() ? counts[i] : 0;
        // A count of 0 hides the badge, and so do the general switch and the group's own hideBadge
        // flag. Labels already on screen are hidden here when their count goes away.
        const bool visible = show && !flag(group, "hideBadge") && n >= 1;
        label->setHidden(!visible);
        if (!visible) continue;
        label->setText(n < 100 ? std::to_string(n) : std::string("99+"));
        label->sizeToFit();
        // 6 points are added to the text's width, with 16, the badge's height, as the least. Text
        // 7 wide gives 16, text 20 wide gives 26.
        const CGFloat w = std::max<CGFloat>(label->frame().size.width + 6, 16);
        CGRect frame = label->frame();
        frame.size = CGSizeMake(w, 16);
        if (auto* tab = objc::as<UIButton>(scroll->viewWithTag(kLSFilterTabTagBase + NSInteger(i)))) {
            UILabel* title = tab->titleLabel();
            CGFloat titleWidth = 0;
            if (title) {
                title->sizeToFit();
                titleWidth = title->frame().size.width;
            }
            // The badge starts 1 point right of the title's end, taking the title as centred in
            // its tab. With the tab's middle at 100 and a title 30 wide it starts at 116. The tabs
            // need their frames before this runs.
            frame.origin = CGPointMake(CGRectGetMidX(tab->frame()) + titleWidth / 2 + 1, tab->frame().origin.y);
        }
        label->setFrame(frame);
    }
}

// --- tabs

void LSStyleFilterTabs(UIView* container) {
    auto* scroll = container ? container->viewWithTag(kLSFilterScrollTag) : nullptr;
    if (!scroll) return;
    LSSettings* settings = LSSettings::shared();
    // An empty setting and one that LSColorFromHex cannot turn into a colour both give the
    // fallback. The backgrounds have none and end up clear.
    auto colour = [](const Strong<NSString>& hex, UIColor* fallback) -> Strong<UIColor> {
        if (hex && hex->length() > 0) {
            if (Strong<UIColor> c = LSColorFromHex(hex.get())) return c;
        }
        return Strong<UIColor>(fallback);
    };
    Strong<UIColor> normalText = colour(settings->sessionFilterTabTextColorHex(), UIColor::secondaryLabelColor());
    Strong<UIColor> selectedText = colour(settings->sessionFilterTabSelTextColorHex(), UIColor::labelColor());
    Strong<UIColor> normalBg = colour(settings->sessionFilterTabBgColorHex(), nullptr);
    Strong<UIColor> selectedBg = colour(settings->sessionFilterTabSelBgColorHex(), nullptr);
    UIView* indicator = scroll->viewWithTag(kLSFilterIndicatorTag);
    const NSInteger selected = LSEffectiveFilterIndex();
    Strong<NSArray> list = groups();
    for (NSUInteger i = 0; list && i < list->count(); ++i) {
        auto* tab = objc::as<UIButton>(scroll->viewWithTag(kLSFilterTabTagBase + NSInteger(i)));
        if (!tab) continue;
        const bool on = NSInteger(i) == selected;
        tab->setTitleColor(on ? selectedText.get() : normalText.get(), UIControlStateNormal);
        if (UILabel* title = tab->titleLabel())
            title->setFont(UIFont::systemFontOfSize(15, on ? UIFontWeightMedium : UIFontWeightRegular));
        UIColor* bg = on ? selectedBg.get() : normalBg.get();
        tab->setBackgroundColor(bg ? bg : UIColor::clearColor());
        // The indicator follows the selected tab alone; without one, because all groups are
        // hidden, it stays where it is.
        if (!on || !indicator) continue;
        const CGRect tabFrame = tab->frame();
        // The block captures this strong reference, so the indicator lives as long as the
        // animation block needs it.
        Strong<UIView> held(indicator);
        const bool pill = settings->sessionFilterIndicatorStyle() == 4;
        UIViewAnimation::animateWithDuration(0.25, 0, 0.8, 0.5, 0, [held, tabFrame, pill] {
            if (pill) {
                // The pill covers the tab, 2 points wider on both sides and 2 lower at top and
                // bottom: a tab at 10, 0 with size 60 × 30 gives 8, 2 with size 64 × 26.
                held->setFrame(CGRectMake(tabFrame.origin.x - 2, tabFrame.origin.y + 2, tabFrame.size.width + 4,
                                          tabFrame.size.height - 4));
            } else {
                CGRect f = held->frame();
                // Other styles keep their size and height and are centred under the tab: an
                // indicator 20 wide moves to x 30 for a tab at 10 that is 60 wide.
                f.origin.x = tabFrame.origin.x + (tabFrame.size.width - f.size.width) / 2;
                held->setFrame(f);
            }
        }, nullptr);
    }
}

Strong<UIColor> LSFilterBarColor() {
    LSSettings* settings = LSSettings::shared();
    CGFloat alpha = 0;
    // Mode 1 is half transparent and mode 2 fully clear; other values follow the cells, so 80
    // percent gives 0.8.
    switch (settings->sessionFilterBarAlphaMode()) {
    case 1: alpha = 0.5; break;
    case 2: alpha = 0; break;
    default: alpha = CGFloat(settings->cellAlphaPercent()) / 100; break;
    }
    Strong<NSString> hex = settings->sessionFilterBarBgColorHex();
    if (hex && hex->length() > 0) {
        // The mode's alpha replaces the one the chosen colour has. Without a usable colour the bar
        // takes the cells' tint at the same alpha.
        if (Strong<UIColor> c = LSColorFromHex(hex.get())) return c->colorWithAlphaComponent(alpha);
    }
    return LSCellBackgroundColor(alpha);
}
