/*
 * Builds the help window: a grid of two topic tiles and, behind them, two carousels of animated
 * pages, one on playing and one on power-ups. Build makes the window and hands its parts to the
 * HelpController, whose named actions the tiles and corner buttons run. Each page builder calls
 * MakePage for a caption, a page button and a picture area, then draws into that area and adds an
 * animation component holding the page's zero-based index. The number of pages already in a
 * carousel numbers the next one, so the order of the builder calls is the page order.
 */
#include "game/scene/HelpTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollbar.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/UiKit.h"
#include "game/screens/HelpController.h"
#include "game/screens/HelpTraceAnimation.h"
#include "game/screens/PaginatedHorizontalSwipe.h"
#include "game/screens/PowerUpFillAnimation.h"
#include "game/screens/PowerUpFlagAnimation.h"
#include "game/screens/PowerUpRevealAnimation.h"
#include "game/screens/UnlockReveal.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace quill::HelpTemplates {

namespace {

namespace Style = ScreenStyle;
using namespace UiKit;

// The panel, in canvas units from the centre of the safe area (y up).
constexpr Vector2 WindowSize{960.0f, 1640.0f};
// Distance from the window's top edge down to the header's centre, which puts it at y = 820 - 120
// = 700.
constexpr float HeaderInset = 120.0f;
constexpr float CornerButtonSize = 104.0f;
// Gap between a corner button's edge and the window's sides, not its centre; MakeCornerButton adds
// half the button's size.
constexpr float CornerButtonInset = 36.0f;
// The topics' area: the window below its header.
constexpr float TopicTop = 250.0f;
// With both insets the area is 1640 - 250 - 60 = 1330 units high, and a carousel keeps 1330 - 90 =
// 1240 of them for its pages.
constexpr float TopicBottom = 60.0f;
// Two tiles and their gap take 400 + 40 + 400 = 840 units of the 900 between the topic area's side
// insets.
constexpr Vector2 TopicTileSize{400.0f, 480.0f};
constexpr float TopicTileGap = 40.0f;
// Shrinks a page outline to a tile's icon: StartOutline is 470 units wide, so it becomes 235 and
// fits the 260-unit icon box.
constexpr float TopicIconScale = 0.5f;

// A carousel: its pages above a row of page buttons.
constexpr float PaginationHeight = 90.0f;
constexpr float PageButtonSize = 34.0f;
// Centre to centre, so dots of 34 units stand 30 apart.
constexpr float PageButtonStep = 64.0f;
// The page outlines reach at most 250 units from the centre, within the 320 on either side here.
constexpr float PictureWidth = 640.0f;
constexpr float PictureTop = 30.0f;
constexpr Vector2 CaptionSize{760.0f, 250.0f};
constexpr float CaptionBottom = 20.0f;
constexpr float PowerUpNameHeight = 100.0f;

// The pictures' lines and markers.
constexpr float OutlineWidth = 10.0f;
// Wider than the dim outline's 10 units, so the trace covers the line beneath it.
constexpr float TraceWidth = 16.0f;
constexpr float TraceGlow = 26.0f;
constexpr float FingerSize = 70.0f;
constexpr float ChaserSize = 46.0f;
constexpr float StartRingSize = 96.0f;
constexpr Color OutlineColor{0.45f, 0.55f, 0.85f, 0.55f};
constexpr Color FingerGlow{0.55f, 0.95f, 1.0f, 0.9f};
// Page bursts: small and short, as the meters' bursts are.
constexpr float BurstLifetime = 0.6f;
constexpr float BurstSpeed = 2.0f;
constexpr float BurstSize = 0.05f;

// Dereferences its argument, so it takes no null component, and the object it returns is never
// null.
GameObject* ObjectOf(Component* component) { return &component->GetGameObject(); }

// Replaces the alpha instead of multiplying it: a colour that is already half clear comes out with
// exactly the alpha given here.
Color Faded(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The listener keeps its own copy of the action's name and looks it up at each click. The compiler
// can't check the name, so renaming an action in the controller means changing the string here as
// well.
void RunOnClick(Button* button, std::string action) {
    button->onClick.AddListener([action = std::move(action)] { ActionRegistry::Run(action); });
}

// Builds the registry name from the operation, as in "HelpController.HideHelpPanel".
std::string Help(const char* operation) { return std::string("HelpController.") + operation; }

// ---- Drawing pieces -----------------------------------------------------------------------

std::vector<Vector2> Scaled(std::span<const Vector2> points, float factor) {
    // Works on a copy because the outlines are shared constants. Callers pass the result straight
    // to MakeLine, so it lasts only until that statement ends.
    std::vector<Vector2> scaled(points.begin(), points.end());
    for (Vector2& point : scaled)
        point *= factor;
    return scaled;
}

/// A line through `points` (layout units from the parent's centre) over the whole parent.
Polyline* MakeLine(Scene& scene, const std::string& name, GameObject* parent, std::span<const Vector2> points,
                   Color color, float width, float glow = 0.0f, bool closed = false) {
    // The line's object covers its whole parent and so shares the parent's centre. The same points
    // can therefore be drawn in a picture, in a smaller box or in a badge without shifting them.
    RectTransform* rect = MakeScreen(scene, name, parent);
    auto* line = ObjectOf(rect)->AddComponent<Polyline>();
    line->SetPoints(points);
    line->color = color;
    line->width = width;
    line->closed = closed;
    line->glowSize = glow;
    // The glow has a fixed alpha, even for a faded line colour; with the default glow size of 0 a
    // line is meant to have none.
    line->glowColor = Faded(color, 0.55f);
    return line;
}

Image* MakeDot(Scene& scene, const std::string& name, GameObject* parent, float size, Vector2 position, Color color,
               Color glow) {
    Image* dot = MakeShape(scene, name, parent, {size, size}, position, color);
    // The glow grows with the dot: 42 units for the finger's 70, and 15.6 for a corner dot's 26.
    dot->glowSize = size * 0.6f;
    dot->glowColor = glow;
    return dot;
}

/// The glowing fingertip that traces the pictures' outlines.
RectTransform* MakeFinger(Scene& scene, GameObject* parent) {
    Image* finger = MakeDot(scene, "Finger", parent, FingerSize, {}, Color::White(), FingerGlow);
    finger->borderWidth = 6.0f;
    finger->borderColor = Style::Cyan;
    // Returned as a transform because that is what the trace animation takes as its marker.
    return finger->GetGameObject().GetComponent<RectTransform>();
}

/// A ring at a line's start point, where the finger must touch down.
void MakeStartRing(Scene& scene, GameObject* parent, Vector2 position) {
    // The clear fill leaves the outline's start visible inside the ring. At 96 units it also
    // leaves 13 units around a 70-unit finger standing on the same point.
    Image* ring = MakeShape(scene, "StartPoint", parent, {StartRingSize, StartRingSize}, position, Color::Clear());
    ring->borderWidth = 8.0f;
    ring->borderColor = Style::Lime;
    ring->glowSize = 30.0f;
    ring->glowColor = Faded(Style::Lime, 0.5f);
}

/// The outline, dim, with a bright trace over it that a marker draws.
HelpTraceAnimation* MakeTracedOutline(Scene& scene, GameObject* picture, std::span<const Vector2> points,
                                      Color traceColor, RectTransform* marker, float width = TraceWidth) {
    // Adds only the bright trace. Callers draw the dim outline first, so that the trace, being a
    // later sibling, lies over it. The trace is open by default; a page with a closed outline must
    // close the trace too, or its last stroke stays uncovered.
    Polyline* trace = MakeLine(scene, "Trace", picture, points, traceColor, width, TraceGlow);
    // Nothing of the trace shows until the animation begins to draw it.
    trace->drawnFraction = 0.0f;
    // The animation sits on the picture and not on the trace, so one picture can carry several, as
    // the chaser page does.
    auto* animation = picture->AddComponent<HelpTraceAnimation>();
    animation->Trace = trace;
    animation->Marker = marker;
    return animation;
}

ParticleSystem* MakeBurst(Scene& scene, GameObject* parent, Color color) {
    // The UiKit qualifier is needed: the function being defined here hides the one of the same
    // name that the using directive brings in.
    ParticleSystem* burst = UiKit::MakeBurst(scene, "VisualEffect", parent);
    burst->startLifetime = BurstLifetime;
    burst->startSpeed = BurstSpeed;
    burst->startSize = BurstSize;
    burst->startColor = color;
    return burst;
}

// The chime of a page's burst: the added-power-up sound, on the effects' bus.
AudioSource* MakeBurstSound(ParticleSystem& burst) {
    // The sound shares the burst's object, so switching that object off takes both away together.
    auto* sound = burst.GetGameObject().AddComponent<AudioSource>();
    sound->clip = AudioClip::Load("Audio/SFX/PowerUp1");
    sound->outputGroup = "SFX";
    return sound;
}

// ---- The carousel frame -------------------------------------------------------------------

struct Carousel {
    // The parts that MakePage needs to add a page. The pointers refer to objects in the scene and
    // own nothing, so the struct can be returned and copied freely.
    PaginatedHorizontalSwipe* swipe = nullptr;
    GameObject* pages = nullptr;
    GameObject* pagination = nullptr;
    // Starts the name of every object in the carousel, which keeps the two carousels' pages apart
    // when searching by name.
    std::string prefix;
};

// Splits the container into a view for the pages and a strip of page buttons below it. Both start
// empty and MakePage fills them in step.
Carousel MakeCarousel(Scene& scene, GameObject* container, const std::string& prefix) {
    Carousel carousel;
    carousel.prefix = prefix;
    RectTransform* view = MakeScreen(scene, prefix + "_View", container);
    // Keeps the bottom 90 units free for the page buttons, so the view's drag area doesn't cover
    // them.
    view->Stretch({0.0f, PaginationHeight, 0.0f, 0.0f});
    // Clear, but it takes the press, so a swipe anywhere on a page drags the pages.
    ObjectOf(view)->AddComponent<Image>()->color = Color::Clear();
    auto* scrollbar = ObjectOf(view)->AddComponent<HorizontalScrollbar>();
    RectTransform* pages = MakeScreen(scene, prefix + "_Pages", ObjectOf(view));
    scrollbar->content = pages;
    RectTransform* pagination = MakeRect(scene, prefix + "_Pagination", container, {0.0f, PaginationHeight},
                                         {0.0f, PaginationHeight * 0.5f}, {0.5f, 0.0f});
    // With a centre pivot the row widens equally to both sides as pages are added, and its middle
    // stays 45 units above the container's bottom.
    pagination->SetPivot({0.5f, 0.5f});
    auto* swipe = container->AddComponent<PaginatedHorizontalSwipe>();
    swipe->Container = ObjectOf(pages);
    swipe->Scrollbar = scrollbar;
    swipe->PaginationContainer = ObjectOf(pagination);
    swipe->SelectedButtonColor = Style::Cyan;
    swipe->ButtonColor = Faded(Style::TextDim, 0.4f);
    carousel.swipe = swipe;
    carousel.pages = ObjectOf(pages);
    carousel.pagination = ObjectOf(pagination);
    return carousel;
}

/// A page with its caption; returns the picture's area, above the caption.
GameObject* MakePage(Scene& scene, Carousel& carousel, const char* captionCode) {
    // Page numbers start at 1 and come from the child count, so nothing but pages may be put under
    // this object: one extra child would shift the names, the dots and the animations' indices.
    const int32_t number = carousel.pages->ChildCount() + 1;
    const std::string name = carousel.prefix + "_Page" + std::to_string(number);
    GameObject* page = ObjectOf(MakeScreen(scene, name, carousel.pages));
    // The label is created empty because its text comes from the caption code through Localize.
    Text* caption = Localize(MakeLabel(scene, name + "_Caption", page, "", Style::BodyFont, Style::BodySize,
                                       Style::Text, CaptionSize, {0.0f, CaptionBottom}, TextAlignH::Center),
                             captionCode);
    // Ties the caption to the page's bottom edge, where the picture's size below expects it: 20
    // units of margin and 250 of text.
    caption->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.0f}, CaptionSize, {0.0f, CaptionBottom});
    // The style is read, changed and set back as a whole, so the font, size and colour chosen
    // above are kept.
    TextStyle style = caption->Style();
    style.lineSpacing = 1.15f;
    caption->SetStyle(style);
    // The page button: a small dot in the row, tinted by the carousel.
    const float x = PageButtonStep * static_cast<float>(number - 1);
    Image* dot = MakeShape(scene, carousel.prefix + "_PageButton" + std::to_string(number), carousel.pagination,
                           {PageButtonSize, PageButtonSize}, {x, 0.0f}, Color::White());
    // Lets the dot receive the pointer, which its Button depends on.
    dot->raycastTarget = true;
    dot->glowSize = 12.0f;
    dot->glowColor = Faded(Style::Cyan, 0.35f);
    dot->GetGameObject().AddComponent<Button>()->targetGraphic = dot;
    // Keep the row centred: it grows by one step per page.
    auto* row = carousel.pagination->GetComponent<RectTransform>();
    // The row is as wide as its dots' steps together, for example 6 * 64 = 384 units for the six
    // power-up pages.
    row->SetSizeDelta({PageButtonStep * static_cast<float>(number), PaginationHeight});
    // Places every dot again, the new one included, because the middle moves with each page. Three
    // pages give x = -64, 0 and 64; a fourth moves them to -96, -32 and 32 and adds 96. It relies
    // on there being exactly one dot per page.
    for (int32_t i = 0; i < number; ++i)
        carousel.pagination->Child(i)->GetComponent<RectTransform>()->SetAnchoredPosition(
            {PageButtonStep * (static_cast<float>(i) - static_cast<float>(number - 1) * 0.5f), 0.0f});
    // The picture fills the page's height above the caption, so it stays centred in small panels.
    RectTransform* picture = MakeRect(scene, name + "_Picture", page, {PictureWidth, 0.0f});
    // Stretched between the page's bottom and top, so the height set next is a difference from the
    // page's own height.
    picture->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    // Takes off 30 + 20 + 250 = 300 units: a page 1240 high leaves a picture of 940.
    picture->SetSizeDelta({PictureWidth, -(PictureTop + CaptionBottom + CaptionSize.y)});
    // The bottom margin of 270 is larger than the top one of 30, so the centre moves up by (270 -
    // 30) / 2 = 120 units. On a page 1240 high the picture then runs from 270 to 1210.
    picture->SetAnchoredPosition({0.0f, (CaptionBottom + CaptionSize.y - PictureTop) * 0.5f});
    return ObjectOf(picture);
}

