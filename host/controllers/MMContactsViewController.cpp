/*
 * Shows the contact list: a fixed section of entries, then friends grouped by index letter, with a
 * strip of letters along the right edge. contactRows produces both the sections and m_indexTitles,
 * which run in parallel and are read by the header, title and index callbacks. It runs once from
 * the builder and again through rowMakers when icons must be redrawn. Selection and the enterprise
 * cell go by row position in the first section, so the order set in contactRows matters to them
 * too.
 */
#include "host/controllers/MMContactsViewController.h"

#include "host/assets/HostAssets.h"
#include "host/controllers/HostPages.h"
#include "host/controllers/MMGroupChatListViewController.h"
#include "host/controllers/WCBrandSessionListViewController.h"
#include "host/controllers/WCContactProfileViewController.h"
#include "host/services/HostServices.h"

#include "platform/uikit/NSIndexPath.h"

#include <cctype>
#include <map>

using namespace host;

struct MMContactsViewControllerImpl {
    static void MMContactsViewController_setupClass(Class cls);

/// The index letter of a display name: its first Latin letter, or the
/// initial of the reading of its first Chinese character; "#" otherwise.
static std::string indexLetter(const std::string& name) {
    // An empty name has no first byte to read, so it is answered before name[0] is used.
    if (name.empty()) return "#";
    // std::isalpha is undefined for negative values, and the bytes of a Chinese character are
    // negative where char is signed.
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (std::isalpha(first)) return std::string(1, char(std::toupper(first)));
    static const std::map<std::string, char> s_initials = {
        {"陈", 'C'}, {"程", 'C'}, {"曹", 'C'}, {"蔡", 'C'}, {"周", 'Z'}, {"张", 'Z'}, {"赵", 'Z'}, {"郑", 'Z'}, {"朱", 'Z'},
        {"许", 'X'}, {"徐", 'X'}, {"谢", 'X'}, {"小", 'X'}, {"萧", 'X'}, {"江", 'J'}, {"蒋", 'J'}, {"金", 'J'}, {"沈", 'S'},
        {"孙", 'S'}, {"宋", 'S'}, {"苏", 'S'}, {"老", 'L'}, {"李", 'L'}, {"林", 'L'}, {"刘", 'L'}, {"罗", 'L'}, {"陆", 'L'},
        {"妈", 'M'}, {"马", 'M'}, {"孟", 'M'}, {"念", 'N'}, {"宁", 'N'}, {"王", 'W'}, {"吴", 'W'}, {"魏", 'W'}, {"杨", 'Y'},
        {"叶", 'Y'}, {"余", 'Y'}, {"黄", 'H'}, {"胡", 'H'}, {"韩", 'H'}, {"何", 'H'}, {"郭", 'G'}, {"高", 'G'}, {"顾", 'G'},
        {"唐", 'T'}, {"田", 'T'}, {"邓", 'D'}, {"丁", 'D'}, {"杜", 'D'}, {"冯", 'F'}, {"方", 'F'}, {"范", 'F'}, {"彭", 'P'},
        {"潘", 'P'}, {"秦", 'Q'}, {"钱", 'Q'}, {"任", 'R'}, {"阮", 'R'}, {"白", 'B'}, {"包", 'B'}, {"安", 'A'}, {"欧", 'O'},
        {"阿", 'A'}, {"爸", 'B'}, {"哥", 'G'}, {"姐", 'J'}, {"弟", 'D'}, {"妹", 'M'}, {"奶", 'N'}, {"爷", 'Y'},
    };
    // The lead byte gives the length of the UTF-8 character. "陈" begins with 0xE9, so three bytes
    // are looked up and give "C"; a digit has length 1, is not in the table and gives "#".
    size_t len = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    auto it = s_initials.find(name.substr(0, len));
    return it == s_initials.end() ? "#" : std::string(1, it->second);
}

// Rebuilds all rows and index titles from scratch, so it can be called repeatedly. With no contact
// manager, only the fixed section remains.
static void contactRows(MMContactsViewController* vc) {
    std::vector<HostRow> top = {{"新的朋友"}, {"仅聊天的朋友"}, {"群聊"}, {"标签"}, {"公众号"}};
    // Matched to `top` by index, so an entry added there needs a tile at the same position here.
    const std::pair<const char*, const char*> tiles[] = {{"icons_outlined_addoutline", "Orange"}, {"icons_outlined_me", "Orange"},
                                                         {"icons_outlined_contacts", "Brand"}, {"icons_outlined_star", "Blue"},
                                                         {"icons_outlined_channels", "Indigo"}};
    for (size_t i = 0; i < top.size(); ++i) {
        top[i].image = tile(tiles[i].first, tiles[i].second, vc->traitCollection());
        top[i].iconSide = 40;
    }
    std::map<std::string, std::vector<HostRow>> byLetter;
    if (MMContactMgr* mgr = HostContactMgr()) {
        for (NSObject* o : mgr->friendContacts()) {
            auto* c = dynamic_cast<WCContact*>(o);
            // Objects that are not contacts are skipped, not shown as blank rows.
            if (!c) continue;
            HostRow row(HostText(c->displayName()));
            row.image = HostAvatarImage(HostText(c->userName()), 40);
            row.iconSide = 40;
            // Kept on the row so that a tap can find the contact again by user name, as titles
            // need not be unique.
            row.userName = HostText(c->userName());
            // The letter is worked out before push_back moves the row, so the title is still
            // intact when it is read.
            byLetter[indexLetter(row.title)].push_back(std::move(row));
        }
    }
    // The enterprise contacts come last, as an entry view of their own.
    HostRow enterprise(kHostEnterpriseEntryTitle);
    enterprise.iconSide = 40;
    // Added after the tile loop, so it gets no tile, and lands at row 5, behind the five entries
    // above.
    top.push_back(std::move(enterprise));
    std::vector<std::vector<HostRow>> sections = {top};
    // The blank title stands for the fixed section and keeps m_indexTitles[i] in step with section
    // i. Friends under A, C and "#" give "", "A", "C", "#" for sections 0 to 3.
    vc->m_indexTitles = {""};
    // "#" goes last, as the host sorts it.
    for (auto& [letter, rows] : byLetter) {
        // The map is ordered by byte value, which would put "#" ahead of "A", so it is held back
        // and added after the loop.
        if (letter == "#") continue;
        sections.push_back(std::move(rows));
        vc->m_indexTitles.push_back(letter);
    }
    // count is used because operator[] would create an empty "#" group when there is none.
    if (byLetter.count("#")) {
        sections.push_back(std::move(byLetter["#"]));
        vc->m_indexTitles.push_back("#");
    }
    vc->setRows(std::move(sections));
}

static void Contacts_rows(MMUIBaseViewController* vc) { contactRows(page<MMContactsViewController>(vc)); }
static void Contacts_build(MMUIBaseViewController* vc) {
    auto* self = page<MMContactsViewController>(vc);
    self->setTitle("通讯录");
    // Must come before the table is installed and before the index labels are made, since those
    // are read from m_indexTitles.
    contactRows(self);
    UITableView* table = self->installTable(MMGroupedTableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2"));
    table->setSeparatorInset(UIEdgeInsets{0, 72, 0, 0});
    // Removes the extra space UIKit puts above section headers in plain tables, so a header takes
    // up just its stated height.
    table->setSectionHeaderTopPadding(0);
    self->m_searchContainer = searchHeader(viewWidth(self), self->m_searchBar);
    table->setTableHeaderView(self->m_searchContainer.get());
    setBarButton(self, "icons_outlined_contacts");
    // The letter index along the right edge, above the table.
    self->m_indexView = UIView::make<MMUIView>();
    // The strip lies over the table, so touches have to pass through it to the rows and the
    // table's own index.
    self->m_indexView->setUserInteractionEnabled(false);
    // Starts at 1 to leave out the blank title of the fixed section.
    for (size_t i = 1; i < self->m_indexTitles.size(); ++i) {
        Strong<UILabel> letter = host::label(11, HostColor("FG_0"), true);
        letter->setText(self->m_indexTitles[i]);
        letter->setTextAlignment(NSTextAlignmentCenter);
        self->m_indexView->addSubview(letter.get());
    }
    self->view()->addSubview(self->m_indexView.get());
}
// Needs Contacts_build to have run, because it uses m_indexView directly.
static void Contacts_layout(MMContactsViewController* self) {
    fillTable(self);
    const CGRect b = self->view()->bounds();
    const auto& letters = self->m_indexView->subviews();
    // Each letter gets 16 points and the strip is centred vertically: 5 letters make 80 points,
    // which start at y = 360 in a page 800 high.
    const CGFloat h = CGFloat(letters.size()) * 16;
    self->m_indexView->setFrame(CGRectMake(b.size.width - 20, (b.size.height - h) / 2, 16, h));
    for (size_t i = 0; i < letters.size(); ++i) letters[i]->setFrame(CGRectMake(0, CGFloat(i) * 16, 16, 16));
    // Keeps the strip above the table whatever else has been added to the page since.
    self->view()->bringSubviewToFront(self->m_indexView.get());
}
static CGFloat Contacts_heightForHeader(MMContactsViewController*, SEL, UITableView*, NSInteger section) {
    // The fixed section has no header; 32 matches the height of the view built in
    // Contacts_viewForHeader.
    return section == 0 ? 0 : 32;
}
static Strong<UIView> Contacts_viewForHeader(MMContactsViewController* self, SEL, UITableView* table, NSInteger section) {
    // Testing for section <= 0 first matters, as a negative section would turn into a huge number
    // in the cast to size_t.
    if (section <= 0 || size_t(section) >= self->m_indexTitles.size()) return nullptr;
    Strong<MMTableSectionHeaderFooterView> header = UIView::make<MMTableSectionHeaderFooterView>(CGRectMake(0, 0, table->bounds().size.width, 32));
    Strong<UIView> fill = UIView::make(header->bounds());
    fill->setBackgroundColor(HostColor("BG_0"));
    header->setBackgroundView(fill.get());
    Strong<UILabel> title = host::label(14, HostColor("FG_1"));
    title->setText(self->m_indexTitles[size_t(section)]);
    title->setFrame(CGRectMake(16, 0, 100, 32));
    header->contentView()->addSubview(title.get());
    return header;
}
static Strong<NSString> Contacts_titleForHeader(MMContactsViewController* self, SEL, UITableView*, NSInteger section) {
    if (section <= 0 || size_t(section) >= self->m_indexTitles.size()) return nullptr;
    return HostStr(self->m_indexTitles[size_t(section)]);
}
static Strong<NSArray> Contacts_indexTitles(MMContactsViewController* self, SEL, UITableView*) {
    NSArray::Storage letters;
    // Skips the blank title, so the index offers only sections that have a letter.
    for (size_t i = 1; i < self->m_indexTitles.size(); ++i) letters.emplace_back(HostStr(self->m_indexTitles[i]));
    return NSArray::arrayWithVector(std::move(letters));
}
/// The enterprise entry is the host's enterprise item view filling a plain
/// row; every other row is the base page's.
static Strong<UITableViewCell> Contacts_cellForRow(MMContactsViewController* self, SEL cmd, UITableView* table, NSIndexPath* path) {
    // The position has to agree with where contactRows puts the enterprise row; other paths go on
    // to the parent class.
    if (path->section() != 0 || path->row() != NSInteger(kHostEnterpriseEntryRow))
        return objc::sendSuper<Strong<UITableViewCell>>(self, MMContactsViewController::class_(), cmd, table, path);
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("EnterpriseEntry");
    // A reused cell under this identifier already holds its item view, so nothing is added to it
    // again.
    if (cell) return cell;
    cell = UITableViewCell::makeOfClass(UITableViewCell::class_(), UITableViewCellStyleDefault, "EnterpriseEntry");
    Strong<WCEnterpriseItemView> item = UIView::make<WCEnterpriseItemView>(cell->contentView()->bounds());
    item->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    cell->contentView()->addSubview(item.get());
    return cell;
}
static void Contacts_didSelect(MMContactsViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    // Done before any early return, so the highlight clears even when the tap leads nowhere.
    table->deselectRowAtIndexPath(path, true);
    UINavigationController* nav = self->navigationController();
    const size_t s = size_t(path->section()), r = size_t(path->row());
    // Guards the lookup in rows() below and gives up when there is no navigation controller to
    // push onto.
    if (!nav || s >= self->rows().size() || r >= self->rows()[s].size()) return;
    Strong<UIViewController> next;
    // Rows 2 and 4 are the group chats and official accounts entries in the order contactRows
    // lists them. The other rows of this section leave `next` null and push nothing.
    if (s == 0 && r == 2) next = UIViewController::create<MMGroupChatListViewController>();
    else if (s == 0 && r == 4) next = UIViewController::create<WCBrandSessionListViewController>();
    else if (s > 0) {
        Strong<WCContactProfileViewController> profile = UIViewController::create<WCContactProfileViewController>();
        // Without a contact manager the profile page still opens, but no contact is set on it.
        if (MMContactMgr* mgr = HostContactMgr()) profile->setContact(mgr->contactByName(self->rows()[s][r].userName));
        next = profile;
    }
    if (next) nav->pushViewController(next.get(), true);
}
};

OBJC_CLASS_IMPL_WITH(MMContactsViewController, MMUIBaseViewController, MMContactsViewControllerImpl) {
    pageBuilders()[cls] = &Contacts_build;
    // Registered apart from the builder so that an appearance change redraws the tiles without
    // installing a second table.
    rowMakers()[cls] = &Contacts_rows;
    override_(cls, "viewWillAppear:", &afterSuperBool<MMContactsViewController>);
    override_(cls, "viewDidAppear:", &afterSuperBool<MMContactsViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<MMContactsViewController, &Contacts_layout>);
    override_(cls, "tableView:heightForHeaderInSection:", &Contacts_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Contacts_viewForHeader);
    HostAddMethod(cls, "tableView:titleForHeaderInSection:", &Contacts_titleForHeader);
    HostAddMethod(cls, "sectionIndexTitlesForTableView:", &Contacts_indexTitles);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Contacts_didSelect);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Contacts_cellForRow);
}
