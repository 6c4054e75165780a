#pragma once
// A whole file mapped read-only into memory; unmapped and closed when the object goes.
#include <cstddef>
#include <memory>
#include <string>

namespace yx {

class TMappedFile
{
public:
    // Null when the file is missing, empty, or cannot be opened or mapped.
    static std::unique_ptr<TMappedFile> Open(const std::string &fileName);

    ~TMappedFile();
    TMappedFile(const TMappedFile &) = delete;
    TMappedFile &operator=(const TMappedFile &) = delete;

    const unsigned char *Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    TMappedFile(const unsigned char *data, std::size_t size) : m_data(data), m_size(size) {}

    const unsigned char *m_data;
    std::size_t m_size;
};

} // namespace yx
