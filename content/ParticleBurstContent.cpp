/*
 * Reads one particle burst from a JSON object over a record the caller passes in, so members the
 * object leaves out keep the caller's values. Numbers are held to their ranges, while colours and
 * the additive flag get checks of their own. The reader is finished last, when all known members
 * have been taken, so a misspelt one is rejected.
 */
#include "content/ParticleBurstContent.h"

#include <fmt/format.h>

namespace content {

namespace {

// All four channels must be given: an array of three fails rather than keeping the old alpha.
void ReadColor(ObjectReader& reader, const std::string& key, glm::vec4& color) {
    const nlohmann::json* member = reader.Get(key);
    if (!member) return;
    const std::string path = reader.PathOf(key);
    if (!member->is_array() || member->size() != 4)
        reader.Fail(path, "expected an array of 4 numbers from 0 to 1");
    for (int i = 0; i < 4; ++i) {
        const nlohmann::json& c = (*member)[static_cast<size_t>(i)];
        if (!c.is_number() || c.get<double>() < 0.0 || c.get<double>() > 1.0)
            reader.Fail(fmt::format("{}[{}]", path, i), "expected a number from 0 to 1");
        color[i] = c.get<float>();
    }
}

} // namespace

ParticleBurstConfig ReadParticleBurst(ObjectReader reader, ParticleBurstConfig burst) {
    burst.count = reader.Int("count", burst.count, 0, 500);
    burst.speed = reader.Float("speed", burst.speed, 0.0f, 100.0f);          // world units per second
    // Count, speed and size may be 0, but a lifetime may not.
    burst.lifetime = reader.Float("lifetime", burst.lifetime, 0.01f, 10.0f); // seconds
    burst.size = reader.Float("size", burst.size, 0.0f, 10.0f);              // world units
    burst.spreadAngle = reader.Float("spreadAngle", burst.spreadAngle, 0.0f, 180.0f); // degrees
    burst.gravity = reader.Float("gravity", burst.gravity, -5.0f, 5.0f);              // × the world's
    ReadColor(reader, "color", burst.color);
    ReadColor(reader, "endColor", burst.endColor);
    if (const nlohmann::json* additive = reader.Get("additive")) {
        if (!additive->is_boolean())
            reader.Fail(reader.PathOf("additive"),
                        "expected true or false, found " + JsonKindName(*additive));
        burst.additive = additive->get<bool>();
    }
    reader.Finish();
    return burst;
}

} // namespace content
