/*
 * Opens a data set into a fresh TDataSet and moves it over the target only after the three
 * required files have opened, so a failed open leaves the target's lists and trees as they were.
 * Page images and illustrations that cannot be opened only add a message, and the value lists and
 * trees are read into the new set on the way.
 */
#include "store/data_set.h"

#include "app/common/display_texts.h"
#include "platform/gbk_codec.h"
#include "store/block_coding.h"
#include "store/index_records.h"
#include "store/tree_file.h"
#include "store/value_list_file.h"

#include <cstdio>
#include <utility>

#include <sys/stat.h>

namespace yx {

namespace {

std::unique_ptr<TMappedStream> TryOpen(const std::string &path, std::int32_t recordSize = 1)
{
    // Turns an open failure into null, so callers test the pointer instead of catching.
    try {
        return std::make_unique<TMappedStream>(path, recordSize);
    } catch (const EFOpenError &) {
        return nullptr;
    }
}

std::vector<std::string> DisplayTexts(const IntegerArray &keys, std::string (*text)(std::int32_t))
{
    std::vector<std::string> list;
    list.reserve(keys.size());
    for (const std::int32_t key : keys)
        list.push_back(text(key));
    return list;
}

void OpenPageImages(TDataSet &set, Messages &messages)
{
    if (!set.pageImagesEnabled)
        return;
    // Marks that no BANTUnn.CNT has been chosen for this set yet.
    set.bantuFileNo = -1;
    const std::string path = set.dataDir + files::kBantuIdx;
    if (DataFileExists(path))
        set.bantuIdx = TryOpen(path, kPageImageRecordSize);
    // A missing index and one that cannot be opened give the same message; with page images
    // disabled there is none.
    if (!set.bantuIdx)
        messages.push_back(MsgOpenPageImagesFailed());
}

void OpenIllustrations(TDataSet &set, Messages &messages)
{
    const std::string idx = set.dataDir + files::kTubiaoIdx;
    const std::string cnt = set.dataDir + files::kTubiaoCnt;
    if (DataFileExists(idx) && DataFileExists(cnt)) {
        set.tubiaoIdx = TryOpen(idx, kIllustrationRecordSize);
        set.tubiaoCnt = TryOpen(cnt);
        // The two illustration files are kept together or not at all: one without the other is
        // dropped, and IllustrationCount then reports 0.
        if (!set.tubiaoIdx || !set.tubiaoCnt) {
            set.tubiaoIdx.reset();
            set.tubiaoCnt.reset();
        }
    }
    if (!set.tubiaoIdx)
        messages.push_back(MsgOpenIllustrationsFailed());
}

void LoadTables(TDataSet &set)
{
    ParseListFile(LoadFileBytes(set.dataDir + files::kListCnt, bcDecompress), set.glyphs, set.authorList);
    set.yearKeys = LoadValueKeys(set.dataDir + files::kYearList);
    set.issueKeys = LoadValueKeys(set.dataDir + files::kIssueList);
    set.pageKeys = LoadValueKeys(set.dataDir + files::kPageList);
    // The display lists are built from the keys just read, so each list lines up index for index
    // with its keys.
    set.yearList = DisplayTexts(set.yearKeys, YearText);
    set.issueList = DisplayTexts(set.issueKeys, IssueText);
    set.pageList = DisplayTexts(set.pageKeys, PageText);
}

void BuildTrees(TDataSet &set)
{
    set.resultTree = NewTreeNode();
    set.resultTree->kind = tkRoot;
    set.resultTree->caption = Gbk("检索结果");
    set.sectionTreeComplete = LoadTreeFile(set.dataDir + files::kSectionTree, Gbk("文章栏目"), set.sectionTree);
    set.dateTreeComplete = LoadTreeFile(set.dataDir + files::kDateTree, Gbk("出版年卷"), set.dateTree);
    // Built after the tree loads; its node-address keys survive moving the set, since unique_ptr
    // moves leave nodes in place.
    set.sectionChildren.Build(set.sectionTree.get());
}

} // namespace

std::int32_t TDataSet::ArticleCount() const
{
    return mainIdx ? mainIdx->RecordCount() : 0;
}

std::int32_t TDataSet::IllustrationCount() const
{
    return tubiaoIdx && tubiaoCnt ? tubiaoIdx->RecordCount() : 0;
}

std::int32_t TDataSet::PageImageCount() const
{
    return bantuIdx ? bantuIdx->RecordCount() : 0;
}

TDataSet &DataSet()
{
    // A function-local static, created on first call and kept for the program's life.
    static TDataSet set;
    return set;
}

std::string PageImageFileName(int fileNo)
{
    char name[32];
    // At least two digits: 3 gives "BANTU03.CNT", 123 gives "BANTU123.CNT".
    std::snprintf(name, sizeof name, "BANTU%02d.CNT", fileNo);
    return name;
}

bool DataFileExists(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

bool OpenDataSet(TDataSet &set, const ProcessValues &folders, Messages &messages)
{
    const std::string &dir = folders.dataDir;
    const std::string idx = dir + files::kMainIdx;
    const std::string headers = dir + files::kIndexCnt;
    const std::string bodies = dir + files::kMainCnt;
    if (!DataFileExists(idx) || !DataFileExists(headers) || !DataFileExists(bodies))
        return false;

    TDataSet fresh;
    fresh.dataDir = dir;
    fresh.tempDir = folders.tempDir;
    fresh.pageImagesEnabled = folders.pageImagesEnabled;
    fresh.mainIdx = TryOpen(idx, kArticleRecordSize);
    fresh.indexCnt = TryOpen(headers);
    fresh.mainCnt = TryOpen(bodies);
    // Only the live set's three streams are closed; fresh, with whatever it opened, is discarded
    // on return.
    if (!fresh.mainIdx || !fresh.indexCnt || !fresh.mainCnt) {
        set.mainIdx.reset();
        set.indexCnt.reset();
        set.mainCnt.reset();
        messages.push_back(MsgOpenDataFailed());
        return false;
    }
    OpenPageImages(fresh, messages);
    OpenIllustrations(fresh, messages);
    LoadTables(fresh);
    BuildTrees(fresh);
    // Move assignment replaces every member, so the old set's streams and trees are released here.
    set = std::move(fresh);
    return true;
}

bool OpenDataSet(Messages &messages)
{
    return OpenDataSet(DataSet(), Process(), messages);
}

} // namespace yx
