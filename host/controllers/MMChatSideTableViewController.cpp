#include "host/controllers/MMChatSideTableViewController.h"

#include "host/controllers/HostPages.h"

using namespace host;

static void ChatSide_build(MMUIBaseViewController* vc) {
    listPage(vc, "聊天信息", UITableView::class_(), UITableViewStyleGrouped,
             {{{"查找聊天记录"}}, {{"消息免打扰"}, {"置顶聊天"}, {"提醒"}}, {{"设置当前聊天背景"}}, {{"清空聊天记录"}}});
}
OBJC_CLASS_IMPL(MMChatSideTableViewController, MMUIBaseViewController) {
    pageBuilders()[cls] = &ChatSide_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMChatSideTableViewController, &fillTable<MMChatSideTableViewController>>);
}
