/*
 * Turns a finished UiDrawList into GL draw calls. Create builds the shader program and then the
 * buffers, so a live object has both. Draw drives the rest in a fixed order: age the sprite cache,
 * stream the vertices, refresh the glyph atlas if the list uses it, then issue one indexed draw
 * per batch. A quad is four vertices and six indices. Sprites are sampled from texture unit 0 and
 * the atlas from unit 1.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include "engine/render/gl/GlUiShaders.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiDrawList.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace quill {

namespace {

using namespace GlUiShaders;

// Sprite textures not drawn for this many frames are freed.
constexpr uint64_t SpriteCollectFrames = 300;

// Leaves the new texture bound on the active unit, so callers can upload straight after. The
// linear minifying filter matters: GL's default expects mipmaps, and a texture with a single level
// would count as incomplete.
void MakeTexture(GLuint& texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Writes to whichever texture is bound on the active unit, so bind first. The whole level is
// redefined, so an image may change size between versions.
void UploadRgba(const SpriteTexture& image) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
}

} // namespace

Result<std::unique_ptr<GlUiRenderer>> GlUiRenderer::Create(bool es) {
    Result<GlProgram> built = GlProgram::Build("Interface", Vertex, Fragment, es);
    if (!built)
        return Result<std::unique_ptr<GlUiRenderer>>::Failure(built.Error());
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<GlUiRenderer> self(new GlUiRenderer());
    self->program = std::move(built.Value());
    self->CreateBuffers();
    return self;
}

GlUiRenderer::~GlUiRenderer() {
    for (UploadedSprite& sprite : sprites)
        glDeleteTextures(1, &sprite.texture);
    const GLuint textures[] = {whiteTexture, atlasTexture};
    for (GLuint texture : textures)
        if (texture)
            glDeleteTextures(1, &texture);
    const GLuint buffers[] = {vertexBuffer, indexBuffer};
    for (GLuint buffer : buffers)
        if (buffer)
            glDeleteBuffers(1, &buffer);
    if (vertexArray)
        glDeleteVertexArrays(1, &vertexArray);
}

// The vertex array records the attribute layout and the index buffer, so Draw has to bind just
// that one object. Each attribute captures the array buffer bound at the time, hence vertexBuffer
// is bound before the loop.
void GlUiRenderer::CreateBuffers() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer); // kept by the vertex array
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const struct {
        int slot;
        int size;
        GLenum type;
        size_t offset;
    } slots[] = {{PositionSlot, 2, GL_FLOAT, offsetof(UiVertex, position)},
                 {UvSlot, 2, GL_FLOAT, offsetof(UiVertex, uv)},
                 {LocalSlot, 2, GL_FLOAT, offsetof(UiVertex, local)},
                 {HalfSizeSlot, 2, GL_FLOAT, offsetof(UiVertex, halfSize)},
                 {ShapeSlot, 4, GL_FLOAT, offsetof(UiVertex, shape)},
                 {RadialSlot, 4, GL_FLOAT, offsetof(UiVertex, radialFill)},
                 {ClipSlot, 4, GL_FLOAT, offsetof(UiVertex, clip)},
                 {ColorSlot, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color)},
                 {BottomColorSlot, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, bottomColor)},
                 {BorderColorSlot, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, borderColor)},
                 {GlowColorSlot, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, glowColor)}};
    for (const auto& slot : slots) {
        const auto index = static_cast<GLuint>(slot.slot);
        glEnableVertexAttribArray(index);
        // Byte colours are normalised, so 255 reaches the shader as 1.0; floats pass unchanged.
        glVertexAttribPointer(index, slot.size, slot.type, slot.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<void*>(slot.offset));
    }
    glBindVertexArray(0);

    // Shapes sample nothing, but a sampler must see a complete texture: one white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    MakeTexture(whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The atlas starts as one zero texel, which both glyph modes turn into zero coverage. The
    // recorded atlas size stays 0, so the first real atlas gets a full allocation.
    MakeTexture(atlasTexture);
    const uint8_t none = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);

    // Uniform calls act on the current program. The sampler units are kept by the program, so
    // setting them once is enough.
    program.Use();
    glUniform1i(program.Uniform("uSprite"), 0);
    glUniform1i(program.Uniform("uAtlas"), 1);
}

// Needs vertexArray bound, because the index buffer binding below belongs to it.
void GlUiRenderer::Upload(const UiDrawList& list) {
    const std::vector<UiVertex>& vertices = list.Vertices();
    const size_t bytes = vertices.size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Growth at least doubles: with 1000 bytes kept, a need of 1200 gives 2000, while a need of
    // 5000 gives 5000.
    if (bytes > vertexCapacityBytes)
        vertexCapacityBytes = std::max(bytes, 2 * vertexCapacityBytes);
    // A fresh store of the kept size each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacityBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

    const size_t quads = list.QuadCount();
    if (quads <= indexCapacityQuads)
        return;
    // The same two triangles per quad every frame: written once for the largest count seen.
    indexCapacityQuads = std::max(quads, 2 * indexCapacityQuads);
    indexStaging.resize(indexCapacityQuads * 6);
    for (size_t quad = 0; quad < indexCapacityQuads; ++quad) {
        // Quad 2 starts at vertex 8 and gets indices 8, 9, 10 and 8, 10, 11, two triangles sharing
        // a diagonal.
        const auto first = static_cast<uint32_t>(quad * 4);
        const uint32_t pattern[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(pattern, pattern + 6, indexStaging.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexStaging.size() * sizeof(uint32_t)),
                 indexStaging.data(), GL_STATIC_DRAW);
}

// Binds before any early return, so unit 1 holds the atlas texture on every path. It also leaves
// unit 1 active, which is why Draw selects unit 0 again for its batches.
void GlUiRenderer::BindAtlas(const GlyphAtlasImage& atlas) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    const bool sameImage = &atlas == atlasSource && atlas.width == atlasWidth && atlas.height == atlasHeight;
    if (sameImage && atlas.version == atlasVersion)
        return;
    // One byte per pixel. Negative sizes are clamped first, since casting them to size_t would
    // give huge numbers.
    const size_t expected =
        static_cast<size_t>(std::max(atlas.width, 0)) * static_cast<size_t>(std::max(atlas.height, 0));
    if (atlas.width <= 0 || atlas.height <= 0 || atlas.pixels.size() < expected)
        return; // nothing valid to show; glyphs sample the previous image (or none)
    // Rows are tightly packed. With GL's default alignment of 4, a 510-pixel row would be read as
    // 512 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (sameImage)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels.data());
    // Recorded only after an upload, so a rejected image is tried again on the next call. The
    // pointer serves for comparison alone.
    atlasSource = &atlas;
    atlasWidth = atlas.width;
    atlasHeight = atlas.height;
    atlasVersion = atlas.version;
}

uint32_t GlUiRenderer::SpriteTextureFor(const SpriteTexturePtr& sprite) {
    if (!sprite || !sprite->IsValid())
        return whiteTexture;
    // The address is a quick first test; locking the weak pointer then proves the entry belongs to
    // this image and not to an earlier one at the same address.
    auto found = std::find_if(sprites.begin(), sprites.end(), [&](const UploadedSprite& entry) {
        return entry.key == sprite.get() && entry.source.lock() == sprite;
    });
    if (found == sprites.end()) {
        UploadedSprite entry;
        entry.source = sprite;
        entry.key = sprite.get();
        MakeTexture(entry.texture);
        UploadRgba(*sprite);
        entry.version = sprite->version;
        sprites.push_back(entry);
        // push_back may have moved the entries, so the iterator is taken afresh.
        found = sprites.end() - 1;
    } else {
        glBindTexture(GL_TEXTURE_2D, found->texture);
        if (found->version != sprite->version) {
            UploadRgba(*sprite);
            found->version = sprite->version;
        }
    }
    found->lastUsed = frame;
    return found->texture;
}

void GlUiRenderer::ForgetUnusedSprites() {
    // A freed image may leave its address to a new one: entries whose image is gone go at once.
    std::erase_if(sprites, [this](UploadedSprite& entry) {
        // An image last drawn in frame 100 survives through frame 400 and is freed in 401.
        // lastUsed never exceeds frame, so the unsigned difference cannot wrap.
        const bool stale = entry.source.expired() || frame - entry.lastUsed > SpriteCollectFrames;
        if (stale)
            glDeleteTextures(1, &entry.texture);
        return stale;
    });
}

int GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    // Counts calls, including those with an empty list, so sprites keep ageing while nothing is
    // drawn.
    ++frame;
    ForgetUnusedSprites();
    if (list.QuadCount() == 0)
        return 0;
    glBindVertexArray(vertexArray);
    Upload(list);
    program.Use();
    // The vertex shader divides by this size, so it is kept at 1 or more.
    glUniform2f(program.Uniform("uScreenSize"), static_cast<float>(std::max(width, 1)),
                static_cast<float>(std::max(height, 1)));
    const TextLayouter* text = TextLayouter::Current();
    glUniform1f(program.Uniform("uDistanceRange"), text ? text->Atlas().distanceRange : 0.0f);
    if (text && list.UsesGlyphAtlas())
        BindAtlas(text->Atlas());

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied
    int draws = 0;
    // Batches are blended in list order, so later ones cover earlier ones.
    for (const UiBatch& batch : list.Batches()) {
        glActiveTexture(GL_TEXTURE0);
        const GLuint texture = SpriteTextureFor(batch.texture);
        // Needed for the white texture, which SpriteTextureFor returns without binding.
        glBindTexture(GL_TEXTURE_2D, texture);
        // The last argument is a byte offset into the index buffer: firstQuad 10 gives 10 * 6 * 4
        // = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
        ++draws;
    }
    // Blending and depth writes are put back, but depth testing and face culling stay off for
    // whatever draws next.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return draws;
}

} // namespace quill
