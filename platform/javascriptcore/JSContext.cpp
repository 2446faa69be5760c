/*
 * Runs scripts in a JavaScriptCore context that has a context group to itself, and passes values
 * between native code and the script's globals. A native function is stored in the Impl and
 * reached through the private pointer of a script object; when a script calls it, callNative wraps
 * the engine's arguments in a JSArguments and runs it. Each evaluation first resets the timeout
 * and exception state, which the time limit's callback and the engine then fill in. Readers
 * convert by the script's own rules and report missing values as NaN, false or nullopt.
 */
#include "platform/javascriptcore/JSContext.h"

#include "platform/foundation/Clock.h"
#include "platform/webkit/WKWebView.h"

#include <JavaScriptCore/JavaScript.h>

#include <cmath>
#include <vector>

// The engine exports its watchdog but ships no header declaring it.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void* context);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void* context);
JS_EXPORT void JSContextGroupClearExecutionTimeLimit(JSContextGroupRef group);
}

namespace {

std::string toUTF8(JSStringRef s) {
    if (!s) return {};
    size_t max = JSStringGetMaximumUTF8CStringSize(s);
    std::vector<char> buf(max);
    size_t n = JSStringGetUTF8CString(s, buf.data(), max);
    // The engine's count includes the terminating zero, so "abc" gives 4 and keeps 3 characters. A
    // count of 0 means nothing was written.
    return std::string(buf.data(), n > 0 ? n - 1 : 0);
}

struct ScopedString {
    explicit ScopedString(std::string_view text) {
        // A string_view need not end in a zero, which the engine's C string call requires, hence
        // the copy.
        std::string copy(text);
        ref = JSStringCreateWithUTF8CString(copy.c_str());
    }
    ~ScopedString() { JSStringRelease(ref); }
    ScopedString(const ScopedString&) = delete;
    ScopedString& operator=(const ScopedString&) = delete;
    JSStringRef ref;
};

std::string valueText(JSContextRef ctx, JSValueRef value) {
    // Yields null when the conversion itself throws, for example in a script's toString; the text
    // is then empty.
    JSStringRef s = JSValueToStringCopy(ctx, value, nullptr);
    std::string out = toUTF8(s);
    if (s) JSStringRelease(s);
    return out;
}

JSValueRef callNative(JSContextRef ctx, JSObjectRef function, JSObjectRef, size_t argc, const JSValueRef argv[],
                      JSValueRef*) {
    auto* fn = static_cast<JSContext::Function*>(JSObjectGetPrivate(function));
    if (fn && *fn) {
        try {
            (*fn)(JSArguments(ctx, argc, reinterpret_cast<const void* const*>(argv)));
        } catch (...) {
            // A native failure must not unwind through the engine's frames.
        }
    }
    return JSValueMakeUndefined(ctx);
}

JSClassRef nativeFunctionClass() {
    // Built once and shared by all contexts; it is never released. It sets no finalize callback,
    // since the script objects do not own the functions they point to.
    static JSClassRef s_class = [] {
        JSClassDefinition def = kJSClassDefinitionEmpty;
        def.className = "NativeFunction";
        def.callAsFunction = &callNative;
        return JSClassCreate(&def);
    }();
    return s_class;
}

} // namespace

struct JSContext::Impl {
    JSContextGroupRef group = nullptr;
    JSGlobalContextRef ctx = nullptr;
    bool terminated = false;
    // Owned here, not by the engine's objects: the collector may finalise
    // those late or never, and what a function holds must go with the context.
    std::vector<std::unique_ptr<JSContext::Function>> functions;

    JSObjectRef global() const { return JSContextGetGlobalObject(ctx); }
    void set(const std::string& name, JSValueRef value) const {
        ScopedString key(name);
        JSObjectSetProperty(ctx, global(), key.ref, value, kJSPropertyAttributeNone, nullptr);
    }
    JSValueRef get(const std::string& name) const {
        ScopedString key(name);
        return JSObjectGetProperty(ctx, global(), key.ref, nullptr);
    }
};

namespace {
bool terminateScript(JSContextRef, void* context) {
    // Leaves a mark for evaluateScript, which reads it once the engine has given up. Returning
    // true is what ends the script; false would let it go on.
    static_cast<JSContext::Impl*>(context)->terminated = true;
    return true;
}
} // namespace

JSContext::JSContext() : m_impl(std::make_unique<Impl>()) {
    // The script engine and the web engine share one library and one
    // start-up: once a script has run first, pages of a web view made later
    // in the process never finish loading. So where a web view can be had,
    // the web engine starts first (on the main thread, where it lives).
    static const bool s_webEngineFirst = LSPlatformIsMainThread() && LSWebKitAvailable();
    (void)s_webEngineFirst;
    m_impl->group = JSContextGroupCreate();
    m_impl->ctx = JSGlobalContextCreateInGroup(m_impl->group, nullptr);
}

