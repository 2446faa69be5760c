/*
 * Boxes C++ scalars and structs as runtime objects and turns them back. A struct is kept as a copy
 * of its bytes with a type encoding, and is handed out only for the same encoding and size. A
 * number sits in a union whose tag, set by the factory that made it, decides which member is read,
 * compared or printed. Equality, description and hash reach the runtime as registered free
 * functions. The box and unbox functions at the end build on all this: null unboxes to zero, and
 * an object of the wrong kind goes to raiseTypeMismatch.
 */
#include "platform/foundation/NSValue.h"

#include "platform/foundation/NSString.h"

#include <cmath>
#include <cstdio>
#include <cstring>

NSValue::NSValue(std::string encoding, const void* bytes, size_t size)
    : m_encoding(std::move(encoding)),
      m_bytes(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size) {}

Strong<NSValue> NSValue::valueWithBytes(const void* bytes, size_t size, const std::string& encoding) {
    return objc::make<NSValue>(encoding, bytes, size);
}

bool NSValue::getValue(void* out, size_t size, const std::string& encoding) const {
    // Both checks come before the copy, so a mismatch leaves the caller's buffer untouched.
    if (encoding != m_encoding || size != m_bytes.size()) return false;
    std::memcpy(out, m_bytes.data(), size);
    return true;
}

// Declared early because the class registration below takes its address before the body appears.
static Strong<NSString> NSValue_description(NSValue* self, SEL);

static bool NSValue_isEqual(NSValue* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSValue*>(other);
    if (!o) return false;
    // Numbers must be caught here: their factories leave the inherited encoding and bytes empty,
    // so the byte comparison below would call any two of them equal. By value, an integer 1 equals
    // a double 1.0.
    if (auto* a = dynamic_cast<NSNumber*>(self)) {
        auto* b = dynamic_cast<NSNumber*>(other);
        return b && a->compare(b) == 0;
    }
    return self->objCType() == o->objCType() && self->bytes() == o->bytes();
}

OBJC_CLASS_IMPL(NSValue, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSValue_isEqual);
    objc::class_addMethod(cls, SEL_("description"), &NSValue_description);
}

Strong<NSNumber> NSNumber::numberWithBool(bool v) {
    auto n = objc::make<NSNumber>();
    n->m_kind = Kind::Bool;
    // A bool lives in the signed member, which is why the default branches below serve both Bool
    // and Int.
    n->m_v.i = v ? 1 : 0;
    return n;
}

Strong<NSNumber> NSNumber::numberWithInteger(long long v) {
    auto n = objc::make<NSNumber>();
    n->m_kind = Kind::Int;
    n->m_v.i = v;
    return n;
}

Strong<NSNumber> NSNumber::numberWithUnsignedInteger(unsigned long long v) {
    auto n = objc::make<NSNumber>();
    n->m_kind = Kind::UInt;
    n->m_v.u = v;
    return n;
}

Strong<NSNumber> NSNumber::numberWithDouble(double v) {
    auto n = objc::make<NSNumber>();
    n->m_kind = Kind::Double;
    n->m_v.d = v;
    return n;
}

bool NSNumber::boolValue() const {
    switch (m_kind) {
    case Kind::Double: return m_v.d != 0.0;
    case Kind::UInt: return m_v.u != 0;
    default: return m_v.i != 0;
    }
}

long long NSNumber::longLongValue() const {
    switch (m_kind) {
    case Kind::Double:
        // NaN fails both range checks below, and casting it to an integer is undefined, so it is
        // answered first.
        if (std::isnan(m_v.d)) return 0;
        // The bound is 2^63 as a double, one more than INT64_MAX. Values outside the range are
        // clamped because the cast would be undefined: 1e19 gives INT64_MAX, while -2.7 passes
        // through and truncates to -2.
        if (m_v.d >= 9.2233720368547758e18) return INT64_MAX;
        if (m_v.d <= -9.2233720368547758e18) return INT64_MIN;
        return static_cast<long long>(m_v.d);
    case Kind::UInt: return static_cast<long long>(m_v.u);
    default: return m_v.i;
    }
}

unsigned long long NSNumber::unsignedLongLongValue() const {
    switch (m_kind) {
    case Kind::Double: return m_v.d <= 0 ? 0 : static_cast<unsigned long long>(m_v.d);
    case Kind::UInt: return m_v.u;
    default: return static_cast<unsigned long long>(m_v.i);
    }
}

double NSNumber::doubleValue() const {
    switch (m_kind) {
    case Kind::Double: return m_v.d;
    case Kind::UInt: return static_cast<double>(m_v.u);
    default: return static_cast<double>(m_v.i);
    }
}

