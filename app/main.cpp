#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "GameSession.h"

int main(int argc, char** argv) {
    CLI::App app{"Nilework: an idle tycoon of the Nile. Runs headless until the window lands."};
    nw::SessionOptions options;
    std::string dataDirectory;
    std::string assetDirectory;
    bool headless = true;
    app.add_option("--data-dir", dataDirectory, "Folder of the saved game and the log");
    app.add_option("--assets", assetDirectory, "Folder of scenes and configuration assets");
    app.add_option("--seconds", options.seconds, "Seconds of game time to play headless")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_flag("--headless", headless, "Run without a window");
    app.add_flag("--complete-intro", options.completeIntro,
                 "Debug: mark the introduction as finished, so quitting saves the game");
    CLI11_PARSE(app, argc, argv);
    options.dataDirectory = dataDirectory;
    options.assetDirectory = assetDirectory;

    nw::GameSession session(options);
    if (!session.Start()) {
        std::fprintf(stderr, "Nilework could not start; see the lines above.\n");
        return 1;
    }
    session.Play(options.seconds);
    session.Quit();
    std::fputs(session.Report().c_str(), stdout);
    return 0;
}
