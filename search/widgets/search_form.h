#pragma once
// The search form above the result tree: the condition boxes with their drop-down histories
// (kept in a TQueryModel), the full-text option, the choice of an earlier result as the scope,
// the start and stop buttons with the busy indicator, the picker buttons, and the logic edits
// with their shared logic list. The rows of issues, running issues, pages and authors and the
// logic edits exist but stay hidden.
//
// The form owns no search: it reports clicks on the start and stop buttons and hands over the
// condition list; the window runs the search and tells the form which state to show.
#include "search/condition_format.h"
#include "search/query_model.h"

#include <QFrame>
#include <QString>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace yx {

struct TDataTreeNode;
class TBusyIndicator;

// What the picker buttons choose from; any of them may be missing (the button then only
// repaints its box). Asked for at every click, so it always describes the open data set.
struct TPickerTables {
    const TValueTable *years = nullptr;   // kind 1
    const TValueTable *issues = nullptr;  // kind 2
    const TValueTable *pages = nullptr;   // kind 3
    const TValueTable *authors = nullptr; // kind 8
    const TDataTreeNode *sectionTree = nullptr;
};
using TPickerSource = std::function<TPickerTables()>;

class TSearchForm : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 169;
    static constexpr int kDesignHeight = 217;

    explicit TSearchForm(QWidget *parent = nullptr);

    // Form preparation: box kinds as tags, every logic edit back to "并且" (tag 0), the logic
    // list, and the histories appended from the search configuration file (a missing or damaged
    // file leaves them empty or filled up to the first failed read).
    void Prepare(const std::string &searchConfigFile);
    void SetPickerSource(TPickerSource source) { m_pickerSource = std::move(source); }

    TQueryModel &Model() { return m_model; }
    const TQueryModel &Model() const { return m_model; }

    // The start of a search: every box with text adds its condition and is cleared; each text
    // used moves to the top of its box's history. Shows the boxes as the model now has them.
    TSearchStart TakeConditions(const TParseSources &sources);

    // "检索全文时包含标题".
    bool FullTextIncludesTitles() const;
    void SetFullTextIncludesTitles(bool on);

    // The scope: searching inside an earlier result chosen in the scope list (newest first).
    bool ScopeTicked() const;
    void SetScopeTicked(bool on);
    void EnableScope();
    int ScopeIndex() const; // -1 when nothing is chosen
    int ScopeCount() const;
    void InsertScopeEntry(const QString &entry); // at the top, and chosen

    // Button states: starting (indicator runs, start hidden), searching (stop enabled), idle.
    void ShowStarting();
    void ShowSearching();
    void ShowIdle();

    // The combo box of a condition row.
    QComboBox *Box(TQueryBox box) const { return m_boxes[box]; }
    // Puts the model's texts and histories into the boxes.
    void ShowModel();

signals:
    void StartClicked();
    void StopClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildRows();
    void BuildButtons();
    void BuildLogicEdits();
    QComboBox *ConditionBox(const char *name, TQueryBox box, const QString &hint, int y);
    QToolButton *PickerButton(const char *name, const QString &caption, TQueryBox box, int y);
    void ShowBox(TQueryBox box);
    void BoxTextEdited(TQueryBox box, const QString &text);
    void PickerClicked(TQueryBox box);
    void PickFromList(TQueryBox box, int kind);
    void PickSections();
    void ShowLogicList(QLineEdit *edit);
    void LeaveLogicList();

    TQueryModel m_model;
    TPickerSource m_pickerSource;
    std::array<QComboBox *, kQueryBoxCount> m_boxes{};
    std::array<QLineEdit *, kQueryBoxCount> m_logicEdits{};
    QLineEdit *m_logicOwner = nullptr; // the edit cbLogic stands over while shown

    QCheckBox *ckZhengWen = nullptr;
    QCheckBox *ckSearchScope = nullptr;
    QComboBox *cbSearchScope = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *btnStartSearch = nullptr;
    QToolButton *btnStopSearch = nullptr;
    TBusyIndicator *Animate = nullptr;
    QComboBox *cbLogic = nullptr;
};

} // namespace yx
