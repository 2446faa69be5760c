// A guard against two native classes claiming one run-time name: the runtime
// answers the first registration for the second, so the second C++ type
// would silently get objects of the first.
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

TEST(ClassRegistry, EveryClassHasItsOwnName) {
    std::set<std::string> seen;
    for (Class cls : objc::objc_copyClassList()) {
        std::string name = objc::class_getName(cls);
        EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
        // Looking the name up must lead back to the same class. This would fail for a class hidden
        // behind another one with its name.
        EXPECT_EQ(objc::objc_getClass(name.c_str()), cls) << name;
    }
    // The loop would pass on an empty list, so a lower bound makes sure that there was something
    // to check.
    EXPECT_GT(seen.size(), 100u);
}

TEST(ClassRegistry, NoTwoPlatformSourcesRegisterTheSameName) {
    namespace fs = std::filesystem;
    fs::path platform = fs::path(LUSTRINE_FIXTURES) / ".." / ".." / "platform";
    ASSERT_TRUE(fs::is_directory(platform));
    // OBJC_CLASS_IMPL(Name, …), OBJC_CLASS_IMPL_NAMED(Name, "Runtime", …) and
    // objc_allocateClassPair(super, "Runtime") each claim a run-time name.
    const std::regex claim(R"re(OBJC_CLASS_IMPL_NAMED\(\s*\w+\s*,\s*"([^"]+)"|OBJC_CLASS_IMPL\(\s*(\w+)|objc_allocateClassPair\([^,;]+,\s*"([^"]+)")re");
    // Every match adds an entry, so a name claimed twice within one file fails as well. The
    // sources are searched as raw text, which means that a claim written in a comment counts too.
    std::map<std::string, std::vector<std::string>> claims;
    for (const auto& entry : fs::recursive_directory_iterator(platform)) {
        // Headers are skipped, so a class registered from a header is not seen by this check.
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), claim), end; it != end; ++it) {
            // Just one of the three groups takes part in a match: the quoted name of the NAMED
            // macro, the C++ name for the plain macro, or the quoted name given to
            // objc_allocateClassPair.
            std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
            claims[name].push_back(entry.path().filename().string());
        }
    }
    EXPECT_GT(claims.size(), 100u);
    for (const auto& [name, files] : claims) {
        EXPECT_EQ(files.size(), 1u) << name << " is registered by " << ::testing::PrintToString(files);
    }
}

TEST(ClassRegistry, CellsHeadersAndButtonsShareTheSystemBackgroundClass) {
    // The class is reached in three ways, by name, through the helper function and through the C++
    // type, and all must give the same object.
    Class cls = objc::objc_getClass("_UISystemBackgroundView");
    ASSERT_TRUE(cls);
    EXPECT_EQ(LSSystemBackgroundViewClass(), cls);
    EXPECT_EQ(UISystemBackgroundView::class_(), cls);
    auto cell = UITableViewCell::make(UITableViewCellStyleDefault, "cell");
    ASSERT_FALSE(cell->subviews().empty());
    UIView* background = cell->subviews().front().get();
    // Comparing isa demands the class itself; a subclass would not do.
    EXPECT_EQ(background->isa(), cls);
    EXPECT_TRUE(objc::as<UISystemBackgroundView>(background));
}
