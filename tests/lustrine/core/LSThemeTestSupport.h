#pragma once
// Shared by the registry and import tests: a fresh container per test, theme
// folders and ZIP archives built on the spot, snapshots of folder trees, and
// a way to run a step without root's power to ignore file permissions.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "support/FreshContainer.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lstest {

namespace fs = std::filesystem;

inline void writeFile(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Every path below `root`, relative, with what stands there: a file's
/// contents, "<dir>" or "<link>". Missing root gives an empty map.
inline std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec))) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        auto status = fs::symlink_status(it->path());
        if (fs::is_symlink(status)) out[rel] = "<link>";
        else if (fs::is_directory(status)) out[rel] = "<dir>";
        else out[rel] = readFile(it->path().string());
    }
    return out;
}

/// Names of the entries directly in `folder`, sorted.
inline std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string installedPath() { return LSInstalledThemesPath()->str(); }
inline std::string installed(const std::string& name) { return installedPath() + "/" + name; }

/// A JSON object with string values, keys in the order given.
inline std::string json(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out = "{";
    for (const auto& [key, value] : pairs) {
        if (out.size() > 1) out += ",";
        out += "\"" + key + "\":\"" + value + "\"";
    }
    return out + "}";
}

/// An imported theme's folder: its manifest plus one resource.
inline void makeManifestTheme(const std::string& folder, const std::string& manifest, const std::string& file = "theme.json") {
    writeFile(folder + "/" + file, manifest);
    writeFile(folder + "/res/bg_chat.png", "png:" + folder);
}

/// A downloaded theme's folder: "theme.lsx" and "info.json".
inline void makeDownloadedTheme(const std::string& folder, const std::string& info) {
    writeFile(folder + "/theme.lsx", "PK-package");
    writeFile(folder + "/info.json", info);
}

/// Entries are deflated unless a test says otherwise.
using ZipItem = ziptest::ZipEntry;

inline ZipItem file(std::string name, std::string data) { return {std::move(name), std::move(data), ZipItem::File}; }
inline ZipItem folder(std::string name) { return {std::move(name), "", ZipItem::Directory}; }
inline ZipItem linkEntry(std::string name, std::string target) { return {std::move(name), std::move(target), ZipItem::Link}; }

/// An archive built with libzip, entries deflated hard, in the order given.
inline std::vector<uint8_t> makeZip(const std::vector<ZipItem>& items) { return ziptest::buildZip(items, 9); }

inline uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
inline void write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void write16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

/// The offset of the central directory record of the entry named `name`.
inline size_t centralRecord(const std::vector<uint8_t>& bytes, const std::string& name) {
    const size_t eocd = bytes.size() - 22;  // no archive comment
    EXPECT_EQ(read32(bytes, eocd), 0x06054b50u);
    size_t at = read32(bytes, eocd + 16);
    const uint16_t count = read16(bytes, eocd + 10);
    for (uint16_t i = 0; i < count; ++i) {
        EXPECT_EQ(read32(bytes, at), 0x02014b50u);
        const uint16_t nameLength = read16(bytes, at + 28);
        if (std::string(bytes.begin() + at + 46, bytes.begin() + at + 46 + nameLength) == name) return at;
        at += 46 + nameLength + read16(bytes, at + 30) + read16(bytes, at + 32);
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

/// Rewrites the uncompressed size the archive declares for the entry named
/// `name`, in its central directory record and in its local header alike,
/// so that the archive stays consistent with itself and only the data
/// disagrees.
inline std::vector<uint8_t> withDeclaredSize(std::vector<uint8_t> bytes, const std::string& name, uint32_t size) {
    const size_t central = centralRecord(bytes, name);
    write32(bytes, central + 24, size);
    write32(bytes, read32(bytes, central + 42) + 22, size);
    return bytes;
}

/// Overwrites the middle of the entry's compressed data.
inline std::vector<uint8_t> withDamagedData(std::vector<uint8_t> bytes, const std::string& name) {
    const size_t central = centralRecord(bytes, name);
    const size_t local = read32(bytes, central + 42);
    const size_t data = local + 30 + read16(bytes, local + 26) + read16(bytes, local + 28);
    const size_t length = read32(bytes, central + 20);
    for (size_t i = length / 4; i < length * 3 / 4; ++i) bytes[data + i] ^= 0x5A;
    return bytes;
}

/// Runs `step` where file permissions hold. As an ordinary user it simply
/// runs; as root (who ignores them) it runs in a child process that has
/// become the unprivileged user "nobody". `step` answers "" when all is well,
/// otherwise what went wrong. Answers nullopt when no unprivileged run is
/// possible here. The child's changes to memory are lost; those on disk stay.
inline std::optional<std::string> runWithPermissions(const std::function<std::string()>& step) {
    if (::geteuid() != 0) return step();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result = "<cannot drop root>";
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) result = step();
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(result == "<cannot drop root>" ? 2 : 0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char chunk[512];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) result.append(chunk, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return std::nullopt;
    return result;
}

/// A fresh container, defaults, settings store and registry for each test.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_container = std::make_unique<FreshContainer>("ls-themes");
        m_root = m_container->root();
        // The unprivileged runs of runWithPermissions must reach the container.
        ::chmod(m_root.c_str(), 0777);
        ASSERT_TRUE(LSEnsureDirectory(LSInstalledThemesPath()));
    }
    void TearDown() override {
        LSPlatformDrainMainQueue();
        LSThemeRegistry::resetSharedForTesting();
        LSSettings::resetSharedForTesting();
        std::error_code ec;
        // Tests may leave folders read-only; give them back before removing.
        for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!fs::is_symlink(it->symlink_status())) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        m_container.reset();
    }

    /// Makes the container (and what the test put there) writable by the
    /// unprivileged user of runWithPermissions.
    void openToEveryone() const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!fs::is_symlink(it->symlink_status())) fs::permissions(it->path(), fs::perms::all, fs::perm_options::add, ec);
        }
    }

    static LSThemeRegistry* registry() { return LSThemeRegistry::shared(); }

    /// The ids of the listed themes, in order.
    static std::vector<std::string> ids(Arg<NSArray> themes) {
        std::vector<std::string> out;
        for (NSObject* object : *themes) out.push_back(static_cast<LSThemeInfo*>(object)->themeId()->str());
        return out;
    }
    static std::vector<std::string> listedIds() { return ids(registry()->themes()); }

    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
};

} // namespace lstest
