/*
 * Builds and runs the chat screen, and gives the functions that open it from a navigation
 * controller or as one of the runner's screens. Static functions in the Impl structs do the work;
 * the class setup blocks bind them to Objective-C selectors, so the toolkit reaches them by
 * message. A controller gets its contact first, Chat_build then makes the views and the node list
 * when the view loads, and Chat_layout places them on later layout passes. The table's callbacks
 * read that list through nodeAt and messageAt, where the section number is the node's index.
 */
#include "host/chat/ChatControllers.h"

#include "host/Host.h"
#include "host/assets/HostAssets.h"
#include "host/data/HostData.h"
#include "host/services/HostServices.h"
#include "host/services/MMChatBackgroundMgr.h"
#include "host/services/WCSVGImage.h"

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UITabBarController.h"

#include <algorithm>

using host::afterSuper;
using host::afterSuperBool;
using host::afterSuperTraits;
using host::override_;

namespace {

CGFloat viewWidth(UIViewController* vc) { return vc->view()->bounds().size.width; }

/// The chat's wallpaper view from the background manager.
Strong<UIView> HostChatBackgroundView(const std::string& userName) {
    // Without a background manager a plain empty view stands in, so the callers can add the result
    // to the page and set its frame without a case of their own.
    auto* mgr = MMServiceCenter::defaultCenter()->service<MMChatBackgroundMgr>();
    return mgr ? mgr->chatBackgroundViewForUser(userName) : UIView::make();
}

} // namespace

// --- the chat screen

namespace {

/// The node of a section: a message or a time line.
NSObject* nodeAt(WCChatContentViewController* self, NSInteger section) {
    // A missing list, a negative section or one past the end answers null, and the callers rely on
    // this instead of checking the range themselves.
    NSMutableArray* list = self->messageNodes();
    return list && section >= 0 && NSUInteger(section) < list->count() ? list->objectAtIndex(NSUInteger(section)) : nullptr;
}
WCMessageWrap* messageAt(WCChatContentViewController* self, NSInteger section) {
    // The cast turns a time node, like an invalid section, into null. Callers therefore read null
    // as "no message in this section".
    return dynamic_cast<WCMessageWrap*>(nodeAt(self, section));
}

/// The chat's title: the contact's name, a group's with its member count.
std::string chatTitle(WCContact* contact) {
    std::string title = HostText(contact->displayName());
    if (contact->isChatroom()) {
        const std::string members = HostText(contact->m_nsChatRoomMemList);
        // Entries are separated by semicolons, so there is one more entry than there are
        // separators: "a;b;c" has two and gives "(3)". An empty list is handled apart, as it would
        // otherwise count as one member.
        const size_t count = members.empty() ? 0 : size_t(std::count(members.begin(), members.end(), ';')) + 1;
        if (count > 0) title += "(" + std::to_string(count) + ")";
    }
    return title;
}

/// The bottom of the content: the last message sits just above the input bar.
void scrollToBottom(UITableView* table) {
    if (!table) return;
    const UIEdgeInsets inset = table->adjustedContentInset();
    const CGFloat visible = table->bounds().size.height - inset.bottom;
    // The offset that puts the end of the content at the lower edge of the visible part. With a
    // table 700 high, insets of 88 and 8 and content of 2000, visible is 692 and y is 1308.
    // Content of 300 would give -392; the lower limit of -88 keeps such a short chat at its top
    // instead of pushing it down.
    const CGFloat y = std::max<CGFloat>(-inset.top, table->contentSize().height - visible);
    table->setContentOffset(CGPointMake(0, y));
}

} // namespace

// The transition argument is not looked at: the answer is the same constant for whichever
// transition asks.
static double PopTransition_duration(MMChatPopTransition*, SEL, NSObject*) { return kChatPopTransitionDuration; }
OBJC_CLASS_IMPL(MMChatPopTransition, NSObject) { HostAddMethod(cls, "transitionDuration:", &PopTransition_duration); }

