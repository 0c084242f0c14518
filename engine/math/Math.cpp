#include "engine/math/Math.h"
// Implementation pending.
