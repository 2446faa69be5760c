#pragma once
// The process's view of the machine: physical memory and the process's own
// resident memory (what a task-information query answers on the phone).

#include "platform/objc/Runtime.h"

#include <cstdint>

class NSProcessInfo : public NSObject {
    OBJC_CLASS(NSProcessInfo)
public:
    NSProcessInfo() = default;
    static NSProcessInfo* processInfo();
    /// Bytes of physical memory.
    unsigned long long physicalMemory() const;
    /// Bytes of memory the process holds resident; 0 when it cannot be read.
    unsigned long long residentMemory() const;
    unsigned long processorCount() const;
};
