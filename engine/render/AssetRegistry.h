#pragma once
// Texture and sprite ids by name. TODO: filled by the front-end.

namespace engine {

class AssetRegistry {
public:
    AssetRegistry() = default;
};

} // namespace engine
