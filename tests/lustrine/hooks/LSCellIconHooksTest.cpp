// The cell and item icon hooks on the host's own views: the wallet rows by
// title, the enterprise entries by label and the system accounts' avatars by
// account, the name spellings each tries, the settings-style cells' colour
// and clearing, and the themed icon mark through reuse, the page background
// switch and the appearance.

#include "IconTestSupport.h"
#include "support/HookTestSupport.h"

#include "host/controllers/HostControllers.h"
#include "host/services/HostModel.h"
#include "host/services/HostServices.h"
#include "host/views/HostCells.h"
#include "host/views/HostViews.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/chat/LSCellIconHooks.h"
#include "lustrine/hooks/loader/LSIconHelpers.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace icontest;
using themedhost::png;
using themedhost::ThemeFile;

constexpr CGPixel kHost{10, 10, 10, 255};

/// A colour of its own for every host image name of the tables.
CGPixel colourFor(const std::string& name) {
    size_t h = std::hash<std::string>{}(name);
    return CGPixel{uint8_t(40 + h % 180), uint8_t(40 + (h >> 8) % 180), uint8_t(40 + (h >> 16) % 180), 255};
}

std::set<std::string> tableNames() {
    std::set<std::string> names;
    for (const auto* table : {&LSWalletRowIcons(), &LSEnterpriseItemIcons(), &LSSystemAccountIcons()}) {
        for (const auto& [key, name] : *table) names.insert(name);
    }
    return names;
}

Strong<UIImage> hostImage() { return UIImage::imageWithCGImage(CGImageCreateFilled(28, 28, kHost), 1); }

/// Spellings of host image names the store was asked for, while the
/// recorder is on; and the one spelling it may answer (all when empty).
std::vector<std::string>& askedNames() {
    static std::vector<std::string> s_names;
    return s_names;
}
std::string& answeredSpelling() {
    static std::string s_spelling;
    return s_spelling;
}
objc::Original<Strong<NSObject>(id)> orig_store_imageForHostImageName;
Strong<NSObject> recordingLookup(id self, SEL cmd, id name) {
    auto* text = objc::as<NSString>(name);
    if (text) askedNames().push_back(text->str());
    if (!answeredSpelling().empty() && (!text || text->str() != answeredSpelling())) return nullptr;
    return orig_store_imageForHostImageName(self, cmd, name);
}

class CellIconHooksTest : public IconHostTest {
protected:
    void startThemed() {
        std::vector<ThemeFile> files;
        for (const std::string& name : tableNames()) files.push_back({"icons/" + name + ".png", png(colourFor(name), 8, 8)});
        installTheme("cells", files);
        startCounting();
        MSHookMessageEx(LSThemeResourceStore::class_(), SEL_("imageForHostImageName:"), &recordingLookup,
                        &orig_store_imageForHostImageName);
        m_parent = UIView::make(CGRectMake(0, 0, 393, 400));
    }

    /// A settings-style row as the host makes it: title first, then icon,
    /// then laid out inside a table's view.
    Strong<MMSettingTableViewCell> settingCell(const std::string& title) {
        Strong<UITableViewCell> made =
            UITableViewCell::makeOfClass(MMSettingTableViewCell::class_(), UITableViewCellStyleDefault, "row");
        Strong<MMSettingTableViewCell> cell(objc::as<MMSettingTableViewCell>(made.get()));
        cell->setFrame(CGRectMake(0, 0, 393, 56));
        fill(cell.get(), title);
        m_parent->addSubview(cell.get());
        cell->layoutIfNeeded();
        return cell;
    }
    static void fill(MMSettingTableViewCell* cell, const std::string& title) {
        cell->titleLabel()->setText(title);
        cell->iconView()->setImage(hostImage());
        cell->setNeedsLayout();
    }
    static CGPixel shown(UIImageView* view) { return centreOf(view->image()); }

    Strong<UIView> m_parent;
};

