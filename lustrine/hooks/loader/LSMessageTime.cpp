/*
 * Puts a small time label into a chat message cell, inside the bubble, below it or beside the
 * sender's name, and widens a one-line bubble to make room. LSApplyMessageTimeLabel runs the whole
 * job and goes over the same cell again on later layout passes, so every step must give the same
 * result when repeated. What a pass changed is kept as associated objects on the bubble and the
 * text view, from which the next pass adjusts or undoes it. LSBubbleFrameWithGrowth turns those
 * marks into a frame, while LSSetOwnFrame sets one that must stay as given. Texts, sizes,
 * formatters and contact names are cached for the process.
 */
#include "lustrine/hooks/loader/LSMessageTime.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSMessageCellNames.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

// For this and the keys below only the address counts; the value 0 is never read.
const char LSSavedFrameKey = 0;
// True just while LSSetOwnFrame sets a frame, which makes LSBubbleFrameWithGrowth return that
// frame unchanged.
const char LSKeyOwnFrameChange = 0;
// Points by which the bubble is widened for the label; values up to 0.5 count as no growth.
const char LSKeyTimeWidthGrowth = 0;
// True when the widening goes to the left, so the bubble's x moves by the growth and its right
// edge stays put.
const char LSKeyTimeShiftLeft = 0;
const char LSKeyTimeHeightGrowth = 0;
// The text view's x before any shift for the label. Its presence also says that the two pads have
// been measured.
const char LSKeyTextOriginX = 0;
const char LSKeyTextOriginWidth = 0;
// Distance from the left edge of the bubble without growth to the left edge of the text, never
// below 0; the right pad is its counterpart.
const char LSKeyBubbleLeftPad = 0;
const char LSKeyBubbleRightPad = 0;

