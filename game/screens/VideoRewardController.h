// Screens: the badge for lives won by a video. Each call spawns a fresh "+N" badge under the
// container; the badge fades out and removes itself.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"

#include <cstdint>

namespace quill {

class GameObject;

class VideoRewardController : public SingleInstance<VideoRewardController> {
public:
    // Set in the scene.
    GameObject* ContainerObject = nullptr;
    /// A badge whose text (the first in it) shows the lives.
    ObjectTemplate VideoRewardLifeBadgeTemplate;

    /// Spawns the badge showing "+{numLives}"; returns it (null without a container or template).
    GameObject* ShowVideoRewardLifeBadge(int32_t numLives);
};

} // namespace quill
