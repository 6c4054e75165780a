#include "search/search_worker.h"

#include "search/dictionary.h"
#include "search/full_text_search.h"
#include "search/search_messages.h"
#include "search/value_index_search.h"
#include "store/block_coding.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace yx {

namespace {

TEvalStatus EvaluateFullTextCondition(const TSearchSetup &setup, const TSearchCondition &condition,
                                      const TArticleVector *scope, const TStopFlag &stop,
                                      const TSearchMessageHandler &onMessage, TArticleVector &v)
{
    const std::string fileName = setup.dataDir + kDictionaryFileName;
    std::shared_ptr<const TDictionary> dictionary;
    TDictionary::TOpen status = TDictionary::TOpen::Unavailable;
    if (setup.files) {
        status = setup.files->Dictionary(fileName, dictionary);
    } else {
        std::unique_ptr<TDictionary> opened;
        status = TDictionary::Open(fileName, opened);
        dictionary = std::move(opened);
    }
    switch (status) {
    case TDictionary::TOpen::Unavailable:
        if (onMessage)
            onMessage(DictionaryMissingMessage());
        return TEvalStatus::NoEffect;
    case TDictionary::TOpen::Corrupt: return TEvalStatus::NoEffect;
    case TDictionary::TOpen::Ok: break;
    }
    const auto *terms = std::get_if<TStrSearchList>(&condition.terms);
    if (!terms)
        return TEvalStatus::NoEffect;
    const TFullTextOptions options{condition.kind, setup.fullTextIncludesTitles, setup.articleCount, scope};
    // Without a file cache the mapping goes with the dictionary, before v is merged into the hits.
    return EvaluateFullText(*dictionary, *terms, options, stop, v);
}

// scope: when set, v need only be right for the articles it holds (see the evaluators).
TEvalStatus EvaluateCondition(const TSearchSetup &setup, const TSearchCondition &condition,
                              const TArticleVector *scope, const TStopFlag &stop,
                              const TSearchMessageHandler &onMessage, TArticleVector &v)
{
    switch (condition.kind) {
    case ckIssue:
    case ckRunningIssue:
    case ckPage:
    case ckAuthor: {
        const std::string fileName = setup.dataDir + ValueIndexFileName(condition.kind);
        const std::shared_ptr<const ByteArray> loaded = setup.files
            ? setup.files->ValueList(fileName)
            : std::make_shared<const ByteArray>(LoadFileBytes(fileName, bcDecompress));
        if (!loaded || loaded->empty())
            return TEvalStatus::NoEffect;
        const ByteArray &index = *loaded;
        if (const auto *authors = std::get_if<TListSearchList>(&condition.terms))
            return EvaluateAuthors(index, *authors, setup.articleCount, stop, v, scope);
        if (const auto *numbers = std::get_if<TNumSearchList>(&condition.terms))
            return EvaluateNumbers(index, *numbers, setup.articleCount, stop, v, scope);
        return TEvalStatus::NoEffect;
    }
    case ckSection:
        if (const auto *sections = std::get_if<TTreeSearchList>(&condition.terms))
            return EvaluateSections(*sections, setup.articleCount, stop, v, scope);
        return TEvalStatus::NoEffect;
    default: return EvaluateFullTextCondition(setup, condition, scope, stop, onMessage, v);
    }
}

} // namespace

bool RunSearch(const TSearchSetup &setup, const TSearchList &conditions, TArticleVector &hits,
               const TStopFlag &stop, const TSearchMessageHandler &onMessage)
{
    hits.resize(static_cast<std::size_t>(std::max(setup.articleCount, 0)), 0);
    TArticleVector v;
    // While every article is a hit, a scope restricts nothing and would only cost a count.
    bool everyArticle = hits.empty() || std::memchr(hits.data(), 0, hits.size()) == nullptr;
    for (const TSearchCondition &condition : conditions) {
        if (StopRequested(stop))
            return true;
        // AND and AND NOT can only clear hits, so their vector matters only where there is a hit
        // now: the evaluators look at those articles alone. OR needs every article.
        const TArticleVector *scope = condition.logic == llOr || everyArticle ? nullptr : &hits;
        // Every article AND v is v: while every article is a hit, an AND condition is evaluated
        // straight into the hits, which saves a vector and a pass over it.
        const bool intoHits = everyArticle && (condition.logic == llAnd || condition.logic == llArea);
        TArticleVector &target = intoHits ? hits : v;
        const TEvalStatus status = EvaluateCondition(setup, condition, scope, stop, onMessage, target);
        if (status == TEvalStatus::NoEffect) {
            if (intoHits)
                hits.assign(static_cast<std::size_t>(std::max(setup.articleCount, 0)), 1);
        } else {
            if (!intoHits)
                Combine(hits, v, condition.logic);
            everyArticle = everyArticle && condition.logic == llOr;
        }
        if (status == TEvalStatus::Stopped)
            return true;
    }
    return StopRequested(stop);
}

std::uint16_t SearchResultCode(const TArticleVector &hits, bool stopped)
{
    const bool found = std::find(hits.begin(), hits.end(), 1) != hits.end();
    return stopped || found ? kSearchFoundOrStopped : kSearchFoundNothing;
}

TSearchThread::TSearchThread(TSearchSetup setup, bool scope)
    : m_setup(std::move(setup))
    , m_hits(static_cast<std::size_t>(std::max(m_setup.articleCount, 0)), scope ? 0 : 1)
{
}

TSearchThread::~TSearchThread()
{
    Terminate();
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach(); // destroyed from its own end handler: Run touches nothing afterwards
    Wait();
}

void TSearchThread::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
}

void TSearchThread::Wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void TSearchThread::Run()
{
    TSearchOutcome outcome;
    try {
        outcome.stopped = RunSearch(m_setup, m_conditions, m_hits, m_stop, m_onMessage);
    } catch (const std::exception &) {
        // Out of memory for the article vectors: the search found nothing rather than ending
        // the program from a worker thread.
        std::fill(m_hits.begin(), m_hits.end(), 0);
        outcome.stopped = false;
    }
    outcome.resultCode = SearchResultCode(m_hits, outcome.stopped);
    outcome.hits = std::move(m_hits);
    outcome.conditions = std::move(m_conditions);
    if (m_onEnd)
        m_onEnd(std::move(outcome));
}

} // namespace yx