namespace {

using Word = LSMessageCellName;

// The view points at the runtime's own name string and copies nothing. Null gives an empty name,
// in which no word is found.
std::string_view classNameOf(const objc::Object* object) {
    return object ? std::string_view(objc::class_getName(objc::object_getClass(object))) : std::string_view();
}

// An empty word must be refused here: find would report it at position 0 of every name, and every
// view would match.
bool nameHas(std::string_view name, std::string_view word) { return !word.empty() && name.find(word) != std::string_view::npos; }
bool nameHas(std::string_view name, Word word) { return nameHas(name, LSMessageCellNameText(word)); }

bool isTextView(const UIView* view) { return nameHas(classNameOf(view), "RichText"); }

NSNumber* numberMark(const UIView* view, const char& key) {
    return objc::as<NSNumber>(objc::objc_getAssociatedObject(view, &key));
}
// Tells a stored 0 from no mark at all, which doubleMark cannot. A text view whose original x is 0
// depends on this.
bool hasMark(const UIView* view, const char& key) { return numberMark(view, key) != nullptr; }
double doubleMark(const UIView* view, const char& key) {
    NSNumber* n = numberMark(view, key);
    return n ? n->doubleValue() : 0;
}
bool boolMark(const UIView* view, const char& key) {
    NSNumber* n = numberMark(view, key);
    return n && n->boolValue();
}
void setDoubleMark(UIView* view, const char& key, double value) {
    objc::objc_setAssociatedObject(view, &key, NSNumber::numberWithDouble(value), objc::AssociationPolicy::RetainNonatomic);
}
void setBoolMark(UIView* view, const char& key, bool value) {
    objc::objc_setAssociatedObject(view, &key, NSNumber::numberWithBool(value), objc::AssociationPolicy::RetainNonatomic);
}
void clearMark(UIView* view, const char& key) { objc::objc_setAssociatedObject(view, &key, nullptr, objc::AssociationPolicy::RetainNonatomic); }

CGFloat maxX(const CGRect& r) { return r.origin.x + r.size.width; }
CGFloat maxY(const CGRect& r) { return r.origin.y + r.size.height; }
CGFloat midX(const CGRect& r) { return r.origin.x + r.size.width / 2; }

/// Takes a bubble's width growth back: the key goes first and the frame is
/// set as the extension's own, so that the bubble's frame hook cannot add
/// the growth again while it is being removed.
void undoGrowth(UIView* bubble) {
    const double growth = doubleMark(bubble, LSKeyTimeWidthGrowth);
    if (growth <= 0.5) return;
    const bool shifted = boolMark(bubble, LSKeyTimeShiftLeft);
    clearMark(bubble, LSKeyTimeWidthGrowth);
    CGRect f = bubble->frame();
    f.size.width -= growth;
    // With a growth of 36 shifted left, a bubble at x 164 and 136 wide goes back to x 200 and 100
    // wide; the right edge is 300 both times.
    if (shifted) f.origin.x += growth;
    LSSetOwnFrame(bubble, f);
}

/// Puts the text view back at its stored original x.
void restoreTextOrigin(UIView* text) {
    // Without a mark the text was not measured for a label, so it stays where it is. The mark is
    // kept, which makes a second call harmless.
    if (!text || !hasMark(text, LSKeyTextOriginX)) return;
    const double x = doubleMark(text, LSKeyTextOriginX);
    CGRect f = text->frame();
    if (std::abs(f.origin.x - x) <= 0.5) return;
    f.origin.x = x;
    text->setFrame(f);
}

struct CellPlace {
    UITableViewCell* cell = nullptr;
    UITableView* table = nullptr;
};

// Climbs from the view to the nearest cell, then on to the first table above that cell. A table
// met before the cell is passed over, and either result may be null.
CellPlace placeOf(UIView* view) {
    CellPlace place;
    for (UIView* v = view; v; v = v->superview()) {
        if (!place.cell) {
            place.cell = objc::as<UITableViewCell>(v);
            continue;
        }
        if ((place.table = objc::as<UITableView>(v))) break;
    }
    return place;
}

Strong<NSString> nonEmptyString(Arg<objc::Object> value) {
    auto* s = objc::as<NSString>(value);
    return s && s->length() > 0 ? Strong<NSString>(s) : nullptr;
}

// --- time stamps and their text

/// A plausible time stamp in seconds since 1970 (2010 to 2100).
bool plausibleTime(double t) { return t > 1262304000.0 && t < 4102444800.0; }

// Accepts only ivars encoded as a 32-bit or 64-bit integer, a float or a double, so a string or
// date object called "time" is not taken. The name is compared in lower case.
bool isTimeIvar(const objc::Ivar* ivar) {
    const char* types = objc::ivar_getTypeEncoding(ivar);
    if (!types || !*types) return false;
    if (std::string_view("IQdfiq").find(types[0]) == std::string_view::npos) return false;
    std::string name = objc::ivar_getName(ivar);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name.find("time") != std::string::npos;
}

/// The names of a class's numeric "time" variables, in declaration order
/// from the class itself up to NSObject. A class's variables are fixed once
/// it is registered, and every layout pass asks again for the same few
/// message classes, so the list is kept by class.
const std::vector<std::string>& timeIvarNames(Class cls) {
    static std::map<Class, std::vector<std::string>> s_names;
    // Map nodes do not move, so the returned reference stays valid while other classes are added.
    // A class without such variables keeps an empty list and is not scanned again.
    auto [it, added] = s_names.try_emplace(cls);
    if (!added) return it->second;
    // class_copyIvarList gives only what a class declares itself, hence the climb through the
    // superclasses.
    for (Class c = cls; c && std::string_view(objc::class_getName(c)) != "NSObject"; c = objc::class_getSuperclass(c)) {
        for (const objc::Ivar* ivar : objc::class_copyIvarList(c)) {
            if (isTimeIvar(ivar)) it->second.emplace_back(objc::ivar_getName(ivar));
        }
    }
    return it->second;
}

/// The first plausible time among the object's numeric "time" variables, in
/// declaration order from its own class up to NSObject; 0 when none.
double timeIn(objc::Object* object) {
    if (!object) return 0;
    for (const std::string& name : timeIvarNames(objc::object_getClass(object))) {
        try {
            auto value = objc::as<NSNumber>(object->valueForKey(name));
            // The range check drops durations and millisecond stamps: 60 is too small and
            // 1700000000000 too large, while 1700000000 passes. The search then goes on with the
            // next variable.
            if (value && plausibleTime(value->doubleValue())) return value->doubleValue();
        } catch (const NSException&) {
        }
    }
    return 0;
}

/// Classes whose messages answered the time holder's key with "undefined
/// key" once: they answer so every time, and raising costs far more than
/// the rest of a layout pass, so they are not asked again.
std::set<Class>& classesWithoutTimeKey() {
    static std::set<Class> s_classes;
    return s_classes;
}

// Looks for the time holder first as an instance variable, then by key. The holder's times win
// over the message's own, and the current time stands in when neither has a plausible one.
double messageTime(id message) {
    if (!message) return NSDate::date()->timeIntervalSince1970();
    Strong<objc::Object> candidate;
    Class cls = objc::object_getClass(message);
    const std::string& ivarName = LSMessageCellNameText(Word::TimeCandidateIvar);
    // Only an object variable may be read this way; the bits of a number would be taken for a
    // pointer.
    if (const objc::Ivar* ivar = objc::class_getInstanceVariable(cls, ivarName.c_str()); ivar && ivar->isObject)
        candidate = Strong<objc::Object>(objc::object_getIvar(message, ivar));
    if (!candidate && !classesWithoutTimeKey().count(cls)) {
        try {
            candidate = message->valueForKey(LSMessageCellNameText(Word::TimeCandidateKey));
        } catch (const NSException& e) {
            // Only an undefined key is a lasting property of the class. After another exception
            // the class is asked again next time.
            if (e.name() == NSUndefinedKeyException) classesWithoutTimeKey().insert(cls);
        }
    }
    if (const double t = timeIn(candidate.get())) return t;
    if (const double t = timeIn(message)) return t;
    return NSDate::date()->timeIntervalSince1970();
}

// Null stands for the device's current locale, which formatterFor looks up itself.
const char* localeIdentifier(NSInteger setting) {
    switch (setting) {
    case 1: return "zh_CN";
    case 2: return "en_US";
    case 3: return "ja_JP";
    case 4: return "ko_KR";
    default: return nullptr;
    }
}

/// Formatters are costly to make and every layout pass asks for the same
/// few, so they are kept by locale and pattern.
std::map<std::string, Strong<NSDateFormatter>>& formatters() {
    static std::map<std::string, Strong<NSDateFormatter>> s_formatters;
    return s_formatters;
}

NSDateFormatter* formatterFor(NSInteger localeSetting, const std::string& pattern) {
    const char* locale = localeIdentifier(localeSetting);
    const std::string localeName = locale ? std::string(locale) : NSLocale::currentLocale()->localeIdentifier()->str();
    // Keyed by the resolved locale name and not by the setting, so a changed device locale gets
    // its own formatter.
    const std::string key = localeName + '\n' + pattern;
    Strong<NSDateFormatter>& kept = formatters()[key];
    if (!kept) {
        kept = objc::make<NSDateFormatter>();
        kept->setLocale(NSLocale::localeWithLocaleIdentifier(localeName));
        kept->setDateFormat(pattern);
    }
    return kept.get();
}

/// Formatted texts and measured sizes, by what they were made from: every
/// layout pass asks for the same few again. Bounded, since each message
/// adds one.
template <class V>
V* keptValue(std::map<std::string, V>& kept, const std::string& key) {
    auto it = kept.find(key);
    return it == kept.end() ? nullptr : &it->second;
}
template <class V>
void keepValue(std::map<std::string, V>& kept, const std::string& key, V value) {
    // Emptying the map invalidates pointers from keptValue, so callers copy the value at once.
    // emplace does not replace an existing entry, which is enough because values are stored only
    // after a miss.
    if (kept.size() >= 512) kept.clear();
    kept.emplace(key, std::move(value));
}
std::map<std::string, std::string>& formattedTexts() {
    static std::map<std::string, std::string> s_texts;
    return s_texts;
}
std::map<std::string, CGSize>& measuredSizes() {
    static std::map<std::string, CGSize> s_sizes;
    return s_sizes;
}

std::string formatted(NSInteger locale, const std::string& pattern, double seconds) {
    // The name of the default time zone is part of the key, so a text made in one zone is not
    // returned in another.
    const std::string key = std::to_string(locale) + '\n' + pattern + '\n' + std::to_string(seconds) + '\n' +
                            NSTimeZone::defaultTimeZone()->name()->str();
    if (const std::string* kept = keptValue(formattedTexts(), key)) return *kept;
    Strong<NSDate> date = NSDate::dateWithTimeIntervalSince1970(seconds);
    std::string text = formatterFor(locale, pattern)->stringFromDate(date.get())->str();
    keepValue(formattedTexts(), key, text);
    return text;
}

// Joins prefix, date, time and suffix. Five past two in the afternoon reads 14:05, or 2:05 PM with
// format 1 in English. A nil date pattern falls back to yyyy-MM-dd; an empty one leaves out the
// date together with its space.
std::string timeText(id message, LSSettings* settings) {
    const double seconds = messageTime(message);
    const NSInteger locale = settings->msgTimeLocale();
    const std::string time = formatted(locale, settings->msgTimeFormat() == 1 ? "h:mm a" : "HH:mm", seconds);
    std::string datePart;
    if (settings->msgTimeShowDate()) {
        Strong<NSString> format = settings->msgTimeDateFormat();
        const std::string pattern = format ? format->str() : std::string("yyyy-MM-dd");
        if (!pattern.empty()) datePart = formatted(locale, pattern, seconds) + " ";
    }
    Strong<NSString> prefix = settings->msgTimePrefix(), suffix = settings->msgTimeSuffix();
    return (prefix ? prefix->str() : std::string()) + datePart + time + (suffix ? suffix->str() : std::string());
}

// --- the receiver display-name cache

std::map<std::string, Strong<NSString>>& displayNames() {
    static std::map<std::string, Strong<NSString>> s_names;
    return s_names;
}

// Looks at direct children only, because the text view's x is compared with the bubble's and both
// must be in the same holder's coordinates.
UIView* firstTextChild(UIView* holder) {
    if (!holder) return nullptr;
    for (const Strong<UIView>& v : holder->subviews()) {
        if (isTextView(v.get())) return v.get();
    }
    return nullptr;
}

} // namespace

