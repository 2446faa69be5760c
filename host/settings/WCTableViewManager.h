#pragma once
// The table manager that the host's settings-style screens are built from:
// a manager holds sections ("sections", replaceable by key), a section holds
// cell infos, a cell info says what a row shows and which selector it sends
// to its target when tapped. The manager is the table's data source and
// delegate.

#include "platform/uikit/UITableView.h"

#include <string>

class WCTableViewCellManager : public NSObject {
    OBJC_CLASS(WCTableViewCellManager)
public:
    WCTableViewCellManager() = default;
    /// "+normalCellForSel:target:title:rightValue:accessoryType:" → Strong<WCTableViewCellManager>.
    static Strong<WCTableViewCellManager> normalCell(SEL action, NSObject* target, NSStringArg title, NSStringArg rightValue,
                                                     NSInteger accessoryType);
    /// "+centerCellForSel:target:title:" → Strong<WCTableViewCellManager>: a
    /// row whose title stands centred, without an arrow (切换账号, 退出登录).
    static Strong<WCTableViewCellManager> centerCell(SEL action, NSObject* target, NSStringArg title);
    /// "title".
    NSString* title() const { return objc::send<NSString*>(this, SEL_("title")); }
    /// The row's accessory ("m_accessoryType"): 1 the arrow, 0 none.
    NSInteger accessoryType() const { return m_accessoryType; }

private:
    friend struct WCTableViewCellManagerImpl;
    friend struct WCTableViewManagerImpl;  // which shows the rows the infos describe

    SEL m_sel = nullptr;
    Weak<NSObject> m_target;
    Strong<NSString> m_title, m_rightValue, m_iconName;
    NSInteger m_accessoryType = 1;
    bool m_isCenter = false;
    CGFloat m_cellHeight = 56;
};

class WCTableViewSectionManager : public NSObject {
    OBJC_CLASS(WCTableViewSectionManager)
public:
    WCTableViewSectionManager() = default;
    /// "+defaultSection" → Strong<WCTableViewSectionManager>.
    static Strong<WCTableViewSectionManager> defaultSection();
    /// "addCell:".
    void addCell(Arg<WCTableViewCellManager> cell) { objc::send<void>(this, SEL_("addCell:"), cell); }
    /// "cells": the section's cell infos, in order.
    NSMutableArray* cells() const { return objc::send<NSMutableArray*>(this, SEL_("cells")); }

private:
    friend struct WCTableViewSectionManagerImpl;
    friend struct WCTableViewManagerImpl;  // which reads the header height

    Strong<NSMutableArray> m_cells = NSMutableArray::array();
    Strong<NSString> m_headerTitle;
    CGFloat m_headerHeight = 8;
};

class WCTableViewManager : public NSObject {
    OBJC_CLASS(WCTableViewManager)
public:
    WCTableViewManager() = default;
    /// A manager driving `table` (it becomes the data source and delegate).
    static Strong<WCTableViewManager> managerForTable(UITableView* table);
    /// "sections" / "setSections:".
    NSMutableArray* sections() const { return objc::send<NSMutableArray*>(this, SEL_("sections")); }
    void addSection(WCTableViewSectionManager* section);
    /// "clearAllSection".
    void clearAllSections() { objc::send<void>(this, SEL_("clearAllSection")); }
    UITableView* tableView() const { return m_tableView.borrow(); }

private:
    friend struct WCTableViewManagerImpl;

    Strong<NSMutableArray> m_sections = NSMutableArray::array();
    Weak<UITableView> m_tableView;
};
