/*
 * Registers the selectors of NSIndexPath as thin functions over its C++ methods, so message sends
 * and direct calls agree. Ordering, equality and hash rest on the same two numbers, section and
 * row.
 */
#include "platform/uikit/NSIndexPath.h"

#include <string>

NSComparisonResult NSIndexPath::compare(const NSIndexPath* other) const {
    // Any path sorts after null. Otherwise section decides first: section 1, row 0 comes after
    // section 0, row 9.
    if (!other) return NSOrderedDescending;
    auto c = *this <=> *other;
    if (c < 0) return NSOrderedAscending;
    if (c > 0) return NSOrderedDescending;
    return NSOrderedSame;
}

namespace {

bool NSIndexPath_isEqual(NSIndexPath* self, SEL, NSObject* other) {
    // An object of another class casts to null, which compares unequal.
    return self->isEqualToIndexPath(dynamic_cast<NSIndexPath*>(other));
}
// Must use only what equality uses. The unsigned casts make negative or large values wrap
// harmlessly; section 1, row 5 gives 1000003 ^ 5 = 1000006.
NSUInteger NSIndexPath_hash(NSIndexPath* self, SEL) {
    return static_cast<NSUInteger>(self->section()) * 1000003u ^ static_cast<NSUInteger>(self->row());
}
NSComparisonResult NSIndexPath_compare(NSIndexPath* self, SEL, NSIndexPath* other) { return self->compare(other); }
Strong<NSString> NSIndexPath_description(NSIndexPath* self, SEL) {
    return NSString::make("<NSIndexPath> {length = 2, path = " + std::to_string(self->section()) + " - " +
                          std::to_string(self->row()) + "}");
}
NSInteger NSIndexPath_row(NSIndexPath* self, SEL) { return self->row(); }
NSInteger NSIndexPath_section(NSIndexPath* self, SEL) { return self->section(); }

} // namespace

OBJC_CLASS_IMPL(NSIndexPath, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSIndexPath_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSIndexPath_hash);
    objc::class_addMethod(cls, SEL_("compare:"), &NSIndexPath_compare);
    objc::class_addMethod(cls, SEL_("description"), &NSIndexPath_description);
    objc::class_addMethod(cls, SEL_("row"), &NSIndexPath_row);
    objc::class_addMethod(cls, SEL_("item"), &NSIndexPath_row);
    objc::class_addMethod(cls, SEL_("section"), &NSIndexPath_section);
}
