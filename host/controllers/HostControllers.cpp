#include "host/controllers/HostControllers.h"

#include "host/assets/HostAssets.h"
#include "host/services/HostServices.h"
#include "host/services/MMChatBackgroundMgr.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UINavigationBar.h"

#include <map>

using host::afterSuper;
using host::afterSuperBool;
using host::afterSuperTraits;
using host::override_;

namespace {

using PageBuilder = void (*)(MMUIBaseViewController*);

std::map<Class, PageBuilder>& builders() {
    static std::map<Class, PageBuilder> s_builders;
    return s_builders;
}

/// The content a page class builds in viewDidLoad (looked up along the
/// class chain, so a subclass without its own shows its superclass's).
void buildPage(MMUIBaseViewController* self) {
    for (Class c = objc::object_getClass(self); c; c = objc::class_getSuperclass(c)) {
        auto it = builders().find(c);
        if (it != builders().end()) {
            it->second(self);
            return;
        }
    }
}

template <class C>
C* page(MMUIBaseViewController* vc) {
    return static_cast<C*>(vc);
}


CGFloat viewWidth(UIViewController* vc) { return vc->view()->bounds().size.width; }

/// The chat's wallpaper view from the background manager.
Strong<UIView> HostChatBackgroundView(const std::string& userName) {
    auto* mgr = MMServiceCenter::defaultCenter()->service<MMChatBackgroundMgr>();
    return mgr ? mgr->chatBackgroundViewForUser(userName) : UIView::make();
}

template <class C>
void fillTable(C* self) {
    if (self->m_tableView) self->m_tableView->setFrame(self->view()->bounds());
}

} // namespace

// --- MMUIBaseViewController

static Strong<UIColor> Base_navigationBarBackgroundColor(MMUIBaseViewController*, SEL) { return HostColor("Nav_BG"); }
static Strong<NSObject> Base_navigationBarBlurEffect(MMUIBaseViewController*, SEL) { return nullptr; }
static bool Base_showNavigationBarSepLine(MMUIBaseViewController*, SEL) { return false; }
static Strong<UIColor> Base_getForegroundColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static Strong<UIColor> Base_navigationTitleColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static Strong<UIColor> Base_getDefaultForegroundColor(MMUIBaseViewController*, SEL) { return HostColor("FG_0"); }
static UIStatusBarStyle Base_preferredStatusBarStyle(MMUIBaseViewController*, SEL) { return UIStatusBarStyleDefault; }

static void Base_updateNavigationBar(MMUIBaseViewController* self, SEL) {
    UINavigationController* nav = self->navigationController();
    UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    if (!bar) return;
    Strong<UIColor> background = objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor"));
    Strong<UIColor> title = objc::send<Strong<UIColor>>(self, SEL_("navigationTitleColor"));
    Strong<UIColor> tint = objc::send<Strong<UIColor>>(self, SEL_("getForegroundColor"));
    // The host's bars are opaque in the page's bar colour.
    bar->setTranslucent(false);
    bar->setBarTintColor(background.get());
    bar->setTintColor(tint.get());
    bar->setTitleTextAttributes(NSDictionary::fromPairs({{NSForegroundColorAttributeName, Strong<NSObject>(title.get())}}).get());
}
static void Base_onNavigationBarBackgroundColorChange(MMUIBaseViewController* self, SEL) {
    objc::send<void>(self, SEL_("updateNavigationBar"));
}
static void Base_restoreNavigationBarBkg(MMUIBaseViewController* self, SEL) { objc::send<void>(self, SEL_("updateNavigationBar")); }
static void Base_removeNavigationBarBkg(MMUIBaseViewController* self, SEL) {
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr) bar->setBarTintColor(UIColor::clearColor());
}
static void Base_viewDidLoad(MMUIBaseViewController* self) {
    self->view()->setBackgroundColor(HostColor("BG_0").get());
    if (self->m_pageTitle) self->setTitle(self->m_pageTitle);
    buildPage(self);
}
static void Base_viewWillAppear(MMUIBaseViewController* self, bool) {
    objc::send<void>(self, SEL_("updateNavigationBar"));
    if (self->m_tableView) self->m_tableView->reloadData();
}
static void Base_traits(MMUIBaseViewController* self, UITraitCollection* previous) {
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle())
        objc::send<void>(self, SEL_("updateNavigationBar"));
}

