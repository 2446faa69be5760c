#include "host/controllers/MMServiceListViewController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/NSIndexPath.h"

#include <map>

using namespace host;

// The services (wallet) page: the entry card, then the function rows in
// titled sections whose headers are the wallet's own section headers.
static void Services_build(MMUIBaseViewController* vc) {
    auto* self = page<MMServiceListViewController>(vc);
    auto rows = [](std::initializer_list<const char*> titles) {
        static const std::map<std::string, std::string> s_icons = {
            {"信用卡还款", "wallet_xyk"}, {"微粒贷借钱", "wallet_wld"}, {"手机充值", "wallet_sjcz"}, {"理财通", "wallet_lct"},
            {"保险服务", "wallet_bx"}, {"生活缴费", "wallet_shjf"}, {"Q币充值", "wallet_qb"}, {"城市服务", "wallet_cs"},
            {"腾讯公益", "wallet_txgy"}, {"医疗健康", "wallet_yljk"}, {"出行服务", "wallet_cx"}, {"火车票机票", "wallet_hc"},
            {"滴滴出行", "wallet_dd"}, {"酒店民宿", "wallet_jdms"}, {"京东购物", "wallet_jd"}, {"美团外卖", "wallet_mt"},
            {"电影演出玩乐", "wallet_dy"}, {"拼多多", "wallet_pdd"}, {"唯品会特卖", "wallet_viptm"}, {"转转二手", "wallet_zzeh"}};
        std::vector<HostRow> out;
        for (const char* t : titles) {
            auto it = s_icons.find(t);
            out.emplace_back(t, it == s_icons.end() ? std::string() : it->second);
        }
        return out;
    };
    listPage(vc, "服务", MMGroupedTableView::class_(), UITableViewStyleGrouped,
             {rows({"信用卡还款", "微粒贷借钱", "手机充值", "理财通", "保险服务"}),
              rows({"生活缴费", "Q币充值", "城市服务", "腾讯公益", "医疗健康"}),
              rows({"出行服务", "火车票机票", "滴滴出行", "酒店民宿"}),
              rows({"京东购物", "美团外卖", "电影演出玩乐", "拼多多", "唯品会特卖", "转转二手"})});
    self->m_sectionTitles = {"金融理财", "生活服务", "交通出行", "购物消费"};
    self->m_entryView = UIView::make<WCPayWalletEntryView>(CGRectMake(0, 0, viewWidth(self), 150));
    self->m_tableView->setTableHeaderView(self->m_entryView.get());
}
static Strong<UITableViewCell> Services_cellForRow(MMServiceListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WalletFunction");
    if (!cell) cell = UITableViewCell::makeOfClass(WCPayWalletFunctionCell::class_(), UITableViewCellStyleDefault, "WalletFunction");
    const size_t s = size_t(path->section()), r = size_t(path->row());
    if (auto* c = objc::as<WCPayWalletFunctionCell>(cell.get()); c && s < self->m_rows.size() && r < self->m_rows[s].size()) {
        c->m_titleLabel->setText(self->m_rows[s][r].title);
        c->m_iconView->setImage(UIImage::imageNamed(self->m_rows[s][r].icon));
        c->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        c->setBackgroundColor(HostColor("BG_2"));
    }
    return cell;
}
static CGFloat Services_heightForHeader(MMServiceListViewController*, SEL, UITableView*, NSInteger) { return 40; }
static Strong<UIView> Services_viewForHeader(MMServiceListViewController* self, SEL, UITableView* table, NSInteger section) {
    Strong<WCPayWalletBusinessSectionHeader> header =
        UIView::make<WCPayWalletBusinessSectionHeader>(CGRectMake(0, 0, table->bounds().size.width, 40));
    if (section >= 0 && size_t(section) < self->m_sectionTitles.size()) header->m_titleLabel->setText(self->m_sectionTitles[size_t(section)]);
    return header;
}
OBJC_CLASS_IMPL(MMServiceListViewController, MMPageViewController) {
    pageBuilders()[cls] = &Services_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMServiceListViewController>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Services_cellForRow);
    override_(cls, "tableView:heightForHeaderInSection:", &Services_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Services_viewForHeader);
    objc::class_addIvar(cls, "m_entryView", &MMServiceListViewController::m_entryView);
}
