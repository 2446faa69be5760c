#include "lustrine/themecenter/LSThemeCenterVC.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSPreviewLoader.h"
#include "lustrine/settings/LSHostExit.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "lustrine/themecenter/LSThemeCenterTexts.h"
#include "lustrine/themecenter/LSThemeCenterViews.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UITraitCollection.h"

using namespace lscentre;

const char kLSCentreThemeIdKey[] = "tid";
const char kLSCentreBuiltInKey[] = "builtIn";
const char kLSCentreChildIdKey[] = "childThemeId";
const char kLSCentrePreviewPathKey[] = "prevPath";
const char kLSCentrePreviewNameKey[] = "prevName";

// The screen's registered bodies; the tabs have theirs in their own files.
struct LSThemeCenterVCImpl {
    static void LSThemeCenterVC_setupClass(Class cls);


static constexpr CGFloat kMargin = 16;
static constexpr CGFloat kTabTop = 106;
static constexpr double kCoalesceDelay = 0.3;
static constexpr const char* kGridSymbol = "photo.on.rectangle.angled";
static constexpr const char* kListSymbol = "list.bullet";
static constexpr const char* kSyncSymbol = "arrow.triangle.2.circlepath";

static UIColor* tabSelectionColour() {
    static UIColor* s_colour = LSDynamicColor(UIColor::whiteColor(), UIColor::colorWithWhite(1, 0.18)).leak();
    return s_colour;
}

static UIColor* tabBackgroundColour() {
    static UIColor* s_colour =
        LSDynamicColor(UIColor::colorWithWhite(0.92, 0.8), UIColor::colorWithWhite(1, 0.06)).leak();
    return s_colour;
}

/// The text lowered for the searches (UTF-16 aware, as the names are Chinese as often as not).
static Strong<NSString> lowered(NSStringArg text) { return NSStr(text.view())->lowercaseString(); }

static bool contains(NSStringArg haystack, NSString* needle) { return lowered(haystack)->containsString(needle); }

/// The view's bar items as the screen set them: the grid toggle first.
static UIBarButtonItem* gridItem(LSThemeCenterVC* self) {
    Strong<NSArray> items = self->navigationItem()->rightBarButtonItems();
    return items && items->count() ? objc::as<UIBarButtonItem>(items->objectAtIndex(0)) : nullptr;
}

static void presentNotice(UIViewController* self, NSStringArg title, NSStringArg message) {
    Strong<UIAlertController> alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreOK, UIAlertActionStyleDefault, nullptr));
    self->presentViewController(alert.get(), true);
}

// --- lifecycle

static void Centre_viewDidLoad(LSThemeCenterVC* self, SEL cmd) {
    objc::sendSuper<void>(self, LSThemeCenterVC::class_(), cmd);
    self->setTitle(kLSCentreTitle);
    UIView* view = self->view();
    view->setBackgroundColor(LSColorScreenBackground());
    self->navigationItem()->setLargeTitleDisplayMode(UINavigationItemLargeTitleDisplayModeNever);
    Strong<UIBarButtonItem> grid =
        UIBarButtonItem::initWithImage(symbol(kGridSymbol), UIBarButtonItemStylePlain, self, SEL_("previewTap"));
    Strong<UIBarButtonItem> sync =
        UIBarButtonItem::initWithImage(symbol(kSyncSymbol), UIBarButtonItemStylePlain, self, SEL_("syncConfigTap"));
    self->navigationItem()->setRightBarButtonItems(NSArray::arrayWithObjects({grid, sync}));

    self->m_accessoriesCache = NSMutableDictionary::dictionary();
    self->m_tabIndex = 0;
    self->m_scroll = UIView::make<UIScrollView>(view->bounds());
    self->m_scroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_scroll->setAlwaysBounceVertical(true);
    self->m_scroll->setShowsVerticalScrollIndicator(false);
    self->m_scroll->setKeyboardDismissMode(UIScrollViewKeyboardDismissModeOnDrag);
    self->m_scroll->setBackgroundColor(UIColor::clearColor());
    view->addSubview(self->m_scroll.get());
    self->buildBackground();
    self->reloadLocalData();
    self->refreshInstalledIds();
    self->rebuildContent();
}