// The simple row model of list pages.
static NSInteger Base_numberOfSections(MMUIBaseViewController* self, SEL, UITableView*) { return NSInteger(self->m_rows.size()); }
static NSInteger Base_numberOfRows(MMUIBaseViewController* self, SEL, UITableView*, NSInteger section) {
    return section >= 0 && size_t(section) < self->m_rows.size() ? NSInteger(self->m_rows[size_t(section)].size()) : 0;
}
static Strong<UITableViewCell> Base_cellForRow(MMUIBaseViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("HostRow");
    if (!cell) cell = UITableViewCell::makeOfClass(MMSettingTableViewCell::class_(), UITableViewCellStyleDefault, "HostRow");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    if (s < self->m_rows.size() && r < self->m_rows[s].size()) {
        const HostRow& row = self->m_rows[s][r];
        if (auto* c = objc::as<MMSettingTableViewCell>(cell.get())) {
            c->m_titleLabel->setText(row.title);
            c->m_valueLabel->setText(row.value);
            c->m_iconView->setImage(row.icon.empty() ? nullptr : UIImage::imageNamed(row.icon).get());
        }
    }
    return cell;
}
static CGFloat Base_heightForRow(MMUIBaseViewController*, SEL, UITableView*, NSIndexPath*) { return 56; }
static CGFloat Base_heightForHeader(MMUIBaseViewController*, SEL, UITableView*, NSInteger section) { return section == 0 ? 0 : 8; }
static Strong<UIView> Base_viewForHeader(MMUIBaseViewController*, SEL, UITableView* table, NSInteger) {
    Strong<UIView> spacer = UIView::make(CGRectMake(0, 0, table->bounds().size.width, 8));
    spacer->setBackgroundColor(HostColor("BG_0").get());
    return spacer;
}
static CGFloat Base_heightForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Base_viewForFooter(MMUIBaseViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static void Base_didSelect(MMUIBaseViewController*, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
}

OBJC_CLASS_IMPL(MMUIBaseViewController, UIViewController) {
    HostAddMethod(cls, "navigationBarBackgroundColor", &Base_navigationBarBackgroundColor);
    HostAddMethod(cls, "navigationBarBlurEffect", &Base_navigationBarBlurEffect);
    HostAddMethod(cls, "showNavigationBarSepLine", &Base_showNavigationBarSepLine);
    HostAddMethod(cls, "getForegroundColor", &Base_getForegroundColor);
    HostAddMethod(cls, "navigationTitleColor", &Base_navigationTitleColor);
    HostAddMethod(cls, "getDefaultForegroundColor", &Base_getDefaultForegroundColor);
    override_(cls, "preferredStatusBarStyle", &Base_preferredStatusBarStyle);
    override_(cls, "viewSafeAreaInsetsDidChange", &afterSuper<MMUIBaseViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMUIBaseViewController, &fillTable<MMUIBaseViewController>>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMUIBaseViewController, &Base_viewWillAppear>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMUIBaseViewController>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<MMUIBaseViewController>);
    HostAddMethod(cls, "onNavigationBarBackgroundColorChange", &Base_onNavigationBarBackgroundColorChange);
    HostAddMethod(cls, "updateNavigationBar", &Base_updateNavigationBar);
    HostAddMethod(cls, "restoreNavigationBarBkg", &Base_restoreNavigationBarBkg);
    HostAddMethod(cls, "removeNavigationBarBkg", &Base_removeNavigationBarBkg);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMUIBaseViewController, &Base_traits>);
    override_(cls, "viewDidLoad", &afterSuper<MMUIBaseViewController, &Base_viewDidLoad>);
    HostAddMethod(cls, "numberOfSectionsInTableView:", &Base_numberOfSections);
    HostAddMethod(cls, "tableView:numberOfRowsInSection:", &Base_numberOfRows);
    HostAddMethod(cls, "tableView:cellForRowAtIndexPath:", &Base_cellForRow);
    HostAddMethod(cls, "tableView:heightForRowAtIndexPath:", &Base_heightForRow);
    HostAddMethod(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    HostAddMethod(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    HostAddMethod(cls, "tableView:heightForFooterInSection:", &Base_heightForFooter);
    HostAddMethod(cls, "tableView:viewForFooterInSection:", &Base_viewForFooter);
    HostAddMethod(cls, "tableView:didSelectRowAtIndexPath:", &Base_didSelect);
    objc::class_addIvar(cls, "m_tableView", &MMUIBaseViewController::m_tableView);
}

UITableView* MMUIBaseViewController::installTable(Class tableClass, UITableViewStyle style) {
    m_tableView = UITableView::makeOfClass(tableClass ? tableClass : UITableView::class_(), view()->bounds(), style);
    m_tableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_tableView->setBackgroundColor(HostColor("BG_0").get());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->insertSubview(m_tableView.get(), 0);
    return m_tableView.get();
}

// --- base pages

OBJC_CLASS_IMPL(MMPageViewController, MMUIBaseViewController) {
    override_(cls, "viewDidLoad", &afterSuper<MMPageViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<MMPageViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMPageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMPageViewController>);
}

static void TablePage_build(MMUIBaseViewController* self) { self->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped); }
OBJC_CLASS_IMPL(MMTablePageViewController, MMPageViewController) {
    builders()[cls] = &TablePage_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMTablePageViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMTablePageViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<MMTablePageViewController>);
}

// --- settings screens (table manager)

namespace {

template <class C>
void buildSettings(MMUIBaseViewController* vc, std::initializer_list<std::initializer_list<const char*>> sections) {
    auto* self = page<C>(vc);
    self->installTable(MMGroupedTableView::class_(), UITableViewStyleGrouped);
    self->m_tableViewMgr = WCTableViewManager::managerForTable(self->m_tableView.get());
    for (const auto& titles : sections) {
        Strong<WCTableViewSectionManager> section = WCTableViewSectionManager::defaultSection();
        for (const char* title : titles) {
            section->addCell(WCTableViewCellManager::normalCell(SEL_("onSettingRow:"), self, title, nullptr, 1).get());
        }
        self->m_tableViewMgr->addSection(section.get());
    }
}

} // namespace

static void Settings_build(MMUIBaseViewController* vc) {
    vc->setTitle("设置");
    buildSettings<WCSettingViewController>(vc, {{"账号与安全"}, {"青少年模式", "关怀模式"}, {"消息通知", "聊天", "通用"},
                                                {"朋友权限", "个人信息与权限", "个人信息收集清单", "第三方信息共享清单"},
                                                {"关于微信", "帮助与反馈"}, {"插件"}, {"切换账号"}, {"退出"}});
}
static void Settings_reloadTableData(WCSettingViewController* self, SEL) {
    if (self->m_tableView) self->m_tableView->reloadData();
}
static void Settings_onRow(MMUIBaseViewController*, SEL, NSObject*) {}
static void Settings_appeared(WCSettingViewController* self, bool) { objc::send<void>(self, SEL_("reloadTableData")); }
OBJC_CLASS_IMPL(WCSettingViewController, MMTablePageViewController) {
    builders()[cls] = &Settings_build;
    override_(cls, "viewDidLoad", &afterSuper<WCSettingViewController>);
    HostAddMethod(cls, "reloadTableData", &Settings_reloadTableData);
    HostAddMethod(cls, "onSettingRow:", &Settings_onRow);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCSettingViewController, &Settings_appeared>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCSettingViewController>);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCSettingViewController::m_tableViewMgr);
}

