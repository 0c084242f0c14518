/*
 * Describes the badges as templates whose lambdas build the object tree only when a scene
 * instantiates them, and places a finished badge where the caller wants it. The two life badges
 * share one builder and differ in name, amount and amount colour; the power-up badge puts its own
 * row together from the same helpers. In each case the root ends up with an ActionBadge that is
 * given the picture and the amount text. The heart is computed once and its texture shared by the
 * badges and by callers of HeartSprite.
 */
#include "game/scene/BadgeTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenStyle.h"
#include "game/screens/ActionBadge.h"

#include <memory>
#include <string>

namespace quill::BadgeTemplates {

namespace {

// Life badges: a red heart with the amount to its right, in a bare row (no panel behind it, so it
// reads as floating over the game). A badge that stays fades out over its whole life.
const Vector2 LifeBadgeSize{300.0f, 140.0f};
const Vector2 HeartSize{120.0f, 110.0f};
// The heart covers x from -80 - 60 = -140 to -20 and the amount starts at 70 - 85 = -15, so 5
// units lie between them. Changing a size means moving its position too.
const Vector2 HeartPosition{-80.0f, 0.0f};
const Vector2 LifeAmountSize{170.0f, 140.0f};
const Vector2 LifeAmountPosition{70.0f, 0.0f};
constexpr float LifeBadgeSeconds = 1.5f;
const Color LifeGainedColor = ScreenStyle::Lime;

// The use-power-up badge: the power-up's icon with "-1" beside it, quick (one second).
const Vector2 PowerUpBadgeSize{260.0f, 120.0f};
const Vector2 PowerUpIconSize{100.0f, 100.0f};
// The icon's right edge, -60 + 50 = -10, meets the left edge of the amount's box, 60 - 70 = -10.
const Vector2 PowerUpIconPosition{-60.0f, 0.0f};
const Vector2 PowerUpAmountSize{140.0f, 120.0f};
const Vector2 PowerUpAmountPosition{60.0f, 0.0f};
constexpr float PowerUpBadgeSeconds = 1.0f;

constexpr float BadgeTextSize = 96.0f;
constexpr int HeartTexels = 64;
constexpr int HeartSamplesPerAxis = 4; // smooth edge without a shader of its own

// Inside the heart curve (x² + y² − 1)³ − x²·y³ ≤ 0, which spans about x ∈ [−1.14, 1.14],
// y ∈ [−1, 1.24].
bool InsideHeart(float x, float y) {
    // At (0, 1) a is 0, so the point is just inside; at (0, 1.1) a is 0.21 and the second term is
    // 0, so it is outside. That is the notch between the lobes, which rise higher on either side.
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

// The heart as a white coverage mask, drawn once in code so that it is one image: the badge's
// fade then covers all of it. The image's colour tints it.
SpriteTexturePtr HeartTexture() {
    // Being a static local, the texture is built on the first call and kept until the program
    // ends; later calls return the same pointer.
    static const SpriteTexturePtr texture = [] {
        auto heart = std::make_shared<SpriteTexture>();
        heart->width = HeartTexels;
        heart->height = HeartTexels;
        // All four channels start at 255 and only alpha is rewritten below. Colour stays white
        // even where the mask is transparent, so filtering across the edge does not pull in a dark
        // fringe.
        heart->rgba.assign(static_cast<size_t>(HeartTexels * HeartTexels * 4), 255);
        constexpr float Samples = HeartSamplesPerAxis * HeartSamplesPerAxis;
        for (int row = 0; row < HeartTexels; ++row) {
            for (int column = 0; column < HeartTexels; ++column) {
                int covered = 0;
                for (int sy = 0; sy < HeartSamplesPerAxis; ++sy)
                    for (int sx = 0; sx < HeartSamplesPerAxis; ++sx) {
                        const float u = (column + (sx + 0.5f) / HeartSamplesPerAxis) / HeartTexels;
                        const float v = (row + (sy + 0.5f) / HeartSamplesPerAxis) / HeartTexels;
                        // Maps the square onto x from -1.2 to 1.2 and y from 1.3 down to -1.1,
                        // which leaves a small margin round the curve so that no lobe or tip is
                        // cut off.
                        covered += InsideHeart(-1.2f + 2.4f * u, 1.3f - 2.4f * v) ? 1 : 0; // first row on top
                    }
                const size_t alpha = static_cast<size_t>(row * HeartTexels + column) * 4 + 3;
                // Coverage becomes alpha, rounded to nearest: 8 of 16 samples give 127.5 + 0.5 =
                // 128, and 16 of 16 give 255.5, which truncates to 255.
                heart->rgba[alpha] = static_cast<uint8_t>(255.0f * static_cast<float>(covered) / Samples + 0.5f);
            }
        }
        heart->version = 1;
        return SpriteTexturePtr(std::move(heart));
    }();
    return texture;
}

// The anchor is the parent's middle, so the positions passed in are offsets from the parent's
// centre.
RectTransform* AddRect(Scene& scene, const char* name, GameObject* parent, const Vector2& size,
                       const Vector2& position) {
    RectTransform* rect = RectTransform::Create(scene, name, parent);
    rect->Place({0.5f, 0.5f}, size, position);
    return rect;
}

// Left alignment keeps the amount next to the picture whatever its length. Wrapping is off and
// best fit on, so a longer amount written later stays on one line and is fitted to the box.
Text* AddAmountText(Scene& scene, GameObject* parent, const Vector2& size, const Vector2& position, const char* amount,
                    const Color& color) {
    Text* text = AddRect(scene, "AmountText", parent, size, position)->GetGameObject().AddComponent<Text>();
    TextStyle style;
    style.fontName = ScreenStyle::HeadingFont;
    style.fontSize = BadgeTextSize;
    style.bestFit = true;
    style.alignH = TextAlignH::Left;
    style.alignV = TextAlignV::Middle;
    style.wrap = false;
    text->SetStyle(style);
    text->SetText(amount);
    text->color = color;
    return text;
}

// Both times are equal so that the fade finishes just as the badge's life does; a shorter life
// would cut the fade off part-way.
ActionBadge* AddBadge(GameObject& root, float seconds) {
    auto* badge = root.AddComponent<ActionBadge>();
    badge->fadeDuration = seconds;
    badge->maxLifetime = seconds;
    return badge;
}

GameObject* BuildLifeBadge(Scene& scene, GameObject* parent, const char* name, const char* amount,
                           const Color& amountColor) {
    GameObject& root = AddRect(scene, name, parent, LifeBadgeSize, {0.0f, 0.0f})->GetGameObject();
    auto* heart = AddRect(scene, "Heart", &root, HeartSize, HeartPosition)->GetGameObject().AddComponent<Image>();
    heart->sprite.texture = HeartTexture();
    heart->color = ScreenStyle::Red;
    // The badge floats over the game, so its picture must not catch touches meant for what lies
    // beneath.
    heart->raycastTarget = false;
    Text* text = AddAmountText(scene, &root, LifeAmountSize, LifeAmountPosition, amount, amountColor);
    ActionBadge* badge = AddBadge(root, LifeBadgeSeconds);
    badge->Image = heart;
    badge->MinusOneText = text;
    return &root;
}

} // namespace

SpriteTexturePtr HeartSprite() { return HeartTexture(); }

ObjectTemplate VideoRewardLifeBadgeTemplate() {
    return {"VideoRewardLifeBadge", [](Scene& scene, GameObject* parent) {
                return BuildLifeBadge(scene, parent, "VideoRewardLifeBadge", "+3", LifeGainedColor);
            }};
}

ObjectTemplate LoseLifeBadgeTemplate() {
    return {"LoseLifeBadge", [](Scene& scene, GameObject* parent) {
                return BuildLifeBadge(scene, parent, "LoseLifeBadge", "-1", ScreenStyle::Text);
            }};
}

ObjectTemplate UsePowerUpBadgeTemplate() {
    return {"UsePowerUpBadge", [](Scene& scene, GameObject* parent) {
                GameObject& root =
                    AddRect(scene, "UsePowerUpBadge", parent, PowerUpBadgeSize, {0.0f, 0.0f})->GetGameObject();
                auto* icon = AddRect(scene, "Icon", &root, PowerUpIconSize, PowerUpIconPosition)
                                 ->GetGameObject()
                                 .AddComponent<Image>();
                // A radius of half the 100-unit side, 50, rounds the square image into a disc.
                icon->cornerRadius = PowerUpIconSize.x * 0.5f;
                icon->color = ScreenStyle::Cyan;
                icon->raycastTarget = false;
                Text* text =
                    AddAmountText(scene, &root, PowerUpAmountSize, PowerUpAmountPosition, "-1", ScreenStyle::Text);
                ActionBadge* badge = AddBadge(root, PowerUpBadgeSeconds);
                badge->Image = icon;
                badge->MinusOneText = text;
                return &root;
            }};
}

// Null comes back both for an empty template and when Instantiate yields nothing, so callers must
// check before using the badge. The position is set after building because the templates here put
// their root at (0, 0).
GameObject* SpawnBadge(Scene& scene, const ObjectTemplate& badgeTemplate, GameObject* parent, const Vector2& position) {
    if (!badgeTemplate)
        return nullptr;
    GameObject* badge = scene.Instantiate(badgeTemplate, parent);
    if (!badge)
        return nullptr;
    if (auto* rect = badge->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(position);
    return badge;
}

} // namespace quill::BadgeTemplates
