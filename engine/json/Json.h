// A thin reader over nlohmann::ordered_json for the game's tables and remote values:
// members and elements in document order, lookup by name, and the JSON text of a value.
// Parsing never throws; a bad document is a Result failure with the parser's reason. Every
// document from outside the program comes through JsonDocument::Parse, which refuses one nested
// deeper than MaxDepth, so nothing recursive (copies, dumps) ever walks a hostile depth.
#pragma once

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class JsonValue;

/// One named member of an object, in document order.
struct JsonMember {
    std::string_view name;
    const nlohmann::ordered_json* node;
};

/// A read-only view of one node of a parsed document. Cheap to copy; valid while the
/// JsonDocument it came from lives. A default-constructed view is "absent".
class JsonValue {
public:
    JsonValue() = default;
    explicit JsonValue(const nlohmann::ordered_json* node) : node(node) {}

    bool IsPresent() const { return node != nullptr; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;

    /// Member count of an object, element count of an array, 0 otherwise.
    size_t Size() const;
    /// The member named `key` of an object; absent when there is none or this is no object.
    JsonValue Get(std::string_view key) const;
    bool Has(std::string_view key) const { return Get(key).IsPresent(); }
    /// Element `index` of an array; absent when out of range or this is no array.
    JsonValue At(size_t index) const;
    /// Member values of an object or elements of an array, in document order; empty otherwise.
    std::vector<JsonValue> Entries() const;
    /// Members of an object in document order (names and values); empty otherwise.
    std::vector<std::pair<std::string, JsonValue>> Members() const;

    /// Typed reads: empty when the value is absent or of another JSON type.
    std::optional<std::string> AsString() const;
    std::optional<double> AsNumber() const;
    /// A number that is integral and fits 32 bits.
    std::optional<int32_t> AsInt() const;
    std::optional<bool> AsBool() const;

    /// The value's compact JSON text ("" when absent). A string keeps its quotes.
    std::string Text() const;
    /// The value's JSON text with one pair of surrounding double quotes removed, if present:
    /// the string "3,4" gives 3,4 and the number 7 gives 7.
    std::string TextUnquoted() const;

    const nlohmann::ordered_json* Node() const { return node; }

private:
    const nlohmann::ordered_json* node = nullptr;
};

/// A parsed document; owns the tree that its JsonValue views point into.
class JsonDocument {
public:
    /// Containers (objects and arrays) nested in one another, the root counting as the first.
    static constexpr int MaxDepth = 64;

    /// Parses `text`. Fails with a reason (including the byte offset) on bad JSON or on containers
    /// nested deeper than MaxDepth.
    static Result<JsonDocument> Parse(std::string_view text);

    JsonValue Root() const { return JsonValue(tree.get()); }
    /// Moves the tree out (copies it if another JsonDocument shares it). Afterwards this document
    /// is empty and views into it are invalid.
    nlohmann::ordered_json TakeRoot() &&;

private:
    std::shared_ptr<nlohmann::ordered_json> tree;
};

} // namespace quill
