#pragma once
// The host's view controllers. MMUIBaseViewController is the base of every
// host page: its bar-colour getters and bar upkeep, and a simple table of
// titled rows (m_rows) that list pages fill in viewDidLoad. Table pages keep
// their table in `m_tableView`.

#include "host/settings/WCTableViewManager.h"
#include "host/views/HostCells.h"

#include "platform/uikit/UINavigationController.h"

#include <string>
#include <vector>

/// One row of a simple list page.
struct HostRow {
    HostRow(std::string t, std::string i = {}, std::string v = {}) : title(std::move(t)), icon(std::move(i)), value(std::move(v)) {}
    std::string title;
    std::string icon;      // host image name, may be empty
    std::string value;     // right-hand text
};

class MMUIBaseViewController : public UIViewController {
    OBJC_CLASS(MMUIBaseViewController)
public:
    MMUIBaseViewController() = default;
    /// Makes `m_tableView` of `tableClass` filling the view, this controller
    /// as data source and delegate, and adds it as the view's first subview.
    UITableView* installTable(Class tableClass, UITableViewStyle style);

    Strong<UITableView> m_tableView;
    std::vector<std::vector<HostRow>> m_rows;   // sections of rows
    Strong<NSString> m_pageTitle;
    bool m_navigationBarHidden = false;
};

#define HOST_PAGE(Name, Super) \
    class Name : public Super { \
        OBJC_CLASS(Name) \
    public: \
        Name() = default;

HOST_PAGE(MMPageViewController, MMUIBaseViewController) };
HOST_PAGE(MMTablePageViewController, MMPageViewController) };

/// The Settings screen: rows from its table manager `m_tableViewMgr`.
HOST_PAGE(WCSettingViewController, MMTablePageViewController)
    void reloadTableData() { objc::send<void>(this, SEL_("reloadTableData")); }
    Strong<WCTableViewManager> m_tableViewMgr;
};
HOST_PAGE(WCNewSettingViewController, MMTablePageViewController)
    Strong<WCTableViewManager> m_tableViewMgr;
};
HOST_PAGE(WCGeneralSettingViewController, MMTablePageViewController)
    Strong<WCTableViewManager> m_tableViewMgr;
};
HOST_PAGE(WCAccountSettingViewController, MMTablePageViewController)
    Strong<WCTableViewManager> m_tableViewMgr;
};

/// The "new messages below" tip of the chat screen.
class MMChattipsBarView : public UIView {
    OBJC_CLASS(MMChattipsBarView)
public:
    MMChattipsBarView() = default;
    Strong<UILabel> m_textLabel;
};

/// The chat screen. `m_contact` is the chat's contact; the messages are
/// `m_arrMessageNodeData`, one per table section.
HOST_PAGE(WCChatContentViewController, MMUIBaseViewController)
    /// A chat screen for a user name.
    static Strong<WCChatContentViewController> makeForUser(NSStringArg userName);
    WCContact* contact() const { return objc::send<WCContact*>(this, SEL_("GetContact")); }
    Strong<WCContact> m_contact;
    Strong<NSMutableArray> m_arrMessageNodeData;
    Strong<UIView> m_backgroundView;
    Strong<MMChatInputToolView> m_inputToolView;
    Strong<MMMsgContentNavBarView> m_headerBar;
    Strong<MMChatTopTipsContainerView> m_topTips;
    Strong<UIView> m_tipsBarView;
    bool m_showsReceiveTips = false;
};

/// The Chats tab: `_normalSessions` / `_topSessions` of the session manager.
HOST_PAGE(WCSessionListViewController, MMUIBaseViewController)
    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
};

HOST_PAGE(WCTableBasedViewController, MMUIBaseViewController) };
HOST_PAGE(MMCollectionPageViewController, MMUIBaseViewController) Strong<UIScrollView> m_gridView; };
HOST_PAGE(WCGridCollectionViewController, MMUIBaseViewController) Strong<UIScrollView> m_gridView; };
HOST_PAGE(WCTimeLineViewController, MMUIBaseViewController) Strong<WCTimeLineHeaderView> m_headerView; };
HOST_PAGE(WCPersonalTimeLineViewController, MMUIBaseViewController) Strong<NSString> m_nsUsrName; };
HOST_PAGE(WCContactProfileViewController, MMUIBaseViewController) Strong<WCContact> m_contact; };
HOST_PAGE(WCBrandSessionListViewController, MMUIBaseViewController) };
HOST_PAGE(MMContactsViewController, MMUIBaseViewController) };
HOST_PAGE(WCStoryContactFrontViewController, MMUIBaseViewController)
    Strong<UIView> m_frontView, m_noStoryView, m_textStateView, m_tableBackgroundView;
};
HOST_PAGE(WCStoryFrontBarViewController, MMUIBaseViewController) Strong<UIView> m_barBackgroundView; };
HOST_PAGE(MMDiscoverViewController, MMUIBaseViewController) };
HOST_PAGE(WCFinderHomeTabViewController, MMUIBaseViewController) };
HOST_PAGE(WCFinderFollowTabViewController, MMUIBaseViewController) };
HOST_PAGE(MMGroupChatListViewController, MMUIBaseViewController) };
HOST_PAGE(MMServiceListViewController, MMUIBaseViewController) };
/// The Me tab: a header card button and rows.
HOST_PAGE(WCMoreViewController, MMUIBaseViewController) Strong<UIButton> m_headerCard; };
HOST_PAGE(WCAccountSafetyViewController, MMUIBaseViewController) };
HOST_PAGE(WCGlobalBackgroundPageController, MMUIBaseViewController) };
HOST_PAGE(WCServiceButtonPageController, MMUIBaseViewController) };
HOST_PAGE(MMChatSideTableViewController, MMUIBaseViewController) };
HOST_PAGE(MMWhiteCardPageViewController, MMUIBaseViewController) };

/// Hosts the in-app banner.
class MMInAppNotifyViewController : public UIViewController {
    OBJC_CLASS(MMInAppNotifyViewController)
public:
    MMInAppNotifyViewController() = default;
    Strong<MMInAppNotifyBannerView> m_msgPushNotifyView;
};

/// Opens chats: "+openChatWithUserName:fromController:".
class MMChatOpener : public NSObject {
    OBJC_CLASS(MMChatOpener)
public:
    MMChatOpener() = default;
};
