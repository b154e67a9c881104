/*
 * Command line for designers with three subcommands: regenerate or check generated asset tables,
 * print a scene in full, or measure the pace of a scripted player. main fills one options object
 * per command while parsing, settles the asset folder once, and passes both to the command that
 * was named. The printing of scenes is done here by RunScene; the other two go to RunCalculate and
 * RunPace. Whatever the command returns becomes the exit code.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "CalculateCommand.h"
#include "GameSession.h"
#include "PaceCommand.h"
#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/SceneWriter.h"
#include "platform/TypeRegistry.h"

namespace {

// Prints what a scene file builds, templates expanded and every field written: to read what a scene
// amounts to, or to diff two versions of one.
int RunScene(const std::filesystem::path& assetDirectory, const std::string& name) {
    nw::Engine::Options options;
    options.assetDirectory = assetDirectory;
    nw::Engine engine(std::move(options));
    // The engine has to know the game's component types before a scene that names them can be
    // written out.
    nw::RegisterGameTypes(engine.Types());
    std::string text;
    std::string error;
    // The name comes without folder or extension: "Game" reads scenes/Game.json below the asset
    // folder.
    if (!nw::SceneWriter::PlainSceneFileText(engine, assetDirectory / "scenes" / (name + ".json"), text,
                                             error)) {
        // Errors go to stderr, so redirected output holds scene text alone and can be compared
        // with another run's.
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << text;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Nilework designer tools."};
    // Exactly one subcommand must be named. The end of main relies on this: what is neither scene
    // nor pace must be calculate.
    app.require_subcommand(1);

    nw::CalculateOptions calculate;
    // Shared by the --assets option of all three subcommands; since only one can run, they cannot
    // overwrite each other.
    std::string assetDirectory;
    CLI::App* calculateCommand = app.add_subcommand(
        "calculate",
        "Regenerate the generated tables of configuration assets and write them into their files");
    calculateCommand->add_option("names", calculate.assetNames,
                                 "Assets to calculate, by name (default: every asset that has a Calculate)");
    calculateCommand->add_option(
        "--assets", assetDirectory,
        "Folder of scenes and configuration assets (default: this checkout's assets/; "
        "also NILEWORK_ASSETS)");
    calculateCommand->add_flag(
        "--check", calculate.check,
        "Write nothing; fail when a stored table differs from what the generator gives");

    std::string sceneName;
    CLI::App* sceneCommand = app.add_subcommand(
        "scene", "Print a scene as it loads: templates expanded, every object and field written out");
    sceneCommand->add_option("name", sceneName, "The scene, by name (assets/scenes/<name>.json)")->required();
    sceneCommand->add_option("--assets", assetDirectory,
                             "Folder of scenes and configuration assets (default: this checkout's assets/; "
                             "also NILEWORK_ASSETS)");

    // Options left out keep the defaults of PaceOptions, because parsing writes only the fields
    // that were given.
    nw::PaceOptions pace;
    CLI::App* paceCommand = app.add_subcommand(
        "pace", "Play the default world as a scripted active player and print when it reaches each area");
    paceCommand->add_option("--minutes", pace.minutes, "Game minutes to play")->check(CLI::PositiveNumber);
    paceCommand->add_option("--seed", pace.seed, "Random seed");
    // Must be above zero, unlike the tap interval below, where 0 is a valid value that turns
    // tapping off.
    paceCommand->add_option("--decide-every", pace.decisionSeconds, "Game seconds between looks at the shop")
        ->check(CLI::PositiveNumber);
    // A share from 0 to 1: at 0.25, with the next area priced at 1000, upgrades up to 250 are
    // bought.
    paceCommand
        ->add_option("--save-share", pace.saveShare,
                     "Buy upgrades only up to this share of the next area's price")
        ->check(CLI::Range(0.0, 1.0));
    paceCommand
        ->add_option("--save-within", pace.saveMinutes,
                     "Save for the next area once it costs at most this many minutes of earnings")
        ->check(CLI::NonNegativeNumber);
    paceCommand
        ->add_option("--tap-houses-every", pace.houseTapSeconds,
                     "Game seconds between taps on the houses that send clients (0: never)")
        ->check(CLI::NonNegativeNumber);
    paceCommand->add_option("--assets", assetDirectory, "Folder of scenes and configuration assets");
    CLI11_PARSE(app, argc, argv);

    // An empty folder means --assets was not given, so the game's own default applies to every
    // command alike.
    const std::filesystem::path assets = assetDirectory.empty() ? nw::GameSession::DefaultAssetDirectory()
                                                                : std::filesystem::path(assetDirectory);
    if (sceneCommand->parsed()) return RunScene(assets, sceneName);
    if (paceCommand->parsed()) {
        pace.assetDirectory = assets;
        return nw::RunPace(pace, std::cout);
    }
    calculate.assetDirectory = assets;
    // Reached only for calculate. Results and errors get separate streams, and with --check the
    // exit code carries the verdict.
    return nw::RunCalculate(calculate, std::cout, std::cerr);
}
