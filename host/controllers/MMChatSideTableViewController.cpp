/*
 * Builds a chat's info list with a record search box as the table header, and slips a container
 * behind the content of its cells. The builder is found by class through pageBuilders, while the
 * cell override lets the parent make the cell and then decorates it.
 */
#include "host/controllers/MMChatSideTableViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

struct MMChatSideTableViewControllerImpl {
    static void MMChatSideTableViewController_setupClass(Class cls);

static void ChatSide_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天信息", MMBackgroundTableView::class_(), UITableViewStyleGrouped,
             {{{"查找聊天记录"}}, {{"消息免打扰"}, {"置顶聊天"}, {"提醒"}}, {{"设置当前聊天背景"}}, {{"清空聊天记录"}}});
    // listPage has to run first, because it installs the table whose header is set below.
    auto* self = page<MMChatSideTableViewController>(vc);
    self->m_searchBar = UIView::make<MMChatRecordSearchBar>(CGRectMake(0, 0, viewWidth(vc), 56));
    self->m_searchBar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    self->tableView()->setTableHeaderView(self->m_searchBar.get());
}
// Each row lays its white on a clearable container behind its content.
static Strong<UITableViewCell> ChatSide_cellForRow(MMChatSideTableViewController* self, SEL cmd, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell =
        objc::sendSuper<Strong<UITableViewCell>>(self, MMChatSideTableViewController::class_(), cmd, table, path);
    UIView* content = cell ? cell->contentView() : nullptr;
    if (!content) return cell;
    // A reused cell may already hold its container, and without this check another would be added
    // each time it came round.
    for (const Strong<UIView>& v : content->subviews()) {
        if (objc::as<MMClearContainerView>(v.get())) return cell;
    }
    Strong<MMClearContainerView> container = UIView::make<MMClearContainerView>(content->bounds());
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The container is only a backdrop, so it must not take touches meant for the row.
    container->setUserInteractionEnabled(false);
    container->addSubview(UIView::make<MMUIView>());
    // Index 0 puts it beneath the labels and icons the parent has already added.
    content->insertSubview(container.get(), 0);
    return cell;
}
};

OBJC_CLASS_IMPL_WITH(MMChatSideTableViewController, MMPageViewController, MMChatSideTableViewControllerImpl) {
    pageBuilders()[cls] = &ChatSide_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMChatSideTableViewController, &fillTable<MMChatSideTableViewController>>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &ChatSide_cellForRow);
    objc::class_addIvar(cls, "m_searchBar", &MMChatSideTableViewController::m_searchBar);
}
