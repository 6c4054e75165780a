#pragma once
// The search worker: evaluates a condition list over every article on its own thread and leaves
// one hit byte per article. It reads the data files through its own mapping and buffers, the
// section catalogue nodes its terms point to, and nothing else; it touches no GUI object. The
// owner keeps the catalogue unchanged while it runs.
#include "search/article_vector.h"
#include "search/search_file_cache.h"
#include "search/search_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace yx {

struct TSearchSetup {
    std::string dataDir;               // folder of MAIN.DIC and the value-list files, ending in '/'
    std::int32_t articleCount = 0;     // records of MAIN.IDX
    bool fullTextIncludesTitles = true; // taken once, when the search is set up
    // Files kept between the searches of one open data set; without it every condition loads
    // (and maps) its file afresh.
    std::shared_ptr<TSearchFileCache> files;
};

inline constexpr std::uint16_t kSearchFoundOrStopped = 1;
inline constexpr std::uint16_t kSearchFoundNothing = 2;

struct TSearchOutcome {
    std::uint16_t resultCode = kSearchFoundNothing;
    bool stopped = false;
    TArticleVector hits;
    TSearchList conditions;
};

// Messages for the user raised during a search (GBK), e.g. a missing dictionary. Called on the
// searching thread; a GUI forwards them to its own thread.
using TSearchMessageHandler = std::function<void(const std::string &message)>;

// Evaluates the conditions in order and merges each into hits by its logic (AND, OR, AND NOT).
// A stop ends the evaluation: the condition being evaluated still merges its partial vector and
// later ones are skipped. Returns whether it was stopped.
bool RunSearch(const TSearchSetup &setup, const TSearchList &conditions, TArticleVector &hits,
               const TStopFlag &stop, const TSearchMessageHandler &onMessage);

// 1 when stopped or when some article is a hit, 2 otherwise.
std::uint16_t SearchResultCode(const TArticleVector &hits, bool stopped);

// One search on a thread of its own. Set up, mark the scope, hand over the conditions and the
// handlers, then Start. The end handler runs once on the worker thread with the outcome; the
// owner destroys the object on its own thread afterwards (destroying asks a running search to
// stop and waits for it).
class TSearchThread
{
public:
    using TEndHandler = std::function<void(TSearchOutcome outcome)>;

    // The hits start as every article, or none when searching inside an earlier result (scope):
    // the caller then sets the hits of that result's articles before starting.
    TSearchThread(TSearchSetup setup, bool scope);
    ~TSearchThread();
    TSearchThread(const TSearchThread &) = delete;
    TSearchThread &operator=(const TSearchThread &) = delete;

    TArticleVector &Hits() { return m_hits; }
    void SetConditions(TSearchList conditions) { m_conditions = std::move(conditions); }
    void SetEndHandler(TEndHandler onEnd) { m_onEnd = std::move(onEnd); }
    void SetMessageHandler(TSearchMessageHandler onMessage) { m_onMessage = std::move(onMessage); }

    // Runs once; later calls do nothing.
    void Start();
    // Asks the search to stop; it ends soon (the evaluators look at the request for every
    // article block, value record or catalogue node) and still reports what it found.
    void Terminate() { m_stop.store(true, std::memory_order_relaxed); }
    // Waits for the thread to finish.
    void Wait();

private:
    void Run();

    TSearchSetup m_setup;
    TArticleVector m_hits;
    TSearchList m_conditions;
    TEndHandler m_onEnd;
    TSearchMessageHandler m_onMessage;
    TStopFlag m_stop{false};
    std::thread m_thread;
};

} // namespace yx
