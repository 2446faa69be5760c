#pragma once
// Writing a theme's files as a ZIP archive with libzip, byte for byte the
// same on every run: entries in name order, each folder as its own entry
// before its contents, one fixed modification time and fixed permissions.
// Text files are deflated; images are stored, as they are compressed already.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// Relative path with forward slashes → contents.
using PackageFiles = std::map<std::string, std::vector<uint8_t>>;

/// Writes the files under the top folder `root` (for instance "sample") into
/// a new archive at `path`, replacing any file there. False when libzip fails.
bool ZipWritePackage(const std::string& path, const std::string& root, const PackageFiles& files);
