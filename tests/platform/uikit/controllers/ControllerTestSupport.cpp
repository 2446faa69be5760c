/*
 * Implements the recording controller and the fixture that the controller tests share. Overrides
 * on a class registered at run time call super, then append the controller's title and the
 * selector to a single process-wide trace. The fixture clears that trace before each test, and
 * tests clear it again wherever they want to start observing.
 */
#include "ControllerTestSupport.h"

namespace lstest {

std::vector<std::string>& trace() {
    static std::vector<std::string> s_trace;
    return s_trace;
}

void mark(const std::string& what) { trace().push_back(what); }

namespace {

// Gives "?" for a controller without a title, so calls that arrive before one is set can still be
// logged.
std::string nameOf(UIViewController* vc) {
    NSString* t = vc->title();
    return t ? std::string(t->view()) : "?";
}

// The class to name when calling super must be the one that defines the override, not the object's
// own class. With the object's class, a further subclass would call the same override again
// without end.
Class cls() { return objc::objc_getClass("LSRecordingController"); }

void record(UIViewController* vc, const char* what) { trace().push_back(nameOf(vc) + "." + what); }

// Super runs first here and in the overrides below, so anything it sets off is logged ahead of the
// call itself.
void Rec_viewDidLoad(UIViewController* self, SEL cmd) {
    objc::sendSuper<void>(self, cls(), cmd);
    record(self, "viewDidLoad");
}
void Rec_viewWillAppear(UIViewController* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, cls(), cmd, animated);
    record(self, "viewWillAppear");
}
void Rec_viewDidAppear(UIViewController* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, cls(), cmd, animated);
    record(self, "viewDidAppear");
}
void Rec_viewWillDisappear(UIViewController* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, cls(), cmd, animated);
    record(self, "viewWillDisappear");
}
void Rec_viewDidDisappear(UIViewController* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, cls(), cmd, animated);
    record(self, "viewDidDisappear");
}
void Rec_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    objc::sendSuper<void>(self, cls(), cmd);
    record(self, "viewWillLayoutSubviews");
}
void Rec_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    objc::sendSuper<void>(self, cls(), cmd);
    record(self, "viewDidLayoutSubviews");
}
void Rec_traitCollectionDidChange(UIViewController* self, SEL cmd, UITraitCollection* previous) {
    objc::sendSuper<void>(self, cls(), cmd, previous);
    record(self, "traitCollectionDidChange");
}

} // namespace

Class recordingControllerClass() {
    // Runs once per process, because a class name can be registered only once. The overrides are
    // added before registration, so no instance exists without them.
    static Class s_cls = [] {
        Class c = objc::objc_allocateClassPair(UIViewController::class_(), "LSRecordingController");
        objc::class_addMethod(c, SEL_("viewDidLoad"), &Rec_viewDidLoad);
        objc::class_addMethod(c, SEL_("viewWillAppear:"), &Rec_viewWillAppear);
        objc::class_addMethod(c, SEL_("viewDidAppear:"), &Rec_viewDidAppear);
        objc::class_addMethod(c, SEL_("viewWillDisappear:"), &Rec_viewWillDisappear);
        objc::class_addMethod(c, SEL_("viewDidDisappear:"), &Rec_viewDidDisappear);
        objc::class_addMethod(c, SEL_("viewWillLayoutSubviews"), &Rec_viewWillLayoutSubviews);
        objc::class_addMethod(c, SEL_("viewDidLayoutSubviews"), &Rec_viewDidLayoutSubviews);
        objc::class_addMethod(c, SEL_("traitCollectionDidChange:"), &Rec_traitCollectionDidChange);
        objc::objc_registerClassPair(c);
        return c;
    }();
    return s_cls;
}

Strong<UIViewController> recorder(const std::string& name) {
    Strong<UIViewController> vc = UIViewController::createOfClass(recordingControllerClass());
    vc->setTitle(name);
    return vc;
}

void ControllerTest::SetUp() {
    // The virtual clock comes first, so that the application and the window are set up with it
    // already in place.
    LSPlatformUseVirtualClock();
    UIApplication::setUp(false);
    trace().clear();
    window = UIWindow::makeFullScreen();
    window->makeKeyAndVisible();
}

void ControllerTest::TearDown() {
    // Lets running transitions finish while the window still has its root controller, so none
    // spills over into the next test.
    settle();
    window->setRootViewController(nullptr);
    window->setHidden(true);
    // Appearance is set on the application rather than on the window, so it is put back here for
    // the next test.
    UIApplication::setSystemAppearance(false);
}

} // namespace lstest