static void NewSettings_build(MMUIBaseViewController* vc) {
    vc->setTitle("设置");
    buildSettings<WCNewSettingViewController>(vc, {{"账号与安全"}, {"消息通知", "聊天", "通用"}, {"关于微信"}});
}
OBJC_CLASS_IMPL(WCNewSettingViewController, MMTablePageViewController) {
    builders()[cls] = &NewSettings_build;
    override_(cls, "viewDidAppear:", &afterSuperBool<WCNewSettingViewController>);
    override_(cls, "viewDidLoad", &afterSuper<WCNewSettingViewController>);
    HostAddMethod(cls, "onSettingRow:", &Settings_onRow);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCNewSettingViewController::m_tableViewMgr);
}
static void General_build(MMUIBaseViewController* vc) {
    vc->setTitle("通用");
    buildSettings<WCGeneralSettingViewController>(vc, {{"深色模式", "横屏模式"}, {"多语言", "字体大小"}, {"聊天背景", "存储空间"}});
}
OBJC_CLASS_IMPL(WCGeneralSettingViewController, MMTablePageViewController) {
    builders()[cls] = &General_build;
    HostAddMethod(cls, "onSettingRow:", &Settings_onRow);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCGeneralSettingViewController::m_tableViewMgr);
}
static void Account_build(MMUIBaseViewController* vc) {
    vc->setTitle("账号与安全");
    buildSettings<WCAccountSettingViewController>(vc, {{"微信号", "手机号"}, {"微信密码", "声音锁"}, {"应急联系人", "登录设备"}});
}
OBJC_CLASS_IMPL(WCAccountSettingViewController, MMTablePageViewController) {
    builders()[cls] = &Account_build;
    HostAddMethod(cls, "onSettingRow:", &Settings_onRow);
    objc::class_addIvar(cls, "m_tableViewMgr", &WCAccountSettingViewController::m_tableViewMgr);
}

// --- the chat screen

namespace {

WCMessageWrap* messageAt(WCChatContentViewController* self, NSInteger section) {
    NSMutableArray* list = self->m_arrMessageNodeData.get();
    return list && section >= 0 && NSUInteger(section) < list->count() ? dynamic_cast<WCMessageWrap*>(list->objectAtIndex(NSUInteger(section)))
                                                                      : nullptr;
}

CGFloat messageHeight(WCMessageWrap* m) {
    if (!m) return 0;
    CGFloat h = 0;
    switch (m->m_uiMessageType) {
    case WCMessageTypeSystem: h = 32; break;
    case WCMessageTypeVoice: h = 58; break;
    case WCMessageTypeApp: h = 104; break;
    case WCMessageTypeImage: h = 58; break;
    default: {
        const std::string& text = HostText(m->m_nsContent);
        const CGFloat lines = std::max<CGFloat>(1, std::ceil(CGFloat(text.size()) / 42.0));
        h = 34 + 24 * lines;
    }
    }
    if (!m->m_bIsSender && !HostIsEmpty(m->m_nsRealChatUsr)) h += 16;
    if (m->m_bShowTime) h += 30;
    return h;
}

} // namespace

static void Chat_build(MMUIBaseViewController* vc) {
    auto* self = page<WCChatContentViewController>(vc);
    UIView* root = self->view();
    const CGRect b = root->bounds();
    self->setHidesBottomBarWhenPushed(true);
    Strong<UIView> bg = HostChatBackgroundView(self->m_contact ? HostText(self->m_contact->userName()) : std::string());
    self->m_backgroundView = bg;
    root->addSubview(bg.get());
    self->installTable(MMChatMessageTableView::class_(), UITableViewStylePlain);
    self->m_tableView->setBackgroundColor(UIColor::clearColor());
    self->m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    root->bringSubviewToFront(self->m_tableView.get());
    self->m_inputToolView = UIView::make<MMChatInputToolView>(CGRectMake(0, b.size.height - 52 - 34, b.size.width, 52 + 34));
    root->addSubview(self->m_inputToolView.get());
    if (self->m_contact) {
        self->setTitle(self->m_contact->displayName());
        self->m_arrMessageNodeData = NSMutableArray::arrayWithArray(HostMessageMgr()->messagesForChat(HostText(self->m_contact->userName())).get());
    }
    if (!self->m_arrMessageNodeData) self->m_arrMessageNodeData = NSMutableArray::array();
}
static void Chat_layout(WCChatContentViewController* self) {
    UIView* root = self->view();
    const CGRect b = root->bounds();
    const CGFloat bottom = root->safeAreaInsets().bottom;
    const CGFloat barH = 52 + bottom;
    if (self->m_backgroundView) self->m_backgroundView->setFrame(b);
    if (self->m_inputToolView) self->m_inputToolView->setFrame(CGRectMake(0, b.size.height - barH, b.size.width, barH));
    if (self->m_tableView) self->m_tableView->setFrame(CGRectMake(0, 0, b.size.width, b.size.height - barH));
}
static WCContact* Chat_GetContact(WCChatContentViewController* self, SEL) { return self->m_contact.get(); }
static NSInteger Chat_numberOfSections(WCChatContentViewController* self, SEL, UITableView*) {
    return self->m_arrMessageNodeData ? NSInteger(self->m_arrMessageNodeData->count()) : 0;
}
static NSInteger Chat_numberOfRows(WCChatContentViewController* self, SEL, UITableView*, NSInteger section) {
    return messageAt(self, section) ? 1 : 0;
}
static CGFloat Chat_heightForRow(WCChatContentViewController* self, SEL, UITableView*, NSIndexPath* path) {
    return messageHeight(messageAt(self, path->section()));
}
static Strong<UITableViewCell> Chat_cellForRow(WCChatContentViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WCMessageCell");
    if (!cell) cell = UITableViewCell::makeOfClass(WCMessageTableViewCell::class_(), UITableViewCellStyleDefault, "WCMessageCell");
    if (auto* c = objc::as<WCMessageTableViewCell>(cell.get())) c->setMessage(messageAt(self, path->section()));
    return cell;
}
static CGFloat Chat_heightForHeader(WCChatContentViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Chat_viewForHeader(WCChatContentViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static Strong<NSObject> Chat_animationController(WCChatContentViewController*, SEL, NSObject*, NSInteger, UIViewController*,
                                                 UIViewController*) {
    // The chat screen uses the system push and pop.
    return nullptr;
}
static void Chat_reloadBackgroundView(WCChatContentViewController* self, SEL) {
    Strong<UIView> fresh = HostChatBackgroundView(self->m_contact ? HostText(self->m_contact->userName()) : std::string());
    if (self->m_backgroundView) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = fresh;
    self->view()->insertSubview(fresh.get(), 0);
    fresh->setFrame(self->view()->bounds());
}
static void Chat_showReceiveMsgTips(WCChatContentViewController* self, SEL) {
    self->m_showsReceiveTips = true;
    if (!self->m_tipsBarView) {
        self->m_tipsBarView = UIView::make<MMChattipsBarView>(CGRectMake(viewWidth(self) - 130, 110, 118, 34));
        self->view()->addSubview(self->m_tipsBarView.get());
    }
    self->m_tipsBarView->setHidden(false);
}
static void Chat_traits(WCChatContentViewController* self, UITraitCollection* previous) {
    if (previous && previous->userInterfaceStyle() != self->traitCollection()->userInterfaceStyle() && self->m_tableView)
        self->m_tableView->reloadData();
}
static void Chat_appeared(WCChatContentViewController* self, bool) {
    if (self->m_contact) HostSessionMgr()->clearUnread(HostText(self->m_contact->userName()));
}
OBJC_CLASS_IMPL(WCChatContentViewController, MMUIBaseViewController) {
    builders()[cls] = &Chat_build;
    HostAddMethod(cls, "mmNavigationController:animationControllerForOperation:fromViewController:toViewController:",
                  &Chat_animationController);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCChatContentViewController>);
    override_(cls, "viewDidLoad", &afterSuper<WCChatContentViewController>);
    HostAddMethod(cls, "reloadBackgroundView", &Chat_reloadBackgroundView);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCChatContentViewController, &Chat_appeared>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCChatContentViewController, &Chat_layout>);
    HostAddMethod(cls, "showReceiveMsgTips", &Chat_showReceiveMsgTips);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCChatContentViewController, &Chat_traits>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCChatContentViewController>);
    override_(cls, "numberOfSectionsInTableView:", &Chat_numberOfSections);
    override_(cls, "tableView:numberOfRowsInSection:", &Chat_numberOfRows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Chat_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Chat_cellForRow);
    override_(cls, "tableView:heightForHeaderInSection:", &Chat_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Chat_viewForHeader);
    HostAddMethod(cls, "GetContact", &Chat_GetContact);
    objc::class_addIvar(cls, "m_contact", &WCChatContentViewController::m_contact);
    objc::class_addIvar(cls, "m_arrMessageNodeData", &WCChatContentViewController::m_arrMessageNodeData);
    objc::class_addIvar(cls, "m_backgroundView", &WCChatContentViewController::m_backgroundView);
    objc::class_addIvar(cls, "_inputToolView", &WCChatContentViewController::m_inputToolView);
    objc::class_addIvar(cls, "m_messageTableView", &WCChatContentViewController::m_tableView);
}

