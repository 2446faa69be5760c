#pragma once
// The base of every host page: its bar-colour getters and bar upkeep, and a
// simple table of titled rows (m_rows) that list pages fill in viewDidLoad.
// Table pages keep their table in `m_tableView`.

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
    /// The page's table ("m_tableView"), once installTable made it.
    UITableView* tableView() const { return m_tableView.get(); }
    /// The sections of simple rows that the base page's table answers show.
    const std::vector<std::vector<HostRow>>& rows() const { return m_rows; }
    void setRows(std::vector<std::vector<HostRow>> rows) { m_rows = std::move(rows); }
    /// A title set before the view loads, given to the page when it does.
    NSString* pageTitle() const { return m_pageTitle.get(); }
    /// Whether the page hides its navigation controller's bar while it is on top.
    bool navigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden) { m_navigationBarHidden = hidden; }

protected:
    /// Registers the page's table as an instance variable of `cls` under
    /// `name` too, for the pages whose host reads it by a name of their own.
    static void addTableViewIvar(Class cls, const char* name) { objc::class_addIvar(cls, name, &MMUIBaseViewController::m_tableView); }

private:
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
