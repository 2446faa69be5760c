/*
 * Makes writes below a chosen path fail with a chosen errno, then checks what the file layer
 * reports and what is left on disk. The first test runs a table of operations against several
 * faults, rebuilding the same starting files for each pair. The second checks which paths a fault
 * covers and when it ends, and the third follows a failed write through user defaults. Faults are
 * registered globally by path prefix, so each has to be ended, by its scope or in TearDown, before
 * other tests write.
 */
#include "ContainerFixture.h"

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class FileFaultTest : public ContainerTest {
protected:
    void TearDown() override {
        // A fault set without a scope lasts until it is ended, so one left over from a test that
        // stopped early would reach into the next.
        LSClearSimulatedFileWriteFailures();
        ContainerTest::TearDown();
    }
    NSFileManager* fm = NSFileManager::defaultManager();
    void write(const std::string& rel, std::string_view text) {
        // A fatal assertion needs a function that returns void, and it leaves only this helper:
        // the test itself carries on.
        ASSERT_TRUE(NSData::dataWithString(text)->writeToFile(path(rel), true));
    }
    std::string read(const std::string& rel) {
        Strong<NSData> d = NSData::dataWithContentsOfFile(path(rel));
        return d ? std::string(reinterpret_cast<const char*>(d->bytes()), d->length()) : std::string("<none>");
    }
    // A folder that cannot be listed gives no names. The order is the file manager's, and callers
    // compare it as it stands.
    std::vector<std::string> names(const std::string& rel) {
        std::vector<std::string> out;
        if (Strong<NSArray> a = fm->contentsOfDirectoryAtPath(path(rel)))
            for (NSObject* o : *a) out.push_back(static_cast<NSString*>(o)->str());
        return out;
    }
};

// Every writer of the file layer, each starting from "faulty/old" holding
// "old" (and "faulty/dir" a folder), and what must stand there after it failed.
struct Operation {
    const char* name;
    std::function<bool(const std::string& root, Strong<NSError>*)> run;
    // Looked at only for operations that do fail on a full disk, so "remove" can leave it null.
    // The plain write is the one that expects an empty string: it gives up the old content before
    // the new is stored, while an atomic write leaves the old file alone until the end.
    const char* oldAfterFullDisk;  // the content of faulty/old after an ENOSPC failure
    // False for operations that need no new space. Removing and setting attributes still succeed
    // on a full disk, but fail when the volume is read-only or permission is denied.
    bool failsOnFullDisk = true;
};

TEST_F(FileFaultTest, EveryWriterFailsWithThePlatformsErrorAndLeavesTheFileAsItWas) {
    const std::vector<Operation> operations = {
        {"atomic data write",
         [](const std::string& r, Strong<NSError>* e) { return NSData::dataWithString("new")->writeToFile(r + "/faulty/old", NSDataWritingAtomic, e); },
         "old"},
        {"plain data write",
         [](const std::string& r, Strong<NSError>* e) { return NSData::dataWithString("new")->writeToFile(r + "/faulty/old", 0, e); },
         ""},
        {"string write",
         [](const std::string& r, Strong<NSError>* e) { return NSStr("new")->writeToFile(r + "/faulty/old", true, NSUTF8StringEncoding, e); },
         "old"},
        {"property list write",
         [](const std::string& r, Strong<NSError>* e) {
             return NSPropertyListSerialization::writePropertyList(NSDictionary::fromPairs({{"k", NSStr("v")}}), (r + "/faulty/old"),
                                                                   NSPropertyListXMLFormat_v1_0, true, e);
         },
         "old"},
        {"create file",
         [](const std::string& r, Strong<NSError>*) { return NSFileManager::defaultManager()->createFileAtPath(r + "/faulty/old", NSData::dataWithString("new")); },
         "old"},
        {"create directory",
         [](const std::string& r, Strong<NSError>* e) { return NSFileManager::defaultManager()->createDirectoryAtPath(r + "/faulty/new/sub", true, nullptr, e); },
         "old"},
        {"copy in", [](const std::string& r, Strong<NSError>* e) { return NSFileManager::defaultManager()->copyItemAtPath(r + "/outside", (r + "/faulty/copy"), e); },
         "old"},
        {"move in", [](const std::string& r, Strong<NSError>* e) { return NSFileManager::defaultManager()->moveItemAtPath(r + "/outside", (r + "/faulty/moved"), e); },
         "old"},
        {"move out", [](const std::string& r, Strong<NSError>* e) { return NSFileManager::defaultManager()->moveItemAtPath(r + "/faulty/old", (r + "/moved"), e); },
         "old"},
        {"remove", [](const std::string& r, Strong<NSError>* e) { return NSFileManager::defaultManager()->removeItemAtPath(r + "/faulty/old", e); }, nullptr, false},
        {"set attributes",
         [](const std::string& r, Strong<NSError>* e) {
             return NSFileManager::defaultManager()->setAttributes(NSDictionary::fromPairs({{NSFilePosixPermissions, NSNumber::numberWithInteger(0600)}}),
                                        (r + "/faulty/old"), e);
         },
         "old", false},
    };
    const struct {
        int err;
        NSInteger code;
    } faults[] = {{ENOSPC, NSFileWriteOutOfSpaceError}, {EROFS, NSFileWriteVolumeReadOnlyError}, {EACCES, NSFileWriteNoPermissionError}};

    for (const auto& fault : faults) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) + " errno " + std::to_string(fault.err));
            std::error_code ec;
            // Each case starts from scratch because an earlier one may have changed the files:
            // "remove" succeeds on a full disk and takes faulty/old with it.
            std::filesystem::remove_all(path("faulty"), ec);
            std::filesystem::remove_all(path("moved"), ec);
            ASSERT_TRUE(fm->createDirectoryAtPath(path("faulty/dir"), true, nullptr, nullptr));
            write("faulty/old", "old");
            write("outside", "outside");

            // Set only after the starting files are written, since it would block those writes
            // too. It ends with this turn of the loop, also when the turn is left by continue.
            // "outside" lies beyond the prefix, so "move out" fails on account of its source.
            LSScopedFileWriteFailure failure(path("faulty"), fault.err);
            Strong<NSError> error;
            const bool ok = op.run(m_root, &error);
            if (fault.err == ENOSPC && !op.failsOnFullDisk) {
                EXPECT_TRUE(ok);
                continue;
            }
            EXPECT_FALSE(ok);
            // "create file" has no way to pass an error back, so the object stays null there. The
            // codes are checked for operations that supply one.
            if (error) {
                EXPECT_TRUE(error->isDomain(NSCocoaErrorDomain));
                EXPECT_EQ(error->code(), fault.code);
            }
            // A failed move must not lose its source, nor leave a second copy at the target, as
            // the next check shows for a move out of the folder.
            EXPECT_EQ(read("outside"), "outside");
            EXPECT_EQ(read("moved"), "<none>");
            // Only a full disk can strike after a file has been opened for writing. For the plain
            // write, ENOSPC therefore expects an empty file, while EROFS and EACCES are refused
            // beforehand and expect "old".
            const std::string expected = fault.err == ENOSPC ? op.oldAfterFullDisk : "old";
            EXPECT_EQ(read("faulty/old"), expected);
            // Nothing new appears: no temporary file, no copy, no new folder.
            EXPECT_EQ(names("faulty"), (std::vector<std::string>{"dir", "old"}));
        }
    }
}