Strong<WCChatContentViewController> WCChatContentViewController::makeForUser(NSStringArg userName) {
    Strong<WCChatContentViewController> vc = UIViewController::create<WCChatContentViewController>();
    MMContactMgr* contacts = HostContactMgr();
    vc->m_contact = contacts ? contacts->contactByName(userName) : nullptr;
    return vc;
}

// --- the session list

namespace {

MMSessionInfo* sessionAt(NSInteger row) {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr || row < 0) return nullptr;
    NSUInteger r = NSUInteger(row);
    NSMutableArray* top = mgr->m_topSessions.get();
    NSMutableArray* normal = mgr->m_normalSessions.get();
    const NSUInteger topCount = top ? top->count() : 0;
    if (r < topCount) return dynamic_cast<MMSessionInfo*>(top->objectAtIndex(r));
    r -= topCount;
    return normal && r < normal->count() ? dynamic_cast<MMSessionInfo*>(normal->objectAtIndex(r)) : nullptr;
}

NSInteger sessionCount() {
    MMSessionMgr* mgr = HostSessionMgr();
    if (!mgr) return 0;
    return NSInteger((mgr->m_topSessions ? mgr->m_topSessions->count() : 0) + (mgr->m_normalSessions ? mgr->m_normalSessions->count() : 0));
}

} // namespace

static void Sessions_build(MMUIBaseViewController* vc) {
    auto* self = page<WCSessionListViewController>(vc);
    self->setTitle("微信");
    UITableView* table = self->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2").get());
    self->m_searchContainer = UIView::make(CGRectMake(0, 0, viewWidth(self), 56));
    self->m_searchBar = UIView::make<MMSearchBarView>(CGRectMake(0, 0, viewWidth(self), 56));
    self->m_searchContainer->addSubview(self->m_searchBar.get());
    table->setTableHeaderView(self->m_searchContainer.get());
}
static NSInteger Sessions_numberOfSections(WCSessionListViewController*, SEL, UITableView*) { return 2; }
static NSInteger Sessions_numberOfRows(WCSessionListViewController*, SEL, UITableView*, NSInteger section) {
    // Section 0 holds the host's entries above the chats (none in this build).
    return section == 1 ? sessionCount() : 0;
}
static CGFloat Sessions_heightForRow(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) { return kHostSessionRowHeight; }
static Strong<UITableViewCell> Sessions_cellForRow(WCSessionListViewController*, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("SessionCell");
    if (!cell) cell = UITableViewCell::makeOfClass(WCSessionTableViewCell::class_(), UITableViewCellStyleDefault, "SessionCell");
    if (auto* c = objc::as<WCSessionTableViewCell>(cell.get())) c->setSession(sessionAt(path->row()));
    return cell;
}
static void Sessions_didSelect(WCSessionListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, false);
    MMSessionInfo* session = sessionAt(path->row());
    if (!session || !self->navigationController()) return;
    Strong<WCChatContentViewController> chat = WCChatContentViewController::makeForUser(HostText(session->userName()));
    self->navigationController()->pushViewController(chat.get(), true);
}
static void Sessions_willBeginEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_didEndEditing(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {}
static void Sessions_commitEditing(WCSessionListViewController*, SEL, UITableView* table, NSInteger style, NSIndexPath* path) {
    if (style != UITableViewCellEditingStyleDelete) return;
    MMSessionMgr* mgr = HostSessionMgr();
    MMSessionInfo* session = sessionAt(path->row());
    if (!mgr || !session) return;
    for (NSMutableArray* list : {mgr->m_topSessions.get(), mgr->m_normalSessions.get()}) {
        if (list) list->removeObject(session);
    }
    table->reloadData();
}
static Strong<UISwipeActionsConfiguration> Sessions_leadingSwipe(WCSessionListViewController*, SEL, UITableView*, NSIndexPath*) {
    return nullptr;
}
static CGFloat Sessions_heightForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Sessions_viewForHeader(WCSessionListViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static void Sessions_layout(WCSessionListViewController* self) {
    if (self->m_tableView) self->m_tableView->setFrame(self->view()->bounds());
}
OBJC_CLASS_IMPL(WCSessionListViewController, MMUIBaseViewController) {
    builders()[cls] = &Sessions_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCSessionListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCSessionListViewController>);
    override_(cls, "numberOfSectionsInTableView:", &Sessions_numberOfSections);
    override_(cls, "tableView:numberOfRowsInSection:", &Sessions_numberOfRows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Sessions_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Sessions_cellForRow);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Sessions_didSelect);
    HostAddMethod(cls, "tableView:willBeginEditingRowAtIndexPath:", &Sessions_willBeginEditing);
    HostAddMethod(cls, "tableView:didEndEditingRowAtIndexPath:", &Sessions_didEndEditing);
    HostAddMethod(cls, "tableView:commitEditingStyle:forRowAtIndexPath:", &Sessions_commitEditing);
    HostAddMethod(cls, "tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:", &Sessions_leadingSwipe);
    override_(cls, "tableView:heightForHeaderInSection:", &Sessions_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Sessions_viewForHeader);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCSessionListViewController, &Sessions_layout>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCSessionListViewController>);
}

