// GlUiRenderer: draws the interface's UiDrawList over the displayed image, after the scene's
// bloom and tone mapping. All quads go into one dynamic vertex buffer per frame (its storage is
// kept and grown, never shrunk) and are drawn with one call per sprite-texture change; shapes and
// glyphs share every batch (the glyph atlas has its own texture unit). The glyph atlas of the
// installed text engine is uploaded again only when its version changes; sprite textures when
// theirs does. Needs the GL context current; main thread only.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

struct GlyphAtlasImage;
class UiDrawList;

class GlUiRenderer {
public:
    /// Builds the shaders and buffers; fails with the driver's reason.
    static Result<std::unique_ptr<GlUiRenderer>> Create(bool es);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    /// Blends `list` over the bound framebuffer of `width` × `height` pixels; returns the draw
    /// calls made.
    int Draw(const UiDrawList& list, int width, int height);

private:
    struct UploadedSprite {
        std::weak_ptr<const SpriteTexture> source;
        const SpriteTexture* key = nullptr;
        uint32_t texture = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    GlUiRenderer() = default;
    void CreateBuffers();
    void Upload(const UiDrawList& list);
    void BindAtlas(const GlyphAtlasImage& atlas);
    uint32_t SpriteTextureFor(const SpriteTexturePtr& sprite);
    void ForgetUnusedSprites();

    GlProgram program;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    size_t vertexCapacityBytes = 0;
    size_t indexCapacityQuads = 0;
    uint32_t whiteTexture = 0;
    uint32_t atlasTexture = 0;
    const GlyphAtlasImage* atlasSource = nullptr;
    uint64_t atlasVersion = 0;
    int32_t atlasWidth = 0;
    int32_t atlasHeight = 0;
    std::vector<UploadedSprite> sprites;
    std::vector<uint32_t> indexStaging;
    uint64_t frame = 0;
};

} // namespace quill
