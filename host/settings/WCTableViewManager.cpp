/*
 * Turns a small model of sections and cell infos into the rows of a table view. The manager
 * answers the table's data source and delegate messages by looking up the section, then the cell
 * info, and copying that info into a reusable settings cell. A tap takes the same lookup and ends
 * in the info's selector being performed on its target. The C++ factories and accessors go through
 * runtime selectors, so they share one implementation with callers that use the selectors by name.
 * Changing the model does not redraw anything; the table has to be reloaded afterwards.
 */
#include "host/settings/WCTableViewManager.h"

#include "host/HostUI.h"
#include "host/views/HostCells.h"

#include "platform/foundation/NSValue.h"
#include "platform/uikit/NSIndexPath.h"

// --- cell info

struct WCTableViewCellManagerImpl {
    static void WCTableViewCellManager_setupClass(Class cls);

// The common constructor behind the other two factories. It is installed as a class method, so the
// first two parameters are the receiver and the selector, and neither is used here.
static Strong<WCTableViewCellManager> CellInfo_normal(NSObject*, SEL, SEL action, NSObject* target, NSString* title,
                                                      NSString* rightValue, NSInteger accessory) {
    auto info = objc::make<WCTableViewCellManager>();
    info->m_sel = action;
    // The target is held weakly: a page can own the manager that owns this info without forming a
    // retain cycle.
    info->m_target = target;
    info->m_title = title;
    info->m_rightValue = rightValue;
    info->m_accessoryType = accessory;
    return info;
}
// Short form: no right-hand value and accessory 1, the arrow. The null selector is harmless
// because the full form ignores it.
static Strong<WCTableViewCellManager> CellInfo_normalShort(NSObject* cls, SEL, SEL action, NSObject* target, NSString* title) {
    return CellInfo_normal(cls, nullptr, action, target, title, nullptr, 1);
}
static Strong<WCTableViewCellManager> CellInfo_center(NSObject* cls, SEL, SEL action, NSObject* target, NSString* title) {
    Strong<WCTableViewCellManager> info = CellInfo_normal(cls, nullptr, action, target, title, nullptr, 0);
    // This flag alone makes the row centred; the manager reads it when it fills the cell.
    info->m_isCenter = true;
    return info;
}
static NSString* CellInfo_title(WCTableViewCellManager* self, SEL) { return self->m_title.get(); }

};

OBJC_CLASS_IMPL_WITH(WCTableViewCellManager, NSObject, WCTableViewCellManagerImpl) {
    HostAddClassMethod(cls, "normalCellForSel:target:title:rightValue:accessoryType:", &CellInfo_normal);
    HostAddClassMethod(cls, "normalCellForSel:target:title:", &CellInfo_normalShort);
    HostAddClassMethod(cls, "centerCellForSel:target:title:", &CellInfo_center);
    HostAddMethod(cls, "title", &CellInfo_title);
    objc::class_addIvar(cls, "m_title", &WCTableViewCellManager::m_title);
    objc::class_addIvar(cls, "m_rightValue", &WCTableViewCellManager::m_rightValue);
    objc::class_addIvar(cls, "m_iconName", &WCTableViewCellManager::m_iconName);
    objc::class_addIvar(cls, "m_accessoryType", &WCTableViewCellManager::m_accessoryType);
    objc::class_addIvar(cls, "m_isCenter", &WCTableViewCellManager::m_isCenter);
}

// Messages the class object instead of calling the function above, so a replaced class method also
// takes effect for C++ callers.
Strong<WCTableViewCellManager> WCTableViewCellManager::normalCell(SEL action, NSObject* target, NSStringArg title,
                                                                  NSStringArg rightValue, NSInteger accessoryType) {
    return objc::msg<Strong<WCTableViewCellManager>(SEL, NSObject*, NSString*, NSString*, NSInteger)>(
        class_(), SEL_("normalCellForSel:target:title:rightValue:accessoryType:"), action, target,
        HostStr(title.view()), rightValue.isNil() ? nullptr : HostStr(rightValue.view()), accessoryType);
}

Strong<WCTableViewCellManager> WCTableViewCellManager::centerCell(SEL action, NSObject* target, NSStringArg title) {
    return objc::msg<Strong<WCTableViewCellManager>(SEL, NSObject*, NSString*)>(
        class_(), SEL_("centerCellForSel:target:title:"), action, target, HostStr(title.view()));
}

