#include "app/WebStorage.h"

#include <cstdlib>
#include <emscripten/emscripten.h>

namespace {

// A string handed to C++ is copied into the module's heap; the caller frees it.
// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(int, ironbore_storage_available, (), {
    try {
        const probe = "ironbore.probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(char*, ironbore_storage_read, (const char* name), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(name));
        if (value === null) return 0;
        const size = lengthBytesUTF8(value) + 1;
        const copy = _malloc(size);
        stringToUTF8(value, copy, size);
        return copy;
    } catch (e) {
        return 0;
    }
});
// clang-format on

/// Null when written, else the browser's reason.
// JavaScript, which the C++ formatter would break:
// clang-format off
EM_JS(char*, ironbore_storage_write, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 0;
    } catch (e) {
        const reason = String((e && e.name) || e) + ((e && e.message) ? ": " + e.message : "");
        const size = lengthBytesUTF8(reason) + 1;
        const copy = _malloc(size);
        stringToUTF8(reason, copy, size);
        return copy;
    }
});
// clang-format on

std::string Take(char* text) {
    std::string out(text);
    std::free(text);
    return out;
}

} // namespace

namespace app {

bool LocalStorageArea::Available() {
    return ironbore_storage_available() != 0;
}

std::optional<std::string> LocalStorageArea::Read(const std::string& name) const {
    char* value = ironbore_storage_read(name.c_str());
    if (!value) return std::nullopt;
    return Take(value);
}

bool LocalStorageArea::Write(const std::string& name, const std::string& text, std::string& error) {
    char* reason = ironbore_storage_write(name.c_str(), text.c_str());
    if (!reason) return true;
    error = Take(reason);
    return false;
}

} // namespace app
