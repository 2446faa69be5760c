#pragma once
// A sort order by one key, as fetch requests take it. The object model has no
// key-value coding, so whoever sorts reads the key and compares the values.

#include "platform/foundation/NSString.h"

class NSSortDescriptor : public NSObject {
    OBJC_CLASS(NSSortDescriptor)
public:
    NSSortDescriptor() = default;
    static Strong<NSSortDescriptor> sortDescriptorWithKey(NSStringArg key, bool ascending);

    NSString* key() const { return m_key.get(); }
    bool ascending() const { return m_ascending; }

private:
    Strong<NSString> m_key;
    bool m_ascending = true;
};
