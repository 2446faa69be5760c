#include "lustrine/core/LSNameplateDefault.h"

#include <mutex>

namespace {

struct DefaultNameplate {
    std::mutex mutex;
    Strong<NSString> reference;
    bool lookedUp = false;
    /// Counts resets, so that a scan that a reset overtook is not remembered.
    unsigned long long resets = 0;
};

DefaultNameplate& state() {
    static DefaultNameplate* s_state = new DefaultNameplate();
    return *s_state;
}

} // namespace

Strong<NSString> LSDefaultNameplateRef(const std::function<Strong<NSString>()>& lookUp) {
    DefaultNameplate& s = state();
    unsigned long long resets = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.lookedUp) return s.reference;
        resets = s.resets;
    }
    // The scan reads the disk, so it runs outside the lock; two callers that
    // race both scan the same folder and remember the same answer.
    Strong<NSString> found = lookUp ? lookUp() : nullptr;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.resets != resets) return found;
    if (!s.lookedUp) {
        s.reference = found;
        s.lookedUp = true;
    }
    return s.reference;
}

void LSResetDefaultNameplate() {
    DefaultNameplate& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reference = nullptr;
    s.lookedUp = false;
    ++s.resets;
}

unsigned long long LSDefaultNameplateResetCount() {
    DefaultNameplate& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.resets;
}
