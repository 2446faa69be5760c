#include "lustrine/hooks/loader/LSChatSkin.h"

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"

Strong<NSIndexPath> LSIndexPathForCell(UIView* view) {
    UIView* v = view;
    while (v && !dynamic_cast<UITableViewCell*>(v)) v = v->superview();
    auto* cell = dynamic_cast<UITableViewCell*>(v);
    if (!cell) return nullptr;
    UIView* t = cell->superview();
    while (t && !dynamic_cast<UITableView*>(t)) t = t->superview();
    auto* table = dynamic_cast<UITableView*>(t);
    if (!table) return nullptr;
    return table->indexPathForCell(cell);
}
