// The look of every panel: one palette, one set of sizes and the two font roles, so that menus,
// overlays and offers built in different files read as one game. Values are in the canvas's
// reference units (a 1080 × 1920 portrait screen). The neon look: deep navy glass panels with a
// thin bright rim and a soft outer glow, pill buttons in the shapes' own colours, white text.
#pragma once

#include "engine/math/Math.h"

namespace quill::ScreenStyle {

// Palette. Panel fills are translucent so the glowing world shows through a little.
inline constexpr Color PanelFill{0.035f, 0.045f, 0.11f, 0.92f};
inline constexpr Color PanelFillTop{0.07f, 0.09f, 0.20f, 0.94f};
inline constexpr Color PanelRim{0.35f, 0.85f, 1.0f, 0.9f};
inline constexpr Color PanelGlow{0.20f, 0.65f, 1.0f, 0.45f};
/// Full-screen dimming behind modal panels.
inline constexpr Color Dim{0.0f, 0.0f, 0.02f, 0.6f};

inline constexpr Color Cyan{0.20f, 0.90f, 1.0f, 1.0f};
inline constexpr Color Magenta{1.0f, 0.25f, 0.75f, 1.0f};
inline constexpr Color Orange{1.0f, 0.55f, 0.15f, 1.0f};
inline constexpr Color Lime{0.55f, 1.0f, 0.30f, 1.0f};
inline constexpr Color Gold{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr Color Red{1.0f, 0.28f, 0.30f, 1.0f};

/// The main action of a panel (Play, Continue), a secondary one, and a quiet one (Exit, No).
inline constexpr Color PrimaryButton = Cyan;
inline constexpr Color SecondaryButton = Magenta;
inline constexpr Color QuietButton{0.30f, 0.34f, 0.48f, 1.0f};
/// Text on a bright button, and text on a panel.
inline constexpr Color ButtonText{0.02f, 0.03f, 0.08f, 1.0f};
inline constexpr Color Text{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr Color TextDim{0.70f, 0.76f, 0.90f, 1.0f};

// Font roles of the text engine: a condensed display face for headings and buttons, a clean sans
// for body text.
inline constexpr const char* HeadingFont = "Heading";
inline constexpr const char* BodyFont = "Body";

// Sizes.
inline constexpr float TitleSize = 150.0f;
inline constexpr float HeadingSize = 96.0f;
inline constexpr float ButtonTextSize = 72.0f;
inline constexpr float BodySize = 52.0f;
inline constexpr float SmallSize = 40.0f;

inline constexpr float PanelCornerRadius = 56.0f;
inline constexpr float PanelRimWidth = 4.0f;
inline constexpr float PanelGlowRadius = 36.0f;
inline constexpr float ButtonHeight = 150.0f;
inline constexpr float ButtonWidth = 640.0f;
inline constexpr float ButtonSpacing = 44.0f;
/// Round icon buttons of the overlay (pause, resume).
inline constexpr float IconButtonSize = 132.0f;
/// Distance of overlay elements from the safe area's edges.
inline constexpr float ScreenMargin = 48.0f;

/// Seconds of a panel's show and hide animation.
inline constexpr float PanelShowSeconds = 0.18f;

} // namespace quill::ScreenStyle
