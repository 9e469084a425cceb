/*
 * Checks that a slider turns a pointer's place along its track into a value from 0 to 1, and that
 * its fill, handle and change event agree with that value. The fixture builds a slider without a
 * canvas, and its tests call the slider directly. The last test puts one on a scaled canvas and
 * sends the pointer through the engine's input, frame by frame.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A 400-unit track centred at (500, 100); outside a canvas, world units are screen pixels.
class SliderTest : public testing::Test {
  protected:
    SliderTest() {
        auto& rect = RectTransform::Create(engine.GetScene(), "Slider");
        rect.SetSizeDelta({400.0f, 40.0f});
        rect.GetTransform().SetPosition({500.0f, 100.0f, 0.0f});
        slider = &rect.Object().AddComponent<Slider>();
        slider->fillImage =
            &RectTransform::Create(engine.GetScene(), "Fill", rect).Object().AddComponent<Image>();
        slider->handle = &RectTransform::Create(engine.GetScene(), "Handle", rect);
        // Keeps the raised values in order, so a test can tell a missing event from an extra one.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }

    engine::Engine engine;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

struct PointerCase {
    const char* name;
    float screenX;
    float value;
};

// Adds a parameter to the plain fixture, so both share the same track, which runs from x 300 to
// 700.
class SliderPointer : public SliderTest, public testing::WithParamInterface<PointerCase> {};

} // namespace

TEST_P(SliderPointer, APressSetsTheValueFromWhereItLandsAlongTheTrack) {
    // The slider starts out at 1, the very value two of the cases expect. Starting from 0.5 makes
    // every case a real move.
    slider->SetValueWithoutNotify(0.5f);
    PointerEventData data;
    data.position = {GetParam().screenX, 100.0f};
    slider->OnPointerDown(data);
    EXPECT_FLOAT_EQ(slider->Value(), GetParam().value);
    EXPECT_FLOAT_EQ(slider->fillImage->FillAmount(), GetParam().value);
    // The handle follows the clamped value and not the pointer: a press at 900 leaves it at 700.
    EXPECT_FLOAT_EQ(slider->handle->GetTransform().Position().x, 300.0f + 400.0f * GetParam().value);
}

// A press at 400 is (400 - 300) / 400 = 0.25 along the track; 100 would give -0.5 and is held at
// 0.
INSTANTIATE_TEST_SUITE_P(Track, SliderPointer,
                         testing::Values(PointerCase{"LeftEnd", 300.0f, 0.0f},
                                         PointerCase{"Quarter", 400.0f, 0.25f},
                                         PointerCase{"RightEnd", 700.0f, 1.0f},
                                         PointerCase{"PastTheLeftEnd", 100.0f, 0.0f},
                                         PointerCase{"PastTheRightEnd", 900.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting 1 again raises nothing, 7 is raised as 1 and not-a-number as 0. The quiet setter stores
// 0.6 without an entry in the list.
TEST_F(SliderTest, RaisesOnlyRealChangesWithTheClampedValue) {
    slider->SetValue(1.0f); // the value it has
    slider->SetValue(0.3f);
    slider->SetValue(7.0f);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetValueWithoutNotify(0.6f);
    EXPECT_EQ(changes, (std::vector<float>{0.3f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
}

TEST(SliderOnACanvas, FollowsAPressAndADragOfThePointerPastItsEnd) {
    engine::Engine engine;
    engine.GetInput().SetScreenSize({800.0f, 600.0f});
    RectTransform& canvas = uitest::MakeCanvas(engine);
    RectTransform& track = uitest::MakeBox(engine, canvas, "Slider", {0.0f, 0.0f}, {400.0f, 40.0f});
    Slider& slider = track.Object().AddComponent<Slider>();
    engine.Frame(uitest::FRAME);
    // Points along the track in its own units (from -200 to 200), wherever the canvas puts it.
    const auto at = [&](float x) { return *track.LocalToScreenPoint({x, 0.0f}); };
    // 100 units left of the centre is (-100 + 200) / 400 = 0.25.
    engine.GetInput().PressPointer(at(-100.0f));
    engine.Frame(uitest::FRAME);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    // The first press has to end, with a frame to notice it, before the drag can start as a new
    // one.
    engine.GetInput().ReleasePointer(at(-100.0f));
    engine.Frame(uitest::FRAME);
    // Ends 150 units past the right end and 30 pixels off the track's line, which is outside its
    // 40-unit height. The slider must go on following a drag it has already started.
    uitest::DragTo(engine, at(50.0f), at(350.0f) + glm::vec2(0.0f, 30.0f));
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}
