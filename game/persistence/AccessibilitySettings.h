// AccessibilitySettings: the player's choices that make the game playable for more people, kept in
// their own file "Accessibility.json" in the data folder (the five record files stay as they are).
// Reduce motion takes the shakes out and calms the sun's effects and the wormholes' entries (same
// timings, smaller amplitudes); limit flashes keeps the supernova's flare slow and below white;
// high-contrast trails widen and brighten the player's trail, dash the chaser's and case every
// outline in a dark border; haptics vibrates on a completed shape and a lost life; the left-handed
// layout mirrors the gameplay overlay. Each choice takes effect at once (onAccessibilityChanged)
// and is saved at once, safely like the save files. The file is read defensively: bounded in
// size, unknown keys ignored (and kept), a value of the wrong type falls back to its default with
// one log line, a file that cannot be used at all is moved aside with one line and the defaults
// hold. Parts of the game read the choices through Current(), which gives the defaults when no
// controller exists (tests of single parts).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

class AccessibilitySettings : public SingleInstance<AccessibilitySettings> {
public:
    struct Options {
        bool ReduceMotion = false;
        /// On by default: the flare still swells to a glare, and a first game over never blinds.
        bool LimitFlashes = true;
        bool HighContrastTrails = false;
        bool Haptics = true;
        bool LeftHandedLayout = false;

        bool operator==(const Options&) const = default;
    };

    static constexpr std::string_view FileName = "/Accessibility.json";
    /// The file holds a handful of switches; anything larger is not ours.
    static constexpr uintmax_t MaxFileSize = 64u << 10;
    static constexpr int32_t FileVersion = 1;
    /// With reduce motion, the share of their usual amplitude that calmed effects keep.
    static constexpr float ReducedMotionAmplitude = 0.25f;

    /// Raised after any choice changed (not when the file is read).
    static inline Event<> onAccessibilityChanged{"onAccessibilityChanged"};

    /// The choices in force: the controller's, or the defaults without one.
    static const Options& Current();
    /// 1, or ReducedMotionAmplitude with reduce motion: the factor for calmed motion.
    static float MotionAmplitude();
    /// 1, or 0 with reduce motion: the factor for shakes.
    static float ShakeAmplitude();
    /// `end` + (`start` − `end`) × MotionAmplitude(): a motion's start pulled towards its end.
    static Vector3 CalmedStart(const Vector3& start, const Vector3& end);

    const Options& Choices() const { return options; }
    void SetReduceMotion(bool on);
    void SetLimitFlashes(bool on);
    void SetHighContrastTrails(bool on);
    void SetHaptics(bool on);
    void SetLeftHandedLayout(bool on);
    /// All at once; saves and notifies when anything changed.
    void SetChoices(const Options& choices);

    /// The data folder followed by FileName.
    static std::filesystem::path FilePath();
    /// The file's text for `choices`, keeping `extraMembers` (a JSON object's text of members a
    /// newer build wrote; may be empty).
    static std::string Encode(const Options& choices, std::string_view extraMembers = {});
    /// What `text` says, over the defaults: a value of the wrong type keeps its default and is
    /// named in `warning`; unknown members are returned in `extraMembers` (a JSON object's text,
    /// empty when there are none). None when the text is no JSON object (`warning` says why).
    static std::optional<Options> Decode(std::string_view text, std::string& warning, std::string& extraMembers);

protected:
    void Awake() override;

private:
    void Load();
    void Save();
    void Change(bool Options::*choice, bool on);
    void BindActions();
    void BindToggle(const char* operation, bool Options::*choice);

    Options options;
    /// Members of the file this build does not know, written back unchanged.
    std::string extraMembers;
};

} // namespace quill
