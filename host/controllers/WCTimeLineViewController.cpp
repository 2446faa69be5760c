/*
 * Shows posts in one table, a section per post, with rows worked out from what each post holds.
 * The builder puts the timeline manager's posts into m_items, and the table callbacks read them
 * back through momentAt. Height and cell choice both ask momentRowKind what a row is, and
 * Moments_rows has to count the same rows in step with it. A blur strip and two buttons float
 * above the table; the layout hook sets their frames and stacking, and the scroll callback sets
 * the blur's strength.
 */
#include "host/controllers/WCTimeLineViewController.h"

#include "host/controllers/HostPages.h"
#include "host/services/HostServices.h"
#include "host/services/WCSVGImage.h"

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <algorithm>

using namespace host;

// The controller's header makes this struct a friend, which is what lets these static functions
// reach its private fields.
struct WCTimeLineViewControllerImpl {
    static void WCTimeLineViewController_setupClass(Class cls);

// Moments: one section per post. Row 0 is the post's head, then its
// pictures (when it has any), its likes (when any) and one row per comment.
enum class MomentRow { Head, Media, Likes, Comment, None };
// Gives null when there is no array, when the section is out of range or when the object is not a
// WCTimeLineItem. The sign is tested before the cast, because -1 as an NSUInteger would be a huge
// index.
static WCTimeLineItem* momentAt(WCTimeLineViewController* self, NSInteger section) {
    NSArray* items = self->m_items.get();
    return items && section >= 0 && NSUInteger(section) < items->count() ? dynamic_cast<WCTimeLineItem*>(items->objectAtIndex(NSUInteger(section)))
                                                                        : nullptr;
}
static NSUInteger countOf(NSArray* a) { return a ? a->count() : 0; }
// Walks r down through the optional parts. A part that exists takes one off r; a part that is
// absent leaves it alone, since && stops before r--. With pictures, no likes and two comments, row
// 1 is Media, row 2 is comment 0, row 3 is comment 1 and row 4 is None. The comment index is
// written only for a Comment row.
static MomentRow momentRowKind(WCTimeLineItem* item, NSInteger row, NSUInteger* comment = nullptr) {
    if (!item || row < 0) return MomentRow::None;
    if (row == 0) return MomentRow::Head;
    NSInteger r = row - 1;
    if (countOf(item->m_arrMediaNames.get()) > 0 && r-- == 0) return MomentRow::Media;
    if (countOf(item->m_arrLikeUsers.get()) > 0 && r-- == 0) return MomentRow::Likes;
    // r cannot be negative here: each decrement that goes on past its test started from at least
    // 1. The cast therefore keeps its value.
    if (NSUInteger(r) < countOf(item->m_arrComments.get())) {
        if (comment) *comment = NSUInteger(r);
        return MomentRow::Comment;
    }
    return MomentRow::None;
}
// Falls back to the raw user name when there is no contact manager or it finds no contact.
static std::string displayNameOf(NSString* userName) {
    MMContactMgr* mgr = HostContactMgr();
    WCContact* c = mgr ? mgr->contactByName(HostText(userName)) : nullptr;
    return c ? HostText(c->displayName()) : HostText(userName);
}

static void Moments_build(MMUIBaseViewController* vc) {
    auto* self = page<WCTimeLineViewController>(vc);
    self->setTitle("朋友圈");
    WCTimeLineMgr* mgr = HostTimeLineMgr();
    // This is the one place that sets m_items. It comes before the table is installed, so a table
    // that asks for its sections finds the posts.
    self->m_items = mgr ? Strong<NSArray>(mgr->items()) : nullptr;
    UITableView* table = self->installTable(UITableView::class_(), UITableViewStylePlain);
    table->setBackgroundColor(HostColor("BG_2"));
    // One post spans several rows, so lines between rows would cut it up. Moments_viewForFooter
    // draws a single line under each post instead.
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // The cover runs up under the status bar.
    table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentNever);
    self->m_headerView = UIView::make<WCTimeLineHeaderView>(CGRectMake(0, 0, viewWidth(self), 340));
    table->setTableHeaderView(self->m_headerView.get());
    self->setNavigationBarHidden(true);
    // The top bar: a blur that shows once the cover has scrolled away.
    self->m_effectView = UIView::make<WCTimeLineEffectContainerView>(CGRectMake(0, 0, viewWidth(self), 91));
    self->m_effectView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    self->view()->addSubview(self->m_effectView.get());
    // White back and camera buttons over the cover, in place of the bar.
    const std::pair<const char*, SEL> buttons[] = {{"icons_outlined_back", SEL_("onMomentsBack")}, {"icons_outlined_camera", nullptr}};
    for (const auto& [name, action] : buttons) {
        Strong<UIButton> b = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
        b->setImage(WCSVGImage::imageNamed(name, CGSizeMake(24, 24), UIColor::whiteColor()), UIControlStateNormal);
        if (action) b->addTarget(self, action, UIControlEventTouchUpInside);
        // The strip's superview is the page's own view, set by addSubview just before, so the
        // buttons become siblings of the strip. Adding them ahead of the strip would find no
        // superview.
        self->m_effectView->superview()->addSubview(b.get());
        // The order matters: Moments_layout places index 0 on the left and any other index on the
        // right.
        self->m_barButtons.push_back(b);
    }
}
static void Moments_back(WCTimeLineViewController* self, SEL) {
    if (UINavigationController* nav = self->navigationController()) nav->popViewControllerAnimated(true);
}
static NSInteger Moments_sections(WCTimeLineViewController* self, SEL, UITableView*) { return NSInteger(countOf(self->m_items.get())); }
// Each comparison adds 0 or 1, so all the pictures share one row and so do all the likes. Two
// pictures, three likes and two comments give 1 + 1 + 1 + 2 = 5 rows. A new kind of row has to be
// added both here and in momentRowKind.
static NSInteger Moments_rows(WCTimeLineViewController* self, SEL, UITableView*, NSInteger section) {
    WCTimeLineItem* item = momentAt(self, section);
    if (!item) return 0;
    return 1 + (countOf(item->m_arrMediaNames.get()) > 0) + (countOf(item->m_arrLikeUsers.get()) > 0) + NSInteger(countOf(item->m_arrComments.get()));
}
static CGFloat Moments_heightForRow(WCTimeLineViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    WCTimeLineItem* item = momentAt(self, path->section());
    switch (momentRowKind(item, path->row())) {
    case MomentRow::Head: return WCTimeLineCell::heightForItem(item, table->bounds().size.width);
    case MomentRow::Media: return WCTimeLineMediaCell::heightForCount(countOf(item->m_arrMediaNames.get()));
    // Likes and comments have a fixed height, whatever the length of their text.
    case MomentRow::Likes:
    case MomentRow::Comment: return 26;
    case MomentRow::None: break;
    }
    return 0;
}
static Strong<UITableViewCell> Moments_cellForRow(WCTimeLineViewController* self, SEL, UITableView* table, NSIndexPath* path) {
    WCTimeLineItem* item = momentAt(self, path->section());
    NSUInteger comment = 0;
    const MomentRow kind = momentRowKind(item, path->row(), &comment);
    // Each identifier is used with one cell class only, so a dequeued cell fits the cast that
    // follows. Sharing an identifier between classes would break that.
    auto reuse = [&](Class cls, const char* identifier) {
        Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) cell = UITableViewCell::makeOfClass(cls, UITableViewCellStyleDefault, identifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        return cell;
    };
    if (kind == MomentRow::Head) {
        Strong<UITableViewCell> cell = reuse(WCTimeLineCell::class_(), "TimeLineHead");
        objc::as<WCTimeLineCell>(cell.get())->setItem(item);
        return cell;
    }
    if (kind == MomentRow::Media) {
        Strong<UITableViewCell> cell = reuse(WCTimeLineMediaCell::class_(), "TimeLineMedia");
        objc::as<WCTimeLineMediaCell>(cell.get())->setPictures(item->m_arrMediaNames.get());
        return cell;
    }
    if (kind == MomentRow::Likes) {
        Strong<UITableViewCell> cell = reuse(WCTimeLineLikeCell::class_(), "TimeLineLikes");
        std::string names;
        for (NSObject* o : Strong<NSArray>(item->m_arrLikeUsers.get())) {
            if (!names.empty()) names += "，";
            names += displayNameOf(dynamic_cast<NSString*>(o));
        }
        objc::as<WCTimeLineLikeCell>(cell.get())->setLikes(" ♡ " + names);
        cell->setBackgroundColor(HostColor("BG_2"));
        return cell;
    }
    // A row of kind None ends here too, so the table is handed a comment cell rather than null.
    Strong<UITableViewCell> cell = reuse(WCTimeLineCommentCell::class_(), "TimeLineComment");
    if (kind == MomentRow::Comment) {
        auto* entry = dynamic_cast<NSDictionary*>(item->m_arrComments->objectAtIndex(comment));
        // A comment entry is a dictionary with the keys "user" and "text"; an entry of another
        // type leaves both pointers null.
        auto* user = entry ? dynamic_cast<NSString*>(entry->objectForKey("user")) : nullptr;
        auto* text = entry ? dynamic_cast<NSString*>(entry->objectForKey("text")) : nullptr;
        objc::as<WCTimeLineCommentCell>(cell.get())->setComment(" " + displayNameOf(user) + "：" + HostText(text));
    }
    cell->setBackgroundColor(HostColor("BG_2"));
    return cell;
}
static CGFloat Moments_heightForFooter(WCTimeLineViewController*, SEL, UITableView*, NSInteger) { return 12; }
static Strong<UIView> Moments_viewForFooter(WCTimeLineViewController*, SEL, UITableView* table, NSInteger) {
    Strong<UIView> line = UIView::make(CGRectMake(0, 0, table->bounds().size.width, 12));
    // At y 11.5 and 0.5 high, the hairline ends exactly at the footer's 12 points, the height
    // given by Moments_heightForFooter. Change the two together.
    Strong<UIView> hairline = UIView::make(CGRectMake(0, 11.5, table->bounds().size.width, 0.5));
    hairline->setBackgroundColor(HostColor("Separator_0"));
    line->addSubview(hairline.get());
    return line;
}
static CGFloat Moments_heightForHeader(WCTimeLineViewController*, SEL, UITableView*, NSInteger) { return 0; }
static Strong<UIView> Moments_viewForHeader(WCTimeLineViewController*, SEL, UITableView*, NSInteger) { return nullptr; }
static void Moments_didSelect(WCTimeLineViewController*, SEL, UITableView* table, NSIndexPath* path) {
    table->deselectRowAtIndexPath(path, false);
}
// The top bar's blur fades in over the last 100 points of the cover.
static void Moments_scrolled(WCTimeLineViewController* self, SEL, UIScrollView* scroll) {
    if (!self->m_effectView || !scroll) return;
    const CGFloat cover = self->m_headerView ? self->m_headerView->bounds().size.height : 340;
    // With a cover of 340 the blur starts at offset 149, is half there at 199 and is full at 249.
    // At 249 the cover's last 91 points lie behind the strip, which is 91 high.
    const CGFloat progress = std::clamp<CGFloat>((scroll->contentOffset().y - (cover - 191)) / 100, 0, 1);
    self->m_effectView->effectView()->setAlpha(progress);
}
// Pictures are drawn for one appearance: a change fetches them again.
static void Moments_traits(WCTimeLineViewController* self, UITraitCollection* previous) {
    // Trait changes other than light or dark also arrive here, and they need no new pictures.
    if (!previous || previous->userInterfaceStyle() == self->traitCollection()->userInterfaceStyle()) return;
    if (self->m_headerView) objc::send<void>(self->m_headerView.get(), SEL_("reloadCover"));
    if (self->tableView()) self->tableView()->reloadData();
}
static void Moments_layout(WCTimeLineViewController* self) {
    fillTable(self);
    if (self->m_effectView) {
        self->m_effectView->setFrame(CGRectMake(0, 0, viewWidth(self), 91));
        // The strip is raised first and the buttons after it, so they end up on top. The other
        // order would put the strip over them.
        self->view()->bringSubviewToFront(self->m_effectView.get());
    }
    for (size_t i = 0; i < self->m_barButtons.size(); ++i) {
        UIButton* b = self->m_barButtons[i].get();
        // On a page 390 wide the right button starts at 338 and ends at 382, leaving the same 8
        // points as on the left. Top 47 plus height 44 gives 91, the strip's lower edge.
        b->setFrame(CGRectMake(i == 0 ? 8 : viewWidth(self) - 52, 47, 44, 44));
        self->view()->bringSubviewToFront(b);
    }
}
};