// --- helpers

BOOL LSViewClassNameMatches(UIView* view) {
    // A bubble class name is enough by itself. An image view counts only when its holder's name,
    // or a view in the same holder, shows that it sits in a message.
    if (!view) return NO;
    const std::string_view name = classNameOf(view);
    if (nameHas(name, Word::BubbleClassA) || nameHas(name, Word::BubbleClassB)) return YES;
    if (name != "YYAsyncImageView" && !nameHas(name, Word::BubbleImageClass)) return NO;
    UIView* holder = view->superview();
    if (!holder) return NO;
    const std::string_view holderName = classNameOf(holder);
    bool held = nameHas(holderName, Word::BubbleHolderA) || nameHas(holderName, Word::BubbleHolderB) ||
                nameHas(holderName, Word::BubbleHolderC) || nameHas(holderName, Word::BubbleHolderD);
    if (!held) {
        for (const Strong<UIView>& sibling : holder->subviews()) {
            if ((held = nameHas(classNameOf(sibling.get()), Word::BubbleSibling))) break;
        }
    }
    if (!held) return NO;
    const CGRect b = view->bounds();
    // Keeps small icons in the same holder from being taken for a bubble; 30 by 20 is still too
    // small.
    return b.size.width > 30 && b.size.height > 20;
}

// Prefers the frame saved under LSSavedFrameKey and falls back to the current one when nothing is
// saved or the value cannot be read as a rectangle.
CGRect LSOriginalFrame(UIView* view) {
    if (!view) return CGRectZero;
    CGRect saved;
    if (auto* value = objc::as<NSValue>(objc::objc_getAssociatedObject(view, &LSSavedFrameKey)); value && value->get(&saved)) return saved;
    return view->frame();
}