// --- the new-messages tip

static Strong<UIView> TipsBar_init(MMChattipsBarView* self, SEL cmd, CGRect frame) {
    objc::sendSuper<Strong<UIView>>(self, MMChattipsBarView::class_(), cmd, frame);
    self->setBackgroundColor(HostColor("BG_2").get());
    self->layer()->setCornerRadius(17);
    self->m_textLabel = host::label(14, HostColor("Brand").get());
    self->m_textLabel->setText("3 条新消息");
    self->m_textLabel->setTextAlignment(NSTextAlignmentCenter);
    self->addSubview(self->m_textLabel.get());
    return Strong<UIView>(self);
}
static void TipsBar_layout(MMChattipsBarView* self) { self->m_textLabel->setFrame(self->bounds()); }
OBJC_CLASS_IMPL(MMChattipsBarView, UIView) {
    override_(cls, "initWithFrame:", &TipsBar_init);
    override_(cls, "layoutSubviews", &afterSuper<MMChattipsBarView, &TipsBar_layout>);
}

// --- list pages

namespace {

void listPage(MMUIBaseViewController* vc, const char* title, Class tableClass, UITableViewStyle style,
              std::vector<std::vector<HostRow>> sections) {
    vc->setTitle(title);
    vc->m_rows = std::move(sections);
    vc->installTable(tableClass, style);
}

void contactRows(MMUIBaseViewController* vc) {
    std::vector<HostRow> top = {{"新的朋友", "icons_outlined_contacts", ""}, {"仅聊天的朋友", "icons_outlined_contacts", ""},
                                {"群聊", "icons_outlined_contacts", ""}, {"标签", "icons_outlined_star", ""},
                                {"公众号", "icons_outlined_channels", ""}};
    std::vector<HostRow> friends;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->friendContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            if (c) friends.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    vc->m_rows = {top, friends};
}

} // namespace

static void TableBased_build(MMUIBaseViewController* vc) {
    listPage(vc, "收藏", UITableView::class_(), UITableViewStylePlain, {{{"笔记"}, {"图片与视频"}, {"链接"}, {"文件"}}});
}
OBJC_CLASS_IMPL(WCTableBasedViewController, MMUIBaseViewController) {
    builders()[cls] = &TableBased_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCTableBasedViewController>);
    objc::class_addIvar(cls, "_tableView", &WCTableBasedViewController::m_tableView);
}

namespace {
template <class C>
void gridPage(MMUIBaseViewController* vc, const char* title, std::initializer_list<const char*> images) {
    auto* self = page<C>(vc);
    self->setTitle(title);
    self->m_gridView = UIView::make<UIScrollView>(self->view()->bounds());
    self->m_gridView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->view()->addSubview(self->m_gridView.get());
    int i = 0;
    for (const char* name : images) {
        Strong<UIImageView> v = host::imageView(name, CGRectMake(16 + (i % 4) * 92, 16 + (i / 4) * 92, 84, 84));
        v->setBackgroundColor(HostColor("BG_2").get());
        self->m_gridView->addSubview(v.get());
        ++i;
    }
}
template <class C>
void gridLayout(C* self) {
    if (self->m_gridView) self->m_gridView->setFrame(self->view()->bounds());
}
} // namespace

static void Collection_build(MMUIBaseViewController* vc) {
    gridPage<MMCollectionPageViewController>(vc, "表情", {"icons_outlined_sticker", "AppIcon60x60", "DefaultProfileHead_phone"});
}
OBJC_CLASS_IMPL(MMCollectionPageViewController, MMUIBaseViewController) {
    builders()[cls] = &Collection_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMCollectionPageViewController, &gridLayout<MMCollectionPageViewController>>);
}
static void Grid_build(MMUIBaseViewController* vc) {
    gridPage<WCGridCollectionViewController>(vc, "卡包", {"wallet_vip", "wallet_xyk", "wallet_lct", "wallet_jd"});
}
OBJC_CLASS_IMPL(WCGridCollectionViewController, MMUIBaseViewController) {
    builders()[cls] = &Grid_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGridCollectionViewController, &gridLayout<WCGridCollectionViewController>>);
}

// Moments: the header over a table of posts.
namespace {
std::vector<HostRow> momentRows(NSStringArg user) {
    std::vector<HostRow> posts;
    WCTimeLineMgr* mgr = HostTimeLineMgr();
    if (!mgr) return posts;
    Strong<NSArray> items = user.isNil() ? Strong<NSArray>(mgr->items()) : mgr->itemsForUser(user);
    for (NSObject* o : items) {
        auto* item = dynamic_cast<WCTimeLineItem*>(o);
        if (item) posts.push_back({HostText(item->m_nsContentDesc), "", HostText(item->m_nsLocation)});
    }
    return posts;
}
} // namespace

static void Moments_build(MMUIBaseViewController* vc) {
    auto* self = page<WCTimeLineViewController>(vc);
    listPage(vc, "朋友圈", UITableView::class_(), UITableViewStylePlain, {momentRows(nullptr)});
    self->m_headerView = UIView::make<WCTimeLineHeaderView>(CGRectMake(0, 0, viewWidth(self), 320));
    self->m_tableView->setTableHeaderView(self->m_headerView.get());
    self->m_navigationBarHidden = true;
}
static CGFloat Moments_heightForRow(WCTimeLineViewController*, SEL, UITableView*, NSIndexPath*) { return 120; }
OBJC_CLASS_IMPL(WCTimeLineViewController, MMUIBaseViewController) {
    builders()[cls] = &Moments_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCTimeLineViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCTimeLineViewController, &fillTable<WCTimeLineViewController>>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCTimeLineViewController>);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Moments_heightForRow);
    objc::class_addIvar(cls, "m_headerView", &WCTimeLineViewController::m_headerView);
}

