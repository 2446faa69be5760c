/*
 * Drives a UITableView through scripted data sources and checks the geometry, cells and callbacks
 * that result. A test names the optional selectors its source answers, fills in rows, titles or
 * heights, and gets back a table that has already asked for its visible cells. Later edits to the
 * source reach the table through a reload, an update call or a layout pass, so a test edits the
 * source first and then tells the table. The source's call log and counters show what was asked
 * and in which order, while hooks installed through the runtime record messages the table sends to
 * its cells and swipe views.
 */
#include "TableTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using tbltest::makeSource;
using tbltest::makeTable;
using tbltest::pathText;

namespace {

// Takes the row first and the section second, while the text form used in logs and by pathText
// puts the section first. IP(2, 0) therefore reads as "0-2" in the expectations.
Strong<NSIndexPath> IP(NSInteger row, NSInteger section) { return NSIndexPath::indexPathForRow(row, section); }

// Turns the table's visible index paths into "section-row" strings, keeping the order of the
// array, so that front() and back() name the first and last row on screen. The static_cast is
// unchecked and relies on the array holding index paths and nothing else.
std::vector<std::string> visibleRows(UITableView* table) {
    std::vector<std::string> out;
    Strong<NSArray> paths = table->indexPathsForVisibleRows();
    for (const auto& o : *paths) out.push_back(pathText(static_cast<NSIndexPath*>(o.get())));
    return out;
}

// Compares the four fields one by one with non-fatal checks, so a wrong frame reports each field
// that is off, together with the label. The tolerance of 1e-6 absorbs rounding in computed
// coordinates.
void expectRect(const CGRect& actual, const CGRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6) << what;
}

} // namespace

TEST(TableDataSourceTest, CallsArriveBySelectorAndAbsentMethodsFallBackToDefaults) {
    // Only the two required methods: one section, rows of 44.
    auto minimal = makeSource({});
    minimal->rows = {3};
    auto table = makeTable(minimal, UITableViewStylePlain);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // Row 2 starts at 2 * 44 = 88 with nothing above it: a plain section without a header gets no
    // top padding either.
    expectRect(table->rectForRowAtIndexPath(IP(2, 0)), CGRect{{0, 88}, {320, 44}}, "default row height");
    EXPECT_EQ(minimal->count("tableView:cellForRowAtIndexPath:"), 3);
    EXPECT_EQ(table->contentSize().height, 132);

    auto full = makeSource({"numberOfSectionsInTableView:", "tableView:heightForRowAtIndexPath:",
                            "tableView:willDisplayCell:forRowAtIndexPath:"});
    full->rows = {2, 1};
    full->rowHeight = 60;
    auto table2 = makeTable(full, UITableViewStylePlain);
    // The section count is asked once and each of the three rows is asked for its height once, so
    // the layout works from stored answers. The content height is 3 * 60 = 180.
    EXPECT_EQ(full->count("numberOfSectionsInTableView:"), 1);
    EXPECT_EQ(full->count("tableView:heightForRowAtIndexPath:"), 3);
    EXPECT_EQ(full->count("tableView:willDisplayCell:forRowAtIndexPath:"), 3);
    EXPECT_EQ(table2->contentSize().height, 180);
    // willDisplay follows the cell request of the same row.
    auto& log = full->log;
    // Section 1 has a single row, so "1-0" occurs once as a cell request and the entry right after
    // it must be that row's willDisplay. A table that requested all cells first and announced them
    // afterwards would fail here.
    auto cellAt = std::find(log.begin(), log.end(), "tableView:cellForRowAtIndexPath: 1-0");
    ASSERT_NE(cellAt, log.end());
    EXPECT_EQ(*(cellAt + 1), "tableView:willDisplayCell:forRowAtIndexPath: 1-0");
}

TEST(TableDataSourceTest, ObjectAnswersMayBeStrongOrPlainPointers) {
    auto source = makeSource({"tableView:viewForHeaderInSection:", "tableView:viewForFooterInSection:",
                              "tableView:heightForHeaderInSection:", "tableView:heightForFooterInSection:"});
    source->rows = {2};
    source->headerHeight = [](NSInteger) { return 30.0; };
    source->footerHeight = [](NSInteger) { return 20.0; };
    source->headerView = [](NSInteger) { return UIView::make(); };
    source->footerView = [](NSInteger) { return UIView::make(); };
    auto table = makeTable(source, UITableViewStylePlain);
    ASSERT_NE(table->headerViewForSection(0), nullptr);
    ASSERT_NE(table->footerViewForSection(0), nullptr);
    // The footer lies below the default plain header padding of 22, the header of 30 and two rows
    // of 44: 22 + 30 + 88 = 140. The views are made without a frame, so the position and the width
    // of 320 come from the table.
    expectRect(table->footerViewForSection(0)->frame(), CGRect{{0, 22 + 30 + 88}, {320, 20}}, "footer");
}

