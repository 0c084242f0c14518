// HelpTemplates: the help panel (its header, the topic grid, the back and close buttons, and the
// two topics: how to play and power-ups) and its paged carousels of animated pictures, drawn with
// the interface's shapes and lines, not bitmaps. The power-up carousel builds into any container,
// so that the full power-up panel shows the same pages.
#pragma once

namespace quill {

class GameObject;
class HelpController;
class PaginatedHorizontalSwipe;
class Scene;

namespace HelpTemplates {

/// Builds "HelpPanel" (hidden) on `canvas` and the "HelpController" object under `parent`.
HelpController* Build(Scene& scene, GameObject* canvas, GameObject* parent);

/// Builds a carousel of the power-up pages filling `container` (a rect): one page per power-up
/// type and the pages of earning one, with its page buttons along the bottom. Its objects are
/// named after the container ("<container>_View", "<container>_Page1", …).
PaginatedHorizontalSwipe* BuildPowerUpPages(Scene& scene, GameObject* container);

} // namespace HelpTemplates
} // namespace quill