Strong<UILabel> LSFindTaggedLabel(UIView* view) {
    if (!view) return nullptr;
    for (const Strong<UIView>& v : view->subviews()) {
        if (v->tag() != kLSReceiverNameLabelTag) continue;
        if (auto* label = objc::as<UILabel>(v.get())) return Strong<UILabel>(label);
    }
    return nullptr;
}

// Returns an empty string, never null, when the name cannot be found. Only found names are cached,
// so a contact that is not known yet is looked up again on the next call.
Strong<NSString> LSContactDisplayName(NSStringArg userName) {
    if (userName.isNil() || userName.view().empty()) return NSStr("");
    const std::string key(userName.view());
    auto& cache = displayNames();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    try {
        Class centreClass = objc::objc_getClass(LSMessageCellNameText(Word::ServiceCenter).c_str());
        Class managerClass = objc::objc_getClass(LSMessageCellNameText(Word::ContactManager).c_str());
        if (!centreClass || !managerClass) return NSStr("");
        // Boxed sends: the host declares these with its own classes as
        // results and arguments, which a typed send would refuse.
        Strong<objc::Object> centre = objc::sendBoxed(reinterpret_cast<id>(centreClass), SEL_("defaultCenter"), {});
        if (!centre) return NSStr("");
        objc::Object* const serviceArgs[] = {reinterpret_cast<id>(managerClass)};
        Strong<objc::Object> manager = objc::sendBoxed(centre.get(), SEL_("getService:"), serviceArgs);
        if (!manager) return NSStr("");
        SEL byName = objc::sel_registerName(LSMessageCellNameText(Word::ContactByName).c_str());
        Strong<NSString> user = NSStr(key);
        objc::Object* const nameArgs[] = {user.get()};
        Strong<objc::Object> contact = objc::sendBoxed(manager.get(), byName, nameArgs);
        if (!contact) return NSStr("");
        // The order matters: the name given by the user goes before the contact's own. An
        // exception from either key ends the lookup with an empty string.
        for (Word property : {Word::ContactRemark, Word::ContactNickName}) {
            if (Strong<NSString> name = nonEmptyString(contact->valueForKey(LSMessageCellNameText(property)))) {
                cache[key] = name;
                return name;
            }
        }
    } catch (const NSException&) {
    }
    return NSStr("");
}

// Reuses the tagged label if the view has one, so repeated calls do not stack labels. The caller
// sets the position; only the size is fitted here.
Strong<UILabel> LSMakeReceiverNameLabel(UIView* view, NSStringArg text) {
    if (!view) return nullptr;
    Strong<UILabel> label = LSFindTaggedLabel(view);
    if (!label) {
        label = UIView::make<UILabel>();
        label->setTag(kLSReceiverNameLabelTag);
        label->setBackgroundColor(UIColor::clearColor());
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(UIColor::secondaryLabelColor());
        label->setNumberOfLines(1);
        view->addSubview(label.get());
    }
    std::string current;
    if (NSString* t = label->text()) current = t->str();
    else if (Strong<NSAttributedString> a = label->attributedText()) current = a->string()->str();
    // Setting the text and fitting the size only on a change spares needless layout and keeps a
    // size the caller may have set since.
    if (current != text.view()) {
        label->setText(text);
        label->sizeToFit();
    }
    return label;
}

Strong<UILabel> LSEnsureMessageTimeLabel(UIView* container) {
    if (!container) return nullptr;
    for (const Strong<UIView>& v : container->subviews()) {
        if (v->tag() != kLSMessageTimeLabelTag) continue;
        if (auto* label = objc::as<UILabel>(v.get())) return Strong<UILabel>(label);
    }
    Strong<UILabel> label = UIView::make<UILabel>();
    label->setTag(kLSMessageTimeLabelTag);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    container->addSubview(label.get());
    return label;
}

void LSRemoveTaggedSubviews(UIView* view) {
    if (!view) return;
    // Works on its own copy of the list, since removing a child changes the view's subviews during
    // the loop.
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        if (child->tag() == kLSMessageTimeLabelTag) child->removeFromSuperview();
        else LSRemoveTaggedSubviews(child.get());
    }
}

// Compares the middle of the frame with half the superview's width, or the screen's without a
// superview. A view exactly in the middle counts as left.
BOOL LSViewIsOnRightHalf(UIView* view) {
    if (!view) return NO;
    UIView* parent = view->superview();
    const CGFloat width = parent ? parent->bounds().size.width : UIScreen::mainScreen()->bounds().size.width;
    return midX(view->frame()) > width / 2;
}

// Takes back bubble growth and text shifts in the whole tree below the view. It places no label;
// LSApplyMessageTimeLabel sets the label's frame.
void LSPositionMessageTimeLabel(UIView* view) {
    if (!view) return;
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        if (LSViewClassNameMatches(child.get())) undoGrowth(child.get());
        if (isTextView(child.get())) restoreTextOrigin(child.get());
        LSPositionMessageTimeLabel(child.get());
    }
}

BOOL LSHasRichTextDescendant(UIView* view) {
    if (!view) return NO;
    for (const Strong<UIView>& child : view->subviews()) {
        if (isTextView(child.get()) || LSHasRichTextDescendant(child.get())) return YES;
    }
    return NO;
}