static void Centre_viewWillAppear(LSThemeCenterVC* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, LSThemeCenterVC::class_(), cmd, animated);
    self->reloadLocalData();
    self->refreshInstalledIds();
    self->rebuildContent();
    if (self->m_onlineLoaded) self->refreshOnlineThemesInBackground();
}

static void Centre_traitCollectionDidChange(LSThemeCenterVC* self, SEL cmd, UITraitCollection* previous) {
    objc::sendSuper<void>(self, LSThemeCenterVC::class_(), cmd, previous);
    self->buildBackground();
    self->rebuildContent();
}

// The screen runs under the navigation bar also when the host's bars are
// opaque, as the page's fixed top positions assume.
static Strong<NSObject> Centre_initWithNibName(LSThemeCenterVC* self, SEL cmd, NSString* nib, NSObject* bundle) {
    Strong<NSObject> made = objc::sendSuper<Strong<NSObject>>(self, LSThemeCenterVC::class_(), cmd, nib, bundle);
    self->setExtendedLayoutIncludesOpaqueBars(true);
    return made;
}

// --- data

static void Centre_reloadLocalData(LSThemeCenterVC* self, SEL) {
    LSThemeRegistry* registry = LSThemeRegistry::shared();
    registry->reload();
    Strong<NSArray> themes = registry->themes();
    std::set<std::string> ids;
    for (NSObject* object : *themes) {
        if (auto* info = objc::as<LSThemeInfo>(object)) ids.insert(textOf(info->themeId()));
    }
    Strong<NSMutableArray> shown = NSMutableArray::array();
    // Top-level themes first, then sub-themes whose parent is gone, so that
    // an orphan stays reachable.
    for (NSObject* object : *themes) {
        auto* info = objc::as<LSThemeInfo>(object);
        if (info && textOf(info->parentThemeId()).empty()) shown->addObject(info);
    }
    for (NSObject* object : *themes) {
        auto* info = objc::as<LSThemeInfo>(object);
        if (!info) continue;
        const std::string parent = textOf(info->parentThemeId());
        if (!parent.empty() && !ids.count(parent)) shown->addObject(info);
    }
    self->m_allThemes = shown;
    self->m_activeId = LSSettings::shared()->activeThemeId();
    self->applyLocalFilter();
}

static void Centre_refreshInstalledIds(LSThemeCenterVC* self, SEL) {
    self->m_installed = LSScanInstalledThemes(LSInstalledThemesPath());
}

static BOOL Centre_themeHasUpdate(LSThemeCenterVC* self, SEL, NSDictionary* item) { return LSThemeItemHasUpdate(item, self->m_installed); }

static Strong<NSString> Centre_versionSignatureForThemes(LSThemeCenterVC*, SEL, NSArray* themes) { return LSThemeListSignature(themes); }

static void Centre_applyLocalFilter(LSThemeCenterVC* self, SEL) {
    if (self->m_localSearchText.empty() || !self->m_allThemes) {
        self->m_filteredThemes = self->m_allThemes ? self->m_allThemes : NSArray::array();
        return;
    }
    Strong<NSString> needle = lowered(self->m_localSearchText);
    Strong<NSMutableArray> kept = NSMutableArray::array();
    for (NSObject* object : *self->m_allThemes) {
        auto* info = objc::as<LSThemeInfo>(object);
        if (!info) continue;
        if (contains(textOf(info->name()), needle.get()) || contains(textOf(info->author()), needle.get()) ||
            contains(textOf(info->themeId()), needle.get()))
            kept->addObject(info);
    }
    self->m_filteredThemes = kept;
}

