#pragma once
// Boxed scalars (NSNumber) and boxed structs (NSValue).

#include "platform/objc/Runtime.h"

#include <string>
#include <vector>

/// A boxed struct: bytes with the type encoding they were made from.
class NSString;

class NSValue : public NSObject {
    OBJC_CLASS(NSValue)
public:
    NSValue() = default;
    NSValue(std::string encoding, const void* bytes, size_t size);

    static Strong<NSValue> valueWithBytes(const void* bytes, size_t size, const std::string& encoding);
    template <class T>
    static Strong<NSValue> valueWith(const T& v) {
        return valueWithBytes(&v, sizeof(T), objc::TypeEncoding<T>::get());
    }
    /// Copies the value out; false when the encoding or size differs.
    bool getValue(void* out, size_t size, const std::string& encoding) const;
    template <class T>
    bool get(T* out) const { return getValue(out, sizeof(T), objc::TypeEncoding<T>::get()); }
    const std::string& objCType() const { return m_encoding; }
    const std::vector<unsigned char>& bytes() const { return m_bytes; }

private:
    std::string m_encoding;
    std::vector<unsigned char> m_bytes;
};

/// A boxed number. Keeps the kind it was made from (bool, signed, unsigned,
/// floating point), and converts on read as NSNumber does: a double read as
/// an integer truncates toward zero, anything non-zero reads as YES.
class NSNumber : public NSValue {
    OBJC_CLASS(NSNumber)
public:
    enum class Kind { Bool, Int, UInt, Double };

    NSNumber() = default;
    static Strong<NSNumber> numberWithBool(bool v);
    static Strong<NSNumber> numberWithInteger(long long v);
    static Strong<NSNumber> numberWithUnsignedInteger(unsigned long long v);
    static Strong<NSNumber> numberWithDouble(double v);
    static Strong<NSNumber> numberWithFloat(float v) { return numberWithDouble(v); }
    static Strong<NSNumber> numberWithInt(int v) { return numberWithInteger(v); }

    Kind kind() const { return m_kind; }
    bool boolValue() const;
    long long longLongValue() const;
    NSInteger integerValue() const { return static_cast<NSInteger>(longLongValue()); }
    int intValue() const { return static_cast<int>(longLongValue()); }
    unsigned long long unsignedLongLongValue() const;
    NSUInteger unsignedIntegerValue() const { return static_cast<NSUInteger>(unsignedLongLongValue()); }
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    /// Numeric comparison: -1, 0 or 1.
    int compare(const NSNumber* other) const;
    /// "1", "0.5", "true"-less: booleans print as 1 or 0, as NSNumber does.
    std::string stringValueStd() const;
    /// The same text as an NSString (also the number's description).
    Strong<NSString> stringValue() const;

private:
    Kind m_kind = Kind::Int;
    union {
        long long i;
        unsigned long long u;
        double d;
    } m_v{0};
};
