#pragma once
// Hooks of the session list: filter gestures and tabs, the widget row and the
// round-card spacing of its sections.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// SessionList
extern objc::Original<void(BOOL)> orig_SessionList_viewWillAppear;
void LSHookSessionList_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_SessionList_viewDidAppear;
void LSHookSessionList_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<NSInteger(id, NSInteger)> orig_SessionList_tableView_numberOfRowsInSection;
NSInteger
LSHookSessionList_tableView_numberOfRowsInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<CGFloat(id, id)> orig_SessionList_tableView_heightForRowAtIndexPath;
CGFloat
LSHookSessionList_tableView_heightForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath);
extern objc::Original<Strong<NSObject>(id, id)> orig_SessionList_tableView_cellForRowAtIndexPath;
Strong<NSObject>
LSHookSessionList_tableView_cellForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath);
extern objc::Original<void(id, id)> orig_SessionList_tableView_didSelectRowAtIndexPath;
void LSHookSessionList_tableView_didSelectRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id indexPath);
extern objc::Original<void(id, id)> orig_SessionList_tableView_willBeginEditingRowAtIndexPath;
void LSHookSessionList_tableView_willBeginEditingRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, id indexPath);
extern objc::Original<void(id, id)> orig_SessionList_tableView_didEndEditingRowAtIndexPath;
void LSHookSessionList_tableView_didEndEditingRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, id indexPath);
extern objc::Original<void(id, NSInteger, id)> orig_SessionList_tableView_commitEditingStyle_forRowAtIndexPath;
void LSHookSessionList_tableView_commitEditingStyle_forRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, NSInteger editingStyle, id indexPath);
extern objc::Original<Strong<NSObject>(id, id)>
    orig_SessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath;
Strong<NSObject> LSHookSessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(
    UIViewController* self, SEL cmd, id tableView, id indexPath);
extern objc::Original<CGFloat(id, NSInteger)> orig_SessionList_tableView_heightForHeaderInSection;
CGFloat
LSHookSessionList_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<Strong<NSObject>(id, NSInteger)> orig_SessionList_tableView_viewForHeaderInSection;
Strong<NSObject>
LSHookSessionList_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section);
extern objc::Original<void()> orig_SessionList_viewDidLayoutSubviews;
void LSHookSessionList_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_SessionList_viewWillDisappear;
void LSHookSessionList_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated);
BOOL LSAddedSessionList_gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIViewController* self, SEL cmd, id gestureRecognizer, id otherGestureRecognizer);
void LSAddedSessionList_lsHandleFilterSwipe(UIViewController* self, SEL cmd, id recognizer);
void LSAddedSessionList_lsResetTableEditing(UIViewController* self, SEL cmd, id tableView);
void LSAddedSessionList_lsFilterTabTapped(UIViewController* self, SEL cmd, id sender);
