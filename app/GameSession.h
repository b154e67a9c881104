#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nw {

class Engine;
class DataDirectoryLock;

/// What a headless run is told to do.
struct SessionOptions {
    std::filesystem::path dataDirectory;   // empty: the user's data folder
    std::filesystem::path assetDirectory;  // empty: the installed assets
    std::uint64_t seed = 12345;
    double seconds = 10.0;
    float frameSeconds = 1.0f / 60.0f;
    bool completeIntro = false;  // debug: mark the introduction as done so the game saves
    bool unlockAreas = false;    // debug: every area starts bought, through the unlock a load runs
    bool logToStderr = true;
    /// Takes SIGHUP, SIGINT, SIGQUIT and SIGTERM (blocked with BlockQuitSignals) as a request to save
    /// and quit.
    bool watchSignals = false;
};

/// One run of the game: opens the save store, loads the main scene, plays, and quits (which saves).
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Blocks the quit signals in the calling thread (and the threads it starts later), so that they
    /// wait for a session that watches them. Call first thing in main.
    static void BlockQuitSignals();

    /// False (with a log line) when the store or the main scene cannot be opened, or when another
    /// process holds the data folder (see AlreadyRunningPid).
    bool Start();
    /// The pid of the process that holds the data folder, when Start failed for that; else 0.
    long AlreadyRunningPid() const { return alreadyRunningPid_; }
    /// The quit signal that ended the run, or 0.
    int QuitSignal() const { return quitSignal_; }
    /// Why the game could not be saved, when its last save failed; else empty.
    std::string SaveProblem() const;
    /// Plays `seconds` in frames of the session's frame length; calls add up to one run.
    void Play(double seconds);
    /// Plays one frame of `realSeconds` (the window's frame); mixes freely with Play.
    void Frame(float realSeconds);
    /// Quits the game (which saves); later calls do nothing.
    void Quit();
    /// A short report of the balances, the earnings while playing and the state of the chains.
    std::string Report() const;

    /// SilverCoin earned since the first Play (spending does not count against it).
    double Earned() const;
    /// Game minutes played since the first Play.
    double MinutesPlayed() const;
    /// SilverCoin the chains of the area at that place in the game's list earned since the first Play.
    double EarnedInArea(std::size_t area) const;
    /// SilverCoin earned in each whole minute played so far.
    const std::vector<double>& EarnedPerMinute() const { return earnedPerMinute_; }

    Engine& GetEngine() { return *engine_; }
    static std::filesystem::path DefaultAssetDirectory();

private:
    double TotalEarned() const;
    void BeginPlaying();
    /// Closes the figures of every whole minute played so far.
    void CountMinutes();
    /// Quits when a quit signal is waiting; true when the game has quit.
    bool CheckQuitSignals();

    SessionOptions options_;
    std::unique_ptr<DataDirectoryLock> lock_;
    std::unique_ptr<Engine> engine_;
    long alreadyRunningPid_ = 0;
    int quitSignal_ = 0;
    bool quit_ = false;
    bool playing_ = false;
    double earnedBefore_ = 0.0;
    double timeBefore_ = 0.0;
    double playedBefore_ = 0.0;
    double earnedAtMinute_ = 0.0;
    std::vector<double> earnedPerMinute_;
    std::vector<double> areaEarnedBefore_;
};

}  // namespace nw
