/*
 * Offers the choices for a chat background, with a note below them. The note is a subview of the
 * table, so it scrolls along with the rows. Cells are of a class of this page's own choosing and
 * show just the title.
 */
#include "host/controllers/WCGlobalBackgroundPageController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

static void GlobalBg_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天背景", UITableView::class_(), UITableViewStyleGrouped, {{{"选择背景图"}, {"从手机相册选择"}, {"拍一张"}}});
    // A note strip under the rows, in the page colour.
    Strong<UIView> note = UIView::make(CGRectMake(0, 200, viewWidth(vc), 44));
    note->setBackgroundColor(HostColor("BG_0"));
    note->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    Strong<UILabel> text = host::label(13, HostColor("FG_1"));
    text->setText("所选背景会用于所有聊天");
    text->setFrame(CGRectMake(16, 12, 300, 20));
    note->addSubview(text.get());
    vc->tableView()->addSubview(note.get());
}
// The rows follow the page's colour.
static Strong<UITableViewCell> GlobalBg_cellForRow(WCGlobalBackgroundPageController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("BackgroundRow");
    if (!cell) cell = UITableViewCell::makeOfClass(MMAlphaTableViewCell::class_(), UITableViewCellStyleDefault, "BackgroundRow");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    auto* row = objc::as<MMAlphaTableViewCell>(cell.get());
    if (row && s < self->rows().size() && r < self->rows()[s].size()) row->titleLabel()->setText(self->rows()[s][r].title);
    return cell;
}
OBJC_CLASS_IMPL(WCGlobalBackgroundPageController, MMPageViewController) {
    pageBuilders()[cls] = &GlobalBg_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<WCGlobalBackgroundPageController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCGlobalBackgroundPageController, &fillTable<WCGlobalBackgroundPageController>>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &GlobalBg_cellForRow);
}