static void Album_build(MMUIBaseViewController* vc) {
    auto* self = page<WCPersonalTimeLineViewController>(vc);
    if (!self->m_nsUsrName) self->m_nsUsrName = HostStr("wxid_b3n8q1w6");
    listPage(vc, "朋友圈", UITableView::class_(), UITableViewStylePlain, {momentRows(self->m_nsUsrName.get())});
}
OBJC_CLASS_IMPL(WCPersonalTimeLineViewController, MMUIBaseViewController) {
    builders()[cls] = &Album_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCPersonalTimeLineViewController, &fillTable<WCPersonalTimeLineViewController>>);
    objc::class_addIvar(cls, "m_nsUsrName", &WCPersonalTimeLineViewController::m_nsUsrName);
}

static void Profile_build(MMUIBaseViewController* vc) {
    auto* self = page<WCContactProfileViewController>(vc);
    if (!self->m_contact && HostContactMgr()) self->m_contact = HostContactMgr()->contactByName("wxid_a7k2m9q4");
    WCContact* c = self->m_contact.get();
    listPage(vc, "", UITableView::class_(), UITableViewStyleGrouped,
             {{{c ? HostText(c->displayName()) : "", "DefaultProfileHead_phone", c ? HostText(c->m_nsRegion) : ""}},
              {{"朋友资料"}, {"朋友权限"}}, {{"朋友圈", "", c ? HostText(c->m_nsSignature) : ""}}, {{"发消息"}, {"音视频通话"}}});
}
// The bar fades in as the header scrolls away; leaving the page restores it.
static void Profile_layout(WCContactProfileViewController* self) {
    fillTable<WCContactProfileViewController>(self);
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr; bar && self->m_tableView) {
        bar->setAlpha(std::clamp<CGFloat>(self->m_tableView->contentOffset().y / 100.0, 0, 1));
    }
}
static void Profile_leaving(WCContactProfileViewController* self, bool) {
    UINavigationController* nav = self->navigationController();
    if (UINavigationBar* bar = nav ? nav->navigationBar() : nullptr) bar->setAlpha(1);
}
OBJC_CLASS_IMPL(WCContactProfileViewController, MMUIBaseViewController) {
    builders()[cls] = &Profile_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCContactProfileViewController, &Profile_layout>);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCContactProfileViewController, &Profile_leaving>);
    objc::class_addIvar(cls, "m_contact", &WCContactProfileViewController::m_contact);
}

static void Brand_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> brands;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            if (c && c->m_uiType == WCContactTypeBrand) brands.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    listPage(vc, "公众号", UITableView::class_(), UITableViewStylePlain, {brands});
}
OBJC_CLASS_IMPL(WCBrandSessionListViewController, MMUIBaseViewController) {
    builders()[cls] = &Brand_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCBrandSessionListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCBrandSessionListViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCBrandSessionListViewController, &fillTable<WCBrandSessionListViewController>>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCBrandSessionListViewController>);
}

static void Contacts_build(MMUIBaseViewController* vc) {
    vc->setTitle("通讯录");
    contactRows(vc);
    vc->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
}
OBJC_CLASS_IMPL(MMContactsViewController, MMUIBaseViewController) {
    builders()[cls] = &Contacts_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMContactsViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMContactsViewController>);
}

// The story / contact front page: a front table over a header view.
static void Story_build(MMUIBaseViewController* vc) {
    auto* self = page<WCStoryContactFrontViewController>(vc);
    listPage(vc, "", UITableView::class_(), UITableViewStylePlain, {{{"朋友的状态"}, {"最近"}}});
    objc::send<void>(self, SEL_("wrapFrontView"));
}
static void Story_wrapFrontView(WCStoryContactFrontViewController* self, SEL) {
    if (!self->m_frontView) {
        self->m_frontView = UIView::make(CGRectMake(0, 0, viewWidth(self), 200));
        self->m_frontView->setBackgroundColor(HostColor("BG_2").get());
        if (self->m_tableView) self->m_tableView->setTableHeaderView(self->m_frontView.get());
    }
    objc::send<void>(self, SEL_("setupNoStoryView"));
    objc::send<void>(self, SEL_("setupTextStateView"));
}
static void Story_setupNoStoryView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_noStoryView) return;
    self->m_noStoryView = host::label(14, HostColor("FG_1").get());
    objc::as<UILabel>(self->m_noStoryView.get())->setText("暂无朋友的状态");
    self->m_noStoryView->setFrame(CGRectMake(16, 80, viewWidth(self) - 32, 40));
    self->m_frontView->addSubview(self->m_noStoryView.get());
}
static void Story_setupTextStateView(WCStoryContactFrontViewController* self, SEL) {
    if (self->m_textStateView) return;
    self->m_textStateView = UIView::make(CGRectMake(16, 130, viewWidth(self) - 32, 50));
    self->m_textStateView->setBackgroundColor(HostColor("BG_1").get());
    self->m_frontView->addSubview(self->m_textStateView.get());
}
OBJC_CLASS_IMPL(WCStoryContactFrontViewController, MMUIBaseViewController) {
    builders()[cls] = &Story_build;
    HostAddMethod(cls, "wrapFrontView", &Story_wrapFrontView);
    HostAddMethod(cls, "setupNoStoryView", &Story_setupNoStoryView);
    HostAddMethod(cls, "setupTextStateView", &Story_setupTextStateView);
    override_(cls, "viewDidLoad", &afterSuper<WCStoryContactFrontViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCStoryContactFrontViewController, &fillTable<WCStoryContactFrontViewController>>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCStoryContactFrontViewController>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCStoryContactFrontViewController>);
    objc::class_addIvar(cls, "m_frontView", &WCStoryContactFrontViewController::m_frontView);
    objc::class_addIvar(cls, "m_frontTableView", &WCStoryContactFrontViewController::m_tableView);
}

