/*
 * Checks a single wagon: what it sees ahead, how it grinds a block, how it dies and how it grows
 * in. On its frames the wagon looks along the ray layer; an obstacle within reach stops it, and if
 * that is a Block it becomes the current block and loses hit points. The last group of tests gives
 * the wagon a terrain, with which it may skip looking again, and checks that changes are still
 * noticed in time.
 */
#include "game/train/Wagon.h"

#include "game/terrain/ChunkGenerator.h"
#include "tests/game/train/TrainTestScene.h"

#include <functional>
#include <gtest/gtest.h>

using namespace game;

namespace {

class WagonTest : public testing::Test {
  protected:
    // The movement is not started, so the wagon stays at z 0 and distances to the blocks hold
    // through the whole test.
    void SetUp() override {
        scene.LoadTrain({WagonData(0)});
        wagon = &scene.WagonAt(0);
    }
    TrainTestScene scene;
    Wagon* wagon = nullptr;
};

struct DrillCase {
    const char* name;
    bool boost;
    float hpLostPerSecond;
};

class WagonDrilling : public WagonTest, public testing::WithParamInterface<DrillCase> {};

// What happens to the block a wagon grinds, or around it, while the wagon stands at it.
struct AheadChange {
    const char* name;
    // Gets the scene, the block being ground and the terrain, so that a case can change whichever
    // it needs.
    std::function<void(TrainTestScene&, Block& ground, ChunkGenerator& terrain)> change;
    bool canMove;   // right after the change
    bool nearerOne; // the wagon grinds the block placed nearer
    int frames = 1; // a destroy takes effect at the end of the next frame
};

class WagonAhead : public WagonTest, public testing::WithParamInterface<AheadChange> {};

} // namespace

TEST_P(WagonDrilling, GrindsTheBlockAheadAndHoldsStill) {
    // With 1000 hit points the block survives even the boosted second, which takes 250, so the
    // loss can be measured.
    Block& block = scene.PlaceBlock({0.0f, 0.5f, 1.0f}, 1000.0f);
    wagon->hasBoost = GetParam().boost;
    scene.Seconds(1.0f);
    EXPECT_FALSE(wagon->CanMove());
    EXPECT_EQ(wagon->CurrentBlock(), &block);
    // One percent allows for a single missed frame, as one frame of 120 is about 0.8 percent of
    // the second.
    EXPECT_NEAR(1000.0f - block.Hp(), GetParam().hpLostPerSecond, GetParam().hpLostPerSecond * 0.01f);
}

