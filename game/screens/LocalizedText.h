// LocalizedText: fills the fixed labels of a panel with their texts in the player's language, in
// upper case, once, before the panel's first frame. A later change of language does not refresh
// them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace quill {

class Text;

/// One label and the code of its text.
struct LocalizedTextObject {
    Ref<Text> TextField;
    std::string LocalizedCode;
};

class LocalizedText : public Component {
public:
    /// The labels to fill (scene values); entries whose text no longer exists are skipped.
    std::vector<LocalizedTextObject> LocalizedObjects;

protected:
    void Start() override;
};

} // namespace quill
