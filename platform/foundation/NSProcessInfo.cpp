/*
 * Answers memory and processor queries afresh on each call from sysconf and /proc, through one
 * shared, immortal object that holds no readings.
 */
#include "platform/foundation/NSProcessInfo.h"

#include <unistd.h>

#include <cstdio>

OBJC_CLASS_IMPL(NSProcessInfo, NSObject) {}

NSProcessInfo* NSProcessInfo::processInfo() {
    static NSProcessInfo* s_info = [] {
        auto* info = new NSProcessInfo();
        info->makeImmortal();
        return info;
    }();
    return s_info;
}

unsigned long long NSProcessInfo::physicalMemory() const {
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, so the signs are checked before the casts, which would turn
    // it into a huge count.
    return pages > 0 && size > 0 ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size) : 0;
}

unsigned long long NSProcessInfo::residentMemory() const {
    // statm counts in pages, total size first and resident second: 2500 resident pages of 4096
    // bytes give 10240000.
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long total = 0, resident = 0;
    const int read = std::fscanf(f, "%llu %llu", &total, &resident);
    std::fclose(f);
    const long size = ::sysconf(_SC_PAGESIZE);
    return read == 2 && size > 0 ? resident * static_cast<unsigned long long>(size) : 0;
}

unsigned long NSProcessInfo::processorCount() const {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // Falls back to 1, so the count is never zero.
    return n > 0 ? static_cast<unsigned long>(n) : 1;
}
