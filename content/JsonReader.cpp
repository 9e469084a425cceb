#include "content/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace content {

ContentException::ContentException(ContentError error)
    : std::runtime_error(error.ToString()), _error(std::move(error)) {}

void FailAt(const std::string& file, const std::string& path, const std::string& message) {
    throw ContentException(ContentError{file, path, message});
}

namespace {

// Builds the document as the library's own reader does, and names where a key is given twice
// on the way: the library keeps the last of them, silently, and a designer's first value would
// be lost. Each member goes straight into its object, so a key given twice is met as the
// object refuses it, with no list of keys kept beside. (The library's reader with a callback
// does the same at twice the cost.)
class DocumentWithoutDuplicateKeys {
  public:
    using Json = nlohmann::json;

    DocumentWithoutDuplicateKeys(Json& document, std::string file)
        : _root(document), _file(std::move(file)) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
    bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object, false); }
    bool key(Json::string_t& key) {
        Frame& object = _frames.back();
        auto [member, added] = object.value->get_ref<Json::object_t&>().emplace(key, nullptr);
        if (!added) FailAt(_file, PathOfInnermost() + "." + key, "the key is given twice in one object");
        object.key = &member->first; // the member being read
        _member = &member->second;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::value_t::array, true); }
    bool end_array() { return Close(); }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

  private:
    // Paths are only spelled out for an error: every frame keeps just where the walk is in it.
    struct Frame {
        Json* value = nullptr;
        bool array = false;
        size_t next = 0;                  // the next element's index, in an array
        const std::string* key = nullptr; // in an object, the member being read
    };

    // Where the next value goes: the document, the end of the open array or the member whose
    // key came last. A container stays where it was put while it is open: nothing is added to
    // the one holding it until it closes.
    Json* Place(Json&& value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& open = _frames.back();
        if (open.array) {
            ++open.next;
            Json::array_t& array = open.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        *_member = std::move(value);
        return _member;
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json::value_t kind, bool array) {
        Json* value = Place(Json(kind));
        _frames.push_back(Frame{value, array, 0, nullptr});
        return true;
    }

    bool Close() {
        _frames.pop_back();
        return true;
    }

    // The path of the innermost open object or array.
    std::string PathOfInnermost() const {
        std::string path = "$";
        for (size_t i = 0; i + 1 < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            path += f.array ? fmt::format("[{}]", f.next - 1) : "." + *f.key;
        }
        return path;
    }

    Json& _root;
    std::string _file;
    std::vector<Frame> _frames;
    Json* _member = nullptr; // the member whose key came last
};

// The common document in one quick pass: plain ASCII strings without escapes, numbers the
// library reads the same way (correctly rounded, as its reader), no comments, no key given
// twice. It builds the very values the library's reader would and gives up, returning false,
// at anything else, so that the library's reader (above) reads that text again and words any
// error the way it always has. The library's reader costs about three times as much, most of
// it a call per character.
class PlainDocument {
  public:
    using Json = nlohmann::json;

