#include "engine/render/gl/GlWindow.h"

#include "engine/core/Log.h"
#include "engine/render/gl/SdlInputSource.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string_view>

namespace quill {

namespace {

struct ContextKind {
    int profile;
    int major;
    int minor;
};
constexpr ContextKind DesktopContext{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3};
constexpr ContextKind PhoneContext{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};

void RequestContext(const ContextKind& kind) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into its own float framebuffer with depth; the window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// SDL's video and the GL library stay loaded for the rest of the process once started: unloading
// the GL driver would strand its own allocations (leak checkers report them), and a later window
// opens faster. So the first window decides the video driver (offscreen or the display's).
std::string StartVideo() {
    static std::string failure = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return std::string("No video: ") + SDL_GetError();
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            return std::string("No OpenGL library: ") + SDL_GetError();
        return std::string();
    }();
    return failure;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

} // namespace

Result<std::unique_ptr<GlWindow>> GlWindow::Open(const WindowOptions& options) {
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Fingers arrive as finger events and the mouse as mouse events, never one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (std::string failure = StartVideo(); !failure.empty())
        return Result<std::unique_ptr<GlWindow>>::Failure(failure);

    std::unique_ptr<GlWindow> self(new GlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string failure;
    // Desktop first unless asked otherwise; a phone-like driver may offer only ES.
    const ContextKind kinds[] = {options.preferEs ? PhoneContext : DesktopContext,
                                 options.preferEs ? DesktopContext : PhoneContext};
    for (const ContextKind& kind : kinds) {
        RequestContext(kind);
        self->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
        if (self->window)
            self->context = SDL_GL_CreateContext(self->window);
        if (self->context) {
            self->es = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        failure = SDL_GetError();
        if (self->window)
            SDL_DestroyWindow(self->window);
        self->window = nullptr;
    }
    if (!self->context)
        return Result<std::unique_ptr<GlWindow>>::Failure("No OpenGL 3.3 or ES 3.0 context: " + failure);

    self->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    const char* driver = SDL_GetCurrentVideoDriver();
    self->description = GlString(GL_VERSION) + " on " + GlString(GL_RENDERER) + ", video " + (driver ? driver : "?");
    Log::Info("OpenGL " + self->description);
    if (!options.offscreen && driver && std::string_view(driver) == "offscreen")
        Log::Warning("No display found: the window is drawn offscreen and nobody sees it");
    return self;
}

GlWindow::~GlWindow() {
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
}

WindowEvents GlWindow::PollEvents(SdlInputSource* input) {
    WindowEvents events;
    if (input)
        UpdateInputSurface(input);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: events.quitRequested = true; break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
                SetFullscreen(!IsFullscreen());
            else if (input)
                input->HandleEvent(event);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                events.wentToBackground = true;
                events.cameToForeground = false;
                // No release will come for what was held when the focus went.
                if (input)
                    input->ReleaseAll();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: events.cameToForeground = !IsMinimised(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (input)
                    UpdateInputSurface(input);
                break;
            default: break;
            }
            break;
        default:
            if (input)
                input->HandleEvent(event);
            break;
        }
    }
    return events;
}

void GlWindow::UpdateInputSurface(SdlInputSource* input) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    input->SetSurface(width, height, DrawableWidth(), DrawableHeight());
}

void GlWindow::SwapBuffers() { SDL_GL_SwapWindow(window); }

void GlWindow::Finish() const { glFinish(); }

int GlWindow::DrawableWidth() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return width;
}

int GlWindow::DrawableHeight() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return height;
}

bool GlWindow::IsMinimised() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0; }

bool GlWindow::IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void GlWindow::SetFullscreen(bool fullscreen) {
    // The desktop's own mode: no mode switch, and leaving it restores the portrait window.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Full screen not available: ") + SDL_GetError());
}

std::vector<uint8_t> GlWindow::ReadPixels() const {
    const int width = DrawableWidth();
    const int height = DrawableHeight();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The image is opaque whatever the framebuffer keeps in alpha.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // GL gives the bottom row first; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return pixels;
}

} // namespace quill
