/*
 * Builds a descriptor from a key and a direction, both fixed afterwards since there are no
 * setters.
 */
#include "platform/foundation/NSSortDescriptor.h"

OBJC_CLASS_IMPL(NSSortDescriptor, NSObject) {}

Strong<NSSortDescriptor> NSSortDescriptor::sortDescriptorWithKey(NSStringArg key, bool ascending) {
    auto d = objc::make<NSSortDescriptor>();
    d->m_key = NSString::stringWithString(key);
    d->m_ascending = ascending;
    return d;
}
