// The host words the page background helpers test are fragments of the
// host's own class names and instance variables, and the library keeps the
// class-name fragments only in their scrambled form.

#include "host/HostClassTable.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Owner {
    LSPageBackgroundWord word;
    const char* hostClass;
    bool isIvar;  // the word is an instance variable of the class, not part of its name
};

const Owner kOwners[] = {
    {LSPageBackgroundWord::ContactsPage, "MMContactsViewController", false},
    {LSPageBackgroundWord::DiscoverPage, "MMDiscoverViewController", false},
    {LSPageBackgroundWord::SessionListPage, "WCSessionListViewController", false},
    {LSPageBackgroundWord::ChatPage, "WCChatContentViewController", false},
    {LSPageBackgroundWord::TimelinePage, "WCTimeLineViewController", false},
    {LSPageBackgroundWord::ContactCardPage, "WCContactProfileViewController", false},
    {LSPageBackgroundWord::CellLabel, "MMUILabel", false},
    {LSPageBackgroundWord::CellRowLabel, "MMRowLabelView", false},
    {LSPageBackgroundWord::TableIvar, "MMUIBaseViewController", true},
    {LSPageBackgroundWord::TableManagerKey, "WCSettingViewController", true},
};
static_assert(std::size(kOwners) == kLSPageBackgroundWordCount);

TEST(PageBackgroundWords, EachWordBelongsToAHostClass) {
    for (const Owner& o : kOwners) {
        const std::string& word = LSPageBackgroundWordText(o.word);
        SCOPED_TRACE(o.hostClass);
        ASSERT_FALSE(word.empty());
        Class cls = objc::objc_getClass(o.hostClass);
        ASSERT_NE(cls, nullptr);
        if (o.isIvar) EXPECT_NE(objc::class_getInstanceVariable(cls, word.c_str()), nullptr) << word;
        else EXPECT_NE(std::string_view(o.hostClass).find(word), std::string_view::npos) << word;
    }
    // The same text every time: it is unscrambled once.
    EXPECT_EQ(&LSPageBackgroundWordText(LSPageBackgroundWord::ContactsPage),
              &LSPageBackgroundWordText(LSPageBackgroundWord::ContactsPage));
}

TEST(PageBackgroundWords, TheLibraryHoldsNoClassNameFragmentAsText) {
    const std::string path = std::string(LUSTRINE_BINARY_DIR) + "/lib/liblustrine.so";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Owner& o : kOwners) {
        if (o.isIvar) continue;
        const std::string& word = LSPageBackgroundWordText(o.word);
        // A word that is also one of the extension's own role names is
        // in the library under that name.
        bool roleName = false;
        for (const LSHostNameEntry& entry : LSHostNameTable()) roleName = roleName || word == entry.roleName;
        if (roleName) continue;
        EXPECT_EQ(bytes.find(word), std::string::npos) << word;
    }
}

} // namespace
