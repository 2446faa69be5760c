/*
 * Builds the services page: a table with an entry view on top, one section of wallet functions and
 * four sections of services, each under a titled header. The builder stores the rows and the
 * section titles in the same order, and the table's methods look both up by section number, so a
 * section added to one needs its counterpart in the other. Section 0 uses one cell class and the
 * later sections another, each with a reuse identifier of its own, so the two kinds are never
 * mixed when cells are reused.
 */
#include "host/controllers/MMServiceListViewController.h"

#include "host/controllers/HostPages.h"

#include "platform/uikit/NSIndexPath.h"


using namespace host;

struct MMServiceListViewControllerImpl {
    static void MMServiceListViewController_setupClass(Class cls);

// The services (wallet) page: the entry card, the wallet's own functions,
// then the services in titled sections whose headers are the wallet's own
// section headers. The functions are the wallet's function rows; the
// services are settings-style rows whose icons the page loads by the
// host's own image names for the table's appearance.
static void Services_build(MMUIBaseViewController* vc) {
    auto* self = page<MMServiceListViewController>(vc);
    // Turns pairs of title and icon name into the rows of one section. The rows go into a vector
    // because the list passed in lives only for the call.
    auto rows = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        std::vector<HostRow> out;
        for (const auto& [title, icon] : entries) out.emplace_back(title, icon);
        return out;
    };
    // Some services are listed under two titles with the same icon, such as 火车票机票 and 火车票. They
    // are separate rows, so rows cannot be told apart by icon name.
    listPage(vc, "服务", MMGroupedTableView::class_(), UITableViewStyleGrouped,
             {rows({{"零钱", "WCPay_Balance"}, {"零钱通", "WCPay_BalancePlus"}, {"银行卡", "WCPay_Cards"},
                    {"亲属卡", "WCPay_FamilyCard"}}),
              rows({{"收付款记录", "WCPayService_Records"}, {"转账", "WCPayService_Transfer"},
                    {"信用卡还款", "WCPayService_CreditCard"}, {"微粒贷借钱", "WCPayService_Loan"},
                    {"微粒贷", "WCPayService_Loan"}, {"理财通", "WCPayService_Wealth"},
                    {"保险服务", "WCPayService_Insurance"}}),
              rows({{"手机充值", "WCPayService_MobileTopUp"}, {"生活缴费", "WCPayService_Utilities"},
                    {"Q币充值", "WCPayService_QCoin"}, {"城市服务", "WCPayService_City"},
                    {"腾讯公益", "WCPayService_Charity"}, {"医疗健康", "WCPayService_Health"},
                    {"会员卡", "WCPayService_MemberCard"}}),
              rows({{"出行服务", "WCPayService_Travel"}, {"火车票机票", "WCPayService_Train"},
                    {"火车票", "WCPayService_Train"}, {"滴滴出行", "WCPayService_Didi"},
                    {"酒店民宿", "WCPayService_Hotels"}}),
              rows({{"京东购物", "WCPayService_JD"}, {"美团外卖", "WCPayService_Meituan"},
                    {"美团团购", "WCPayService_MeituanDeals"}, {"电影演出玩乐", "WCPayService_Movies"},
                    {"电影演出", "WCPayService_Movies"}, {"拼多多", "WCPayService_PDD"},
                    {"唯品会特卖", "WCPayService_VIPShop"}, {"唯品会", "WCPayService_VIPShop"},
                    {"转转二手", "WCPayService_Zhuanzhuan"}, {"转转", "WCPayService_Zhuanzhuan"},
                    {"品牌发现", "WCPayService_Brands"}})});
    // One title for each section above, by position: 钱包 heads the functions in section 0 and 购物消费
    // heads section 4.
    self->m_sectionTitles = {"钱包", "金融理财", "生活服务", "交通出行", "购物消费"};
    self->m_entryView = UIView::make<WCPayWalletEntryView>(CGRectMake(0, 0, viewWidth(self), 150));
    // Has to follow `listPage`, which installs the table used here. The table takes the header's
    // height from the view's frame, so the 150 given above is the room the entry view gets.
    self->tableView()->setTableHeaderView(self->m_entryView.get());
}
static Strong<UITableViewCell> functionCell(UITableView* table, const HostRow& row) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WalletFunction");
    if (!cell) cell = UITableViewCell::makeOfClass(WCPayWalletFunctionCell::class_(), UITableViewCellStyleDefault, "WalletFunction");
    // The wallet's own labels are reached only when the cell really is of this class. Title, icon,
    // accessory and background are set for new and reused cells alike, so nothing of an earlier
    // row remains.
    if (auto* c = objc::as<WCPayWalletFunctionCell>(cell.get())) {
        c->titleLabel()->setText(row.title);
        c->iconView()->setImage(UIImage::imageNamed(row.icon));
        c->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        c->setBackgroundColor(HostColor("BG_2"));
    }
    return cell;
}
static Strong<UITableViewCell> serviceCell(UITableView* table, const HostRow& row) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WalletService");
    if (!cell) cell = UITableViewCell::makeOfClass(MMSettingTableViewCell::class_(), UITableViewCellStyleDefault, "WalletService");
    if (auto* c = objc::as<MMSettingTableViewCell>(cell.get())) {
        // The title first: the row's icon follows what the row is.
        c->titleLabel()->setText(row.title);
        // No row here has a value text or a badge, but both are cleared so that a reused cell
        // starts from the same state as a new one.
        c->valueLabel()->setText(std::string_view());
        c->setIconSide(kHostWalletServiceIconSide);
        c->dotView()->setBadgeValue(nullptr);
        // The configuration carries the table's traits, so an image with light and dark variants
        // is picked for the table's appearance. The nil argument stands for the main bundle.
        Strong<UIImageConfiguration> config = objc::make<UIImageConfiguration>();
        config->setTraitCollection(table->traitCollection());
        c->iconView()->setImage(UIImage::imageNamedWithConfiguration(row.icon, nullptr, config.get()));
        c->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        // Text and icon side may differ from what the cell last laid out, so it is asked to lay
        // out again.
        c->setNeedsLayout();
    }
    return cell;
}
static Strong<UITableViewCell> Services_cellForRow(MMServiceListViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // A path outside the rows gets a bare cell, since the table must be given a cell for any path
    // it asks about. A negative index has become a huge number through the casts and ends here
    // too.
    if (s >= self->rows().size() || r >= self->rows()[s].size())
        return UITableViewCell::makeOfClass(UITableViewCell::class_(), UITableViewCellStyleDefault, "Empty");
    const HostRow& row = self->rows()[s][r];
    // Only section 0 holds wallet functions. If another section were put before it, this test
    // would have to move with the functions.
    return s == 0 ? functionCell(table, row) : serviceCell(table, row);
}
// The same 40 is used for the header view's frame below; the two belong together.
static CGFloat Services_heightForHeader(MMServiceListViewController*, SEL, UITableView*, NSInteger) { return 40; }
static Strong<UIView> Services_viewForHeader(MMServiceListViewController* self, SEL, UITableView* table, NSInteger section) {
    // A new header is made on each call, as wide as the table is at that moment, so there is no
    // earlier title to clear.
    Strong<WCPayWalletBusinessSectionHeader> header =
        UIView::make<WCPayWalletBusinessSectionHeader>(CGRectMake(0, 0, table->bounds().size.width, 40));
    // The section is tested for being negative before the cast, and one beyond the titles gets a
    // header whose text is not set.
    if (section >= 0 && size_t(section) < self->m_sectionTitles.size()) header->titleLabel()->setText(self->m_sectionTitles[size_t(section)]);
    return header;
}
};

OBJC_CLASS_IMPL_WITH(MMServiceListViewController, MMPageViewController, MMServiceListViewControllerImpl) {
    pageBuilders()[cls] = &Services_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMServiceListViewController>);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Services_cellForRow);
    override_(cls, "tableView:heightForHeaderInSection:", &Services_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Services_viewForHeader);
    // Registers the field under its name with the Objective-C runtime, so it can also be found by
    // that name.
    objc::class_addIvar(cls, "m_entryView", &MMServiceListViewController::m_entryView);
}
