/*
 * Gives each test its own directory for the object's lifetime, with helpers to read and write
 * whole files as raw bytes.
 */
#pragma once
// A fresh directory under the system's temp folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the string then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "ironbore-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal instead of throwing from the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        // The temporary stream closes when the statement ends, so the bytes can be read back at
        // once.
        std::ofstream(file, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path _path;
};