// The controller class names this struct as a friend, which is what lets these static functions
// use its private fields.
struct WCChatContentViewControllerImpl {
    static void WCChatContentViewController_setupClass(Class cls);

// The bar's "…" opens the chat's information page.
static void Chat_onMore(WCChatContentViewController* self, SEL, NSObject*) {
    // The page's class is looked up by name at run time, so this code needs no header for it. If
    // no such class is registered, or the chat is not inside a navigation controller, the tap does
    // nothing.
    Class info = objc::objc_getClass("MMChatSideTableViewController");
    UINavigationController* nav = self->navigationController();
    if (!info || !nav) return;
    Strong<UIViewController> page = UIViewController::createOfClass(info);
    nav->pushViewController(page.get(), true);
}

// Runs once the superclass has finished viewDidLoad. The contact must be set by then, since the
// title, the messages and the group strip are filled in here. The order of the addSubview calls
// decides what lies over what; the frames are provisional, as Chat_layout sets them again from the
// real bounds and safe area.
static void Chat_build(WCChatContentViewController* self) {
    UIView* root = self->view();
    const CGRect b = root->bounds();
    self->setHidesBottomBarWhenPushed(true);
    const std::string user = self->m_contact ? HostText(self->m_contact->userName()) : std::string();
    Strong<UIView> bg = HostChatBackgroundView(user);
    self->m_backgroundView = bg;
    root->addSubview(bg.get());
    // The header bar lies under the navigation bar, from the top edge.
    self->m_headerBar = UIView::make<MMMsgContentNavBarView>(CGRectMake(0, 0, b.size.width, 91));
    root->addSubview(self->m_headerBar.get());
    self->m_headerBar->setBackgroundColor(UIColor::clearColor());
    self->installTable(MMChatMessageTableView::class_(), UITableViewStylePlain);
    self->tableView()->setBackgroundColor(UIColor::clearColor());
    self->tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    self->tableView()->setClipsToBounds(true);
    // Lifts the table over the wallpaper and the header bar. The input bar and the group strip are
    // added after this and so end up above the table.
    root->bringSubviewToFront(self->tableView());
    self->m_inputToolView = UIView::make<MMChatInputToolView>(CGRectMake(0, b.size.height - kChatToolBarHeight - 34, b.size.width, kChatToolBarHeight + 34));
    root->addSubview(self->m_inputToolView.get());
    if (self->m_contact) {
        const std::string title = chatTitle(self->m_contact.get());
        self->setTitle(title);
        self->m_headerBar->titleLabel()->setText(title);
        // Time lines are rows of their own between the messages.
        Strong<NSArray> messages = HostMessageMgr()->messagesForChat(user);
        // The table takes its section count, row heights and cells from this one list, so a change
        // to it must be followed by a reload of the table.
        self->m_arrMessageNodeData = HostChatNodes(messages.get());
        // Group chats keep their pinned message in the strip under the bar.
        if (self->m_contact->isChatroom()) {
            // For a one-to-one chat m_topTips stays null, and Chat_layout takes that null as the
            // sign to let the table start at the top edge.
            self->m_topTips = UIView::make<MMChatTopTipsContainerView>(CGRectMake(0, 91, b.size.width, kChatTopTipsHeight));
            root->addSubview(self->m_topTips.get());
        }
    }
    // Without a contact the list is empty rather than null, so the table simply shows no sections.
    if (!self->m_arrMessageNodeData) self->m_arrMessageNodeData = NSMutableArray::array();
    Strong<UIBarButtonItem> more = UIBarButtonItem::initWithImage(
        WCSVGImage::imageNamed("icons_outlined_more", CGSizeMake(24, 24), HostColor("FG_0")), UIBarButtonItemStylePlain, self,
        SEL_("onMoreButtonClicked:"));
    self->navigationItem()->setRightBarButtonItem(more.get());
}
// Can run many times, for instance on rotation or when the input bar changes height, so it works
// from the current bounds and creates nothing. Views that may not exist are tested first. The
// bringSubviewToFront calls matter in their order: the header may be lifted over the table, and
// the tip is lifted last so that it stays on top.
static void Chat_layout(WCChatContentViewController* self) {
    UIView* root = self->view();
    const CGRect b = root->bounds();
    const UIEdgeInsets safe = root->safeAreaInsets();
    // The bar says how high it wants to be, given the bottom safe area. The same number places the
    // bar and shortens the table, which keeps the two edge to edge.
    const CGFloat barH = self->m_inputToolView ? self->m_inputToolView->preferredHeight(safe.bottom) : 0;
    if (self->m_backgroundView) self->m_backgroundView->setFrame(b);
    if (self->m_headerBar) {
        // The bar's backdrop shows only where the page runs under a
        // translucent navigation bar; the title is the navigation bar's.
        self->m_headerBar->setFrame(CGRectMake(0, 0, b.size.width, std::max<CGFloat>(64, safe.top)));
        self->m_headerBar->backgroundImageView()->setHidden(safe.top < 1);
        self->m_headerBar->titleLabel()->setHidden(true);
        // Under a translucent bar the header is the bar's backdrop: the
        // messages scroll beneath it.
        if (safe.top >= 1) root->bringSubviewToFront(self->m_headerBar.get());
    }
    const CGFloat tipsH = self->m_topTips ? kChatTopTipsHeight : 0;
    if (self->m_topTips) self->m_topTips->setFrame(CGRectMake(0, safe.top, b.size.width, tipsH));
    if (self->m_inputToolView) self->m_inputToolView->setFrame(CGRectMake(0, b.size.height - barH, b.size.width, barH));
    if (self->tableView()) {
        UITableView* table = self->tableView();
        // Despite its name this is the table's height, not its lower edge. It has to be read
        // before setFrame, because the comparison with the new height below is how a bar that grew
        // or shrank is noticed.
        const CGFloat oldBottom = table->frame().size.height;
        // With a pinned tip the messages start below it, so that the tip
        // never covers the first visible message; without one they run
        // under the translucent bars.
        const CGFloat top = self->m_topTips ? safe.top + tipsH : 0;
        // With a page 844 high, an input bar of 90, a safe top of 88 and a strip of, say, 40, the
        // table starts at 128 and is 626 high. Without the strip it starts at 0 and is 754 high.
        table->setFrame(CGRectMake(0, top, b.size.width, b.size.height - barH - top));
        // The 8 points below the last row keep it off the input bar. scrollToBottom takes them
        // into account through the adjusted inset, so the inset has to be set before it is called.
        table->setContentInset(UIEdgeInsets{0, 0, 8, 0});
        // Opening the chat, or the panel pushing the bar up, keeps the newest
        // message in sight.
        if (!self->m_didScrollToBottom || std::abs(oldBottom - table->frame().size.height) > 0.5) {
            // The scroll offset is worked out from contentSize, so the table must first lay itself
            // out for its new frame; otherwise the old size would be used.
            table->layoutIfNeeded();
            scrollToBottom(table);
            // While the table has no content the flag stays false, so a later layout pass tries
            // the first scroll again.
            self->m_didScrollToBottom = table->contentSize().height > 0;
        }
    }
    if (self->m_tipsBarView) {
        // Sits flush with the right edge, 12 points under the strip or, without one, under the
        // safe top: on a page 390 wide it starts at x = 254. This replaces the frame the tip was
        // created with.
        self->m_tipsBarView->setFrame(CGRectMake(b.size.width - 136, safe.top + tipsH + 12, 136, 36));
        root->bringSubviewToFront(self->m_tipsBarView.get());
    }
}
// The class's contact() sends this selector instead of reading the field, so it depends on the
// "GetContact" registration below.
static WCContact* Chat_GetContact(WCChatContentViewController* self, SEL) { return self->m_contact.get(); }
static NSInteger Chat_numberOfSections(WCChatContentViewController* self, SEL, UITableView*) {
    return self->m_arrMessageNodeData ? NSInteger(self->m_arrMessageNodeData->count()) : 0;
}
static NSInteger Chat_numberOfRows(WCChatContentViewController* self, SEL, UITableView*, NSInteger section) {
    // A section holds exactly one row, its node. The node's place is therefore given by
    // path.section() throughout, and the row number is not used.
    return nodeAt(self, section) ? 1 : 0;
}
static CGFloat Chat_heightForRow(WCChatContentViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    // The height depends on the width, because text wraps, so the table's own current width is
    // passed.
    return HostChatNodeHeight(nodeAt(self, path->section()), table->bounds().size.width);
}
static UITableView* Chat_tableView(WCChatContentViewController* self, SEL) { return self->tableView(); }
static Strong<UITableViewCell> Chat_cellForRow(WCChatContentViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    if (auto* time = dynamic_cast<MMChatTimeNode*>(nodeAt(self, path->section()))) {
        // Time lines and messages have separate reuse identifiers. A recycled row is then of the
        // class that its setter needs; with a shared identifier a time line could be handed a
        // message cell.
        Strong<UITableViewCell> row = table->dequeueReusableCellWithIdentifier("ChatTimeCell");
        if (!row) row = UITableViewCell::makeOfClass(ChatTimeTableViewCell::class_(), UITableViewCellStyleDefault, "ChatTimeCell");
        if (auto* c = objc::as<ChatTimeTableViewCell>(row.get())) c->setTimeNode(time);
        return row;
    }
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WCMessageCell");
    if (!cell) cell = UITableViewCell::makeOfClass(WCMessageTableViewCell::class_(), UITableViewCellStyleDefault, "WCMessageCell");
    // A reused cell still holds the message it showed before, so the message is set on new and
    // recycled cells alike.
    if (auto* c = objc::as<WCMessageTableViewCell>(cell.get())) c->setMessage(messageAt(self, path->section()));
    return cell;
}
static CGFloat Chat_heightForHeader(WCChatContentViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Chat_viewForHeader(WCChatContentViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
// Tapping a red packet lays its cover over the whole screen; a tap on the
// cover closes it.
static void Chat_didSelect(WCChatContentViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    // Comes before the checks so that no row stays highlighted, whether or not the tap opens
    // anything.
    table->deselectRowAtIndexPath(path, false);
    WCMessageWrap* m = messageAt(self, path->section());
    // Time lines give a null message and stop here, as do messages of other kinds. An open cover
    // also ends the call, so a second tap cannot stack another cover on the first.
    if (!m || m->m_uiAppMsgKind != WCAppMessageRedEnvelope || self->m_redEnvelopeCover) return;
    // The window is preferred because the cover must also lie over the navigation bar, which is
    // outside this page's view. The page's own view serves when it is not in a window.
    UIView* over = self->view()->window() ? static_cast<UIView*>(self->view()->window()) : self->view();
    Strong<WCRedEnvelopesCoverView> cover = UIView::make<WCRedEnvelopesCoverView>(over->bounds());
    cover->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    WCContact* writer = m->m_oSenderContact.get();
    // A message without a sender contact is worded as the user's own: the line then begins with
    // "我" ("me") instead of a name.
    cover->senderLabel()->setText((writer ? HostText(writer->displayName()) : std::string("我")) + "发出的红包");
    if (!HostIsEmpty(m->m_nsContent)) cover->greetingLabel()->setText(m->m_nsContent.get());
    cover->addGestureRecognizer(UITapGestureRecognizer::initWithTarget(self, SEL_("onRedEnvelopeCoverTapped:")));
    over->addSubview(cover.get());
    // The reference both marks a cover as open and is the means to remove it. As a subview of the
    // window the cover would not go away with the page, which is why leaving the chat also calls
    // Chat_closeCover.
    self->m_redEnvelopeCover = cover;
}
// Serves the tap on the cover and the page's disappearance, and uses neither the selector nor the
// sender, so null is fine for both. A call with no open cover does nothing. Clearing the field is
// what allows the next red packet to open.
static void Chat_closeCover(WCChatContentViewController* self, SEL, NSObject*) {
    if (!self->m_redEnvelopeCover) return;
    self->m_redEnvelopeCover->removeFromSuperview();
    self->m_redEnvelopeCover = nullptr;
}
// Leaving the chat closes an open cover.
static void Chat_disappearing(WCChatContentViewController* self, bool) { Chat_closeCover(self, nullptr, nullptr); }
static Strong<NSObject> Chat_animationController(WCChatContentViewController*, SEL, NSObject*, NSInteger operation,
                                                 UIViewController*, UIViewController*) {
    // Pushes use the system animation; leaving the chat uses the host's own.
    if (operation != UINavigationControllerOperationPop) return nullptr;
    return objc::make<MMChatPopTransition>();
}
static void Chat_reloadBackgroundView(WCChatContentViewController* self, SEL) {
    Strong<UIView> fresh = HostChatBackgroundView(self->m_contact ? HostText(self->m_contact->userName()) : std::string());
    if (self->m_backgroundView) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = fresh;
    // Index 0 puts the new wallpaper behind the other views; addSubview would lay it over the
    // messages. The frame is set right here, without waiting for Chat_layout.
    self->view()->insertSubview(fresh.get(), 0);
    fresh->setFrame(self->view()->bounds());
}
static void Chat_showReceiveMsgTips(WCChatContentViewController* self, SEL) {
    self->m_showsReceiveTips = true;
    // The tip is created the first time it is wanted and reused later. Its first position is a
    // rough one; the setNeedsLayout below has Chat_layout put it in its proper place.
    if (!self->m_tipsBarView) {
        self->m_tipsBarView = UIView::make<MMChattipsBarView>(CGRectMake(viewWidth(self) - 136, 150, 136, 36));
        self->view()->addSubview(self->m_tipsBarView.get());
    }
    // The field is typed as a plain view, hence the cast to reach the label. The number shown is
    // at least 1: an unread count of 7 gives "7条新消息", and a call made with a count of 0 gives
    // "1条新消息".
    if (auto* tips = objc::as<MMChattipsBarView>(self->m_tipsBarView.get()))
        tips->textLabel()->setText(std::to_string(std::max<NSUInteger>(1, self->m_unreadOnOpen)) + "条新消息");
    self->m_tipsBarView->setHidden(false);
    self->view()->setNeedsLayout();
}
static void Chat_traits(WCChatContentViewController* self, UITraitCollection* previous) {
    // A trait change that leaves the light or dark style as it was does not reload the table. When
    // the style does change, the reload sets up the visible rows afresh so that they can take the
    // new colours.
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle() && self->tableView())
        self->tableView()->reloadData();
}
static void Chat_appeared(WCChatContentViewController* self, bool) {
    if (!self->m_contact) return;
    // Many unread messages: the tip offers to jump to the first of them.
    MMSessionMgr* sessions = HostSessionMgr();
    MMSessionInfo* session = sessions ? sessions->sessionByUserName(HostText(self->m_contact->userName())) : nullptr;
    // The count has to be copied before clearUnread below, since both the threshold test and the
    // tip's text use it. With the threshold at 5, four unread messages show no tip and five do.
    // This runs at each appearance, also on coming back from a page pushed over the chat, and then
    // replaces the earlier count.
    self->m_unreadOnOpen = session ? session->m_uUnReadCount : 0;
    if (self->m_unreadOnOpen >= kChatReceiveTipsThreshold) objc::send<void>(self, SEL_("showReceiveMsgTips"));
    if (sessions) sessions->clearUnread(HostText(self->m_contact->userName()));
}
};

// Ties the functions above to the selectors the toolkit sends. A new handler has no effect as a
// message until it is registered here, and the selector's spelling, colons included, must match
// what the sender uses.
OBJC_CLASS_IMPL_WITH(WCChatContentViewController, MMUIBaseViewController, WCChatContentViewControllerImpl) {
    HostAddMethod(cls, "mmNavigationController:animationControllerForOperation:fromViewController:toViewController:",
                  &Chat_animationController);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCChatContentViewController>);
    override_(cls, "viewDidLoad", &afterSuper<WCChatContentViewController, &Chat_build>);
    HostAddMethod(cls, "reloadBackgroundView", &Chat_reloadBackgroundView);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCChatContentViewController, &Chat_appeared>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCChatContentViewController, &Chat_layout>);
    HostAddMethod(cls, "showReceiveMsgTips", &Chat_showReceiveMsgTips);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCChatContentViewController, &Chat_traits>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCChatContentViewController, &Chat_disappearing>);
    override_(cls, "numberOfSectionsInTableView:", &Chat_numberOfSections);
    override_(cls, "tableView:numberOfRowsInSection:", &Chat_numberOfRows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Chat_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Chat_cellForRow);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Chat_didSelect);
    HostAddMethod(cls, "onRedEnvelopeCoverTapped:", &Chat_closeCover);
    override_(cls, "tableView:heightForHeaderInSection:", &Chat_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Chat_viewForHeader);
    HostAddMethod(cls, "GetContact", &Chat_GetContact);
    HostAddMethod(cls, "tableView", &Chat_tableView);
    HostAddMethod(cls, "onMoreButtonClicked:", &Chat_onMore);
    objc::class_addIvar(cls, "m_contact", &WCChatContentViewController::m_contact);
    objc::class_addIvar(cls, "m_arrMessageNodeData", &WCChatContentViewController::m_arrMessageNodeData);
    objc::class_addIvar(cls, "m_backgroundView", &WCChatContentViewController::m_backgroundView);
    // The registered name is what a lookup by name sees, and it need not equal the C++ field's:
    // this one and "m_topTipsView" differ. Renaming a field must leave these strings alone.
    objc::class_addIvar(cls, "_inputToolView", &WCChatContentViewController::m_inputToolView);
    WCChatContentViewController::addTableViewIvar(cls, "m_messageTableView");
    objc::class_addIvar(cls, "m_headerBar", &WCChatContentViewController::m_headerBar);
    objc::class_addIvar(cls, "m_topTipsView", &WCChatContentViewController::m_topTips);
    objc::class_addIvar(cls, "m_tipsBarView", &WCChatContentViewController::m_tipsBarView);
}

