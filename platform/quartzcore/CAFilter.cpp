/*
 * Stores a filter's inputs in a map by key and exposes them, along with the filter's own
 * properties, through key-value coding. Nothing is filtered here.
 */
#include "platform/quartzcore/CAFilter.h"

#include "platform/foundation/NSValue.h"

OBJC_CLASS_IMPL(CAFilter, NSObject) {}

Strong<CAFilter> CAFilter::filterWithType(NSStringArg type) {
    auto f = objc::make<CAFilter>();
    f->m_type = type.str();
    f->m_name = f->m_type;
    return f;
}

NSObject* CAFilter::inputValue(const std::string& key) const {
    auto it = m_inputs.find(key);
    // The pointer is borrowed from the map; replacing or erasing the entry may free the object.
    return it == m_inputs.end() ? nullptr : it->second.get();
}

void CAFilter::setInputValue(const std::string& key, Arg<NSObject> value) {
    // Null erases the key, so inputNumber() returns its fallback again.
    if (value) m_inputs[key] = value;
    else m_inputs.erase(key);
}

double CAFilter::inputNumber(const std::string& key, double fallback) const {
    auto* n = dynamic_cast<NSNumber*>(inputValue(key));
    return n ? n->doubleValue() : fallback;
}

Strong<NSObject> CAFilter::kvcValueForKey(const std::string& key) const {
    if (key == "name") return NSStr(m_name);
    if (key == "type") return NSStr(m_type);
    if (key == "enabled") return NSNumber::numberWithBool(m_enabled);
    return Strong<NSObject>(inputValue(key));
}

void CAFilter::kvcSetValueForKey(NSObject* value, const std::string& key) {
    if (key == "name") {
        auto* s = dynamic_cast<NSString*>(value);
        // Anything but a string, null included, empties the name.
        m_name = s ? s->str() : std::string();
        return;
    }
    if (key == "enabled") {
        auto* n = dynamic_cast<NSNumber*>(value);
        // Null or a value that is not a number disables the filter.
        m_enabled = n && n->boolValue();
        return;
    }
    setInputValue(key, value);
}
