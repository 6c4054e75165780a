/*
 * Creates a uniquely named folder in the system temporary folder with mkdtemp and removes it, with
 * its contents, on destruction. write and read work on file(name) inside that folder.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace yx::test {

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "yunxiu-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so templ then holds the path it created.
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Owner permissions are added first so that a folder whose mode a test removed can still be
    // emptied. ec keeps both calls from throwing in the destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::write(const std::string &name, const std::vector<std::uint8_t> &bytes) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::write(const std::string &name, const std::string &bytes) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TempDir::read(const std::string &name) const
{
    // A missing file gives an empty vector, because the failed stream yields no characters.
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace yx::test
