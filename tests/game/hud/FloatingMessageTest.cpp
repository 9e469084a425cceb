/*
 * Follows floating messages from the moment the manager shows them until they end. The fixture
 * gives the manager a world-space canvas, two icons and a prefab built in code, and the tests step
 * time in frames of 0.02 s. A message rises one unit per second, fades over its last 0.5 s and is
 * then hidden and kept for the next ShowMessage. The tests also cover messages out of the camera's
 * sight, reuse after the end, missing icons, random offsets and a second manager.
 */
#include "game/hud/FloatingMessageManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/FloatingMessage.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float STEP = 0.02f;
const glm::vec4 WHITE(1.0f);

class FloatingMessageTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Scene& scene = engine.GetScene();
        auto& canvas = engine::RectTransform::Create(scene, "Messages");
        canvas.Object().AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
        manager = &scene.CreateObject("FloatingMessageManager").AddComponent<FloatingMessageManager>();
        manager->canvasTransform = &canvas.GetTransform();
        // Gem stays last in this list, because one test removes its entry with pop_back.
        manager->messageIcons = {{MessageIconType::Coin, "icon_coin"}, {MessageIconType::Gem, "icon_gem"}};
        manager->messagePrefab = {"Message", [](engine::GameObject& root) -> FloatingMessage& {
                                      root.AddComponent<engine::RectTransform>();
                                      auto& message = root.AddComponent<FloatingMessage>();
                                      message.textComponent = &root.AddComponent<engine::Text>();
                                      // The icon sits on a child object, so it can be switched off
                                      // while the text on the root still shows.
                                      message.iconImage =
                                          &engine::RectTransform::Create(root.GetEngine().GetScene(), "Icon",
                                                                         &root.GetTransform())
                                               .Object()
                                               .AddComponent<engine::Image>();
                                      return message;
                                  }};
    }
    // The static Instance would otherwise point to a manager destroyed along with this test's
    // engine.
    void TearDown() override { FloatingMessageManager::Instance = nullptr; }

    /// The newest message on show (an ended one is hidden, to be shown again).
    FloatingMessage* Latest() {
        // Relies on the search skipping hidden objects and listing the others in the order they
        // were shown, so the last one is the newest.
        auto messages = engine.GetScene().FindObjectsOfType<FloatingMessage>();
        return messages.empty() ? nullptr : messages.back();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(STEP);
    }

    engine::Engine engine;
    FloatingMessageManager* manager = nullptr;
};

} // namespace

TEST_F(FloatingMessageTest, RisesStaysOpaqueThenFadesAndDisappears) {
    manager->ShowMessage("+15", {1.0f, 2.0f, 3.0f}, {1.0f, 0.5f, 0.0f, 1.0f}, MessageIconType::Coin, 0.7f,
                         false);
    FloatingMessage* message = Latest();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textComponent->GetText(), "+15");
    EXPECT_EQ(message->iconImage->Sprite(), "icon_coin");
    EXPECT_TRUE(message->iconImage->Object().ActiveSelf());
    EXPECT_EQ(message->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));

    Frames(10); // 0.2 s
    // Of the 0.7 s of life 0.5 s is left, which is just where the fade begins.
    EXPECT_EQ(message->textComponent->Color().w, 1.0f);
    Frames(15); // 0.5 s in all: 0.2 s of life left
    // Opacity is the time left divided by 0.5 s, capped at 1: here 0.2 / 0.5 = 0.4. Only alpha
    // changes, so the red checked next keeps its value.
    EXPECT_NEAR(message->textComponent->Color().w, 0.4f, 1e-3f);
    EXPECT_EQ(message->textComponent->Color().x, 1.0f);
    EXPECT_NEAR(message->iconImage->Color().w, 0.4f, 1e-3f);
    EXPECT_NEAR(message->GetTransform().Position().y, 2.5f, 1e-3f);
    Frames(11); // a frame to spare for the sum of 35 steps of 0.02 s in floats
    EXPECT_EQ(Latest(), nullptr);
}