Strong<WCChatContentViewController> WCChatContentViewController::makeForUser(NSStringArg userName) {
    Strong<WCChatContentViewController> vc = UIViewController::create<WCChatContentViewController>();
    MMContactMgr* contacts = HostContactMgr();
    // Set here, ahead of the view's loading, because Chat_build reads it. For an unknown name the
    // controller is still returned, with a null contact; HostOpenChat tests for that.
    vc->m_contact = contacts ? contacts->contactByName(userName) : nullptr;
    return vc;
}

// --- the new-messages tip

struct MMChattipsBarViewImpl {
    static void MMChattipsBarView_setupClass(Class cls);

// The superclass initialiser runs first, so the view is set up before its colour, layer and
// subviews are touched. The label must be made here: TipsBar_layout uses it without a null check.
static Strong<UIView> TipsBar_init(MMChattipsBarView* self, SEL cmd, CGRect frame) {
    objc::sendSuper<Strong<UIView>>(self, MMChattipsBarView::class_(), cmd, frame);
    self->setBackgroundColor(HostColor("BG_2"));
    // Just under half of the 36 points of height that the chat screen gives the tip, which makes
    // its ends nearly round.
    self->layer()->setCornerRadius(17);
    self->m_textLabel = host::label(14, HostColor("Brand"));
    // Stands until Chat_showReceiveMsgTips puts in the real count.
    self->m_textLabel->setText("3 条新消息");
    self->m_textLabel->setTextAlignment(NSTextAlignmentCenter);
    self->addSubview(self->m_textLabel.get());
    return Strong<UIView>(self);
}
static void TipsBar_layout(MMChattipsBarView* self) { self->m_textLabel->setFrame(self->bounds()); }
};

