#include "lustrine/hooks/chat/LSSessionListHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- SessionList

objc::Original<void(BOOL)> orig_SessionList_viewWillAppear;
void LSHookSessionList_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_SessionList_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_SessionList_viewDidAppear;
void LSHookSessionList_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_SessionList_viewDidAppear(self, cmd, animated);
}

objc::Original<NSInteger(id, NSInteger)> orig_SessionList_tableView_numberOfRowsInSection;
NSInteger
LSHookSessionList_tableView_numberOfRowsInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_SessionList_tableView_numberOfRowsInSection(self, cmd, tableView, section);
}

objc::Original<CGFloat(id, id)> orig_SessionList_tableView_heightForRowAtIndexPath;
CGFloat
LSHookSessionList_tableView_heightForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath) {
    return orig_SessionList_tableView_heightForRowAtIndexPath(self, cmd, tableView, indexPath);
}

objc::Original<Strong<NSObject>(id, id)> orig_SessionList_tableView_cellForRowAtIndexPath;
Strong<NSObject>
LSHookSessionList_tableView_cellForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath) {
    return orig_SessionList_tableView_cellForRowAtIndexPath(self, cmd, tableView, indexPath);
}

objc::Original<void(id, id)> orig_SessionList_tableView_didSelectRowAtIndexPath;
void LSHookSessionList_tableView_didSelectRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath) {
    orig_SessionList_tableView_didSelectRowAtIndexPath(self, cmd, tableView, indexPath);
}

objc::Original<void(id, id)> orig_SessionList_tableView_willBeginEditingRowAtIndexPath;
void LSHookSessionList_tableView_willBeginEditingRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, id indexPath) {
    orig_SessionList_tableView_willBeginEditingRowAtIndexPath(self, cmd, tableView, indexPath);
}

objc::Original<void(id, id)> orig_SessionList_tableView_didEndEditingRowAtIndexPath;
void LSHookSessionList_tableView_didEndEditingRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, id indexPath) {
    orig_SessionList_tableView_didEndEditingRowAtIndexPath(self, cmd, tableView, indexPath);
}

objc::Original<void(id, NSInteger, id)> orig_SessionList_tableView_commitEditingStyle_forRowAtIndexPath;
void LSHookSessionList_tableView_commitEditingStyle_forRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, NSInteger editingStyle, id indexPath) {
    orig_SessionList_tableView_commitEditingStyle_forRowAtIndexPath(self, cmd, tableView, editingStyle, indexPath);
}

objc::Original<Strong<NSObject>(id, id)> orig_SessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath;
Strong<NSObject> LSHookSessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, id indexPath) {
    return orig_SessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(
        self, cmd, tableView, indexPath);
}

objc::Original<CGFloat(id, NSInteger)> orig_SessionList_tableView_heightForHeaderInSection;
CGFloat
LSHookSessionList_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_SessionList_tableView_heightForHeaderInSection(self, cmd, tableView, section);
}

objc::Original<Strong<NSObject>(id, NSInteger)> orig_SessionList_tableView_viewForHeaderInSection;
Strong<NSObject>
LSHookSessionList_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    return orig_SessionList_tableView_viewForHeaderInSection(self, cmd, tableView, section);
}

objc::Original<void()> orig_SessionList_viewDidLayoutSubviews;
void LSHookSessionList_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_SessionList_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(BOOL)> orig_SessionList_viewWillDisappear;
void LSHookSessionList_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_SessionList_viewWillDisappear(self, cmd, animated);
}

BOOL LSAddedSessionList_gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIViewController* /*self*/, SEL /*cmd*/, id /*gestureRecognizer*/, id /*otherGestureRecognizer*/) {
    return NO;
}

void LSAddedSessionList_lsHandleFilterSwipe(UIViewController* /*self*/, SEL /*cmd*/, id /*recognizer*/) {}

void LSAddedSessionList_lsResetTableEditing(UIViewController* /*self*/, SEL /*cmd*/, id /*tableView*/) {}

void LSAddedSessionList_lsFilterTabTapped(UIViewController* /*self*/, SEL /*cmd*/, id /*sender*/) {}
