/*
 * Shows the user's own details as clear rows over rounded cards, one card for each section. The
 * builder fills the rows once, while the cards are thrown away and made again at each layout from
 * the section rectangles the table reports. Cells are cleared just before display, because the
 * cards lie behind them and would otherwise be covered.
 */
#include "host/controllers/MMWhiteCardPageViewController.h"

#include "host/controllers/HostPages.h"
#include "host/assets/HostAssets.h"
#include "host/services/HostServices.h"

#include "platform/uikit/NSIndexPath.h"

using namespace host;

// The page's header names this struct as a friend, which lets the functions inside it reach the
// private m_cardViews.
struct MMWhiteCardPageViewControllerImpl {
    static void MMWhiteCardPageViewController_setupClass(Class cls);

/// The margin of a card from the page's sides, and its corners.
static constexpr CGFloat kCardInset = 12;
static constexpr CGFloat kCardRadius = 10;

static void WhiteCard_build(MMUIBaseViewController* vc) {
    MMContactMgr* contacts = HostContactMgr();
    WCContact* me = contacts ? contacts->selfContact() : nullptr;
    HostRow avatar("头像");
    avatar.iconSide = 48;
    // Without a contact for the user the page still opens: the avatar row has no picture, and the
    // name and identifier rows have empty values.
    if (me) avatar.image = HostAvatarImage(HostText(me->userName()), 48);
    listPage(vc, "个人信息", UITableView::class_(), UITableViewStyleGrouped,
             {{avatar, {"名字", {}, me ? HostText(me->nickName()) : std::string()}, {"拍一拍"},
               {"微信号", {}, me ? HostText(me->userName()) : std::string()}, {"我的二维码"}},
              {{"更多信息"}},
              {{"来电铃声"}, {"微信豆"}, {"我的地址"}}});
}

// Rows lie on their card: the cell paints nothing of its own.
static void WhiteCard_willDisplay(MMWhiteCardPageViewController*, SEL, UITableView*, UITableViewCell* cell, NSIndexPath*) {
    cell->setBackgroundColor(UIColor::clearColor());
}

// The cards follow the sections as they are now: laid anew behind them,
// over the table's background view.
static void WhiteCard_layout(MMWhiteCardPageViewController* self) {
    UITableView* table = self->tableView();
    // The old cards leave the table before the list is cleared and before the table is checked, so
    // none can stay behind as a stray view.
    for (const Strong<UIView>& card : self->m_cardViews) card->removeFromSuperview();
    self->m_cardViews.clear();
    if (!table) return;
    const CGFloat width = table->bounds().size.width;
    for (NSInteger section = 0; section < NSInteger(self->rows().size()); ++section) {
        const CGRect rows = table->rectForSection(section);
        const CGFloat header = section == 0 ? 0 : 8;
        // The section's rectangle includes its header gap, which the card must leave out. A second
        // section at y 288 and 64 high gets a card at y 296, 56 high; in a table 375 wide the card
        // is 351 wide.
        Strong<UIView> card = UIView::make(CGRectMake(kCardInset, rows.origin.y + header, width - 2 * kCardInset, rows.size.height - header));
        card->setBackgroundColor(HostColor("BG_3"));
        card->layer()->setCornerRadius(kCardRadius);
        // Either way the card lands below the cells. The background view is used as the anchor
        // only if it really sits in this table, since a view can only be inserted above a sibling.
        if (UIView* background = table->backgroundView(); background && background->superview() == table) {
            table->insertSubviewAbove(card.get(), background);
        } else {
            table->insertSubview(card, 0);
        }
        self->m_cardViews.push_back(card);
    }
}
};

OBJC_CLASS_IMPL_WITH(MMWhiteCardPageViewController, MMPageViewController, MMWhiteCardPageViewControllerImpl) {
    pageBuilders()[cls] = &WhiteCard_build;
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMWhiteCardPageViewController, &WhiteCard_layout>);
    HostAddMethod(cls, "tableView:willDisplayCell:forRowAtIndexPath:", &WhiteCard_willDisplay);
}
