/*
 * Reads one biome row from its main-table entry and its river entry, and refuses it with a message
 * at the first fault found. Parse checks the entries and list lengths first, then the number
 * ranges, and fills the config last, so the setters can index the lists and convert colours
 * without checks of their own. The range tables count numbers from 1 while the setters index from
 * 0: number 4 of "r" is r[3]. Both must change together when a list's layout does.
 */
#include "game/config/LevelBiomeConfig.h"

#include "game/config/TableParsing.h"

#include <optional>
#include <string>
#include <vector>

namespace quill {

namespace {

using Type = LevelBiomeConfig::LevelBiomeTypeEnum;

// Serves both as the upper bound for "b" and as the end of the wormhole range, so a type added
// after HexagonFissure has to move it.
constexpr int32_t LastBiomeType = static_cast<int32_t>(Type::HexagonFissure);

// Hue in degrees, saturation and value in percent; values above 100 % glow.
Color ColorFromHSV(const std::vector<float>& numbers, size_t first) {
    // Takes three numbers starting at `first` and scales them to fractions: 180, 50, 200 become
    // 0.5, 0.5 and 2.0.
    return Math::HSVToRGB(numbers[first] / 360.0f, numbers[first + 1] / 100.0f, numbers[first + 2] / 100.0f, true);
}

// "b" is normally a string holding the integer; a bare integral number is read the same way.
Result<Type> ReadBiomeType(JsonValue node) {
    JsonValue value = node.Get("b");
    std::optional<int32_t> number;
    if (!value.IsPresent())
        return Result<Type>::Failure("\"b\" is missing");
    // A string that does not parse leaves `number` empty and so ends in the same message as a bare
    // number that is not integral.
    if (auto text = value.AsString())
        number = TableParsing::ParseInteger(*text);
    else
        number = value.AsInt();
    if (!number)
        return Result<Type>::Failure("\"b\" is not an integer: " + TableParsing::Excerpt(value));
    // Checked before the cast, because the cast itself would accept 21 and give a type without a
    // name.
    if (*number < 0 || *number > LastBiomeType)
        return Result<Type>::Failure("\"b\" " + std::to_string(*number) + " is not a biome type (0 to " +
                                     std::to_string(LastBiomeType) + ")");
    return static_cast<Type>(*number);
}

// The ranges a row's numbers must keep. Colours go through an HSV conversion whose sector
// arithmetic needs a hue of at most a turn; a value may glow up to ten times white (the shipped
// rows glow up to four). Positions are fractions of the ground's width.
struct NumberRange {
    size_t first; // 1-based, as the table's documentation counts
    size_t last;
    // The range applies to `first`, `first + step` and so on up to `last`: 1, 7, 3 covers the hues
    // at 1, 4 and 7.
    size_t step;
    float low;
    float high;
    const char* meaning;
};

constexpr float MaxColorValuePercent = 1000.0f;

constexpr NumberRange ColorRanges[] = {
    {1, 7, 3, 0.0f, 360.0f, "hue"},
    {2, 8, 3, 0.0f, 100.0f, "saturation"},
    {3, 9, 3, 0.0f, MaxColorValuePercent, "value"},
};
// Numbers 3 to 8 are the six gradient locations; strength and noise scale, numbers 1 and 2, have
// no range.
constexpr NumberRange MountainRanges[] = {{3, 8, 1, 0.0f, 1.0f, "position"}};
// Depth and winding strength, numbers 1 and 3, have no range and are taken as they come.
constexpr NumberRange RiverRanges[] = {
    {2, 2, 1, 0.0f, 1.0f, "water height"}, {4, 7, 3, 0.0f, 360.0f, "hue"},
    {5, 8, 3, 0.0f, 100.0f, "saturation"}, {6, 9, 3, 0.0f, MaxColorValuePercent, "value"},
    {10, 13, 1, 0.0f, 1.0f, "position"},
};

// Gives the message for the first number outside its range, or nothing when all fit; both ends of
// a range are allowed. It goes range by range, so a bad hue at number 7 is reported before a bad
// saturation at number 2. The caller must have checked the list's length, since the indexing here
// is unchecked.
template <size_t N>
std::optional<std::string> OutOfRange(const std::vector<float>& numbers, const char* key,
                                      const NumberRange (&ranges)[N]) {
    for (const NumberRange& range : ranges)
        for (size_t number = range.first; number <= range.last; number += range.step) {
            const float value = numbers[number - 1];
            if (value < range.low || value > range.high)
                return "\"" + std::string(key) + "\" number " + std::to_string(number) + " (" + range.meaning + ") " +
                       TableParsing::NumberText(value) + " is outside " + TableParsing::NumberText(range.low) + " to " +
                       TableParsing::NumberText(range.high);
        }
    return std::nullopt;
}

void SetTerrain(LevelBiomeConfig& config, const std::vector<float>& t) {
    config.terrainColor = ColorFromHSV(t, 0);
    config.gridColor = ColorFromHSV(t, 3);
    config.fogColor = ColorFromHSV(t, 6);
    // Has to follow the conversion, which assigns the whole colour, alpha included.
    config.fogColor.a = 0.1f;
    config.terrainStrength = t[9];
    config.terrainNoiseScale = t[10];
}

void SetMountains(LevelBiomeConfig& config, const std::vector<float>& m) {
    config.mountainStrength = m[0];
    config.mountainNoiseScale = m[1];
    config.mountainGradientLocation1 = m[2];
    config.mountainGradientLocation2 = m[3];
    config.mountainGradientLocation3 = m[4];
    config.mountainGradientLocation4 = m[5];
    config.mountainGradientLocation5 = m[6];
    config.mountainGradientLocation6 = m[7];
}

// The two colours take r[3] to r[5] and r[6] to r[8], which is why the locations start at r[9].
void SetRiver(LevelBiomeConfig& config, const std::vector<float>& r) {
    config.riverDepth = r[0];
    config.riverWaterHeight = r[1];
    config.riverWindingStrength = r[2];
    config.riverColor = ColorFromHSV(r, 3);
    config.riverHighlightColor = ColorFromHSV(r, 6);
    config.riverLocation1 = r[9];
    config.riverLocation2 = r[10];
    config.riverLocation3 = r[11];
    config.riverLocation4 = r[12];
}

} // namespace

Result<LevelBiomeConfig> LevelBiomeConfig::Parse(JsonValue node, JsonValue riverNode) {
    using Row = Result<LevelBiomeConfig>;
    if (!node.IsObject())
        return Row::Failure("the row is not a JSON object: " + TableParsing::Excerpt(node));
    if (!riverNode.IsObject())
        return Row::Failure("river entry is not a JSON object: " + TableParsing::Excerpt(riverNode));
    // A missing "l" is no fault at this point and gives -1; the table's numbering rule turns such
    // a row down afterwards.
    auto id = TableParsing::ReadInteger(node, "l", -1);
    if (!id)
        return Row::Failure(id.Error());
    auto type = ReadBiomeType(node);
    if (!type)
        return Row::Failure(type.Error());
    // The lengths asked for here and below, 11, 8 and 13, are what make the highest indexes used,
    // t[10], m[7] and r[12], valid.
    auto terrain = TableParsing::ReadNumberList(node, "t", 11);
    if (!terrain)
        return Row::Failure(terrain.Error());
    auto mountains = TableParsing::ReadNumberList(node, "m", 8);
    if (!mountains)
        return Row::Failure(mountains.Error());
    auto river = TableParsing::ReadNumberList(riverNode, "r", 13);
    // Marks the fault as the river entry's, since the table reports it under the main table's name
    // and row.
    if (!river)
        return Row::Failure("river " + river.Error());
    if (auto fault = OutOfRange(*terrain, "t", ColorRanges))
        return Row::Failure(*fault);
    if (auto fault = OutOfRange(*mountains, "m", MountainRanges))
        return Row::Failure(*fault);
    if (auto fault = OutOfRange(*river, "r", RiverRanges))
        return Row::Failure("river " + *fault);

    LevelBiomeConfig config;
    config.id = *id;
    config.LevelBiomeType = *type;
    SetTerrain(config, *terrain);
    SetMountains(config, *mountains);
    SetRiver(config, *river);
    return config;
}

// Relies on the wormhole types forming one unbroken block at the end of the enum: Rainbow (10)
// gives false, Wormhole (11) and HexagonFissure (20) give true.
bool LevelBiomeConfig::IsWormhole() const {
    auto value = static_cast<int32_t>(LevelBiomeType);
    return value >= static_cast<int32_t>(Type::Wormhole) && value <= LastBiomeType;
}

// Looks at "l" alone, so it also gives the id of an entry that Parse would refuse.
int32_t LevelBiomeConfig::GetId(JsonValue node) { return node.Get("l").AsInt().value_or(-1); }

const char* ToString(LevelBiomeConfig::LevelBiomeTypeEnum type) {
    switch (type) {
    case Type::Grid: return "Grid";
    case Type::Ocean: return "Ocean";
    case Type::Grassland: return "Grassland";
    case Type::Arctic: return "Arctic";
    case Type::Desert: return "Desert";
    case Type::Volcanic: return "Volcanic";
    case Type::Canyon: return "Canyon";
    case Type::Tropical: return "Tropical";
    case Type::Swamp: return "Swamp";
    case Type::Abyss: return "Abyss";
    case Type::Rainbow: return "Rainbow";
    case Type::Wormhole: return "Wormhole";
    case Type::Singularity: return "Singularity";
    case Type::Unknown: return "Unknown";
    case Type::Fissure: return "Fissure";
    case Type::Hyperspace: return "Hyperspace";
    case Type::SquareWormhole: return "SquareWormhole";
    case Type::TriangleUnknown: return "TriangleUnknown";
    case Type::DiamondFissure: return "DiamondFissure";
    case Type::RectangleFissure: return "RectangleFissure";
    case Type::HexagonFissure: return "HexagonFissure";
    }
    // Reached only by a value cast from outside the enumerators. The switch has no default, which
    // lets compilers with switch warnings point out an enumerator without a name.
    return "?";
}

} // namespace quill
