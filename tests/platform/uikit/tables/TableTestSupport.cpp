/*
 * Supplies the method bodies behind the table tests and attaches a chosen subset of them to a new
 * runtime class for each source. makeSource looks up every requested selector by name through
 * add(), then registers and instantiates the class; makeTable connects the instance to a table and
 * lays it out. Each body first records its call with note() and then answers from the Source's
 * fields, so tests steer the table by setting those fields and read the log afterwards.
 */
#include "TableTestSupport.h"

#include <atomic>

namespace tbltest {

OBJC_CLASS_IMPL_NAMED(Source, "TBLTestSource", NSObject) {}

namespace {

using S = Source;

NSInteger numberOfSections(S* self, SEL, UITableView*) {
    self->note("numberOfSectionsInTableView:");
    return static_cast<NSInteger>(self->rows.size());
}
NSInteger numberOfRows(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:numberOfRowsInSection:", std::to_string(section));
    // A section beyond the list has no rows, so a test may report fewer entries than the table
    // asks about.
    return section < static_cast<NSInteger>(self->rows.size()) ? self->rows[static_cast<size_t>(section)] : 0;
}
Strong<UITableViewCell> cellForRow(S* self, SEL, UITableView* table, NSIndexPath* path) {
    self->note("tableView:cellForRowAtIndexPath:", pathText(path));
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(self->identifier);
    // A cell is made only when the queue has none to offer, so cellsMade measures how well the
    // table recycles.
    if (!cell) {
        cell = UITableViewCell::make(self->cellStyle, self->identifier);
        ++self->cellsMade;
    }
    // Set on recycled cells too, since they still carry the text of the row they showed before.
    cell->textLabel()->setText("row " + pathText(path));
    return cell;
}
CGFloat heightForRow(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:heightForRowAtIndexPath:", pathText(path));
    return self->rowHeight;
}
Strong<NSString> titleForHeader(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:titleForHeaderInSection:", std::to_string(section));
    // A title list may be shorter than the number of sections; those left over have no title. An
    // empty string has the same effect and lets a test skip a section in the middle, as in {"",
    // "B"}.
    if (section >= static_cast<NSInteger>(self->headerTitles.size())) return nullptr;
    const std::string& t = self->headerTitles[static_cast<size_t>(section)];
    return t.empty() ? nullptr : NSStr(t);
}
Strong<NSString> titleForFooter(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:titleForFooterInSection:", std::to_string(section));
    if (section >= static_cast<NSInteger>(self->footerTitles.size())) return nullptr;
    const std::string& t = self->footerTitles[static_cast<size_t>(section)];
    return t.empty() ? nullptr : NSStr(t);
}
CGFloat heightForHeader(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:heightForHeaderInSection:", std::to_string(section));
    // With no function set, the method exists but leaves the height to the table, which is a
    // different case from not implementing the selector.
    return self->headerHeight ? self->headerHeight(section) : UITableViewAutomaticDimension;
}
CGFloat heightForFooter(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:heightForFooterInSection:", std::to_string(section));
    return self->footerHeight ? self->footerHeight(section) : UITableViewAutomaticDimension;
}
Strong<UIView> viewForHeader(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:viewForHeaderInSection:", std::to_string(section));
    return self->headerView ? self->headerView(section) : nullptr;
}
// Plain pointers are accepted for object answers too: this one keeps its views.
UIView* viewForFooter(S* self, SEL, UITableView*, NSInteger section) {
    self->note("tableView:viewForFooterInSection:", std::to_string(section));
    // The raw return value carries no ownership, so the map keeps the view alive after the call. A
    // new answer for the same section takes the place of the earlier one.
    static std::map<NSInteger, Strong<UIView>> kept;
    if (!self->footerView) return nullptr;
    kept[section] = self->footerView(section);
    return kept[section].get();
}
void willDisplayCell(S* self, SEL, UITableView*, UITableViewCell*, NSIndexPath* path) {
    self->note("tableView:willDisplayCell:forRowAtIndexPath:", pathText(path));
}
void didSelect(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:didSelectRowAtIndexPath:", pathText(path));
    // The call is logged before the hook runs, so anything the hook triggers appears later in the
    // log.
    if (self->onSelect) self->onSelect(path);
}
void didDeselect(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:didDeselectRowAtIndexPath:", pathText(path));
}
void didHighlight(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:didHighlightRowAtIndexPath:", pathText(path));
}
void didUnhighlight(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:didUnhighlightRowAtIndexPath:", pathText(path));
}
void commitEditing(S* self, SEL, UITableView*, NSInteger style, NSIndexPath* path) {
    // The style number goes before the path: style 1 on row 2 of section 0 adds the detail "1
    // 0-2".
    self->note("tableView:commitEditingStyle:forRowAtIndexPath:", std::to_string(style) + " " + pathText(path));
}
void willBeginEditing(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:willBeginEditingRowAtIndexPath:", pathText(path));
}
void didEndEditing(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:didEndEditingRowAtIndexPath:", pathText(path));
}
Strong<UISwipeActionsConfiguration> leadingConfig(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:", pathText(path));
    // Null means no configuration for this side, both when no function is set and when the
    // function itself returns null.
    return self->leading ? self->leading(path) : nullptr;
}
Strong<UISwipeActionsConfiguration> trailingConfig(S* self, SEL, UITableView*, NSIndexPath* path) {
    self->note("tableView:trailingSwipeActionsConfigurationForRowAtIndexPath:", pathText(path));
    return self->trailing ? self->trailing(path) : nullptr;
}

// Binds one selector to its body. The bodies have different signatures, so each table entry wraps
// its own class_addMethod call and hands over the function with its exact type. A new body can be
// requested by tests only once it has an entry here.
void add(Class cls, const std::string& sel) {
    SEL s = objc::sel_registerName(sel.c_str());
    static const std::map<std::string, std::function<void(Class, SEL)>> table = {
        {"numberOfSectionsInTableView:", [](Class c, SEL s) { objc::class_addMethod(c, s, &numberOfSections); }},
        {"tableView:numberOfRowsInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &numberOfRows); }},
        {"tableView:cellForRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &cellForRow); }},
        {"tableView:heightForRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &heightForRow); }},
        {"tableView:titleForHeaderInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &titleForHeader); }},
        {"tableView:titleForFooterInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &titleForFooter); }},
        {"tableView:heightForHeaderInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &heightForHeader); }},
        {"tableView:heightForFooterInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &heightForFooter); }},
        {"tableView:viewForHeaderInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &viewForHeader); }},
        {"tableView:viewForFooterInSection:", [](Class c, SEL s) { objc::class_addMethod(c, s, &viewForFooter); }},
        {"tableView:willDisplayCell:forRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &willDisplayCell); }},
        {"tableView:didSelectRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &didSelect); }},
        {"tableView:didDeselectRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &didDeselect); }},
        {"tableView:didHighlightRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &didHighlight); }},
        {"tableView:didUnhighlightRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &didUnhighlight); }},
        {"tableView:commitEditingStyle:forRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &commitEditing); }},
        {"tableView:willBeginEditingRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &willBeginEditing); }},
        {"tableView:didEndEditingRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &didEndEditing); }},
        {"tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &leadingConfig); }},
        {"tableView:trailingSwipeActionsConfigurationForRowAtIndexPath:", [](Class c, SEL s) { objc::class_addMethod(c, s, &trailingConfig); }},
    };
    auto it = table.find(sel);
    // A misspelt or unsupported selector stops the test at once. Ignoring it would let the table
    // use its default and hide the mistake.
    if (it == table.end()) throw std::runtime_error("no test implementation of " + sel);
    it->second(cls, s);
}

} // namespace

// Methods are all in place before the object exists, so the table sees the complete set when it is
// connected. Fields keep their defaults and are meant to be set between this call and makeTable.
Strong<Source> makeSource(const std::vector<std::string>& selectors) {
    static std::atomic<int> counter{0};
    // The counter keeps class names distinct, so sources with different selectors can live side by
    // side in one process.
    std::string name = "TBLTestSource_" + std::to_string(++counter);
    Class cls = objc::objc_allocateClassPair(Source::class_(), name.c_str());
    // The row count and cell methods go in first, so callers list just the optional selectors.
    for (const auto& sel : kRequired) add(cls, sel);
    for (const auto& sel : selectors) add(cls, sel);
    objc::objc_registerClassPair(cls);
    return objc::as<Source>(objc::class_createInstance(cls));
}

Strong<UITableView> makeTable(Source* source, UITableViewStyle style, CGSize size) {
    Strong<UITableView> table = UITableView::make(CGRect{{0, 0}, size}, style);
    table->setDataSource(source);
    table->setDelegate(source);
    // Runs the first round of callbacks, so visible cells can be fetched straight away and the log
    // is already filled on return.
    table->layoutIfNeeded();
    return table;
}

} // namespace tbltest
