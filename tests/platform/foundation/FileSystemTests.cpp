/*
 * Runs file manager calls, standard path lookups and URL handling, with file names resolved inside
 * a container directory that the fixture supplies through m_root and path(). FileManagerTest adds
 * the shared manager and a write() helper. Its tests lay out files under relative names, call the
 * manager, then check the returned value, the error code and what is on disk. The URL tests need
 * no container, so they are plain TEST cases that parse, take apart and rebuild strings in memory.
 */
#include "ContainerFixture.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSValue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A null array gives an empty vector, so a failed listing shows up as a mismatch instead of a
// crash. The cast is unchecked: the elements have to be NSString objects.
std::vector<std::string> strings(Arg<const NSArray> a) {
    std::vector<std::string> out;
    if (a)
        for (const auto& o : *a) out.push_back(static_cast<NSString*>(o.get())->str());
    return out;
}

class FileManagerTest : public ContainerTest {
protected:
    NSFileManager* fm = NSFileManager::defaultManager();
    // ASSERT_TRUE returns from this helper only, so after a failed write the calling test runs on
    // and fails at a later check. Callers create the parent directory first.
    void write(const std::string& rel, std::string_view text) {
        ASSERT_TRUE(NSData::dataWithString(text)->writeToFile(path(rel), true));
    }
};

TEST_F(FileManagerTest, ContainerLayoutAndSearchPaths) {
    bool dir = false;
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "Library/SplashBoard/Snapshots", "tmp"}) {
        EXPECT_TRUE(fm->fileExistsAtPath(path(sub), &dir)) << sub;
        EXPECT_TRUE(dir) << sub;
    }
    EXPECT_EQ(NSHomeDirectory()->str(), m_root);
    // The temporary directory ends in a slash, while the home directory does not.
    EXPECT_EQ(NSTemporaryDirectory()->str(), m_root + "/tmp/");
    auto docs = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    EXPECT_EQ(strings(docs), std::vector<std::string>{m_root + "/Documents"});
    EXPECT_EQ(strings(NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true)),
              std::vector<std::string>{m_root + "/Library/Caches"});
    // The last argument asks for tilde expansion. With false the path keeps its "~", and the check
    // after it shows that "~" stands for the container root.
    EXPECT_EQ(strings(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, false)),
              std::vector<std::string>{"~/Documents"});
    EXPECT_EQ(NSStr("~/Documents/x")->stringByExpandingTildeInPath()->str(), m_root + "/Documents/x");
}