// ---- How to play --------------------------------------------------------------------------

// Outlines as the levels draw them: corners joined by straight strokes, in picture units.
constexpr std::array<Vector2, 6> StartOutline{
    {{-230.0f, -170.0f}, {-150.0f, 150.0f}, {40.0f, 60.0f}, {130.0f, 210.0f}, {240.0f, -40.0f}, {60.0f, -200.0f}}};
// The simplify page also draws this outline and takes its first, fourth and last corners for the
// simpler shape, so a change here alters both pages.
constexpr std::array<Vector2, 7> CornerOutline{{{-250.0f, 150.0f},
                                                {-80.0f, 220.0f},
                                                {20.0f, 40.0f},
                                                {230.0f, 140.0f},
                                                {170.0f, -120.0f},
                                                {-60.0f, -60.0f},
                                                {-200.0f, -210.0f}}};
// Shared with the freeze page, which stops its chaser at the third corner.
constexpr std::array<Vector2, 5> ChaseOutline{
    {{-240.0f, -180.0f}, {-200.0f, 170.0f}, {60.0f, 210.0f}, {230.0f, -20.0f}, {20.0f, -200.0f}}};
constexpr std::array<Vector2, 5> LeaveOutline{
    {{-240.0f, 120.0f}, {-60.0f, 210.0f}, {120.0f, 60.0f}, {240.0f, 180.0f}, {200.0f, -200.0f}}};