// Takes each table section as one message and compares its side key with that of the next. Outside
// a table the answer is NO; where the message list cannot be read it is YES.
BOOL LSIsLastOfSenderRun(UIView* view) {
    const CellPlace place = placeOf(view);
    if (!place.cell || !place.table) return NO;
    Strong<NSIndexPath> path = place.table->indexPathForCell(place.cell);
    if (!path) return NO;
    const NSInteger s = path->section();
    try {
        NSObject* controller = place.table->delegate();
        Strong<NSArray> list =
            controller ? objc::as<NSArray>(controller->valueForKey(LSChatHostNameText(LSChatHostName::MessageList))) : nullptr;
        // The last message ends its run: with 5 messages, section 4 gives 5 >= 5.
        if (!list || s < 0 || NSUInteger(s + 1) >= list->count()) return YES;
        Strong<NSString> key = LSMessageSideKey(list->objectAtIndex(NSUInteger(s)));
        Strong<NSString> next = LSMessageSideKey(list->objectAtIndex(NSUInteger(s + 1)));
        // A missing key on either side also ends the run, so the label is rather shown than lost.
        return !(key && next && key->view() == next->view());
    } catch (const NSException&) {
        return YES;
    }
}

// Makes the next label pass measure text and bubble afresh. The marks must go together, because
// the text's x mark alone decides whether the pads are measured again. Growth marks stay, so that
// the growth can still be undone.
void LSResetMessageSubviewMarks(UIView* view) {
    if (!view) return;
    for (const Strong<UIView>& child : view->subviews()) {
        if (isTextView(child.get())) {
            clearMark(child.get(), LSKeyTextOriginX);
            clearMark(child.get(), LSKeyTextOriginWidth);
        }
        if (LSViewClassNameMatches(child.get())) {
            clearMark(child.get(), LSKeyBubbleLeftPad);
            clearMark(child.get(), LSKeyBubbleRightPad);
        }
        LSResetMessageSubviewMarks(child.get());
    }
}

// Expects a frame without growth and adds what the marks hold: x 200 and width 100 with a growth
// of 36 shifted left become x 164 and width 136. A frame that already has the growth would get it
// twice.
CGRect LSBubbleFrameWithGrowth(UIView* view, CGRect frame) {
    if (!view || boolMark(view, LSKeyOwnFrameChange)) return frame;
    const double growth = doubleMark(view, LSKeyTimeWidthGrowth);
    if (growth > 0.5) {
        frame.size.width += growth;
        if (boolMark(view, LSKeyTimeShiftLeft)) frame.origin.x -= growth;
    }
    const double extra = doubleMark(view, LSKeyTimeHeightGrowth);
    if (extra > 0.5) frame.size.height += extra;
    return frame;
}

void LSSetOwnFrame(UIView* view, CGRect frame) {
    if (!view) return;
    // The flag must cover exactly the setFrame call; left on, it would keep later frames from
    // getting their growth.
    setBoolMark(view, LSKeyOwnFrameChange, true);
    view->setFrame(frame);
    setBoolMark(view, LSKeyOwnFrameChange, false);
}

// The lists kept by class stay, since they depend on the class alone and not on settings or
// contacts.
void LSResetMessageTimeCachesForTesting() {
    displayNames().clear();
    formatters().clear();
    formattedTexts().clear();
    measuredSizes().clear();
}

// --- the label

namespace {

// The way out for a cell that gets no label. Table cells are reused, so an earlier message's label
// and bubble growth must both go.
void drop(UIView* cellView) {
    LSRemoveTaggedSubviews(cellView);
    LSPositionMessageTimeLabel(cellView);
}

/// Voice messages and the other kinds that have no room for a label.
bool skipsTime(UIView* cellView) {
    // Checks two levels only, direct children and their children, each level against its own
    // words.
    for (const Strong<UIView>& child : cellView->subviews()) {
        const std::string_view name = classNameOf(child.get());
        if (nameHas(name, "Audio") || nameHas(name, Word::SkipDirect)) return true;
        for (const Strong<UIView>& grandchild : child->subviews()) {
            const std::string_view inner = classNameOf(grandchild.get());
            if (nameHas(inner, Word::SkipNestedA) || nameHas(inner, Word::SkipNestedB)) return true;
        }
    }
    return false;
}

void removeLabelsOutside(UIView* view, UIView* container) {
    const std::vector<Strong<UIView>> children = view->subviews();
    for (const Strong<UIView>& child : children) {
        // A label directly in the container is kept. The walk still enters the container's
        // children, so a label deeper inside it is removed.
        if (child->tag() == kLSMessageTimeLabelTag && view != container) child->removeFromSuperview();
        else if (child->tag() != kLSMessageTimeLabelTag) removeLabelsOutside(child.get(), container);
    }
}

bool visibleWider(UIView* view, CGFloat width) { return view && !view->isHidden() && view->frame().size.width > width; }

} // namespace

