#pragma once
// The saved JSON forms of the player and tutorial records. Writers keep the members in
// record order (the player record indented, the tutorial record compact); readers accept
// either layout. A reader fills members the text lacks with fresh values and ignores
// members it does not know, but a member of the wrong JSON type (or a text that is not
// JSON) makes the whole text unreadable: guessing would silently change someone's progress.
#include "game/core/PlayerData.h"
#include "game/core/TutorialData.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace game {

template <class T> struct RecordRead {
    std::optional<T> record; ///< empty when the text cannot be read
    std::string error;       ///< why, naming the member at fault
};

std::string PlayerDataToJson(const PlayerData& data);
std::string TutorialDataToJson(const TutorialData& data);
RecordRead<PlayerData> PlayerDataFromJson(std::string_view text);
RecordRead<TutorialData> TutorialDataFromJson(std::string_view text);

/// The JSON library's message of a failed parse without its "[json.exception...] " prefix.
std::string JsonErrorText(const std::exception& error);

} // namespace game
