// One layout pass of the host's session list holding 40 chats, with the
// extension started over a theme and the filter bar and round cards on,
// against the same pass with the extension off. Target: "on" costs at most
// 2x "off".
//
// Both run in this process, "off" first: the extension's hooks cannot be
// taken out again once installed. The host is brought up in a fresh
// container holding a theme with a page background; "off" lays the list out
// before the extension starts, "on" after LSStartup installed the hooks, with
// the list shown again so that its cells are built through them.
//
// A pass is what the list does when its chats change: the table reloads,
// the page lays itself out (every visible row asked for its count, height
// and cell, each cell laid out), and the main queue runs what the pass left
// for it. The virtual clock keeps anything else from running in between.

#include "bench/support/HostSceneBench.h"
#include "bench/support/RatioReporter.h"
#include "host/controllers/HostControllers.h"
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "host/services/HostServices.h"
#include "lustrine/core/LSSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr NSUInteger kSessions = 40;

using Session = hostscene::HostScene;

Session& session() {
    static Session s_session;
    return s_session;
}

WCSessionListViewController* list() {
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    return nav ? objc::as<WCSessionListViewController>(nav->topViewController()) : nullptr;
}

/// The data set's chats copied until the list holds kSessions of them.
void fillSessions() {
    MMSessionMgr* mgr = HostSessionMgr();
    NSMutableArray* normal = mgr->normalSessions();
    const NSUInteger originals = normal->count();
    for (NSUInteger i = 0; mgr->topSessions()->count() + normal->count() < kSessions; ++i) {
        auto* from = dynamic_cast<MMSessionInfo*>(normal->objectAtIndex(i % originals));
        Strong<MMSessionInfo> copy = objc::make<MMSessionInfo>();
        copy->m_nsUserName = NSString::make(from->userName()->str() + "_" + std::to_string(i));
        copy->m_contact = from->m_contact;
        copy->m_nsLastMsgText = from->m_nsLastMsgText;
        copy->m_uLastTime = from->m_uLastTime;
        copy->m_uUnReadCount = from->m_uUnReadCount;
        normal->addObject(copy.get());
    }
}

/// The host launched over a theme with a page background, the filter bar
/// and round cards on, and its list filled.
bool bringUpHost(Session& s) {
    if (s.hostUp) return s.error.empty();
    const hostscene::ThemeFolder theme{"bench-sessions", {{"res/bg_home.png", hostscene::png(CGPixel{20, 40, 200, 255}, 8, 8)}}};
    const bool up = s.launchHostWithTheme("ls-bench-sessions", theme, [] {
        LSSettings* settings = LSSettings::shared();
        settings->setSessionFilterEnabled(YES);
        settings->setRoundCardHomeEnabled(YES);
    });
    if (!up) return false;
    fillSessions();
    std::string error;
    if (!HostShowScreen("sessions", &error)) return s.fail(error);
    HostRunUntilIdle();
    return list() != nullptr || s.fail("no session list");
}

bool startExtension(Session& s) {
    if (!bringUpHost(s)) return false;
    if (s.extensionStarted) return s.error.empty();
    if (!s.startExtension()) return false;
    // Shown again: the appear hooks filter the list and mark its table.
    WCSessionListViewController* page = list();
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
    HostRunUntilIdle();
    return true;
}

void pass(WCSessionListViewController* page) {
    UITableView* table = page->tableView();
    table->reloadData();
    page->view()->setNeedsLayout();
    page->view()->layoutIfNeeded();
    LSPlatformDrainMainQueue();
}

void run(benchmark::State& state, bool themed) {
    Session& s = session();
    if (!(themed ? startExtension(s) : bringUpHost(s))) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    WCSessionListViewController* page = list();
    UITableView* table = page->tableView();
    // The extension's rows: the filter bar in section 0.
    const NSInteger extra = table->numberOfRowsInSection(0);
    if (themed != (extra == 1)) {
        state.SkipWithError(themed ? "the filter bar is missing" : "the host shows rows of the extension");
        return;
    }
    for (int i = 0; i < 5; ++i) pass(page);
    for (auto _ : state) pass(page);
    state.counters["sessions"] = double(HostSessionMgr()->topSessions()->count() + HostSessionMgr()->normalSessions()->count());
    state.counters["visible_cells"] = double(table->visibleCells()->count());
}

void BM_SessionListLayoutOff(benchmark::State& state) { run(state, false); }
void BM_SessionListLayoutOn(benchmark::State& state) { run(state, true); }

// In this order: "off" has to run before the hooks are installed.
BENCHMARK(BM_SessionListLayoutOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionListLayoutOn)->Unit(benchmark::kMicrosecond);

// With repetitions the fastest run or the median counts.
void summary(const ratiobench::RatioReporter& times) {
    const double off = times.fastest("BM_SessionListLayoutOff"), on = times.fastest("BM_SessionListLayoutOn");
    if (off > 0 && on > 0)
        std::printf("session list layout pass, 40 chats, filter bar and round cards on / extension off: %.2fx (target <= 2x)\n",
                    on / off);
}

} // namespace

int main(int argc, char** argv) {
    ratiobench::runBenchmarks(argc, argv, summary);
    session().removeContainer();
    return 0;
}