TEST(TableReuseTest, OnlyVisibleRowsGetCellsAndScrolledOutCellsAreRecycled) {
    auto source = makeSource({});
    source->rows = {100};
    auto table = makeTable(source, UITableViewStylePlain, {320, 440});
    // 440 / 44: rows 0 to 9 exactly.
    EXPECT_EQ(table->visibleCellList().size(), 10u);
    EXPECT_EQ(visibleRows(table).front(), "0-0");
    EXPECT_EQ(visibleRows(table).back(), "0-9");
    EXPECT_EQ(table->contentSize().height, 4400);
    // Remembers the identity of the first ten cells, those of rows 0 to 9, so that reuse can later
    // be told apart from newly made cells that look the same.
    std::set<UITableViewCell*> first;
    for (auto* c : table->visibleCellList()) first.insert(c);

    // The hook is a lambda without captures, because it has to convert to a plain function
    // pointer. The counter and the original implementation must therefore be static, and the
    // counter is reset here since a static outlives one run of the test.
    static int prepared = 0;
    static Original<void()> orig_prepare;
    prepared = 0;
    MSHookMessageEx(UITableViewCell::class_(), SEL_("prepareForReuse"),
                    +[](UITableViewCell* self, SEL cmd) { ++prepared; orig_prepare(self, cmd); }, &orig_prepare);

    // Half a row: row 10 comes in, row 0 stays partly visible.
    table->setContentOffset({0, 22});
    table->layoutIfNeeded();
    EXPECT_EQ(visibleRows(table).front(), "0-0");
    EXPECT_EQ(visibleRows(table).back(), "0-10");
    EXPECT_EQ(source->cellsMade, 11);

    // A full screen further: ten cells go back to the queue and come out again.
    table->setContentOffset({0, 440});
    table->layoutIfNeeded();
    EXPECT_EQ(visibleRows(table).front(), "0-10");
    EXPECT_EQ(visibleRows(table).back(), "0-19");
    EXPECT_EQ(source->cellsMade, 11);
    // Rows 0 to 9 leave the screen and queue ten cells, but row 10 stays and keeps its own. Only
    // rows 11 to 19 need a cell, so nine are dequeued and prepared, and one is left in the queue.
    EXPECT_EQ(prepared, 9);
    EXPECT_EQ(table->reuseQueueCount("cell"), 1u);
    size_t recycled = 0;
    for (auto* c : table->visibleCellList()) {
        // The cell of row 10 was made after the set was filled and does not count, which leaves
        // the nine recycled cells of rows 11 to 19. The frame check below shows that a recycled
        // cell is moved to its new row and does not keep its old position.
        recycled += first.count(c);
        EXPECT_EQ(c->superview(), table.get());
        expectRect(c->frame(), table->rectForRowAtIndexPath(table->indexPathForCell(c)), "cell frame");
    }
    EXPECT_EQ(recycled, 9u);
    // Queued cells are out of the tree.
    size_t cellsInTree = 0;
    // Counts cells by type, since the table may hold other subviews as well. The one cell still
    // waiting in the queue must not be among them.
    for (const auto& v : table->subviews()) cellsInTree += objc::as<UITableViewCell>(v.get()) != nullptr;
    EXPECT_EQ(cellsInTree, 10u);
}

