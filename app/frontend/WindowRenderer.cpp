#include "WindowRenderer.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <SDL_opengl.h>
#include <fmt/format.h>

#include "platform/Debug.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace nw {

namespace {

#if defined(__linux__)
bool EnvironmentSwitchOn(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0 &&
           SDL_strcasecmp(value, "false") != 0;
}

bool ReadWritable(const std::filesystem::path& device) {
    return access(device.c_str(), R_OK | W_OK) == 0;
}
#endif

RendererHandle CreateAccelerated(SDL_Window& window) {
    RendererHandle renderer(
        SDL_CreateRenderer(&window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer) return renderer;
    Debug::LogWarning(fmt::format("No accelerated renderer ({}); drawing in software", SDL_GetError()));
    return RendererHandle(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
}

RendererHandle CreateSoftware(SDL_Window& window) {
    // Otherwise SDL shows the software picture through a GL texture, which loads the whole GL stack back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return RendererHandle(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
}

bool IsGl(SDL_Renderer& renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(&renderer, &info) == 0 && info.name != nullptr &&
           std::string_view(info.name).starts_with("opengl");
}

}  // namespace

bool GlDrawsOnTheCpu() {
#if defined(__linux__)
    if (EnvironmentSwitchOn("LIBGL_ALWAYS_SOFTWARE")) return true;
    if (const char* gallium = SDL_getenv("GALLIUM_DRIVER"); gallium != nullptr) {
        const std::string_view driver = gallium;
        if (driver == "llvmpipe" || driver == "softpipe") return true;
    }
    // GL reaches a GPU through a DRM render node, or the control device of a driver that has none.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD") && ReadWritable(entry.path()))
            return false;
    }
    return !ReadWritable("/dev/nvidiactl");
#else
    return false;  // elsewhere the system's renderer always has a GPU or a fast fallback of its own
#endif
}

WindowRenderer::WindowRenderer(SDL_Window& window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((chosen == nullptr || *chosen == '\0') && GlDrawsOnTheCpu()) {
        Debug::Log(
            "No GPU device found: the window draws in software (SDL_RENDER_DRIVER=opengl uses GL anyway)");
        renderer_ = CreateSoftware(window);
        if (!renderer_) {
            Debug::LogWarning(fmt::format("No software renderer ({}); trying the others", SDL_GetError()));
            renderer_ = CreateAccelerated(window);
        }
    } else {
        renderer_ = CreateAccelerated(window);
    }
    if (!renderer_) {
        Debug::LogError(fmt::format("No renderer could be created: {}", SDL_GetError()));
        return;
    }
    const char* video = SDL_GetCurrentVideoDriver();
    if (IsGl(*renderer_) && video != nullptr && std::string_view(video) == "offscreen") {
        // The invisible window draws into a pbuffer, and swapping a pbuffer submits nothing: Mesa would
        // keep binning frame after frame until its queue is full, tens of MB later.
        using Flush = void(APIENTRY*)(void);
        if (auto flush = reinterpret_cast<Flush>(SDL_GL_GetProcAddress("glFlush"))) {
            submit_ = [flush] { flush(); };
        }
    }
}

void WindowRenderer::Present() {
    SDL_RenderPresent(renderer_.get());
    if (submit_) submit_();
}

}  // namespace nw