JSContext::~JSContext() {
    // Runs before m_impl is destroyed, so the stored functions and the callback's context pointer
    // stay valid while the engine lets go of its objects.
    JSGlobalContextRelease(m_impl->ctx);
    JSContextGroupRelease(m_impl->group);
}

void JSContext::setExecutionTimeLimit(double seconds) {
    // The limit belongs to the group, and as no other context shares it, this affects only this
    // one. The callback gets the raw Impl pointer, which stays the same for the life of the
    // context.
    if (seconds > 0) JSContextGroupSetExecutionTimeLimit(m_impl->group, seconds, &terminateScript, m_impl.get());
    else JSContextGroupClearExecutionTimeLimit(m_impl->group);
}

void JSContext::setNumber(const std::string& name, double value) { m_impl->set(name, JSValueMakeNumber(m_impl->ctx, value)); }

void JSContext::setBool(const std::string& name, bool value) { m_impl->set(name, JSValueMakeBoolean(m_impl->ctx, value)); }

void JSContext::setString(const std::string& name, std::string_view value) {
    ScopedString text(value);
    m_impl->set(name, JSValueMakeString(m_impl->ctx, text.ref));
}

void JSContext::setFunction(const std::string& name, Function fn) {
    // Each function has its own allocation, so the pointer given to the engine survives growth of
    // the vector. Setting a name again keeps the earlier function too, since a script may still
    // hold the old object.
    m_impl->functions.push_back(std::make_unique<Function>(std::move(fn)));
    JSObjectRef object = JSObjectMake(m_impl->ctx, nativeFunctionClass(), m_impl->functions.back().get());
    m_impl->set(name, object);
}

bool JSContext::evaluateScript(std::string_view source) {
    m_timedOut = false;
    m_exception.clear();
    // Must be cleared before the run, or a timeout from an earlier script would be reported for
    // this one.
    m_impl->terminated = false;
    ScopedString script(source);
    JSValueRef exception = nullptr;
    JSEvaluateScript(m_impl->ctx, script.ref, nullptr, nullptr, 1, &exception);
    // Copied before the exception test, so that timedOut is right on both ways out.
    m_timedOut = m_impl->terminated;
    if (exception) {
        m_exception = valueText(m_impl->ctx, exception);
        return false;
    }
    return !m_timedOut;
}

std::optional<std::string> JSContext::globalString(const std::string& name) {
    JSValueRef v = m_impl->get(name);
    if (!v || JSValueIsUndefined(m_impl->ctx, v) || JSValueIsNull(m_impl->ctx, v)) return std::nullopt;
    return valueText(m_impl->ctx, v);
}

double JSContext::globalNumber(const std::string& name) {
    JSValueRef v = m_impl->get(name);
    // A global that was never set reads as undefined, which converts to NaN.
    return v ? JSValueToNumber(m_impl->ctx, v, nullptr) : NAN;
}

// ---------------------------------------------------------------------------

namespace {
JSValueRef argAt(const void* const* values, size_t count, size_t i) {
    // Null stands for an argument that was not passed, as opposed to one passed as undefined,
    // which is a real value.
    return i < count ? static_cast<JSValueRef>(values[i]) : nullptr;
}
} // namespace

double JSArguments::number(size_t i) const {
    JSValueRef v = argAt(m_values, m_count, i);
    if (!v) return NAN;
    JSValueRef exception = nullptr;
    double d = JSValueToNumber(static_cast<JSContextRef>(m_ctx), v, &exception);
    // A conversion can throw, as for a symbol or an object whose valueOf throws. The exception
    // stops here and the script does not see it.
    return exception ? NAN : d;
}

std::optional<std::string> JSArguments::string(size_t i) const {
    auto ctx = static_cast<JSContextRef>(m_ctx);
    JSValueRef v = argAt(m_values, m_count, i);
    if (!v || JSValueIsUndefined(ctx, v) || JSValueIsNull(ctx, v)) return std::nullopt;
    JSValueRef exception = nullptr;
    JSStringRef s = JSValueToStringCopy(ctx, v, &exception);
    // Null means the conversion threw, so the caller gets nullopt, the same answer as for a
    // missing argument.
    if (!s) return std::nullopt;
    std::string out = toUTF8(s);
    JSStringRelease(s);
    return out;
}

bool JSArguments::boolean(size_t i) const {
    JSValueRef v = argAt(m_values, m_count, i);
    // Truthiness runs no script code and cannot throw, so no exception slot is needed. The string
    // "0" is true, an empty one false.
    return v && JSValueToBoolean(static_cast<JSContextRef>(m_ctx), v);
}

bool JSArguments::isString(size_t i) const {
    JSValueRef v = argAt(m_values, m_count, i);
    return v && JSValueIsString(static_cast<JSContextRef>(m_ctx), v);
}
