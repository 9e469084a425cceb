#pragma once
// What the whole-game benchmarks share: the shipped content, loaded once per process, and a
// publisher SDK sink that keeps nothing.
#include "content/GameContent.h"
#include "game/core/LineSink.h"

#include <stdexcept>
#include <string_view>

namespace bench {

struct NoEvents : game::LineSink {
    void AppendLine(std::string_view) override {}
};

inline const content::GameContent& ShippedContent() {
    static const content::GameContent loaded = [] {
        content::ContentLoadResult result = content::LoadGameContent(content::DefaultContentDir());
        if (!result.Ok()) throw std::runtime_error(result.error->ToString());
        return std::move(*result.content);
    }();
    return loaded;
}

} // namespace bench