    explicit PlainDocument(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    bool Read(Json& document) {
        SkipSpace();
        if (!Value(document, 0)) return false;
        SkipSpace();
        return _at == _end;
    }

  private:
    static constexpr int MAX_DEPTH = 200; // deeper documents go to the library's reader

    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word)
            return false;
        _at += word.size();
        return true;
    }

    bool Value(Json& out, int depth) {
        if (_at == _end) return false;
        switch (*_at) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"': {
            std::string text;
            if (!String(text)) return false;
            out = Json(std::move(text));
            return true;
        }
        case 't':
            out = Json(true);
            return Literal("true");
        case 'f':
            out = Json(false);
            return Literal("false");
        case 'n':
            out = Json(nullptr);
            return Literal("null");
        default:
            return Number(out);
        }
    }

    bool String(std::string& out) {
        const char* start = ++_at;
        while (_at != _end) {
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                out.assign(start, _at);
                ++_at;
                return true;
            }
            if (c < 0x20 || c == '\\' || c >= 0x80) return false; // errors, escapes, UTF-8
            ++_at;
        }
        return false;
    }

    // The grammar's number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; a whole one is signed
    // when it has a minus and unsigned otherwise, as the library keeps them.
    bool Number(Json& out) {
        const char* start = _at;
        const bool negative = _at != _end && *_at == '-';
        if (negative) ++_at;
        const auto digits = [this] {
            const char* first = _at;
            while (_at != _end && *_at >= '0' && *_at <= '9')
                ++_at;
            return _at - first;
        };
        const char* integral = _at;
        const auto whole = digits();
        if (whole == 0 || (whole > 1 && *integral == '0')) return false;
        bool fraction = false;
        if (_at != _end && *_at == '.') {
            ++_at;
            if (digits() == 0) return false;
            fraction = true;
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-')) ++_at;
            if (digits() == 0) return false;
            fraction = true;
        }
        if (fraction) {
            double value = 0.0; // correctly rounded, as the library's reading
            const auto [end, error] = std::from_chars(start, _at, value);
            if (error != std::errc() || end != _at || !std::isfinite(value)) return false;
            out = Json(value);
        } else if (negative) {
            Json::number_integer_t value = 0;
            const auto [end, error] = std::from_chars(start, _at, value);
            if (error != std::errc() || end != _at) return false; // beyond: the library makes a float
            out = Json(value);
        } else {
            Json::number_unsigned_t value = 0;
            const auto [end, error] = std::from_chars(start, _at, value);
            if (error != std::errc() || end != _at) return false;
            out = Json(value);
        }
        return true;
    }

    bool Object(Json& out, int depth) {
        if (depth > MAX_DEPTH) return false;
        ++_at;
        out = Json(Json::value_t::object);
        Json::object_t& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (_at != _end && *_at == '}') {
            ++_at;
            return true;
        }
        while (true) {
            SkipSpace();
            if (_at == _end || *_at != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (_at == _end || *_at != ':') return false;
            ++_at;
            SkipSpace();
            auto [member, added] = members.emplace(std::move(key), nullptr);
            if (!added) return false; // the library's reader names it
            if (!Value(member->second, depth)) return false;
            SkipSpace();
            if (_at == _end) return false;
            if (*_at == '}') {
                ++_at;
                return true;
            }
            if (*_at != ',') return false;
            ++_at;
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > MAX_DEPTH) return false;
        ++_at;
        out = Json(Json::value_t::array);
        Json::array_t& elements = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (_at != _end && *_at == ']') {
            ++_at;
            return true;
        }
        while (true) {
            SkipSpace();
            if (!Value(elements.emplace_back(), depth)) return false;
            SkipSpace();
            if (_at == _end) return false;
            if (*_at == ']') {
                ++_at;
                return true;
            }
            if (*_at != ',') return false;
            ++_at;
        }
    }

    const char* _at;
    const char* _end;
};

std::string WithoutLibraryId(const std::exception& e) {
    // The library's text starts with its own error id in brackets; the rest names line and column.
    std::string what = e.what();
    if (const size_t end = what.find("] "); what.starts_with("[") && end != std::string::npos)
        what = what.substr(end + 2);
    return what;
}

} // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& file) {
    if (nlohmann::json document; PlainDocument(text).Read(document)) return document;
    try {
        nlohmann::json document;
        DocumentWithoutDuplicateKeys reader(document, file);
        nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, /*strict=*/true,
                                  /*ignore_comments=*/true);
        return document;
    } catch (const nlohmann::json::parse_error& e) {
        FailAt(file, "$", "malformed JSON: " + WithoutLibraryId(e));
    } catch (const nlohmann::json::exception& e) { // a number beyond the range of a double
        FailAt(file, "$", "unreadable JSON: " + WithoutLibraryId(e));
    }
}

nlohmann::json ReadJsonFile(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) FailAt(file, "$", "is a folder, not a file");
    if (!std::filesystem::exists(file, ec)) FailAt(file, "$", "cannot open the file: it is missing");
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) FailAt(file, "$", "cannot open the file");
    // In one piece, at the size the file has: a stream copy goes character by character.
    std::string text(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(text.size()))
        FailAt(file, "$", "cannot read the file");
    return ParseJsonText(text, file);
}

std::string JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

ObjectReader::ObjectReader(const nlohmann::json& value, std::string file, std::string path)
    : _value(value), _file(std::move(file)), _path(std::move(path)) {
    if (!_value.is_object()) Fail(_path, "expected an object, found " + JsonKindName(_value));
    _read.reserve(_value.size());
}

const nlohmann::json* ObjectReader::Get(const std::string& key) {
    const auto it = _value.find(key);
    if (it == _value.end()) return nullptr;
    _read.push_back(&it.key());
    return &*it;
}

