#pragma once
// A data source and delegate for table tests: a native object whose runtime
// subclasses answer only the selectors a test lists, so that absent optional
// methods fall back to the table's defaults. Every call is counted and logged.

#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tbltest {

class Source : public NSObject {
    OBJC_CLASS(Source)
public:
    Source() = default;

    std::vector<NSInteger> rows{20};
    CGFloat rowHeight = 44;
    std::vector<std::string> headerTitles, footerTitles;
    std::function<CGFloat(NSInteger)> headerHeight, footerHeight;
    std::function<Strong<UIView>(NSInteger)> headerView, footerView;
    std::function<Strong<UISwipeActionsConfiguration>(NSIndexPath*)> leading, trailing;
    std::function<void(NSIndexPath*)> onSelect;
    std::string identifier = "cell";
    UITableViewCellStyle cellStyle = UITableViewCellStyleDefault;
    int cellsMade = 0;

    std::map<std::string, int> calls;
    std::vector<std::string> log;
    int count(const std::string& sel) const {
        auto it = calls.find(sel);
        return it == calls.end() ? 0 : it->second;
    }
    void note(const char* sel, const std::string& detail = {}) {
        ++calls[sel];
        log.push_back(detail.empty() ? std::string(sel) : std::string(sel) + " " + detail);
    }
};

/// The selectors every table test source answers.
inline const std::vector<std::string> kRequired = {"tableView:numberOfRowsInSection:", "tableView:cellForRowAtIndexPath:"};

/// A source answering `selectors` (any of those this file implements).
Strong<Source> makeSource(const std::vector<std::string>& selectors);

/// "s-r" for a path.
inline std::string pathText(Arg<const NSIndexPath> p) {
    return p ? std::to_string(p->section()) + "-" + std::to_string(p->row()) : std::string("nil");
}

/// A laid-out table of the given size wired to the source (data source and delegate).
Strong<UITableView> makeTable(Source* source, UITableViewStyle style, CGSize size = {320, 440});

} // namespace tbltest
