/*
 * Keeps a mutex-guarded map from normalized path prefix to errno, which the setters change and the
 * query scans. s_any mirrors whether the map holds anything, so a query with no fault set returns
 * before it normalizes or locks.
 */
#include "platform/foundation/LSFileFaults.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

std::mutex s_mutex;
std::map<std::string, int> s_faults;
// Writes outside tests never take the lock.
std::atomic<bool> s_any{false};

std::string normalized(std::string_view path) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::absolute(p, ec);
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

} // namespace

void LSSimulateFileWriteFailure(NSStringArg prefix, int err) {
    std::lock_guard lock(s_mutex);
    s_faults[normalized(prefix.view())] = err != 0 ? err : EIO;
    s_any = true;
}

void LSEndSimulatedFileWriteFailure(NSStringArg prefix) {
    std::lock_guard lock(s_mutex);
    s_faults.erase(normalized(prefix.view()));
    s_any = !s_faults.empty();
}

void LSClearSimulatedFileWriteFailures() {
    std::lock_guard lock(s_mutex);
    s_faults.clear();
    s_any = false;
}

int LSSimulatedFileWriteFailure(std::string_view path) {
    if (!s_any || path.empty()) return 0;
    const std::string p = normalized(path);
    std::lock_guard lock(s_mutex);
    for (const auto& [prefix, err] : s_faults) {
        // The character after the prefix must be a slash, so /tmp/a covers /tmp/a/b but not
        // /tmp/ab. The root needs its own case because it already ends in that slash.
        if (p == prefix || prefix == "/" || (p.starts_with(prefix) && p[prefix.size()] == '/')) return err;
    }
    return 0;
}