// Drawn in a box of its own, 400 by 320 units, so its points are measured from the boss's centre
// and not the picture's.
constexpr std::array<Vector2, 5> BossOutline{
    {{-150.0f, -150.0f}, {-170.0f, 90.0f}, {0.0f, 150.0f}, {160.0f, 60.0f}, {130.0f, -150.0f}}};
// Fits a box of 100 units; the earn page draws it at twice the size in a box of 200.
constexpr std::array<Vector2, 3> UnderlingOutline{{{-40.0f, -30.0f}, {0.0f, 40.0f}, {40.0f, -30.0f}}};

void BuildStartPage(Scene& scene, Carousel& carousel) {
    GameObject* picture = MakePage(scene, carousel, "help_gameplay_page1");
    MakeLine(scene, "Outline", picture, StartOutline, OutlineColor, OutlineWidth, 0.0f, true);
    MakeStartRing(scene, picture, StartOutline.front());
    RectTransform* finger = MakeFinger(scene, picture);
    HelpTraceAnimation* touch = MakeTracedOutline(scene, picture, StartOutline, Style::Cyan, finger);
    // Matches the dim outline, which is closed: the trace has to cover the stroke from the last
    // corner back to the first as well.
    touch->Trace->closed = true;
    // The page's place in its carousel, counted from 0. The gameplay pages write it out as a
    // number, so reordering the calls in BuildGamePlayHelp means changing these numbers too.
    touch->Index = 0;
    touch->LoopSeconds = 4.5f;
    touch->StartDelay = 0.3f;
    touch->ApproachSeconds = 1.0f;
    touch->ApproachFrom = {260.0f, -120.0f};
    // Delay, approach and trace add up to 0.3 + 1.0 + 2.4 = 3.7 seconds, which leaves 0.8 of the
    // 4.5-second loop before it starts again.
    touch->TraceSeconds = 2.4f;
    // The finger has to exist before the trace that takes it as marker, which would leave it
    // underneath. Moving it to the end draws it on top again.
    finger->GetGameObject().SetAsLastSibling();
}

