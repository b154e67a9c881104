#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "CalculateCommand.h"
#include "GameSession.h"

int main(int argc, char** argv) {
    CLI::App app{"Nilework designer tools."};
    app.require_subcommand(1);

    nw::CalculateOptions calculate;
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
    CLI11_PARSE(app, argc, argv);

    calculate.assetDirectory = assetDirectory.empty() ? nw::GameSession::DefaultAssetDirectory()
                                                      : std::filesystem::path(assetDirectory);
    return nw::RunCalculate(calculate, std::cout, std::cerr);
}