TEST_F(FloatingMessageTest, OutOfTheCamerasSightItWaitsAndComesIntoSightRisenAndFadedAsItWouldBe) {
    auto& camera = engine.GetScene().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.isMain = true; // at the origin, looking along +Z
    manager->ShowMessage("9", {0.0f, 1.0f, 20.0f}, WHITE, MessageIconType::None, 0.7f, false);
    FloatingMessage* seen = Latest();
    // Behind the camera, which looks along +Z, so this message is out of sight from the start.
    manager->ShowMessage("8", {0.0f, 1.0f, -50.0f}, WHITE, MessageIconType::None, 0.7f, false);
    FloatingMessage* unseen = Latest();
    ASSERT_NE(seen, unseen);

    Frames(25); // 0.5 s: fading
    EXPECT_NEAR(seen->GetTransform().Position().y, 1.5f, 1e-3f);
    EXPECT_NEAR(seen->textComponent->Color().w, 0.4f, 1e-3f);
    // Neither position nor colour is updated out of sight; only the remaining life counts down.
    EXPECT_EQ(unseen->GetTransform().Position().y, 1.0f);
    EXPECT_EQ(unseen->textComponent->Color().w, 1.0f);
    EXPECT_NEAR(unseen->TimeLeft(), 0.2f, 1e-3f) << "its life runs on out of sight";

    camera.GetTransform().SetRotation(engine::Transform::LookRotation(glm::vec3(0.0f, 0.0f, -1.0f)));
    Frames(1);
    // After 26 frames, 0.52 s, the message is placed where its age puts it: y is 1 + 0.52 and
    // alpha is 0.18 / 0.5 = 0.36. Resuming from the values it was left with would give about 1.02
    // and an opaque text instead.
    EXPECT_NEAR(unseen->GetTransform().Position().y, 1.52f, 1e-3f);
    EXPECT_NEAR(unseen->textComponent->Color().w, 0.36f, 1e-3f);
    // This makes 36 frames, or 0.72 s, just past the life of 0.7 s. The first message has been out
    // of sight since the camera turned and must still end.
    Frames(10);
    EXPECT_EQ(Latest(), nullptr) << "both end on time";
}

TEST_F(FloatingMessageTest, AMessageShownAgainAfterItsEndBehavesAsAFreshOne) {
    FloatingMessage* first =
        manager->ShowMessage("+15", {1.0f, 2.0f, 3.0f}, {1.0f, 0.5f, 0.0f, 1.0f}, MessageIconType::Coin, 0.3f, false);
    ASSERT_NE(first, nullptr);
    Frames(20); // past its life: faded out, its icon too
    ASSERT_TRUE(first->Ended());
    EXPECT_EQ(Latest(), nullptr) << "an ended message is no longer shown";
    // The id is saved now because the same object gets a new one when it is shown again.
    const uint64_t endedId = first->Object().Id();

    FloatingMessage* again = manager->ShowMessage("9", {0.0f, 1.0f, 4.0f}, WHITE, MessageIconType::Gem, 0.7f, false);
    // The only ended message has just been taken, so this call has to create a new one to compare
    // with.
    FloatingMessage* fresh = manager->ShowMessage("8", {5.0f, 1.0f, 4.0f}, WHITE, MessageIconType::Gem, 0.7f, false);
    ASSERT_EQ(again, first) << "the ended one is shown again";
    ASSERT_NE(fresh, first);
    EXPECT_GT(again->Object().Id(), endedId);
    EXPECT_LT(again->Object().Id(), fresh->Object().Id()) << "numbered in the order shown, as new ones are";
    EXPECT_EQ(again->textComponent->GetText(), "9");
    EXPECT_EQ(again->iconImage->Sprite(), "icon_gem");
    EXPECT_EQ(again->GetTransform().Position(), glm::vec3(0.0f, 1.0f, 4.0f));
    // Children are drawn in sibling order, so a reused message has to move behind the older ones
    // in the list; the fresh one, shown after it, comes last.
    EXPECT_EQ(again->GetTransform().Parent()->Children().back(), &fresh->GetTransform())
        << "drawn in the order shown";
    // 40 frames are 0.8 s, enough to carry both past their 0.7 s. Exact equality is fair here,
    // since both count down from the same life through the same steps, and any state left from the
    // first showing would break it.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_EQ(again->Ended(), fresh->Ended()) << "frame " << i;
        EXPECT_EQ(again->TimeLeft(), fresh->TimeLeft()) << "frame " << i;
        EXPECT_EQ(again->GetTransform().Position().y, fresh->GetTransform().Position().y) << "frame " << i;
        EXPECT_EQ(again->textComponent->Color(), fresh->textComponent->Color()) << "frame " << i;
        EXPECT_EQ(again->iconImage->Color(), fresh->iconImage->Color()) << "frame " << i;
    }
    EXPECT_TRUE(fresh->Ended()) << "both lived their whole life";
}