// A boost multiplies the drill's damage by fifty: 5 a second becomes 250.
INSTANTIATE_TEST_SUITE_P(Wagon, WagonDrilling,
                         testing::Values(DrillCase{"Plain", false, 5.0f}, DrillCase{"Boosted", true, 250.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WagonTest, AnObstacleThatIsNoBlockHoldsTheWagonUntouched) {
    engine::GameObject& wall = scene.engine.GetScene().CreateObject("Wall");
    // The wall is on the layer the ray sees but has no Block component, so it stops the wagon
    // without giving it anything to grind.
    wall.SetLayer(TrainTestScene::BLOCK_LAYER);
    wall.GetTransform().SetPosition({0.0f, 0.5f, 1.2f});
    wall.AddComponent<engine::BoxCollider>();
    scene.Frames(2);
    EXPECT_FALSE(wagon->CanMove());
    EXPECT_EQ(wagon->CurrentBlock(), nullptr);
}

TEST_F(WagonTest, MovesWhenNothingIsWithinReachOrTheBlockBreaks) {
    scene.PlaceBlock({0.0f, 0.5f, 2.4f}, 10.0f); // its face lies 1.9 ahead
    engine::GameObject& other = scene.engine.GetScene().CreateObject("OtherLayer");
    other.GetTransform().SetPosition({0.0f, 0.5f, 1.0f});
    other.AddComponent<engine::BoxCollider>(); // not on the ray's layer
    scene.Frames(2);
    EXPECT_TRUE(wagon->CanMove());

    // Its face is 1.0 ahead and within reach. At 5 damage a second a frame takes about 0.042, so
    // 0.05 hit points last two frames.
    Block& near = scene.PlaceBlock({0.0f, 0.5f, 1.5f}, 0.05f);
    scene.Frames(2);
    EXPECT_FALSE(near.Object().ActiveSelf()) << "broken within a few frames";
    // The wagon notices the open way when it looks again, one frame after the block broke.
    scene.Frames(1);
    EXPECT_TRUE(wagon->CanMove());
    EXPECT_EQ(wagon->CurrentBlock(), nullptr);
}

TEST_F(WagonTest, ALethalHitExplodesOnceAndLaterHitsChangeNothing) {
    int deaths = 0;
    wagon->onDeathEvent.AddListener([&](DamageableObject&) { ++deaths; });
    // Of 100 hit points the first hit leaves 40; the second goes past zero and kills.
    wagon->TakeDamage(60.0f);
    EXPECT_TRUE(wagon->Object().ActiveSelf());
    wagon->TakeDamage(60.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(wagon->IsDead());
    EXPECT_FALSE(wagon->Available());
    EXPECT_FALSE(wagon->Object().ActiveSelf());
    engine::GameObject* explosion = scene.engine.GetScene().Find("Explosion");
    ASSERT_NE(explosion, nullptr);
    // The explosion must not hang under the wagon, which is switched off at its death.
    EXPECT_EQ(explosion->GetTransform().Parent(), nullptr);
    EXPECT_EQ(explosion->GetTransform().Position(), wagon->GetTransform().Position());

    wagon->TakeDamage(60.0f);
    EXPECT_EQ(deaths, 1);
    // Hit points stop at 0 and do not go to -20 or, with the third hit, to -80.
    EXPECT_EQ(wagon->Hp(), 0.0f);
}

TEST_F(WagonTest, GrowsInOverItsFirstSecondsToItsOwnScale) {
    scene.Frames(1);
    EXPECT_LT(wagon->GetTransform().LocalScale().x, 0.1f);
    scene.Seconds(1.3f);
    // An exact comparison, so the growth has to end on the wagon's own scale and not merely close
    // to it.
    EXPECT_EQ(wagon->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// A wagon that knows where blocks come from does not look ahead again while nothing can have
// changed there; whatever does change is seen on the next frame it grinds.
TEST_P(WagonAhead, SeesAChangeAtTheBlockItGrindsOnTheNextFrame) {
    auto& terrain = scene.engine.GetScene().CreateObject("Terrain").AddComponent<ChunkGenerator>();
    // Knowing the terrain is what lets the wagon skip looking ahead; the other tests here leave it
    // unset.
    wagon->terrain = &terrain;
    Block& ground = scene.PlaceBlock({0.0f, 0.5f, 1.6f}, 1000.0f);
    scene.Frames(3);
    ASSERT_EQ(wagon->CurrentBlock(), &ground);
    // Taken after grinding has begun, so an equal value later proves that the block behind was not
    // touched in the frame after the change.
    const float hp = ground.Hp();

    GetParam().change(scene, ground, terrain);
    scene.Frames(GetParam().frames);
    EXPECT_EQ(wagon->CanMove(), GetParam().canMove);
    if (GetParam().nearerOne) {
        EXPECT_NE(wagon->CurrentBlock(), &ground);
        EXPECT_EQ(ground.Hp(), hp) << "the block behind the nearer one is not ground";
    }
}

// Four cases take the block away by different means and expect an open way. The last puts a second
// block in front, its face at 0.4 against 1.1 for the first, so the wagon still stands but must
// change its target.
INSTANTIATE_TEST_SUITE_P(
    Wagon, WagonAhead,
    testing::Values(
        AheadChange{"SwitchedOff", [](TrainTestScene&, Block& b, ChunkGenerator&) { b.Object().SetActive(false); },
                    true, false},
        AheadChange{"Destroyed", [](TrainTestScene&, Block& b, ChunkGenerator&) { b.Object().Destroy(); }, true,
                    false, 2},
        AheadChange{"ColliderOff",
                    [](TrainTestScene&, Block& b, ChunkGenerator&) {
                        b.GetComponent<engine::BoxCollider>()->SetEnabled(false);
                    },
                    true, false},
        AheadChange{"MovedAway",
                    [](TrainTestScene&, Block& b, ChunkGenerator&) {
                        b.GetTransform().SetPosition({0.0f, 0.5f, 9.0f});
                    },
                    true, false},
        AheadChange{"BlockPlacedNearer",
                    [](TrainTestScene& s, Block&, ChunkGenerator& terrain) {
                        s.PlaceBlock({0.0f, 0.5f, 0.9f}, 1000.0f);
                        // Called after the block is in place, so that the wagon learns of the
                        // change from its terrain.
                        terrain.Setup({}, {}); // as the terrain does when it places blocks
                    },
                    false, true}),
    [](const auto& info) { return std::string(info.param.name); });
