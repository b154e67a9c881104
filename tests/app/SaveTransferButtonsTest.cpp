#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "GameSession.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "ui/SaveTransferButtons.h"

namespace nw {
namespace {

/// The settings popup's export and import in the default game, with the home folder in a test folder.
class SaveTransferButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) oldHome = home;
        setenv("HOME", temp.Path().c_str(), 1);
        SessionOptions options = test::QuietSession(temp.Path() / "data");
        session = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session->Start());
        session->GetEngine().RunFor(1.0);
    }
    void TearDown() override {
        session.reset();
        if (oldHome) {
            setenv("HOME", oldHome->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

    Engine& GetEngine() { return session->GetEngine(); }
    // The popup is closed, so its objects are inactive: they are found from the canvas down.
    GameObject* InPopup(std::string_view path) {
        GameObject* canvas = GetEngine().Find("Canvas");
        Transform* found = canvas != nullptr ? canvas->GetTransform().Find(path) : nullptr;
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
    SaveTransferButtons* FindButtons() {
        GameObject* panel = InPopup("SettingsPopup/Panel");
        return panel != nullptr ? panel->GetComponent<SaveTransferButtons>() : nullptr;
    }
    SaveTransferButtons& Buttons() { return *FindButtons(); }
    double& Coins() { return ConsumableManager::Instance()->silverCoin.value; }
    std::string Status() {
        GameObject* status = InPopup("SettingsPopup/Panel/TransferStatus");
        return status != nullptr ? status->GetComponent<TextLabel>()->text : std::string("no status label");
    }

    test::TempDirectory temp;
    std::optional<std::string> oldHome;
    std::unique_ptr<GameSession> session;
};

TEST_F(SaveTransferButtonsTest, AnExportedGameComesBackOnImportAndAnAlteredFileIsRefused) {
    ASSERT_NE(FindButtons(), nullptr);
    const std::filesystem::path file = temp.Path() / "nilework-save.json";
    EXPECT_EQ(Buttons().File(), file);

    Coins() = 1234.0;
    Buttons().Export();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Status(), "Saved to " + file.string());

    // An altered copy is refused and changes nothing.
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t at = text.find("1234");
    ASSERT_NE(at, std::string::npos);
    {
        std::ofstream out(file, std::ios::trunc);
        out << text.substr(0, at) << "9234" << text.substr(at + 4);
    }
    Coins() = 5.0;
    Buttons().Import();
    EXPECT_EQ(Status().rfind("Not imported: ", 0), 0u) << Status();
    GetEngine().RunFor(0.5);
    EXPECT_EQ(Coins(), 5.0);

    // The real file replaces the game, which starts again from it (the popup closes with the old world).
    {
        std::ofstream out(file, std::ios::trunc);
        out << text;
    }
    Buttons().Import();
    GetEngine().RunFor(0.5);
    EXPECT_NEAR(Coins(), 1234.0, 100.0);  // it earns again from there
}

}  // namespace
}  // namespace nw
