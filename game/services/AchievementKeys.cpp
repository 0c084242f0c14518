/*
 * A counter value goes in and the achievement key for it comes out, found by scanning small tables
 * of inclusive ranges. Power-up lookups first choose a table by type, then scan it the same way;
 * an empty view stands for "no key". The list of all keys is built from the same tables, so a new
 * band is both picked and known without a second edit. Nothing here changes after it is built, so
 * the calls can come in any order.
 */
#include "game/services/AchievementKeys.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace quill::AchievementKeys {

namespace {

// The largest int32_t makes the upper test true for every count, so a band ending here has no
// upper limit.
constexpr int32_t Unbounded = std::numeric_limits<int32_t>::max();

// Counts from `low` to `high`, both included, pick `key`.
struct Band {
    int32_t low;
    int32_t high;
    std::string_view key;
};

constexpr std::array<Band, 6> ShapesCompletedBands{{
    {10, 99, "shape_completed_10"},
    {100, 999, "shape_completed_100"},
    {1000, 9999, "shape_completed_1000"},
    {10000, 99999, "shape_completed_10000"},
    {100000, 999999, "shape_completed_100000"},
    {1000000, Unbounded, "shape_completed_1000000"},
}};

// The last band ends at 109: a longer run earns nothing more.
constexpr std::array<Band, 5> WithoutDyingBands{{
    {5, 14, "shape_completed_nodeath_5"},
    {15, 29, "shape_completed_nodeath_15"},
    {30, 49, "shape_completed_nodeath_30"},
    {50, 99, "shape_completed_nodeath_50"},
    {100, 109, "shape_completed_nodeath_100"},
}};

using PowerUpBands = std::array<Band, 4>;

// The four power-up limits are written once here and differ between families only in their keys.
// The views point at string literals, which live as long as the program.
constexpr PowerUpBands PowerUpFamily(std::string_view k5, std::string_view k15, std::string_view k30,
                                     std::string_view k50) {
    return {{{5, 14, k5}, {15, 29, k15}, {30, 49, k30}, {50, Unbounded, k50}}};
}

constexpr PowerUpBands UseSlowAIBands =
    PowerUpFamily("powerup_use_slowai_5", "powerup_use_slowai_15", "powerup_use_slowai_30", "powerup_use_slowai_50");
constexpr PowerUpBands UseSimplifyBands = PowerUpFamily("powerup_use_simplify_5", "powerup_use_simplify_15",
                                                        "powerup_use_simplify_30", "powerup_use_simplify_50");
constexpr PowerUpBands UseFreezeBands =
    PowerUpFamily("powerup_use_freeze_5", "powerup_use_freeze_15", "powerup_use_freeze_30", "powerup_use_freeze_50");
constexpr PowerUpBands EarnSlowAIBands = PowerUpFamily("powerup_earn_slowai_5", "powerup_earn_slowai_15",
                                                       "powerup_earn_slowai_30", "powerup_earn_slowai_50");
constexpr PowerUpBands EarnSimplifyBands = PowerUpFamily("powerup_earn_simplify_5", "powerup_earn_simplify_15",
                                                         "powerup_earn_simplify_30", "powerup_earn_simplify_50");
constexpr PowerUpBands EarnFreezeBands = PowerUpFamily("powerup_earn_freeze_5", "powerup_earn_freeze_15",
                                                       "powerup_earn_freeze_30", "powerup_earn_freeze_50");

// Returns the key of the first band that holds `count`, both ends included. With the shape bands
// 99 gives "shape_completed_10" and 100 gives "shape_completed_100". Bands must not overlap, or
// the earlier one would hide the later.
template <size_t N>
std::string_view Pick(const std::array<Band, N>& bands, int32_t count) {
    for (const Band& band : bands)
        if (count >= band.low && count <= band.high)
            return band.key;
    // Reached by a count below the first band, such as 4 power-ups, or above a closed last one,
    // such as 110 shapes without dying.
    return {};
}

// The pointer refers to a constant table, so callers never free it; null means the type has no
// bands.
const PowerUpBands* UsedBands(PowerUpTypeEnum type) {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return &UseSlowAIBands;
    case PowerUpTypeEnum::FreezeAI: return &UseFreezeBands;
    case PowerUpTypeEnum::SimplifyShape: return &UseSimplifyBands;
    default: return nullptr;
    }
}

const PowerUpBands* EarnedBands(PowerUpTypeEnum type) {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return &EarnSlowAIBands;
    case PowerUpTypeEnum::FreezeAI: return &EarnFreezeBands;
    case PowerUpTypeEnum::SimplifyShape: return &EarnSimplifyBands;
    default: return nullptr;
    }
}

template <size_t N>
void Append(std::vector<std::string>& keys, const std::array<Band, N>& bands) {
    for (const Band& band : bands)
        keys.emplace_back(band.key);
}

std::vector<std::string> MakeAllKeys() {
    std::vector<std::string> keys;
    Append(keys, ShapesCompletedBands);
    Append(keys, WithoutDyingBands);
    // The order of this list is part of what All() promises: the used families first, then the
    // earned ones, each as slow, simplify, freeze. With 6 + 5 + 6 × 4 + 1 entries the result has
    // 36 keys.
    for (const PowerUpBands* family :
         {&UseSlowAIBands, &UseSimplifyBands, &UseFreezeBands, &EarnSlowAIBands, &EarnSimplifyBands, &EarnFreezeBands})
        Append(keys, *family);
    keys.emplace_back(GameCompleted);
    return keys;
}

} // namespace

std::string_view ForShapesCompleted(int32_t count) { return Pick(ShapesCompletedBands, count); }

std::string_view ForShapesWithoutDying(int32_t count) { return Pick(WithoutDyingBands, count); }

std::string_view ForPowerUpUsed(PowerUpTypeEnum type, int32_t count) {
    const PowerUpBands* bands = UsedBands(type);
    return bands ? Pick(*bands, count) : std::string_view();
}

std::string_view ForPowerUpEarned(PowerUpTypeEnum type, int32_t count) {
    const PowerUpBands* bands = EarnedBands(type);
    return bands ? Pick(*bands, count) : std::string_view();
}

std::span<const std::string> All() {
    // Built on the first call and kept for the rest of the run, so the returned span stays valid.
    static const std::vector<std::string> keys = MakeAllKeys();
    return keys;
}

// An exact, case-sensitive search; an empty key is not known, because no table entry is empty.
bool IsKnown(std::string_view key) {
    const std::span<const std::string> keys = All();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace quill::AchievementKeys
