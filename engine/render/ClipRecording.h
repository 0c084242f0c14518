// ClipRecording: what the main camera saw of a run, frame by frame, as flat glowing strokes in
// the interface's reference units (1080 x 1920, origin at the screen's centre, y up), the way a
// video holds pictures. A stroke is an outline (a polyline, closed or not, or a single point: a
// dot) drawn in a style (colours and width). Outlines and styles are kept once and referenced by
// index, so a piece that does not move between frames costs only its reference. Everything lies
// in flat arrays so that playing a frame reads ranges and allocates nothing.
#pragma once

#include "engine/math/Math.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quill {

struct ClipRecording {
    /// The reference screen the coordinates are laid out in.
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    /// Coordinates are stored in steps of 1 / PointScale reference units.
    static constexpr float PointScale = 4.0f;
    /// Widths are stored in steps of 1 / WidthScale reference units.
    static constexpr float WidthScale = 4.0f;

    struct Point {
        int16_t x = 0;
        int16_t y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Style {
        /// The line's colour and its glow's, 0..255 per channel.
        uint8_t color[4] = {255, 255, 255, 255};
        uint8_t glow[4] = {0, 0, 0, 0};
        /// In steps of 1 / WidthScale units.
        uint16_t width = 0;
        bool operator==(const Style&) const = default;
    };
    struct Outline {
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        bool closed = false;
    };
    struct Stroke {
        uint32_t outline = 0;
        uint32_t style = 0;
    };
    struct Frame {
        uint32_t firstStroke = 0;
        uint32_t strokeCount = 0;
    };

    uint32_t framesPerSecond = 30;
    std::vector<Style> styles;
    std::vector<Outline> outlines;
    std::vector<Point> points;
    std::vector<Stroke> strokes;
    std::vector<Frame> frames;

    float Seconds() const { return frames.empty() ? 0.0f : static_cast<float>(frames.size()) / framesPerSecond; }
    /// The frame shown `seconds` into the clip (the last one past its end); frames must not be empty.
    size_t FrameAt(float seconds) const {
        const float index = seconds * static_cast<float>(framesPerSecond);
        if (!(index > 0.0f))
            return 0;
        return std::min(static_cast<size_t>(index), frames.size() - 1);
    }
    /// A stored point in reference units from the screen's centre.
    static Vector2 ToUnits(const Point& point) {
        return Vector2(static_cast<float>(point.x), static_cast<float>(point.y)) / PointScale;
    }
    static float WidthInUnits(const Style& style) { return static_cast<float>(style.width) / WidthScale; }
    static Color ToColor(const uint8_t (&channels)[4]) {
        return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
    }
    /// The most points of any one outline (0 when there is none).
    uint32_t LongestOutline() const {
        uint32_t longest = 0;
        for (const Outline& outline : outlines)
            longest = std::max(longest, outline.pointCount);
        return longest;
    }
    /// The most strokes of any one frame.
    uint32_t BusiestFrame() const {
        uint32_t busiest = 0;
        for (const Frame& frame : frames)
            busiest = std::max(busiest, frame.strokeCount);
        return busiest;
    }
};

} // namespace quill