TEST(TableReuseTest, DequeueMakesRegisteredClassesThroughTheRuntime) {
    Class sub = objc::objc_allocateClassPair(UITableViewCell::class_(), "TBLRegisteredCell");
    static int inits = 0;
    // The override is added between allocating and registering the class pair, so the class is
    // complete before the first instance is made.
    objc::class_addMethod(sub, SEL_("initWithStyle:reuseIdentifier:"),
                          +[](UITableViewCell* self, SEL cmd, NSInteger style, NSString* identifier) -> Strong<UITableViewCell> {
                              ++inits;
                              // The class is looked up by name because the lambda cannot capture
                              // the local variable sub. Passing the call on to the superclass lets
                              // the normal initializer set the style and the reuse identifier,
                              // which the last check reads back.
                              return objc::sendSuper<Strong<UITableViewCell>>(self, objc::objc_getClass("TBLRegisteredCell"), cmd,
                                                                              style, identifier);
                          });
    objc::objc_registerClassPair(sub);
    auto table = UITableView::make(CGRect{{0, 0}, {320, 200}});
    // With nothing queued or registered under the identifier, the form without an index path
    // answers null, while the form with one throws. Callers of the second form can thus count on
    // getting a cell.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("x"), nullptr);
    EXPECT_THROW(table->dequeueReusableCellWithIdentifier("x", IP(0, 0)), NSException);
    table->registerClassForCellReuseIdentifier(sub, "x");
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("x", IP(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(objc::object_getClass(cell), sub);
    // One initializer call shows that the cell was made through the overridden method, and not by
    // a shortcut that goes round the runtime.
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(std::string(cell->reuseIdentifier()->view()), "x");
}

TEST(TableReloadTest, ReloadDataAsksAgainAndRowReloadReplacesOneCell) {
    auto source = makeSource({"tableView:heightForRowAtIndexPath:"});
    source->rows = {5};
    auto table = makeTable(source, UITableViewStylePlain);
    EXPECT_EQ(source->count("tableView:cellForRowAtIndexPath:"), 5);
    int rowsAsked = source->count("tableView:numberOfRowsInSection:");
    source->rows = {3};
    // The layout pass belongs to the reload: the cell counts below are read only after it has run.
    // Three new requests on top of the first five give 8.
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_GT(source->count("tableView:numberOfRowsInSection:"), rowsAsked);
    EXPECT_EQ(source->count("tableView:cellForRowAtIndexPath:"), 8);
    EXPECT_EQ(table->visibleCellList().size(), 3u);
    EXPECT_EQ(source->cellsMade, 5);  // the reload reused the cells it had

    UITableViewCell* before1 = table->cellForRowAtIndexPath(IP(1, 0));
    UITableViewCell* before2 = table->cellForRowAtIndexPath(IP(2, 0));
    table->reloadRowsAtIndexPaths(NSArray::arrayWithObjects({IP(1, 0)}), UITableViewRowAnimationNone);
    EXPECT_EQ(source->log.back(), "tableView:cellForRowAtIndexPath: 0-1");
    // Reloading row 1 must leave its neighbours alone, so row 2 still has the very same cell
    // object.
    EXPECT_EQ(table->cellForRowAtIndexPath(IP(2, 0)), before2);
    // The old cell went back to the queue first, so the data source got it again.
    EXPECT_EQ(table->cellForRowAtIndexPath(IP(1, 0)), before1);
}

TEST(TableUpdateTest, InsertAndDeleteCheckTheCountsLikeUIKit) {
    auto source = makeSource({});
    source->rows = {5};
    auto table = makeTable(source, UITableViewStylePlain);
    UITableViewCell* row2 = table->cellForRowAtIndexPath(IP(2, 0));

    // The data source did not change: inserting must fail.
    try {
        // The rule is new count = old count + inserted - deleted. The source still says 5 while 5
        // + 1 = 6 is required, so the call has to throw, and the FAIL line is reached only if it
        // does not.
        table->insertRowsAtIndexPaths(NSArray::arrayWithObjects({IP(0, 0)}), UITableViewRowAnimationAutomatic);
        FAIL() << "no exception";
    } catch (const NSException& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_NE(e.reason().find("(5) must be equal to the number of rows contained in that section before the update (5)"),
                  std::string::npos) << e.reason();
        EXPECT_NE(e.reason().find("(1 inserted, 0 deleted)"), std::string::npos);
    }

    source->rows = {6};
    // Now 5 + 1 = 6 matches the source. This also shows that the failed insert left the table's
    // own count at 5, because otherwise this valid update would be refused.
    table->insertRowsAtIndexPaths(NSArray::arrayWithObjects({IP(0, 0)}), UITableViewRowAnimationAutomatic);
    // The cell of old row 2 now shows row 3; only the new row was asked for.
    EXPECT_EQ(table->cellForRowAtIndexPath(IP(3, 0)), row2);
    EXPECT_EQ(source->log.back(), "tableView:cellForRowAtIndexPath: 0-0");

    // A batch: delete two, insert one.
    source->rows = {5};
    table->performBatchUpdates([&] {
        table->deleteRowsAtIndexPaths(NSArray::arrayWithObjects({IP(0, 0), IP(1, 0)}), UITableViewRowAnimationFade);
        // Deleted rows are named by their old numbers and inserted ones by their new numbers. Old
        // rows 2 to 5 become rows 0 to 3, so the new row at 4 comes last, and the tracked cell
        // moves from row 3 to row 1.
        table->insertRowsAtIndexPaths(NSArray::arrayWithObjects({IP(4, 0)}), UITableViewRowAnimationFade);
    });
    EXPECT_EQ(table->cellForRowAtIndexPath(IP(1, 0)), row2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);

}

TEST(TableUpdateTest, SectionUpdatesAreCheckedToo) {
    auto source = makeSource({"numberOfSectionsInTableView:"});
    source->rows = {2};
    auto table = makeTable(source, UITableViewStylePlain);
    auto sections = NSArray::arrayWithObjects({NSNumber::numberWithInteger(0)});
    // The source still reports one section where 1 + 1 = 2 are needed, so the insert throws. The
    // same index list works once the source has two.
    EXPECT_THROW(table->insertSections(sections, UITableViewRowAnimationNone), NSException);
    // The new section goes in front with three rows and pushes the old one, with its two rows, to
    // index 1. Giving the two different row counts lets the checks tell which is which.
    source->rows = {3, 2};
    table->insertSections(sections, UITableViewRowAnimationNone);
    EXPECT_EQ(table->numberOfSections(), 2);
    // The old section 0 is section 1 now and keeps its two cells.
    EXPECT_NE(table->cellForRowAtIndexPath(IP(1, 1)), nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

TEST(TableLayoutTest, HeaderFooterAndRowFramesPerStyle) {
    // Two sections of two rows; section 0 has a header title, section 1 a footer title.
    struct Case {
        UITableViewStyle style;
        CGFloat header0, row00, footer0, header1, row10, footer1, content;
        CGFloat cellX, cellWidth;
    };
    // plain: padding 22 above the 28 title header; no footer in section 0, 28 for the footer title.
    // grouped: 38 with a title, 18 without, no padding.
    const Case cases[] = {
        {UITableViewStylePlain, 22, 50, 138, 138, 138, 226, 254, 0, 320},
        {UITableViewStyleGrouped, 0, 38, 126, 144, 162, 250, 288, 0, 320},
        {UITableViewStyleInsetGrouped, 0, 38, 126, 144, 162, 250, 288, 16, 288},
    };
    for (const Case& c : cases) {
        auto source = makeSource({"numberOfSectionsInTableView:", "tableView:titleForHeaderInSection:",
                                  "tableView:titleForFooterInSection:"});
        source->rows = {2, 2};
        source->headerTitles = {"Head", ""};
        source->footerTitles = {"", "Foot"};
        auto table = makeTable(source, c.style, {320, 600});
        std::string what = "style " + std::to_string(c.style);
        EXPECT_NEAR(table->rectForHeaderInSection(0).origin.y, c.header0, 1e-9) << what;
        EXPECT_NEAR(table->rectForRowAtIndexPath(IP(0, 0)).origin.y, c.row00, 1e-9) << what;
        EXPECT_NEAR(table->rectForFooterInSection(0).origin.y, c.footer0, 1e-9) << what;
        EXPECT_NEAR(table->rectForHeaderInSection(1).origin.y, c.header1, 1e-9) << what;
        EXPECT_NEAR(table->rectForRowAtIndexPath(IP(0, 1)).origin.y, c.row10, 1e-9) << what;
        EXPECT_NEAR(table->rectForFooterInSection(1).origin.y, c.footer1, 1e-9) << what;
        EXPECT_NEAR(table->contentSize().height, c.content, 1e-9) << what;
        UITableViewCell* cell = table->cellForRowAtIndexPath(IP(1, 0));
        ASSERT_NE(cell, nullptr);
        // Row 1 is used because its y depends on the row above it: in the plain style 50 + 44 =
        // 94.
        expectRect(cell->frame(), CGRect{{c.cellX, c.row00 + 44}, {c.cellWidth, 44}}, what + " cell");
        // Title views: a header in section 0, none in section 1 (in grouped styles an empty one is only space).
        auto* header = objc::as<UITableViewHeaderFooterView>(table->headerViewForSection(0));
        ASSERT_NE(header, nullptr) << what;
        EXPECT_EQ(std::string(header->textLabel()->text()->view()), "Head");
        EXPECT_EQ(header->superview(), table.get());
        EXPECT_EQ(table->headerViewForSection(1), nullptr) << what;
        ASSERT_NE(table->footerViewForSection(1), nullptr) << what;
    }
}

TEST(TableLayoutTest, DelegateHeightsPaddingAndTableHeader) {
    auto source = makeSource({"numberOfSectionsInTableView:", "tableView:heightForHeaderInSection:",
                              "tableView:viewForHeaderInSection:"});
    source->rows = {1, 1};
    // Grouped styles treat 0 as "the default"; a tiny height is how callers get none.
    source->headerHeight = [](NSInteger s) { return s == 0 ? 0.0 : 0.001; };
    auto grouped = makeTable(source, UITableViewStyleGrouped);
    EXPECT_NEAR(grouped->rectForHeaderInSection(0).size.height, 18, 1e-9);
    EXPECT_NEAR(grouped->rectForHeaderInSection(1).size.height, 0.001, 1e-9);

    // Section 1 now answers 0, which in a plain table really means no header, unlike the grouped
    // default of 18 checked above.
    source->headerHeight = [](NSInteger s) { return s == 0 ? 40.0 : 0.0; };
    source->headerView = [](NSInteger) { return UIView::make(CGRect{{0, 0}, {10, 10}}); };
    auto plain = makeTable(source, UITableViewStylePlain);
    auto header = UIView::make(CGRect{{0, 0}, {100, 50}});
    plain->setTableHeaderView(header);
    plain->setSectionHeaderTopPadding(10);
    plain->layoutIfNeeded();
    expectRect(header->frame(), CGRect{{0, 0}, {320, 50}}, "table header fitted to the width");
    // The table header takes 50, the padding 10 and the section header 40, so the row of section 0
    // fills 100 to 144. Section 1 has no header, hence no padding, and its row follows at 144.
    expectRect(plain->rectForHeaderInSection(0), CGRect{{0, 60}, {320, 40}}, "padding then header");
    expectRect(plain->rectForRowAtIndexPath(IP(0, 1)), CGRect{{0, 144}, {320, 44}}, "no header, no padding");
    expectRect(plain->headerViewForSection(0)->frame(), CGRect{{0, 60}, {320, 40}}, "header view");
    // The source would supply a view for this section too, but a header of height 0 gets none. In
    // section 0 the 10 × 10 view was stretched to the header rectangle instead.
    EXPECT_EQ(plain->headerViewForSection(1), nullptr);
    EXPECT_EQ(plain->effectiveSectionHeaderTopPadding(), 10);
    // Without an explicit value the padding depends on the style: 22 for plain tables and 0 for
    // inset grouped ones.
    EXPECT_EQ(UITableView::make(CGRectZero)->effectiveSectionHeaderTopPadding(), 22);
    EXPECT_EQ(UITableView::make(CGRectZero, UITableViewStyleInsetGrouped)->effectiveSectionHeaderTopPadding(), 0);
}

TEST(TableLayoutTest, PlainHeadersStickWhileTheirSectionScrolls) {
    auto source = makeSource({"numberOfSectionsInTableView:", "tableView:titleForHeaderInSection:"});
    source->rows = {10, 10};
    source->headerTitles = {"A", "B"};
    auto table = makeTable(source, UITableViewStylePlain, {320, 300});
    table->setSectionHeaderTopPadding(0);
    table->setContentOffset({0, 100});
    table->layoutIfNeeded();
    // Frames are in content coordinates, so a header that stays at the top of the screen has a y
    // equal to the content offset, here 100 instead of its resting place at 0.
    EXPECT_NEAR(table->headerViewForSection(0)->frame().origin.y, 100, 1e-9);
    // Near the end of section 0 its header is pushed up by the rows' end (28 + 440 = 468).
    table->setContentOffset({0, 450});
    table->layoutIfNeeded();
    // The offset of 450 would put the header's lower edge at 478, past the end of its section at
    // 468. It is held back to 440, while header B still rests at its natural place because the
    // offset has not reached 468.
    EXPECT_NEAR(table->headerViewForSection(0)->frame().origin.y, 468 - 28, 1e-9);
    EXPECT_NEAR(table->headerViewForSection(1)->frame().origin.y, 468, 1e-9);
}

TEST(TableLookupTest, IndexPathsCellsAndPoints) {
    auto source = makeSource({"numberOfSectionsInTableView:"});
    source->rows = {3, 30};
    auto table = makeTable(source, UITableViewStylePlain, {320, 300});
    UITableViewCell* cell = table->cellForRowAtIndexPath(IP(1, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(pathText(table->indexPathForCell(cell)), "1-1");
    EXPECT_EQ(table->cellForRowAtIndexPath(IP(20, 1)), nullptr) << "not visible";
    // The stray cell has the same reuse identifier as the table's cells, but the lookup goes by
    // the cell object and finds no row for it.
    EXPECT_EQ(table->indexPathForCell(UITableViewCell::make(UITableViewCellStyleDefault, "cell")), nullptr);
    EXPECT_EQ(pathText(table->indexPathForRowAtPoint({5, 50})), "0-1");
    // A point on the border between two rows belongs to the lower one: 132 = 3 * 44 is the end of
    // section 0 and the start of section 1. Past the last of the 33 rows, at 1453, there is no row
    // to return.
    EXPECT_EQ(pathText(table->indexPathForRowAtPoint({5, 132})), "1-0");
    EXPECT_EQ(pathText(table->indexPathForRowAtPoint({5, 44 * 3 + 45})), "1-1");
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 44 * 33 + 1}), nullptr);
    expectRect(table->rectForSection(1), CGRect{{0, 132}, {320, 44 * 30}}, "section");
    table->scrollToRowAtIndexPath(IP(20, 1), UITableViewScrollPositionTop, false);
    // Three rows of section 0 and twenty of section 1 lie above the target, so the offset is 23 *
    // 44 = 1012. The content is 1452 high and the view 300, so the largest offset is 1152 and the
    // scroll is not cut short.
    EXPECT_NEAR(table->contentOffset().y, 44 * 23, 1e-9);
    EXPECT_NE(table->cellForRowAtIndexPath(IP(20, 1)), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath(IP(1, 1)), nullptr);
    // The cell went to the queue and came back for a row now on screen.
    Strong<NSIndexPath> now = table->indexPathForCell(cell);
    ASSERT_NE(now, nullptr);
    EXPECT_GE(now->row(), 20);
}

TEST(TableSelectionTest, TapHighlightsThenSelectsThroughTheRuntime) {
    static std::vector<std::string> calls;
    calls.clear();
    static Original<void(bool, bool)> orig_highlight, orig_select;
    MSHookMessageEx(UITableViewCell::class_(), SEL_("setHighlighted:animated:"),
                    +[](UITableViewCell* self, SEL cmd, bool h, bool a) {
                        calls.push_back(std::string("highlight ") + (h ? "YES" : "NO") + (a ? " animated" : ""));
                        orig_highlight(self, cmd, h, a);
                    },
                    &orig_highlight);
    MSHookMessageEx(UITableViewCell::class_(), SEL_("setSelected:animated:"),
                    +[](UITableViewCell* self, SEL cmd, bool s, bool a) {
                        calls.push_back(std::string("select ") + (s ? "YES" : "NO") + (a ? " animated" : ""));
                        orig_select(self, cmd, s, a);
                    },
                    &orig_select);
    auto source = makeSource({"tableView:didSelectRowAtIndexPath:", "tableView:didDeselectRowAtIndexPath:",
                              "tableView:didHighlightRowAtIndexPath:"});
    source->rows = {5};
    auto table = makeTable(source, UITableViewStylePlain);
    // Clears what was recorded while the table was being built, so that the comparison covers the
    // tap alone.
    calls.clear();
    EXPECT_TRUE(table->simulateTapRow(IP(1, 0)));
    // The highlight ends before the selection begins. The missing "animated" suffix is part of the
    // check: a tap passes false for the animated argument.
    EXPECT_EQ(calls, (std::vector<std::string>{"highlight YES", "highlight NO", "select YES"}));
    EXPECT_EQ(source->log.back(), "tableView:didSelectRowAtIndexPath: 0-1");
    EXPECT_EQ(pathText(table->indexPathForSelectedRow()), "0-1");
    UITableViewCell* cell = table->cellForRowAtIndexPath(IP(1, 0));
    EXPECT_TRUE(cell->isSelected());
    // Selected without a selected background view: the system background shows the highlight grey.
    EXPECT_TRUE(cell->systemBackgroundView()->backgroundColor()->equals(UIColor::systemGray4Color()));
    EXPECT_TRUE(cell->textLabel()->isHighlighted());

    calls.clear();
    table->simulateTapRow(IP(3, 0));
    // The old selection is removed after the new row's highlight has ended and before the new row
    // is selected, so the two rows are not selected together.
    EXPECT_EQ(calls, (std::vector<std::string>{"highlight YES", "highlight NO", "select NO", "select YES"}));
    EXPECT_EQ(source->count("tableView:didDeselectRowAtIndexPath:"), 1);
    EXPECT_FALSE(cell->isSelected());

    calls.clear();
    table->deselectRowAtIndexPath(IP(3, 0), true);
    EXPECT_EQ(calls, (std::vector<std::string>{"select NO animated"}));
    EXPECT_EQ(source->count("tableView:didDeselectRowAtIndexPath:"), 1) << "programmatic calls tell no one";
    EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);

    // With selection off the tap is refused and reports false. The count stays at 2, one for each
    // of the two earlier taps.
    table->setAllowsSelection(false);
    EXPECT_FALSE(table->simulateTapRow(IP(2, 0)));
    EXPECT_EQ(source->count("tableView:didSelectRowAtIndexPath:"), 2);
}

TEST(TableSwipeTest, SwipeShowsPullViewAndRunsTheHandler) {
    auto source = makeSource({"tableView:willBeginEditingRowAtIndexPath:", "tableView:didEndEditingRowAtIndexPath:",
                              "tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:",
                              "tableView:commitEditingStyle:forRowAtIndexPath:"});
    source->rows = {5};
    std::vector<std::string> handled;
    source->leading = [&](NSIndexPath* path) {
        auto pin = UIContextualAction::contextualActionWithStyle(
            UIContextualActionStyleNormal, "Pin", [&, p = pathText(path)](UIContextualAction* a, UIView* sourceView, UIContextualActionCompletion* done) {
                handled.push_back(std::string(a->title()->view()) + " " + p + " " + objc::class_getName(objc::object_getClass(sourceView)));
                (*done)(true);
            });
        pin->setBackgroundColor(UIColor::systemOrangeColor());
        auto read = UIContextualAction::contextualActionWithStyle(UIContextualActionStyleNormal, "Read", nullptr);
        return UISwipeActionsConfiguration::configurationWithActions({pin, read});
    };
    auto table = makeTable(source, UITableViewStylePlain);

    static std::vector<UIColor*> pullColors;
    static Original<void(UIColor*)> orig_pullColor;
    MSHookMessageEx(objc::objc_getClass("UISwipeActionPullView"), SEL_("setBackgroundColor:"),
                    +[](UIView* self, SEL cmd, UIColor* c) { pullColors.push_back(c); orig_pullColor(self, cmd, c); },
                    &orig_pullColor);

    // Pull view and container are held strongly because closing the swipe takes them out of the
    // table, and the container is still asked for its superview after that.
    Strong<UIView> pull(table->simulateSwipeRow(IP(2, 0), true));
    ASSERT_NE(pull, nullptr);
    Strong<UIView> container(pull->superview());
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(pull)), "UISwipeActionPullView");
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(pull->superview())), "_UITableViewCellSwipeContainerView");
    EXPECT_EQ(pull->superview()->superview(), table.get());
    expectRect(pull->superview()->frame(), table->rectForRowAtIndexPath(IP(2, 0)), "container over the row");
    ASSERT_EQ(pull->subviews().size(), 2u);
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(pull->subviews()[0])), "UISwipeActionStandardButton");
    // Two buttons of 74 make 148, at the height of the row. Frames inside the container are
    // relative to the row, hence the y of 0.
    expectRect(pull->frame(), CGRect{{0, 0}, {148, 44}}, "leading pull view");
    EXPECT_NEAR(pull->subviews()[1]->frame().origin.x, 74, 1e-9) << "leading: the first action at the left edge";
    EXPECT_TRUE(pull->subviews()[0]->backgroundColor()->equals(UIColor::systemOrangeColor()));
    // The second action was given no colour and falls back to the grey of a normal action. The
    // pull view itself takes the colour of the first action.
    EXPECT_TRUE(pull->subviews()[1]->backgroundColor()->equals(UIColor::systemGrayColor()));
    ASSERT_EQ(pullColors.size(), 1u);
    EXPECT_TRUE(pullColors[0]->equals(UIColor::systemOrangeColor()));
    EXPECT_TRUE(table->isEditing());
    EXPECT_EQ(source->log.back(), "tableView:willBeginEditingRowAtIndexPath: 0-2");

    // The handler calls its completion at once, and this one tap closes the swipe: the container
    // leaves the table, editing ends and the delegate is told.
    EXPECT_TRUE(table->tapSwipeAction(0));
    EXPECT_EQ(handled, (std::vector<std::string>{"Pin 0-2 UISwipeActionStandardButton"}));
    EXPECT_EQ(table->swipePullView(), nullptr);
    EXPECT_EQ(container->superview(), nullptr);
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(source->log.back(), "tableView:didEndEditingRowAtIndexPath: 0-2");
    ASSERT_EQ(pullColors.size(), 2u);
    // Closing sends the pull view a second colour, a fully transparent one. Code that hooks this
    // setter therefore has to expect a call at the end as well as at the start.
    EXPECT_EQ(pullColors[1]->alphaComponent(), 0);

    // Trailing without a configuration method: the data source's delete.
    UIView* trailing = table->simulateSwipeRow(IP(4, 0), false);
    ASSERT_NE(trailing, nullptr);
    // A single delete button of 74 sits at the right edge: 320 - 74 = 246.
    expectRect(trailing->frame(), CGRect{{320 - 74, 0}, {74, 44}}, "trailing pull view");
    EXPECT_TRUE(trailing->subviews()[0]->backgroundColor()->equals(UIColor::systemRedColor()));
    table->tapSwipeAction(0);
    EXPECT_EQ(source->count("tableView:commitEditingStyle:forRowAtIndexPath:"), 1);
    // The logged 1 is the delete editing style. The entry is searched for in the whole log, since
    // the end of editing may be logged after it.
    EXPECT_NE(std::find(source->log.begin(), source->log.end(), "tableView:commitEditingStyle:forRowAtIndexPath: 1 0-4"),
              source->log.end());

    // setEditing:NO closes an open swipe, with didEnd.
    table->simulateSwipeRow(IP(0, 0), true);
    // Read after the swipe has opened, so the one extra call counted below comes from setEditing
    // alone.
    int ends = source->count("tableView:didEndEditingRowAtIndexPath:");
    table->setEditing(false, false);
    EXPECT_EQ(table->swipePullView(), nullptr);
    EXPECT_EQ(source->count("tableView:didEndEditingRowAtIndexPath:"), ends + 1);
}