static void Centre_applyOnlineFilter(LSThemeCenterVC* self, SEL) {
    if (self->m_onlineSearchText.empty() || !self->m_onlineThemes) {
        self->m_onlineFilteredThemes = self->m_onlineThemes ? self->m_onlineThemes : NSArray::array();
        return;
    }
    Strong<NSString> needle = lowered(self->m_onlineSearchText);
    Strong<NSMutableArray> kept = NSMutableArray::array();
    for (NSObject* object : *self->m_onlineThemes) {
        auto* item = objc::as<NSDictionary>(object);
        if (!item) continue;
        for (const char* key : {"name", "author", "theme_id"}) {
            if (contains(NSTyped::stringValueFor(item, key, ""), needle.get())) {
                kept->addObject(item);
                break;
            }
        }
    }
    self->m_onlineFilteredThemes = kept;
}

static void Centre_refreshOnlineThemesInBackground(LSThemeCenterVC* self, SEL) {
    Weak<LSThemeCenterVC> weak(self);
    LSThemeAPIClient::shared()->fetchThemesForWxid(LSCurrentWxid(), [weak](NSArray* themes, NSError* error) {
        Strong<NSArray> list(themes);
        const bool failed = error != nullptr;
        dispatch_async(dispatch_get_main_queue(), [weak, list, failed] {
            Strong<LSThemeCenterVC> screen = weak.lock();
            if (!screen || failed || !list) return;
            if (screen->versionSignatureForThemes(list.get())->isEqualToString(
                    screen->versionSignatureForThemes(screen->m_onlineThemes.get())))
                return;
            screen->m_onlineThemes = list;
            screen->applyOnlineFilter();
            // A running download keeps its progress on screen; the new list
            // shows at the next rebuild.
            if (!screen->m_downloadingId) screen->rebuildContent();
        });
    });
}

static void Centre_loadOnlineThemes(LSThemeCenterVC* self, SEL) {
    self->m_onlineLoading = YES;
    self->rebuildContent();
    Weak<LSThemeCenterVC> weak(self);
    LSThemeAPIClient::shared()->fetchThemesForWxid(LSCurrentWxid(), [weak](NSArray* themes, NSError*) {
        Strong<NSArray> list(themes);
        dispatch_async(dispatch_get_main_queue(), [weak, list] {
            Strong<LSThemeCenterVC> screen = weak.lock();
            if (!screen) return;
            // A failed load is an empty list; the tab says so.
            screen->m_onlineLoading = NO;
            screen->m_onlineLoaded = YES;
            screen->m_onlineThemes = list ? list : NSArray::array();
            screen->applyOnlineFilter();
            screen->rebuildContent();

            for (NSObject* object : *screen->m_onlineThemes) {
                auto* item = objc::as<NSDictionary>(object);
                const std::string themeId = NSTyped::stringValueFor(item, "theme_id", "");
                if (!themeId.empty() && !screen->m_accessoriesCache->objectForKey(themeId) &&
                    !screen->m_accessoriesLoading.count(themeId))
                    objc::send<void>(screen.get(), SEL_("loadAccessoriesForThemeId:"), NSStr(themeId));
                NSArray* subs = NSTyped::arrayFor(item, "sub_themes");
                for (NSUInteger j = 0; subs && j < subs->count(); ++j) {
                    const std::string url = NSTyped::stringValueFor(NSTyped::dictAt(subs, j), "preview_url", "");
                    if (!url.empty()) LSLoadPreviewImage(url, [](UIImage*) {});
                }
            }
            Strong<LSThemeInfo> active = LSThemeRegistry::shared()->activeTheme();
            if (active && !active->builtIn() && active->themeId()->length())
                LSThemeAPIClient::shared()->fetchThemeConfigForId(active->themeId(), [](BOOL, NSError*) {});
        });
    });
}

// --- drawing

static void Centre_buildBackground(LSThemeCenterVC* self, SEL) { LSInstallSettingsBackdrop(self->view()); }

