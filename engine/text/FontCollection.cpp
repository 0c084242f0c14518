/*
 * Loads the font files of a setup into one list and gives each role a chain of indices into that
 * list. The constructor does all the loading and chain building, in the order roles, fallbacks,
 * chains; afterwards Chain just looks roles up and remembers the unknown names it has reported. A
 * missing or broken file costs a warning, not the whole collection.
 */
#include "engine/text/FontCollection.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace quill {

FontCollection::FontCollection(const FontSetup& setup, int32_t basePixelSize) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        Log::Error("Text: FreeType could not start; texts will be empty");
        return;
    }

    // Entry i belongs to setup.roles[i]. A role whose files all failed still gets an empty entry,
    // which keeps the two lists in step for BuildRoles.
    std::vector<std::vector<uint32_t>> own;
    for (const FontRoleFiles& role : setup.roles)
        own.push_back(LoadFiles(role.files, basePixelSize));
    const std::vector<uint32_t> fallbacks = LoadFiles(setup.fallbacks, basePixelSize);
    if (fonts.empty()) {
        Log::Error("Text: no font could be loaded; texts will be empty");
        return;
    }
    BuildRoles(setup, own, fallbacks);
}

FontCollection::~FontCollection() {
    fonts.clear(); // faces before the library that made them
    // Null when FreeType did not start, in which case there is nothing to shut down.
    if (library)
        FT_Done_FreeType(library);
}

std::vector<uint32_t> FontCollection::LoadFiles(const std::vector<std::string>& files, int32_t basePixelSize) {
    std::vector<uint32_t> loaded;
    for (const std::string& file : files) {
        auto path = LocateFontFile(file);
        if (!path) {
            Log::Warning("Text: font file " + file + " not found; its characters fall back to other fonts");
            continue;
        }
        std::string error;
        auto font = Font::Load(library, *path, basePixelSize, error);
        if (!font) {
            Log::Warning("Text: font " + error + "; its characters fall back to other fonts");
            continue;
        }
        // The index is the position the font is about to take, so it must be read before
        // push_back. Skipped files use up no index.
        loaded.push_back(static_cast<uint32_t>(fonts.size()));
        fonts.push_back(std::move(font));
    }
    return loaded;
}

void FontCollection::BuildRoles(const FontSetup& setup, const std::vector<std::vector<uint32_t>>& own,
                                const std::vector<uint32_t>& fallbacks) {
    for (size_t i = 0; i < setup.roles.size(); ++i) {
        Role role{setup.roles[i].role, own[i]};
        if (role.chain.empty()) {
            // Borrow the first other role that has fonts of its own, so a heading still reads.
            auto donor =
                std::find_if(own.begin(), own.end(), [](const auto& fontsOfRole) { return !fontsOfRole.empty(); });
            if (donor != own.end()) {
                // This copies the donor's own fonts, without fallbacks, which are appended below.
                // With no donor, the role lives on the fallbacks alone.
                role.chain = *donor;
                Log::Warning("Text: font role " + role.name + " has no font; it uses " +
                             setup.roles[static_cast<size_t>(donor - own.begin())].role + "'s");
            }
        }
        // Fallbacks go last so that the role's own fonts win. Own fonts 0 and 1 with fallbacks 3
        // and 4 give the chain 0, 1, 3, 4.
        for (uint32_t fallback : fallbacks)
            if (std::find(role.chain.begin(), role.chain.end(), fallback) == role.chain.end())
                role.chain.push_back(fallback);
        roles.push_back(std::move(role));
    }
    if (roles.empty()) // a setup of fallbacks only
        roles.push_back(Role{"", fallbacks});
}

const std::vector<uint32_t>& FontCollection::Chain(std::string_view role) {
    for (const Role& known : roles)
        if (known.name == role)
            return known.chain;
    // Without fonts no roles were built, so this return also protects roles.front() below.
    if (fonts.empty())
        return noChain;
    if (std::find(unknownRoles.begin(), unknownRoles.end(), role) == unknownRoles.end()) {
        unknownRoles.emplace_back(role);
        Log::Warning("Text: unknown font role \"" + std::string(role) + "\"; using Body");
    }
    for (const Role& known : roles)
        if (known.name == "Body" && !known.chain.empty())
            return known.chain;
    return roles.front().chain;
}

} // namespace quill