OBJC_CLASS_IMPL_WITH(MMChattipsBarView, UIView, MMChattipsBarViewImpl) {
    override_(cls, "initWithFrame:", &TipsBar_init);
    override_(cls, "layoutSubviews", &afterSuper<MMChattipsBarView, &TipsBar_layout>);
}


Strong<WCChatContentViewController> HostOpenChat(UINavigationController* nav, NSStringArg userName, bool animated) {
    if (!nav || userName.isNil()) return nullptr;
    Strong<WCChatContentViewController> chat = WCChatContentViewController::makeForUser(userName);
    // Tested before the push, so an unknown user name leaves the navigation stack as it was and
    // the caller gets null.
    if (!chat->contact()) return nullptr;
    nav->pushViewController(chat.get(), animated);
    return chat;
}

namespace {

// The shared path of the runner's screens. It answers false with a reason when the tab or the
// contact is missing; error may be null if the caller does not want the text. The chat is pushed
// on top of whatever the tab's stack already holds.
bool showChat(UITabBarController* tabBar, const std::string& userName, std::string* error) {
    // The chat draws from the colour table and the image catalogue; loading
    // them again keeps what is already there.
    HostLoadModel();
    // Must come before the next line, which asks for the selected tab's controller.
    tabBar->setSelectedIndex(0);
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    if (!nav) {
        if (error) *error = "the Chats tab has no navigation controller";
        return false;
    }
    // Without animation, so that one idle turn finishes the push.
    if (!HostOpenChat(nav, userName, false)) {
        if (error) *error = "the data set has no contact " + userName;
        return false;
    }
    return true;
}

} // namespace