// --- section

struct WCTableViewSectionManagerImpl {
    static void WCTableViewSectionManager_setupClass(Class cls);

static Strong<WCTableViewSectionManager> Section_default(NSObject*, SEL) { return objc::make<WCTableViewSectionManager>(); }
static void Section_addCell(WCTableViewSectionManager* self, SEL, NSObject* cell) {
    // A null cell is dropped, as an array cannot store it.
    if (cell) self->m_cells->addObject(cell);
}
// Returns the live array, not a copy, so additions made through it become rows of this section.
static NSMutableArray* Section_cells(WCTableViewSectionManager* self, SEL) { return self->m_cells.get(); }

};

OBJC_CLASS_IMPL_WITH(WCTableViewSectionManager, NSObject, WCTableViewSectionManagerImpl) {
    HostAddClassMethod(cls, "defaultSection", &Section_default);
    HostAddMethod(cls, "addCell:", &Section_addCell);
    HostAddMethod(cls, "cells", &Section_cells);
    objc::class_addIvar(cls, "m_headerTitle", &WCTableViewSectionManager::m_headerTitle);
}

Strong<WCTableViewSectionManager> WCTableViewSectionManager::defaultSection() {
    return objc::send<Strong<WCTableViewSectionManager>>(class_(), SEL_("defaultSection"));
}

// --- manager

struct WCTableViewManagerImpl {
    static void WCTableViewManager_setupClass(Class cls);

// Bounds-checked lookup used by the row, height and header queries. With three sections, index 2
// is the last that resolves; 3, a negative index, or an entry that is not a section object gives
// null.
static WCTableViewSectionManager* sectionAt(WCTableViewManager* self, NSInteger i) {
    return self->m_sections && i >= 0 && NSUInteger(i) < self->m_sections->count()
               ? dynamic_cast<WCTableViewSectionManager*>(self->m_sections->objectAtIndex(NSUInteger(i)))
               : nullptr;
}
// Resolves a path in two steps, section then row, and yields null as soon as either fails. Callers
// therefore test one pointer and need no range checks of their own.
static WCTableViewCellManager* cellAt(WCTableViewManager* self, NSIndexPath* path) {
    WCTableViewSectionManager* s = path ? sectionAt(self, path->section()) : nullptr;
    if (!s || path->row() < 0 || NSUInteger(path->row()) >= s->m_cells->count()) return nullptr;
    return dynamic_cast<WCTableViewCellManager*>(s->m_cells->objectAtIndex(NSUInteger(path->row())));
}

static NSMutableArray* Mgr_sections(WCTableViewManager* self, SEL) { return self->m_sections.get(); }
static Strong<UITableView> Mgr_tableView(WCTableViewManager* self, SEL) { return self->m_tableView.lock(); }
// The replacement list arrives untyped. Null or anything that is not an array becomes an empty
// list, which keeps m_sections usable for addSection.
static void Mgr_setSections(WCTableViewManager* self, SEL, NSObject* sections) {
    auto* array = dynamic_cast<NSArray*>(sections);
    // The new array is separate but shares its section objects: later additions to the caller's
    // array are not seen here, while changes inside a section are.
    self->m_sections = array ? NSMutableArray::arrayWithArray(array) : NSMutableArray::array();
}
// Installs a fresh array instead of emptying the old one, so someone still holding the earlier
// list keeps its contents.
static void Mgr_clear(WCTableViewManager* self, SEL) { self->m_sections = NSMutableArray::array(); }
static NSInteger Mgr_numberOfSections(WCTableViewManager* self, SEL, UITableView*) {
    return self->m_sections ? NSInteger(self->m_sections->count()) : 0;
}
static NSInteger Mgr_numberOfRows(WCTableViewManager* self, SEL, UITableView*, NSInteger section) {
    WCTableViewSectionManager* s = sectionAt(self, section);
    return s ? NSInteger(s->m_cells->count()) : 0;
}
// Fills a recycled or new cell from the info at the path. Title, alignment, value, icon and
// accessory are all written, including the empty ones, because a recycled cell still carries those
// of its previous row.
static Strong<UITableViewCell> Mgr_cellForRow(WCTableViewManager* self, SEL, UITableView* table, NSIndexPath* path) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("WCTableViewNormalCell");
    if (!cell) cell = UITableViewCell::makeOfClass(MMSettingTableViewCell::class_(), UITableViewCellStyleDefault, "WCTableViewNormalCell");
    auto* row = objc::as<MMSettingTableViewCell>(cell.get());
    WCTableViewCellManager* info = cellAt(self, path);
    if (row && info) {
        row->titleLabel()->setText(info->m_title.get());
        // Cells are reused between the kinds of row, so the alignment is set every time.
        row->titleLabel()->setTextAlignment(info->m_isCenter ? NSTextAlignmentCenter : NSTextAlignmentLeft);
        // The cell picks the title's frame from its alignment and the presence of an icon, so a
        // reused cell needs a new layout pass.
        row->setNeedsLayout();
        row->valueLabel()->setText(info->m_rightValue.get());
        row->iconView()->setImage(info->m_iconName ? UIImage::imageNamed(info->m_iconName) : nullptr);
        row->setAccessoryType(static_cast<UITableViewCellAccessoryType>(info->m_accessoryType));
    }
    return cell;
}
static CGFloat Mgr_heightForRow(WCTableViewManager* self, SEL, UITableView*, NSIndexPath* path) {
    WCTableViewCellManager* info = cellAt(self, path);
    // The fallback equals the default m_cellHeight, so a path without an info is as tall as an
    // ordinary row.
    return info ? info->m_cellHeight : 56;
}
static CGFloat Mgr_heightForHeader(WCTableViewManager* self, SEL, UITableView*, NSInteger section) {
    WCTableViewSectionManager* s = sectionAt(self, section);
    return s ? s->m_headerHeight : 0;
}
static void Mgr_didSelect(WCTableViewManager* self, SEL, UITableView* table, NSIndexPath* path) {
    // Deselecting comes first, so the highlight fades even when the row has no action or its
    // target is gone.
    table->deselectRowAtIndexPath(path, true);
    WCTableViewCellManager* info = cellAt(self, path);
    // Locking the weak target gives a strong reference that keeps it alive while its action runs,
    // even if the action closes the page.
    Strong<NSObject> target = info ? info->m_target.lock() : nullptr;
    // An unanswered selector is skipped; performing it would raise an unrecognized-selector error.
    if (target && info->m_sel && target->respondsToSelector(info->m_sel)) target->performSelector(info->m_sel);
}

};

