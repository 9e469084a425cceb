#pragma once
// Every picture the game shows, generated once at start: world textures (drawn with nearest
// filtering) and one sprite atlas for the interface. Names are the keys the asset registry
// publishes to the game:
//   textures  <block kind> (stone, coal, …), crack_<0..4>, ground_<name>, wagon_<tier>,
//             <creature>_<variant> (zombie_green, boss_red, …), chest, white, missing
//   sprites   coin, gem, weapon_<kind>, drill_<level>, frame_<rarity>, star_<look>,
//             block_<kind>, map_<world>, lock, trash, shop_wagon, shop_tier, button, panel,
//             circle, hole, check, gear, pointer, wheel_pointer, white, missing
#include "render/art/Image.h"
#include "render/art/SpriteAtlas.h"

#include <string>
#include <vector>

namespace render {

class ArtLibrary {
  public:
    struct NamedImage {
        std::string name;
        Image image;
    };

    /// Paints everything; deterministic.
    static ArtLibrary Generate();

    const std::vector<NamedImage>& Textures() const { return _textures; }
    const Image* FindTexture(const std::string& name) const;
    const SpriteAtlas& Atlas() const { return _atlas; }

  private:
    std::vector<NamedImage> _textures;
    SpriteAtlas _atlas;
};

} // namespace render
