/*
 * Turns a list of achievement states into tiles and shows them in the panel. Present has Merge
 * pair each state with a title, fills one pooled tile per pair through ItemAt, then sizes the list
 * and opens the panel. Titles come from the catalogue when one is set, and otherwise from the
 * achievement's key by TitleForKey. A back press only raises a flag, which Update turns into the
 * closing.
 */
#include "game/screens/AchievementsScreenController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "game/config/ScreenText.h"
#include "game/screens/AchievementItem.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace quill {

namespace {

// "{0}" becomes the count, "{1}" the power-up's name: the languages order them as they need.
std::string Filled(std::string text, std::string_view count, std::string_view powerUp = {}) {
    // The search goes on behind the inserted value, so a value that itself contains the mark
    // cannot make the loop run forever.
    for (auto [mark, value] : {std::pair{std::string_view("{0}"), count}, std::pair{std::string_view("{1}"), powerUp}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

bool IsCount(std::string_view text) {
    // One to seven digits: "25" passes, an empty text and "12345678" do not. The cast matters
    // because isdigit is undefined for negative char values.
    return !text.empty() && text.size() <= 7 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The power-up named in a key ("slowai", "freeze", "simplify") as the game calls it.
std::string PowerUpName(std::string_view type) {
    if (type == "slowai")
        return ScreenText::Get("powerup_slowai");
    if (type == "freeze")
        return ScreenText::Get("powerup_freezeai");
    if (type == "simplify")
        return ScreenText::Get("powerup_simplifyshape");
    // An empty name tells TitleForKey that the type is unknown, and it falls back to the key.
    return {};
}

} // namespace

void AchievementsScreenController::Awake() {
    ActionRegistry::Bind(this, "AchievementsScreen.Open", [this](auto) { Open(); });
    ActionRegistry::Bind(this, "AchievementsScreen.CloseButtonAction", [this](auto) { CloseButtonAction(); });
}

void AchievementsScreenController::OnEnable() { Listen(Input::onBack, &AchievementsScreenController::OnBack); }

void AchievementsScreenController::Update() {
    // The flag is lowered before closing, so one back press closes once.
    if (closeRequested) {
        closeRequested = false;
        CloseButtonAction();
    }
}

// Closed a frame later, for the reason LeaderboardScreenController gives.
void AchievementsScreenController::OnBack() { closeRequested = IsOpen(); }

// Only passes the request to the services; in this class it is Present that opens the panel.
void AchievementsScreenController::Open() { GameServices::Current().ShowAchievementsScreen(); }

void AchievementsScreenController::CloseButtonAction() { flow.Close(Panel); }

std::string AchievementsScreenController::TitleForKey(std::string_view key) {
    if (key == "game_completed")
        return ScreenText::Get("achievement_game_completed");
    // The key is cut at its last underscore: "powerup_use_freeze_25" gives the count "25" and the
    // stem "powerup_use_freeze", from which the prefix below leaves "freeze". Without an
    // underscore both parts are empty, so the count check fails and the key itself becomes the
    // title.
    const size_t lastUnderscore = key.rfind('_');
    const std::string_view count = lastUnderscore == std::string_view::npos ? "" : key.substr(lastUnderscore + 1);
    const std::string_view stem = key.substr(0, lastUnderscore == std::string_view::npos ? 0 : lastUnderscore);
    if (!IsCount(count))
        return std::string(key);
    if (stem == "shape_completed_nodeath")
        return Filled(ScreenText::Get("achievement_nodeath"), count);
    if (stem == "shape_completed")
        return Filled(ScreenText::Get("achievement_shapes"), count);
    for (auto [prefix, code] : {std::pair{std::string_view("powerup_use_"), "achievement_use"},
                                std::pair{std::string_view("powerup_earn_"), "achievement_earn"}})
        if (stem.starts_with(prefix))
            if (std::string name = PowerUpName(stem.substr(prefix.size())); !name.empty())
                return Filled(ScreenText::Get(code), count, name);
    return std::string(key);
}

std::vector<std::pair<AchievementTile, AchievementState>>
AchievementsScreenController::Merge(const std::vector<AchievementState>& states) const {
    std::vector<std::pair<AchievementTile, AchievementState>> tiles;
    if (!catalogue) {
        for (const AchievementState& state : states)
            tiles.push_back({{state.id, TitleForKey(state.id)}, state});
        // The furthest first: what is done, then what is nearest to done.
        std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
            return a.second.percentCompleted > b.second.percentCompleted;
        });
        return tiles;
    }
    // The map holds views and pointers into `states`, so it must not outlive that list. If an id
    // occurs twice, emplace keeps the first state.
    std::unordered_map<std::string_view, const AchievementState*> byId;
    for (const AchievementState& state : states)
        byId.emplace(state.id, &state);
    // The catalogue decides which tiles appear and in what order: a state whose id it lacks is
    // dropped, and an entry without a state shows as 0 percent with no date.
    for (AchievementTile& tile : catalogue()) {
        auto found = byId.find(tile.id);
        AchievementState state = found != byId.end() ? *found->second : AchievementState{tile.id, 0.0, {}};
        // The tile is moved only here, after its id has served for the lookup and the default
        // state.
        tiles.emplace_back(std::move(tile), std::move(state));
    }
    return tiles;
}

AchievementItem* AchievementsScreenController::ItemAt(int index) {
    // Tiles are made on demand and kept for later calls, so the pool grows to the longest list
    // shown so far.
    while (static_cast<int>(items.size()) <= index) {
        GameObject* tile =
            ContentContainer && ItemTemplate ? GetScene().Instantiate(ItemTemplate, ContentContainer) : nullptr;
        auto* item = tile ? tile->GetComponent<AchievementItem>() : nullptr;
        if (!item) {
            Log::Error("The achievements screen needs a content container and a tile template with an AchievementItem");
            return nullptr;
        }
        // The pool's size before push_back is the new tile's slot: the first is named
        // "AchievementItem_1" and placed at index 0.
        tile->name = "AchievementItem_" + std::to_string(items.size() + 1);
        if (auto* rect = tile->GetComponent<RectTransform>())
            ServicesScreenFlow::PlaceInList(*rect, static_cast<int>(items.size()), ItemSize, ItemSpacing,
                                            ContentPadding);
        items.push_back(item);
    }
    return items[static_cast<size_t>(index)];
}

void AchievementsScreenController::Present(const std::vector<AchievementState>& states) {
    const std::vector<std::pair<AchievementTile, AchievementState>> tiles = Merge(states);
    const int count = std::min(static_cast<int>(tiles.size()), MaxItems);
    int shown = 0;
    for (; shown < count; ++shown) {
        AchievementItem* item = ItemAt(shown);
        // Stopping here leaves `shown` at the number of tiles really filled, which the hiding, the
        // list's size and the empty text below rely on.
        if (!item)
            break;
        // A pooled tile may have been hidden by an earlier, shorter list.
        item->GetGameObject().SetActive(true);
        const auto& [tile, state] = tiles[static_cast<size_t>(shown)];
        item->Show(tile.title, state);
    }
    // Hides what is left of a longer list: after eight tiles and now five, indices 5 to 7 go.
    for (size_t i = static_cast<size_t>(shown); i < items.size(); ++i)
        items[i]->GetGameObject().SetActive(false);
    if (auto* content = ContentContainer ? ContentContainer->GetComponent<RectTransform>() : nullptr)
        ServicesScreenFlow::SizeList(*content, shown, ItemSize, ItemSpacing, ContentPadding);
    if (ScrollView)
        ScrollView->SetScrollOffset(0.0f);
    if (EmptyText)
        EmptyText->SetActive(shown == 0);
    flow.Open(Panel);
}

} // namespace quill
