#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameSession.h"
#include "core/DataManager.h"
#include "core/base/ConsumableManager.h"
#include "core/base/PlayerDataValidation.h"
#include "platform/Engine.h"
#include "platform/JsonRecord.h"
#include "platform/KeyValueStore.h"
#include "production/Facility.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// Game days of the default world; NW_SOAK_DAYS sets another span. The sanitizers run it about 15
// times slower, so they get a shorter one: an hour and a half since the first area harvests, stores
// and fuels.
double SoakDays() {
    if (const char* days = std::getenv("NW_SOAK_DAYS"); days != nullptr && *days != '\0') {
        return std::atof(days);
    }
#if defined(__SANITIZE_ADDRESS__)
    return 0.0625;
#else
    return 2.0;
#endif
}

// Steps of one game second: the invariants hold after every step, and every 1,000 steps the saved
// text reads back to a record that writes the very same text.
TEST(SaveSoakTest, DefaultWorldStaysSoundAndItsSaveRoundTrips) {
    test::TempDirectory temp;
    SessionOptions options;
    options.dataDirectory = temp.Path() / "data";
    options.logToStderr = false;
    GameSession session(options);
    ASSERT_TRUE(session.Start());
    const long steps = std::lround(SoakDays() * 86400.0);
    ASSERT_GT(steps, 0);
    int roundTrips = 0;
    // The world's facilities are made with the scene and live as long as it does.
    const std::vector<Facility*> facilities = session.GetEngine().FindObjectsOfType<Facility>();
    for (long step = 1; step <= steps; ++step) {
        session.Play(1.0);
        const ConsumableManager* money = ConsumableManager::Instance();
        ASSERT_NE(money, nullptr);
        for (const Consumable* balance : {&money->silverCoin, &money->goldBar, &money->diamond}) {
            ASSERT_TRUE(std::isfinite(balance->value) && balance->value >= 0.0)
                << "step " << step << ": balance " << balance->value;
        }
        for (const Facility* facility : facilities) {
            ASSERT_GE(facility->CurrentResources(), 0) << "step " << step << ": " << facility->facilityName;
            if (facility->ResourceLimit() > 0) {
                ASSERT_LE(facility->CurrentResources(), facility->ResourceLimit())
                    << "step " << step << ": " << facility->facilityName;
            }
        }
        if (step % 1000 != 0) continue;
        DataManager* data = DataManager::Instance();
        ASSERT_NE(data, nullptr);
        data->SaveData();
        ASSERT_TRUE(data->SaveProblem().empty()) << data->SaveProblem();
        const std::string saved = session.GetEngine().Store().GetString(DataManager::Save_Key);
        PlayerData loaded;
        ASSERT_TRUE(ReadPlayerData(saved, "soak", loaded)) << "step " << step;
        ASSERT_EQ(ToJsonText(loaded), saved) << "step " << step;
        ++roundTrips;
    }
    EXPECT_EQ(roundTrips, steps / 1000);
    session.Quit();
    EXPECT_TRUE(session.SaveProblem().empty());
}

}  // namespace
}  // namespace nw