void BuildCornerPage(Scene& scene, Carousel& carousel) {
    GameObject* picture = MakePage(scene, carousel, "help_gameplay_page2");
    MakeLine(scene, "Outline", picture, CornerOutline, OutlineColor, OutlineWidth);
    // The dots come before the ring and the finger, so both are drawn over them; the first dot
    // lies inside the start ring.
    for (const Vector2& corner : CornerOutline)
        MakeDot(scene, "Corner", picture, 26.0f, corner, Style::TextDim, Faded(Style::Cyan, 0.3f));
    MakeStartRing(scene, picture, CornerOutline.front());
    RectTransform* finger = MakeFinger(scene, picture);
    HelpTraceAnimation* trace = MakeTracedOutline(scene, picture, CornerOutline, Style::Cyan, finger);
    trace->Index = 1;
    trace->LoopSeconds = 4.5f;
    trace->StartDelay = 0.4f;
    trace->TraceSeconds = 3.2f;
    finger->GetGameObject().SetAsLastSibling();
}

void BuildChaserPage(Scene& scene, Carousel& carousel) {
    GameObject* picture = MakePage(scene, carousel, "help_gameplay_page3");
    MakeLine(scene, "Outline", picture, ChaseOutline, OutlineColor, OutlineWidth);
    // A clear shape with a gold border, so the end of the outline stays visible through it.
    Image* end = MakeShape(scene, "EndPoint", picture, {60.0f, 60.0f}, ChaseOutline.back(), Color::Clear(), 8.0f);
    end->borderWidth = 7.0f;
    end->borderColor = Style::Gold;
    MakeStartRing(scene, picture, ChaseOutline.front());
    // The chaser runs the same outline behind the finger, a thinner red line.
    Image* chaserDot =
        MakeDot(scene, "Chaser", picture, ChaserSize, ChaseOutline.front(), Style::Red, Faded(Style::Red, 0.8f));
    HelpTraceAnimation* chaser = MakeTracedOutline(scene, picture, ChaseOutline, Faded(Style::Red, 0.9f),
                                                   chaserDot->GetGameObject().GetComponent<RectTransform>(), 9.0f);
    RectTransform* finger = MakeFinger(scene, picture);
    HelpTraceAnimation* player = MakeTracedOutline(scene, picture, ChaseOutline, Style::Cyan, finger);
    // Both runners need the same loop and trace times: they then move at one speed and the gap
    // between them stays constant over the loops.
    for (HelpTraceAnimation* runner : {player, chaser}) {
        runner->Index = 2;
        runner->LoopSeconds = 5.0f;
        runner->TraceSeconds = 3.0f;
    }
    player->StartDelay = 0.3f;
    // The chaser sets off 0.8 seconds after the finger, about 27 per cent of a 3-second trace. It
    // ends at 1.1 + 3.0 = 4.1 seconds, still inside the 5-second loop.
    chaser->StartDelay = 1.1f;
    // The order of these two calls matters: the finger goes last and so covers the chaser wherever
    // the two meet.
    chaserDot->GetGameObject().SetAsLastSibling();
    finger->GetGameObject().SetAsLastSibling();
}

void BuildLeavePage(Scene& scene, Carousel& carousel) {
    GameObject* picture = MakePage(scene, carousel, "help_gameplay_page4");
    MakeLine(scene, "Outline", picture, LeaveOutline, OutlineColor, OutlineWidth);
    MakeStartRing(scene, picture, LeaveOutline.front());
    RectTransform* finger = MakeFinger(scene, picture);
    HelpTraceAnimation* trace = MakeTracedOutline(scene, picture, LeaveOutline, Style::Cyan, finger);
    trace->Index = 3;
    trace->LoopSeconds = 4.0f;
    trace->StartDelay = 0.3f;
    trace->TraceSeconds = 3.0f;
    // Of the gameplay pages only this one sets the leave values; the others keep the animation's
    // defaults.
    trace->LeaveAt = 0.55f;
    // With y pointing up, this leads down and slightly to the left.
    trace->LeaveOffset = {-40.0f, -170.0f};
    trace->LeaveSeconds = 0.6f;
    finger->GetGameObject().SetAsLastSibling();
}