void LSApplyMessageTimeLabel(UIView* cellView, id message, UIView* bubbleView, UIView* bubbleSuperview, UIView* avatarView,
                             UILabel* nameLabel) {
    if (!cellView) return;
    LSSettings* settings = LSSettings::shared();
    if (!settings->msgTimeEnabled()) return drop(cellView);
    // Positions: 0 and 1 are the left and right end inside the bubble, 2, 5 and 6 are centred,
    // left and right below it, 3 and 4 are above and below the name.
    const NSInteger p = settings->msgTimePosition();
    if (skipsTime(cellView)) return drop(cellView);
    const bool byName = p == 3 || p == 4;
    if (!byName) {
        if (!LSHasRichTextDescendant(cellView)) return drop(cellView);
        // Unless every message is to show its time, only the last of a run from one sender does.
        // Positions beside the name skip this test.
        if (!settings->msgTimeShowAll() && !LSIsLastOfSenderRun(cellView)) return drop(cellView);
    } else if (!visibleWider(nameLabel, 5) && !visibleWider(avatarView, 10)) {
        return drop(cellView);
    }

    // A section of several rows is labelled once: on its last row below or
    // inside the bubble, on its first beside the name.
    bool grouped = false;
    if (Strong<NSIndexPath> path = LSIndexPathForCell(cellView)) {
        const NSInteger n = LSRecordedRowsInSection(path->section());
        if (n >= 2) {
            // With 3 rows, row 2 carries the label inside or below the bubble and row 0 carries it
            // beside the name.
            if (path->row() != (byName ? 0 : n - 1)) return drop(cellView);
            grouped = !byName;
        }
    }

    const std::string text = timeText(message, settings);
    if (text.empty()) return drop(cellView);

    // Container and text view.
    UIView* container = p <= 1 && bubbleView ? bubbleView : cellView;
    // Outside the bubble no room is needed, so growth left by an earlier inside position comes off
    // before the bubble's rectangle is read below.
    if (p >= 2 && bubbleView) {
        undoGrowth(bubbleView);
        // The text goes back with the bubble, or it would stick out of it.
        restoreTextOrigin(firstTextChild(bubbleSuperview));
    }
    UIView* textView = p <= 1 ? firstTextChild(bubbleSuperview) : nullptr;
    // A label left in another container by an earlier position goes, so
    // that a cell never shows two.
    removeLabelsOutside(cellView, container);
    Strong<UILabel> label = LSEnsureMessageTimeLabel(container);
    if (label->superview() != container) container->addSubview(label.get());

    // Look.
    const CGFloat size = std::clamp<NSInteger>(settings->msgTimeFontSize(), 4, 16);
    const NSInteger weight = std::clamp<NSInteger>(settings->msgTimeFontWeight(), 0, 3);
    // The last two entries are equal: weight 3 gets its extra thickness from the stroke set below.
    static constexpr UIFontWeight kWeights[] = {UIFontWeightRegular, UIFontWeightMedium, UIFontWeightSemibold, UIFontWeightSemibold};
    Strong<UIFont> font = UIFont::systemFontOfSize(size, kWeights[weight]);
    Strong<NSString> hex = settings->msgTimeColorHex();
    Strong<UIColor> colour = hex && hex->length() > 0 ? LSColorFromHex(hex) : nullptr;
    if (!colour) colour = Strong<UIColor>(UIColor::systemGrayColor());
    colour = colour->colorWithAlphaComponent(CGFloat(std::clamp<NSInteger>(settings->msgTimeAlpha(), 0, 100)) / 100);
    if (weight >= 3) {
        Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
        attributes->setObject(font.get(), NSStr(NSFontAttributeName));
        attributes->setObject(colour.get(), NSStr(NSForegroundColorAttributeName));
        attributes->setObject(colour.get(), NSStr(NSStrokeColorAttributeName));
        // A negative stroke width strokes and fills the glyphs, where a positive one would leave
        // outlines. It is a percentage of the font size: size 10 gives -2.5, size 16 gives -3.52.
        attributes->setObject(NSNumber::numberWithDouble(-std::max(0.22 * size, 2.5)), NSStr(NSStrokeWidthAttributeName));
        label->setAttributedText(NSAttributedString::make(text, attributes.get()));
    } else {
        label->setFont(font.get());
        label->setText(text);
    }
    label->setTextColor(colour.get());
    // The colour is left out because it does not change the size.
    const std::string measureKey = text + '\n' + std::to_string(size) + '\n' + std::to_string(weight);
    CGSize measured;
    if (const CGSize* kept = keptValue(measuredSizes(), measureKey)) {
        measured = *kept;
    } else {
        Strong<NSMutableDictionary> measureWith = NSMutableDictionary::dictionary();
        measureWith->setObject(font.get(), NSStr(NSFontAttributeName));
        measured = NSStringSizeWithAttributes(text, measureWith.get());
        keepValue(measuredSizes(), measureKey, measured);
    }
    // Rounding up and the spare points keep the text from being cut off: a measured width of 27.3
    // gives 32.
    CGFloat labelW = std::ceil(measured.width) + 4;
    const CGFloat labelH = std::ceil(measured.height) + 2;

    // One line of text or more.
    bool multiLine = false;
    if (textView && p <= 1) {
        if (textView->frame().size.height > 5) {
            // Used when the text view is not a label with a usable font; text then counts as
            // several lines above 45 points. With a line height of 20 the limit is 30, so 22 is
            // one line and 42 is two.
            CGFloat line = 30;
            if (auto* asLabel = objc::as<UILabel>(textView)) {
                if (UIFont* f = asLabel->font(); f && f->lineHeight() >= 1) line = f->lineHeight();
            }
            multiLine = textView->frame().size.height > 1.5 * line;
        } else if (bubbleView) {
            // A text view that is not laid out yet has no useful height, so the bubble's height
            // decides.
            multiLine = bubbleView->frame().size.height > 50;
        }
    }

    // Side.
    const CGFloat cellW = cellView->bounds().size.width;
    bool right = false, haveRect = false;
    CGRect bubbleRect = CGRectZero;
    if (bubbleView && bubbleSuperview) {
        // The frame is in the holder's coordinates and the cell's are needed. For positions inside
        // the bubble the rectangle may still hold old growth, but there it only decides the side.
        bubbleRect = bubbleSuperview->convertRectToView(bubbleView->frame(), cellView);
        haveRect = true;
    }
    // The bubble's place is the first choice, then the message's own answer, then the avatar. A
    // cell up to 1 point wide is not laid out, so positions say nothing about the side.
    if (haveRect && cellW > 1) right = midX(bubbleRect) > cellW / 2;
    else if (message && objc::respondsToSelector(message, SEL_("isSender"))) right = objc::send<bool>(message, SEL_("isSender"));
    else if (avatarView && cellW > 1) right = midX(avatarView->frame()) > cellW / 2;

    NSInteger q = std::clamp<NSInteger>(p, 0, 6);
    // The setting describes messages on the right; on the left the ends swap, 0 with 1 and 5 with
    // 6 (11 - 5 = 6). Inside stays inside, so the container chosen from p still fits.
    if (settings->msgTimeMirrorEnabled() && !right) {
        if (q == 0 || q == 1) q = 1 - q;
        else if (q == 5 || q == 6) q = 11 - q;
    }
    const CGFloat gap = std::min<NSInteger>(settings->msgTimeGap(), 20);
    // True when the label goes to the bubble's outer end, the edge that stays fixed while the
    // bubble grows towards the middle. The text must then move to free that end.
    const bool anchored = (q == 1 && right) || (q == 0 && !right);

    // Points between the label and the bubble's edge at its end.
    CGFloat endInset = 2;
    if (q <= 1 && bubbleView) {
        // Only a single line needs the bubble widened. With several lines, or in a grouped
        // section, the label sits at the bottom.
        if (bubbleSuperview && textView && !multiLine && !grouped) {
            const double oldGrowth = doubleMark(bubbleView, LSKeyTimeWidthGrowth);
            const bool oldShift = boolMark(bubbleView, LSKeyTimeShiftLeft);
            if (!hasMark(textView, LSKeyTextOriginX)) {
                const CGRect t = textView->frame();
                CGRect b = bubbleView->frame();
                // The bubble may still carry growth from an earlier pass; it is taken out so that
                // the pads belong to the original bubble.
                if (oldGrowth > 0.5) {
                    if (oldShift) b.origin.x += oldGrowth;
                    b.size.width -= oldGrowth;
                }
                setDoubleMark(textView, LSKeyTextOriginX, t.origin.x);
                setDoubleMark(textView, LSKeyTextOriginWidth, t.size.width);
                setDoubleMark(bubbleView, LSKeyBubbleLeftPad, std::max<CGFloat>(t.origin.x - b.origin.x, 0));
                setDoubleMark(bubbleView, LSKeyBubbleRightPad, std::max<CGFloat>(maxX(b) - maxX(t), 0));
            }
            double pad = doubleMark(bubbleView, q == 0 ? LSKeyBubbleLeftPad : LSKeyBubbleRightPad);
            // The end nearest the avatar carries the bubble's tail, which is
            // what makes its pad wider than the other one: the label keeps
            // clear of it, so only the other end's pad counts as room.
            if (anchored) {
                const double other = doubleMark(bubbleView, q == 0 ? LSKeyBubbleRightPad : LSKeyBubbleLeftPad);
                // With a right pad of 20 and a left one of 10, the tail is 10: pad drops to 10 and
                // endInset rises from 2 to 12.
                const double tail = std::max(pad - other, 0.0);
                pad -= tail;
                endInset += CGFloat(tail);
            }
            // The free pad is used before the bubble grows: a label of 40 with a gap of 4 and a
            // pad of 10 needs 40 + 4 + 2 - 10 = 36.
            double growth = labelW + gap + 2 - pad;
            // A pad wider than the label would give a growth that the 0.5 limit reads as none, so
            // the label's width is used instead.
            if (growth < 1) growth = labelW + 2;
            setBoolMark(bubbleView, LSKeyTimeShiftLeft, right);
            // Differences up to 1 point are ignored, so that small changes in the text's width do
            // not move the bubble on every pass.
            const bool same = oldGrowth > 0.5 && std::abs(oldGrowth - growth) <= 1 && oldShift == right;
            if (!same) {
                if (oldGrowth > 0.5) {
                    // The old growth comes off with the old shift.
                    setBoolMark(bubbleView, LSKeyTimeShiftLeft, oldShift);
                    undoGrowth(bubbleView);
                    setBoolMark(bubbleView, LSKeyTimeShiftLeft, right);
                }
                setDoubleMark(bubbleView, LSKeyTimeWidthGrowth, growth);
                // The frame has no growth at this point, and setting it again lets the bubble's
                // frame hook add the new one. The growth and shift marks must therefore be written
                // first.
                bubbleView->setFrame(bubbleView->frame());
            }
            // Read back from the mark, because a growth kept as the same may differ from the one
            // just computed, and the text must follow what the bubble really has.
            const double applied = doubleMark(bubbleView, LSKeyTimeWidthGrowth);
            const double originX = doubleMark(textView, LSKeyTextOriginX);
            // On the right, a text at x 210 moves to 174 with a growth of 36. If the label is at
            // the inner end, the growth itself makes the room and the text stays.
            const double x = anchored ? (right ? originX - applied : originX + applied) : originX;
            CGRect t = textView->frame();
            if (std::abs(t.origin.x - x) > 0.5) {
                t.origin.x = x;
                textView->setFrame(t);
            }
        } else {
            // Also reached when a bubble that was widened now holds several lines or belongs to a
            // group; both changes are undone together.
            undoGrowth(bubbleView);
            restoreTextOrigin(textView);
        }
    }

    // Frame.
    CGRect frame = CGRectMake(0, 0, labelW, labelH);
    NSTextAlignment alignment = NSTextAlignmentCenter;
    // Must be read after the growth step, as the label is placed within the widened bubble.
    const CGRect bubbleBounds = bubbleView ? bubbleView->bounds() : CGRectZero;
    switch (q) {
    case 0:
    case 1:
        if (bubbleView) {
            // In the example the right end gives 136 - 40 - 12 = 84. In the holder the label
            // starts at 164 + 84 = 248, exactly the gap of 4 after the text's end at 244.
            frame.origin.x = q == 0 ? endInset : bubbleBounds.size.width - labelW - endInset;
            // One line is centred: a bubble of 40 and a label of 16 give y 12. Otherwise the label
            // ends 2 points above the bottom edge.
            frame.origin.y = multiLine || grouped ? bubbleBounds.size.height - labelH - 2 : (bubbleBounds.size.height - labelH) / 2;
            alignment = q == 0 ? NSTextAlignmentLeft : NSTextAlignmentRight;
        }
        break;
    case 2:
    case 5:
    case 6:
        if (haveRect) {
            // For a bubble at x 60 and 120 wide and a label of 40, x is 100 centred, 60 at the
            // left and 140 at the right.
            frame.origin.x = q == 2 ? bubbleRect.origin.x + (bubbleRect.size.width - labelW) / 2
                             : q == 5 ? bubbleRect.origin.x
                                      : maxX(bubbleRect) - labelW;
            frame.origin.y = maxY(bubbleRect) + 2;
            alignment = q == 2 ? NSTextAlignmentCenter : q == 5 ? NSTextAlignmentLeft : NSTextAlignmentRight;
        }
        break;
    default: {
        if (nameLabel && visibleWider(nameLabel, 5) && nameLabel->superview()) {
            const CGRect n = nameLabel->superview()->convertRectToView(nameLabel->frame(), cellView);
            frame.origin.x = n.origin.x;
            frame.origin.y = q == 3 ? n.origin.y - labelH - 2 : maxY(n) + 2;
            alignment = NSTextAlignmentLeft;
        } else if (avatarView && !avatarView->isHidden() && avatarView->superview() && avatarView->frame().size.width > 10 &&
                   avatarView->frame().size.height > 10) {
            const CGRect a = avatarView->superview()->convertRectToView(avatarView->frame(), cellView);
            // The wider frame keeps its avatar-side edge in place, and the alignment set below
            // holds the text against that edge.
            labelW = std::max<CGFloat>(labelW, 80);
            frame.size.width = labelW;
            // Stands for the height of the name line beside the avatar: without a size change, 14
            // * 1.2 rounds up to 17.
            const CGFloat lineH = std::ceil(1.2 * std::clamp<CGFloat>(14 + settings->flatNameFontSizeDelta(), 8, 30));
            // Centres that line on the avatar: at y 10 and 40 high, nameTop is 21.5. A label 16
            // high then goes to 3.5 above the name or 40.5 below it, before the offsets.
            const CGFloat nameTop = a.origin.y + (a.size.height - lineH) / 2 + settings->flatNameOffsetY();
            if (right) {
                frame.origin.x = a.origin.x - labelW - 8 - settings->flatNameOffsetX();
                alignment = NSTextAlignmentRight;
            } else {
                frame.origin.x = maxX(a) + 8 + settings->flatNameOffsetX();
                alignment = NSTextAlignmentLeft;
            }
            frame.origin.y = q == 3 ? nameTop - labelH - 2 : nameTop + lineH + 2;
        } else if (haveRect && bubbleView->frame().size.width > 10) {
            frame.origin.x = bubbleRect.origin.x + (bubbleRect.size.width - labelW) / 2;
            frame.origin.y = q == 3 ? bubbleRect.origin.y - labelH - 2 : maxY(bubbleRect) + 2;
            alignment = NSTextAlignmentCenter;
        } else {
            return;
        }
        // A positive offset moves the label towards the middle of the cell on both sides. These
        // offsets apply only to the positions beside the name.
        frame.origin.x += right ? -settings->msgTimeOffsetX() : settings->msgTimeOffsetX();
        frame.origin.y += settings->msgTimeOffsetY();
        break;
    }
    }
    label->setTextAlignment(alignment);
    label->setFrame(frame);
    // An existing label keeps its place in the subview order, so views added after it could cover
    // it.
    container->bringSubviewToFront(label.get());
}
