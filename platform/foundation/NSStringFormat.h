#pragma once
// The formatting engine behind NSString's stringWithFormat: each argument is
// taken into an NSFormatArg that records its kind, and the engine checks the
// format's conversions against those kinds at run time.

#include "platform/foundation/NSString.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

struct NSFormatArg {
    enum class Kind { Int, UInt, Double, CString, Object, Pointer } kind = Kind::Int;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;
    const char* s = nullptr;
    size_t n = static_cast<size_t>(-1);  // length of s when it is not NUL-terminated
    const NSObject* o = nullptr;
    const void* p = nullptr;
};

template <class T>
struct NSFormatArgMaker {
    static NSFormatArg make(const T& v) {
        using U = std::remove_cvref_t<T>;
        NSFormatArg a;
        if constexpr (std::is_same_v<U, bool>) { a.kind = NSFormatArg::Kind::Int; a.i = v ? 1 : 0; a.u = a.i; }
        else if constexpr (std::is_enum_v<U>) { a.kind = NSFormatArg::Kind::Int; a.i = static_cast<long long>(v); a.u = static_cast<unsigned long long>(a.i); }
        else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) { a.kind = NSFormatArg::Kind::Int; a.i = v; a.u = static_cast<unsigned long long>(v); }
        else if constexpr (std::is_integral_v<U>) { a.kind = NSFormatArg::Kind::UInt; a.u = v; a.i = static_cast<long long>(v); }
        else if constexpr (std::is_floating_point_v<U>) { a.kind = NSFormatArg::Kind::Double; a.d = static_cast<double>(v); }
        else if constexpr (std::is_same_v<U, std::string>) { a.kind = NSFormatArg::Kind::CString; a.s = v.c_str(); }
        else if constexpr (std::is_same_v<U, std::string_view>) { a.kind = NSFormatArg::Kind::CString; a.s = v.data(); a.n = v.size(); }
        else if constexpr (std::is_convertible_v<U, const char*>) { a.kind = NSFormatArg::Kind::CString; a.s = v; }
        else if constexpr (std::is_convertible_v<U, const NSObject*>) { a.kind = NSFormatArg::Kind::Object; a.o = v; }
        else if constexpr (requires { static_cast<const NSObject*>(v.get()); }) { a.kind = NSFormatArg::Kind::Object; a.o = v.get(); }
        else if constexpr (std::is_same_v<U, std::nullptr_t>) { a.kind = NSFormatArg::Kind::Object; a.o = nullptr; }
        else if constexpr (std::is_pointer_v<U>) { a.kind = NSFormatArg::Kind::Pointer; a.p = v; }
        else static_assert(sizeof(U) == 0, "unsupported argument type for stringWithFormat");
        return a;
    }
};

template <class... A>
Strong<NSString> NSString::stringWithFormat(std::string_view fmt, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return formatImpl(fmt, nullptr, 0);
    } else {
        const NSFormatArg list[] = {NSFormatArgMaker<A>::make(args)...};
        return formatImpl(fmt, list, sizeof...(A));
    }
}