static void addTabControl(LSThemeCenterVC* self, CGFloat cw) {
    Strong<UISegmentedControl> tabs = UISegmentedControl::makeWithTitles({kLSCentreTabLocal, kLSCentreTabServer});
    tabs->setTag(kLSCentreTabControlTag);
    tabs->setSelectedSegmentIndex(self->m_tabIndex);
    tabs->setFrame(CGRectMake(36, 16, cw - 40, 36));
    Strong<NSDictionary> normal = NSDictionary::fromPairs({{NSFontAttributeName, font(13, UIFontWeightMedium)}});
    Strong<NSDictionary> selected = NSDictionary::fromPairs({{NSFontAttributeName, font(13, UIFontWeightSemibold)}});
    tabs->setTitleTextAttributes(normal.get(), UIControlStateNormal);
    tabs->setTitleTextAttributes(selected.get(), UIControlStateSelected);
    tabs->setSelectedSegmentTintColor(tabSelectionColour());
    tabs->setBackgroundColor(tabBackgroundColour());
    tabs->addTarget(self, SEL_("tabChanged:"), UIControlEventValueChanged);
    self->m_scroll->addSubview(tabs.get());
}

static void addSearchBox(LSThemeCenterVC* self, CGFloat cw) {
    const bool server = self->m_tabIndex == 1;
    const std::string& text = server ? self->m_onlineSearchText : self->m_localSearchText;
    Strong<UIView> box = UIView::make(CGRectMake(kMargin, 62, cw, 36));
    box->setTag(kLSCentreSearchBoxTag);
    box->setBackgroundColor(LSColorSubtleFill());
    box->layer()->setCornerRadius(10);
    box->addSubview(symbolView(CGRectMake(10, 8, 18, 18), "magnifyingglass", LSColorSecondaryText()));

    const CGFloat right = text.empty() ? 8 : 30;
    Strong<UITextField> field = UIView::make<UITextField>(CGRectMake(34, 0, cw - 34 - right, 36));
    field->setTag(kLSCentreSearchFieldTag);
    field->setPlaceholder(server ? kLSCentreSearchServer : kLSCentreSearchLocal);
    field->setFont(font(14));
    field->setTextColor(LSColorPrimaryText());
    field->setClearButtonMode(UITextFieldViewModeNever);
    field->setReturnKeyType(UIReturnKeySearch);
    field->setAutocorrectionType(UITextAutocorrectionTypeNo);
    field->setText(NSStr(text));
    field->addTarget(self, SEL_("searchTextChanged:"), UIControlEventEditingChanged);
    field->setDelegate(self);
    box->addSubview(field.get());
    if (!text.empty()) {
        Strong<UIButton> clear = UIButton::buttonWithType(UIButtonTypeSystem);
        clear->setFrame(CGRectMake(cw - 32, 6, 24, 24));
        clear->setImage(symbol("xmark.circle.fill"), UIControlStateNormal);
        clear->setTintColor(LSColorSecondaryText());
        clear->addTarget(self, SEL_("clearSearchTap"), UIControlEventTouchUpInside);
        box->addSubview(clear.get());
    }
    self->m_scroll->addSubview(box.get());
}

/// Draws the current tab from `top` and sizes the page to it.
static void buildTab(LSThemeCenterVC* self, CGFloat top) {
    const CGFloat W = self->view()->bounds().size.width;
    const CGFloat cw = W - 32;
    const SEL builder = self->m_tabIndex == 1 ? SEL_("buildThemeCenterTab:W:M:cW:t1:t2:t4:")
                                              : SEL_("buildMyThemesTab:W:M:cW:t1:t2:t4:");
    const CGFloat bottom = objc::send<CGFloat>(self, builder, top, W, kMargin, cw, LSColorPrimaryText(), secondaryText(),
                                               LSColorSecondaryText());
    self->m_scroll->setContentSize(CGSizeMake(W, bottom + 30));
}

