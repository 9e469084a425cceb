#pragma once
// A synthetic battle for the renderer's tests, benchmark and previews, built straight into
// a RenderList without the game: a ground, rows of ore blocks ahead of a three-wagon train,
// enemy capsules on both sides, small projectiles, a particle burst, health bars over some
// enemies, and a coin counter with a progress bar on screen.
#include "render/RenderList.h"

#include <glm/vec2.hpp>

namespace render {

class RenderAssets;

struct DemoCounts {
    int blocks = 100;
    int enemies = 300;
    int projectiles = 200;
    int particles = 60;
    bool text = true; ///< the coin counter label
};

class DemoScene {
  public:
    /// The screen rectangle (pixels, y up) where the coin counter's text goes.
    static UiRect CoinLabelRect(glm::vec2 screen);
    /// Fills the list; time (seconds) moves the projectiles and enemies.
    static void Build(RenderList& out, const RenderAssets& assets, glm::vec2 screen, const DemoCounts& counts,
                      float time);
    /// The battle paused under an offer of three upgrade cards: dimmed backdrop, rarity
    /// frames, weapon pictures, titles, value texts, star bars and new-tags.
    static void Cards(RenderList& out, const RenderAssets& assets, glm::vec2 screen);
    /// The camera behind and above the train, looking down the track.
    static FrameView BattleView(glm::vec2 screen);
};

} // namespace render
