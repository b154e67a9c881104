/*
 * Checks what an upgrade button draws and buys, using the game's own button template. Make ties
 * the pieces together: it puts a line on a new Upgradable, loads a level, instantiates the
 * template and calls Setup, after which the tests read labels, icon, colours and bar slices.
 * Expected texts are compared whole, so spaces, line breaks and colour tags count. The Library
 * supplies the grey used for a button that cannot buy, and the last test also follows a click
 * through to level and balance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Library.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "progression/UpgradesManager.h"
#include "progression/base/UpgradeButtonVariants.h"

namespace nw {
namespace {

// The asset name matters as well as the tables: log messages quote it, and a test counts them by
// it.
std::shared_ptr<UpgradesSO> UpgradeLine(std::vector<int> price, std::vector<Upgrade> upgrades) {
    auto line = std::make_shared<UpgradesSO>();
    line->name = "TestLine";
    line->upgradesInfo.price = std::move(price);
    line->upgradesInfo.icons = {"first", "second"};
    line->upgradesInfo.upgrades = std::move(upgrades);
    return line;
}

// The unit is printed after the value and may be empty; the spaces around it stay, which is why
// some expected texts have two spaces before the closing tag.
Upgrade Kind(std::string name, UpgradeType type, std::vector<float> values, std::string unit = "") {
    Upgrade upgrade;
    upgrade.name = std::move(name);
    upgrade.type = type;
    upgrade.values = std::move(values);
    upgrade.aditionalValueText = std::move(unit);
    return upgrade;
}

/// A button made from the game's own template, showing one upgradable.
class UpgradeButtonTest : public ::testing::Test {
protected:
    // The component types have to be registered before Make instantiates the template, which names
    // them.
    UpgradeButtonTest() { RegisterGameTypes(engine.Types()); }

    // Static because it runs while the engine member is still being initialised, before the
    // fixture is complete.
    static Engine::Options Assets() {
        Engine::Options options;
        options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
        return options;
    }

    // The level is loaded before Setup, so the first drawing already shows it. Each call makes its
    // own upgradable and button, so one test can call Make repeatedly in the same engine.
    template <class B = UpgradeButton>
    B& Make(std::shared_ptr<UpgradesSO> line, int level) {
        Upgradable& u = engine.CreateGameObject("Upgradable").AddComponent<Upgradable>();
        u.upgradesSO = std::move(line);
        u.Load(level);
        GameObject* made = SceneLoader::Instantiate(engine, "UpgradeButton", nullptr);
        EXPECT_NE(made, nullptr);
        // The variants share the template: the plain button gives way to the variant asked for.
        if (!std::is_same_v<B, UpgradeButton>) {
            // The label has to be copied before the plain button is destroyed, since the variant
            // added here starts without the template's references. Nothing but valueText is
            // carried over, so tests of the variants should read that field alone.
            UpgradeButton& plain = *made->GetComponent<UpgradeButton>();
            B& variant = made->AddComponent<B>();
            variant.valueText = plain.valueText;
            engine.Destroy(plain);
            variant.Setup(u);
            return variant;
        }
        B& button = *made->GetComponent<B>();
        button.Setup(u);
        return button;
    }
    // The path is relative to the button and must exist in the template with a TextLabel on it,
    // because the results are used unchecked.
    static std::string Text(const UpgradeButton& button, const char* path) {
        return button.GetTransform().Find(path)->GetGameObject().GetComponent<TextLabel>()->text;
    }
    // A slice counts as lit when its red channel is above 0.9. The five slices are looked up by
    // name, S1 to S5.
    static int LitSlices(const UpgradeButton& button) {
        int lit = 0;
        for (int i = 1; i <= 5; ++i) {
            const Image* slice = button.GetTransform()
                                     .Find("Bar/S" + std::to_string(i))
                                     ->GetGameObject()
                                     .GetComponent<Image>();
            if (slice->color.r > 0.9f) ++lit;
        }
        return lit;
    }

    Engine engine{Assets()};
    GameObject& managers = engine.CreateGameObject("Managers");
    ConsumableManager& money = managers.AddComponent<ConsumableManager>();
    Library& library = managers.AddComponent<Library>();
};

TEST_F(UpgradeButtonTest, LevelPriceIconBarAndValuesAsTheLevelStands) {
    // Ten prices make 9 the max level. At level 7 the price is entry 7, 80, the bar shows 7 - 5 =
    // 2 slices, and the text goes from 1.70 to 1.80. At level 5 the bar starts again at 0. The max
    // level is a case of its own: a full bar, a dash for the price and the current value without a
    // next one.
    const std::vector<int> price{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const std::vector<float> speed{1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f};
    money.silverCoin.value = 1e6;
    const struct {
        int level;
        const char* levelText;
        const char* priceText;
        const char* icon;
        int lit;
        const char* values;
    } cases[] = {
        {5, "LV 5", "60", "second", 0, "Speed: \n 1.50 ><color=#A5DCFF> 1.60 x </color>\n"},
        {7, "LV 7", "80", "second", 2, "Speed: \n 1.70 ><color=#A5DCFF> 1.80 x </color>\n"},
        {9, "MAX", "-", "second", 5, "Speed: \n <color=#A5DCFF>1.90 x </color>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        UpgradeButton& button =
            Make(UpgradeLine(price, {Kind("Speed", UpgradeType::Speed, speed, "x")}), c.level);
        EXPECT_EQ(Text(button, "Level"), c.levelText);
        EXPECT_EQ(Text(button, "Buy/Price"), c.priceText);
        EXPECT_EQ(button.myIcon->sprite, c.icon);
        EXPECT_EQ(LitSlices(button), c.lit);
        EXPECT_EQ(Text(button, "Value"), c.values);
        // Plenty of money, yet the max level can buy nothing.
        EXPECT_EQ(button.upgradeButtonImage->color, c.level == 9 ? library.greyColor : button.activeColor);
        EXPECT_FALSE(button.lockedUpgrade->ActiveSelf());
    }
}

TEST_F(UpgradeButtonTest, OnlyTheFirstEntryWhenAskedWhileTheVariantsListEveryEntryOfTheirType) {
    const std::vector<int> price{10, 20, 30};
    const std::vector<Upgrade> kinds{Kind("Rate", UpgradeType::Quantitative, {1, 2, 3}),
                                     Kind("Room", UpgradeType::Capacity, {5, 10, 15}, "u"),
                                     Kind("More room", UpgradeType::Capacity, {7, 8, 9}),
                                     Kind("Cash", UpgradeType::Quantitative, {4, 5, 6}, "/s")};
    auto first = UpgradeLine(price, kinds);
    // The flag cuts the text to the first entry, so the other three kinds are absent from it.
    first->upgradesInfo.onlyShowFirstUpgradeInfo = true;
    EXPECT_EQ(Text(Make(first, 0), "Value"), "Rate: \n 1 ><color=#A5DCFF> 2  </color>\n");

    auto rate = UpgradeLine(price, kinds);
    rate->upgradesInfo.onlyShowFirstUpgradeInfo = true;  // ignored by the variants
    // This variant picks the two Quantitative entries and skips the Capacity ones between them.
    // Both lines begin with Rate although the second entry is named Cash, so the heading does not
    // come from the entry.
    EXPECT_EQ(Make<Mafia_UpgradeButton>(rate, 0).valueText->text,
              "Rate: 1 > <color=#A5DCFF> 2  </color>\nRate: 4 > <color=#A5DCFF> 5 /s </color>\n");
    // Level 2 is the max for three prices, so each Capacity entry shows its current value, 15 and
    // 9, with no next value.
    EXPECT_EQ(Make<Storage_UpgradeButton>(rate, 2).valueText->text,
              "Capacity: <color=#A5DCFF>15 u </color>\nCapacity: <color=#A5DCFF>9  </color>\n");
}

// A broken asset or template says so once, by name, and the button draws what it can.
TEST_F(UpgradeButtonTest, MissingIconsShortTablesAndMissingLabelsLogOnceAndDrawPlainly) {
    // The capture has to start before Make, because Setup already draws the button and may log.
    LogCapture log;
    auto line = UpgradeLine({10, 20, 30, 40}, {Kind("Speed", UpgradeType::Speed, {1, 2})});
    line->upgradesInfo.icons.clear();
    UpgradeButton& button = Make(line, 1);
    // The label is taken away and the text drawn twice more, to show that repeated drawing neither
    // fails nor logs the asset again.
    button.levelText.Reset();
    button.UpdateUpgradeText();
    button.UpdateUpgradeText();
    EXPECT_EQ(log.Count("asset 'TestLine'"), 1) << log.Lines().size();
    EXPECT_TRUE(log.Contains("no icons"));
    EXPECT_TRUE(log.Contains("upgrades[0] has 2 values for 4 prices"));
    EXPECT_EQ(button.myIcon->sprite, "");
    // At level 1 the current value is 2, and the next would be the third of two values, so a dash
    // stands in for it.
    EXPECT_EQ(Text(button, "Value"), "Speed: \n 2 ><color=#A5DCFF> -  </color>\n");
    EXPECT_EQ(Text(button, "Buy/Price"), "20");  // the price table is whole: its price stands

    // Bought up to the end of the price table, never beyond it.
    money.silverCoin.value = 1000.0;
    // From level 1, two levels remain and cost 20 + 30, although the values table ends earlier.
    button.SetBuyAmount(UpgradeAmount::Max);
    button.On_Click();
    EXPECT_EQ(button.upgradable->GetUpgradeLevel(), 3);
    EXPECT_EQ(money.silverCoin.value, 1000.0 - 20.0 - 30.0);
}

}  // namespace
}  // namespace nw
