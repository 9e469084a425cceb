/*
 * Runs a whole train frame by frame and checks when it moves, how fast, and when it stops. The
 * mover depends on its wagons: one living wagon that is blocked holds the whole train, destroyed
 * wagons no longer count, and with no wagon left the train stands still. The fixture's Start sets
 * up the train and counts onDeath, and the tests then read the distance from the train's z.
 */
#include "game/train/PlayerMovement.h"

#include "tests/game/train/TrainTestScene.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;

namespace {

class PlayerMovementTest : public testing::Test {
  protected:
    // Each test calls this once, after placing obstacles. StartMovement has to come after the
    // first frame, because the mover is off until it is told to start.
    void Start(std::vector<WagonData> saved) {
        scene.LoadTrain(std::move(saved));
        scene.Frames(1); // the mover starts switched off
        scene.wagons->StartMovement();
        scene.wagons->onDeath.AddListener([this] { ++deaths; });
    }
    float TrainZ() const { return scene.movement->GetTransform().Position().z; }

    TrainTestScene scene;
    int deaths = 0;
};

} // namespace

TEST_F(PlayerMovementTest, TrainWithoutWagonsNeverMoves) {
    Start({});
    scene.Seconds(1.0f);
    EXPECT_FALSE(scene.movement->IsCanMove());
    EXPECT_EQ(TrainZ(), 0.0f);
}

TEST_F(PlayerMovementTest, MovesAtItsSpeedAndTenTimesAsFastWhileBoosting) {
    Start({WagonData(0)});
    scene.Seconds(1.0f);
    EXPECT_NEAR(TrainZ(), 1.0f, 0.02f);
    scene.movement->hasBoost = true;
    scene.Seconds(0.5f);
    // One second at speed 1 gives 1.0, and half a second at ten times that adds 5.0, so the train
    // stands near 6.0.
    EXPECT_NEAR(TrainZ(), 6.0f, 0.1f);
}

TEST_F(PlayerMovementTest, OneBlockedWagonHoldsTheTrainAndADestroyedOneDoesNot) {
    // Right ahead of the middle wagon, which stands 1.6 behind the first.
    engine::GameObject& wall = scene.engine.GetScene().CreateObject("Wall");
    wall.SetLayer(TrainTestScene::BLOCK_LAYER);
    // The middle wagon's centre is at z -1.6 and the wall's near face at -0.5, so it is 1.1 ahead
    // of that wagon and behind the first one.
    wall.GetTransform().SetPosition({0.0f, 0.5f, -0.4f});
    wall.AddComponent<engine::BoxCollider>(glm::vec3(0.2f, 1.0f, 0.2f));
    Start({WagonData(0), WagonData(0), WagonData(0)});
    scene.Seconds(0.5f);
    EXPECT_FALSE(scene.movement->IsCanMove());
    EXPECT_EQ(TrainZ(), 0.0f);

    scene.WagonAt(1).TakeDamage(1000.0f);
    scene.Seconds(0.5f);
    EXPECT_TRUE(scene.movement->IsCanMove());
    EXPECT_GT(TrainZ(), 0.4f);
    EXPECT_EQ(deaths, 0);
}

TEST_F(PlayerMovementTest, LastWagonsDeathRaisesOnDeathOnceAndStopsTheTrainEvenWhileBoosting) {
    Start({WagonData(0), WagonData(0)});
    // The boost is started first, so that its end falls after the train has died and could wrongly
    // set it moving again.
    scene.wagons->ActivateBust();
    scene.WagonAt(0).TakeDamage(1000.0f);
    EXPECT_EQ(deaths, 0);
    scene.WagonAt(1).TakeDamage(1000.0f);
    EXPECT_EQ(deaths, 1);
    scene.WagonAt(1).TakeDamage(1000.0f);
    const float stoppedAt = TrainZ();
    scene.Seconds(1.0f); // the boost ends meanwhile
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(scene.movement->canMove);
    EXPECT_EQ(TrainZ(), stoppedAt);
}

TEST_F(PlayerMovementTest, RandomWagonPicksLivingWagonsOnlyWhileThereAreAny) {
    Start({WagonData(0), WagonData(0), WagonData(0)});
    scene.WagonAt(1).TakeDamage(1000.0f);
    std::set<Wagon*> picked;
    // Fifty draws are enough for both living wagons to turn up, and for a destroyed one to show if
    // it could be picked.
    for (int i = 0; i < 50; ++i)
        picked.insert(scene.movement->RandomWagon());
    EXPECT_EQ(picked, (std::set<Wagon*>{&scene.WagonAt(0), &scene.WagonAt(2)}));

    scene.WagonAt(0).TakeDamage(1000.0f);
    scene.WagonAt(2).TakeDamage(1000.0f);
    EXPECT_NE(scene.movement->RandomWagon(), nullptr) << "a destroyed wagon still answers";
}
