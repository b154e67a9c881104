#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GameSession.h"
#include "PaceCommand.h"

namespace nw {
namespace {

TEST(PaceCommandTest, TheScriptedPlayerSpendsWhatTheChainEarnsReportsEachMinuteAndBuysAreaOne) {
    PaceOptions options;
    options.assetDirectory = GameSession::DefaultAssetDirectory();
    options.minutes = 10.0;
    std::ostringstream out;
    ASSERT_EQ(RunPace(options, out), 0) << out.str();
    const std::string text = out.str();
    for (const char* minute : {"  1:00  coins", "  2:00  coins", "  3:00  coins"}) {
        EXPECT_NE(text.find(minute), std::string::npos) << minute << "\n" << text;
    }
    // It bought something in the first minute: the starting coins cover the first hire.
    EXPECT_EQ(text.find("purchases 0\n"), std::string::npos) << text;
    // Through the purchase popup, which opens the area only when the payment went through.
    EXPECT_NE(text.find("bought area 1 for 5000\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("House of Embalming: locked"), std::string::npos) << text;
    EXPECT_NE(text.find("Game time: 600.0 s"), std::string::npos) << text;
}

}  // namespace
}  // namespace nw