TEST_F(FloatingMessageTest, AnEndedMessageDestroyedMeanwhileIsNotShownAgain) {
    FloatingMessage* first = manager->ShowMessage("1", {}, WHITE, MessageIconType::None, 0.1f, false);
    Frames(10);
    ASSERT_TRUE(first->Ended());
    first->Object().Destroy();
    // Destruction takes effect at the end of a frame, so one must run before the next message is
    // asked for. From here on first must not be dereferenced.
    Frames(1);
    FloatingMessage* next = manager->ShowMessage("2", {}, WHITE, MessageIconType::None, 0.7f, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->textComponent->GetText(), "2");
    EXPECT_EQ(Latest(), next);
    Frames(1);
    // A single frame has passed, so 0.68 s must be left; a life carried over from the destroyed
    // message would show up here.
    EXPECT_NEAR(next->TimeLeft(), 0.7f - STEP, 1e-5f);
}

TEST_F(FloatingMessageTest, AShortLifeStartsPartlyTransparent) {
    manager->ShowMessage("3", {}, WHITE, MessageIconType::None, 0.3f, false);
    Frames(1);
    // A life shorter than the 0.5 s fade never reaches full opacity: after one frame alpha is 0.28
    // / 0.5 = 0.56.
    EXPECT_NEAR(Latest()->textComponent->Color().w, (0.3f - STEP) / 0.5f, 1e-4f);
}

TEST_F(FloatingMessageTest, AnIconTypeWithoutAnEntryShowsTextOnly) {
    // Drops the Gem entry, so the lookup finds no match and the message has to switch its icon
    // object off.
    manager->messageIcons.pop_back();
    manager->ShowMessage("+2", {}, WHITE, MessageIconType::Gem, 0.7f, false);
    EXPECT_FALSE(Latest()->iconImage->Object().ActiveSelf());
    EXPECT_EQ(manager->GetMessageIconByType(MessageIconType::Gem).iconSprite, "");
}

TEST_F(FloatingMessageTest, ARandomisedPositionMovesAlongTheDiagonal) {
    for (int i = 0; i < 5; ++i) {
        manager->ShowMessage("7", {1.0f, 1.0f, 4.0f}, WHITE, MessageIconType::None, 0.7f, true);
        const glm::vec3 p = Latest()->GetTransform().Position();
        // One random offset is added to both x and y, so from equal start values they stay equal,
        // while z is left alone. No frame runs in between, so rising cannot disturb y.
        EXPECT_FLOAT_EQ(p.x, p.y);
        EXPECT_LE(std::abs(p.x - 1.0f), 0.5f);
        EXPECT_EQ(p.z, 4.0f);
    }
}

TEST_F(FloatingMessageTest, ASecondManagerRemovesItself) {
    EXPECT_EQ(FloatingMessageManager::Instance, manager);
    engine::GameObject& second = engine.GetScene().CreateObject("Second");
    second.AddComponent<FloatingMessageManager>();
    // The second manager's object is gone only once a frame has ended, and the first must remain
    // the Instance.
    Frames(1);
    EXPECT_EQ(engine.GetScene().Find("Second"), nullptr);
    EXPECT_EQ(FloatingMessageManager::Instance, manager);
}
