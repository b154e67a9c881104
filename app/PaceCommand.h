#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace nw {

/// A scripted active player for tuning the pacing of the default world.
struct PaceOptions {
    std::filesystem::path assetDirectory;
    double minutes = 45.0;
    std::uint64_t seed = 12345;
    /// The player looks at the shop this often (game seconds).
    double decisionSeconds = 2.0;
    /// An upgrade is bought only while its price is at most this share of what the next area costs;
    /// past it the player saves for the area.
    double saveShare = 0.25;
    /// Once the next area costs at most this many minutes of the last minute's earnings, the player
    /// buys nothing else until it has the area.
    double saveMinutes = 10.0;
    /// The player taps every house that sends a client when tapped this often (game seconds; 0: never).
    double houseTapSeconds = 10.0;
};

/// Plays the default world from a fresh start: fixes every broken machine, taps the houses, buys the cheapest
/// purchase it can afford (spot levels, new spots, global upgrades), starts an area's builder as soon as
/// it may, and buys each area through its purchase popup as soon as it holds its price. Prints a line
/// per minute and one per area started or bought. Returns the exit code.
int RunPace(const PaceOptions& options, std::ostream& out);

}  // namespace nw