TEST_F(FileFaultTest, FaultCoversItsPrefixOnlyAndEnds) {
    fm->createDirectoryAtPath(path("full"), true, nullptr, nullptr);
    // Without a second argument the fault is ENOSPC.
    LSSimulateFileWriteFailure(path("full"));
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("full")), ENOSPC);
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("full/a/b")), ENOSPC);
    // Paths are normalised before they are compared, so a detour through ".." does not escape the
    // fault.
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("full/../full/x")), ENOSPC);
    // The prefix matches whole path components: "fuller" begins with the same letters but is a
    // different folder.
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("fuller")), 0);
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("other/full")), 0);
    EXPECT_TRUE(NSData::dataWithString("x")->writeToFile(path("fuller"), true));
    // Reads are never affected.
    write("full-before", "x");
    EXPECT_TRUE(fm->copyItemAtPath(path("full-before"), path("copy"), nullptr));
    // A trailing slash names the same prefix, so this replaces the earlier fault and does not add
    // a second. The later call that ends it, written without the slash, must find it too.
    LSSimulateFileWriteFailure(path("full") + "/", EROFS);
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("full/a")), EROFS);
    LSEndSimulatedFileWriteFailure(path("full"));
    EXPECT_EQ(LSSimulatedFileWriteFailure(path("full/a")), 0);
    EXPECT_TRUE(NSData::dataWithString("x")->writeToFile(path("full/a"), true));
    {
        LSScopedFileWriteFailure scoped(path("full"), EIO);
        // The failed write must leave no trace that hinders the next one, which succeeds as soon
        // as the scope has closed.
        EXPECT_FALSE(NSData::dataWithString("y")->writeToFile(path("full/a"), true));
    }
    EXPECT_TRUE(NSData::dataWithString("y")->writeToFile(path("full/a"), true));
    EXPECT_EQ(read("full/a"), "y");
}

TEST_F(FileFaultTest, UserDefaultsOnAFullDiskKeepTheStoredFileAndReportAtSynchronize) {
    auto defaults = NSUserDefaults::initWithSuiteName("faults");
    defaults->setObject(NSStr("kept"), "key");
    ASSERT_TRUE(defaults->synchronize());
    const std::string file = defaults->filePath();
    Strong<NSData> before = NSData::dataWithContentsOfFile(file);
    ASSERT_TRUE(before);
    {
        // The fault takes effect because the suite's file lies under this folder of the container.
        LSScopedFileWriteFailure failure(path("Library/Preferences"));
        defaults->setObject(NSStr("lost"), "key");
        // Setting a value reports nothing; the failure appears only here. The change must stay
        // pending in memory, because the later synchronize is expected to write it without another
        // set.
        EXPECT_FALSE(defaults->synchronize());
        EXPECT_TRUE(NSData::dataWithContentsOfFile(file)->isEqualToData(before));
    }
    // Once the disk has room again the change that could not be written is.
    EXPECT_TRUE(defaults->synchronize());
    // Reading through a second object for the same suite checks what was stored, not what the
    // first one remembers.
    auto again = NSUserDefaults::initWithSuiteName("faults");
    EXPECT_EQ(again->stringForKey("key")->str(), "lost");
    {
        // The fault is EROFS because removing a file succeeds on a full disk, as the table of
        // operations shows. The removal must fail, be reported by synchronize and leave the file
        // where it is.
        LSScopedFileWriteFailure failure(path("Library/Preferences"), EROFS);
        defaults->removePersistentDomain();
        EXPECT_FALSE(defaults->synchronize());
        EXPECT_TRUE(NSData::dataWithContentsOfFile(file));
    }
}

} // namespace
