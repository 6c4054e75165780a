#pragma once
// The open data set: the long-lived streams over the index and content files, the glyph tables,
// the author and value lists and the three trees. One instance serves the program (DataSet());
// tests and the search worker may keep their own. OpenDataSet replaces an instance's contents
// as a whole.
#include "app/common/process_values.h"
#include "store/child_index.h"
#include "store/data_tree.h"
#include "store/file_stream.h"
#include "store/glyph_list.h"
#include "store/mapped_stream.h"
#include "store/messages.h"

#include <memory>
#include <string>
#include <vector>

namespace yx {

struct TDataSet {
    // Where the set was opened from, and where the page document is written.
    std::string dataDir;
    std::string tempDir;
    bool pageImagesEnabled = false;

    // The files stay open (mapped, read-only) until the set is replaced.
    std::unique_ptr<TMappedStream> mainIdx;   // MAIN.IDX, 24-byte records
    std::unique_ptr<TMappedStream> indexCnt;  // INDEX.CNT: header blocks
    std::unique_ptr<TMappedStream> mainCnt;   // MAIN.CNT: body blocks
    std::unique_ptr<TMappedStream> tubiaoIdx; // TUBIAO.IDX, 9-byte records (with TUBIAO.CNT or not at all)
    std::unique_ptr<TMappedStream> tubiaoCnt;
    std::unique_ptr<TMappedStream> bantuIdx;  // BANTU.IDX, 24-byte records; only with page images
    std::unique_ptr<TMappedStream> bantuCnt;  // the BANTUnn.CNT last used, if open
    int bantuFileNo = -1;                    // its number nn; -1 = none chosen yet

    TGlyphTables glyphs; // HalfGlyphs, FullGlyphs and their counts
    std::vector<std::string> authorList;
    std::vector<std::string> yearList;  // display texts of the QIHAO.SI keys
    std::vector<std::string> issueList; // of ZQIHAO.SI
    std::vector<std::string> pageList;  // of BANHAO.SI
    IntegerArray yearKeys;  // the keys behind the three lists, same order
    IntegerArray issueKeys;
    IntegerArray pageKeys;

    TDataTree resultTree;  // "检索结果"
    TDataTree sectionTree; // "文章栏目", from LANMU.IDX
    TDataTree dateTree;    // "出版年卷", from RIQI.IDX
    // Whether each catalogue file was read whole: only then does its tree view show it.
    bool sectionTreeComplete = false;
    bool dateTreeComplete = false;
    TChildIndex sectionChildren; // children of the section tree's nodes by position

    TDataSet() = default;
    TDataSet(TDataSet &&) noexcept = default;
    TDataSet &operator=(TDataSet &&) noexcept = default;

    // Record counts of the open indexes (0 when not open).
    std::int32_t ArticleCount() const;
    std::int32_t IllustrationCount() const;
    std::int32_t PageImageCount() const;
};

// The program's data set.
TDataSet &DataSet();

// File names inside the data folder.
namespace files {
inline constexpr const char *kMainIdx = "MAIN.IDX";
inline constexpr const char *kIndexCnt = "INDEX.CNT";
inline constexpr const char *kMainCnt = "MAIN.CNT";
inline constexpr const char *kListCnt = "LIST.CNT";
inline constexpr const char *kYearList = "QIHAO.SI";
inline constexpr const char *kIssueList = "ZQIHAO.SI";
inline constexpr const char *kPageList = "BANHAO.SI";
inline constexpr const char *kAuthorIndex = "ZUOZHE.SI";
inline constexpr const char *kSectionTree = "LANMU.IDX";
inline constexpr const char *kDateTree = "RIQI.IDX";
inline constexpr const char *kTubiaoIdx = "TUBIAO.IDX";
inline constexpr const char *kTubiaoCnt = "TUBIAO.CNT";
inline constexpr const char *kBantuIdx = "BANTU.IDX";
inline constexpr const char *kPageDocument = "MLTEMP.PDF";
} // namespace files

// "BANTU" + nn (two digits at least) + ".CNT".
std::string PageImageFileName(int fileNo);

// Opens the data set found in folders.dataDir (folders end in '/'). False without a message
// when MAIN.IDX, INDEX.CNT and MAIN.CNT are not all there (set unchanged); false with a message
// when one of them cannot be opened (the set's three streams are then closed, the rest kept).
// Otherwise set is replaced as a whole and the result is true; messages may still tell that
// page images or illustrations cannot be shown.
bool OpenDataSet(TDataSet &set, const ProcessValues &folders, Messages &messages);

// The program's own: DataSet() from Process().
bool OpenDataSet(Messages &messages);

// Whether a file (or anything that is not a device, pipe or socket) of that name exists: such
// an entry counts as present, and is then opened or reported as unopenable.
bool DataFileExists(const std::string &path);

} // namespace yx
