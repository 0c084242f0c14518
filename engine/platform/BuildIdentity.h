// BuildIdentity: which build of the game this is, as replays record it: `git describe` of the
// sources when the build was configured ("a3a75cb", "a3a75cb-dirty"), or the project's version
// outside a checkout. Defined in a file that CMake generates, so that a new identity rebuilds
// only that file.
#pragma once

namespace quill {

const char* BuildIdentity();

} // namespace quill