TEST_F(FileManagerTest, CreateDirectoryRules) {
    Strong<NSError> error;
    EXPECT_FALSE(fm->createDirectoryAtPath(path("a/b/c"), false, nullptr, &error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isDomain(NSCocoaErrorDomain));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_TRUE(fm->createDirectoryAtPath(path("a/b/c"), true, nullptr, nullptr));
    EXPECT_TRUE(fm->createDirectoryAtPath(path("a/b/c"), true, nullptr, nullptr));  // existing directory is fine
    // Cleared so that the code read below must come from the next call and not from the earlier
    // failure.
    error.reset();
    // The second argument also decides about an existing directory: with true it is accepted, as
    // above, and with false it is reported as already existing.
    EXPECT_FALSE(fm->createDirectoryAtPath(path("a/b/c"), false, nullptr, &error));
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);
    write("file", "x");
    error.reset();
    // Asking for intermediate directories excuses an existing directory, not a regular file,
    // whether the file is the target itself or one of its parents.
    EXPECT_FALSE(fm->createDirectoryAtPath(path("file"), true, nullptr, &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(fm->createDirectoryAtPath(path("file/sub"), true, nullptr, nullptr));
}

TEST_F(FileManagerTest, ListingsAreSortedAndRecursive) {
    ASSERT_TRUE(fm->createDirectoryAtPath(path("t/b/inner"), true));
    ASSERT_TRUE(fm->createDirectoryAtPath(path("t/a"), true));
    write("t/c.txt", "c");
    write("t/.hidden", "h");
    write("t/b/inner/z", "z");
    write("t/b/y", "y");
    // Files and directories are sorted together by name. The recursive listing puts a directory
    // just before its own contents, so "b" is followed by "b/inner", "b/inner/z" and "b/y". Names
    // are relative to the listed directory.
    EXPECT_EQ(strings(fm->contentsOfDirectoryAtPath(path("t"))), (std::vector<std::string>{".hidden", "a", "b", "c.txt"}));
    EXPECT_EQ(strings(fm->subpathsOfDirectoryAtPath(path("t"))),
              (std::vector<std::string>{".hidden", "a", "b", "b/inner", "b/inner/z", "b/y", "c.txt"}));
    Strong<NSError> error;
    EXPECT_FALSE(fm->contentsOfDirectoryAtPath(path("missing"), &error));
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);
}

TEST_F(FileManagerTest, CopyMoveAndRemoveTrees) {
    ASSERT_TRUE(fm->createDirectoryAtPath(path("src/sub"), true));
    write("src/one", "1");
    write("src/sub/two", "22");
    ASSERT_TRUE(fm->copyItemAtPath(path("src"), path("copy")));
    EXPECT_EQ(fm->contentsAtPath(path("copy/sub/two"))->view(), "22");
    EXPECT_TRUE(fm->fileExistsAtPath(path("src/one")));

    Strong<NSError> error;
    EXPECT_FALSE(fm->copyItemAtPath(path("src"), path("copy"), &error));  // the destination exists
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);
    error.reset();
    // A refused move must leave the source alone, since the same "src" is moved successfully just
    // below.
    EXPECT_FALSE(fm->moveItemAtPath(path("src"), path("copy"), &error));
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);

    ASSERT_TRUE(fm->moveItemAtPath(path("src"), path("moved")));
    EXPECT_FALSE(fm->fileExistsAtPath(path("src")));
    EXPECT_EQ(fm->contentsAtPath(path("moved/one"))->view(), "1");

    ASSERT_TRUE(fm->removeItemAtPath(path("moved")));
    EXPECT_FALSE(fm->fileExistsAtPath(path("moved")));
    error.reset();
    EXPECT_FALSE(fm->removeItemAtPath(path("moved"), &error));
    // Removing a missing item gives the general code, while copying from a missing source gives
    // the read variant, so callers can't test for one code in both cases.
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    error.reset();
    EXPECT_FALSE(fm->copyItemAtPath(path("nothing"), path("x"), &error));
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);
    EXPECT_NE(error->userInfo()->objectForKey(NSFilePathErrorKey), nullptr);
}

TEST_F(FileManagerTest, AttributesAndFileContents) {
    ASSERT_TRUE(fm->createFileAtPath(path("f.bin"), NSData::dataWithString("12345")));
    auto attrs = fm->attributesOfItemAtPath(path("f.bin"));
    ASSERT_TRUE(attrs);
    EXPECT_EQ(static_cast<NSNumber*>(attrs->objectForKey(NSFileSize))->integerValue(), 5);
    EXPECT_EQ(static_cast<NSString*>(attrs->objectForKey(NSFileType))->str(), NSFileTypeRegular);
    // A whole number of seconds survives the file system's time resolution, so the date can be
    // compared exactly after being stored and read back.
    auto when = NSDate::dateWithTimeIntervalSince1970(1600000000);
    ASSERT_TRUE(fm->setAttributes(NSDictionary::fromPairs({{NSFileModificationDate, when}}), path("f.bin")));
    // The date belongs to the dictionary, so the dictionary must outlive it.
    Strong<NSDictionary> changed = fm->attributesOfItemAtPath(path("f.bin"));
    auto* mod = static_cast<NSDate*>(changed->objectForKey(NSFileModificationDate));
    EXPECT_DOUBLE_EQ(mod->timeIntervalSince1970(), 1600000000.0);
    // The temporary dictionary lives until the end of the full expression, long enough for one
    // chained read without a named owner.
    EXPECT_EQ(static_cast<NSString*>(fm->attributesOfItemAtPath(path("Documents"))->objectForKey(NSFileType))->str(), NSFileTypeDirectory);
    EXPECT_FALSE(fm->attributesOfItemAtPath(path("none")));
    EXPECT_FALSE(fm->contentsAtPath(path("none")));
    EXPECT_FALSE(fm->contentsAtPath(path("Documents")));  // a directory has no contents

    // The surrounding spaces and the newline must come back unchanged: reading a file does not
    // trim it.
    ASSERT_TRUE(NSStr("  0 \n")->writeToFile(path("flag"), true));
    Strong<NSError> error;
    auto text = NSString::stringWithContentsOfFile(path("flag"), NSUTF8StringEncoding, &error);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->str(), "  0 \n");
    EXPECT_FALSE(NSString::stringWithContentsOfFile(path("none"), NSUTF8StringEncoding, &error));
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);
}