static Strong<UIColor> StoryBar_navigationBarBackgroundColor(WCStoryFrontBarViewController*, SEL) { return HostColor("BG_2"); }
static void StoryBar_reloadView(WCStoryFrontBarViewController* self, SEL) {
    if (!self->m_barBackgroundView) {
        self->m_barBackgroundView = UIView::make(CGRectMake(0, 0, viewWidth(self), 91));
        self->view()->addSubview(self->m_barBackgroundView.get());
    }
    self->m_barBackgroundView->setBackgroundColor(objc::send<Strong<UIColor>>(self, SEL_("navigationBarBackgroundColor")).get());
}
OBJC_CLASS_IMPL(WCStoryFrontBarViewController, MMUIBaseViewController) {
    override_(cls, "navigationBarBackgroundColor", &StoryBar_navigationBarBackgroundColor);
    HostAddMethod(cls, "reloadView", &StoryBar_reloadView);
    objc::class_addIvar(cls, "m_barBackgroundView", &WCStoryFrontBarViewController::m_barBackgroundView);
}

static void Discover_build(MMUIBaseViewController* vc) {
    listPage(vc, "发现", MMGroupedTableView::class_(), UITableViewStyleGrouped,
             {{{"朋友圈", "icons_outlined_moments", ""}}, {{"视频号", "icons_outlined_channels", ""}, {"直播", "icons_outlined_channels", ""}},
              {{"扫一扫", "icons_outlined_scan", ""}, {"听一听", "icons_outlined_voice", ""}},
              {{"看一看", "icons_outlined_star", ""}, {"搜一搜", "icons_outlined_search", ""}},
              {{"附近", "icons_outlined_location", ""}}, {{"购物", "icons_outlined_wallet", ""}, {"游戏", "icons_outlined_sticker", ""}},
              {{"小程序", "icons_outlined_more", ""}}});
}
static void Discover_didSelect(MMDiscoverViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    if (path->section() == 0 && self->navigationController()) {
        Strong<UIViewController> moments = UIViewController::create<WCTimeLineViewController>();
        self->navigationController()->pushViewController(moments.get(), true);
    }
}
OBJC_CLASS_IMPL(MMDiscoverViewController, MMUIBaseViewController) {
    builders()[cls] = &Discover_build;
    override_(cls, "viewDidLoad", &afterSuper<MMDiscoverViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<MMDiscoverViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMDiscoverViewController>);
    override_(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    override_(cls, "tableView:heightForFooterInSection:", &Base_heightForFooter);
    override_(cls, "tableView:viewForFooterInSection:", &Base_viewForFooter);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Discover_didSelect);
}

static void FinderHome_build(MMUIBaseViewController* vc) {
    listPage(vc, "视频号", UITableView::class_(), UITableViewStylePlain, {{{"推荐"}, {"朋友"}, {"关注"}}});
}
OBJC_CLASS_IMPL(WCFinderHomeTabViewController, MMUIBaseViewController) {
    builders()[cls] = &FinderHome_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCFinderHomeTabViewController>);
}
static void FinderFollow_build(MMUIBaseViewController* vc) {
    listPage(vc, "关注", UITableView::class_(), UITableViewStylePlain, {{{"晨光日报"}, {"书页小站"}}});
}
OBJC_CLASS_IMPL(WCFinderFollowTabViewController, MMUIBaseViewController) {
    builders()[cls] = &FinderFollow_build;
    override_(cls, "viewDidAppear:", &afterSuperBool<WCFinderFollowTabViewController>);
}

static void Groups_build(MMUIBaseViewController* vc) {
    std::vector<HostRow> groups;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->allContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            if (c && c->isChatroom()) groups.push_back({HostText(c->displayName()), "DefaultProfileHead_phone", ""});
        }
    }
    listPage(vc, "群聊", UITableView::class_(), UITableViewStylePlain, {groups});
}
OBJC_CLASS_IMPL(MMGroupChatListViewController, MMUIBaseViewController) {
    builders()[cls] = &Groups_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMGroupChatListViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMGroupChatListViewController>);
}

static void Services_build(MMUIBaseViewController* vc) {
    listPage(vc, "服务", MMGroupedTableView::class_(), UITableViewStyleGrouped,
             {{{"收付款", "wcpay_records", ""}, {"钱包", "wallet_lct", "¥ 1,024.00"}},
              {{"信用卡还款", "wallet_xyk", ""}, {"手机充值", "wallet_sjcz", ""}, {"理财通", "wallet_lct", ""}},
              {{"生活缴费", "wallet_shjf", ""}, {"Q币充值", "wallet_qb", ""}, {"城市服务", "wallet_cs", ""}, {"腾讯公益", "wallet_txgy", ""}},
              {{"火车票机票", "wallet_hc", ""}, {"滴滴出行", "wallet_dd", ""}, {"酒店民宿", "wallet_jdms", ""}}});
}
OBJC_CLASS_IMPL(MMServiceListViewController, MMUIBaseViewController) {
    builders()[cls] = &Services_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMServiceListViewController>);
}

