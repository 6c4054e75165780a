#pragma once
// A temporary folder removed with everything in it when the object goes out of scope.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yx::test {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    // The folder as the program spells folders: with a trailing '/'.
    std::string dir() const { return m_path.string() + "/"; }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

    void write(const std::string &name, const std::vector<std::uint8_t> &bytes) const;
    void write(const std::string &name, const std::string &bytes) const;
    std::vector<std::uint8_t> read(const std::string &name) const;

private:
    std::filesystem::path m_path;
};

} // namespace yx::test
