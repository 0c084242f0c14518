// Result<T>: a value or the reason there is none. Used for outside input (files, tables,
// remote values), where failure is expected and must be reported, never thrown.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace quill {

template <class T>
class Result {
public:
    Result(T value) : value(std::move(value)) {}
    static Result Failure(std::string reason) { return Result(std::move(reason), 0); }

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }

    /// Valid only when Ok().
    T& Value() {
        assert(Ok() && "Result::Value on a failure");
        return *value;
    }
    const T& Value() const {
        assert(Ok() && "Result::Value on a failure");
        return *value;
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }

    /// Empty when Ok().
    const std::string& Error() const { return error; }

private:
    Result(std::string reason, int) : error(std::move(reason)) {}
    std::optional<T> value;
    std::string error;
};

} // namespace quill