// The Me tab: the header card (a white button), then rows.
static void Me_build(MMUIBaseViewController* vc) {
    auto* self = page<WCMoreViewController>(vc);
    listPage(vc, "", MMGroupedTableView::class_(), UITableViewStyleGrouped,
             {{{"服务", "icons_outlined_wallet", ""}}, {{"收藏", "icons_outlined_star", ""}, {"朋友圈", "icons_outlined_album", ""},
                                                         {"卡包", "wallet_vip", ""}, {"表情", "icons_outlined_sticker", ""}},
              {{"设置", "icons_outlined_setting", ""}}});
    self->m_headerCard = UIButton::buttonWithType(UIButtonTypeCustom);
    self->m_headerCard->setFrame(CGRectMake(0, 0, viewWidth(self), 150));
    self->m_headerCard->setBackgroundColor(HostColor("BG_2").get());
    MMContactMgr* mgr = HostContactMgr();
    if (WCContact* me = mgr ? mgr->selfContact() : nullptr) {
        Strong<MMHeadImageView> avatar = MMHeadImageView::makeForUser(HostText(me->userName()), false);
        avatar->setFrame(CGRectMake(24, 60, 64, 64));
        objc::send<void>(avatar.get(), SEL_("setConerSize:"), NSUInteger(8));
        self->m_headerCard->addSubview(avatar.get());
        Strong<UILabel> name = host::label(22, HostColor("FG_0").get(), true);
        name->setText(me->nickName());
        name->setFrame(CGRectMake(104, 64, 240, 28));
        self->m_headerCard->addSubview(name.get());
        Strong<UILabel> alias = host::label(15, HostColor("FG_1").get());
        alias->setText("微信号：" + HostText(me->m_nsAliasName));
        alias->setFrame(CGRectMake(104, 98, 240, 20));
        self->m_headerCard->addSubview(alias.get());
    }
    self->m_tableView->setTableHeaderView(self->m_headerCard.get());
}
static void Me_didSelect(WCMoreViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    if (!nav) return;
    Strong<UIViewController> next;
    if (path->section() == 2) next = UIViewController::create<WCSettingViewController>();
    else if (path->section() == 0) next = UIViewController::create<MMServiceListViewController>();
    if (next) nav->pushViewController(next.get(), true);
}
static void Me_scrolled(WCMoreViewController*, SEL, UIScrollView*) {}
OBJC_CLASS_IMPL(WCMoreViewController, MMUIBaseViewController) {
    builders()[cls] = &Me_build;
    override_(cls, "viewDidLoad", &afterSuper<WCMoreViewController>);
    override_(cls, "viewWillAppear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "tableView:heightForHeaderInSection:", &Base_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Base_viewForHeader);
    override_(cls, "viewWillDisappear:", &afterSuperBool<WCMoreViewController>);
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCMoreViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCMoreViewController, &fillTable<WCMoreViewController>>);
    HostAddMethod(cls, "scrollViewDidScroll:", &Me_scrolled);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCMoreViewController>);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Me_didSelect);
    objc::class_addIvar(cls, "m_headerCard", &WCMoreViewController::m_headerCard);
}

static void Safety_build(MMUIBaseViewController* vc) {
    listPage(vc, "账号与安全", UITableView::class_(), UITableViewStyleGrouped, {{{"登录设备"}, {"应急联系人"}}, {{"更多安全设置"}}});
}
static void Safety_willLayout(WCAccountSafetyViewController* self) {
    if (self->m_tableView) self->m_tableView->setBackgroundColor(HostColor("BG_0").get());
}
OBJC_CLASS_IMPL(WCAccountSafetyViewController, MMUIBaseViewController) {
    builders()[cls] = &Safety_build;
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCAccountSafetyViewController, &Safety_willLayout>);
}

static void GlobalBg_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天背景", UITableView::class_(), UITableViewStyleGrouped, {{{"选择背景图"}, {"从手机相册选择"}, {"拍一张"}}});
}
OBJC_CLASS_IMPL(WCGlobalBackgroundPageController, MMUIBaseViewController) {
    builders()[cls] = &GlobalBg_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGlobalBackgroundPageController, &fillTable<WCGlobalBackgroundPageController>>);
}

static void ButtonPage_build(MMUIBaseViewController* vc) {
    vc->setTitle("收付款");
    const char* titles[] = {"二维码收款", "群收款", "面对面红包", "转账到银行卡"};
    for (int i = 0; i < 4; ++i) {
        Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setTitle(titles[i], UIControlStateNormal);
        b->setImage(UIImage::imageNamed("wcpay_records").get(), UIControlStateNormal);
        b->setBackgroundColor(HostColor("BG_2").get());
        b->setFrame(CGRectMake(16, 120 + i * 72, 361, 60));
        vc->view()->addSubview(b.get());
    }
}
OBJC_CLASS_IMPL(WCServiceButtonPageController, MMUIBaseViewController) {
    builders()[cls] = &ButtonPage_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCServiceButtonPageController>);
}

static void ChatSide_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天信息", UITableView::class_(), UITableViewStyleGrouped,
             {{{"查找聊天记录"}}, {{"消息免打扰"}, {"置顶聊天"}, {"提醒"}}, {{"设置当前聊天背景"}}, {{"清空聊天记录"}}});
}
OBJC_CLASS_IMPL(MMChatSideTableViewController, MMUIBaseViewController) {
    builders()[cls] = &ChatSide_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMChatSideTableViewController, &fillTable<MMChatSideTableViewController>>);
}

static void WhiteCard_build(MMUIBaseViewController* vc) {
    vc->setTitle("个人信息");
    Strong<UIView> card = UIView::make(CGRectMake(0, 100, viewWidth(vc), 220));
    card->setBackgroundColor(UIColor::whiteColor());
    vc->view()->addSubview(card.get());
}
OBJC_CLASS_IMPL(MMWhiteCardPageViewController, MMUIBaseViewController) {
    builders()[cls] = &WhiteCard_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMWhiteCardPageViewController>);
}

// --- banner controller

static void Banner_relayoutUI(MMInAppNotifyViewController* self, SEL) {
    if (!self->m_msgPushNotifyView) {
        self->m_msgPushNotifyView = UIView::make<MMInAppNotifyBannerView>(CGRectMake(8, 54, 377, 72));
        self->view()->addSubview(self->m_msgPushNotifyView.get());
    }
    const CGFloat w = self->view()->bounds().size.width - 16;
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("sizeToFitWidth:"), w);
    objc::send<void>(self->m_msgPushNotifyView.get(), SEL_("updateRoundCornerMask"));
}
static void Banner_didLayout(MMInAppNotifyViewController* self) { objc::send<void>(self, SEL_("relayoutUI")); }
static MMInAppNotifyBannerView* Banner_view(MMInAppNotifyViewController* self, SEL) { return self->m_msgPushNotifyView.get(); }
OBJC_CLASS_IMPL(MMInAppNotifyViewController, UIViewController) {
    HostAddMethod(cls, "relayoutUI", &Banner_relayoutUI);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMInAppNotifyViewController, &Banner_didLayout>);
    HostAddMethod(cls, "msgPushNotifyView", &Banner_view);
}

// --- opening chats

static void Opener_open(NSObject*, SEL, NSString* userName, UIViewController* from) {
    if (HostIsEmpty(userName) || !from || !from->navigationController()) return;
    Strong<WCChatContentViewController> chat = WCChatContentViewController::makeForUser(userName->view());
    if (!chat->m_contact) return;
    from->navigationController()->pushViewController(chat.get(), true);
}
OBJC_CLASS_IMPL(MMChatOpener, NSObject) {
    HostAddClassMethod(cls, "openChatWithUserName:fromController:", &Opener_open);
}