OBJC_CLASS_IMPL_WITH(WCTimeLineViewController, MMUIBaseViewController, WCTimeLineViewControllerImpl) {
    pageBuilders()[cls] = &Moments_build;
    override_(cls, "viewWillAppear:", &afterSuperBool<WCTimeLineViewController>);
    override_(cls, "viewDidLayoutSubviews", &afterSuper<WCTimeLineViewController, &Moments_layout>);
    override_(cls, "traitCollectionDidChange:", &afterSuperTraits<WCTimeLineViewController, &Moments_traits>);
    override_(cls, "numberOfSectionsInTableView:", &Moments_sections);
    override_(cls, "tableView:numberOfRowsInSection:", &Moments_rows);
    override_(cls, "tableView:heightForRowAtIndexPath:", &Moments_heightForRow);
    override_(cls, "tableView:cellForRowAtIndexPath:", &Moments_cellForRow);
    override_(cls, "tableView:heightForHeaderInSection:", &Moments_heightForHeader);
    override_(cls, "tableView:viewForHeaderInSection:", &Moments_viewForHeader);
    override_(cls, "tableView:heightForFooterInSection:", &Moments_heightForFooter);
    override_(cls, "tableView:viewForFooterInSection:", &Moments_viewForFooter);
    override_(cls, "tableView:didSelectRowAtIndexPath:", &Moments_didSelect);
    HostAddMethod(cls, "scrollViewDidScroll:", &Moments_scrolled);
    // The name must match the selector Moments_build gives the back button, or a tap finds no
    // method.
    HostAddMethod(cls, "onMomentsBack", &Moments_back);
    objc::class_addIvar(cls, "m_headerView", &WCTimeLineViewController::m_headerView);
    objc::class_addIvar(cls, "m_effectView", &WCTimeLineViewController::m_effectView);
    objc::class_addIvar(cls, "m_items", &WCTimeLineViewController::m_items);
}
