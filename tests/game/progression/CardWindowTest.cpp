/*
 * Checks the card window from an offer to a choice, then the value text and the star bar on their
 * own. The fixture builds a hidden window with three wired slots, Show hands it cards together
 * with a callback that stores the chosen title, and Tap or a number key makes the choice. Time
 * passes only through engine.Frame, so a test has to run enough frames before a tap counts. The
 * two parameterized suites need no window: one calls the static ValueText, the other sets a bare
 * StarBar.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/StarBar.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradesWindow.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

constexpr float STEP = 1.0f / 60.0f;

/// The card window with three slots, each with its frame, texts, icon, tag and three stars.
class CardWindow : public testing::Test {
  protected:
    CardWindow() {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        engine::Scene::BuildScope build(scene);
        engine::GameObject& root = scene.CreateObject("Window");
        window = &root.AddComponent<UpgradesWindow>();
        window->backgroundImage =
            &scene.CreateObject("Background", &root.GetTransform()).AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& slot = scene.CreateObject("Card" + std::to_string(i), &root.GetTransform());
            auto& button = slot.AddComponent<UpgradeButton>();
            // Parents each part to the slot of this pass. It holds the slot by reference, so it
            // must not be kept beyond the loop body.
            auto child = [&](const char* name) -> engine::GameObject& {
                return scene.CreateObject(name, &slot.GetTransform());
            };
            button.upgradeHolder = &slot.AddComponent<engine::Image>();
            button.button = &slot.AddComponent<engine::Button>();
            button.coverImage = &child("Cover").AddComponent<engine::Image>();
            button.titleText = &child("Title").AddComponent<engine::Text>();
            button.valueText = &child("Value").AddComponent<engine::Text>();
            button.iconImage = &child("Icon").AddComponent<engine::Image>();
            button.newTag = &child("New");
            engine::GameObject& stars = child("Stars");
            button.starBar = &stars.AddComponent<StarBar>();
            // The order of these pushes is the order in which the stars fill, so stars[0] is the
            // first to change its sprite.
            for (int s = 0; s < 3; ++s)
                button.starBar->stars.push_back(
                    &scene.CreateObject("Star", &stars.GetTransform()).AddComponent<engine::Image>());
            // The index is the number of times a star has been filled: star_0 is the empty look,
            // star_1 the look after the first group of three, and so on.
            button.starBar->starTiers = {"star_0", "star_1", "star_2", "star_3"};
            button.rarityHolderSprites = {"frame_0", "frame_1", "frame_2", "frame_3", "frame_4"};
            window->upgradeButtons.push_back(&button);
        }
        // The window starts hidden, so a later IsShown proves that Setup itself brought it up.
        root.SetActive(false);
    }

    // The title serves as the card's identity in the chosen list. With these values an Epic card,
    // two rarity steps above Common, comes to 0.1 + 2 * 0.05 = 0.2.
    static std::shared_ptr<WeaponUpgrade> Card(const std::string& title,
                                               UpgradeType type = UpgradeType::Damage) {
        auto card = std::make_shared<WeaponUpgrade>();
        card->title = title;
        card->upgradeType = type;
        card->initialValue = 0.1f;
        card->stepValue = 0.05f;
        return card;
    }
    // The callback appends instead of overwriting, so a choice reported twice, or by a card of an
    // earlier offer, shows up as an extra entry.
    void Show(std::vector<std::shared_ptr<Upgrade>> cards) {
        window->Setup(cards, [this](const std::shared_ptr<Upgrade>& card) { chosen.push_back(card->title); });
    }
    // Adding a half rounds to the nearest frame count: 0.2 s gives 12 frames, where plain
    // truncation could lose one to float error.
    void RealSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / STEP + 0.5f); ++i)
            engine.Frame(STEP);
    }
    // Clicks the button component directly, without a pointer position. Whether the click counts
    // is left to the window.
    void Tap(int slot) { window->upgradeButtons[static_cast<size_t>(slot)]->button->Click(); }

    engine::Engine engine;
    UpgradesWindow* window = nullptr;
    std::vector<std::string> chosen;
};

} // namespace

TEST_F(CardWindow, TwoCardsInThreeSlotsHideTheThirdAndEachReportsItsOwnCard) {
    engine.GetTime().SetTimeScale(0.0f); // the run is paused behind the window
    Show({Card("A"), Card("B")});
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->upgradeButtons[2]->Object().ActiveSelf());
    // Half a second is 30 frames, long enough for the fade and the growth to end and for taps to
    // be accepted.
    RealSeconds(0.5f);
    EXPECT_NEAR(window->backgroundImage->Color().w, UpgradesWindow::BACKGROUND_ALPHA, 1e-3f);
    EXPECT_NEAR(window->upgradeButtons[0]->GetTransform().LocalScale().x, 1.0f, 1e-3f)
        << "grown in real time";
    // Tapping in reverse order tells the slots apart: callbacks that all reported one card, or the
    // cards in offer order, could not give B, A.
    Tap(1);
    Tap(0);
    EXPECT_EQ(chosen, (std::vector<std::string>{"B", "A"}));
}

TEST_F(CardWindow, ASlotReusedByTheNextOfferReportsOnlyTheNewCardOncePerTap) {
    Show({Card("Old")});
    // The second Setup runs with the first offer still showing. A listener left over from it would
    // make the tap below report Old as well.
    Show({Card("New")});
    RealSeconds(0.5f);
    Tap(0);
    EXPECT_EQ(chosen, (std::vector<std::string>{"New"}));
}

TEST_F(CardWindow, ATapInTheFirstFourTenthsOfASecondIsIgnoredAndTheKeysChooseAtOnce) {
    engine.GetTime().SetTimeScale(0.0f);
    Show({Card("A"), Card("B"), Card("C")});
    RealSeconds(0.2f);
    Tap(0);
    EXPECT_TRUE(chosen.empty()) << "a tap meant for the field";
    // Only 0.2 s have passed, so the key is taken inside the span in which the tap was refused.
    // Num3 stands for the third slot, hence C.
    engine.GetInput().PressKey(engine::Key::Num3);
    engine.Frame(STEP);
    engine.GetInput().ReleaseKey(engine::Key::Num3);
    EXPECT_EQ(chosen, (std::vector<std::string>{"C"}));
    // 12 frames, the key's frame and 15 more make 28, about 0.47 s since Show, which is past the
    // 0.4 s limit.
    RealSeconds(0.25f);
    Tap(0);
    EXPECT_EQ(chosen, (std::vector<std::string>{"C", "A"}));
}

TEST_F(CardWindow, ACardShowsItsFrameByRarityItsStarsAndNoIconWhenItHasNone) {
    auto card = Card("Crossbow");
    card->rarity = UpgradeRarity::Epic;
    card->stars = 4;
    card->isNew = true;
    Show({card});
    // One reference serves both offers, since the window refills the same slot objects.
    const UpgradeButton& slot = *window->upgradeButtons[0];
    EXPECT_EQ(slot.upgradeHolder->Sprite(), "frame_2");
    EXPECT_EQ(slot.titleText->GetText(), "Crossbow");
    EXPECT_EQ(slot.valueText->GetText(), "Damage +20%");
    EXPECT_FALSE(slot.iconImage->Object().ActiveSelf());
    EXPECT_TRUE(slot.newTag->ActiveSelf());
    // Four stars are one full group of three plus one: all three reach star_1, then the first
    // moves on to star_2.
    EXPECT_EQ(slot.starBar->stars[0]->Sprite(), "star_2");
    EXPECT_EQ(slot.starBar->stars[1]->Sprite(), "star_1");
    // Changing the same card and showing it again checks both switches the other way: the icon
    // comes back and the tag goes away.
    card->upgradeIcon = "weapon_crossbow";
    card->isNew = false;
    Show({card});
    EXPECT_TRUE(slot.iconImage->Object().ActiveSelf());
    EXPECT_EQ(slot.iconImage->Sprite(), "weapon_crossbow");
    EXPECT_FALSE(slot.newTag->ActiveSelf());
}

struct ValueCase {
    const char* name;
    UpgradeType type;
    float initialValue;
    float stepValue;
    UpgradeRarity rarity;
    const char* text;
};

class CardValueText : public testing::TestWithParam<ValueCase> {};

TEST_P(CardValueText, ReadsAsTheGainInPercent) {
    const ValueCase& c = GetParam();
    WeaponUpgrade card;
    card.upgradeType = c.type;
    card.initialValue = c.initialValue;
    card.stepValue = c.stepValue;
    card.rarity = c.rarity;
    // Set for every case, so a stat card must ignore the description and only the tier card may
    // show it.
    card.description = "Two bolts per shot";
    EXPECT_EQ(UpgradeButton::ValueText(card), c.text);
}

// The Epic case is 0.1 + 2 * 0.05 = 0.2, shown as 20. A whole percentage has no decimals, while
// 0.125 keeps its half as 12.5.
INSTANTIATE_TEST_SUITE_P(Cards, CardValueText,
                         testing::Values(ValueCase{"EpicDamage", UpgradeType::Damage, 0.1f, 0.05f,
                                                   UpgradeRarity::Epic, "Damage +20%"},
                                         ValueCase{"CommonFireRate", UpgradeType::FireSpeed, 0.15f, 0.0f,
                                                   UpgradeRarity::Common, "Fire Rate +15%"},
                                         ValueCase{"HalfPercentRange", UpgradeType::AttackDistance, 0.125f,
                                                   0.0f, UpgradeRarity::Common, "Attack Range +12.5%"},
                                         ValueCase{"TierShowsItsText", UpgradeType::TurretTier, 0.0f, 0.0f,
                                                   UpgradeRarity::TierUpgrade, "Two bolts per shot"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StarCase {
    const char* name;
    int count;
    std::vector<std::string> sprites;
};

class StarBarLooks : public testing::TestWithParam<StarCase> {};

TEST_P(StarBarLooks, FillOneByOneAndMoveOnPerGroupOfThree) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    auto& bar = scene.CreateObject("Stars").AddComponent<StarBar>();
    for (int i = 0; i < 3; ++i)
        bar.stars.push_back(&scene.CreateObject("Star").AddComponent<engine::Image>());
    bar.starTiers = {"star_0", "star_1", "star_2", "star_3"};
    bar.Set(GetParam().count);
    std::vector<std::string> sprites;
    for (const engine::Image* star : bar.stars)
        sprites.push_back(star->Sprite());
    EXPECT_EQ(sprites, GetParam().sprites);
}

// Star i shows tier count / 3, plus one if i is below count % 3. For 4 that is 1 with remainder 1,
// so star_2, star_1, star_1; for 6 it is 2 with no remainder.
INSTANTIATE_TEST_SUITE_P(Counts, StarBarLooks,
                         testing::Values(StarCase{"None", 0, {"star_0", "star_0", "star_0"}},
                                         StarCase{"One", 1, {"star_1", "star_0", "star_0"}},
                                         StarCase{"Three", 3, {"star_1", "star_1", "star_1"}},
                                         StarCase{"Four", 4, {"star_2", "star_1", "star_1"}},
                                         StarCase{"Six", 6, {"star_2", "star_2", "star_2"}}),
                         [](const auto& info) { return std::string(info.param.name); });
