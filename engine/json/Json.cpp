/*
 * Read access to a parsed JSON tree through views that hold just a node pointer. Text enters
 * through JsonDocument::Parse, which checks bracket depth before building the tree; Root then
 * gives a view, and Get, At, Entries and Members give further views into the same tree. A wrong
 * type, missing key or index out of range yields an absent view or an empty result, so lookups can
 * be chained and tested once at the end.
 */
#include "engine/json/Json.h"

#include <cmath>
#include <limits>

namespace quill {

using JsonNode = nlohmann::ordered_json;

bool JsonValue::IsNull() const { return node && node->is_null(); }
bool JsonValue::IsObject() const { return node && node->is_object(); }
bool JsonValue::IsArray() const { return node && node->is_array(); }
bool JsonValue::IsString() const { return node && node->is_string(); }
bool JsonValue::IsNumber() const { return node && node->is_number(); }
bool JsonValue::IsBool() const { return node && node->is_boolean(); }

// The type tests are false on a null node, so node is dereferenced only when set. They also make a
// scalar count 0, where the library's own size() gives 1.
size_t JsonValue::Size() const { return IsObject() || IsArray() ? node->size() : 0; }

JsonValue JsonValue::Get(std::string_view key) const {
    if (!IsObject())
        return {};
    auto found = node->find(key);
    return found == node->end() ? JsonValue() : JsonValue(&*found);
}

JsonValue JsonValue::At(size_t index) const {
    // operator[] on a const array does no range check, so the index has to be tested first.
    if (!IsArray() || index >= node->size())
        return {};
    return JsonValue(&(*node)[index]);
}

std::vector<JsonValue> JsonValue::Entries() const {
    std::vector<JsonValue> entries;
    if (!IsObject() && !IsArray())
        return entries;
    entries.reserve(node->size());
    for (const JsonNode& child : *node)
        entries.emplace_back(&child);
    return entries;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
    std::vector<std::pair<std::string, JsonValue>> members;
    if (!IsObject())
        return members;
    members.reserve(node->size());
    for (auto it = node->begin(); it != node->end(); ++it)
        members.emplace_back(it.key(), JsonValue(&it.value()));
    return members;
}

std::optional<std::string> JsonValue::AsString() const {
    if (!IsString())
        return std::nullopt;
    return node->get<std::string>();
}

std::optional<double> JsonValue::AsNumber() const {
    if (!IsNumber())
        return std::nullopt;
    return node->get<double>();
}

std::optional<int32_t> JsonValue::AsInt() const {
    if (!IsNumber())
        return std::nullopt;
    if (node->is_number_integer()) {
        // Unsigned values are read as uint64_t because 18446744073709551615 read as int64_t would
        // become -1 and pass the range check.
        auto wide = node->is_number_unsigned() ? static_cast<long double>(node->get<uint64_t>())
                                               : static_cast<long double>(node->get<int64_t>());
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(wide);
    }
    double value = node->get<double>();
    // A number stored as floating point counts when it is whole: 3.0 gives 3, 2.5 gives nothing.
    // The range test precedes the cast, since converting an out-of-range double to int32_t is
    // undefined.
    if (!std::isfinite(value) || std::floor(value) != value || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<bool> JsonValue::AsBool() const {
    if (!IsBool())
        return std::nullopt;
    return node->get<bool>();
}

std::string JsonValue::Text() const {
    if (!node)
        return {};
    // Invalid UTF-8 is replaced rather than thrown, so any parsed value can be dumped.
    return node->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonValue::TextUnquoted() const {
    std::string text = Text();
    // Just the outer quotes go; escapes stay as dumped, so the string a"b comes back as a\"b with
    // its backslash.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

namespace {

// The byte offset of the first bracket that opens a container deeper than `maxDepth`, if any.
// One pass over the bytes, brackets inside strings skipped: cheap next to parsing, and it keeps
// a hostile depth away from the tree, whose copy and dump recurse once per level.
std::optional<size_t> FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers cannot take depth below zero; otherwise leading ones such as ]] would
            // buy extra levels for the brackets after them.
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

Result<JsonDocument> JsonDocument::Parse(std::string_view text) {
    if (std::optional<size_t> offset = FirstTooDeep(text, MaxDepth))
        return Result<JsonDocument>::Failure("nested deeper than " + std::to_string(MaxDepth) + " levels at byte " +
                                             std::to_string(*offset));
    auto tree = std::make_shared<JsonNode>(JsonNode::parse(text.begin(), text.end(), nullptr, false));
    if (tree->is_discarded()) {
        // Parse again only to learn where it failed; the fast path above does not throw.
        try {
            auto unused = JsonNode::parse(text.begin(), text.end());
            (void)unused;
        } catch (const nlohmann::ordered_json::parse_error& error) {
            return Result<JsonDocument>::Failure("not valid JSON at byte " + std::to_string(error.byte));
        } catch (const std::exception&) {
        }
        // Also reached for errors that are not parse_error, such as the library's out_of_range for
        // 1e999, which carries no byte offset.
        return Result<JsonDocument>::Failure("not valid JSON");
    }
    JsonDocument document;
    document.tree = std::move(tree);
    return document;
}

nlohmann::ordered_json JsonDocument::TakeRoot() && {
    std::shared_ptr<JsonNode> taken = std::move(tree);
    if (!taken)
        return JsonNode();
    // taken is itself one owner, so a count of 1 means no other JsonDocument holds the tree and it
    // can be moved; otherwise the others keep theirs and this returns a copy.
    return taken.use_count() == 1 ? std::move(*taken) : *taken;
}

} // namespace quill