void BuildLivesPage(Scene& scene, Carousel& carousel) {
    GameObject* picture = MakePage(scene, carousel, "help_gameplay_page5");
    // Three lives, the last one lost to the chaser.
    for (int32_t i = 0; i < 3; ++i)
        MakeHeart(scene, picture, 90.0f, {-130.0f + 130.0f * static_cast<float>(i), 240.0f},
                  i < 2 ? Style::Red : Color{0.35f, 0.12f, 0.16f, 1.0f});
    // The boss shape, and the wave of small shapes that follows it.
    GameObject* boss = ObjectOf(MakeRect(scene, "Boss", picture, {400.0f, 320.0f}, {-60.0f, -40.0f}));
    MakeLine(scene, "Outline", boss, BossOutline, Faded(Style::Gold, 0.45f), OutlineWidth, 0.0f, true);
    RectTransform* finger = MakeFinger(scene, boss);
    // The trace and its animation go on the boss's object, so outline, finger and trace share its
    // centre and move together if the box is moved.
    HelpTraceAnimation* trace = MakeTracedOutline(scene, boss, BossOutline, Style::Gold, finger);
    trace->Trace->closed = true;
    trace->Index = 4;
    trace->LoopSeconds = 4.0f;
    trace->StartDelay = 0.3f;
    trace->TraceSeconds = 3.0f;
    finger->GetGameObject().SetAsLastSibling();
    // Placed to the right of the boss: its box ends at -60 + 200 = 140, and the leftmost small box
    // begins at 200 - 50 = 150.
    const Vector2 wave[] = {{220.0f, 60.0f}, {250.0f, -90.0f}, {200.0f, -220.0f}};
    for (const Vector2& position : wave) {
        GameObject* small = ObjectOf(MakeRect(scene, "Underling", picture, {100.0f, 100.0f}, position));
        MakeLine(scene, "Outline", small, UnderlingOutline, Style::Magenta, 7.0f, 14.0f, true);
    }
}

// ---- Power-ups ----------------------------------------------------------------------------

constexpr float SlotSize = 240.0f;
constexpr Color SlotFill = Style::Orange;
constexpr Color IceColor{0.55f, 0.90f, 1.0f, 1.0f};
// The ice mark comes to rest above the frozen chaser.
constexpr float FlagAboveChaser = 120.0f;

/// A power-up slot as the overlay shows it: a round well with a rim, optionally a radial fill.
Image* MakeSlot(Scene& scene, const char* name, GameObject* parent, Vector2 position, Color rim) {
    Image* slot = MakeShape(scene, name, parent, {SlotSize, SlotSize}, position, Style::PanelFillTop);
    slot->borderWidth = 8.0f;
    slot->borderColor = rim;
    slot->glowSize = 30.0f;
    slot->glowColor = Faded(rim, 0.45f);
    return slot;
}

Image* MakeRadialFill(Scene& scene, const char* name, GameObject* slot, Color color) {
    // Leaves 20 units of the well free all round, which keeps the fill inside the 8-unit rim.
    Image* fill = MakeShape(scene, name, slot, {SlotSize - 40.0f, SlotSize - 40.0f}, {}, color);
    fill->fillMethod = Image::FillMethodEnum::Radial;
    fill->fillAmount = 0.0f;
    return fill;
}

/// The power-up's name above its description.
void MakePowerUpName(Scene& scene, GameObject* picture, const char* code, Color color) {
    Text* name = Localize(MakeLabel(scene, "Name", picture, "", Style::HeadingFont, Style::HeadingSize, color,
                                    {PictureWidth, PowerUpNameHeight}),
                          code);
    // Moves the name to the picture's bottom edge, directly above the caption area, whatever the
    // height of the picture.
    name->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {PictureWidth, PowerUpNameHeight});
}

// A chaser's lightning mark: the power-ups' own glyph.
constexpr std::array<Vector2, 4> BoltMark{{{20.0f, 60.0f}, {-25.0f, 0.0f}, {25.0f, 0.0f}, {-20.0f, -60.0f}}};
// Three crossed strokes: an ice crystal, drawn as one line through its centre.
constexpr std::array<Vector2, 9> SnowMark{{{0.0f, 56.0f},
                                           {0.0f, -56.0f},
                                           {0.0f, 0.0f},
                                           {48.0f, 28.0f},
                                           {-48.0f, -28.0f},
                                           {0.0f, 0.0f},
                                           {48.0f, -28.0f},
                                           {-48.0f, 28.0f},
                                           {0.0f, 0.0f}}};

void BuildEarnPage(Scene& scene, Carousel& carousel) {
    // Read before MakePage adds the page, so it is the new page's index counted from 0: with two
    // pages present it is 2, while MakePage names the page number 3. All the power-up pages do
    // this and can be reordered without touching an index.
    const int32_t index = carousel.pages->ChildCount();
    GameObject* picture = MakePage(scene, carousel, "help_powerup_page1");
    // A completed shape feeds the slot beside it.
    GameObject* shape = ObjectOf(MakeRect(scene, "Shape", picture, {200.0f, 200.0f}, {-190.0f, 20.0f}));
    MakeLine(scene, "Outline", shape, Scaled(UnderlingOutline, 2.0f), Style::Cyan, 9.0f, 18.0f, true);
    // One line draws the whole arrow: along the shaft to the tip at (20, 20), out along the upper
    // barb, back to the tip and out along the lower one.
    const std::array<Vector2, 5> arrow{
        {{-60.0f, 20.0f}, {20.0f, 20.0f}, {-6.0f, 46.0f}, {20.0f, 20.0f}, {-6.0f, -6.0f}}};
    MakeLine(scene, "Arrow", picture, arrow, Style::TextDim, 10.0f);
    Image* slot = MakeSlot(scene, "Slot", picture, {150.0f, 20.0f}, SlotFill);
    auto* fill = picture->AddComponent<PowerUpFillAnimation>();
    fill->Index = index;
    // Created before the full-coloured fill, which has the same size and place and must be drawn
    // over this paler one.
    fill->NewFill = MakeRadialFill(scene, "NewFill", ObjectOf(slot), Faded(SlotFill, 0.35f));
    fill->Fill = MakeRadialFill(scene, "Fill", ObjectOf(slot), SlotFill);
    fill->VisualEffect = MakeBurst(scene, ObjectOf(slot), SlotFill);
    // The sound goes on the burst's object, so VisualEffect must be set before this line
    // dereferences it. The other power-up pages depend on the same order.
    fill->SoundEffect = MakeBurstSound(*fill->VisualEffect);
}

