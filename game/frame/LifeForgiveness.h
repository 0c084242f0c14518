// LifeForgiveness: whether a chaser win may go without costing a life. New players are forgiven
// their first loss to the chaser while its explanation shows; the tutorials decide that, and they
// sit above the levels, so they set this hook while they are active and clear it when they are not.
#pragma once

#include <functional>

namespace quill {

struct LifeForgiveness {
    /// Set by the tutorials; empty means no loss is forgiven.
    static inline std::function<bool()> CanAllowLifeForgiveness;

    /// True when the chaser's win now costs no life.
    static bool Forgives() { return CanAllowLifeForgiveness && CanAllowLifeForgiveness(); }
};

} // namespace quill
