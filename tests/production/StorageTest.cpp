/*
 * Drives StorageFacility inside a test engine: amounts go in and out, then the count, the lit
 * sockets, the label and the full sign are read back. Objects are created through the dormant
 * scene, wired by hand and then awakened, so a storage wakes with its sockets, sign and starting
 * amount in place. The last test works through StorageSpot instead: it buys upgrades with silver
 * coins and watches how many workers the storage counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/LogCapture.h"
#include "platform/TextLabel.h"
#include "production/BrokenMachine.h"
#include "production/StorageFacility.h"
#include "production/StorageSpot.h"
#include "progression/base/UpgradesSO.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"
#include "support/Wallet.h"

namespace nw {
namespace {

class StorageTest : public ::testing::Test {
protected:
    /// A storage with `sockets` sockets, a full sign and an amount label, awake.
    StorageFacility& MakeStorage(int sockets, int initial = 0) {
        GameObject& object = dormant.Dormant("Storage");
        StorageFacility& storage = object.AddComponent<StorageFacility>();
        // The number of sockets is the capacity: eight sockets give a label ending in "/8", and
        // none leave no room at all.
        for (int i = 0; i < sockets; ++i) {
            storage.socketArray.emplace_back(&dormant.Dormant("Socket" + std::to_string(i), &object));
        }
        GameObject& sign = dormant.Dormant("Sign", &object);
        storage.fullStorageWarning = Ref<FullStorageWarning>(&sign.AddComponent<FullStorageWarning>());
        storage.amountText = Ref<TextLabel>(&dormant.Dormant("Amount", &object).AddComponent<TextLabel>());
        // Has to be set before Awaken, since the tests expect the starting amount to be there as
        // soon as the storage is awake.
        storage.initialAmount = initial;
        dormant.Awaken();
        return storage;
    }

    // Counts the sockets whose own active flag is on, without looking at which ones they are.
    static int SocketsShown(const StorageFacility& storage) {
        int shown = 0;
        for (const Ref<GameObject>& socket : storage.socketArray) shown += socket->ActiveSelf() ? 1 : 0;
        return shown;
    }

    // The engine comes first because scene and dormant are built from it; destruction in reverse
    // order then removes them before it.
    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
};

TEST_F(StorageTest, AmountsStayWithinCapacityAndTheSignAndSocketsFollow) {
    struct Case {
        const char* what;
        int start;
        bool add;
        float value;
        int expected;
    };
    // With 8 sockets, 7 + 3 = 10 is cut to 8, adding 2.9 to 2 gives 4, and 1 - 3 stops at 0. The
    // sign of the value is dropped, so removing -2 from 5 leaves 3. 1e30 does not fit an int, so
    // it has to be limited before it is converted.
    const Case cases[] = {
        {"add past capacity is cut", 7, true, 3.0f, 8},
        {"a negative add still adds", 2, true, -2.0f, 4},
        {"the whole part only", 2, true, 2.9f, 4},
        {"remove below zero stops at zero", 1, false, 3.0f, 0},
        {"a negative removal still removes", 5, false, -2.0f, 3},
        {"NaN adds nothing", 5, true, NAN, 5},
        {"a huge value is cut, not wrapped", 0, true, 1e30f, 8},
    };
    for (const Case& c : cases) {
        StorageFacility& storage = MakeStorage(8, c.start);
        if (c.add) {
            storage.AddToStorage(c.value);
        } else {
            storage.RemoveFromStorage(c.value);
        }
        EXPECT_EQ(storage.Current_Amount(), c.expected) << c.what;
        EXPECT_EQ(SocketsShown(storage), c.expected) << c.what;
        EXPECT_EQ(storage.amountText->text, std::to_string(c.expected) + "/8") << c.what;
    }
}

TEST_F(StorageTest, TheFullSignShowsAtCapacityAndHidesBelowIt) {
    // One below capacity, the highest amount at which the sign is still hidden.
    StorageFacility& storage = MakeStorage(8, 7);
    const FullStorageWarning& sign = *storage.fullStorageWarning;
    EXPECT_FALSE(sign.IsShown());
    storage.AddToStorage(3.0f);
    EXPECT_TRUE(storage.IsFull());
    EXPECT_TRUE(sign.IsShown());
    storage.RemoveFromStorage(1.0f);
    EXPECT_FALSE(sign.IsShown());
}

TEST_F(StorageTest, RoomForAnAmountIsAskedWithTheAmountAndSpotsWithZero) {
    StorageFacility& storage = MakeStorage(8, 7);
    // 7 + 1 = 8 just fits, while 7 + 2 = 9 does not.
    EXPECT_TRUE(storage.HasSpotReady(1.0f));
    EXPECT_FALSE(storage.HasSpotReady(2.0f));
    // No spots: nothing is ready to be served, whatever the room.
    EXPECT_FALSE(storage.HasSpotReady(0.0f));
}

TEST_F(StorageTest, AStorageWithoutSocketsSaysSoAndHoldsNothing) {
    // Capturing starts before MakeStorage, because the message is logged while the storage is
    // being set up.
    LogCapture log;
    StorageFacility& storage = MakeStorage(0, 5);
    EXPECT_EQ(storage.Current_Amount(), 0);
    EXPECT_TRUE(log.Contains("Storage 'Storage' has no sockets"));
    EXPECT_FALSE(storage.HasSpotReady(1.0f));
}

TEST_F(StorageTest, CarriersAreHiredWhenTheFirstSpotReachesAMultipleOfFive) {
    GameObject& object = dormant.Dormant("Stack");
    StorageFacility& storage = object.AddComponent<StorageFacility>();
    auto line = std::make_shared<UpgradesSO>();
    line->upgradesInfo.price = std::vector<int>(31, 1);
    Upgrade speed;
    speed.type = UpgradeType::Speed;
    speed.values = {1.0f, 3.0f};
    line->upgradesInfo.upgrades.push_back(speed);
    std::vector<StorageSpot*> spots;
    for (int i = 0; i < 4; ++i) {
        // Only spot 0 is created active, which accounts for the single worker counted before the
        // first purchase.
        StorageSpot& spot =
            dormant.Dormant("Spot" + std::to_string(i), &object, i < 1).AddComponent<StorageSpot>();
        spot.storageFacility = Ref<StorageFacility>(&storage);
        spot.upgradesSO = line;
        storage.workSpots.emplace_back(&spot);
        spots.push_back(&spot);
    }
    dormant.Awaken();
    app.engine->Frame(0.02f);
    // Far more than the upgrades cost at 1 coin a level, so a refusal for lack of money cannot
    // blur the worker counts.
    test::FillWallet(*scene.money, ConsumableType::SilverCoin, 1e6);
    ASSERT_EQ(storage.Worker_Amount(), 1);

    spots[0]->DoUpgrades(4, nullptr);
    EXPECT_EQ(storage.Worker_Amount(), 1) << "level 4 hires nobody";
    spots[0]->DoUpgrades(1, nullptr);
    EXPECT_EQ(storage.Worker_Amount(), 2) << "level 5 hires one";
    spots[0]->DoUpgrades(1, nullptr);
    EXPECT_EQ(storage.Worker_Amount(), 2) << "level 6 hires nobody";
    // Another spot's upgrade leaves the first spot at 6; even at 5 it would not hire again.
    spots[1]->DoUpgrades(3, nullptr);
    EXPECT_EQ(storage.Worker_Amount(), 2);
    spots[0]->DoUpgrades(4, nullptr);
    EXPECT_EQ(storage.Worker_Amount(), 3) << "level 10 in one purchase of four hires one";

    // Every spot walks at the first spot's speed.
    storage.baseMovementSpeed = 2.0f;
    // Spot 0 stands at level 10 and spot 1 at level 3, so equal speeds cannot come from their own
    // levels.
    EXPECT_FLOAT_EQ(spots[1]->MoveSpeed(), spots[0]->MoveSpeed());
    EXPECT_GT(spots[0]->MoveSpeed(), 2.0f);
}

}  // namespace
}  // namespace nw