void BuildUnlockPage(Scene& scene, Carousel& carousel) {
    const int32_t index = carousel.pages->ChildCount();
    GameObject* picture = MakePage(scene, carousel, "help_powerup_page2");
    Image* slot = MakeSlot(scene, "Slot", picture, {0.0f, 20.0f}, Style::Gold);
    // Locked: the slot full to the brim; unlocked: the earned power-up in it.
    Image* full = MakeShape(scene, "Locked", ObjectOf(slot), {SlotSize - 40.0f, SlotSize - 40.0f}, {}, SlotFill);
    GameObject* earned = ObjectOf(MakeRect(scene, "Unlocked", ObjectOf(slot), {SlotSize, SlotSize}));
    MakeLine(scene, "Bolt", earned, BoltMark, Style::Gold, 16.0f, 26.0f);
    // Hidden at the start, so the page begins in its locked state; the reveal component gets both
    // objects.
    earned->SetActive(false);
    auto* reveal = picture->AddComponent<UnlockReveal>();
    reveal->Index = index;
    reveal->Locked = ObjectOf(full);
    reveal->Unlocked = earned;
    reveal->VisualEffect = MakeBurst(scene, ObjectOf(slot), Style::Gold);
    reveal->SoundEffect = MakeBurstSound(*reveal->VisualEffect);
}

void BuildChoosePage(Scene& scene, Carousel& carousel) {
    const int32_t index = carousel.pages->ChildCount();
    GameObject* picture = MakePage(scene, carousel, "help_powerup_page3");
    Image* slot = MakeSlot(scene, "Slot", picture, {0.0f, 20.0f}, Style::Cyan);
    // The plus is a label inside the slot, so it stays centred in the well.
    Text* plus =
        MakeLabel(scene, "AddIcon", ObjectOf(slot), "+", Style::HeadingFont, 200.0f, Style::Cyan, {SlotSize, SlotSize});
    auto* reveal = picture->AddComponent<PowerUpRevealAnimation>();
    reveal->Index = index;
    reveal->Background = slot;
    reveal->AddIcon = plus;
    reveal->VisualEffect = MakeBurst(scene, ObjectOf(slot), Style::Cyan);
    reveal->SoundEffect = MakeBurstSound(*reveal->VisualEffect);
}

/// A bar that fills from the left, with its marker (a fingertip or the chaser) at its start.
Image* MakeRaceBar(Scene& scene, GameObject* picture, const char* name, float y, Color color, Image* marker) {
    Image* track = MakeShape(scene, name, picture, {440.0f, 44.0f}, {40.0f, y}, Style::PanelFill);
    track->borderWidth = 4.0f;
    track->borderColor = Faded(color, 0.6f);
    // Smaller than the track by 4 units on each side, exactly the width of the track's border.
    Image* fill = MakeShape(scene, "Fill", ObjectOf(track), {432.0f, 36.0f}, {}, color);
    fill->fillMethod = Image::FillMethodEnum::Horizontal;
    fill->fillAmount = 0.0f;
    // The track is centred at x = 40 and begins at -180. The marker, which the caller made at the
    // picture's centre, is moved to 70 units left of that edge, so even the finger's 35-unit
    // radius stays clear of the bar.
    marker->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({-250.0f, y});
    return fill;
}

void BuildSlowPage(Scene& scene, Carousel& carousel) {
    const int32_t index = carousel.pages->ChildCount();
    GameObject* picture = MakePage(scene, carousel, "powerup_slowai_description");
    Image* finger = MakeDot(scene, "Finger", picture, FingerSize, {}, Color::White(), FingerGlow);
    Image* chaser = MakeDot(scene, "Chaser", picture, ChaserSize, {}, Style::Red, Faded(Style::Red, 0.8f));
    // The finger's run against the slowed chaser's: the chaser gets less far.
    auto* fill = picture->AddComponent<PowerUpFillAnimation>();
    fill->Index = index;
    // Uses the earn page's fill animation again, here with two separate bars: the finger's takes
    // the place of the paler fill and the chaser's that of the full one.
    fill->NewFill = MakeRaceBar(scene, picture, "PlayerBar", 110.0f, Style::Cyan, finger);
    fill->Fill = MakeRaceBar(scene, picture, "ChaserBar", -10.0f, Style::Red, chaser);
    fill->VisualEffect = MakeBurst(scene, picture, Style::Cyan);
    fill->SoundEffect = MakeBurstSound(*fill->VisualEffect);
    MakePowerUpName(scene, picture, "powerup_slowai", Style::Lime);
}

