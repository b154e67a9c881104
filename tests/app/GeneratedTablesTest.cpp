/*
 * Checks the shipped JSON configuration and the command that recalculates its tables. One fixture
 * loads the real files through an AssetDatabase and compares stored numbers with calculated ones,
 * curves with formulas and prices with the starting coins. The other works on a scratch copy,
 * because the command writes to the files it is given. Its tests edit an asset's JSON, run the
 * command, then look at the exit code, both output streams and the bytes on disk.
 * ConfigAssetNames() lists the directory, so a new asset joins the general checks by itself.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CalculateCommand.h"
#include "core/GameTypes.h"
#include "core/base/CurveCalculator.h"
#include "core/base/CurveSO.h"
#include "platform/AssetDatabase.h"
#include "platform/JsonRecord.h"
#include "platform/LogCapture.h"
#include "platform/TypeRegistry.h"
#include "progression/base/UpgradesSO.h"
#include "progression/base/WorkerHireUpgradesSO.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kAssets = std::filesystem::path(NW_SOURCE_DIR) / "assets";
// Has to follow kAssets, since globals in one source file are initialised in order.
const std::filesystem::path kConfig = kAssets / "config";

// Opens in binary so that byte comparisons see the file without newline translation. A file that
// cannot be opened yields an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> ConfigAssetNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kConfig)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory iteration has no specified order; sorting makes failures appear in the same order
    // on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

class ConfigAssetsTest : public ::testing::Test {
protected:
    // This body runs after both members are built, so the database is constructed with a registry
    // that is still empty. The types are in place before the first Load().
    ConfigAssetsTest() { RegisterGameTypes(types); }

    // Declared before assets, whose initialiser uses it.
    TypeRegistry types;
    AssetDatabase assets{types, kConfig};
};

TEST_F(ConfigAssetsTest, EveryConfigAssetLoadsStrictlyAndQuietly) {
    // Starts capturing before the first load; any line logged at a level other than Info then
    // fails the test, even if the asset loaded.
    LogCapture log;
    for (const std::string& name : ConfigAssetNames()) {
        std::string error;
        EXPECT_NE(assets.Load(name, error), nullptr) << error;
    }
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}

TEST_F(ConfigAssetsTest, StoredTablesAreWhatTheGeneratorGives) {
    // Counts the assets really compared, so the test cannot pass by finding no calculators at all.
    int calculated = 0;
    for (const std::string& name : ConfigAssetNames()) {
        std::string error;
        // The cast gives null for assets that hold no calculated tables, and they are skipped. A
        // failed load is skipped as well; the test above reports those.
        auto calculator = std::dynamic_pointer_cast<CurveCalculator>(assets.Load(name, error));
        if (!calculator) continue;
        ++calculated;
        // Must be taken before Calculate(), which overwrites the tables in this same object.
        const Json stored = ToJson(*calculator);
        calculator->Calculate();
        for (const std::string& problem : calculator->Problems()) ADD_FAILURE() << name << ": " << problem;
        for (const std::string& change : DescribeChanges(stored, ToJson(*calculator))) {
            ADD_FAILURE() << name << ": " << change << " (stored -> generated; run nilework-tool calculate)";
        }
    }
    EXPECT_GT(calculated, 0);
}

TEST_F(ConfigAssetsTest, CurvesFollowTheirFormulas) {
    auto curves = assets.Load<CurveSO>("Curves");
    ASSERT_NE(curves, nullptr);
    // Each formula is scaled to run from 0 at t = 0 to 1 at t = 1. For Exponential2, 2^10 - 1 =
    // 1023 is the divisor; for Exponential3 it is 3^7 - 1 = 2186; Log3 ends at log(3) / log(3).
    const std::vector<std::pair<CurveType, std::function<double(double)>>> formulas = {
        {CurveType::Linear, [](double t) { return t; }},
        {CurveType::Exponential2, [](double t) { return (std::pow(2.0, 10.0 * t) - 1.0) / 1023.0; }},
        {CurveType::Exponential3, [](double t) { return (std::pow(3.0, 7.0 * t) - 1.0) / 2186.0; }},
        {CurveType::Log2, [](double t) { return std::log2(1.0 + t); }},
        {CurveType::Log3, [](double t) { return std::log(1.0 + 2.0 * t) / std::log(3.0); }},
    };
    for (const auto& [type, formula] : formulas) {
        const AnimationCurve* curve = curves->GetCurve(type);
        ASSERT_NE(curve, nullptr) << EnumName(type);
        // The two ends must be exact, while the points between may differ from the formula by less
        // than 0.01.
        EXPECT_EQ(curve->Evaluate(0.0f), 0.0f) << EnumName(type);
        EXPECT_EQ(curve->Evaluate(1.0f), 1.0f) << EnumName(type);
        double worst = 0.0;
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            // Keeps the largest error over 1001 samples, so a poor curve gives one failure with
            // its worst value instead of hundreds.
            worst = std::max(worst, std::fabs(curve->Evaluate(static_cast<float>(t)) - formula(t)));
        }
        EXPECT_LT(worst, 0.01) << EnumName(type);
    }
}

// The tutorial hires a woodcutter, a peeler and a mason, then buys one Speed and one Gains level, all
// from the starting 335 coins, so it can never stall on money.
TEST_F(ConfigAssetsTest, TheTutorialPurchasesFitTheStartingCoins) {
    auto hire = assets.Load<WorkerHireUpgradesSO>("HireWorkers");
    auto speed = assets.Load<UpgradesSO>("SwiftFeet");
    auto gains = assets.Load<UpgradesSO>("GoldenTouch");
    ASSERT_TRUE(hire && speed && gains);
    ASSERT_GE(hire->upgradesInfo.price.size(), 3u);
    // Three prices are set against order entries 1 to 3, so entry 0 has no price in this sum and
    // the list needs one entry more than the prices.
    ASSERT_GE(hire->workersOrder.size(), 4u);
    EXPECT_EQ(hire->workersOrder[1].type, WorkerSpawnInfoType::Lumber);
    EXPECT_EQ(hire->workersOrder[2].type, WorkerSpawnInfoType::Peel);
    EXPECT_EQ(hire->workersOrder[3].type, WorkerSpawnInfoType::Block);
    ASSERT_NE(speed->upgradesInfo.GetUpgrade(UpgradeType::Speed), nullptr);
    ASSERT_NE(gains->upgradesInfo.GetUpgrade(UpgradeType::Gains), nullptr);
    const auto& prices = hire->upgradesInfo.price;
    EXPECT_LT(prices[0] + prices[1] + prices[2] + speed->upgradesInfo.price[0] + gains->upgradesInfo.price[0],
              335);
}

// A scratch copy of assets/ (config only) in a fresh temporary folder.
class CalculateCommandTest : public ::testing::Test {
protected:
    void SetUp() override { CopyConfig(); }
    /// A fresh copy of the shipped configuration, in place of whatever a case left there.
    void CopyConfig() {
        // The old folder goes first: copy_file reports an error when its target exists, and an
        // edited asset would otherwise survive.
        std::filesystem::remove_all(root / "config");
        std::filesystem::create_directories(root / "config");
        for (const std::string& name : ConfigAssetNames()) {
            std::filesystem::copy_file(kConfig / (name + ".json"), root / "config" / (name + ".json"));
        }
    }

    // Empties both streams first, so the assertions see the output of this run alone. The result
    // is the command's exit code: the tests expect 0 for success and 1 for a broken asset or, with
    // check set, an outdated one.
    int Run(std::vector<std::string> names, bool check = false) {
        out.str({});
        err.str({});
        return RunCalculate({root, std::move(names), check}, out, err);
    }
    std::filesystem::path File(const std::string& name) const { return root / "config" / (name + ".json"); }
    // Json is the ordered variant, so keys keep their order in the file and only the edited value
    // differs. The temporary stream closes at the end of its statement, so the file is complete
    // before Run() reads it.
    void Edit(const std::string& name, const std::function<void(Json&)>& edit) {
        Json json = Json::parse(ReadText(File(name)));
        edit(json);
        std::ofstream(File(name), std::ios::binary) << json.dump(4) << "\n";
    }

    // Has to precede root, which is initialised from it.
    test::TempDirectory temp{"calculate"};
    const std::filesystem::path& root = temp.Path();
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CalculateCommandTest, RewritesTheCheckedInAssetsByteForByte) {
    ASSERT_EQ(Run({}), 0) << err.str();
    EXPECT_EQ(out.str().find("updated"), std::string::npos) << out.str();
    for (const std::string& name : ConfigAssetNames()) {
        // Compares bytes, so the layout of the written JSON must match the shipped files as well
        // as the numbers.
        EXPECT_EQ(ReadText(File(name)), ReadText(kConfig / (name + ".json"))) << name;
    }
    EXPECT_EQ(Run({}, true), 0) << out.str() << err.str();
}

TEST_F(CalculateCommandTest, WritesOnlyTheNumbersThatChangedAndKeepsReferences) {
    Edit("SwiftFeet",
         [](Json& json) { json["fields"]["upgradesInfo"]["balancingParameters"]["maxValue"] = 60000.0; });
    // Check mode reports the outdated table and leaves the file alone. The plain run that follows
    // still finds the old 50000, which it could not if this run had written.
    ASSERT_EQ(Run({"SwiftFeet"}, true), 1);
    EXPECT_NE(out.str().find("SwiftFeet: out of date"), std::string::npos) << out.str();
    ASSERT_EQ(Run({"SwiftFeet"}), 0) << err.str();
    EXPECT_NE(out.str().find("upgradesInfo.price[24]: 50000 -> 60000"), std::string::npos) << out.str();
    // The edit touches only the price parameters, so no change to a values table may be listed.
    EXPECT_EQ(out.str().find("values"), std::string::npos) << out.str();

    const Json written = Json::parse(ReadText(File("SwiftFeet")));
    // The curve set must still be a reference by name, not the loaded curves written out in its
    // place.
    EXPECT_EQ(written["fields"]["curveSO"], Json({{"asset", "Curves"}}));
    EXPECT_EQ(written["fields"]["upgradesInfo"]["upgrades"][0]["type"], "Speed");
    const std::string once = ReadText(File("SwiftFeet"));
    // A second run over its own output must leave the same bytes.
    ASSERT_EQ(Run({"SwiftFeet"}), 0);
    EXPECT_EQ(ReadText(File("SwiftFeet")), once);
}

TEST_F(CalculateCommandTest, BrokenAssetsFailNamingTheFileAndFieldAndStayUntouched) {
    // The asset is the one edited, while the file is the one calculated and named in the error.
    // They differ for Curves, where the damage shows up in HireWorkers, which depends on it.
    struct Case {
        const char* asset;
        std::function<void(Json&)> edit;
        const char* file;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"PlayerData", [](Json& j) { j["fields"]["xpRequirementParameters"]["divisions"] = "thirty"; },
         "PlayerData.json", "xpRequirementParameters.divisions"},
        {"SwiftFeet",
         [](Json& j) {
             j["fields"]["upgradesInfo"]["upgrades"][0]["balancingParameters"]["curveType"] = "Cubic";
         },
         "SwiftFeet.json", "upgradesInfo.upgrades[0].balancingParameters.curveType"},
        {"Curves",
         [](Json& j) {
             // Takes out just the Exponential2 entry: remove_if moves the others forward and erase
             // drops the tail. The curve set stays well formed but lacks a curve that another
             // asset asks for.
             auto& curves = j["fields"]["curvesArray"];
             curves.erase(std::remove_if(curves.begin(), curves.end(),
                                         [](const Json& c) { return c["curveType"] == "Exponential2"; }),
                          curves.end());
         },
         "HireWorkers.json",
         "upgradesInfo.balancingParameters: the curve set 'Curves' has no Exponential2 curve"},
        {"WorkSpotsValues",
         [](Json& j) { j["fields"]["areas"][0]["facilities"][1]["balancingParameters"]["roundFactor"] = 0; },
         "WorkSpotsValues.json", "areas[0].facilities[1].balancingParameters: roundFactor 0 is below 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case starts from the shipped files, so an earlier edit cannot cause a later
        // failure.
        CopyConfig();
        // Drops the 5 characters of ".json": "HireWorkers.json" has 16, which leaves the 11 of
        // "HireWorkers".
        const std::string target = std::string(c.file).substr(0, std::string(c.file).size() - 5);
        Edit(c.asset, c.edit);
        // Read after the edit, so the comparison below shows that the failed run wrote nothing
        // over the damaged file.
        const std::string before = ReadText(File(target));
        EXPECT_EQ(Run({target}), 1);
        EXPECT_NE(err.str().find(c.file), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.field), std::string::npos) << err.str();
        EXPECT_EQ(ReadText(File(target)), before);
    }
}

}  // namespace
}  // namespace nw