static void Centre_rebuildContent(LSThemeCenterVC* self, SEL) {
    UIScrollView* scroll = self->m_scroll.get();
    if (!scroll) return;
    const std::vector<Strong<UIView>> old = scroll->subviews();
    for (const Strong<UIView>& sub : old) sub->removeFromSuperview();
    const CGFloat cw = self->view()->bounds().size.width - 32;
    addTabControl(self, cw);
    addSearchBox(self, cw);
    buildTab(self, kTabTop);
}

static void Centre_rebuildListOnly(LSThemeCenterVC* self, SEL) {
    UIScrollView* scroll = self->m_scroll.get();
    if (!scroll) return;
    // The tab control and the search box stay, and with them the search
    // field's keyboard focus.
    const std::vector<Strong<UIView>> old = scroll->subviews();
    CGFloat top = 108;
    for (const Strong<UIView>& sub : old) {
        if (sub->tag() == kLSCentreSearchBoxTag) top = CGRectGetMaxY(sub->frame()) + 8;
        if (sub->tag() == kLSCentreTabControlTag || sub->tag() == kLSCentreSearchBoxTag) continue;
        sub->removeFromSuperview();
    }
    buildTab(self, top);
}

static void Centre_scheduleCoalescedRebuild(LSThemeCenterVC* self, SEL) {
    LSCancelPreviousPerformRequests(self, SEL_("doCoalescedRebuild"), nullptr);
    LSPerformSelectorAfterDelay(self, SEL_("doCoalescedRebuild"), nullptr, kCoalesceDelay);
}

static void Centre_doCoalescedRebuild(LSThemeCenterVC* self, SEL) { self->rebuildContent(); }

// --- actions

static void Centre_tabChanged(LSThemeCenterVC* self, SEL, UISegmentedControl* tabs) {
    self->m_tabIndex = tabs && tabs->selectedSegmentIndex() == 1 ? 1 : 0;
    self->rebuildContent();
    if (self->m_tabIndex == 1 && !self->m_onlineLoaded) self->loadOnlineThemes();
}

static void Centre_searchTextChanged(LSThemeCenterVC* self, SEL, UITextField* field) {
    NSString* text = field ? field->text() : nullptr;
    const std::string value = text ? text->str() : std::string();
    if (self->m_tabIndex == 1) {
        self->m_onlineSearchText = value;
        self->applyOnlineFilter();
    } else {
        self->m_localSearchText = value;
        self->applyLocalFilter();
    }
    self->rebuildListOnly();
}

static void Centre_clearSearchTap(LSThemeCenterVC* self, SEL) {
    if (self->m_tabIndex == 1) {
        self->m_onlineSearchText.clear();
        self->applyOnlineFilter();
    } else {
        self->m_localSearchText.clear();
        self->applyLocalFilter();
    }
    if (auto* field = objc::as<UITextField>(self->m_scroll->viewWithTag(kLSCentreSearchFieldTag)))
        field->setText(NSStr(""));
    self->rebuildListOnly();
}

static bool Centre_textFieldShouldReturn(LSThemeCenterVC*, SEL, UITextField* field) {
    if (field) field->resignFirstResponder();
    return true;
}

static void Centre_previewTap(LSThemeCenterVC* self, SEL) {
    self->m_previewMode = !self->m_previewMode;
    Strong<UIImage> image = symbol(self->m_previewMode ? kListSymbol : kGridSymbol);
    if (UIBarButtonItem* item = gridItem(self)) item->setImage(image.get());
    self->rebuildContent();
}

