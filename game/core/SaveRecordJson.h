#pragma once
// The saved JSON forms of the player, tutorial and settings records. Writers keep the members in
// record order (the player record indented, the tutorial and settings records compact); readers accept
// either layout. A reader fills members the text lacks with fresh values and ignores
// members it does not know. A member that cannot be read (wrong JSON type, out of range) is
// repaired on its own: it takes its fresh value and the repair is listed, while every
// member that reads is kept. Only a text that is not a JSON object is unreadable whole.
#include "game/core/PlayerData.h"
#include "game/core/SettingsData.h"
#include "game/core/TutorialData.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

template <class T> struct RecordRead {
    std::optional<T> record;          ///< empty when the text cannot be read at all
    std::string error;                ///< why it cannot
    std::vector<std::string> repairs; ///< one line per member that took its fresh value, naming it
};

std::string PlayerDataToJson(const PlayerData& data);
std::string TutorialDataToJson(const TutorialData& data);
RecordRead<PlayerData> PlayerDataFromJson(std::string_view text);
RecordRead<TutorialData> TutorialDataFromJson(std::string_view text);
std::string SettingsDataToJson(const SettingsData& data);
RecordRead<SettingsData> SettingsDataFromJson(std::string_view text);

/// The JSON library's message of a failed parse without its "[json.exception...] " prefix.
std::string JsonErrorText(const std::exception& error);

} // namespace game
