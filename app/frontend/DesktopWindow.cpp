/*
 * Opens an SDL window and plays the session in it until something ends the loop. Each pass drains
 * SDL's events, most of them through the mapper into the engine's Input, then advances the session
 * by the real time passed, draws if the window is visible and sleeps off the rest of the frame.
 * The viewport from FrameRenderer goes to both the mapper and the camera, so a click lands where
 * the picture shows it. The engine outlives this window, so the haptics made here are replaced
 * before SDL shuts down.
 */
#include "DesktopWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "FrameRenderer.h"
#include "GameSession.h"
#include "InputMapper.h"
#include "SdlHandles.h"
#include "SdlHaptics.h"
#include "WindowIcon.h"
#include "WindowRenderer.h"
#include "WindowReport.h"
#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UiEventSystem.h"

namespace nw {

namespace {

constexpr double kLongestFrame = 0.25;  // a dragged window or a breakpoint must not fast-forward

// Expects the later counter reading minus the earlier one, as ticks are unsigned. At 10,000,000
// ticks a second, 2,500,000 ticks make 0.25.
double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int RunDesktopWindow(GameSession& session, const WindowOptions& options) {
    // Declared before the window and the renderer, so it is destroyed after them on each return.
    SdlRuntime sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    if (!sdl.Ok()) return 1;
    // Must be set before the window is created; "0" leaves an X11 desktop's compositor running.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Smaller requests are raised: 50x960 opens as 90x960. With high DPI allowed, the drawable can
    // hold more pixels than the window size says.
    WindowHandle window(SDL_CreateWindow("Nilework", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         std::max(options.width, 90), std::max(options.height, 160),
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        Debug::LogError(
            fmt::format("No window could be opened: {} (without a display, use --headless or "
                        "--screenshot)",
                        SDL_GetError()));
        return 1;
    }
    // A std::string must not be built from null, which SDL returns when no video driver is active.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // Refuses an invisible driver only when SDL picked it by itself; an empty variable counts as
    // unset.
    if ((driver == "offscreen" || driver == "dummy") && (chosen == nullptr || *chosen == '\0')) {
        // SDL falls back to an invisible window when there is no display; nobody could play it.
        Debug::LogError(
            "No display found: use --headless or --screenshot, or set SDL_VIDEODRIVER=offscreen "
            "to run the window invisibly");
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), 90, 160);
    if (SurfaceHandle icon = CreateWindowIcon()) SDL_SetWindowIcon(window.get(), icon.get());
    WindowRenderer renderer(*window);
    if (!renderer.Ok()) return 1;

    // Zeroed first, so a failed query leaves the name null and the log says "unknown".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(&renderer.Get(), &info);
    Debug::Log(fmt::format("Window opened with the {} video driver and the {} renderer",
                           SDL_GetCurrentVideoDriver(), info.name != nullptr ? info.name : "unknown"));

    Engine& engine = session.GetEngine();
    auto haptics = std::make_unique<SdlHaptics>();
    // Taken before the move, which leaves `haptics` null. The reference is valid until SetHaptics
    // replaces the object after the loop.
    SdlHaptics& pulses = *haptics;  // the engine owns it from here; it outlives this loop
    engine.SetHaptics(std::move(haptics));
    pulses.OpenController();
    InputMapper mapper(engine.System<Input>());
    mapper.isOverUi = [&engine](Vector2 screen) {
        return engine.System<UiEventSystem>().IsPointerOverUi(screen);
    };
    FrameRenderer frames(renderer.Get());

    // Runs once before the first frame and again on each size change. The mapper needs both sizes
    // to turn window coordinates into pixels: a 540 wide window with a 1080 wide drawable scales
    // by 2.
    const auto updateGeometry = [&] {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(&renderer.Get(), &drawableWidth, &drawableHeight);
        const Viewport view = frames.CurrentViewport();
        mapper.SetGeometry(windowWidth, windowHeight, drawableWidth, drawableHeight, view);
        // The game sees the screen's shape from its first frame on, not only once something is drawn:
        // the camera's set-up and its pixel-based speeds are made from it.
        if (Camera* camera = Camera::Main(engine)) {
            camera->pixelWidth = view.width;
            camera->pixelHeight = view.height;
        }
    };
    updateGeometry();
    std::optional<WindowReport> report;
    if (options.reportEvery) report.emplace(*options.reportEvery);

    bool running = true;
    bool visible = true;
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 last = started;
    while (running) {
        SDL_Event event;
        // Empties the queue before the frame, so the game sees all input that has arrived. A quit
        // event still lets this pass finish.
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            mapper.LiftEverything();
                            engine.SetFocus(false);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            engine.SetFocus(true);
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            updateGeometry();
                            break;
                        // Cancels held input but does not pause the session; `visible` only gates
                        // drawing.
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            mapper.LiftEverything();
                            visible = false;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_EXPOSED:
                            visible = true;
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    pulses.OpenController();
                    break;
                // Here `which` is SDL's instance id, while in the added event it is a device
                // index.
                case SDL_CONTROLLERDEVICEREMOVED:
                    pulses.ControllerRemoved(event.cdevice.which);
                    break;
                default:
                    mapper.Handle(event);
                    break;
            }
        }
        // Uses the clock that stamps SDL's events, so the mapper can compare it with the last
        // wheel event. Running after the queue is drained lets a fresh notch prolong a pinch
        // first.
        mapper.Tick(static_cast<double>(SDL_GetTicks64()) / 1000.0);

        const Uint64 now = SDL_GetPerformanceCounter();
        // After a 3 second stall the game advances 0.25 seconds and the rest is dropped. The
        // report and the closing time below use the unclamped clock.
        const double elapsed = std::min(Seconds(now - last), kLongestFrame);
        last = now;
        if (report) report->Tick(Seconds(now - started));
        session.Frame(static_cast<float>(elapsed));
        if (engine.QuitRequested()) break;
        if (options.seconds && Seconds(now - started) >= *options.seconds) break;

        // An idle game keeps playing while hidden; it only stops drawing.
        if (visible) {
            const Uint64 drawStart = SDL_GetPerformanceCounter();
            frames.Render(engine, pulses.FlashAlpha(SDL_GetTicks64()));
            renderer.Present();
            if (report) report->AddFrame(Seconds(SDL_GetPerformanceCounter() - drawStart));
        }
        // Vsync paces most frames; this caps the rest (software drawing, hidden windows, fast screens).
        const int rate = engine.Time().targetFrameRate > 0 ? engine.Time().targetFrameRate : 60;
        const double spent = Seconds(SDL_GetPerformanceCounter() - now);
        // At 60 frames a second, a pass that spent 5 ms has 11.7 ms left and sleeps 11. The check
        // also keeps a negative wait, after a slow frame, from being cast to unsigned.
        const double wait = 1.0 / rate - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    // Reached from each way out of the loop: a closed window, the engine's quit request or the
    // time limit.
    session.Quit();
    // The controller handle must close while SDL still runs.
    engine.SetHaptics(std::make_unique<Haptics>());
    return 0;
}

}  // namespace nw
