// PngFile: writes RGBA8 images (top row first) as PNG files, for screenshots.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

/// Writes `width` × `height` RGBA8 pixels to `path`; returns the path, or why it failed.
Result<std::string> WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace quill
