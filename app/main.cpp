#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "GameSession.h"
#include "frontend/DesktopWindow.h"
#include "frontend/FrameRenderer.h"
#include "frontend/SdlHandles.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Nilework: an idle tycoon of the Nile. Opens a window; --headless or --screenshot run without one."};
    nw::SessionOptions options;
    nw::WindowOptions window;
    std::string dataDirectory;
    std::string assetDirectory;
    std::string screenshot;
    bool headless = false;
    double memoryReport = 0.0;
    app.add_option("--data-dir", dataDirectory, "Folder of the saved game and the log");
    app.add_option("--assets", assetDirectory, "Folder of scenes and configuration assets");
    auto* seconds = app.add_option("--seconds", options.seconds,
                                   "Seconds to play: game time headless or before a screenshot (default 10); "
                                   "in a window, close it after this long")
                        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_flag("--headless", headless, "Run without a window and print a report");
    app.add_option("--screenshot", screenshot, "Play headless, then write the last frame to this PNG file");
    app.add_option("--width", window.width, "Window or screenshot width in pixels")
        ->check(CLI::Range(90, 8192));
    app.add_option("--height", window.height, "Window or screenshot height in pixels")
        ->check(CLI::Range(160, 8192));
    app.add_flag("--complete-intro", options.completeIntro,
                 "Debug: mark the introduction as finished, so quitting saves the game");
    app.add_flag("--memory-report{10}", memoryReport,
                 "In a window, log resident memory and frame times every 10 s (or --memory-report=SECONDS)")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    options.dataDirectory = dataDirectory;
    options.assetDirectory = assetDirectory;

    nw::GameSession session(options);
    if (!session.Start()) {
        std::fprintf(stderr, "Nilework could not start; see the lines above.\n");
        return 1;
    }
    if (headless || !screenshot.empty()) {
        session.Play(options.seconds);
        int code = 0;
        if (!screenshot.empty()) {
            // Drawing into memory needs no video driver, so this works without a display.
            nw::SdlRuntime sdl(0);
            if (!sdl.Ok() ||
                !nw::WriteScreenshot(session.GetEngine(), screenshot, window.width, window.height)) {
                code = 1;
            }
        }
        session.Quit();
        std::fputs(session.Report().c_str(), stdout);
        return code;
    }
    if (seconds->count() > 0) window.seconds = options.seconds;
    if (memoryReport > 0.0) window.reportEvery = memoryReport;
    return nw::RunDesktopWindow(session, window);
}