TEST(TableCellTest, PrivateSubviewClassesAndInsetGroupedCorners) {
    auto source = makeSource({"numberOfSectionsInTableView:", "tableView:titleForHeaderInSection:"});
    source->rows = {3, 1};
    source->headerTitles = {"A", "B"};
    auto table = makeTable(source, UITableViewStyleInsetGrouped, {393, 600});
    // The corners value is the layer's corner mask: 1 and 2 are the top corners, 4 and 8 the
    // bottom ones. A first row has 3, a last row 12, and a row alone in its section 1 + 2 + 4 + 8
    // = 15.
    struct Case {
        NSInteger section, row;
        NSUInteger corners;
        bool separator;
    };
    const Case cases[] = {{0, 0, 3, true}, {0, 1, 0, true}, {0, 2, 12, false}, {1, 0, 15, false}};
    for (const Case& c : cases) {
        UITableViewCell* cell = table->cellForRowAtIndexPath(IP(c.row, c.section));
        ASSERT_NE(cell, nullptr);
        std::string what = pathText(IP(c.row, c.section));
        EXPECT_EQ(cell->layer()->cornerRadius(), c.corners ? 10 : 0) << what;
        // A middle row has no radius, so its mask has no effect and is left unchecked.
        if (c.corners) {
            EXPECT_EQ(cell->layer()->maskedCorners(), c.corners) << what;
        }
        EXPECT_EQ(cell->layer()->masksToBounds(), c.corners != 0) << what;
        EXPECT_EQ(cell->separatorView()->isHidden(), !c.separator) << what;
        // The y is taken from the cell itself, so this checks the inset and size only: 393 - 2 *
        // 16 = 361.
        expectRect(cell->frame(), CGRect{{16, cell->frame().origin.y}, {361, 44}}, what);
    }
    UITableViewCell* cell = table->cellForRowAtIndexPath(IP(0, 0));
    cell->layoutIfNeeded();
    std::vector<std::string> names;
    for (const auto& v : cell->subviews()) names.push_back(objc::class_getName(objc::object_getClass(v)));
    // The order matters as much as the names: the background lies at the back and the separator in
    // front of the content.
    EXPECT_EQ(names, (std::vector<std::string>{"_UISystemBackgroundView", "UITableViewCellContentView",
                                               "_UITableViewCellSeparatorView"}));
    // The separator is a hairline inset by the margin: what separator-hiding callers look for.
    CGRect sep = cell->separatorView()->frame();
    EXPECT_NEAR(sep.size.height, 1.0 / 3, 1e-9);
    EXPECT_NEAR(sep.origin.x, 16, 1e-9);
    EXPECT_NEAR(sep.size.width, 361 - 16, 1e-9);
    EXPECT_TRUE(cell->systemBackgroundView()->backgroundColor()->equals(UIColor::secondarySystemGroupedBackgroundColor()));
    EXPECT_TRUE(table->backgroundColor()->equals(UIColor::systemGroupedBackgroundColor()));
    // Setting a cell colour clears the default fill so that the colour shows.
    cell->setBackgroundColor(UIColor::redColor());
    EXPECT_EQ(cell->systemBackgroundView()->backgroundColor()->alphaComponent(), 0);

    auto* header = objc::as<UITableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    names.clear();
    for (const auto& v : header->subviews()) names.push_back(objc::class_getName(objc::object_getClass(v)));
    EXPECT_EQ(names, (std::vector<std::string>{"_UISystemBackgroundView", "_UITableViewHeaderFooterContentView"}));
    EXPECT_EQ(header->textLabel()->superview(), header->contentView());
}

