#include "app/PrefsTool.h"

#include "app/App.h"
#include "game/core/SaveRecordJson.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// The shortest text that reads back as the same float, as a double JSON prints the same way.
double FloatForJson(float value) {
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

std::string ValueText(const engine::PrefsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    return Json(FloatForJson(std::get<float>(value))).dump(); // "1.0", like the dump
}

std::optional<engine::PrefsValue> EntryValue(const Json& v, std::string& problem) {
    if (v.is_string()) return engine::PrefsValue(v.get<std::string>());
    if (v.is_number_integer()) {
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                                 : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (fits) return engine::PrefsValue(v.get<int>());
        problem = fmt::format("the integer {} is out of the int range", v.dump());
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return engine::PrefsValue(static_cast<float>(d));
        problem = fmt::format("the number {} is out of the float range", v.dump());
        return std::nullopt;
    }
    problem = fmt::format("{} {} is not a string, an integer or a number with a fraction",
                          v.is_array() || v.is_object() ? "an" : "a", v.type_name());
    return std::nullopt;
}

bool ReadFile(const std::string& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read \"{}\": {}", file, std::strerror(errno));
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written next to the target and renamed over it, so a failed export leaves no torn file.
bool WriteFile(const std::string& file, const std::string& text, std::string& error) {
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("cannot write \"{}\": {}", temporary, std::strerror(errno));
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            error = fmt::format("cannot write \"{}\"", temporary);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = fmt::format("cannot write \"{}\": {}", file, ec.message());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string DumpPrefs(const engine::PrefsStore& store) {
    Json json = Json::object();
    for (const auto& [key, value] : store.All()) {
        if (const auto* s = std::get_if<std::string>(&value))
            json[key] = *s;
        else if (const auto* i = std::get_if<int>(&value))
            json[key] = *i;
        else
            json[key] = FloatForJson(std::get<float>(value));
    }
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<PrefsEntries> ReadPrefsDump(std::string_view text, std::vector<std::string>& problems) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number beyond a double
        problems.push_back("not JSON: " + game::JsonErrorText(e));
        return std::nullopt;
    }
    if (!json.is_object()) {
        problems.push_back(fmt::format("the text is {} {}, not an object of keys and values",
                                       json.is_array() ? "an" : "a", json.type_name()));
        return std::nullopt;
    }
    PrefsEntries entries;
    for (const auto& [key, value] : json.items()) {
        std::string problem;
        if (auto v = EntryValue(value, problem))
            entries.emplace_back(key, std::move(*v));
        else
            problems.push_back(fmt::format("entry \"{}\": {}", key, problem));
    }
    if (!problems.empty()) return std::nullopt;
    return entries;
}

int RunPrefsCommand(engine::PrefsStore& store, const PrefsCommand& command, std::ostream& out,
                    std::ostream& err) {
    switch (command.kind) {
    case PrefsCommand::Kind::Dump:
        out << DumpPrefs(store) << '\n';
        return EXIT_OK;
    case PrefsCommand::Kind::Get: {
        const auto value = store.Get(command.argument);
        if (!value) {
            err << fmt::format("prefs get: no value under \"{}\"\n", command.argument);
            return EXIT_STARTUP;
        }
        out << ValueText(*value) << '\n';
        return EXIT_OK;
    }
    case PrefsCommand::Kind::Export: {
        std::string error;
        if (!WriteFile(command.argument, DumpPrefs(store) + "\n", error)) {
            err << "prefs export: " << error << '\n';
            return EXIT_STARTUP;
        }
        return EXIT_OK;
    }
    case PrefsCommand::Kind::Import: {
        std::string text, error;
        if (!ReadFile(command.argument, text, error)) {
            err << "prefs import: " << error << '\n';
            return EXIT_STARTUP;
        }
        std::vector<std::string> problems;
        const auto entries = ReadPrefsDump(text, problems);
        if (!entries) {
            for (const std::string& p : problems)
                err << fmt::format("prefs import: \"{}\": {}\n", command.argument, p);
            err << "prefs import: nothing was imported\n";
            return EXIT_STARTUP;
        }
        store.SetMany(*entries);
        out << fmt::format("imported {} entries from \"{}\"\n", entries->size(), command.argument);
        return EXIT_OK;
    }
    }
    return EXIT_USAGE;
}

} // namespace app
