#include "platform/foundation/NSStringFormat.h"

#include "platform/foundation/NSStringUTF8.h"

#include <cstdio>
#include <cstring>
#include <string>

using foundation::appendUTF8;

namespace {

std::string describe(const NSObject* o) {
    if (!o) return "(null)";
    Strong<NSString> d = o->description();
    return d ? d->str() : "(null)";
}

} // namespace

Strong<NSString> NSString::formatImpl(std::string_view fmt, const NSFormatArg* args, size_t count) {
    std::string out;
    out.reserve(fmt.size() + 16 * count);
    size_t next = 0;
    auto take = [&](size_t positional) -> const NSFormatArg& {
        size_t idx = positional ? positional - 1 : next++;
        if (idx >= count) NSException::raise(NSInvalidArgumentException, "stringWithFormat: too few arguments for the format");
        return args[idx];
    };
    auto readNumber = [&](size_t& i) -> size_t {
        size_t v = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') v = v * 10 + static_cast<size_t>(fmt[i++] - '0');
        return v;
    };
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') { out += c; continue; }
        if (++i >= fmt.size()) break;
        if (fmt[i] == '%') { out += '%'; continue; }
        // Positional argument "%n$".
        size_t positional = 0;
        {
            size_t k = i;
            size_t n = readNumber(k);
            if (k < fmt.size() && fmt[k] == '$' && n > 0) { positional = n; i = k + 1; }
        }
        std::string flags;
        while (i < fmt.size() && std::strchr("-+ #0'", fmt[i])) flags += fmt[i++];
        int width = -1, precision = -1;
        if (i < fmt.size() && fmt[i] == '*') {
            ++i;
            const NSFormatArg& a = take(0);
            width = static_cast<int>(a.kind == NSFormatArg::Kind::UInt ? a.u : a.i);
            if (width < 0) { flags += '-'; width = -width; }
        } else if (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
            width = static_cast<int>(readNumber(i));
        }
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            if (i < fmt.size() && fmt[i] == '*') {
                ++i;
                const NSFormatArg& a = take(0);
                precision = static_cast<int>(a.i);
            } else {
                precision = static_cast<int>(readNumber(i));
            }
        }
        // Length modifier: how many bits an integer conversion keeps.
        int bits = 32;
        while (i < fmt.size() && std::strchr("hlqLzjt", fmt[i])) {
            char m = fmt[i++];
            if (m == 'h') bits = bits == 16 ? 8 : 16;
            else bits = 64;
        }
        if (i >= fmt.size()) break;
        char conv = fmt[i];
        std::string spec = "%" + flags;
        if (width >= 0) spec += std::to_string(width);
        if (precision >= 0) spec += "." + std::to_string(precision);
        char buf[512];
        auto emit = [&](const char* f, auto value) {
            int n = snprintf(buf, sizeof buf, f, value);
            if (n < 0) return;
            if (static_cast<size_t>(n) < sizeof buf) { out.append(buf, static_cast<size_t>(n)); return; }
            std::string big(static_cast<size_t>(n) + 1, '\0');
            snprintf(big.data(), big.size(), f, value);
            out.append(big.data(), static_cast<size_t>(n));
        };
        auto emitText = [&](std::string_view text) {
            std::string t(text);
            if (precision >= 0 && static_cast<size_t>(precision) < t.size()) t.resize(static_cast<size_t>(precision));
            // Width counts characters, not bytes, for text.
            size_t chars = 0;
            for (char ch : t) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            size_t pad = width > 0 && static_cast<size_t>(width) > chars ? static_cast<size_t>(width) - chars : 0;
            if (flags.find('-') != std::string::npos) { out += t; out.append(pad, ' '); }
            else { out.append(pad, ' '); out += t; }
        };
        auto numericOnly = [&](const NSFormatArg& a) {
            if (a.kind == NSFormatArg::Kind::Object || a.kind == NSFormatArg::Kind::CString || a.kind == NSFormatArg::Kind::Pointer)
                NSException::raise(NSInvalidArgumentException, std::string("stringWithFormat: %") + conv + " needs a number");
        };
        switch (conv) {
        case 'd':
        case 'i':
        case 'D': {
            const NSFormatArg& a = take(positional);
            numericOnly(a);
            long long v = a.kind == NSFormatArg::Kind::Double ? static_cast<long long>(a.d) : a.i;
            if (bits == 32) v = static_cast<int>(v);
            else if (bits == 16) v = static_cast<short>(v);
            else if (bits == 8) v = static_cast<signed char>(v);
            emit((spec + "lld").c_str(), v);
            break;
        }
        case 'u':
        case 'U':
        case 'x':
        case 'X':
        case 'o':
        case 'O': {
            const NSFormatArg& a = take(positional);
            numericOnly(a);
            unsigned long long v = a.kind == NSFormatArg::Kind::Double ? static_cast<unsigned long long>(a.d) : a.u;
            if (conv == 'U' || conv == 'O') bits = 64;
            if (bits == 32) v = static_cast<unsigned int>(v);
            else if (bits == 16) v = static_cast<unsigned short>(v);
            else if (bits == 8) v = static_cast<unsigned char>(v);
            char cc = conv == 'U' ? 'u' : (conv == 'O' ? 'o' : conv);
            emit((spec + "ll" + cc).c_str(), v);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            const NSFormatArg& a = take(positional);
            numericOnly(a);
            double v = a.kind == NSFormatArg::Kind::Double ? a.d
                       : a.kind == NSFormatArg::Kind::UInt ? static_cast<double>(a.u)
                                                           : static_cast<double>(a.i);
            emit((spec + conv).c_str(), v);
            break;
        }
        case 'c':
        case 'C': {
            const NSFormatArg& a = take(positional);
            numericOnly(a);
            std::string ch;
            appendUTF8(ch, static_cast<char32_t>(conv == 'c' ? static_cast<unsigned char>(a.i) : static_cast<char32_t>(a.u)));
            emitText(ch);
            break;
        }
        case 's':
        case '@': {
            const NSFormatArg& a = take(positional);
            if (a.kind == NSFormatArg::Kind::CString) {
                if (!a.s) emitText("(null)");
                else emitText(a.n == static_cast<size_t>(-1) ? std::string_view(a.s) : std::string_view(a.s, a.n));
            } else if (a.kind == NSFormatArg::Kind::Object) {
                emitText(describe(a.o));
            } else if (conv == '@' && a.kind == NSFormatArg::Kind::Pointer && !a.p) {
                emitText("(null)");
            } else {
                NSException::raise(NSInvalidArgumentException, std::string("stringWithFormat: %") + conv + " needs an object or text");
            }
            break;
        }
        case 'p': {
            const NSFormatArg& a = take(positional);
            const void* p = a.kind == NSFormatArg::Kind::Object ? static_cast<const void*>(a.o)
                            : a.kind == NSFormatArg::Kind::CString ? static_cast<const void*>(a.s)
                                                                   : a.p;
            emit((spec + "p").c_str(), p);
            break;
        }
        default:
            // An unknown conversion is copied through as written.
            out += '%';
            out += flags;
            out += conv;
            break;
        }
    }
    return make(out);
}
