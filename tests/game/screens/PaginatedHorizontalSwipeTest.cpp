// The paged carousel on a headless canvas: five pages in an 800-unit view, swiped by a scripted
// finger through the interface layer, with a page button per page.
#include "game/screens/PaginatedHorizontalSwipe.h"

#include "engine/ui/HorizontalScrollbar.h"
#include "engine/ui/UiTestRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

constexpr int PageCount = 5;
constexpr float ViewWidth = 800.0f;

class Carousel {
public:
    UiRig rig;
    PaginatedHorizontalSwipe* swipe = nullptr;
    HorizontalScrollbar* scrollbar = nullptr;
    EventRecorder events;

    Carousel() {
        // Built inactive, so that the carousel sets itself up with its scene values in place.
        RectTransform* root = rig.Add("Carousel", {ViewWidth, 700.0f});
        root->GetGameObject().SetActive(false);
        Image* view = rig.AddImage("View", {ViewWidth, 600.0f}, {0.0f, 50.0f}, &root->GetGameObject());
        scrollbar = view->GetGameObject().AddComponent<HorizontalScrollbar>();
        RectTransform* pages = rig.Add("Pages", {ViewWidth, 600.0f}, {}, &view->GetGameObject());
        scrollbar->content = pages;
        RectTransform* dots = rig.Add("Dots", {400.0f, 60.0f}, {0.0f, -320.0f}, &root->GetGameObject());
        for (int i = 0; i < PageCount; ++i) {
            rig.Add("Page" + std::to_string(i), {100.0f, 100.0f}, {}, &pages->GetGameObject());
            rig.AddImage("Dot" + std::to_string(i), {50.0f, 50.0f}, {-160.0f + 80.0f * i, 0.0f}, &dots->GetGameObject())
                ->GetGameObject()
                .AddComponent<Button>();
        }
        swipe = root->GetGameObject().AddComponent<PaginatedHorizontalSwipe>();
        swipe->Container = &pages->GetGameObject();
        swipe->Scrollbar = scrollbar;
        swipe->PaginationContainer = &dots->GetGameObject();
        root->GetGameObject().SetActive(true);
    }

    std::vector<std::string> Selections() {
        std::vector<std::string> found;
        for (const auto& entry : events.Entries())
            if (entry.name == "onSelectedItem")
                found.push_back(entry.arguments);
        return found;
    }

    /// Drags the view sideways by `value` of the scrollbar (positive: toward later pages).
    void Swipe(float value) {
        const float units = value * ViewWidth * (PageCount - 1);
        const float pixelsPerUnit = rig.ui->ScreenSize().x / 1080.0f;
        const Vector2 from = rig.CentreOf("View");
        rig.Drag(from, from - Vector2(units * pixelsPerUnit, 0.0f));
    }
    void Settle() { rig.fixture.StepSeconds(2.0); }
};

TEST(PaginatedHorizontalSwipeTest, FivePagesSitAtQuarterStepsAndTheFirstIsSelectedATenthOfASecondLater) {
    Carousel carousel;
    EXPECT_EQ(carousel.swipe->ItemPositions(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(carousel.swipe->Distance(), 0.25f);
    carousel.rig.fixture.StepSeconds(0.05);
    EXPECT_TRUE(carousel.Selections().empty());
    carousel.rig.fixture.StepSeconds(0.1);
    EXPECT_EQ(carousel.Selections(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(carousel.swipe->CurrentSelectedIndex(), 0);

    // Each page fills the view: at page 2 that page's rect is the view's.
    carousel.scrollbar->SetValue(0.5f);
    carousel.rig.ui->Layout();
    const UiRect view = carousel.rig.fixture.GetScene().FindObject("View")->GetComponent<RectTransform>()->GetRect();
    const UiRect page = carousel.rig.fixture.GetScene().FindObject("Page2")->GetComponent<RectTransform>()->GetRect();
    EXPECT_NEAR(page.min.x, view.min.x, 0.01f);
    EXPECT_NEAR(page.size.x, view.size.x, 0.01f);
}

TEST(PaginatedHorizontalSwipeTest, AReleaseMovesAtMostOnePageAndOnlyBeyondTheThreshold) {
    struct Case {
        float swipe;
        int32_t page;
        std::vector<std::string> selections;
    };
    const Case cases[] = {
        {0.04f, 0, {"0"}},      // short of 0.05: eases back
        {0.06f, 1, {"0", "1"}}, // beyond it: the next page
        {0.9f, 1, {"0", "1"}},  // a long swipe: still one page
        {-0.3f, 0, {"0"}},      // before the first page there is none
    };
    for (const Case& c : cases) {
        Carousel carousel;
        carousel.rig.fixture.StepSeconds(0.2);
        carousel.Swipe(c.swipe);
        carousel.Settle();
        EXPECT_EQ(carousel.swipe->CurrentSelectedIndex(), c.page) << c.swipe;
        EXPECT_NEAR(carousel.scrollbar->Value(), carousel.swipe->ItemPositions()[c.page], 1e-3f) << c.swipe;
        // Easing toward the page already selected announces nothing more.
        EXPECT_EQ(carousel.Selections(), c.selections) << c.swipe;
    }
}

TEST(PaginatedHorizontalSwipeTest, APageButtonGoesToItsPageAndAReopeningStartsOnTheFirstAgain) {
    Carousel carousel;
    carousel.rig.fixture.StepSeconds(0.2);
    carousel.rig.TapByName("Dot3");
    carousel.Settle();
    EXPECT_EQ(carousel.swipe->CurrentSelectedIndex(), 3);
    EXPECT_NEAR(carousel.scrollbar->Value(), 0.75f, 1e-3f);
    EXPECT_EQ(carousel.Selections(), (std::vector<std::string>{"0", "3"}));
    // From page 3 a swipe back goes to page 2.
    carousel.Swipe(-0.1f);
    carousel.Settle();
    EXPECT_EQ(carousel.swipe->CurrentSelectedIndex(), 2);

    GameObject& root = carousel.swipe->GetGameObject();
    root.SetActive(false);
    root.SetActive(true);
    carousel.rig.fixture.StepSeconds(0.2);
    EXPECT_EQ(carousel.Selections(), (std::vector<std::string>{"0", "3", "2", "0"}));
    EXPECT_FLOAT_EQ(carousel.scrollbar->Value(), 0.0f);
}

} // namespace
} // namespace quill