int NSNumber::compare(const NSNumber* other) const {
    if (!other) return 1;
    // One double is enough to compare both sides as doubles. Read as an integer, 2.5 would
    // truncate to 2 and tie with 2.
    if (m_kind == Kind::Double || other->m_kind == Kind::Double) {
        double a = doubleValue(), b = other->doubleValue();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (m_kind == Kind::UInt || other->m_kind == Kind::UInt) {
        // Mixed signs: a negative signed value is below every unsigned one.
        bool aNeg = m_kind != Kind::UInt && m_v.i < 0;
        bool bNeg = other->m_kind != Kind::UInt && other->m_v.i < 0;
        if (aNeg != bNeg) return aNeg ? -1 : 1;
        // The signs agree here and at least one side is unsigned, so neither is negative and both
        // convert exactly. Without the test above, -1 would convert to 2^64-1 and rank above an
        // unsigned 1.
        unsigned long long a = unsignedLongLongValue(), b = other->unsignedLongLongValue();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Compares instead of subtracting, since a difference of two long longs can overflow.
    return m_v.i < other->m_v.i ? -1 : (m_v.i > other->m_v.i ? 1 : 0);
}

std::string NSNumber::stringValueStd() const {
    char buf[64];
    switch (m_kind) {
    case Kind::Double: {
        double d = m_v.d;
        // Whole values below 1e15 print as plain digits, so 3.0 gives "3". From 1e15 on the other
        // branch applies and 1e15 gives "1e+15".
        if (d == std::floor(d) && std::fabs(d) < 1e15) {
            snprintf(buf, sizeof buf, "%.0f", d);
        } else {
            // This text stays when no precision reads back equal, which is the case for NaN, as it
            // never equals itself.
            snprintf(buf, sizeof buf, "%.17g", d);
            // Shortest form that reads back the same, as NSNumber prints it.
            for (int prec = 1; prec <= 17; ++prec) {
                char tmp[64];
                snprintf(tmp, sizeof tmp, "%.*g", prec, d);
                // Stops at the first precision that survives the round trip: 0.1 is done at one
                // digit. Seventeen digits are enough for any finite double.
                if (std::strtod(tmp, nullptr) == d) { std::strcpy(buf, tmp); break; }
            }
        }
        return buf;
    }
    case Kind::UInt: snprintf(buf, sizeof buf, "%llu", m_v.u); return buf;
    default: snprintf(buf, sizeof buf, "%lld", m_v.i); return buf;
    }
}

Strong<NSString> NSNumber::stringValue() const { return NSString::make(stringValueStd()); }

static Strong<NSString> NSNumber_description(NSNumber* self, SEL) { return self->stringValue(); }

static NSUInteger NSNumber_hash(NSNumber* self, SEL) {
    // Equal numbers hash alike whatever their kind: 1, 1.0 and YES share a hash.
    double d = self->doubleValue();
    // The limit lies just under 2^63, so a whole double within it converts to an integer without
    // clamping.
    if (d == std::floor(d) && std::fabs(d) < 9.2e18) return static_cast<NSUInteger>(self->longLongValue());
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Folds the high bits into the low ones. Fractions such as 0.5 and 0.25 differ only near the
    // top of the word and would otherwise share their low bits.
    return static_cast<NSUInteger>(bits ^ (bits >> 29));
}

static Strong<NSString> NSValue_description(NSValue* self, SEL) {
    std::string hex;
    // Room for two hex digits and the terminator; the bytes 01 and ff print as <01ff>.
    char b[4];
    for (unsigned char c : self->bytes()) {
        snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    return NSString::make("<" + hex + ">");
}

// Registers no isEqual: of its own; numbers use the one from NSValue, which tests for them first.
OBJC_CLASS_IMPL(NSNumber, NSValue) {
    objc::class_addMethod(cls, SEL_("description"), &NSNumber_description);
    objc::class_addMethod(cls, SEL_("hash"), &NSNumber_hash);
}

namespace objc {

Strong<Object> boxBool(bool v) { return NSNumber::numberWithBool(v); }
Strong<Object> boxInt64(long long v) { return NSNumber::numberWithInteger(v); }
Strong<Object> boxUInt64(unsigned long long v) { return NSNumber::numberWithUnsignedInteger(v); }
Strong<Object> boxDouble(double v) { return NSNumber::numberWithDouble(v); }
Strong<Object> boxBytes(const std::string& encoding, const void* bytes, size_t size) {
    return NSValue::valueWithBytes(bytes, size, encoding);
}

static const NSNumber* numberOrRaise(Object* o, const char* what) {
    // Null is not a mismatch: the callers below turn it into false or 0.
    if (!o) return nullptr;
    auto* n = dynamic_cast<NSNumber*>(o);
    if (!n) raiseTypeMismatch(what, std::string("expected a number, got ") + class_getName(o->isa()));
    return n;
}

bool unboxBool(Object* o) { auto* n = numberOrRaise(o, "bool"); return n && n->boolValue(); }
long long unboxInt64(Arg<Object> o) { auto* n = numberOrRaise(o, "integer"); return n ? n->longLongValue() : 0; }
unsigned long long unboxUInt64(Object* o) { auto* n = numberOrRaise(o, "unsigned integer"); return n ? n->unsignedLongLongValue() : 0; }
double unboxDouble(Object* o) { auto* n = numberOrRaise(o, "double"); return n ? n->doubleValue() : 0; }

void unboxBytes(Object* o, const std::string& encoding, void* bytes, size_t size) {
    // Null fills the whole output with zeros, so the caller never reads uninitialised memory.
    if (!o) { std::memset(bytes, 0, size); return; }
    auto* v = dynamic_cast<NSValue*>(o);
    // A boxed number passes the cast, being an NSValue, but holds no bytes, so it cannot be read
    // as a struct and ends up here.
    if (!v || !v->getValue(bytes, size, encoding))
        raiseTypeMismatch("struct", "expected a value of type " + encoding);
}

} // namespace objc
