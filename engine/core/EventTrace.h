// Event tracing: with tracing on, every raise of every Event produces one record of the event's
// name and its arguments in compact text (objects as "LevelShape#12", enums by name, strings
// quoted; a type with a ToTraceText overload as that gives). Besides events, the player's own
// actions are records too (a button click: kind "click", subject the button's name). The
// --trace-events option logs them, one line each: "event <frame> onName(args)" for events and
// "<kind> <frame> <subject>" for actions; tests record both with EventRecorder.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <concepts>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quill {

class EventTrace {
public:
    using Sink = std::function<void(std::string_view eventName, std::string_view arguments)>;

    /// True while at least one sink is attached; a raise formats its arguments only then.
    static bool Active() { return activeSinks > 0; }
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Hands one event record to every sink. Main thread only.
    static void Emit(std::string_view eventName, std::string_view arguments);
    /// Hands one action record (sinks see `kind` as the name and `subject` as the arguments).
    static void EmitAction(std::string_view kind, std::string_view subject);

    /// Writes every record to the log as one line (--trace-events).
    static void EnableLogging(bool enabled);

private:
    enum class RecordKind { Event, Action };
    static void Dispatch(RecordKind kind, std::string_view name, std::string_view text);
    static void UpdateActive();

    static inline int activeSinks = 0;
};

namespace trace {

template <class T>
concept HasToString = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasTraceText = requires(const T& value) {
    { ToTraceText(value) } -> std::convertible_to<std::string>;
};

void AppendQuoted(std::string& out, std::string_view text);
void AppendFloat(std::string& out, double value);

/// Appends the compact text of one argument.
template <class T>
void Append(std::string& out, const T& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<Plain>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Plain>>;
        if (value == nullptr) {
            out += "null";
        } else if constexpr (HasTraceText<Pointee>) {
            // First, so that a class that files raising it may see only as a forward declaration
            // (with its ToTraceText beside it) traces the same from every file.
            out += ToTraceText(*value);
        } else if constexpr (std::is_base_of_v<Object, Pointee>) {
            out += static_cast<const Object*>(value)->Identity();
        } else if constexpr (std::is_same_v<Pointee, char>) {
            AppendQuoted(out, value);
        } else {
            out += ShortTypeName(typeid(Pointee));
        }
    } else if constexpr (std::is_same_v<Plain, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<Plain>) {
        if constexpr (HasToString<Plain>)
            out += ToString(value);
        else
            out += std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<Plain>) {
        out += std::to_string(value);
    } else if constexpr (std::is_floating_point_v<Plain>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_convertible_v<const Plain&, std::string_view>) {
        AppendQuoted(out, std::string_view(value));
    } else if constexpr (std::is_same_v<Plain, Vector2> || std::is_same_v<Plain, Vector3> ||
                         std::is_same_v<Plain, Color>) {
        out += Math::ToText(value);
    } else if constexpr (HasTraceText<Plain>) {
        out += ToTraceText(value);
    } else {
        out += ShortTypeName(typeid(Plain));
    }
}

template <class... Args>
std::string FormatArguments(const Args&... args) {
    std::string out;
    bool first = true;
    ((out += first ? "" : ", ", first = false, Append(out, args)), ...);
    return out;
}

} // namespace trace
} // namespace quill
