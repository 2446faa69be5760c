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
    Strong<UIImage> image; // shown instead of the named icon when set
    CGFloat iconSide = 24;
    bool dot = false;      // a red dot: something new behind the row
    std::string userName;  // the contact a contacts row stands for
};

class MMUIBaseViewController : public UIViewController {
    OBJC_CLASS(MMUIBaseViewController)
public:
    /// Pages pushed over a tab's first page cover the tab bar, as the host's do.
    MMUIBaseViewController() { setHidesBottomBarWhenPushed(true); }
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

/// The Chats tab: `_normalSessions` / `_topSessions` of the session manager.
HOST_PAGE(WCSessionListViewController, MMUIBaseViewController)
    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
};

HOST_PAGE(WCTableBasedViewController, MMUIBaseViewController) };
HOST_PAGE(MMCollectionPageViewController, MMUIBaseViewController) Strong<UIScrollView> m_gridView; };
HOST_PAGE(WCGridCollectionViewController, MMUIBaseViewController) Strong<UIScrollView> m_gridView; };
/// The Moments timeline: the cover header over one section per post (the
/// post's head, its pictures, likes and comments), under a blurred top bar
/// (`m_effectView`) that shows as the cover scrolls away.
HOST_PAGE(WCTimeLineViewController, MMUIBaseViewController)
    Strong<WCTimeLineHeaderView> m_headerView;
    Strong<WCTimeLineEffectContainerView> m_effectView;
    std::vector<Strong<UIButton>> m_barButtons;   // back, camera
    Strong<NSArray> m_items;
};
HOST_PAGE(WCPersonalTimeLineViewController, MMUIBaseViewController) Strong<NSString> m_nsUsrName; };
HOST_PAGE(WCContactProfileViewController, MMUIBaseViewController) Strong<WCContact> m_contact; };
HOST_PAGE(WCBrandSessionListViewController, MMUIBaseViewController) };
/// The Contacts tab: search bar, the fixed entries, then friends by initial
/// letter (section titles in `m_indexTitles`, also the table's index).
HOST_PAGE(MMContactsViewController, MMUIBaseViewController)
    Strong<UIView> m_searchContainer;
    Strong<MMSearchBarView> m_searchBar;
    Strong<UIView> m_indexView;
    std::vector<std::string> m_indexTitles;
};
HOST_PAGE(WCStoryContactFrontViewController, MMUIBaseViewController)
    Strong<UIView> m_frontView, m_noStoryView, m_textStateView, m_tableBackgroundView;
};
HOST_PAGE(WCStoryFrontBarViewController, MMUIBaseViewController) Strong<UIView> m_barBackgroundView; };
HOST_PAGE(MMDiscoverViewController, MMUIBaseViewController) };
HOST_PAGE(WCFinderHomeTabViewController, MMUIBaseViewController) };
HOST_PAGE(WCFinderFollowTabViewController, MMUIBaseViewController) };
HOST_PAGE(MMGroupChatListViewController, MMUIBaseViewController) };
/// The services (wallet) page: the green entry card over titled sections of
/// wallet function rows.
HOST_PAGE(MMServiceListViewController, MMUIBaseViewController)
    Strong<WCPayWalletEntryView> m_entryView;
    std::vector<std::string> m_sectionTitles;
};
/// The Me tab: a header card button and rows.
/// The Me tab: the header card (a white button: avatar, nickname, WeChat id,
/// QR code) over the rows; no navigation bar.
HOST_PAGE(WCMoreViewController, MMUIBaseViewController)
    Strong<UIButton> m_headerCard;
    Strong<MMHeadImageView> m_headView;
    Strong<UILabel> m_nameLabel, m_aliasLabel;
    Strong<UIImageView> m_qrView;
};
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

// The chat screen, which the session list and the chat opener push.
#include "host/chat/ChatControllers.h"