void BuildFreezePage(Scene& scene, Carousel& carousel) {
    const int32_t index = carousel.pages->ChildCount();
    GameObject* picture = MakePage(scene, carousel, "powerup_freezeai_description");
    MakeLine(scene, "Outline", picture, ChaseOutline, OutlineColor, OutlineWidth);
    // The chaser stopped part way, and the ice mark rising onto it.
    const Vector2 stop = ChaseOutline[2];
    // Slightly larger than a running chaser, 46 * 1.3 = 59.8 units, and in the ice colour instead
    // of red.
    MakeDot(scene, "Chaser", picture, ChaserSize * 1.3f, stop, IceColor, Faded(IceColor, 0.9f));
    // The third corner is (60, 210), so the holder is centred at (60, 330) and reaches up to 410.
    // That fits the 470 units above the centre of a picture 940 high.
    GameObject* flagHolder =
        ObjectOf(MakeRect(scene, "FlagHolder", picture, {160.0f, 160.0f}, stop + Vector2(0.0f, FlagAboveChaser)));
    // The starting height comes from the animation's own constant, so the flag stands where its
    // rise begins even before the first frame of it.
    Image* flag = MakeShape(scene, "FlagIcon", flagHolder, {150.0f, 150.0f}, {0.0f, PowerUpFlagAnimation::RiseFrom},
                            Style::PanelFillTop);
    flag->borderWidth = 6.0f;
    flag->borderColor = IceColor;
    flag->glowSize = 24.0f;
    flag->glowColor = Faded(IceColor, 0.5f);
    // A child of the flag, so the crystal rises with it; the burst below hangs on the holder and
    // stays in place.
    MakeLine(scene, "Snow", ObjectOf(flag), SnowMark, IceColor, 12.0f, 10.0f);
    auto* rise = picture->AddComponent<PowerUpFlagAnimation>();
    rise->Index = index;
    rise->FlagIcon = flag;
    rise->VisualEffect = MakeBurst(scene, flagHolder, IceColor);
    rise->SoundEffect = MakeBurstSound(*rise->VisualEffect);
    MakePowerUpName(scene, picture, "powerup_freezeai", IceColor);
}

void BuildSimplifyPage(Scene& scene, Carousel& carousel) {
    const int32_t index = carousel.pages->ChildCount();
    GameObject* picture = MakePage(scene, carousel, "powerup_simplifyshape_description");
    GameObject* shape = ObjectOf(MakeRect(scene, "Shape", picture, {400.0f, 400.0f}, {0.0f, 40.0f}));
    MakeLine(scene, "Outline", shape, CornerOutline, Faded(Style::Magenta, 0.35f), OutlineWidth);
    // The simpler shape that takes its place, with the power-up's badge.
    const std::array<Vector2, 3> simpler{{CornerOutline.front(), CornerOutline[3], CornerOutline.back()}};
    // Joins corners one, four and seven of the outline behind it: seven corners become three,
    // while both ends stay where they were.
    Polyline* simple = MakeLine(scene, "Background", shape, simpler, Style::Magenta, TraceWidth, TraceGlow);
    Image* badge =
        MakeDot(scene, "AddIcon", picture, 110.0f, {230.0f, 200.0f}, Style::PanelFillTop, Faded(Style::Magenta, 0.6f));
    badge->borderWidth = 6.0f;
    badge->borderColor = Style::Magenta;
    const std::array<Vector2, 2> minus{{{-26.0f, 0.0f}, {26.0f, 0.0f}}};
    MakeLine(scene, "Minus", ObjectOf(badge), minus, Style::Magenta, 14.0f);
    auto* reveal = picture->AddComponent<PowerUpRevealAnimation>();
    reveal->Index = index;
    // Here the background is a line and the icon a shape, where the choose page passes a shape and
    // a label; the animation's fields take any of these.
    reveal->Background = simple;
    reveal->AddIcon = badge;
    reveal->VisualEffect = MakeBurst(scene, picture, Style::Magenta);
    reveal->SoundEffect = MakeBurstSound(*reveal->VisualEffect);
    MakePowerUpName(scene, picture, "powerup_simplifyshape", Style::Magenta);
}

// ---- The panel ----------------------------------------------------------------------------

/// A round corner button of the window with a one-letter label.
Button* MakeCornerButton(Scene& scene, const char* name, GameObject* window, float side, const char* label, Color color,
                         const char* action) {
    // The side is 1 for the right corner and -1 for the left. The centre is then 480 - 52 - 36 =
    // 392 units to that side and 820 - 52 - 36 = 732 up.
    const Vector2 corner{side * (WindowSize.x * 0.5f - CornerButtonSize * 0.5f - CornerButtonInset),
                         WindowSize.y * 0.5f - CornerButtonSize * 0.5f - CornerButtonInset};
    Button* button = MakeRoundButton(scene, name, window, color, corner, {0.5f, 0.5f}, CornerButtonSize);
    MakeLabel(scene, "Label", ObjectOf(button), label, Style::HeadingFont, 64.0f, Style::TextDim,
              {CornerButtonSize, CornerButtonSize});
    RunOnClick(button, Help(action));
    return button;
}

/// The area of the window under its header, where the grid and the topics go.
GameObject* MakeTopicArea(Scene& scene, const char* name, GameObject* window) {
    RectTransform* area = MakeScreen(scene, name, window);
    // The insets run left, bottom, right, top. The grid and both topics get this same area and lie
    // over one another, so only one of them should be active at a time.
    area->Stretch({30.0f, TopicBottom, 30.0f, TopicTop});
    return ObjectOf(area);
}

void MakeTopicTile(Scene& scene, GameObject* grid, const char* name, const char* code, float x, Color color,
                   const char* action, std::span<const Vector2> icon) {
    // Starts as a round button 400 units across. The taller size and the panel's corner radius set
    // below turn it into a rounded tile.
    Button* tile = MakeRoundButton(scene, name, grid, color, {x, 0.0f}, {0.5f, 0.5f}, TopicTileSize.x);
    auto* rect = tile->GetGameObject().GetComponent<RectTransform>();
    rect->SetSizeDelta(TopicTileSize);
    tile->GetGameObject().GetComponent<Image>()->cornerRadius = Style::PanelCornerRadius;
    // The icon's box covers y from -60 to 200 and the label's from -220 to -80, so they don't
    // overlap within the tile's 480 units.
    GameObject* picture = ObjectOf(MakeRect(scene, "Icon", ObjectOf(tile), {260.0f, 260.0f}, {0.0f, 70.0f}));
    MakeLine(scene, "Line", picture, Scaled(icon, TopicIconScale), color, 14.0f, 24.0f, true);
    Localize(MakeLabel(scene, "Label", ObjectOf(tile), "", Style::HeadingFont, 64.0f, Style::Text,
                       {TopicTileSize.x - 40.0f, 140.0f}, {0.0f, -150.0f}),
             code);
    RunOnClick(tile, Help(action));
}

