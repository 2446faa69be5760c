#pragma once
// The helpers that the host page hooks call, each read from this table when
// a hook reaches it. The library never changes an entry; a program that
// brings the library up itself may put its own function in an entry, for
// example one that notes the call and then calls the helper it replaced.

#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSHookSupport.h"

class UIImage;
class UITableView;

struct LSPageHookHelpers {
    /// LSApplyNavBarBackground.
    void (*applyNavBarBackground)(UIViewController* controller);
    /// LSApplyTablePageBackground.
    void (*applyTablePageBackground)(UIViewController* controller);
    /// LSApplyPageBackground.
    void (*applyPageBackground)(UIViewController* controller, LSNameArg alias);
    /// LSClearImageCache.
    void (*clearImageCache)();
    /// LSClearSectionHeaders.
    void (*clearSectionHeaders)(UITableView* table);
    /// LSClearListSubviews.
    void (*clearListSubviews)(UIView* root, UIView* skip, NSInteger depth);
    /// LSMomentsTimelineWalk.
    void (*momentsTimelineWalk)(UIView* view, UIImage* image, UIViewController* controller, NSInteger depth);
};

LSPageHookHelpers& LSPageHookHelperTable();
