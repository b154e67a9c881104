#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/LogCapture.h"
#include "platform/TypeRegistry.h"
#include "production/WorkSpot.h"
#include "support/WorldInvariants.h"

namespace nw {
namespace {

/// The last step's spot: it works, pays and is ready again at once.
class BadDataSink : public WorkSpot {
    NW_COMPONENT(BadDataSink)
public:
    void OnDeliverSpotAvailable() override {
        WorkSpot::OnDeliverSpotAvailable();
        EndDelivery();
    }
};

/// Runs the world's checks after every fixed step.
class InvariantProbe : public EngineSystem {
public:
    using EngineSystem::EngineSystem;
    std::function<void()> afterFixedStep;
    void AfterFixedUpdate(float /*step*/) override {
        if (afterFixedStep) afterFixedStep();
    }
};

int WarningsNaming(const std::vector<LogLine>& lines, std::size_t from, std::size_t to,
                   const std::string& name) {
    int count = 0;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) {
        const LogLine& line = lines[i];
        if (line.level != LogLevel::Info && line.text.find("'" + name + "'") != std::string::npos) ++count;
    }
    return count;
}

// One scene holds a sound chain (a camp, two halls and a tomb gate) beside every kind of bad data the
// designers could hand us: three huts feeding a queue of one place, a storage with no sockets, a lift
// with no seats, pilgrims whose trip names a facility that is not there and a palm of no health.
TEST(BadSceneDataTest, EachBadObjectIsNamedOnceAtLoadAndTheSoundChainKeepsEarning) {
    LogCapture log;
    Engine::Options options;
    options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "tests/production/fixtures/bad_data";
    options.randomSeed = 11;
    Engine engine(std::move(options));
    RegisterGameTypes(engine.Types());
    engine.Types().RegisterComponent<BadDataSink>();
    engine.SetBuildScenes({"BadData"});
    ASSERT_TRUE(engine.LoadScene("BadData"));
    engine.Frame(0.0f);
    const std::size_t atLoad = log.Lines().size();

    for (const char* name : {"Huts", "EmptyStore", "Lift", "Pilgrims", "Palm"})
        EXPECT_EQ(WarningsNaming(log.Lines(), 0, atLoad, name), 1) << name << " is named once at load";

    test::WorldInvariants invariants(engine, 60.0);
    InvariantProbe& probe = engine.System<InvariantProbe>();
    probe.afterFixedStep = [&invariants] { invariants.Check(); };
    const ConsumableManager* money = ConsumableManager::Instance();
    ASSERT_NE(money, nullptr);
    const double before = money->silverCoin.value;
    for (int i = 0; i < 3 * 60 * 50; ++i) engine.Frame(0.02f);

    EXPECT_TRUE(invariants.Problems().empty()) << invariants.ProblemText();
    EXPECT_GT(money->silverCoin.value, before + 100.0) << "the sound chain earns beside the bad objects";
    // Said once is enough: three minutes of play repeat nothing, and add no more about the bad objects.
    std::map<std::string, int> late;
    for (std::size_t i = atLoad; i < log.Lines().size(); ++i) {
        if (log.Lines()[i].level != LogLevel::Info) ++late[log.Lines()[i].text];
    }
    for (const auto& [text, count] : late) EXPECT_EQ(count, 1) << text;
    for (const char* name : {"Huts", "Stall", "EmptyStore", "Lift", "Pilgrims", "Palm"})
        EXPECT_EQ(WarningsNaming(log.Lines(), atLoad, log.Lines().size(), name), 0)
            << name << " is not said again";
}

}  // namespace
}  // namespace nw
