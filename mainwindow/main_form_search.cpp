// The search tab: starting a search from the form, the search running on its own thread, its
// end on the window's thread (a numbered result set made current), the set of all articles,
// stopping, and the search histories written when the window goes.
#include "app/common/process_values.h"
#include "app/dialogs/message_form.h"
#include "store/file_replace.h"
#include "app/startup/settings_state.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/main_form.h"
#include "platform/gbk_codec.h"
#include "render/render_state.h"
#include "search/result_sets.h"
#include "search/search_history.h"
#include "search/search_messages.h"
#include "search/search_worker.h"
#include "search/widgets/search_form.h"
#include "store/data_set.h"

#include <QAction>
#include <QMetaObject>

namespace yx {

namespace {

void InformationBox(const std::string &gbk)
{
    MessageDialog(FromGbk(gbk), QString(), mtInformation, 0, Buttons({mbOK}));
}

} // namespace

void TfrmMain::PrepareSearchForm()
{
    m_searchForm->SetFullTextIncludesTitles(Settings().currentSettings.FullTextIncludesTitles != 0);
    m_searchForm->Prepare(Process().programDir + kSearchConfigName);
}

void TfrmMain::ConnectSearchCommands()
{
    connect(m_searchForm, &TSearchForm::StartClicked, this, &TfrmMain::StartSearch);
    connect(m_searchForm, &TSearchForm::StopClicked, this, &TfrmMain::StopSearch);
    m_searchForm->SetPickerSource([] {
        const TDataSet &set = DataSet();
        return TPickerTables{&set.yearList, &set.issueList, &set.pageList, &set.authorList, set.sectionTree.get()};
    });
}

TResultSets *TfrmMain::ResultSets()
{
    // The result sets belong to the open data set's result tree.
    const TDataTreeNode *root = DataSet().resultTree.get();
    if (!root)
        return nullptr;
    if (!m_resultSets || m_resultRoot != root) {
        m_resultSets = std::make_shared<TResultSets>(*DataSet().resultTree);
        m_resultRoot = root;
    }
    return m_resultSets.get();
}

void TfrmMain::StartSearch()
{
    // One search at a time: the start button stays hidden while one runs.
    if (m_searchThread)
        return;
    RenderState().AutoScrollLeadIn = 0;
    m_searchForm->ShowStarting();
    TDataSet &set = DataSet();
    TSearchStart start = m_searchForm->TakeConditions(TParseSources{set.sectionTree.get(), &set.authorList});

    if (start.kind != TStartKind::Search) {
        if (start.kind == TStartKind::AllArticles)
            AddAllArticlesSet();
        else
            InformationBox(NothingFoundMessage());
        m_searchForm->ShowIdle();
        m_searchForm->SetScopeTicked(false);
        return;
    }

    SwitchAutoScrollOff();
    SetTrackBarVisible(false);
    miToolColume->setEnabled(true);
    m_searchForm->ShowSearching();
    const bool includeTitles = m_searchForm->FullTextIncludesTitles();
    Settings().currentSettings.FullTextIncludesTitles = includeTitles ? 1 : 0;
    SetStatus(0, QStringLiteral("正在检索……"));
    SetStatus(1, QString());
    SetStatus(2, QString());

    if (!m_searchFiles)
        m_searchFiles = std::make_shared<TSearchFileCache>();
    const bool scope = m_searchForm->ScopeTicked();
    auto search = std::make_shared<TSearchThread>(
        TSearchSetup{Process().dataDir, set.ArticleCount(), includeTitles, m_searchFiles}, scope);
    if (scope) {
        TResultSets *sets = ResultSets();
        const int chosen = m_searchForm->ScopeIndex();
        if (const TDataTreeNode *node = sets && chosen >= 0 ? sets->ScopeNode(static_cast<std::size_t>(chosen)) : nullptr)
            TResultSets::MarkScope(*node, search->Hits());
    }
    search->SetConditions(std::move(start.conditions));
    // Both handlers run on the searching thread; what they report is handled on this one. Posted
    // calls still pending when the window goes are dropped with it.
    search->SetEndHandler([this](TSearchOutcome outcome) {
        auto ended = std::make_shared<TSearchOutcome>(std::move(outcome));
        QMetaObject::invokeMethod(this, [this, ended] { SearchEnded(ended); }, Qt::QueuedConnection);
    });
    search->SetMessageHandler([this](const std::string &message) {
        QMetaObject::invokeMethod(this, [message] { ShowMessageBox(FromGbk(message)); }, Qt::QueuedConnection);
    });
    m_searchThread = search;
    search->Start();
    m_searchForm->SetScopeTicked(false);
}

void TfrmMain::StopSearch()
{
    if (m_searchThread)
        m_searchThread->Terminate();
}

void TfrmMain::SearchEnded(std::shared_ptr<TSearchOutcome> outcome)
{
    // The worker has handed everything over; its thread is ending.
    if (m_searchThread) {
        m_searchThread->Wait();
        m_searchThread.reset();
    }
    TResultSets *sets = ResultSets();
    TDataTreeNode *node = sets ? sets->AddSearchResult(outcome->hits, std::move(outcome->conditions)) : nullptr;
    if (!node) {
        InformationBox(NothingFoundMessage());
    } else {
        m_searchForm->EnableScope();
        m_searchForm->InsertScopeEntry(FromGbk(sets->ScopeEntries().front()));
        ShowResultNode(node);
    }
    m_searchForm->ShowIdle();
}

void TfrmMain::AddAllArticlesSet()
{
    TResultSets *sets = ResultSets();
    if (!sets)
        return;
    const TDataSet &set = DataSet();
    TDataTreeNode *node = sets->AddAllArticles(set.ArticleCount(), set.bantuIdx ? set.PageImageCount() : 0);
    m_searchForm->EnableScope();
    m_searchForm->InsertScopeEntry(FromGbk(sets->ScopeEntries().front()));
    ShowResultNode(node);
}

void TfrmMain::ShowResultNode(TDataTreeNode *node)
{
    QTreeWidgetItem *root = tvResult->topLevelItem(0);
    if (!root || !node)
        return;
    // Choosing the new item makes its node current and lists its articles.
    if (QTreeWidgetItem *item = tvResult->AddTreeLevel(node, root)) {
        root->setExpanded(true);
        tvResult->setCurrentItem(item);
    }
}

void TfrmMain::FinishSearchTab()
{
    // A running search reads the catalogue the data set is about to free: stop it and wait.
    if (m_searchThread) {
        m_searchThread->Terminate();
        m_searchThread->Wait();
        m_searchThread.reset();
    }
    // Written only over a settings file that may be changed: a file without any write bit is
    // read-only even for a process that could write it anyway.
    const std::string &programDir = Process().programDir;
    if (IsWritableExistingFile(programDir + kSettingsFileName))
        m_searchForm->Model().SaveHistories(programDir);
}

} // namespace yx
