// The account rows at the end of the settings page (切换账号, 退出登录) stand
// centred without an arrow, as the table manager's centre cells; the other
// rows keep their title at the left.

#include "host/Host.h"
#include "host/settings/WCTableViewManager.h"
#include "host/views/HostCells.h"

#include "platform/uikit/NSIndexPath.h"

#include <gtest/gtest.h>

namespace {

// One normal and one centre cell manager go into the same section, and both cells are then fetched
// through the manager's data source method, so the test follows the centring from the cell manager
// into the cell built for it.
TEST(SettingsAccountRows, CentreCellsStandCentredWithoutAnArrow) {
    HostLoadModel();
    Strong<UITableView> table = UIView::make<UITableView>(CGRectMake(0, 0, 390, 600));
    Strong<WCTableViewManager> mgr = WCTableViewManager::managerForTable(table.get());
    Strong<NSObject> target = objc::make<NSObject>();
    Strong<WCTableViewSectionManager> section = WCTableViewSectionManager::defaultSection();
    Strong<WCTableViewCellManager> centre = objc::msg<Strong<WCTableViewCellManager>(SEL, NSObject*, NSString*)>(
        WCTableViewCellManager::class_(), SEL_("centerCellForSel:target:title:"), SEL_("description"), target.get(),
        HostStr("退出登录"));
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(objc::as<NSNumber>(centre->valueForKey("m_isCenter"))->boolValue());
    EXPECT_EQ(centre->accessoryType(), 0);
    // The order of the two addCell calls fixes the index paths used below: row 0 is the plain row
    // and row 1 the centred one.
    section->addCell(WCTableViewCellManager::normalCell(SEL_("description"), target.get(), "通用", nullptr, 1));
    section->addCell(centre.get());
    mgr->addSection(section.get());

    auto row = [&](NSInteger r) {
        Strong<UITableViewCell> cell = objc::send<Strong<UITableViewCell>>(mgr.get(), SEL_("tableView:cellForRowAtIndexPath:"),
                                                                          table.get(), NSIndexPath::indexPathForRow(r, 0));
        // The cell is sized and laid out by hand because the title's frame is measured below, and
        // a cell that was not laid out would have no meaningful frame to measure.
        cell->setFrame(CGRectMake(0, 0, 390, 56));
        cell->layoutIfNeeded();
        return Strong<MMSettingTableViewCell>(objc::as<MMSettingTableViewCell>(cell.get()));
    };
    Strong<MMSettingTableViewCell> plain = row(0), account = row(1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(plain->titleLabel()->textAlignment(), NSTextAlignmentLeft);
    EXPECT_EQ(plain->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
    EXPECT_EQ(account->titleLabel()->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(account->accessoryType(), UITableViewCellAccessoryNone);
    // The centred title's frame is centred in the row.
    const CGRect title = account->titleLabel()->convertRectToView(account->titleLabel()->bounds(), account.get());
    // The row is 390 points wide, so its middle is 195, with one point of slack. Centred alignment
    // alone would not prove this, since text can be centred inside a label that itself stands off
    // centre.
    EXPECT_NEAR(title.origin.x + title.size.width / 2, 195, 1);
}

} // namespace
