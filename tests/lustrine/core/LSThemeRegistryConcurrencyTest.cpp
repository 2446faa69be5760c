// The theme server client looks themes up from its session's background
// queues while the main thread imports, deletes and reloads. These tests run
// both at once and check that a reader only ever sees a whole list; run under
// ThreadSanitizer they also show that nothing is read while it is replaced.

#include "lustrine/core/LSThemeRegistry.h"

#include "LSThemeTestSupport.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace lstest;

namespace {

constexpr int kReaders = 3;
constexpr int kRounds = 30;
/// Readers stop when the main thread is done; this only bounds a reader that
/// the main thread never lets go.
constexpr int kMaxReads = 200000;

std::string idOf(const Strong<LSThemeInfo>& info) { return info ? info->themeId()->str() : "<nil>"; }

class LSThemeRegistryConcurrencyTest : public ThemeTest {
protected:
    void SetUp() override {
        ThemeTest::SetUp();
        makeManifestTheme(installed("parent"), json({{"themeId", "t.parent"}, {"name", "Parent"}}));
        // Named after its display name, so that reload leaves the folder be.
        makeDownloadedTheme(installed("Child"),
                            json({{"theme_id", "t.child"}, {"name", "Child"}, {"parent_theme_id", "t.parent"}}));
        makeManifestTheme(importSource(), json({{"themeId", "t.imported"}, {"name", "Imported"}}));
        registry()->reload();
    }

    std::string importSource() const { return m_root + "/incoming/imported"; }

    /// What a reader may see at any moment: the built-in theme first, the
    /// two themes that stay throughout, and the imported one or not. Answers
    /// "" when the registry's answers fit that, else what did not.
    static std::string checkOneRead(LSThemeRegistry* registry) {
        static const std::set<std::string> kKnown{"lustrine.default", "t.parent", "t.child", "t.imported"};
        Strong<NSArray> themes = registry->themes();
        if (!themes || (themes->count() != 3 && themes->count() != 4)) return "a list of another length";
        for (NSUInteger i = 0; i < themes->count(); ++i) {
            auto* info = themes->objectAtIndexAs<LSThemeInfo>(i);
            if (!info || !info->valid()) return "an element that is no valid theme";
            if (!kKnown.contains(info->themeId()->str())) return "an unknown id " + info->themeId()->str();
            if ((i == 0) != bool(info->builtIn())) return "the built-in theme out of place";
        }

        Strong<LSThemeInfo> parent = registry->themeForId("t.parent");
        if (!parent || parent->themeId()->str() != "t.parent" || parent->name()->str() != "Parent") {
            return "a theme that stays listed was not found";
        }
        Strong<LSThemeInfo> imported = registry->themeForId("t.imported");
        if (!imported) return "no theme for an id that comes and goes";
        std::string importedId = imported->themeId()->str();
        if (importedId != "t.imported" && importedId != "lustrine.default") return "the wrong theme " + importedId;

        Strong<NSArray> children = registry->childrenOfThemeId("t.parent");
        if (!children || children->count() != 1) return "children of another number";
        auto* child = children->objectAtIndexAs<LSThemeInfo>(0);
        if (!child || child->themeId()->str() != "t.child" || child->parentThemeId()->str() != "t.parent") {
            return "the wrong child";
        }

        Strong<LSThemeInfo> active = registry->activeTheme();
        if (!active || !kKnown.contains(active->themeId()->str())) return "no active theme";
        return "";
    }
};

TEST_F(LSThemeRegistryConcurrencyTest, BackgroundReadersSeeWholeListsWhileTheMainThreadChangesThem) {
    LSThemeRegistry* shared = registry();
    std::atomic<bool> done{false};
    std::latch started(kReaders + 1);
    std::vector<std::string> problems(kReaders);
    std::vector<int> reads(kReaders, 0);
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            started.arrive_and_wait();
            while (!done.load(std::memory_order_acquire) && reads[r] < kMaxReads) {
                ++reads[r];
                std::string problem = checkOneRead(shared);
                if (problem.empty()) continue;
                problems[r] = problem;
                return;
            }
        });
    }

    started.arrive_and_wait();
    Strong<NSURL> source = NSURL::fileURLWithPath(importSource());
    auto oneRound = [&]() -> std::string {
        if (!shared->importFromURL(source)) return "import failed";
        if (!shared->activateThemeWithId("t.imported")) return "activation failed";
        shared->reload();
        if (shared->themeForId("t.imported")->themeId()->str() != "t.imported") return "the imported theme is not listed";
        if (!shared->deleteThemeWithId("t.imported")) return "deletion failed";
        if (!shared->activateThemeWithId("t.parent")) return "activating the parent failed";
        return "";
    };
    std::string mainProblem;
    for (int round = 0; round < kRounds && mainProblem.empty(); ++round) mainProblem = oneRound();
    done.store(true, std::memory_order_release);
    for (std::thread& reader : readers) reader.join();

    EXPECT_EQ(mainProblem, "");
    for (int r = 0; r < kReaders; ++r) {
        EXPECT_EQ(problems[r], "") << "reader " << r;
        EXPECT_GT(reads[r], 0) << "reader " << r;
    }
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.child", "t.parent"}));
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.parent");
}

TEST_F(LSThemeRegistryConcurrencyTest, AListHandedOutStaysAsItWasWhenTheRegistryChanges) {
    ASSERT_TRUE(registry()->importFromURL(NSURL::fileURLWithPath(importSource())));
    Strong<NSArray> before = registry()->themes();
    Strong<LSThemeInfo> importedBefore = registry()->themeForId("t.imported");
    EXPECT_EQ(ids(before), (std::vector<std::string>{"lustrine.default", "t.child", "t.parent", "t.imported"}));

    ASSERT_TRUE(registry()->deleteThemeWithId("t.imported"));
    registry()->reload();
    EXPECT_EQ(ids(before), (std::vector<std::string>{"lustrine.default", "t.child", "t.parent", "t.imported"}));
    EXPECT_EQ(importedBefore->themeId()->str(), "t.imported");
    EXPECT_EQ(importedBefore->name()->str(), "Imported");
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.child", "t.parent"}));
}

TEST_F(LSThemeRegistryConcurrencyTest, ReadersDoNotWaitForAChangeInProgress) {
    // While reload runs on this thread, another thread asks the registry; it
    // must get the list as it was rather than wait for the reload, which
    // would wait forever here. The same hook asks on this thread too, as
    // code called from inside a change may.
    static objc::Original<void()> s_original;
    static std::string s_seenFromInside;
    // Hooks outlive the test; outside it this one only passes the call on.
    static bool s_asking = false;
    auto hook = +[](LSThemeRegistry* self, SEL cmd) {
        if (s_asking) {
            std::string seen;
            std::thread other([&] { seen = idOf(self->themeForId("t.child")); });
            other.join();
            s_seenFromInside = seen + "," + idOf(self->themeForId("t.parent"));
        }
        s_original(self, cmd);
    };
    MSHookMessageEx(LSThemeRegistry::class_(), SEL_("reload"), hook, &s_original);

    s_asking = true;
    BOOL imported = registry()->importFromURL(NSURL::fileURLWithPath(importSource()));
    s_asking = false;
    ASSERT_TRUE(imported);
    EXPECT_EQ(s_seenFromInside, "t.child,t.parent");
    EXPECT_EQ(registry()->themeForId("t.imported")->themeId()->str(), "t.imported");
}

} // namespace