OBJC_CLASS_IMPL_WITH(WCTableViewManager, NSObject, WCTableViewManagerImpl) {
    HostAddMethod(cls, "sections", &Mgr_sections);
    HostAddMethod(cls, "tableView", &Mgr_tableView);
    HostAddMethod(cls, "setSections:", &Mgr_setSections);
    HostAddMethod(cls, "clearAllSection", &Mgr_clear);
    HostAddMethod(cls, "numberOfSectionsInTableView:", &Mgr_numberOfSections);
    HostAddMethod(cls, "tableView:numberOfRowsInSection:", &Mgr_numberOfRows);
    HostAddMethod(cls, "tableView:cellForRowAtIndexPath:", &Mgr_cellForRow);
    HostAddMethod(cls, "tableView:heightForRowAtIndexPath:", &Mgr_heightForRow);
    HostAddMethod(cls, "tableView:heightForHeaderInSection:", &Mgr_heightForHeader);
    HostAddMethod(cls, "tableView:didSelectRowAtIndexPath:", &Mgr_didSelect);
}

// The caller must keep the returned manager for as long as the table is to show rows, since the
// table does not own it and the manager refers back weakly. A null table gives a manager that only
// holds sections.
Strong<WCTableViewManager> WCTableViewManager::managerForTable(UITableView* table) {
    auto mgr = objc::make<WCTableViewManager>();
    mgr->m_tableView = table;
    if (table) {
        table->setDataSource(mgr.get());
        table->setDelegate(mgr.get());
    }
    return mgr;
}

// Appends to the model only; the table shows the section after its next reload.
void WCTableViewManager::addSection(WCTableViewSectionManager* section) {
    if (section) m_sections->addObject(section);
}
