// Reads train.json: wagon tiers, drill levels and the train's layout.
#include "content/JsonReader.h"
#include "content/TrainContent.h"

#include <fmt/format.h>

namespace content {

namespace {

glm::vec3 ReadVec3(const ObjectReader& owner, const nlohmann::json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3)
        owner.Fail(path, "expected an array of three numbers, found " + JsonKindName(value));
    glm::vec3 v{0.0f};
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) owner.Fail(fmt::format("{}[{}]", path, i), "expected a number");
        v[i] = value[i].get<float>();
    }
    return v;
}

} // namespace

TrainConfig ReadTrain(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    TrainConfig train;

    train.wagons.wagonParams.clear();
    reader.Array(
        "wagonParams",
        [&](const nlohmann::json& value, const std::string& path) {
            ObjectReader tier(value, file, path);
            WagonParams params;
            params.hp = tier.Float("hp", params.hp, 0.0f);
            if (params.hp <= 0.0f) tier.Fail(tier.PathOf("hp"), "must be greater than 0");
            params.wagonTexture = tier.String("wagonTexture", params.wagonTexture);
            tier.Finish();
            train.wagons.wagonParams.push_back(params);
        },
        "there are no wagon tiers: the train needs at least one");

    train.drills.drillersPresets.clear();
    reader.Array(
        "drillersPresets",
        [&](const nlohmann::json& value, const std::string& path) {
            ObjectReader preset(value, file, path);
            MergeDrillerPreset drill;
            drill.drillModel = preset.String("drillModel", drill.drillModel);
            drill.iconSprite = preset.String("iconSprite", drill.iconSprite);
            if (const nlohmann::json* color = preset.Get("color"))
                drill.color = ReadVec3(preset, *color, preset.PathOf("color"));
            preset.Finish();
            train.drills.drillersPresets.push_back(drill);
        },
        "there are no drill levels: level 0 is the drill of an empty wagon cell");

    if (const nlohmann::json* slots = reader.Get("wagonPositions")) {
        train.wagonPositions.clear();
        if (!slots->is_array())
            reader.Fail(reader.PathOf("wagonPositions"), "expected an array of positions");
        for (size_t i = 0; i < slots->size(); ++i)
            train.wagonPositions.push_back(
                ReadVec3(reader, (*slots)[i], fmt::format("{}[{}]", reader.PathOf("wagonPositions"), i)));
        if (train.wagonPositions.size() < 5)
            reader.Fail(reader.PathOf("wagonPositions"),
                        fmt::format("needs a position for each of the 5 wagon slots, found {}",
                                    train.wagonPositions.size()));
    }
    if (const nlohmann::json* move = reader.Get("moveVector"))
        train.moveVector = ReadVec3(reader, *move, reader.PathOf("moveVector"));
    train.playerMovementSpeed = reader.Float("playerMovementSpeed", train.playerMovementSpeed, 0.0f);
    train.rayDistance = reader.Float("rayDistance", train.rayDistance, 0.0f);
    reader.Finish();
    return train;
}

} // namespace content
