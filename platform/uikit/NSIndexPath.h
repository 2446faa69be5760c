#pragma once
// NSIndexPath as UIKit's tables and collections use it: a section and a row
// (or item). Immutable; equal paths compare equal by isEqual: and hash alike,
// so they work as dictionary keys and in NSArray lookups.

#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

#include <compare>

class NSIndexPath : public NSObject {
    OBJC_CLASS(NSIndexPath)
public:
    NSIndexPath() = default;
    NSIndexPath(NSInteger section, NSInteger row) : m_section(section), m_row(row) {}

    static Strong<NSIndexPath> indexPathForRow(NSInteger row, NSInteger section) {
        return objc::make<NSIndexPath>(section, row);
    }
    static Strong<NSIndexPath> indexPathForItem(NSInteger item, NSInteger section) {
        return objc::make<NSIndexPath>(section, item);
    }

    NSInteger section() const { return m_section; }
    NSInteger row() const { return m_row; }
    /// The same index as row, under the collection view's name.
    NSInteger item() const { return m_row; }
    /// Always 2: a section index and a row index.
    NSUInteger length() const { return 2; }

    /// Section first, then row.
    NSComparisonResult compare(const NSIndexPath* other) const;
    bool isEqualToIndexPath(const NSIndexPath* other) const {
        return other && other->m_section == m_section && other->m_row == m_row;
    }

    /// For ordered containers in C++ code.
    friend auto operator<=>(const NSIndexPath& a, const NSIndexPath& b) {
        if (auto c = a.m_section <=> b.m_section; c != 0) return c;
        return a.m_row <=> b.m_row;
    }

private:
    NSInteger m_section = 0;
    NSInteger m_row = 0;
};

/// A value key for C++ maps of table and collection positions.
struct LSIndexPathKey {
    NSInteger section = 0;
    NSInteger row = 0;
    friend auto operator<=>(const LSIndexPathKey&, const LSIndexPathKey&) = default;
    static LSIndexPathKey of(const NSIndexPath* p) { return p ? LSIndexPathKey{p->section(), p->row()} : LSIndexPathKey{-1, -1}; }
    Strong<NSIndexPath> path() const { return NSIndexPath::indexPathForRow(row, section); }
};