static void showSyncResult(LSThemeCenterVC* self, BOOL changed, NSError* error) {
    if (error) {
        Strong<NSString> description = error->localizedDescription();
        presentNotice(self, kLSCentreSyncFailed, description.get());
        return;
    }
    if (!changed) {
        presentNotice(self, kLSCentreUpToDate, kLSCentreUpToDateMessage);
        return;
    }
    Strong<UIAlertController> alert =
        UIAlertController::alertControllerWithTitle(kLSCentreSyncDone, kLSCentreSyncDoneMessage, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreRestartNow, UIAlertActionStyleDestructive,
                                                    [](UIAlertAction*) { LSExitHostForRestart(); }));
    alert->addAction(UIAlertAction::actionWithTitle(kLSCentreLater, UIAlertActionStyleCancel, nullptr));
    self->presentViewController(alert.get(), true);
}

static void Centre_syncConfigTap(LSThemeCenterVC* self, SEL) {
    LSThemeRegistry* registry = LSThemeRegistry::shared();
    Strong<LSThemeInfo> active = registry->activeTheme();
    if (!active || active->builtIn()) {
        presentNotice(self, kLSCentreNoticeTitle, kLSCentreSyncBuiltIn);
        return;
    }
    // A sub-theme's configuration comes with its parent.
    Strong<NSString> themeId = registry->parentThemeIdForActiveTheme();
    if (!themeId || themeId->length() == 0) themeId = active->themeId();

    Strong<UIAlertController> progress =
        UIAlertController::alertControllerWithTitle(nullptr, kLSCentreSyncing, UIAlertControllerStyleAlert);
    self->presentViewController(progress.get(), true);
    Weak<LSThemeCenterVC> weak(self);
    Weak<UIAlertController> weakProgress(progress.get());
    LSThemeAPIClient::shared()->fetchThemeConfigForId(themeId.get(), [weak, weakProgress](BOOL changed, NSError* error) {
        Strong<NSError> failure(error);
        dispatch_async(dispatch_get_main_queue(), [weak, weakProgress, changed, failure] {
            auto show = [weak, changed, failure] {
                if (Strong<LSThemeCenterVC> screen = weak.lock()) showSyncResult(screen.get(), changed, failure.get());
            };
            Strong<UIAlertController> alert = weakProgress.lock();
            if (!alert || !alert->presentingViewController()) {
                show();
                return;
            }
            alert->dismissViewControllerAnimated(true, objc::makeBlock<void()>(show));
        });
    });
}

static void Centre_showPreviewForPath(LSThemeCenterVC* self, SEL, NSString* path, NSString* title) {
    if (!path || path->length() == 0) return;
    Strong<UIImage> image = UIImage::imageWithContentsOfFile(path);
    if (!image) return;
    Strong<UIViewController> page = UIViewController::create<UIViewController>();
    page->setTitle(title ? title->view() : std::string_view(kLSCentrePreviewTitle));
    page->view()->setBackgroundColor(UIColor::blackColor());
    Strong<UIImageView> view = UIView::make<UIImageView>(page->view()->bounds());
    view->setImage(image.get());
    view->setContentMode(UIViewContentModeScaleAspectFit);
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    page->view()->addSubview(view.get());
    if (UINavigationController* nav = self->navigationController()) nav->pushViewController(page.get(), true);
}

};

std::string LSThemePreviewPathFor(const LSThemeInfo* theme) {
    if (!theme) return {};
    std::string path = textOf(theme->previewPath());
    const std::string root = textOf(theme->rootPath());
    if (path.empty() && !root.empty()) path = NSStr(root)->stringByAppendingPathComponent("preview.png")->str();
    if (path.empty() || !NSFileManager::defaultManager()->fileExistsAtPath(path)) return {};
    return path;
}

