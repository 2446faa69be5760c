/*
 * Lists the account's protection entries in highlight cells instead of the base page's settings
 * cells. The builder supplies titles only, and section counts and row heights still come from the
 * base page's answers.
 */
#include "host/controllers/WCAccountSafetyViewController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

// The account's protection: white rows of highlight cells on the page
// colour, each a row label, reached from 账号与安全 › 账号保护.
static void Safety_build(MMUIBaseViewController* vc) {
    listPage(vc, "账号保护", UITableView::class_(), UITableViewStyleGrouped,
             {{{"登录设备"}, {"应急联系人"}}, {{"安全中心"}, {"更多安全设置"}}});
}
// The table's background is set again before each layout, so a different colour given to it in
// between does not last.
static void Safety_willLayout(WCAccountSafetyViewController* self) {
    if (self->tableView()) self->tableView()->setBackgroundColor(HostColor("BG_0"));
}
// Overrides the base page's answer with a reuse identifier of its own, so the cells it gets back
// are of the highlight class. A path outside the rows, or a cell of another class, is returned
// unfilled.
static Strong<UITableViewCell> Safety_cellForRow(WCAccountSafetyViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("SafetyRow");
    if (!cell) cell = UITableViewCell::makeOfClass(MMHighlightTableViewCell::class_(), UITableViewCellStyleDefault, "SafetyRow");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    auto* row = objc::as<MMHighlightTableViewCell>(cell.get());
    if (row && s < self->rows().size() && r < self->rows()[s].size()) {
        row->rowLabel()->setText(self->rows()[s][r].title);
        row->setBackgroundColor(HostColor("BG_2"));
        row->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        row->setNeedsLayout();
    }
    return cell;
}
OBJC_CLASS_IMPL(WCAccountSafetyViewController, MMPageViewController) {
    pageBuilders()[cls] = &Safety_build;
    override_(cls, "viewWillLayoutSubviews", &afterSuper<WCAccountSafetyViewController, &Safety_willLayout>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Safety_cellForRow);
}
