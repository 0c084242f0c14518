/*
 * Keeps a shared list of enabled volumes, from which Current picks the first whose object is
 * active. Enabling adds a volume; disabling or destroying removes it.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"

namespace quill {

namespace {

EnabledList<PostProcessVolume>& EnabledVolumes() {
    static EnabledList<PostProcessVolume> volumes{"enabled post-processing volumes"};
    return volumes;
}

} // namespace

// Without this, a volume destroyed while listed would leave Current a dangling pointer.
PostProcessVolume::~PostProcessVolume() { EnabledVolumes().Remove(this, listed); }

PostProcessVolume* PostProcessVolume::Current() {
    for (PostProcessVolume* volume : EnabledVolumes().Items())
        if (volume->GetGameObject().ActiveInHierarchy())
            return volume;
    return nullptr;
}

void PostProcessVolume::OnEnable() { EnabledVolumes().Add(this, listed); }

void PostProcessVolume::OnDisable() { EnabledVolumes().Remove(this, listed); }

} // namespace quill
