// Reads train.json: wagon tiers and the train's layout.
#include "content/JsonReader.h"
#include "content/TrainContent.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace content {

namespace {

// Each component from minValue to maxValue.
glm::vec3 ReadVec3(const ObjectReader& owner, const nlohmann::json& value, const std::string& path,
                   float minValue, float maxValue) {
    // The size is checked before the loop indexes 0 to 2. Fail has to leave the function by
    // throwing, because nothing here returns after it.
    if (!value.is_array() || value.size() != 3)
        owner.Fail(path, "expected an array of three numbers, found " + JsonKindName(value));
    glm::vec3 v{0.0f};
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) owner.Fail(fmt::format("{}[{}]", path, i), "expected a number");
        const double component = value[i].get<double>();
        // Written as a negated "inside the range" test so that NaN, which fails every comparison,
        // is rejected too. The check runs on the double, before the narrowing to float. With
        // limits -50 and 50, a component of 50 passes and 50.5 fails.
        if (!(component >= minValue && component <= maxValue))
            owner.Fail(fmt::format("{}[{}]", path, i),
                       fmt::format("must be from {} to {}, found {}", minValue, maxValue, component));
        v[i] = static_cast<float>(component);
    }
    return v;
}

} // namespace

TrainConfig ReadTrain(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    TrainConfig train;

    // TrainConfig starts out with one default tier. Without this clear, the tiers of the file
    // would follow it and every tier index would be off by one.
    train.wagons.wagonParams.clear();
    reader.Array(
        "wagonParams",
        [&](const nlohmann::json& value, const std::string& path) {
            ObjectReader tier(value, file, path);
            WagonParams params;
            // hp has to be in the file for each tier, so the default passed below never stands in
            // for a missing value.
            tier.Require("hp");
            params.hp = tier.FloatAbove("hp", params.hp, 0.0f, 1000000.0f);
            params.wagonTexture = tier.String("wagonTexture", params.wagonTexture);
            tier.Finish();
            train.wagons.wagonParams.push_back(params);
        },
        "there are no wagon tiers: the train needs at least one");

    // The key is optional: the default five slots are dropped only once the file brings its own
    // list, so the two never mix.
    if (const nlohmann::json* slots = reader.Get("wagonPositions")) {
        train.wagonPositions.clear();
        if (!slots->is_array())
            reader.Fail(reader.PathOf("wagonPositions"), "expected an array of positions");
        for (size_t i = 0; i < slots->size(); ++i)
            train.wagonPositions.push_back(ReadVec3(
                reader, (*slots)[i], fmt::format("{}[{}]", reader.PathOf("wagonPositions"), i), -50.0f,
                50.0f)); // local positions in world units
        // Five is a minimum; longer lists are accepted.
        if (train.wagonPositions.size() < 5)
            reader.Fail(reader.PathOf("wagonPositions"),
                        fmt::format("needs a position for each of the 5 wagon slots, found {}",
                                    train.wagonPositions.size()));
    }
    if (const nlohmann::json* move = reader.Get("moveVector")) {
        // The vector is kept as written, not normalised, so its length scales the speed: (0, 0,
        // 0.5) halves playerMovementSpeed. The length test catches what the range allows, such as
        // (0.05, 0, 0.05) with a length of about 0.07.
        train.moveVector = ReadVec3(reader, *move, reader.PathOf("moveVector"), -1.0f, 1.0f); // a direction
        // A train that never moves never reaches the finish.
        if (glm::length(train.moveVector) < 0.1f)
            reader.Fail(reader.PathOf("moveVector"), "must point somewhere: its length is (almost) 0");
    }
    train.playerMovementSpeed =
        reader.FloatAbove("playerMovementSpeed", train.playerMovementSpeed, 0.0f, 20.0f); // units per second
    train.rayDistance = reader.FloatAbove("rayDistance", train.rayDistance, 0.0f, 10.0f); // world units
    reader.Finish();
    return train;
}

} // namespace content
