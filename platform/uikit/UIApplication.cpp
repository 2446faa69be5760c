/*
 * Models the running application: one shared object with a single scene, a key window, a
 * life-cycle state and a record of opened URLs. Window queries on the application go to the scene,
 * which refers to its windows weakly, so it never keeps one alive. State changes step through
 * inactive and post their notifications in order. Appearance changes store new traits first and
 * then tell each window. The struct below holds the bodies that the runtime methods call.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotification.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>

struct UIApplicationImpl {
    static void UIStatusBarManager_setupClass(Class cls);
    static void UIWindowScene_setupClass(Class cls);
    static void UIApplication_setupClass(Class cls);

// Returns a reference to the static pointer, so that sharedApplication() can both test it and fill
// it.
static UIApplication*& sharedSlot() {
    static UIApplication* s_app = nullptr;
    return s_app;
}

static NSInteger App_state(UIApplication* self, SEL) { return self->m_state; }
static UIWindow* App_keyWindow(UIApplication* self, SEL) { return self->keyWindow(); }
static Strong<NSArray> App_windows(UIApplication* self, SEL) { return self->windows(); }
static Strong<NSArray> App_connectedScenes(UIApplication* self, SEL) { return self->connectedScenes(); }
static UIApplication* App_shared(NSObject*, SEL) { return UIApplication::sharedApplication(); }

static bool App_canOpenURL(UIApplication* self, SEL, NSURL* url) {
    if (!url || !url->scheme()) return false;
    // Lower-cased, so HTTPS and https match alike; entries in m_openableSchemes must therefore be
    // lower case.
    std::string scheme = url->scheme()->lowercaseString()->str();
    return self->m_openableSchemes.count(scheme) > 0;
}

static void App_openURL(UIApplication* self, SEL, NSURL* url, NSDictionary*, NSObject* completion) {
    // Records the URL whether or not its scheme can be opened, and launches nothing. A nil URL
    // isn't recorded.
    if (url) self->m_openedURLs.emplace_back(url);
    bool ok = self->canOpenURL(url);
    if (!completion) return;
    // The queued lambda copies this strong reference, which keeps the block alive until the main
    // queue gets to it.
    Strong<NSObject> block(completion);
    dispatch_async(dispatch_get_main_queue(), [block, ok] { objc::callBlock<void(bool)>(block.get(), ok); });
}

static Strong<NSArray> Scene_windows(UIWindowScene* self, SEL) { return self->windowsArray(); }
static UIStatusBarManager* Scene_statusBarManager(UIWindowScene* self, SEL) { return self->statusBarManager(); }
static UITraitCollection* Scene_traitCollection(UIWindowScene* self, SEL) { return self->traitCollection(); }
static UIScreen* Scene_screen(UIWindowScene* self, SEL) { return self->screen(); }
// Continues the responder chain from the scene to the application.
static UIResponder* Scene_nextResponder(UIWindowScene*, SEL) { return UIApplication::sharedApplication(); }
static CGRect StatusBar_frame(UIStatusBarManager* self, SEL) { return self->statusBarFrame(); }

};

OBJC_CLASS_IMPL_WITH(UIStatusBarManager, NSObject, UIApplicationImpl) {
    objc::class_addMethod(cls, SEL_("statusBarFrame"), &StatusBar_frame);
}

OBJC_CLASS_IMPL_WITH(UIWindowScene, UIResponder, UIApplicationImpl) {
    objc::class_addMethod(cls, SEL_("windows"), &Scene_windows);
    objc::class_addMethod(cls, SEL_("statusBarManager"), &Scene_statusBarManager);
    objc::class_addMethod(cls, SEL_("traitCollection"), &Scene_traitCollection);
    objc::class_addMethod(cls, SEL_("screen"), &Scene_screen);
    objc::class_addMethod(cls, SEL_("nextResponder"), &Scene_nextResponder);
}

OBJC_CLASS_IMPL_WITH(UIApplication, UIResponder, UIApplicationImpl) {
    objc::class_addMethod(cls, SEL_("applicationState"), &App_state);
    objc::class_addMethod(cls, SEL_("keyWindow"), &App_keyWindow);
    objc::class_addMethod(cls, SEL_("windows"), &App_windows);
    objc::class_addMethod(cls, SEL_("connectedScenes"), &App_connectedScenes);
    objc::class_addMethod(cls, SEL_("canOpenURL:"), &App_canOpenURL);
    objc::class_addMethod(cls, SEL_("openURL:options:completionHandler:"), &App_openURL);
    // The class of a class object is its metaclass, so this registers a class method, unlike the
    // lines above.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("sharedApplication"), &App_shared);
}

// ---------------------------------------------------------------------------

std::vector<Strong<UIWindow>> UIWindowScene::windows() const {
    std::vector<Strong<UIWindow>> out;
    for (const auto& w : m_windows) {
        // Windows that have died are skipped, not erased, as the method is const; the next attach
        // or detach clears them out. The strong references keep the rest alive while the caller
        // uses the list.
        if (Strong<UIWindow> s = w.lock()) out.push_back(s);
    }
    return out;
}

Strong<NSArray> UIWindowScene::windowsArray() const {
    NSArray::Storage items;
    for (auto& w : windows()) items.emplace_back(w.get());
    return NSArray::arrayWithVector(std::move(items));
}

UIWindow* UIWindowScene::keyWindow() const {
    UIWindow* key = UIApplication::sharedApplication()->keyWindow();
    // The application tracks one key window, so the scene reports it only when that window belongs
    // to this scene.
    return key && key->windowScene() == this ? key : nullptr;
}

void UIWindowScene::attachWindow(UIWindow* window) {
    // Removing first prevents duplicates and moves a window attached again to the end: with A and
    // B present, attaching A gives B, A.
    detachWindow(window);
    m_windows.emplace_back(window);
}

void UIWindowScene::detachWindow(UIWindow* window) {
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [&](const Weak<UIWindow>& w) {
                                       Strong<UIWindow> s = w.lock();
                                       // Also drops entries whose window has died, so the list
                                       // doesn't gather dead references.
                                       return !s || s.get() == window;
                                   }),
                    m_windows.end());
}

UIApplication* UIApplication::setUp(bool dark) {
    UIApplication* app = sharedApplication();
    // Skipped when the appearance already matches, which spares the windows a needless round of
    // trait changes.
    if (dark != systemAppearanceIsDark()) setSystemAppearance(dark);
    return app;
}

// Creates the application on first use. The slot is filled only after the constructor returns, so
// the constructor must not call this method, or it would recurse.
UIApplication* UIApplication::sharedApplication() {
    if (!UIApplicationImpl::sharedSlot()) {
        auto* app = new UIApplication();
        // The slot is a raw pointer that owns nothing, so the object must not be destroyed when
        // references to it are released.
        app->makeImmortal();
        UIApplicationImpl::sharedSlot() = app;
    }
    return UIApplicationImpl::sharedSlot();
}

void UIApplication::setSystemAppearance(bool dark) {
    LSSetApplicationTraitCollection(
        UITraitCollection::phoneTraits(dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight));
    // Runs after the traits are replaced, so windows see the new ones. The loop goes over a copy
    // of strong references, so attaching or detaching windows on the way doesn't disturb it.
    for (const Strong<UIWindow>& w : sharedApplication()->allWindows()) w->deliverTraitChanges();
}

bool UIApplication::systemAppearanceIsDark() { return LSApplicationTraitCollection()->isDark(); }

Strong<NSArray> UIApplication::connectedScenes() const { return NSArray::arrayWithObject(m_scene.get()); }

std::vector<Strong<UIWindow>> UIApplication::allWindows() const { return m_scene->windows(); }

Strong<NSArray> UIApplication::windows() const { return m_scene->windowsArray(); }

void UIApplication::setKeyWindow(UIWindow* window) { m_keyWindow = window; }

// Moves to the wanted state through the steps between. Active to background goes by way of
// inactive and posts will-resign-active, then did-enter-background; background to active posts
// will-enter-foreground, then did-become-active. Asking for the current state posts nothing.
void UIApplication::setApplicationState(UIApplicationState state) {
    NSNotificationCenter* nc = NSNotificationCenter::defaultCenter();
    auto move = [&](UIApplicationState to, const char* note) {
        // The application and its scene both change before the notification goes out, so observers
        // that query either see the new state.
        m_state = to;
        // The cast relies on both enums using the same numbers for active, inactive and
        // background.
        m_scene->LSSetActivationState(static_cast<UISceneActivationState>(to));
        nc->postNotificationName(note, this);
    };
    if (state == UIApplicationStateBackground && m_state != UIApplicationStateBackground) {
        // Skipped when already inactive, so will-resign-active isn't posted twice on the way to
        // the background.
        if (m_state == UIApplicationStateActive) move(UIApplicationStateInactive, UIApplicationWillResignActiveNotification);
        move(UIApplicationStateBackground, UIApplicationDidEnterBackgroundNotification);
    } else if (state == UIApplicationStateActive && m_state != UIApplicationStateActive) {
        if (m_state == UIApplicationStateBackground) move(UIApplicationStateInactive, UIApplicationWillEnterForegroundNotification);
        move(UIApplicationStateActive, UIApplicationDidBecomeActiveNotification);
    } else if (state == UIApplicationStateInactive) {
        // Inactive can be reached from either side, and the state being left picks the
        // notification.
        if (m_state == UIApplicationStateActive) move(UIApplicationStateInactive, UIApplicationWillResignActiveNotification);
        else if (m_state == UIApplicationStateBackground) move(UIApplicationStateInactive, UIApplicationWillEnterForegroundNotification);
    }
}
