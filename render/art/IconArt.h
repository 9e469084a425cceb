#pragma once
// Sprites of the interface. Icons are 32×32 pixel art with a dark outline (scale them with
// ScaledNearest before they go into a filtered atlas); frames, buttons and panels are smooth
// shapes; buttons and panels carry their own colours (white labels read on them) and an
// image's colour tints them further.
#include "render/art/Image.h"

#include <array>
#include <string_view>

namespace render {

class IconArt {
  public:
    static constexpr int ICON = 32;
    static constexpr int DRILL_LEVELS = 15;
    static constexpr int RARITY_COUNT = 5; ///< common, rare, epic, legendary, tier upgrade
    static constexpr int STAR_LOOKS = 6;   ///< entry 0 is the empty star
    /// Weapon kinds with an icon, in the order of the game's weapon kinds (turrets first).
    static constexpr std::array<std::string_view, 7> WEAPONS = {"crossbow", "flamer", "plasma", "minigun",
                                                                "missile",  "drone",  "saw"};

    static Image Coin();
    static Image Gem();
    /// An unknown weapon name gets a question-mark plate.
    static Image Weapon(std::string_view weapon);
    /// A drill bit whose metal and size grow with the level (clamped to the known levels).
    static Image Drill(int level);
    /// A padlock, for cells that take nothing.
    static Image Lock();
    /// A bin with a lid, for the cell that destroys what is dropped on it.
    static Image Trash();
    /// A wagon on wheels with a plus: the shop's new wagon.
    static Image ShopWagon();
    /// A wagon under a rising arrow: the shop's wagon tier.
    static Image ShopTier();
    /// Card frame of a rarity: a rounded card with a coloured border and a lighter face.
    static Image RarityFrame(int rarity);
    static Image StarLook(int look);
    /// A green rounded button with an outline, a darker lower lip and a drop shadow; sliced by
    /// BUTTON_SLICE.
    static Image Button();
    /// A dark rounded panel with a border, a bevel and a drop shadow; sliced by PANEL_SLICE.
    static Image Panel();
    /// The title's riveted iron plate with a rust rim; sliced by PANEL_SLICE.
    static Image Banner();
    static Image Circle();
    /// The inverse of Circle: opaque round a clear disc (the corners of a round hole).
    static Image Hole();
    /// White rays from the centre fading to the rim, for behind a reward.
    static Image Rays();
    /// A gloved hand pointing up, its fingertip near the upper left corner.
    static Image Pointer();
    /// A green tick in a white ring: the mark of a world passed.
    static Image Check();
    /// A cog wheel for the settings.
    static Image Gear();
    /// A white triangle pointing down: the lucky wheel's pointer.
    static Image WheelPointer();
    /// Worlds with a preview picture on the map: map_<name>.
    static constexpr std::array<std::string_view, 5> MAPS = {"quarry", "deep_mines", "diamond_core", "ember_rift",
                                                               "frozen_abyss"};
    /// A grey sky over far hills with rounded corners, tinted per world under its ground and blocks.
    static Image MapSky();
    /// Blocky clouds on clear, a 16-texel tile that repeats across, to drift over a world's sky.
    static Image Clouds();
    /// A small landscape of the world: sky, ground and a row of its blocks (clamped index).
    static Image MapPreview(int world);
    /// The corner size, in pixels, that stays unstretched when a button or a panel is
    /// sliced: the corners carry their bevel and shadow.
    static constexpr int BUTTON_SLICE = 30;
    static constexpr int PANEL_SLICE = 32;
};

} // namespace render
