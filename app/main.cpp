/*
 * Turns the command line into one run of a game session and an exit code. After the session
 * starts, the run takes one of three paths: export or import the save and leave, play without a
 * window and perhaps write a screenshot, or hand over to the desktop window. The helpers before
 * main stage a screenshot: each changes the session and then plays 1/60 s frames until the effect
 * can be seen. The playing paths end in EndOf, so a failed save shows in the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "GameSession.h"
#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "build_scene/BuildLoader.h"
#include "camera_input/CameraController.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/PrestigeSystem.h"
#include "frontend/DesktopWindow.h"
#include "frontend/FrameRenderer.h"
#include "frontend/SdlHandles.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "production/Facility.h"
#include "progression/PerksManager.h"

namespace {

// A session whose last save failed ends non-zero, saying why.
int EndOf(const nw::GameSession& session, int code) {
    // An empty text means there is no save problem, and the run's own code stands; otherwise 1
    // replaces it, even when that code was 0.
    const std::string problem = session.SaveProblem();
    if (problem.empty()) return code;
    std::fprintf(stderr, "Nilework could not save the game: %s\n", problem.c_str());
    return 1;
}

// Words the outcome of an export or import: `done` and `failed` are the verb phrases put before
// the file name, and the result is the process's exit code.
int Transfer(const nw::SaveTransfer& result, const char* done, const char* failed, const std::string& file) {
    if (result.ok) {
        std::printf("Saved game %s %s\n", done, file.c_str());
        return 0;
    }
    std::fprintf(stderr, "Nilework could not %s %s: %s\n", failed, file.c_str(), result.reason.c_str());
    return 1;
}

// Taps the screen of a screenshot at (x, y) pixels from its top-left corner, as a finger would, and
// lets the interface settle: a screenshot can then show an opened screen.
void TapAt(nw::GameSession& session, const std::vector<int>& point, int width, int height) {
    nw::Engine& engine = session.GetEngine();
    // The camera takes the screenshot's size before the touch, so that the tap and the later
    // picture are measured on the same screen.
    if (nw::Camera* camera = nw::Camera::Main(engine)) {
        camera->pixelWidth = width;
        camera->pixelHeight = height;
    }
    // Touches count y from the bottom edge, the option from the top: with a height of 960, y = 100
    // becomes 860.
    const nw::Vector2 screen(static_cast<float>(point[0]), static_cast<float>(height - point[1]));
    constexpr float kFrame = 1.0f / 60.0f;
    engine.System<nw::Input>().PressTouch(0, screen);
    // A frame runs between press and release, so the game gets to see the finger down before it
    // lifts.
    session.Frame(kFrame);
    engine.System<nw::Input>().ReleaseTouch(0, screen);
    // Two seconds: what the tap started (a popup, a centring move) has settled when the frame is drawn.
    for (int i = 0; i < 120; ++i) session.Frame(kFrame);
}

// Centres the camera on the middle of area `index`'s facilities and waits for it to arrive.
void CenterOnArea(nw::GameSession& session, int index) {
    nw::CameraController* camera = nw::CameraController::Instance();
    const nw::GameManager* game = nw::GameManager::Instance();
    // A negative index would turn into a huge slot here and fail the size check below along with
    // the ones past the end.
    const std::size_t slot = static_cast<std::size_t>(index);
    if (camera == nullptr || game == nullptr || slot >= game->areaManagers.size() ||
        !game->areaManagers[slot]) {
        std::fprintf(stderr, "Nilework has no area %d to centre on\n", index);
        return;
    }
    const nw::AreaManager& area = *game->areaManagers[slot];
    // The area's own position is the fallback when it has no area object or no usable facility.
    nw::Vector3 middle = area.GetTransform().Position();
    if (area.area && !area.area->facilities.empty()) {
        nw::Vector3 sum(0.0f);
        int count = 0;
        for (const nw::Ref<nw::Facility>& facility : area.area->facilities) {
            // Empty references count neither in the sum nor in the divisor: facilities at x = 2
            // and x = 6 with an empty one between them give 4, not 2.67.
            if (!facility) continue;
            sum += facility->GetTransform().Position();
            ++count;
        }
        if (count > 0) middle = sum / static_cast<float>(count);
    }
    // The callback can run in a later frame, so it carries a Ref and tests it before handing
    // camera control back to the player.
    const nw::Ref<nw::CameraController> handle(camera);
    camera->CenterAt(middle, false, 0.0f, [handle] {
        if (handle) handle->ToggleCameraControl(true);
    });
    constexpr float kFrame = 1.0f / 60.0f;
    // One second of frames gives the move time to finish before any tap lands.
    for (int i = 0; i < 60; ++i) session.Frame(kFrame);
}

// Opens the perk screen, which the temple opens in play, and lets its popup spring open.
void OpenPerks(nw::GameSession& session) {
    nw::PerksManager* perks = nw::PerksManager::Instance();
    if (perks == nullptr) {
        std::fprintf(stderr, "Nilework has no perk screen to open\n");
        return;
    }
    // Show only starts the opening; the 60 frames after it play one second of it, so later taps
    // meet the opened screen.
    perks->Show();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) session.Frame(kFrame);
}

// Opens the build scene as a tap on the building site would, and lets it load and settle.
void OpenBuildScene(nw::GameSession& session) {
    nw::BuildLoader* loader = nw::BuildLoader::Instance();
    if (loader == nullptr) {
        std::fprintf(stderr, "Nilework has no building site to open\n");
        return;
    }
    loader->LoadBuildScene();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) session.Frame(kFrame);
    // Checked only after a second of frames, since loading needs them. A shut site is reported but
    // does not stop the run, and the screenshot is still drawn.
    if (!loader->IsBuildSceneOpen()) std::fprintf(stderr, "Nilework's building site stayed shut\n");
}

// Presses at the first point, moves the finger to the second over a third of a second and keeps it
// down there, so the screenshot shows what is being dragged.
void HoldDrag(nw::GameSession& session, const std::vector<int>& points, int width, int height) {
    nw::Engine& engine = session.GetEngine();
    if (nw::Camera* camera = nw::Camera::Main(engine)) {
        camera->pixelWidth = width;
        camera->pixelHeight = height;
    }
    // The four values are X1, Y1, X2, Y2, with both y values flipped as in TapAt.
    const nw::Vector2 from(static_cast<float>(points[0]), static_cast<float>(height - points[1]));
    const nw::Vector2 to(static_cast<float>(points[2]), static_cast<float>(height - points[3]));
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kSteps = 20;
    nw::Input& input = engine.System<nw::Input>();
    input.PressTouch(0, from);
    session.Frame(kFrame);
    // Starts at 1 because the press already covered the first point. From x = 100 to 300, step 5
    // of 20 puts the finger at 150, and step 20 lands on the end point.
    for (int i = 1; i <= kSteps; ++i) {
        input.MoveTouch(0, from + (to - from) * (static_cast<float>(i) / kSteps));
        session.Frame(kFrame);
    }
    // Half a second at rest with no release after it: lifting the finger would end the drag before
    // the picture is drawn.
    for (int i = 0; i < 30; ++i) session.Frame(kFrame);
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that every thread started later leaves these signals to the game loop.
    nw::GameSession::BlockQuitSignals();
    CLI::App app{
        "Nilework: an idle tycoon of the Nile. Opens a window; --headless or --screenshot run without one."};
    nw::SessionOptions options;
    nw::WindowOptions window;
    std::string dataDirectory;
    std::string assetDirectory;
    std::string screenshot;
    bool headless = false;
    double memoryReport = 0.0;
    std::string exportFile;
    std::string importFile;
    std::vector<std::vector<int>> taps;
    // -1 stands for "not given" here and in ascendThen; both options accept only values from 0 up,
    // so 0 remains a real choice.
    int centerArea = -1;
    double ascendThen = -1.0;
    bool openBuild = false;
    std::vector<int> drag;
    app.add_option("--data-dir", dataDirectory, "Folder of the saved game and the log");
    app.add_option("--assets", assetDirectory, "Folder of scenes and configuration assets");
    // The option itself is kept because options.seconds holds a default: only its count tells
    // later whether the user gave a value.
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
                 "Debug: mark the introduction as finished, so that a scene with a tutorial saves");
    app.add_flag("--unlock-areas", options.unlockAreas, "Debug: start with every area bought");
    // The {10} is what the bare flag stores. Without the flag memoryReport stays 0 and the window
    // keeps its own setting.
    app.add_flag("--memory-report{10}", memoryReport,
                 "In a window, log resident memory and frame times every 10 s (or --memory-report=SECONDS)")
        ->check(CLI::PositiveNumber);
    app.add_option("--export-save", exportFile,
                   "Write the saved game, with a version and a checksum, to this JSON file and exit");
    app.add_option("--import-save", importFile,
                   "Check a file written by --export-save and make it the saved game, then exit")
        ->excludes("--export-save");
    // Each --tap takes exactly one pair, so `--tap 10,20 --tap 30,40` gives two points, tapped in
    // that order.
    app.add_option("--tap", taps,
                   "With --screenshot: tap at X,Y pixels from the top-left before drawing (repeatable)")
        ->delimiter(',')
        ->expected(2)
        ->allow_extra_args(false)
        ->needs("--screenshot");
    app.add_option(
           "--center-area", centerArea,
           "With --screenshot: centre the camera on the middle of area N (0 is the first) before the taps")
        ->check(CLI::NonNegativeNumber)
        ->needs("--screenshot");
    app.add_option("--ascend-then", ascendThen,
                   "Debug, with --screenshot: after the taps, ascend and play this many seconds more")
        ->check(CLI::NonNegativeNumber)
        ->needs("--screenshot");
    bool openPerks = false;
    app.add_flag("--open-perks", openPerks, "Debug, with --screenshot: open the perk screen before the taps")
        ->needs("--screenshot");
    app.add_flag("--open-build", openBuild,
                 "Debug, with --screenshot: open the build scene as a tap on the building site would, before "
                 "the taps")
        ->needs("--screenshot");
    app.add_option("--drag", drag,
                   "With --screenshot: after the taps, press at X1,Y1 and move to X2,Y2, holding the finger "
                   "down while drawing")
        ->delimiter(',')
        ->expected(4)
        ->allow_extra_args(false)
        ->needs("--screenshot");
    // Returns from main on a bad argument or --help, so neither reaches the session below.
    CLI11_PARSE(app, argc, argv);
    // Goes with BlockQuitSignals at the top of main: the signals blocked there are left for the
    // session to pick up.
    options.watchSignals = true;
    options.dataDirectory = dataDirectory;
    options.assetDirectory = assetDirectory;

    nw::GameSession session(options);
    if (!session.Start()) {
        // A pid other than 0 means that another process holds the data folder, which deserves a
        // clearer message than the general one.
        if (session.AlreadyRunningPid() != 0) {
            std::fprintf(stderr, "Nilework is already running with this data folder (pid %ld)\n",
                         session.AlreadyRunningPid());
        } else {
            std::fprintf(stderr, "Nilework could not start; see the lines above.\n");
        }
        return 1;
    }
    // Neither plays nor saves on quit: an import must not be overwritten by the scene it replaces.
    if (!exportFile.empty() || !importFile.empty()) {
        nw::DataManager* data = nw::DataManager::Instance();
        // Stands in for a transfer result when the scene has no DataManager, so both paths report
        // that through Transfer as well.
        const nw::SaveTransfer none{false, "the scene holds no saved game"};
        if (!exportFile.empty()) {
            const int code = Transfer(data != nullptr ? data->ExportSave(exportFile) : none, "exported to",
                                      "export to", exportFile);
            session.GetEngine().Store().Flush();  // the load's copy of the record as a good save
            return code;
        }
        return Transfer(data != nullptr ? data->ImportSave(importFile) : none, "imported from", "import",
                        importFile);
    }
    if (headless || !screenshot.empty()) {
        // The requested time is played first; the steps that stage the screenshot come on top of
        // it.
        session.Play(options.seconds);
        int code = 0;
        if (!screenshot.empty()) {
            // Drawing into memory needs no video driver, so this works without a display.
            nw::SdlRuntime sdl(0);
            // The order matters: the camera and opened screens decide what a tap hits, and the
            // drag comes after the taps because its finger stays down.
            if (centerArea >= 0) CenterOnArea(session, centerArea);
            if (openPerks) OpenPerks(session);
            if (openBuild) OpenBuildScene(session);
            for (const std::vector<int>& point : taps) TapAt(session, point, window.width, window.height);
            if (drag.size() == 4) HoldDrag(session, drag, window.width, window.height);
            // Tests for 0 and up rather than above 0, so `--ascend-then 0` still ascends and
            // simply adds no playing time.
            if (ascendThen >= 0.0) {
                if (nw::PrestigeSystem* prestige = nw::PrestigeSystem::Instance()) prestige->Prestige();
                session.Play(ascendThen);
            }
            // When SDL failed, no file is written and the exit code becomes 1, but the session
            // still quits and reports below.
            if (!sdl.Ok() ||
                !nw::WriteScreenshot(session.GetEngine(), screenshot, window.width, window.height)) {
                code = 1;
            }
        }
        // Quit comes before the report and EndOf, so both describe the session after it has ended.
        session.Quit();
        std::fputs(session.Report().c_str(), stdout);
        return EndOf(session, code);
    }
    // Without this test the default of 10 seconds, meant for headless runs, would also close a
    // window the user wanted to keep open.
    if (seconds->count() > 0) window.seconds = options.seconds;
    if (memoryReport > 0.0) window.reportEvery = memoryReport;
    const int code = nw::RunDesktopWindow(session, window);
    return EndOf(session, code);
}
