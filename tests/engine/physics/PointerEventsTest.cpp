/*
 * Runs a small scene frame by frame with scripted input and checks, through one shared journal,
 * which objects get pointer events and in what order. The rig gives each collider object a probe
 * that writes to the journal. A test turns a world point into a pixel, hands it to the script and
 * steps the scene, so the journal holds that frame's events when the helper returns. Entries pile
 * up until a test clears them, so later expectations often repeat earlier ones.
 */
#include "engine/physics/PointerEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace quill {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes "Label.Down" and "Label.Exit" for the pointer events its object receives.
class Probe : public Component, public IPointerDownHandler, public IPointerExitHandler {
public:
    // Keeps a reference to the journal, so the journal has to live longer than the component.
    Probe(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    std::function<void()> onDown;
    void OnPointerDown() override {
        // The entry is written before the callback runs, so it is there even if the callback
        // destroys this object. No member is touched after the callback returns.
        journal.push_back(label + ".Down");
        if (onDown)
            onDown();
    }
    void OnPointerExit() override { journal.push_back(label + ".Exit"); }

private:
    Journal& journal;
    std::string label;
};

/// A scene with a main camera at (0, 0, −10) looking along +Z, scripted input and both systems.
class PointerRig {
public:
    Journal journal; // outlives the scene
    // Declared before the fixture and so destroyed after it, because the input system in the scene
    // is given this object's address.
    ScriptedInput script;
    SceneFixture fixture;
    Camera* camera = nullptr;

    PointerRig() {
        GameObject* eye = fixture.CreateObject("Camera");
        eye->GetTransform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->isMain = true;
        camera->SetPixelSize(200, 400);
        fixture.GetScene().AddSystem<InputSystem>(&script);
        // The system gets the function that makes the ray, not a ray, so a camera switched on or
        // off during a test takes effect in later frames.
        fixture.GetScene().AddSystem<PointerEventSystem>(&Camera::MainPointerRay);
    }
    // The query is static state. Clearing it here keeps a test that sets one from blocking presses
    // in the tests that follow.
    ~PointerRig() { PointerOverInterface::SetQuery(nullptr); }

    /// A band of radius 0.5 along y = 0 from x = −2 to 2, in the plane z.
    EdgeCollider2D* AddBand(const std::string& name, float z = 0.0f) {
        // The band reaches from y = −0.5 to 0.5. The tests press at 0.4 to be inside it and at 0.6
        // to be just outside.
        GameObject* object = Place(name, z);
        auto* band = object->AddComponent<EdgeCollider2D>();
        band->points = {{-2, 0}, {2, 0}};
        band->edgeRadius = 0.5f;
        return band;
    }
    /// A square from `corner` with side `side` in the plane z.
    MeshCollider* AddQuad(const std::string& name, float z = 0.0f, Vector2 corner = {0, 0}, float side = 1.0f) {
        auto mesh = std::make_shared<Mesh>();
        // Both triangles run in the order that makes the cross product of their edges point along
        // −Z, toward the camera.
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        GameObject* object = Place(name, z);
        // Replaces the position set by Place. The mesh starts at its own origin, so the object's
        // position is the lower left corner and the scale is the side: corner (−0.37, −0.21) with
        // side 3 covers x from −0.37 to 2.63.
        object->GetTransform().SetPosition({corner.x, corner.y, z});
        object->GetTransform().SetLocalScale({side, side, side});
        auto* quad = object->AddComponent<MeshCollider>();
        quad->sharedMesh = mesh;
        return quad;
    }
    /// The same square as a thin box whose front face lies at z − 0.1.
    BoxCollider* AddBox(const std::string& name, float z) {
        auto* box = Place(name, z)->AddComponent<BoxCollider>();
        // The object sits at the square's corner, as for the quad, so the centre is shifted by
        // half a side to cover 0 to 1 in x and y.
        box->center = {0.5f, 0.5f, 0.0f};
        box->size = {1.0f, 1.0f, 0.2f};
        return box;
    }

