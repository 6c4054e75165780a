#include "tools/mkdisc/lib/disc_folder.h"

#include <cctype>
#include <fstream>
#include <set>

#include <unistd.h>

namespace yx::mkdisc {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path &path, const ByteArray &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw TOutputError("cannot create " + path.string());
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw TOutputError("cannot write " + path.string());
}

// Removes a folder of ours, ignoring failures (used on the way out of an error).
void RemoveQuietly(const fs::path &path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
}

} // namespace

bool IsDiscFileName(const std::string &name)
{
    static const std::set<std::string> kNames = {
        "MAIN.IDX",  "INDEX.CNT",  "MAIN.CNT",   "LIST.CNT",   "LANMU.IDX",  "RIQI.IDX",  "QIHAO.SI",
        "ZQIHAO.SI", "BANHAO.SI",  "ZUOZHE.SI",  "TUBIAO.IDX", "TUBIAO.CNT", "MAIN.DIC",  "BANTU.IDX",
    };
    if (kNames.count(name))
        return true;
    return name.size() == 11 && name.compare(0, 5, "BANTU") == 0 && std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6])) && name.compare(7, 4, ".CNT") == 0;
}

void WriteDiscFolder(const TDiscImage &image, const fs::path &folderIn)
{
    std::error_code ec;
    const fs::path folder = fs::absolute(folderIn, ec).lexically_normal();
    fs::path target = folder;
    if (!target.has_filename())
        target = target.parent_path();
    const fs::path parent = target.parent_path();
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw TOutputError("the output folder needs a name: " + folderIn.string());

    const bool exists = fs::exists(target, ec);
    if (exists) {
        if (!fs::is_directory(target, ec))
            throw TOutputError(target.string() + " exists and is not a folder");
        for (const auto &entry : fs::directory_iterator(target, ec)) {
            const std::string entryName = entry.path().filename().string();
            if (!entry.is_regular_file() || !IsDiscFileName(entryName))
                throw TOutputError(target.string() + " holds \"" + entryName +
                                   "\", which is no disc file; give an empty or a disc folder");
        }
        if (ec)
            throw TOutputError("cannot list " + target.string() + ": " + ec.message());
    }
    fs::create_directories(parent, ec);
    if (ec)
        throw TOutputError("cannot create " + parent.string() + ": " + ec.message());

    const std::string suffix = std::to_string(::getpid());
    const fs::path temp = parent / ("." + name + ".mkdisc-new-" + suffix);
    const fs::path old = parent / ("." + name + ".mkdisc-old-" + suffix);
    RemoveQuietly(temp);
    if (!fs::create_directory(temp, ec))
        throw TOutputError("cannot create " + temp.string() + ": " + ec.message());
    try {
        for (const auto &[fileName, bytes] : image.files)
            WriteFile(temp / fileName, bytes);
        if (exists) {
            RemoveQuietly(old);
            fs::rename(target, old, ec);
            if (ec)
                throw TOutputError("cannot move the old " + target.string() + " aside: " + ec.message());
            fs::rename(temp, target, ec);
            if (ec) {
                std::error_code back;
                fs::rename(old, target, back);
                throw TOutputError("cannot move the new disc into " + target.string() + ": " + ec.message());
            }
            RemoveQuietly(old);
        } else {
            fs::rename(temp, target, ec);
            if (ec)
                throw TOutputError("cannot move the new disc into " + target.string() + ": " + ec.message());
        }
    } catch (...) {
        RemoveQuietly(temp);
        throw;
    }
}

} // namespace yx::mkdisc
