#pragma once
// A controller whose view is a table, with itself as the table's data
// source and delegate. The table is made by loadView (so a host subclass
// that overrides loadView may make its own); clearsSelectionOnViewWillAppear
// deselects the selected rows when the controller is about to appear.

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

class UITableViewController : public UIViewController {
    OBJC_CLASS(UITableViewController)
public:
    UITableViewController() = default;

    /// A new controller of class T sent "initWithStyle:".
    template <class T = UITableViewController>
    static Strong<T> initWithStyle(UITableViewStyle style) {
        auto vc = objc::make<T>();
        vc->initWithTableStyle(style);
        return vc;
    }
    void initWithTableStyle(UITableViewStyle style) {
        objc::send<Strong<NSObject>>(this, SEL_("initWithStyle:"), static_cast<NSInteger>(style));
    }

    /// The view, loaded on first use.
    UITableView* tableView() { return objc::send<UITableView*>(this, SEL_("tableView")); }
    void setTableView(UITableView* table) { objc::send<void>(this, SEL_("setTableView:"), table); }
    bool clearsSelectionOnViewWillAppear() const { return m_clearsSelectionOnViewWillAppear; }
    void setClearsSelectionOnViewWillAppear(bool v) { m_clearsSelectionOnViewWillAppear = v; }

private:
    friend struct UITableViewControllerImpl;

    UITableViewStyle m_tableStyle = UITableViewStylePlain;
    bool m_clearsSelectionOnViewWillAppear = true;
};