bool HostShowChatScreen(UITabBarController* tabBar, std::string* error) {
    return showChat(tabBar, HostDefaultDataSet().busyChat, error);
}

bool HostTapRedPacket(WCChatContentViewController* chat) {
    if (!chat || !chat->tableView() || !chat->messageNodes()) return false;
    // The index runs over the nodes and so is also the table section. Time nodes fail the cast and
    // are skipped, and the search ends at the first red packet.
    for (NSUInteger s = 0; s < chat->messageNodes()->count(); ++s) {
        auto* m = dynamic_cast<WCMessageWrap*>(chat->messageNodes()->objectAtIndex(s));
        if (!m || m->m_uiAppMsgKind != WCAppMessageRedEnvelope) continue;
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(0, NSInteger(s));
        // Sent as the table's own selection message, so the tap takes the same way as a finger's,
        // through Chat_didSelect. The result is also true if a cover was already up, because that
        // handler leaves it in place.
        objc::send<void>(chat, SEL_("tableView:didSelectRowAtIndexPath:"), chat->tableView(), path.get());
        return chat->redEnvelopeCover() != nullptr;
    }
    return false;
}

bool HostShowPrivateChatScreen(UITabBarController* tabBar, std::string* error) {
    return showChat(tabBar, HostDefaultDataSet().shortChat, error);
}

bool HostShowChatPanelScreen(UITabBarController* tabBar, std::string* error) {
    if (!showChat(tabBar, HostDefaultDataSet().busyChat, error)) return false;
    auto* nav = objc::as<UINavigationController>(tabBar->selectedViewController());
    // showChat answers just success or failure, so the chat is fetched again from the top of the
    // stack. Its input bar is made in Chat_build and is null until the chat's view has loaded.
    auto* chat = nav ? objc::as<WCChatContentViewController>(nav->topViewController()) : nullptr;
    if (!chat || !chat->inputToolView()) {
        if (error) *error = "the chat has no input bar";
        return false;
    }
    // Fires the button's own touch event, so whatever is attached to the button runs as for a real
    // tap. The true that follows means the tap was sent; whether the panel opened is not checked.
    chat->inputToolView()->toolView()->moreButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    return true;
}