const nlohmann::json& ObjectReader::Require(const std::string& key) {
    const nlohmann::json* value = Get(key);
    if (!value) Fail(_path, fmt::format("missing member \"{}\"", key));
    return *value;
}

bool ObjectReader::Bool(const std::string& key, bool defaultValue) {
    const nlohmann::json* value = Get(key);
    if (!value) return defaultValue;
    if (!value->is_boolean()) Fail(PathOf(key), "expected true or false, found " + JsonKindName(*value));
    return value->get<bool>();
}

int ObjectReader::Int(const std::string& key, int defaultValue, int minValue, int maxValue) {
    const nlohmann::json* value = Get(key);
    if (!value) return defaultValue;
    if (!value->is_number()) Fail(PathOf(key), "expected a whole number, found " + JsonKindName(*value));
    const double number = value->get<double>();
    if (std::floor(number) != number)
        Fail(PathOf(key), fmt::format("expected a whole number, found {}", number));
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        Fail(PathOf(key), fmt::format("{} is out of range", number));
    const int result = static_cast<int>(number);
    if (result < minValue) {
        if (minValue == 0) Fail(PathOf(key), fmt::format("must not be negative, found {}", result));
        Fail(PathOf(key), fmt::format("must be at least {}, found {}", minValue, result));
    }
    if (result > maxValue) Fail(PathOf(key), fmt::format("must be at most {}, found {}", maxValue, result));
    return result;
}

float ObjectReader::Float(const std::string& key, float defaultValue, float minValue, float maxValue) {
    const nlohmann::json* value = Get(key);
    if (!value) return defaultValue;
    if (!value->is_number()) Fail(PathOf(key), "expected a number, found " + JsonKindName(*value));
    const double number = value->get<double>();
    if (std::fabs(number) > std::numeric_limits<float>::max())
        Fail(PathOf(key), fmt::format("{} is out of range", number));
    const float result = static_cast<float>(number);
    if (result < minValue) {
        if (minValue == 0.0f) Fail(PathOf(key), fmt::format("must not be negative, found {}", result));
        Fail(PathOf(key), fmt::format("must be at least {}, found {}", minValue, result));
    }
    if (result > maxValue) Fail(PathOf(key), fmt::format("must be at most {}, found {}", maxValue, result));
    return result;
}

float ObjectReader::FloatAbove(const std::string& key, float defaultValue, float minValue, float maxValue) {
    // A size or hit points left out whose default is no allowed value must be given.
    if (!Has(key) && defaultValue <= minValue) Require(key);
    const float result = Float(key, defaultValue, minValue, maxValue);
    if (result <= minValue)
        Fail(PathOf(key), fmt::format("must be greater than {}, found {}", minValue, result));
    return result;
}

std::string ObjectReader::RequiredName(const std::string& key) {
    Require(key);
    std::string name = String(key, "");
    if (name.empty()) Fail(PathOf(key), "must not be empty");
    return name;
}

std::string ObjectReader::String(const std::string& key, const std::string& defaultValue) {
    const nlohmann::json* value = Get(key);
    if (!value) return defaultValue;
    if (!value->is_string()) Fail(PathOf(key), "expected a string, found " + JsonKindName(*value));
    return value->get<std::string>();
}

void ObjectReader::Array(const std::string& key,
                         const std::function<void(const nlohmann::json&, const std::string&)>& read,
                         const char* emptyMessage) {
    const nlohmann::json* value = Get(key);
    if (value && !value->is_array()) Fail(PathOf(key), "expected an array, found " + JsonKindName(*value));
    if (!value || value->empty()) {
        if (emptyMessage) Fail(value ? PathOf(key) : _path, emptyMessage);
        return;
    }
    const std::string path = PathOf(key);
    for (size_t i = 0; i < value->size(); ++i)
        read((*value)[i], path + "[" + std::to_string(i) + "]");
}

ObjectReader ObjectReader::Object(const std::string& key) {
    return ObjectReader(Require(key), _file, PathOf(key));
}

void ObjectReader::Finish() const {
    for (const auto& [key, value] : _value.get_ref<const nlohmann::json::object_t&>())
        if (std::find(_read.begin(), _read.end(), &key) == _read.end())
            Fail(_path, fmt::format("unknown member \"{}\"", key));
}

void ObjectReader::Fail(const std::string& path, const std::string& message) const {
    FailAt(_file, path, message);
}

} // namespace content
