#include "game/config/LevelConfig.h"

#include "game/config/TableParsing.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quill {

namespace {

// A sanity bound on one expanded list: a real level has a few dozen shapes, and a stray count
// in a remote table must not exhaust memory.
constexpr size_t MaxShapesPerList = 1000;

// A shape string is "<points>,<count>": exactly two integers around one comma, blanks around
// each integer allowed. A count of 0 or less contributes nothing.
// Returns the fault, or nothing when the shapes were appended.
std::optional<std::string> AppendShapes(std::string_view shape, std::vector<LevelShapeConfig>& shapes) {
    size_t comma = shape.find(',');
    if (comma == std::string_view::npos)
        return "is not two integers separated by a comma";
    auto points = TableParsing::ParseInteger(shape.substr(0, comma));
    auto count = TableParsing::ParseInteger(shape.substr(comma + 1));
    if (!points || !count)
        return "is not two integers separated by a comma";
    if (*points < LevelShapeConfig::MinPoints || *points > LevelShapeConfig::MaxPoints)
        return "has " + std::to_string(*points) + " points, outside " + std::to_string(LevelShapeConfig::MinPoints) +
               " to " + std::to_string(LevelShapeConfig::MaxPoints);
    if (*count <= 0)
        return std::nullopt;
    if (static_cast<size_t>(*count) > MaxShapesPerList - shapes.size())
        return "would make more than " + std::to_string(MaxShapesPerList) + " shapes";
    shapes.insert(shapes.end(), static_cast<size_t>(*count), LevelShapeConfig{*points});
    return std::nullopt;
}

Result<std::vector<LevelShapeConfig>> ReadShapes(JsonValue row, std::string_view key) {
    using Shapes = Result<std::vector<LevelShapeConfig>>;
    std::string label = "\"" + std::string(key) + "\"";
    JsonValue list = row.Get(key);
    if (!list.IsPresent())
        return std::vector<LevelShapeConfig>();
    if (!list.IsArray())
        return Shapes::Failure(label + " is not an array");
    std::vector<LevelShapeConfig> shapes;
    std::vector<JsonValue> elements = list.Entries();
    for (size_t index = 0; index < elements.size(); ++index) {
        auto element = [&] {
            return label + " element " + std::to_string(index) + " " + TableParsing::Excerpt(elements[index]);
        };
        auto shape = elements[index].AsString();
        if (!shape)
            return Shapes::Failure(element() + " is not a string");
        if (auto fault = AppendShapes(*shape, shapes))
            return Shapes::Failure(element() + " " + *fault);
    }
    return shapes;
}

// "r": comma-separated type letters. Only the exact pieces "o", "c" and "f" count; anything
// else is skipped, so a table may carry letters of types this build does not know.
Result<std::vector<LevelShapeTypeEnum>> ReadShapeTypes(JsonValue row) {
    std::vector<LevelShapeTypeEnum> types;
    JsonValue value = row.Get("r");
    if (value.IsPresent()) {
        auto text = value.AsString();
        if (!text)
            return Result<std::vector<LevelShapeTypeEnum>>::Failure("\"r\" is not a string");
        std::string_view rest = *text;
        while (true) {
            size_t comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            std::optional<LevelShapeTypeEnum> type;
            if (piece == "o")
                type = LevelShapeTypeEnum::Open;
            else if (piece == "c")
                type = LevelShapeTypeEnum::Closed;
            else if (piece == "f")
                type = LevelShapeTypeEnum::Filled;
            if (type && std::find(types.begin(), types.end(), *type) == types.end())
                types.push_back(*type);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    if (types.empty())
        types.push_back(LevelShapeTypeEnum::Open);
    return types;
}

std::vector<LevelShapeConfig> RepeatedShape(int32_t points, size_t count) {
    return std::vector<LevelShapeConfig>(count, LevelShapeConfig{points});
}

} // namespace

Result<LevelConfig> LevelConfig::Parse(JsonValue row) {
    using Row = Result<LevelConfig>;
    if (!row.IsObject())
        return Row::Failure("the row is not a JSON object: " + TableParsing::Excerpt(row));
    LevelConfig config;
    auto id = TableParsing::ReadInteger(row, "id", -1);
    if (!id)
        return Row::Failure(id.Error());
    auto standard = ReadShapes(row, "s");
    if (!standard)
        return Row::Failure(standard.Error());
    auto boss = ReadShapes(row, "b");
    if (!boss)
        return Row::Failure(boss.Error());
    auto underlings = ReadShapes(row, "bu");
    if (!underlings)
        return Row::Failure(underlings.Error());
    auto types = ReadShapeTypes(row);
    if (!types)
        return Row::Failure(types.Error());
    auto speed = TableParsing::ReadFloat(row, "m", 0.0f);
    if (!speed)
        return Row::Failure(speed.Error());
    if (standard->empty())
        return Row::Failure("\"s\" gives no standard shapes; a level needs at least one");

    config.id = *id;
    config.StandardShapes = std::move(*standard);
    config.BossShapes = std::move(*boss);
    config.BossUnderlingShapes = std::move(*underlings);
    config.AllowedShapeTypes = std::move(*types);
    config.MovementSpeed = *speed;

    // Every shape has at least two points, so the derived shapes are at least lines.
    int32_t maxPoints = config.GetNumMaxPoints();
    if (config.BossShapes.empty())
        config.BossShapes = RepeatedShape(maxPoints, 1);
    if (config.BossUnderlingShapes.empty())
        config.BossUnderlingShapes = RepeatedShape(maxPoints, 4);
    return config;
}

int32_t LevelConfig::GetNumMaxPoints() const {
    if (StandardShapes.empty())
        return 0;
    auto largest =
        std::max_element(StandardShapes.begin(), StandardShapes.end(),
                         [](const LevelShapeConfig& a, const LevelShapeConfig& b) { return a.Points < b.Points; });
    return largest->Points;
}

} // namespace quill
