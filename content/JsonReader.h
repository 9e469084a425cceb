#pragma once
// Reading designer JSON with the place of every value known, so that each problem is reported
// with its file and path. Content loaders only: it pulls in the JSON library.
#include "content/GameContent.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace content {

/// Thrown by the readers below; the loader's entry point turns it into a ContentError.
class ContentException : public std::runtime_error {
  public:
    explicit ContentException(ContentError error);
    const ContentError& Error() const { return _error; }

  private:
    ContentError _error;
};

/// Reads the whole file and parses it; a missing file, a folder, malformed JSON, a number beyond the
/// range of a double or a key given twice in one object throws.
nlohmann::json ReadJsonFile(const std::string& file);
/// Parses text that came from file (the name is only for messages).
nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

/// "object", "array", "string", "number", ... for messages.
std::string JsonKindName(const nlohmann::json& value);

/// One JSON object being read. Every member taken is remembered so that Finish can reject the
/// ones nobody reads: a misspelt member is an error, not a silent default.
class ObjectReader {
  public:
    /// Throws unless value is an object.
    ObjectReader(const nlohmann::json& value, std::string file, std::string path);

    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }
    std::string PathOf(const std::string& key) const { return _path + "." + key; }

    bool Has(const std::string& key) const { return _value.contains(key); }
    /// The member, or nullptr when absent; marks it as read.
    const nlohmann::json* Get(const std::string& key);
    /// The member; throws when absent.
    const nlohmann::json& Require(const std::string& key);

    /// A whole number from minValue to maxValue (both included).
    int Int(const std::string& key, int defaultValue, int minValue = std::numeric_limits<int>::min(),
            int maxValue = std::numeric_limits<int>::max());
    /// A finite number from minValue to maxValue (both included).
    float Float(const std::string& key, float defaultValue,
                float minValue = -std::numeric_limits<float>::max(),
                float maxValue = std::numeric_limits<float>::max());
    /// As Float, and more than minValue: for sizes, speeds and hit points that cannot be 0.
    float FloatAbove(const std::string& key, float defaultValue, float minValue, float maxValue);
    /// true or false; anything else is an error.
    bool Bool(const std::string& key, bool defaultValue);
    std::string String(const std::string& key, const std::string& defaultValue);
    /// A string that must be given and not be empty: a name the game cannot do without.
    std::string RequiredName(const std::string& key);
    /// Calls read(element, path) for each element of an array member; an absent member is an
    /// empty array. emptyMessage, when given, is the error for an empty or absent array.
    void Array(const std::string& key,
               const std::function<void(const nlohmann::json&, const std::string&)>& read,
               const char* emptyMessage = nullptr);
    ObjectReader Object(const std::string& key);

    /// Throws for the first member that was never read.
    void Finish() const;

    [[noreturn]] void Fail(const std::string& path, const std::string& message) const;

  private:
    const nlohmann::json& _value;
    std::string _file;
    std::string _path;
    std::vector<const std::string*> _read; // the keys of the members taken, in the object itself
};

[[noreturn]] void FailAt(const std::string& file, const std::string& path, const std::string& message);

} // namespace content
