/*
 * Reads, encodes and writes the seven history lists. Loading decompresses the whole file into a
 * buffer stream, then reads each list as a 32-bit count followed by that many strings. Encoding
 * writes the same layout into a string. Saving compresses that string and writes it to a temporary
 * file beside SEARCH.CFG, which is then renamed over the target. It does so only when the settings
 * file there can be written.
 */
#include "search/search_history.h"

#include "store/block_coding.h"
#include "store/buffer_stream.h"
#include "store/file_replace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace yx {

bool LoadSearchHistories(const std::string &fileName, TSearchHistories &histories)
{
    TBufferStream stream;
    if (!stream.LoadFromFile(fileName, bcDecompress))
        return false;
    for (auto &list : histories) {
        // A count of zero or less reads no items for that list and moves on to the next.
        std::int32_t count = 0;
        if (!stream.ReadValue(count))
            return false;
        for (std::int32_t i = 0; i < count; ++i) {
            std::string item;
            if (!stream.ReadString(item))
                return false;
            // Items are appended, so lists that already hold items keep them ahead of the loaded
            // ones.
            list.push_back(std::move(item));
        }
    }
    return true;
}

std::string EncodeSearchHistories(const TSearchHistories &histories)
{
    TBufferStream stream;
    for (const auto &list : histories) {
        if (!stream.WriteValue(static_cast<std::int32_t>(list.size())))
            return {};
        for (const std::string &item : list) {
            if (!stream.WriteString(item))
                return {};
        }
    }
    const ByteArray &bytes = stream.Buffer();
    return std::string(bytes.begin(), bytes.end());
}

namespace {

bool WriteFileAtomically(const std::string &fileName, const ByteArray &bytes)
{
    // The temporary name carries the process id, so two processes saving at once do not write the
    // same temporary file.
    const std::string temp = fileName + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // The stream state after the flush covers both a failed open and a failed write; the
        // partial temporary file is then deleted.
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The rename replaces an existing SEARCH.CFG in one step, so readers see either the old file
    // or the new one.
    std::filesystem::rename(temp, fileName, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool SaveSearchHistories(const std::string &programDir, const TSearchHistories &histories)
{
    const std::string content = EncodeSearchHistories(histories);
    if (content.empty())
        return false;
    const std::string settings = programDir + kSettingsFileName;
    // A settings file without any write bit is read-only even for a process that could write
    // it anyway (root), as on a disc.
    if (!IsWritableExistingFile(settings))
        return false;
    const ByteArray compressed = CompressBytes(ByteArray(content.begin(), content.end()));
    if (compressed.empty())
        return false;
    // Only the compressed history goes to SEARCH.CFG; the settings file is only checked, never
    // written.
    return WriteFileAtomically(programDir + kSearchConfigName, compressed);
}

} // namespace yx