TEST(TableCellTest, LabelsAndAccessoryAreLaidOutPerStyle) {
    // A width of 0 stands for "the rest of the content view" and is filled in below, because it
    // depends on how wide the accessory turns out to be.
    struct Case {
        UITableViewCellStyle style;
        CGRect text, detail;
    };
    // A 320 × 60 cell, margin 16, a disclosure indicator at the right.
    // 17 pt lines are 21 high (ceil of 20.23), 12 pt lines 15, 15 pt lines 18.
    const Case cases[] = {
        {UITableViewCellStyleDefault, {{16, 20}, {0, 21}}, {}},
        {UITableViewCellStyleSubtitle, {{16, 12}, {0, 21}}, {{16, 33}, {0, 15}}},
        {UITableViewCellStyleValue2, {{16, 23}, {80, 15}}, {{102, 21}, {0, 18}}},
    };
    for (const Case& c : cases) {
        auto cell = UITableViewCell::make(c.style, "c");
        cell->setFrame(CGRect{{0, 0}, {320, 60}});
        cell->textLabel()->setText("Title");
        if (cell->detailTextLabel()) cell->detailTextLabel()->setText("Detail");
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        cell->layoutIfNeeded();
        UIView* accessory = cell->currentAccessoryView();
        ASSERT_NE(accessory, nullptr);
        EXPECT_EQ(accessory->superview(), cell.get());
        CGRect af = accessory->frame();
        EXPECT_NEAR(CGRectGetMaxX(af), 320 - 16, 1e-9);
        // The content view stops 4 points before the accessory, so labels with an open width end
        // there too.
        CGFloat contentWidth = af.origin.x - 4;
        expectRect(cell->contentView()->frame(), CGRect{{0, 0}, {contentWidth, 60}}, "content");
        CGRect text = c.text;
        if (text.size.width == 0) text.size.width = contentWidth - text.origin.x;
        expectRect(cell->textLabel()->frame(), text, "text " + std::to_string(c.style));
        if (cell->detailTextLabel()) {
            CGRect detail = c.detail;
            if (detail.size.width == 0) detail.size.width = contentWidth - detail.origin.x;
            expectRect(cell->detailTextLabel()->frame(), detail, "detail " + std::to_string(c.style));
        } else {
            // The default style is the one case here without a detail label, so a missing label in
            // another style is an error.
            EXPECT_EQ(c.style, UITableViewCellStyleDefault);
        }
    }
    // value1: the detail hugs the right edge at its natural width.
    auto cell = UITableViewCell::make(UITableViewCellStyleValue1, "c");
    cell->setFrame(CGRect{{0, 0}, {320, 44}});
    cell->textLabel()->setText("Name");
    cell->detailTextLabel()->setText("Value");
    cell->layoutIfNeeded();
    CGRect d = cell->detailTextLabel()->frame();
    // Without an accessory the content view spans the full width and the detail ends at 320 - 16 =
    // 304. Its width depends on the text, so it is only required to be positive and to start after
    // the title ends.
    EXPECT_NEAR(CGRectGetMaxX(d), 320 - 16, 1e-9);
    EXPECT_GT(d.size.width, 0);
    EXPECT_NEAR(cell->textLabel()->frame().origin.x, 16, 1e-9);
    EXPECT_LT(CGRectGetMaxX(cell->textLabel()->frame()), d.origin.x);
    // The image pushes the text to margin + width + margin.
    cell->imageView()->setImage(UIImage::systemImageNamed("checkmark"));
    // layoutIfNeeded does nothing when no layout is pending, so the cell is marked first to make
    // sure the labels move.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    CGSize is = cell->imageView()->image()->size();
    EXPECT_NEAR(cell->textLabel()->frame().origin.x, 16 + is.width + 16, 1e-9);
    EXPECT_EQ(cell->imageView()->superview(), cell->contentView());
}

TEST(TableCellTest, SelectedBackgroundViewShowsOnlyWhileLit) {
    auto cell = UITableViewCell::make(UITableViewCellStyleDefault, "c");
    auto selected = UIView::make();
    cell->setSelectedBackgroundView(selected);
    auto background = UIView::make();
    cell->setBackgroundView(background);
    // A selected background is only stored when it is set, whereas the ordinary background view
    // goes into the cell at once, at index 1.
    EXPECT_EQ(selected->superview(), nullptr);
    EXPECT_EQ(cell->subviews()[1].get(), background.get());
    cell->setHighlighted(true, true);
    EXPECT_EQ(selected->superview(), cell.get());
    EXPECT_EQ(cell->subviews()[2].get(), selected.get()) << "above the background view";
    cell->setHighlighted(false);
    EXPECT_EQ(selected->superview(), nullptr);
    // With the selection style set to none the cell still records that it is selected, but the
    // view stays out. State and appearance are separate here.
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell->setSelected(true);
    EXPECT_EQ(selected->superview(), nullptr);
    EXPECT_TRUE(cell->isSelected());
    // Reuse must clear the selection, or a recycled cell would carry it over to another row.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
}
