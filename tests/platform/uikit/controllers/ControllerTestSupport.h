#pragma once
// Shared pieces of the controller tests: a controller class registered with
// the runtime that records every lifecycle call it receives, and a fixture
// with the virtual clock, the application and a key window.

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lstest {

/// Calls recorded by recording controllers, as "<title>.<selector>".
std::vector<std::string>& trace();
/// Appends a free-form mark to the trace.
void mark(const std::string& what);

/// "LSRecordingController": a UIViewController subclass made at run time that
/// records viewDidLoad, the appearance and layout calls,
/// viewSafeAreaInsetsDidChange and traitCollectionDidChange: (each calls super).
Class recordingControllerClass();
/// A recording controller titled `name`.
Strong<UIViewController> recorder(const std::string& name);

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Moves the virtual clock far enough for any transition to finish.
    void settle() { LSPlatformAdvanceClock(1.0); }

    Strong<UIWindow> window;
};

} // namespace lstest
