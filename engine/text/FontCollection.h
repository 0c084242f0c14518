// FontCollection: the loaded fonts and, for each font role, the chain of fonts tried for a
// character (the role's own fonts, then the script fallbacks).
#pragma once

#include "engine/text/Font.h"
#include "engine/text/FontSetup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class FontCollection {
public:
    /// Loads the fonts of `setup`, logging one line per file that is missing or broken; a role
    /// left without fonts of its own borrows another role's.
    FontCollection(const FontSetup& setup, int32_t basePixelSize);
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    bool Empty() const { return fonts.empty(); }
    /// The fonts (indices) tried for `role`, best first; an unknown role gets "Body"'s (logged once
    /// per name). Empty only when no font loaded at all.
    const std::vector<uint32_t>& Chain(std::string_view role);
    const Font& Get(uint32_t index) const { return *fonts[index]; }

private:
    struct Role {
        std::string name;
        std::vector<uint32_t> chain;
    };

    std::vector<uint32_t> LoadFiles(const std::vector<std::string>& files, int32_t basePixelSize);
    void BuildRoles(const FontSetup& setup, const std::vector<std::vector<uint32_t>>& own,
                    const std::vector<uint32_t>& fallbacks);

    FT_Library library = nullptr;
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<Role> roles;
    std::vector<uint32_t> noChain;
    std::vector<std::string> unknownRoles; // already reported
};

} // namespace quill