OBJC_CLASS_IMPL_WITH(LSThemeCenterVC, UIViewController, LSThemeCenterVCImpl) {
    objc::class_addMethod(cls, SEL_("initWithNibName:bundle:"), &Centre_initWithNibName);
    objc::class_addMethod(cls, SEL_("viewDidLoad"), &Centre_viewDidLoad);
    objc::class_addMethod(cls, SEL_("viewWillAppear:"), &Centre_viewWillAppear);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &Centre_traitCollectionDidChange);
    objc::class_addMethod(cls, SEL_("reloadLocalData"), &Centre_reloadLocalData);
    objc::class_addMethod(cls, SEL_("refreshInstalledIds"), &Centre_refreshInstalledIds);
    objc::class_addMethod(cls, SEL_("themeHasUpdate:"), &Centre_themeHasUpdate);
    objc::class_addMethod(cls, SEL_("versionSignatureForThemes:"), &Centre_versionSignatureForThemes);
    objc::class_addMethod(cls, SEL_("applyLocalFilter"), &Centre_applyLocalFilter);
    objc::class_addMethod(cls, SEL_("applyOnlineFilter"), &Centre_applyOnlineFilter);
    objc::class_addMethod(cls, SEL_("refreshOnlineThemesInBackground"), &Centre_refreshOnlineThemesInBackground);
    objc::class_addMethod(cls, SEL_("loadOnlineThemes"), &Centre_loadOnlineThemes);
    objc::class_addMethod(cls, SEL_("buildBackground"), &Centre_buildBackground);
    objc::class_addMethod(cls, SEL_("rebuildContent"), &Centre_rebuildContent);
    objc::class_addMethod(cls, SEL_("rebuildListOnly"), &Centre_rebuildListOnly);
    objc::class_addMethod(cls, SEL_("scheduleCoalescedRebuild"), &Centre_scheduleCoalescedRebuild);
    objc::class_addMethod(cls, SEL_("doCoalescedRebuild"), &Centre_doCoalescedRebuild);
    objc::class_addMethod(cls, SEL_("tabChanged:"), &Centre_tabChanged);
    objc::class_addMethod(cls, SEL_("searchTextChanged:"), &Centre_searchTextChanged);
    objc::class_addMethod(cls, SEL_("clearSearchTap"), &Centre_clearSearchTap);
    objc::class_addMethod(cls, SEL_("textFieldShouldReturn:"), &Centre_textFieldShouldReturn);
    objc::class_addMethod(cls, SEL_("previewTap"), &Centre_previewTap);
    objc::class_addMethod(cls, SEL_("syncConfigTap"), &Centre_syncConfigTap);
    objc::class_addMethod(cls, SEL_("showPreviewForPath:title:"), &Centre_showPreviewForPath);
    objc::class_addIvar(cls, "_scroll", &LSThemeCenterVC::m_scroll);
    objc::class_addIvar(cls, "_tabIndex", &LSThemeCenterVC::m_tabIndex);
    objc::class_addIvar(cls, "_allThemes", &LSThemeCenterVC::m_allThemes);
    objc::class_addIvar(cls, "_filteredThemes", &LSThemeCenterVC::m_filteredThemes);
    objc::class_addIvar(cls, "_activeId", &LSThemeCenterVC::m_activeId);
    objc::class_addIvar(cls, "_settingsExpanded", &LSThemeCenterVC::m_settingsExpanded);
    objc::class_addIvar(cls, "_previewMode", &LSThemeCenterVC::m_previewMode);
    objc::class_addIvar(cls, "_onlineThemes", &LSThemeCenterVC::m_onlineThemes);
    objc::class_addIvar(cls, "_onlineFilteredThemes", &LSThemeCenterVC::m_onlineFilteredThemes);
    objc::class_addIvar(cls, "_downloadingId", &LSThemeCenterVC::m_downloadingId);
    objc::class_addIvar(cls, "_downloadingProgress", &LSThemeCenterVC::m_downloadingProgress);
    objc::class_addIvar(cls, "_onlineLoading", &LSThemeCenterVC::m_onlineLoading);
    objc::class_addIvar(cls, "_onlineLoaded", &LSThemeCenterVC::m_onlineLoaded);
    objc::class_addIvar(cls, "_accessoriesCache", &LSThemeCenterVC::m_accessoriesCache);
    LSThemeCenterRegisterMyThemesTab(cls);
    LSThemeCenterRegisterServerTab(cls);
    LSThemeCenterRegisterSwitch(cls);
}
