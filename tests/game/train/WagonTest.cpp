#include "game/train/Wagon.h"

#include "tests/game/train/TrainTestScene.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class WagonTest : public testing::Test {
  protected:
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

} // namespace

TEST_P(WagonDrilling, GrindsTheBlockAheadAndHoldsStill) {
    Block& block = scene.PlaceBlock({0.0f, 0.5f, 1.0f}, 1000.0f);
    wagon->hasBoost = GetParam().boost;
    scene.Seconds(1.0f);
    EXPECT_FALSE(wagon->CanMove());
    EXPECT_EQ(wagon->CurrentBlock(), &block);
    EXPECT_NEAR(1000.0f - block.Hp(), GetParam().hpLostPerSecond, GetParam().hpLostPerSecond * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Wagon, WagonDrilling,
                         testing::Values(DrillCase{"Plain", false, 5.0f}, DrillCase{"Boosted", true, 250.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WagonTest, AnObstacleThatIsNoBlockHoldsTheWagonUntouched) {
    engine::GameObject& wall = scene.engine.GetScene().CreateObject("Wall");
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

    Block& near = scene.PlaceBlock({0.0f, 0.5f, 1.5f}, 0.05f);
    scene.Frames(2);
    EXPECT_FALSE(near.Object().ActiveSelf()) << "broken within a few frames";
    scene.Frames(1);
    EXPECT_TRUE(wagon->CanMove());
    EXPECT_EQ(wagon->CurrentBlock(), nullptr);
}

TEST_F(WagonTest, ALethalHitExplodesOnceAndLaterHitsChangeNothing) {
    int deaths = 0;
    wagon->onDeathEvent.AddListener([&](DamageableObject&) { ++deaths; });
    wagon->TakeDamage(60.0f);
    EXPECT_TRUE(wagon->Object().ActiveSelf());
    wagon->TakeDamage(60.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(wagon->IsDead());
    EXPECT_FALSE(wagon->Available());
    EXPECT_FALSE(wagon->Object().ActiveSelf());
    engine::GameObject* explosion = scene.engine.GetScene().Find("Explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->GetTransform().Parent(), nullptr);
    EXPECT_EQ(explosion->GetTransform().Position(), wagon->GetTransform().Position());

    wagon->TakeDamage(60.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(wagon->Hp(), 0.0f);
}

TEST_F(WagonTest, GrowsInOverItsFirstSecondsToItsOwnScale) {
    scene.Frames(1);
    EXPECT_LT(wagon->GetTransform().LocalScale().x, 0.1f);
    scene.Seconds(1.3f);
    EXPECT_EQ(wagon->GetTransform().LocalScale(), glm::vec3(1.0f));
}