TEST_F(CellIconHooksTest, EveryWalletTitleShowsItsThemeIconInItsOwnColours) {
    startThemed();
    ASSERT_EQ(LSWalletRowIcons().size(), 30u);
    for (const auto& [title, name] : LSWalletRowIcons()) {
        SCOPED_TRACE(title);
        Strong<MMSettingTableViewCell> cell = settingCell(title);
        UIImageView* icon = cell->iconView();
        EXPECT_TRUE(sameColour(shown(icon), colourFor(name))) << describe(shown(icon));
        EXPECT_EQ(icon->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
        auto* mark = objc::as<UIImage>(objc::objc_getAssociatedObject(icon, &lsThemedIconKey));
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(sameColour(centreOf(mark), colourFor(name)));
    }
    // A title the table does not hold keeps the host's icon and gets no mark.
    Strong<MMSettingTableViewCell> other = settingCell("零钱");
    EXPECT_TRUE(sameColour(shown(other->iconView()), kHost));
    EXPECT_EQ(objc::objc_getAssociatedObject(other->iconView(), &lsThemedIconKey), nullptr);
}

TEST_F(CellIconHooksTest, EachHookTriesItsOwnSpellingsOfTheName) {
    startThemed();
    struct Case {
        const char* answered;  // the only spelling the theme answers
        bool cellThemed, itemThemed, headThemed;
    };
    const Case cases[] = {
        {"wallet_zz", true, false, false},
        {"wallet_zz.png", true, false, false},
        {"wallet_zz@3x", false, false, false},
        {"EnterpriseChatBrandHead.png", false, true, false},
        {"EnterpriseChatBrandHead@3x", false, true, false},
        {"home_avatar_wxteam@3x", false, false, true},
    };
    MMContactMgr* contacts = HostContactMgr();
    ASSERT_NE(contacts, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        answeredSpelling() = c.answered;
        // The helpers remember the store's answers; each case asks afresh.
        LSClearIconCaches();
        askedNames().clear();
        Strong<MMSettingTableViewCell> cell = settingCell("转账");
        EXPECT_EQ(!sameColour(shown(cell->iconView()), kHost), c.cellThemed);

        Strong<WCEnterpriseItemView> item = UIView::make<WCEnterpriseItemView>(CGRectMake(0, 0, 393, 64));
        item->iconView()->setImage(hostImage());
        item->layoutIfNeeded();
        EXPECT_EQ(!sameColour(shown(item->iconView()), kHost), c.itemThemed);

        Strong<MMSessionHeadView> head = UIView::make<MMSessionHeadView>(CGRectMake(0, 0, 48, 48));
        head->setContact(contacts->contactByName("weixin"));
        head->updateHeadView();
        EXPECT_EQ(sameColour(shown(head->headImageView()), colourFor("home_avatar_wxteam")), c.headThemed);
    }
    // The cell never asks for the "@3x" spelling; the others end with it.
    answeredSpelling() = "none";
    LSClearIconCaches();
    askedNames().clear();
    settingCell("转账");
    EXPECT_EQ(askedNames(), (std::vector<std::string>{"wallet_zz", "wallet_zz.png"}));
    Strong<WCEnterpriseItemView> item = UIView::make<WCEnterpriseItemView>(CGRectMake(0, 0, 393, 64));
    LSClearIconCaches();
    askedNames().clear();
    item->layoutIfNeeded();
    EXPECT_EQ(askedNames(), (std::vector<std::string>{"EnterpriseChatBrandHead", "EnterpriseChatBrandHead.png",
                                                      "EnterpriseChatBrandHead@3x"}));
    answeredSpelling().clear();
}

TEST_F(CellIconHooksTest, EnterpriseLabelsAndSystemAccountsShowTheirIcons) {
    startThemed();
    ASSERT_EQ(LSEnterpriseItemIcons().size(), 3u);
    for (const auto& [label, name] : LSEnterpriseItemIcons()) {
        SCOPED_TRACE(label);
        Strong<WCEnterpriseItemView> item = UIView::make<WCEnterpriseItemView>(CGRectMake(0, 0, 393, 64));
        item->titleLabel()->setText(label);
        item->layoutIfNeeded();
        EXPECT_TRUE(sameColour(shown(item->iconView()), colourFor(name)));
        EXPECT_EQ(item->iconView()->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    }
    Strong<WCEnterpriseItemView> unnamed = UIView::make<WCEnterpriseItemView>(CGRectMake(0, 0, 393, 64));
    unnamed->titleLabel()->setText("企业微信");
    unnamed->iconView()->setImage(hostImage());
    unnamed->layoutIfNeeded();
    EXPECT_TRUE(sameColour(shown(unnamed->iconView()), kHost));

    ASSERT_EQ(LSSystemAccountIcons().size(), 13u);
    for (const auto& [account, name] : LSSystemAccountIcons()) {
        SCOPED_TRACE(account);
        // The account behind an alias decides; without one, the head image's account.
        for (bool real : {true, false}) {
            Strong<WCContact> contact = objc::make<WCContact>();
            contact->m_nsUsrName = NSString::make("alias_of_" + account);
            contact->m_nsRealUsrName = NSString::make(real ? account : std::string());
            contact->m_nsHeadImgUsrName = NSString::make(real ? std::string("someone") : account);
            Strong<MMSessionHeadView> head = UIView::make<MMSessionHeadView>(CGRectMake(0, 0, 48, 48));
            head->setContact(contact);
            head->updateHeadView();
            EXPECT_TRUE(sameColour(shown(head->headImageView()), colourFor(name)));
        }
    }
}

TEST_F(CellIconHooksTest, TheAvatarGoesToTheFirstShownImageViewOfTheContainer) {
    startThemed();
    Strong<MMSessionHeadView> head = UIView::make<MMSessionHeadView>(CGRectMake(0, 0, 48, 48));
    UIView* container = head->headImageView()->superview();
    ASSERT_NE(container, nullptr);
    Strong<UIImageView> hidden = UIView::make<UIImageView>(), faded = UIView::make<UIImageView>();
    hidden->setHidden(true);
    faded->setAlpha(0);
    container->insertSubview(faded.get(), 0);
    container->insertSubview(hidden.get(), 0);
    head->setContact(HostContactMgr()->contactByName("filehelper"));
    head->updateHeadView();
    EXPECT_EQ(hidden->image(), nullptr);
    EXPECT_EQ(faded->image(), nullptr);
    EXPECT_TRUE(sameColour(shown(head->headImageView()), colourFor("filehelper")));

    // An ordinary contact keeps the host's picture.
    Strong<MMSessionHeadView> friendHead = UIView::make<MMSessionHeadView>(CGRectMake(0, 0, 48, 48));
    friendHead->setContact(HostContactMgr()->contactByName("wxid_a7k2m9q4"));
    friendHead->updateHeadView();
    ASSERT_NE(friendHead->headImageView()->image(), nullptr);
    EXPECT_FALSE(objc::objc_getAssociatedObject(friendHead->headImageView(), &lsThemedIconKey));
}

TEST_F(CellIconHooksTest, SettingCellsTakeTheCellColourAndClearWhatIsInsideButThePageBackground) {
    startThemed();
    struct Case {
        NSInteger percent;
        double alpha;
    };
    for (const Case& c : {Case{0, 0}, Case{100, 1}, Case{40, 0.4}}) {
        SCOPED_TRACE(c.percent);
        LSSettings::shared()->setCellAlphaPercent(c.percent);
        Strong<MMSettingTableViewCell> cell = settingCell("转账");
        EXPECT_NEAR(cell->backgroundColor()->alphaComponent(), c.alpha, 0.01);
        EXPECT_FALSE(cell->isOpaque());
        // The host's own colour is turned into the cell colour.
        cell->setBackgroundColor(UIColor::redColor());
        EXPECT_NEAR(cell->backgroundColor()->alphaComponent(), c.alpha, 0.01);
        EXPECT_TRUE(hooktest::isClear(cell->contentView()));
    }
    // Views inside are cleared, the page background view is not, and is
    // still walked into.
    Strong<MMSettingTableViewCell> cell = settingCell("零钱");
    Strong<UIView> page = UIView::make(CGRectMake(0, 0, 393, 56));
    page->setTag(kLSTableBackgroundTag);
    page->setBackgroundColor(UIColor::blueColor());
    Strong<UIView> inner = UIView::make(CGRectMake(0, 0, 10, 10));
    inner->setBackgroundColor(UIColor::greenColor());
    page->addSubview(inner.get());
    Strong<UILabel> title = UIView::make<UILabel>();
    title->setText("转账");
    page->addSubview(title.get());
    cell->contentView()->addSubview(page.get());
    cell->titleLabel()->setText(std::string_view());
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(page->backgroundColor(), UIColor::blueColor());
    EXPECT_TRUE(hooktest::isClear(inner.get()));
    EXPECT_TRUE(sameColour(shown(cell->iconView()), colourFor("wallet_zz")));
}

TEST_F(CellIconHooksTest, WithThePageBackgroundOffCellsKeepTheHostsColoursAndIconsButItemsAreThemed) {
    startThemed();
    LSSettings::shared()->setThemePageBgEnabled(NO);
    Strong<MMSettingTableViewCell> cell = settingCell("转账");
    EXPECT_TRUE(sameColour(shown(cell->iconView()), kHost));
    EXPECT_NE(cell->backgroundColor()->alphaComponent(), 0);
    Strong<WCEnterpriseItemView> item = UIView::make<WCEnterpriseItemView>(CGRectMake(0, 0, 393, 64));
    item->layoutIfNeeded();
    EXPECT_TRUE(sameColour(shown(item->iconView()), colourFor("EnterpriseChatBrandHead")));
    Strong<MMSessionHeadView> head = UIView::make<MMSessionHeadView>(CGRectMake(0, 0, 48, 48));
    head->setContact(HostContactMgr()->contactByName("weixin"));
    head->updateHeadView();
    EXPECT_TRUE(sameColour(shown(head->headImageView()), colourFor("home_avatar_wxteam")));
}

TEST_F(CellIconHooksTest, AMarkedIconViewShowsTheThemeIconOnlyForItsRowAndOnlyWhileThePageBackgroundIsOn) {
    startThemed();
    Strong<MMSettingTableViewCell> cell = settingCell("转账");
    UIImageView* icon = cell->iconView();
    ASSERT_TRUE(sameColour(shown(icon), colourFor("wallet_zz")));

    // The host sets its icon again for the same row: the mark stands.
    fill(cell.get(), "转账");
    EXPECT_TRUE(sameColour(shown(icon), colourFor("wallet_zz")));

    // Reused for another wallet row: the new row's icon from its first setImage: on.
    fill(cell.get(), "理财通");
    EXPECT_TRUE(sameColour(shown(icon), kHost));
    cell->layoutIfNeeded();
    EXPECT_TRUE(sameColour(shown(icon), colourFor("wallet_lct")));

    // Reused for a row without a theme icon: the host's icon, before and
    // after layout, and no mark left.
    fill(cell.get(), "零钱");
    EXPECT_TRUE(sameColour(shown(icon), kHost));
    cell->layoutIfNeeded();
    EXPECT_TRUE(sameColour(shown(icon), kHost));
    EXPECT_EQ(objc::objc_getAssociatedObject(icon, &lsThemedIconKey), nullptr);

    // A row whose title was taken away by the host while its icon stayed.
    fill(cell.get(), "转账");
    cell->layoutIfNeeded();
    ASSERT_TRUE(sameColour(shown(icon), colourFor("wallet_zz")));
    cell->titleLabel()->setText(std::string_view());
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_TRUE(sameColour(shown(icon), kHost));

    // The page background switched off: the host's images pass again.
    fill(cell.get(), "转账");
    cell->layoutIfNeeded();
    ASSERT_TRUE(sameColour(shown(icon), colourFor("wallet_zz")));
    LSSettings::shared()->setThemePageBgEnabled(NO);
    fill(cell.get(), "转账");
    EXPECT_TRUE(sameColour(shown(icon), kHost));
    cell->layoutIfNeeded();
    EXPECT_TRUE(sameColour(shown(icon), kHost));
    LSSettings::shared()->setThemePageBgEnabled(YES);
    fill(cell.get(), "转账");
    EXPECT_TRUE(sameColour(shown(icon), colourFor("wallet_zz")));
}

} // namespace
