#pragma once
// Filter objects as layers hold them in "filters": a type name and input
// values by key ("inputRadius", "inputAmount", …) read and written through
// key-value coding. The renderer applies them to backdrop layers.

#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

#include <map>
#include <string>

/// A Gaussian blur; "inputRadius" (points) is the standard deviation.
inline const char* const kCAFilterGaussianBlur = "gaussianBlur";
/// Saturation; "inputAmount" 1 leaves colours alone, 0 makes them grey.
inline const char* const kCAFilterColorSaturate = "colorSaturate";
/// Brightness offset; "inputAmount" is added to every channel.
inline const char* const kCAFilterColorBrightness = "colorBrightness";
inline const char* const kCAFilterInputRadius = "inputRadius";
inline const char* const kCAFilterInputAmount = "inputAmount";

class CAFilter : public NSObject {
    OBJC_CLASS(CAFilter)
public:
    CAFilter() = default;
    static Strong<CAFilter> filterWithType(NSStringArg type);

    /// The type; also the "name" until a name is set.
    const std::string& type() const { return m_type; }
    const std::string& name() const { return m_name; }
    void setName(NSStringArg name) { m_name = name.str(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }

    /// An input value, or null.
    NSObject* inputValue(const std::string& key) const;
    void setInputValue(const std::string& key, Arg<NSObject> value);
    /// A numeric input, or `fallback` when it is missing or not a number.
    double inputNumber(const std::string& key, double fallback) const;

    /// "name", "type" and "enabled" are the properties; other keys are inputs.
    Strong<NSObject> kvcValueForKey(const std::string& key) const override;
    void kvcSetValueForKey(NSObject* value, const std::string& key) override;

private:
    std::string m_type;
    std::string m_name;
    bool m_enabled = true;
    std::map<std::string, Strong<NSObject>> m_inputs;
};