void BuildSelectionGrid(Scene& scene, GameObject* window, HelpController& help) {
    GameObject* grid = MakeTopicArea(scene, "HelpSelectionGrid", window);
    // Half a tile and half the gap, 220 units: the tiles cover -420 to -20 and 20 to 420.
    const float x = (TopicTileSize.x + TopicTileGap) * 0.5f;
    MakeTopicTile(scene, grid, "Help_GamePlayButton", "help_gameplay_header", -x, Style::Cyan, "ShowGamePlayHelp",
                  StartOutline);
    const std::array<Vector2, 4> bolt{{{0.0f, 100.0f}, {-60.0f, -10.0f}, {60.0f, 10.0f}, {0.0f, -100.0f}}};
    MakeTopicTile(scene, grid, "Help_PowerUpButton", "help_powerup_header", x, Style::Gold, "ShowPowerUpHelp", bolt);
    help.HelpSelectionGrid = grid;
}

GameObject* BuildGamePlayHelp(Scene& scene, GameObject* window) {
    GameObject* topic = MakeTopicArea(scene, "GamePlayHelp", window);
    // The call order sets the page order and must agree with the indices written in these five
    // builders.
    Carousel carousel = MakeCarousel(scene, topic, "GamePlayHelp");
    BuildStartPage(scene, carousel);
    BuildCornerPage(scene, carousel);
    BuildChaserPage(scene, carousel);
    BuildLeavePage(scene, carousel);
    BuildLivesPage(scene, carousel);
    // Starts hidden because it shares its area with the selection grid.
    topic->SetActive(false);
    return topic;
}

GameObject* BuildPowerUpHelp(Scene& scene, GameObject* window) {
    GameObject* topic = MakeTopicArea(scene, "PowerUpHelp", window);
    BuildPowerUpPages(scene, topic);
    topic->SetActive(false);
    return topic;
}

} // namespace

// Fills any container with the six power-up pages, taking the container's name as the prefix for
// the objects in it, so the container must be named beforehand. The swipe component it adds there
// is returned for callers that need to control the carousel; BuildPowerUpHelp doesn't use it.
PaginatedHorizontalSwipe* BuildPowerUpPages(Scene& scene, GameObject* container) {
    Carousel carousel = MakeCarousel(scene, container, container->name);
    BuildEarnPage(scene, carousel);
    BuildUnlockPage(scene, carousel);
    BuildChoosePage(scene, carousel);
    BuildSlowPage(scene, carousel);
    BuildFreezePage(scene, carousel);
    BuildSimplifyPage(scene, carousel);
    return carousel.swipe;
}

HelpController* Build(Scene& scene, GameObject* canvas, GameObject* parent) {
    // The controller lives outside the panel, so hiding the panel doesn't switch the controller
    // off with it.
    auto* help = scene.CreateObject("HelpController", parent)->AddComponent<HelpController>();
    GameObject* panel = ObjectOf(MakeScreen(scene, "HelpPanel", canvas));
    panel->AddComponent<PanelAnimator>()->duration = Style::PanelShowSeconds;
    // Comes before the window, so that it darkens what lies behind the panel but not the window
    // itself.
    MakeDim(scene, panel);
    Image* window = MakePanel(scene, "Window", panel, WindowSize);
    // Both ends of the gradient are made opaque, so nothing behind the window shows through its
    // text and pictures.
    window->color.a = window->gradientBottomColor.a = 1.0f;
    // The width is 960 - 208 - 140 = 612 units, so the header ends 306 from the middle, 34 short
    // of the corner buttons' inner edges at 340. The text is empty here because it depends on the
    // topic; the controller gets the label.
    Text* header =
        MakeLabel(scene, "HelpPanel_Header", ObjectOf(window), "", Style::HeadingFont, Style::HeadingSize, Style::Text,
                  {WindowSize.x - 2.0f * CornerButtonSize - 140.0f, 130.0f}, {0.0f, WindowSize.y * 0.5f - HeaderInset});
    TextStyle style = header->Style();
    // Keeps the header on a single line, since its box stands between the two corner buttons.
    style.wrap = false;
    header->SetStyle(style);
    MakeCornerButton(scene, "HelpPanel_CloseButton", ObjectOf(window), 1.0f, "X", Style::QuietButton, "HideHelpPanel");
    Button* back =
        MakeCornerButton(scene, "HelpPanel_BackButton", ObjectOf(window), -1.0f, "<", Style::Cyan, "BackButtonAction");
    // Sets the grid on the controller itself, while the two topic builders below return their
    // objects.
    BuildSelectionGrid(scene, ObjectOf(window), *help);
    help->GamePlayHelp = BuildGamePlayHelp(scene, ObjectOf(window));
    help->PowerUpHelp = BuildPowerUpHelp(scene, ObjectOf(window));
    help->HelpPanel = panel;
    help->HeaderText = header;
    help->BackButton = ObjectOf(back);
    help->ContainerObject = canvas;
    // Switched off only after everything inside is built and linked, so the help stays out of
    // sight until it is opened.
    panel->SetActive(false);
    return help;
}

} // namespace quill::HelpTemplates
