#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace nw {

class Engine;

/// What a headless run is told to do.
struct SessionOptions {
    std::filesystem::path dataDirectory;   // empty: the user's data folder
    std::filesystem::path assetDirectory;  // empty: the installed assets
    std::uint64_t seed = 12345;
    double seconds = 10.0;
    float frameSeconds = 1.0f / 60.0f;
    bool completeIntro = false;  // debug: mark the introduction as done so the game saves
    bool logToStderr = true;
};

/// One run of the game: opens the save store, loads the main scene, plays, and quits (which saves).
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// False (with a log line) when the store or the main scene cannot be opened.
    bool Start();
    void Play(double seconds);
    void Quit();
    /// A short report of the balances and progress.
    std::string Report() const;

    Engine& GetEngine() { return *engine_; }
    static std::filesystem::path DefaultAssetDirectory();

private:
    SessionOptions options_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace nw
