/*
 * Gives windows their runtime methods and draws the whole screen from them. A new window starts
 * hidden and is tied to a scene, the application's main one unless another is given;
 * setWindowScene: moves that tie and the destructor ends it. makeKeyAndVisible unhides the window
 * and then takes over the key role, which UIApplication records. LSRenderScreen reads the
 * application's window list and paints the windows that are not hidden, lowest level first.
 */
#include "platform/uikit/UIWindow.h"

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <vector>

struct UIWindowImpl {
    static void UIWindow_setupClass(Class cls);

// Built on first use, so the controller layer can register its installer even during static
// initialization.
static LSRootViewControllerInstaller& installer() {
    static LSRootViewControllerInstaller s_installer;
    return s_installer;
}

static Strong<UIView> Window_initWithFrame(UIWindow* self, SEL cmd, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIWindow::class_(), cmd, frame);
    self->layer()->setHidden(true);
    // Keeps a scene that is already set, so running the initializer again does not move the
    // window.
    if (!self->m_windowScene.lock()) self->setWindowScene(UIApplication::sharedApplication()->mainScene());
    return v;
}

static Strong<UIWindow> Window_initWithWindowScene(UIWindow* self, SEL, UIWindowScene* scene) {
    // This already attaches the main scene; a different scene passed in replaces it below, and a
    // null one leaves it in place.
    objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), UIScreen::mainScreen()->bounds());
    if (scene) self->setWindowScene(scene);
    return Strong<UIWindow>(self);
}

static void Window_setWindowScene(UIWindow* self, SEL, UIWindowScene* scene) {
    // The window refers to its scene weakly, so the lock keeps the old scene alive until the
    // detach is done.
    Strong<UIWindowScene> old = self->m_windowScene.lock();
    if (old.get() == scene) return;
    if (old) old->detachWindow(self);
    self->m_windowScene = scene;
    if (scene) scene->attachWindow(self);
}

static UIWindowScene* Window_windowScene(UIWindow* self, SEL) { return self->windowScene(); }
static UIResponder* Window_rootViewController(UIWindow* self, SEL) { return self->m_rootViewController.get(); }
static void Window_setRootViewController(UIWindow* self, SEL, UIResponder* controller) {
    // Held strongly because the next line drops the window's own reference, and the installer
    // still needs the outgoing controller.
    Strong<UIResponder> previous = self->m_rootViewController;
    self->m_rootViewController = controller;
    if (installer()) installer()(self, previous.get(), controller);
}

static void Window_makeKeyAndVisible(UIWindow* self, SEL) {
    self->setHidden(false);
    self->makeKeyWindow();
    self->setNeedsLayout();
}

static void Window_makeKeyWindow(UIWindow* self, SEL) {
    UIApplication* app = UIApplication::sharedApplication();
    Strong<UIWindow> old(app->keyWindow());
    if (old.get() == self) return;
    // The old window resigns while the application still names it as key; the new one is recorded
    // before becomeKeyWindow, so isKeyWindow is already true there.
    if (old) old->resignKeyWindow();
    app->setKeyWindow(self);
    self->becomeKeyWindow();
}

static void Window_noop(UIWindow*, SEL) {}
static bool Window_isKeyWindow(UIWindow* self, SEL) { return UIApplication::sharedApplication()->keyWindow() == self; }
static UIWindow* Window_window(UIWindow* self, SEL) { return self; }
// The responder chain goes from window to scene to application, and skips the scene when there is
// none.
static UIResponder* Window_nextResponder(UIWindow* self, SEL) {
    if (UIWindowScene* s = self->windowScene()) return s;
    return UIApplication::sharedApplication();
}

};

OBJC_CLASS_IMPL_WITH(UIWindow, UIView, UIWindowImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Window_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithWindowScene:"), &Window_initWithWindowScene);
    objc::class_addMethod(cls, SEL_("setWindowScene:"), &Window_setWindowScene);
    objc::class_addMethod(cls, SEL_("windowScene"), &Window_windowScene);
    objc::class_addMethod(cls, SEL_("rootViewController"), &Window_rootViewController);
    objc::class_addMethod(cls, SEL_("setRootViewController:"), &Window_setRootViewController);
    objc::class_addMethod(cls, SEL_("makeKeyAndVisible"), &Window_makeKeyAndVisible);
    objc::class_addMethod(cls, SEL_("makeKeyWindow"), &Window_makeKeyWindow);
    objc::class_addMethod(cls, SEL_("becomeKeyWindow"), &Window_noop);
    objc::class_addMethod(cls, SEL_("resignKeyWindow"), &Window_noop);
    objc::class_addMethod(cls, SEL_("isKeyWindow"), &Window_isKeyWindow);
    objc::class_addMethod(cls, SEL_("window"), &Window_window);
    objc::class_addMethod(cls, SEL_("nextResponder"), &Window_nextResponder);
    objc::class_addIvar(cls, "_rootViewController", &UIWindow::m_rootViewController);
}

UIWindow::~UIWindow() {
    if (Strong<UIWindowScene> s = m_windowScene.lock()) s->detachWindow(this);
}

Strong<UIWindow> UIWindow::makeWithScene(UIWindowScene* scene) {
    Strong<NSObject> obj = objc::class_createInstance(UIWindow::class_());
    return objc::send<Strong<UIWindow>>(obj.get(), SEL_("initWithWindowScene:"), scene);
}

Strong<UIWindow> UIWindow::makeFullScreen() { return makeWithScene(UIApplication::sharedApplication()->mainScene()); }

UIWindowScene* UIWindow::windowScene() const { return m_windowScene.borrow(); }

UIScreen* UIWindow::screen() const { return UIScreen::mainScreen(); }

void LSSetRootViewControllerInstaller(LSRootViewControllerInstaller installer_) { UIWindowImpl::installer() = std::move(installer_); }

// Out of line: UIWindowScene is only declared in the header.
void UIWindow::setWindowScene(UIWindowScene* scene) { objc::send<void>(this, SEL_("setWindowScene:"), scene); }

CGImageRef LSRenderScreen(double scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0)) return nullptr;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    CGContextRef ctx = LSCreateUIKitBitmapContext(screen.size, false, scale);
    if (!ctx) return nullptr;
    std::vector<Strong<UIWindow>> windows = UIApplication::sharedApplication()->allWindows();
    // Sorts a local copy, so the application's order stays as it was. Levels 0, 2000, 0 become 0,
    // 0, 2000, with the two equal ones in their former order.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const Strong<UIWindow>& a, const Strong<UIWindow>& b) { return a->windowLevel() < b->windowLevel(); });
    for (const Strong<UIWindow>& window : windows) {
        if (window->isHidden()) continue;
        const CGRect f = window->frame();
        CGContextSaveGState(ctx);
        // Moves the origin to the window's place on the screen; the saved state keeps one window's
        // shift from adding to the next.
        CGContextTranslateCTM(ctx, f.origin.x - screen.origin.x, f.origin.y - screen.origin.y);
        LSRenderLayerInContext(window->layer(), ctx);
        CGContextRestoreGState(ctx);
    }
    return CGBitmapContextCreateImage(ctx);
}
