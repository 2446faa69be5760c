#include "platform/foundation/LSValueNesting.h"

#include <vector>

namespace {

/// A collection whose contents the walk is going through.
struct Level {
    const NSArray* array = nullptr;
    const NSDictionary* dict = nullptr;
    size_t nextItem = 0;
    NSDictionary::const_iterator nextEntry;
};

} // namespace

bool LSWalkNestedValues(const NSObject* root, size_t maxDepth, const std::function<bool(const NSObject*)>& leaf) {
    std::vector<Level> levels;
    // Enters a collection or hands over a leaf; false when the walk must stop.
    auto visit = [&](const NSObject* value) {
        if (auto* a = dynamic_cast<const NSArray*>(value)) {
            if (levels.size() >= maxDepth) return false;
            levels.push_back(Level{a, nullptr, 0, {}});
            return true;
        }
        if (auto* d = dynamic_cast<const NSDictionary*>(value)) {
            if (levels.size() >= maxDepth) return false;
            levels.push_back(Level{nullptr, d, 0, d->begin()});
            return true;
        }
        return leaf(value);
    };
    if (!visit(root)) return false;
    while (!levels.empty()) {
        Level& at = levels.back();
        const NSObject* next = nullptr;
        if (at.array) {
            if (at.nextItem == at.array->count()) {
                levels.pop_back();
                continue;
            }
            next = at.array->objects()[at.nextItem++].get();
        } else {
            if (at.nextEntry == at.dict->end()) {
                levels.pop_back();
                continue;
            }
            const NSDictionary::Entry& entry = *at.nextEntry++;
            if (!dynamic_cast<const NSString*>(entry.key.get())) return false;
            next = entry.value.get();
        }
        // `at` may move when a level is pushed, so it is not used past here.
        if (!visit(next)) return false;
    }
    return true;
}