TEST(NSURL, ParsingValidationAndParts) {
    // The path accessors undo percent escapes, so "b%20c.png" reads as "b c.png". The query stays
    // as written, because decoding it whole would make an escaped "&" look like a separator.
    auto u = NSURL::URLWithString("https://user@example.com:8080/a/b%20c.png?x=1&y=%E5%BE%AE#frag");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme()->str(), "https");
    EXPECT_EQ(u->host()->str(), "example.com");
    EXPECT_EQ(u->port()->intValue(), 8080);
    EXPECT_EQ(u->user()->str(), "user");
    EXPECT_EQ(u->path()->str(), "/a/b c.png");
    EXPECT_EQ(u->lastPathComponent()->str(), "b c.png");
    EXPECT_EQ(u->pathExtension()->str(), "png");
    EXPECT_EQ(u->query()->str(), "x=1&y=%E5%BE%AE");
    EXPECT_EQ(u->fragment()->str(), "frag");
    EXPECT_FALSE(u->isFileURL());
    // Each string breaks one rule: no text at all, a space in the host, raw non-ASCII characters,
    // an escape without hex digits, a second "#", and a port above 65535.
    for (const char* bad : {"", "http://a b.com/", "http://x.com/微信", "http://x.com/%zz", "http://x.com/a#b#c", "http://x.com:99999/"})
        EXPECT_FALSE(NSURL::URLWithString(bad)) << bad;
    EXPECT_TRUE(NSURL::URLWithString("relative/path"));
    // The base contributes its directory "/a/b/", ".." drops "b", and "c" lands in "/a/". The
    // query comes from the relative part.
    EXPECT_EQ(NSURL::URLWithString("../c?q", NSURL::URLWithString("http://h/a/b/x"))->absoluteString()->str(), "http://h/a/c?q");

    // A file URL takes a raw path and escapes it only in the absolute string: the space becomes
    // %20 and each Chinese character three escaped UTF-8 bytes. path() gives the raw form back.
    auto f = NSURL::fileURLWithPath("/tmp/主题 1/x.json");
    EXPECT_TRUE(f->isFileURL());
    EXPECT_EQ(f->absoluteString()->str(), "file:///tmp/%E4%B8%BB%E9%A2%98%201/x.json");
    EXPECT_EQ(f->path()->str(), "/tmp/主题 1/x.json");
    EXPECT_EQ(f->URLByDeletingLastPathComponent()->URLByAppendingPathComponent("y.png")->path()->str(), "/tmp/主题 1/y.png");
    EXPECT_EQ(NSURL::URLWithString("http://h")->URLByAppendingPathComponent("p")->absoluteString()->str(), "http://h/p");
}

TEST(NSURLComponents, QueryItemsRoundTripWithEncoding) {
    auto c = NSURLComponents::componentsWithString("https://api.example.com/v1/weather");
    ASSERT_TRUE(c);
    // Values go in unescaped. Characters that would act as delimiters, such as "&", "=", "+" and
    // "#", are escaped on output. A null value writes the bare name without "=", and reads back as
    // null, not as an empty string.
    c->setQueryItems(NSArray::arrayWithObjects({
        NSURLQueryItem::queryItemWithName("city", "北京 & 上海"),
        NSURLQueryItem::queryItemWithName("k", "a=b+c#d"),
        NSURLQueryItem::queryItemWithName("flag", nullptr),
    }));
    EXPECT_EQ(c->string()->str(),
              "https://api.example.com/v1/weather?city=%E5%8C%97%E4%BA%AC%20%26%20%E4%B8%8A%E6%B5%B7&k=a%3Db%2Bc%23d&flag");
    auto back = NSURLComponents::componentsWithURL(c->URL());
    auto items = back->queryItems();
    ASSERT_EQ(items->count(), 3u);
    auto* first = static_cast<NSURLQueryItem*>(items->objectAtIndex(0));
    EXPECT_EQ(first->value()->str(), "北京 & 上海");
    EXPECT_EQ(static_cast<NSURLQueryItem*>(items->objectAtIndex(1))->value()->str(), "a=b+c#d");
    EXPECT_EQ(static_cast<NSURLQueryItem*>(items->objectAtIndex(2))->value(), nullptr);
    EXPECT_FALSE(NSURLComponents::componentsWithString("http://x/a b"));
    EXPECT_EQ(NSURLComponents::componentsWithString("http://x/p?a=1+2")->queryItems()->objectAtIndexAs<NSURLQueryItem>(0)->value()->str(),
              "1+2");  // a plus is not a space
}

} // namespace
