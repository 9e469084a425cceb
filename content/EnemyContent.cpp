// Reads enemies.json: the spawn band and one model per enemy kind's model name.
#include "content/EnemyContent.h"

#include "content/JsonReader.h"
#include "content/ParticleBurstContent.h"

#include <fmt/format.h>

namespace content {

namespace {

constexpr float MAX_SIZE = 20.0f; // world units; far above any model

/// An array of `size` numbers, each in [minValue, maxValue].
template <int N>
glm::vec<N, float> ReadNumbers(const ObjectReader& owner, const nlohmann::json& value,
                               const std::string& path, float minValue, float maxValue) {
    // The code below indexes and converts without further checks, so it relies on Fail not
    // returning.
    if (!value.is_array() || value.size() != N)
        owner.Fail(path, fmt::format("expected an array of {} numbers, found {}", N, JsonKindName(value)));
    glm::vec<N, float> v{0.0f};
    for (int i = 0; i < N; ++i) {
        const std::string element = fmt::format("{}[{}]", path, i);
        if (!value[i].is_number()) owner.Fail(element, "expected a number, found " + JsonKindName(value[i]));
        const double number = value[i].get<double>();
        // The range is tested on the double, before narrowing, so a number slightly above the
        // limit cannot round down to it and pass. Both ends are allowed.
        if (number < minValue || number > maxValue)
            owner.Fail(element,
                       fmt::format("must be within {} and {}, found {}", minValue, maxValue, number));
        v[i] = static_cast<float>(number);
    }
    return v;
}

// A missing key leaves size as the caller set it, which is how the defaults in the config structs
// survive. The lower limit of 0.01 rules out zero and negative extents.
void ReadSize(ObjectReader& reader, const std::string& key, glm::vec3& size) {
    if (const nlohmann::json* value = reader.Get(key))
        size = ReadNumbers<3>(reader, *value, reader.PathOf(key), 0.01f, MAX_SIZE); // world units
}

// Missing keys keep the default here too. A colour needs all four numbers, alpha included; three
// are refused.
void ReadColor(ObjectReader& reader, const std::string& key, glm::vec4& color) {
    if (const nlohmann::json* value = reader.Get(key))
        color = ReadNumbers<4>(reader, *value, reader.PathOf(key), 0.0f, 1.0f); // r, g, b, a
}

// Each field is passed in as its own fallback, so the defaults live in EnemyBodyConfig and not
// here. The reader is taken by value and finished here, so a new key has to be read above Finish.
EnemyBodyConfig ReadBody(ObjectReader reader) {
    EnemyBodyConfig body;
    ReadSize(reader, "torso", body.torso);
    ReadSize(reader, "head", body.head);
    ReadSize(reader, "arm", body.arm);
    ReadSize(reader, "leg", body.leg);
    body.legSpread = reader.Float("legSpread", body.legSpread, 0.0f, 1.0f); // share of the torso's width
    ReadColor(reader, "skinColor", body.skinColor);
    ReadColor(reader, "clothColor", body.clothColor);
    ReadColor(reader, "legColor", body.legColor);
    body.walkSwingDegrees = reader.Float("walkSwingDegrees", body.walkSwingDegrees, 0.0f, 90.0f);
    body.walkCyclesPerSecond = reader.Float("walkCyclesPerSecond", body.walkCyclesPerSecond, 0.0f, 10.0f);
    body.lungeDegrees = reader.Float("lungeDegrees", body.lungeDegrees, 0.0f, 90.0f);
    reader.Finish();
    return body;
}

// Reads one entry of "models", using the struct's values as fallbacks as ReadBody does.
// Single-field limits are checked as each value is read; the one rule that spans two fields
// follows once both are known.
EnemyModelConfig ReadModel(ObjectReader reader) {
    EnemyModelConfig model;
    model.name = reader.String("name", model.name);
    // The name is the key by which worlds refer to a model, so an empty one could not serve as a
    // reference.
    if (model.name.empty()) reader.Fail(reader.PathOf("name"), "a model needs a name");
    model.speed = reader.Float("speed", model.speed, 0.0f, 50.0f);                 // world units per second
    model.damage = reader.Float("damage", model.damage, 0.0f, 1e6f);               // per attack
    model.attackRate = reader.Float("attackRate", model.attackRate, 0.01f, 20.0f); // attacks per second
    model.expReward = reader.Int("expReward", model.expReward, 0, 1000000);
    model.hp = reader.Float("hp", model.hp, 0.01f, 1e9f);
    model.detectionRadius =
        reader.Float("detectionRadius", model.detectionRadius, 0.0f, 500.0f);           // world units
    model.attackRadius = reader.Float("attackRadius", model.attackRadius, 0.0f, 50.0f); // world units
    model.blockDetectionDistance =
        reader.Float("blockDetectionDistance", model.blockDetectionDistance, 0.0f, 50.0f); // world units
    model.scale = reader.Float("scale", model.scale, 0.05f, 20.0f);
    model.attackLength = reader.Float("attackLength", model.attackLength, 0.05f, 10.0f);   // seconds
    model.attackHitTime = reader.Float("attackHitTime", model.attackHitTime, 0.0f, 10.0f); // seconds
    // Equality is allowed: with a length of 1.0 s a blow at 1.0 passes and one at 1.2 fails. The
    // test also covers fallback values, so a file that only shortens attackLength can fail on the
    // default attackHitTime.
    if (model.attackHitTime > model.attackLength)
        reader.Fail(reader.PathOf("attackHitTime"),
                    fmt::format("the blow must land within the attack clip of {} s, found {}",
                                model.attackLength, model.attackHitTime));
    model.blinkIntensity = reader.Float("blinkIntensity", model.blinkIntensity, 0.0f, 50.0f);
    model.blinkDuration = reader.Float("blinkDuration", model.blinkDuration, 0.01f, 5.0f); // seconds
    // Checked by hand so that a number or a string such as "true" is refused with its path instead
    // of being converted.
    if (const nlohmann::json* bar = reader.Get("healthBar")) {
        if (!bar->is_boolean())
            reader.Fail(reader.PathOf("healthBar"), "expected a boolean, found " + JsonKindName(*bar));
        model.healthBar = bar->get<bool>();
    }
    model.healthBarGap = reader.Float("healthBarGap", model.healthBarGap, 0.0f, 5.0f); // model units
    model.body = ReadBody(reader.Object("body"));
    // The two bursts are read only when present; otherwise the model keeps the struct's initial
    // value. The body above is read without such a test.
    if (reader.Has("deathEffect")) model.deathEffect = ReadParticleBurst(reader.Object("deathEffect"));
    if (reader.Has("destroyParticles"))
        model.destroyParticles = ReadParticleBurst(reader.Object("destroyParticles"));
    reader.Finish();
    return model;
}

} // namespace

// Fields are read straight into a default-constructed result, so its initial values act as
// fallbacks. Models are appended in file order, each through its own reader, which carries the
// element's path for error messages.
EnemiesContent ReadEnemies(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    EnemiesContent enemies;
    enemies.spawnXRange = reader.Float("spawnXRange", enemies.spawnXRange, 0.0f, 100.0f);       // world units
    enemies.spawnOffsetZ = reader.Float("spawnOffsetZ", enemies.spawnOffsetZ, -100.0f, 100.0f); // world units
    reader.Array(
        "models",
        [&](const nlohmann::json& value, const std::string& path) {
            EnemyModelConfig model = ReadModel(ObjectReader(value, file, path));
            // The lookup has to come before push_back, or the model would find itself. With two
            // models of the same name, the second is the one reported.
            if (enemies.FindModel(model.name))
                FailAt(file, path + ".name", fmt::format("a second model named \"{}\"", model.name));
            enemies.models.push_back(std::move(model));
        },
        "there are no enemy models: every world's enemies need one");
    reader.Finish();
    return enemies;
}

// Needs both files already read. It returns quietly when every reference resolves, and an empty
// list of worlds passes.
void CheckEnemyReferences(const std::vector<WorldConfig>& worlds, const EnemiesContent& enemies,
                          const std::string& worldsFile) {
    // The kinds themselves (each once, and every one a stage names) are checked with the
    // worlds; here only what needs enemies.json: every kind's model.
    for (size_t w = 0; w < worlds.size(); ++w) {
        const std::vector<EnemyPreset>& kinds = worlds[w].enemies.enemies;
        // The error names the worlds file, where the unresolved name is written. Indices count
        // from zero: the first kind of the second world is $.worlds[1].enemies[0].model.
        for (size_t k = 0; k < kinds.size(); ++k)
            if (!enemies.FindModel(kinds[k].model))
                FailAt(worldsFile, fmt::format("$.worlds[{}].enemies[{}].model", w, k),
                       fmt::format("no enemy model named \"{}\" in enemies.json", kinds[k].model));
    }
}

} // namespace content