    Vector2 Pixel(const Vector3& world) const { return Vector2(camera->WorldToScreenPoint(world)); }
    // Sets position and button together and runs one frame, so a press can also be the moment the
    // pointer leaves another collider.
    void PressAt(const Vector3& world) {
        script.Press(Pixel(world));
        fixture.Step();
    }
    // Leaves the button as it was: after PressAt without Release, this moves with the button held.
    void MoveTo(const Vector3& world) {
        script.MoveTo(Pixel(world));
        fixture.Step();
    }
    // Takes a frame of its own, so that the button is seen up before a test presses again.
    void Release() {
        script.Release();
        fixture.Step();
    }

private:
    // The probe is added before the caller adds the collider and carries the object's name, so
    // journal entries read as object names and this probe comes before those a test adds later.
    GameObject* Place(const std::string& name, float z) {
        GameObject* object = fixture.CreateObject(name);
        object->GetTransform().SetPosition({0, 0, z});
        object->AddComponent<Probe>(journal, name);
        return object;
    }
};

// These three points suit a band and a unit quad at z = 0. At y = 0.3 both are hit, at y = 0.8 the
// band's 0.5 is exceeded but the quad's 1 is not, and (3, 3) lies beyond both.
const Vector3 OnBandAndQuad{0.5f, 0.3f, 0.0f};
const Vector3 OnQuadOnly{0.5f, 0.8f, 0.0f};
const Vector3 OnNothing{3.0f, 3.0f, 0.0f};

TEST(PointerEventsTest, PressOnTheBandReachesEveryHandlerOnceInComponentOrder) {
    PointerRig rig;
    EdgeCollider2D* band = rig.AddBand("Band");
    band->GetGameObject().AddComponent<Probe>(rig.journal, "Second");
    rig.PressAt({-1.5f, 0.4f, 0});
    // Three more frames with the button held: a held button must not count as further presses.
    rig.fixture.Step(3);
    EXPECT_THAT(rig.journal, ElementsAre("Band.Down", "Second.Down"));

    rig.journal.clear();
    rig.Release();
    rig.PressAt({-1.5f, 0.6f, 0}); // just outside the band: no press, but the pointer left it
    EXPECT_THAT(rig.journal, ElementsAre("Band.Exit", "Second.Exit"));
}

struct NearestCase {
    const char* name;
    float bandZ;
    const char* shape; // "Quad" or "Box"
    float shapeZ;
    const char* pressed;
};

TEST(PointerEventsTest, PressGoesToTheNearestColliderAndA3DColliderWinsATie) {
    // The rows pair a nearer and a farther shape, then equal depths. The box rows compare its
    // front face, so a box at 2 is met at 1.9, behind a band at 0.
    const NearestCase cases[] = {
        {"quad in the band's plane", 0, "Quad", 0, "Quad"}, {"quad behind the band", 0, "Quad", 2, "Band"},
        {"quad before the band", 0, "Quad", -2, "Quad"},    {"tie away from the origin", 5, "Quad", 5, "Quad"},
        {"box behind the band", 0, "Box", 2, "Band"},       {"box before the band", 0, "Box", -2, "Box"},
    };
    for (const NearestCase& test : cases) {
        SCOPED_TRACE(test.name);
        PointerRig rig;
        rig.AddBand("Band", test.bandZ); // enabled first, so activation order alone would pick it
        if (std::string(test.shape) == "Quad")
            rig.AddQuad("Quad", test.shapeZ);
        else
            rig.AddBox("Box", test.shapeZ);
        // Aims at the band's own plane, so in the row with both shapes at 5 the point is (0.5,
        // 0.3, 5).
        rig.PressAt({0.5f, 0.3f, test.bandZ});
        // Exactly one entry is allowed, so the losing collider must stay silent.
        EXPECT_THAT(rig.journal, ElementsAre(std::string(test.pressed) + ".Down"));
    }
}

TEST(PointerEventsTest, QuadInTheBandsPlaneWinsWhereverTheRaysRoundDifferently) {
    PointerRig rig;
    rig.AddBand("Band", 3.3f);
    // The quad covers x up to 2.63 and y from −0.21, so each of the 6 × 3 = 18 points below lies
    // on both shapes. Even x = 2.3 is on the band: (2.3, 0.3) is about 0.42 from its end at (2,
    // 0), less than 0.5. The uneven coordinates let the two computed distances differ in their
    // last bits, and the quad must still win.
    rig.AddQuad("Quad", 3.3f, {-0.37f, -0.21f}, 3.0f);
    for (float x : {-0.3f, 0.1f, 0.45f, 0.8f, 1.7f, 2.3f}) {
        for (float y : {-0.2f, 0.05f, 0.3f}) {
            rig.PressAt({x, y, 3.3f});
            rig.Release();
        }
    }
    EXPECT_EQ(std::count(rig.journal.begin(), rig.journal.end(), "Quad.Down"), 18)
        << testing::PrintToString(rig.journal);
}

TEST(PointerEventsTest, EqualBandsGoToTheEarlierEnabled) {
    PointerRig rig;
    EdgeCollider2D* first = rig.AddBand("First");
    rig.AddBand("Second");
    // Switching off and on moves the band to the end of the activation order, although it was
    // created first.
    first->SetEnabled(false);
    first->SetEnabled(true); // now enabled after Second
    rig.PressAt(OnBandAndQuad);
    EXPECT_THAT(rig.journal, ElementsAre("Second.Down"));
}

TEST(PointerEventsTest, LeavingAColliderIsDeliveredOnceForEachColliderLeft) {
    PointerRig rig;
    rig.AddBand("Band");
    rig.AddQuad("Quad");
    rig.PressAt(OnBandAndQuad);
    rig.journal.clear();
    // The equal depths sent the press to the quad, so this exit goes to a collider that never
    // received the press.
    rig.MoveTo(OnQuadOnly); // still inside the quad, which was not the pressed one
    rig.fixture.Step(2);
    EXPECT_THAT(rig.journal, ElementsAre("Band.Exit"));

    rig.MoveTo(OnBandAndQuad); // re-entering raises nothing
    rig.MoveTo(OnNothing);
    // The first entry is left over from the check above. The other two come from the last move, in
    // the order the colliders were enabled.
    EXPECT_THAT(rig.journal, ElementsAre("Band.Exit", "Band.Exit", "Quad.Exit"));
}

TEST(PointerEventsTest, ExitsFollowActivationOrderAndComeAfterThePress) {
    PointerRig rig;
    EdgeCollider2D* first = rig.AddBand("First");
    rig.AddBand("Second");
    first->SetEnabled(false);
    first->SetEnabled(true);
    rig.PressAt(OnBandAndQuad);
    rig.Release();
    // Added only now, so the first press could go only to a band. No frame runs before the next
    // press, so the quad must take part at once.
    rig.AddQuad("Quad", 0);
    // Pressing elsewhere moves the pointer off both bands in the frame of the press.
    rig.PressAt(OnQuadOnly);
    EXPECT_THAT(rig.journal, ElementsAre("Second.Down", "Quad.Down", "Second.Exit", "First.Exit"));
}

TEST(PointerEventsTest, DisabledOrDeactivatedCollidersGetNothing) {
    PointerRig rig;
    EdgeCollider2D* band = rig.AddBand("Band");
    rig.AddQuad("Quad");
    band->SetEnabled(false);
    rig.PressAt(OnBandAndQuad);
    EXPECT_THAT(rig.journal, ElementsAre("Quad.Down"));

    // Inside the band, then switched off: it drops out without an exit.
    band->SetEnabled(true);
    // This frame records the pointer as inside the band, so there is a hover to lose when the
    // object is deactivated.
    rig.fixture.Step();
    band->GetGameObject().SetActive(false);
    rig.MoveTo(OnNothing);
    // Coming back with the pointer elsewhere must not revive the old hover and report a late exit.
    band->GetGameObject().SetActive(true);
    rig.fixture.Step();
    EXPECT_THAT(rig.journal, ElementsAre("Quad.Down", "Quad.Exit"));
}

TEST(PointerEventsTest, PointerOverTheInterfaceBlocksThePressButNotTheExit) {
    PointerRig rig;
    rig.AddBand("Band");
    PointerOverInterface::SetQuery([] { return true; });
    rig.PressAt(OnBandAndQuad);
    // The exit shows that the hover was tracked while the interface blocked the press.
    rig.MoveTo(OnNothing);
    EXPECT_THAT(rig.journal, ElementsAre("Band.Exit"));

    PointerOverInterface::SetQuery(nullptr);
    EXPECT_FALSE(PointerOverInterface::IsPointerOverInterface());
    rig.Release();
    rig.PressAt(OnBandAndQuad);
    EXPECT_THAT(rig.journal, ElementsAre("Band.Exit", "Band.Down"));
}

TEST(PointerEventsTest, HandlerDestroyingItsObjectAndOthersDuringThePressIsSafe) {
    PointerRig rig;
    EdgeCollider2D* band = rig.AddBand("Band");
    MeshCollider* quad = rig.AddQuad("Quad", 2); // behind the band, inside too
    GameObject& bandObject = band->GetGameObject();
    GameObject& quadObject = quad->GetGameObject();
    Probe* first = bandObject.GetComponent<Probe>();
    // Captures locals by reference, which holds because it runs inside PressAt, while they are in
    // scope. Adding a probe after Destroy relies on the object staying usable until the handlers
    // are done. "Second" is still called, and the probe added during the delivery is not.
    first->onDown = [&] {
        rig.fixture.GetScene().Destroy(&bandObject);
        quadObject.SetActive(false);
        bandObject.AddComponent<Probe>(rig.journal, "Late");
    };
    bandObject.AddComponent<Probe>(rig.journal, "Second");
    rig.PressAt(OnBandAndQuad);
    EXPECT_THAT(rig.journal, ElementsAre("Band.Down", "Second.Down"));
    EXPECT_EQ(rig.fixture.GetScene().FindObject("Band"), nullptr);

    // Neither object may report an exit: the band is gone and the quad was deactivated while the
    // pointer was over it.
    rig.MoveTo(OnNothing);
    EXPECT_THAT(rig.journal, ElementsAre("Band.Down", "Second.Down"));
}

TEST(PointerEventsTest, WithoutAMainCameraNothingHappensAndTheHoverIsForgotten) {
    PointerRig rig;
    rig.AddBand("Band");
    rig.camera->SetEnabled(false);
    rig.PressAt(OnBandAndQuad);
    EXPECT_THAT(rig.journal, IsEmpty());

    rig.camera->SetEnabled(true);
    // The pointer is now inside the band with the button still held from the earlier frame, so a
    // hover begins but no press is raised.
    rig.fixture.Step();
    rig.camera->SetEnabled(false);
    // The pointer leaves while there is no camera. Had the old hover been kept, the band would get
    // an exit once the camera is back.
    rig.MoveTo(OnNothing);
    rig.camera->SetEnabled(true);
    rig.fixture.Step();
    EXPECT_THAT(rig.journal, IsEmpty());
}

} // namespace
} // namespace quill
