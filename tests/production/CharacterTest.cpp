/*
 * Checks how a character is dressed from a wardrobe and how the wardrobe picks outfits.
 * DressingRoom builds a scene with one character, a body and two pieces of each kind, plus two
 * colours. Tests pass an outfit to SetupVisual, then read back which piece objects are active and
 * which material the renderers share. Piece indices count from one, and 0 means nothing worn. The
 * last test asks a bare wardrobe for outfits, without any scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "production/Character.h"
#include "production/CharacterVisualSO.h"

namespace nw {
namespace {

/// A character with two pieces of every kind and a wardrobe of two colours.
struct DressingRoom {
    Engine engine;
    Character* character = nullptr;
    std::shared_ptr<CharacterVisualSO> wardrobe = std::make_shared<CharacterVisualSO>();
    Random random{3};

    // The character must exist before Lists() is called, since that dereferences it. The pieces
    // are filled in through the returned pointers, so they land in the character's own lists.
    DressingRoom() {
        engine.SetActiveScene(engine.CreateScene("Room", 0));
        GameObject& root = engine.CreateGameObject("Character");
        character = &root.AddComponent<Character>();
        character->bodyRenderer = Ref<MeshRenderer>(&Piece(root, "Body"));
        for (auto* list : Lists()) {
            for (int i = 0; i < 2; ++i) list->emplace_back(&Piece(root, "Piece"));
        }
        for (const char* colour : {"Dark", "Light"}) {
            auto material = std::make_shared<Material>();
            material->name = colour;
            wardrobe->characterMaterials.push_back(material);
        }
    }

    // Returns pointers to the character's own vectors, not copies: the constructor fills the lists
    // through them, and a test can recognise one kind by comparing addresses.
    std::vector<std::vector<Ref<MeshRenderer>>*> Lists() {
        Character& c = *character;
        return {&c.hairObjects,  &c.hatObjects,  &c.glassesObjects, &c.shirtObjects,
                &c.apronObjects, &c.beltObjects, &c.pantsObjects,   &c.shoesObjects};
    }

    MeshRenderer& Piece(GameObject& root, const std::string& name) {
        return engine.CreateGameObject(name, &root.GetTransform()).AddComponent<MeshRenderer>();
    }

    /// "01" for a kind whose second piece shows, "00" for none.
    std::string Shown(const std::vector<Ref<MeshRenderer>>& pieces) const {
        // Builds one character per piece, in list order, from the object's own active flag. An
        // empty list gives an empty string, which differs from "00".
        std::string shown;
        for (const auto& piece : pieces) shown += piece->GetGameObject().ActiveSelf() ? '1' : '0';
        return shown;
    }
};

TEST(CharacterTest, AnOutfitShowsExactlyTheChosenPieceOfEachKind) {
    DressingRoom room;
    Character& c = *room.character;
    // One to eight pieces: an index past the list (3), none (0) and each of the two pieces.
    const CharacterVisual outfit{.hairIndex = 1,
                                 .hatIndex = 2,
                                 .glassesIndex = 0,
                                 .shirtIndex = 3,
                                 .apronIndex = 1,
                                 .beltIndex = 2,
                                 .pantsIndex = 0,
                                 .shoesIndex = 1};
    // Index n shows element n - 1: hatIndex 2 gives "01" and hairIndex 1 gives "10". shirtIndex 3
    // points past the two pieces and must give "00", the same as 0.
    c.SetupVisual(outfit, *room.wardrobe, room.random);
    EXPECT_EQ(room.Shown(c.hairObjects), "10");
    EXPECT_EQ(room.Shown(c.hatObjects), "01");
    EXPECT_EQ(room.Shown(c.glassesObjects), "00");
    EXPECT_EQ(room.Shown(c.shirtObjects), "00");
    EXPECT_EQ(room.Shown(c.apronObjects), "10");
    EXPECT_EQ(room.Shown(c.beltObjects), "01");
    EXPECT_EQ(room.Shown(c.pantsObjects), "00");
    EXPECT_EQ(room.Shown(c.shoesObjects), "10");

    // Dressing anew takes the old pieces off.
    c.SetupVisual(CharacterVisual{.hatIndex = 1}, *room.wardrobe, room.random);
    // The hat moves from the second piece to the first, so "11" here would mean that the old one
    // stayed on.
    EXPECT_EQ(room.Shown(c.hatObjects), "10");
    for (auto* list : room.Lists()) {
        if (list != &c.hatObjects) {
            EXPECT_EQ(room.Shown(*list), "00");
        }
    }
    EXPECT_EQ(c.visualChanges, 2);
}

TEST(CharacterTest, BodyAndHairTakeColoursOfTheWardrobeDrawnApart) {
    DressingRoom room;
    Character& c = *room.character;
    bool differed = false;
    // The two colours may match by chance, so dressing is repeated until they differ. If both
    // draws are even and independent, 40 matches in a row have odds of 1 in 2^40.
    for (int i = 0; i < 40 && !differed; ++i) {
        c.SetupVisual(CharacterVisual{.hairIndex = 2}, *room.wardrobe, room.random);
        const auto body = c.bodyRenderer->SharedMaterial();
        const auto hair = c.hairObjects[1]->SharedMaterial();
        // Stops the test on a missing material, because the lines below would otherwise compare
        // null pointers.
        ASSERT_NE(body, nullptr);
        ASSERT_NE(hair, nullptr);
        EXPECT_TRUE(body == room.wardrobe->characterMaterials[0] ||
                    body == room.wardrobe->characterMaterials[1]);
        differed = body != hair;
    }
    EXPECT_TRUE(differed) << "hair always had the body's colour";
    // The wardrobe's materials are shared as they are, never copied per character.
    EXPECT_FALSE(c.bodyRenderer->HasOwnMaterial());
}

TEST(CharacterTest, AWardrobeWithoutColoursSaysSoOnceAndLeavesTheColours) {
    DressingRoom room;
    Character& c = *room.character;
    auto own = std::make_shared<Material>();
    // A material that is not in the wardrobe, so finding it again at the end proves that no
    // dressing replaced it.
    c.bodyRenderer->SetSharedMaterial(own);
    room.wardrobe->characterMaterials.clear();
    room.wardrobe->name = "CharacterVisual";
    LogCapture log;
    room.wardrobe->OnLoaded();
    // Loading and three dressings together may log the message just once. The pieces must still
    // change although there is no colour to give.
    for (int i = 0; i < 3; ++i) c.SetupVisual(CharacterVisual{.hairIndex = 1}, *room.wardrobe, room.random);
    EXPECT_EQ(log.Count("has no characterMaterials"), 1);
    EXPECT_EQ(c.bodyRenderer->SharedMaterial(), own);
    EXPECT_EQ(room.Shown(c.hairObjects), "10");
}

TEST(CharacterVisualSOTest, OutfitsAreClampedDrawnOrEmpty) {
    CharacterVisualSO wardrobe;
    wardrobe.workerVisuals = {CharacterVisual{.hatIndex = 1}, CharacterVisual{.hatIndex = 2},
                              CharacterVisual{.hatIndex = 3}};
    Random random(11);
    struct Case {
        int index;
        int hat;
    };
    // With three outfits, 0 gives the first, 2 the third, 7 is clamped down to the third and -5 up
    // to the first. -1 is left out because it asks for a random draw.
    for (const Case& c : {Case{0, 1}, {2, 3}, {7, 3}, {-5, 1}}) {
        EXPECT_EQ(wardrobe.GetWorkerVisual(c.index, random).hatIndex, c.hat) << "index " << c.index;
    }
    // Four slots let the hat number index the array directly; slot 0 would count outfits without a
    // hat, and none are listed.
    std::vector<int> drawn(4, 0);
    for (int i = 0; i < 300; ++i)
        drawn[static_cast<std::size_t>(wardrobe.GetWorkerVisual(-1, random).hatIndex)]++;
    EXPECT_EQ(drawn[0], 0);
    // An even draw gives about 100 per outfit in 300 tries, so a floor of 60 leaves room for
    // chance but catches an outfit that is hardly drawn.
    for (int hat = 1; hat <= 3; ++hat) EXPECT_GT(drawn[static_cast<std::size_t>(hat)], 60) << "hat " << hat;

    // The other kinds have their own lists; an empty one wears nothing.
    EXPECT_EQ(wardrobe.GetClientVisual(-1, random), CharacterVisual{});
    // Index 0 is in range for a filled list, so this covers the empty list on the path without a
    // draw; the client line above covers the one with it.
    EXPECT_EQ(wardrobe.GetMafiaVisual(0, random), CharacterVisual{});
    EXPECT_EQ(wardrobe.GetRandomCharacterMaterial(random), nullptr);
}

}  // namespace
}  // namespace nw
