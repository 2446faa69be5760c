#pragma once

#include "host/controllers/MMUIBaseViewController.h"

class WCStoryFrontBarViewController;

/// The helper behind the story front page's second list (the recent
/// contacts): it holds that list's table ("_contactTable", also answered by
/// "getTableView").
class WCStoryContactsListHelper : public NSObject {
    OBJC_CLASS(WCStoryContactsListHelper)
public:
    WCStoryContactsListHelper() = default;
    UITableView* table() const { return m_contactTable.get(); }

private:
    friend struct WCStoryContactFrontViewControllerImpl;
    Strong<UITableView> m_contactTable;
};

/// The story / contact front page: under its own top bar (a child
/// controller), a preview mask at the top, the front table over a table
/// background view, the contact front view as the table's header, and the
/// second list's table below. The page's views answer to the keys the host
/// reads them by ("preiviewMaskView", "frontTableViewBackGroundView",
/// "contactFrontView", "frontTableView", "m_contactsListHelper").
HOST_PAGE(WCStoryContactFrontViewController, MMUIBaseViewController)
    UIView* previewMaskView() const { return m_previewMaskView.get(); }
    UIView* tableBackgroundView() const { return m_tableBackgroundView.get(); }
    UIView* contactFrontView() const { return m_frontView.get(); }
    UIView* textStateView() const { return m_textStateView.get(); }
    WCStoryContactsListHelper* contactsListHelper() const { return m_contactsListHelper.get(); }
    WCStoryFrontBarViewController* barController() const { return m_barController.get(); }

private:
    friend struct WCStoryContactFrontViewControllerImpl;

    Strong<UIView> m_frontView, m_noStoryView, m_textStateView, m_tableBackgroundView, m_previewMaskView;
    Strong<WCStoryContactsListHelper> m_contactsListHelper;
    Strong<WCStoryFrontBarViewController> m_barController;
};
