#pragma once
// Host-wide view, layer and cell hooks that keep cleared views clear and lay
// round cards: UIKit's views, windows, layers, tables and cells, and the
// host's rows and containers drawn over page backgrounds.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// HighlightCell
extern objc::Original<void(BOOL)> orig_HighlightCell_setHighlighted;
void LSHookHighlightCell_setHighlighted(UIView* self, SEL cmd, BOOL highlighted);
extern objc::Original<void(BOOL, BOOL)> orig_HighlightCell_setHighlighted_animated;
void LSHookHighlightCell_setHighlighted_animated(UIView* self, SEL cmd, BOOL highlighted, BOOL animated);
extern objc::Original<void()> orig_HighlightCell_layoutSubviews;
void LSHookHighlightCell_layoutSubviews(UIView* self, SEL cmd);

// AlphaCell
extern objc::Original<void()> orig_AlphaCell_layoutSubviews;
void LSHookAlphaCell_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_AlphaCell_setBackgroundColor;
void LSHookAlphaCell_setBackgroundColor(UIView* self, SEL cmd, id color);

// UIView
extern objc::Original<void(id)> orig_UIView_setBackgroundColor;
void LSHookUIView_setBackgroundColor(UIView* self, SEL cmd, id color);
extern objc::Original<void()> orig_UIView_didMoveToSuperview;
void LSHookUIView_didMoveToSuperview(UIView* self, SEL cmd);
extern objc::Original<void()> orig_UIView_didMoveToWindow;
void LSHookUIView_didMoveToWindow(UIView* self, SEL cmd);
extern objc::Original<void()> orig_UIView_layoutSubviews;
void LSHookUIView_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(CGRect)> orig_UIView_setFrame;
void LSHookUIView_setFrame(UIView* self, SEL cmd, CGRect frame);

// UIWindow
extern objc::Original<void()> orig_UIWindow_makeKeyAndVisible;
void LSHookUIWindow_makeKeyAndVisible(UIView* self, SEL cmd);
extern objc::Original<void()> orig_UIWindow_becomeKeyWindow;
void LSHookUIWindow_becomeKeyWindow(UIView* self, SEL cmd);

// CALayer
extern objc::Original<void(CGColorRef)> orig_CALayer_setBackgroundColor;
void LSHookCALayer_setBackgroundColor(CALayer* self, SEL cmd, CGColorRef color);

// UITableView
extern objc::Original<void()> orig_UITableView_didMoveToSuperview;
void LSHookUITableView_didMoveToSuperview(UIView* self, SEL cmd);

// ClearView
extern objc::Original<void()> orig_ClearView_layoutSubviews;
void LSHookClearView_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void()> orig_ClearView_didMoveToWindow;
void LSHookClearView_didMoveToWindow(UIView* self, SEL cmd);
void LSAddedClearView_lsClearViewBackgrounds(UIView* self, SEL cmd);

// PageBgView
extern objc::Original<void()> orig_PageBgView_layoutSubviews;
void LSHookPageBgView_layoutSubviews(UIView* self, SEL cmd);

// ChatSearchBar
extern objc::Original<void()> orig_ChatSearchBar_layoutSubviews;
void LSHookChatSearchBar_layoutSubviews(UIView* self, SEL cmd);

// SeparatorCell
extern objc::Original<void(CGRect)> orig_SeparatorCell_setFrame;
void LSHookSeparatorCell_setFrame(UIView* self, SEL cmd, CGRect frame);
extern objc::Original<void()> orig_SeparatorCell_layoutSubviews;
void LSHookSeparatorCell_layoutSubviews(UIView* self, SEL cmd);

// SessionCell
extern objc::Original<void()> orig_SessionCell_layoutSubviews;
void LSHookSessionCell_layoutSubviews(UIView* self, SEL cmd);

// UITableViewCell
extern objc::Original<void()> orig_UITableViewCell_didMoveToSuperview;
void LSHookUITableViewCell_didMoveToSuperview(UIView* self, SEL cmd);
extern objc::Original<void(CGRect)> orig_UITableViewCell_setFrame;
void LSHookUITableViewCell_setFrame(UIView* self, SEL cmd, CGRect frame);
extern objc::Original<void()> orig_UITableViewCell_layoutSubviews;
void LSHookUITableViewCell_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_UITableViewCell_setBackgroundColor;
void LSHookUITableViewCell_setBackgroundColor(UIView* self, SEL cmd, id color);
extern objc::Original<void()> orig_UITableViewCell_prepareForReuse;
void LSHookUITableViewCell_prepareForReuse(UIView* self, SEL cmd);

// UITableViewHeaderFooterView
extern objc::Original<void()> orig_UITableViewHeaderFooterView_layoutSubviews;
void LSHookUITableViewHeaderFooterView_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_UITableViewHeaderFooterView_setBackgroundColor;
void LSHookUITableViewHeaderFooterView_setBackgroundColor(UIView* self, SEL cmd, id color);
