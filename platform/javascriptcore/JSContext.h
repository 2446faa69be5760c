#pragma once
// A script context on the platform's JavaScript engine: globals set from
// native code, native functions that scripts call, evaluation with a time
// limit. Each context has a group of its own, so nothing is shared between
// two of them and dropping one frees its heap.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// The arguments a script handed to a native function, converted by the
/// script language's own rules.
class JSArguments {
public:
    JSArguments(const void* ctx, size_t count, const void* const* values) : m_ctx(ctx), m_count(count), m_values(values) {}
    size_t count() const { return m_count; }
    /// The number the argument converts to; NaN when it is missing or does
    /// not convert.
    double number(size_t i) const;
    /// The text of the argument; nothing when it is missing, null or undefined.
    std::optional<std::string> string(size_t i) const;
    /// The argument's truth value; false when missing.
    bool boolean(size_t i) const;
    bool isString(size_t i) const;

private:
    const void* m_ctx;
    size_t m_count;
    const void* const* m_values;
};

class JSContext {
public:
    using Function = std::function<void(const JSArguments&)>;

    JSContext();
    ~JSContext();
    JSContext(const JSContext&) = delete;
    JSContext& operator=(const JSContext&) = delete;

    /// Seconds of execution one evaluateScript may take before the engine
    /// ends it; 0 or less means no limit.
    void setExecutionTimeLimit(double seconds);

    void setNumber(const std::string& name, double value);
    void setBool(const std::string& name, bool value);
    void setString(const std::string& name, std::string_view value);
    /// A global function; it returns undefined to the script. A C++
    /// exception it throws is swallowed.
    void setFunction(const std::string& name, Function fn);

    /// Runs the script; false when it threw or was ended by the time limit.
    bool evaluateScript(std::string_view source);
    /// Whether the last evaluation was ended by the time limit.
    bool timedOut() const { return m_timedOut; }
    /// The text of the last uncaught exception; empty when there was none.
    const std::string& exceptionMessage() const { return m_exception; }

    /// The text a global converts to (tests); nothing for undefined or null.
    std::optional<std::string> globalString(const std::string& name);
    double globalNumber(const std::string& name);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    bool m_timedOut = false;
    std::string m_exception;
};
