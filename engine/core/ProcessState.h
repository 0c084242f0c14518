// ProcessState: the register of state that outlives a scene, and the one rule for resetting it.
//
// Components reach a few things without a scene at hand, so those live once per process: the
// frame clock, the quit request and frame-rate target, the input latch, the physics worlds that
// bodies join, and the lists of enabled renderers, colliders, cameras and volumes. Each has one
// owner, and the .cpp file that defines it registers it here as one of two kinds:
//
//   - Reset with each scene: what a run starts from (the frame clock, the quit request, the
//     frame-rate target). Scene's constructor runs every registered reset, and nothing else
//     resets them: not the run loop, not a fixture, not a test.
//   - Kept by its owner: what the owner fills and empties as it goes (an enabled list: its
//     components, from OnEnable to OnDisable or destruction; the physics worlds: PhysicsWorld;
//     the input latch: InputSystem, from its creation to its destruction). Clearing it by hand
//     would strand the owner, so nobody does; it registers a check instead, and the check holds
//     whenever no scene is alive. Tests verify that after every test.
//
// What a run is started with (the random seed, the data folder, the remote settings service, the
// event trace, the log's sinks) is chosen by whoever starts it (app/App.cpp, SceneFixture),
// before the scene; so is the main-thread queue, which services may fill before the scene exists.
// Controllers' Instance pointers follow their objects (engine/core/SingleInstance.h), and static
// events' handlers the components that attach them in OnEnable and detach them in OnDisable.
//
// Adding a global: give it an owner, then register it, from a namespace-scope initialiser in the
// .cpp file that defines its storage (so the registration is linked whenever the global is):
//     [[maybe_unused]] const bool registered = ProcessState::ResetWithEachScene("name", Reset);
// Main thread only; registration happens before main or on first use.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quill {

class ProcessState {
public:
    /// Registers `reset`, which every new Scene runs before anything is built in it. Returns true.
    static bool ResetWithEachScene(std::string name, std::function<void()> reset);
    /// Registers `isClean`, true when the owner has left nothing behind. Returns true.
    static bool KeptByOwner(std::string name, std::function<bool()> isClean);

    /// Runs every registered reset, in registration order. Scene's constructor calls it.
    static void ResetForNewScene();
    /// The names of owner-kept state that is not clean now; empty whenever no scene is alive.
    static std::vector<std::string> Leftovers();
};

} // namespace quill
