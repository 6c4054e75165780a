/*
 * Builds the search form by hand at fixed design coordinates and keeps it in step with a
 * TQueryModel. Each condition box writes its edited text into the model, ShowModel writes the
 * model's texts and histories back into the boxes, and TakeConditions reads every box before
 * asking the model for the search start. Picker buttons fetch their tables from m_pickerSource at
 * each click and rewrite their box only when the picker confirms. All logic edits share one
 * cbLogic list: the event filter lays it over the edit being entered and, on focus loss, writes
 * the chosen logic to that edit's tag and to the model. Prepare must run after construction.
 */
#include "search/widgets/search_form.h"

#include "platform/gbk_codec.h"
#include "search/widgets/busy_indicator.h"
#include "search/widgets/form_picture.h"
#include "search/widgets/later_pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace yx {

namespace {

// 16108378 as the window system stores colours: 0x00BBGGRR.
const QColor kFormColour(0x5A, 0xCA, 0xF5);

// Component tags are the "Tag" property, as everywhere in the window.
void SetTag(QObject *component, int tag)
{
    // Each box's tag holds its condition kind, and each logic edit's tag holds its logic index.
    // TagOf reads 0 where no tag has been set.
    component->setProperty("Tag", tag);
}

int TagOf(const QObject *component)
{
    return component->property("Tag").toInt();
}

// The box a logic edit or picker button belongs to.
constexpr const char *kBoxProperty = "QueryBox";

void SetHint(QWidget *widget, const QString &hint)
{
    // Sets both the tool tip and the status tip, so the hint appears on hover and in a status bar.
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QLabel *Caption(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    // Only the position is set by the caller, so adjustSize gives the label the size of its text.
    label->adjustSize();
    return label;
}

QString LogicWord(int logic)
{
    // LogicName yields GBK bytes, which are decoded here for display.
    return FromGbk(LogicName(logic));
}

// Left column: picker buttons and row captions; right column: the condition boxes.
constexpr int kBoxLeft = 36;
constexpr int kRowHeight = 21;
constexpr int kLanMuRow = 72;
constexpr int kBiaoTiRow = 100;
constexpr int kZhengWenRow = 128;
// The picture spans y 62 to 156. It lies behind the visible rows, which run from 72 to 149 (128 +
// 21), and ends above the button row at 166.
constexpr int kPictureTop = 62;
constexpr int kPictureHeight = 94;
constexpr int kButtonRow = 166;

} // namespace

TSearchForm::TSearchForm(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Sch_Bar"));
    setMinimumSize(kDesignWidth, kDesignHeight);
    // The height is fixed but only the width has a minimum, so the form can stretch sideways;
    // resizeEvent widens the picture to match.
    setFixedHeight(kDesignHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kFormColour);
    setPalette(colours);
    setAutoFillBackground(true);

    // The picture first, so that every row is drawn over it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setGeometry(0, kPictureTop, kDesignWidth, kPictureHeight);
    // The picture is rendered at twice the label's size and scaled down by setScaledContents.
    Image1->setPixmap(SearchFormPicture(QSize(kDesignWidth, kPictureHeight) * 2));

    ckZhengWen = new QCheckBox(QStringLiteral("检索全文时包含标题"), this);
    ckZhengWen->setObjectName(QStringLiteral("ckZhengWen"));
    ckZhengWen->setChecked(true);
    ckZhengWen->setGeometry(4, 2, kDesignWidth - 6, 18);

    ckSearchScope = new QCheckBox(QStringLiteral("二次检索："), this);
    ckSearchScope->setObjectName(QStringLiteral("ckSearchScope"));
    // The scope tick starts disabled. Only EnableScope makes it tickable.
    ckSearchScope->setEnabled(false);
    ckSearchScope->setGeometry(4, 23, 80, 20);
    cbSearchScope = new QComboBox(this);
    cbSearchScope->setObjectName(QStringLiteral("cbSearchScope"));
    cbSearchScope->setEnabled(false);
    cbSearchScope->setGeometry(84, 23, kDesignWidth - 90, 20);
    SetHint(cbSearchScope, QStringLiteral("检索范围指对整张光盘或某次检索结果进行下述条件检索"));
    // The scope list follows the tick when the user toggles it.
    connect(ckSearchScope, &QCheckBox::toggled, cbSearchScope, &QWidget::setEnabled);

    Caption(this, "lblItems", QStringLiteral("检索项目"), 2, 46);
    Caption(this, "lblConditions", QStringLiteral("检索条件"), 84, 46);
    Caption(this, "lblLogic", QStringLiteral("逻辑关系"), 120, 46)->hide();

    // Prepare and ShowModel index m_boxes and m_logicEdits for every box kind. Each kind therefore
    // needs a box from BuildRows and an edit from BuildLogicEdits before either of those runs.
    BuildRows();
    BuildLogicEdits();
    BuildButtons();
}

void TSearchForm::BuildRows()
{
    // Visible rows: section (with its picker), title, full text.
    PickerButton("btnLanMu", QStringLiteral("栏目"), qbSection, kLanMuRow);
    SetHint(findChild<QToolButton *>(QStringLiteral("btnLanMu")), QStringLiteral("政策法规类别"));
    ConditionBox("cbLanMu", qbSection, QStringLiteral("文章的栏目"), kLanMuRow);
    Caption(this, "lblBiaoTi", QStringLiteral("标题"), 6, kBiaoTiRow + 3);
    ConditionBox("cbBiaoTi", qbTitle, QStringLiteral("文章的主标题"), kBiaoTiRow);
    Caption(this, "lblZhengWen", QStringLiteral("全文"), 6, kZhengWenRow - 4);
    Caption(this, "lblZuoZhe", QStringLiteral("(作者)"), 1, kZhengWenRow + 10);
    ConditionBox("cbZhengWen", qbFullText, QString(), kZhengWenRow);

    // Rows this form does not offer: they keep their boxes and pickers, hidden.
    const struct {
        const char *button;
        const char *caption;
        const char *box;
        const char *hint;
        TQueryBox query;
    } hidden[] = {
        {"btnQiHao", "期号", "cbQiHao", "年内期号", qbIssue},
        {"btnZQiHao", "总期", "cbZQiHao", "总期号", qbRunningIssue},
        {"btnBanHao", "页号", "cbBanHao", "文章所在的版号", qbPage},
        {"btnZuoZhe", "作者", "cbZuoZhe", "文章的作者", qbAuthor},
    };
    for (const auto &row : hidden) {
        // Every hidden row sits at the section row's position. They are still created so that
        // m_boxes and the picker handlers have a widget for each kind.
        PickerButton(row.button, QString::fromUtf8(row.caption), row.query, kLanMuRow)->hide();
        ConditionBox(row.box, row.query, QString::fromUtf8(row.hint), kLanMuRow)->hide();
    }
}

QComboBox *TSearchForm::ConditionBox(const char *name, TQueryBox box, const QString &hint, int y)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // There is no completer and the insert policy is NoInsert, so typed text stays in the edit
    // line and the model. The drop-down list changes only through ShowBox.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Duplicates are allowed, so the history is shown exactly as the model keeps it.
    combo->setDuplicatesEnabled(true);
    combo->setGeometry(kBoxLeft, y, kDesignWidth - 40, kRowHeight);
    if (!hint.isEmpty())
        SetHint(combo, hint);
    SetTag(combo, QueryBoxKind(box));
    // Every edit goes straight into the model as GBK, so the model's text stays current between
    // searches.
    connect(combo, &QComboBox::editTextChanged, this, [this, box](const QString &text) { BoxTextEdited(box, text); });
    m_boxes[box] = combo;
    return combo;
}

QToolButton *TSearchForm::PickerButton(const char *name, const QString &caption, TQueryBox box, int y)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setGeometry(2, y, 32, kRowHeight);
    button->setProperty(kBoxProperty, int(box));
    connect(button, &QToolButton::clicked, this, [this, box] { PickerClicked(box); });
    return button;
}

void TSearchForm::BuildLogicEdits()
{
    const struct {
        const char *name;
        TQueryBox box;
    } edits[] = {
        {"edtQiHao", qbIssue},     {"edtZQiHao", qbRunningIssue}, {"edtBanHao", qbPage},
        {"edtBiaoTi", qbTitle},    {"edtZuoZhe", qbAuthor},       {"edtLanMu", qbSection},
        {"edtZhengWen", qbFullText},
    };
    for (const auto &entry : edits) {
        auto *edit = new QLineEdit(LogicWord(llAnd), this);
        edit->setObjectName(QString::fromLatin1(entry.name));
        edit->setReadOnly(true);
        // All logic edits share one position at the right of the section row. ShowLogicList copies
        // the geometry of whichever edit it opens for.
        edit->setGeometry(kDesignWidth - 44, kLanMuRow, 42, kRowHeight);
        edit->setProperty(kBoxProperty, int(entry.box));
        SetTag(edit, llAnd);
        // The filter makes a focus or a click on this edit open the shared logic list.
        edit->installEventFilter(this);
        edit->hide();
        m_logicEdits[entry.box] = edit;
    }
    cbLogic = new QComboBox(this);
    cbLogic->setObjectName(QStringLiteral("cbLogic"));
    SetHint(cbLogic, QStringLiteral("各条件项目间的逻辑关系"));
    // cbLogic is filtered as well, so that its FocusOut ends the choice.
    cbLogic->installEventFilter(this);
    cbLogic->hide();
}

void TSearchForm::BuildButtons()
{
    const auto button = [this](const char *name, const QString &caption, const QString &hint, int x) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setGeometry(x, kButtonRow, 56, 24);
        SetHint(b, hint);
        return b;
    };
    btnStartSearch = button("btnStartSearch", QStringLiteral("检索"), QStringLiteral("开始执行检索条件，进行检索"), kBoxLeft);
    btnStopSearch = button("btnStopSearch", QStringLiteral("停止"), QStringLiteral("终止检索过程"), kBoxLeft + 64);
    // The stop button stays disabled until ShowSearching and is disabled again by ShowIdle.
    btnStopSearch->setEnabled(false);
    connect(btnStartSearch, &QToolButton::clicked, this, &TSearchForm::StartClicked);
    connect(btnStopSearch, &QToolButton::clicked, this, &TSearchForm::StopClicked);

    // The indicator takes the start button's place while a search runs.
    Animate = new TBusyIndicator(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    // The indicator is centred on the start button. Horizontally, the button spans 36 to 92 and
    // the indicator 50 to 80, both centred near x 64. Vertically, 163 to 193 and 166 to 190 are
    // both centred on y 178.
    Animate->setGeometry(kBoxLeft + 14, kButtonRow - 3, 30, 30);
    Animate->hide();
}

void TSearchForm::Prepare(const std::string &searchConfigFile)
{
    // Each call resets every box's kind tag, every edit's tag and text, and the model's logic to
    // AND.
    for (int b = 0; b < kQueryBoxCount; ++b) {
        const auto box = static_cast<TQueryBox>(b);
        SetTag(m_boxes[box], QueryBoxKind(box));
        QLineEdit *edit = m_logicEdits[box];
        SetTag(edit, llAnd);
        edit->setText(LogicWord(llAnd));
        m_model.Box(box).logic = llAnd;
    }
    {
        // The blocker stops clear and addItems from emitting index changes while the list is
        // rebuilt.
        const QSignalBlocker quiet(cbLogic);
        // Each item's index is used as its logic value: ShowLogicList selects by tag and
        // LeaveLogicList stores the index. This order must therefore follow the logic numbering.
        cbLogic->clear();
        // Ranges are a logic of picked values only, never of whole conditions.
        cbLogic->addItems({LogicWord(llAnd), LogicWord(llOr), LogicWord(llAndNot)});
    }
    // Histories are loaded into the model first; ShowModel then copies them into the boxes.
    m_model.LoadHistories(searchConfigFile);
    ShowModel();
}

void TSearchForm::ShowModel()
{
    for (int b = 0; b < kQueryBoxCount; ++b)
        ShowBox(static_cast<TQueryBox>(b));
}

void TSearchForm::ShowBox(TQueryBox box)
{
    QComboBox *combo = m_boxes[box];
    const TConditionBox &condition = m_model.Box(box);
    // Signals are blocked so that clearing and refilling the box does not report text changes back
    // into the model.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string &item : condition.history)
        combo->addItem(FromGbk(item));
    // The index is set to -1 before setting the text, so no history item is selected and the box
    // shows the model's own text even when it matches no item.
    combo->setCurrentIndex(-1);
    combo->setEditText(FromGbk(condition.text));
}

void TSearchForm::BoxTextEdited(TQueryBox box, const QString &text)
{
    m_model.Box(box).text = ToGbk(text);
}

TSearchStart TSearchForm::TakeConditions(const TParseSources &sources)
{
    // The boxes' texts as they stand now, whatever signals were missed.
    for (int b = 0; b < kQueryBoxCount; ++b)
        BoxTextEdited(static_cast<TQueryBox>(b), m_boxes[static_cast<std::size_t>(b)]->currentText());
    // Start changes the texts and histories only in the model. Without ShowModel afterwards, the
    // boxes would still show the old texts.
    TSearchStart start = m_model.Start(sources);
    ShowModel();
    return start;
}

bool TSearchForm::FullTextIncludesTitles() const
{
    return ckZhengWen->isChecked();
}

void TSearchForm::SetFullTextIncludesTitles(bool on)
{
    ckZhengWen->setChecked(on);
}

bool TSearchForm::ScopeTicked() const
{
    return ckSearchScope->isChecked();
}

void TSearchForm::SetScopeTicked(bool on)
{
    ckSearchScope->setChecked(on);
    // The list is enabled here directly, because setChecked to the state already held emits no
    // toggled signal and the connection would not run.
    cbSearchScope->setEnabled(on);
}

void TSearchForm::EnableScope()
{
    ckSearchScope->setEnabled(true);
}

int TSearchForm::ScopeIndex() const
{
    return cbSearchScope->currentIndex();
}

int TSearchForm::ScopeCount() const
{
    return cbSearchScope->count();
}

void TSearchForm::InsertScopeEntry(const QString &entry)
{
    // Entries go in newest first: each is inserted at index 0 and selected, so ScopeIndex 0 means
    // the latest entry.
    cbSearchScope->insertItem(0, entry);
    cbSearchScope->setCurrentIndex(0);
}

void TSearchForm::ShowStarting()
{
    Animate->show();
    Animate->Start();
    // Stop is not enabled here; that happens only in ShowSearching.
    btnStartSearch->hide();
}

void TSearchForm::ShowSearching()
{
    btnStartSearch->hide();
    btnStopSearch->setEnabled(true);
}

void TSearchForm::ShowIdle()
{
    btnStopSearch->setEnabled(false);
    btnStartSearch->show();
    btnStartSearch->setEnabled(true);
    // ShowIdle undoes both the other states: stop is disabled, start is shown and enabled, and the
    // indicator is stopped and hidden.
    Animate->Stop();
    Animate->hide();
}

void TSearchForm::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The picture keeps its band but follows the form's width.
    Image1->setGeometry(0, kPictureTop, width(), kPictureHeight);
}

void TSearchForm::PickerClicked(TQueryBox box)
{
    const int kind = QueryBoxKind(box);
    if (kind == ckSection)
        PickSections();
    else
        PickFromList(box, kind);
    // The box is repainted after every pick, including a missing table or a cancel.
    m_boxes[box]->update();
}

void TSearchForm::PickFromList(TQueryBox box, int kind)
{
    // With no source, every table is null. The table is also null for any kind other than the four
    // listed, and then no picker opens.
    const TPickerTables tables = m_pickerSource ? m_pickerSource() : TPickerTables{};
    const TValueTable *table = kind == ckIssue          ? tables.years
                               : kind == ckRunningIssue ? tables.issues
                               : kind == ckPage         ? tables.pages
                               : kind == ckAuthor       ? tables.authors
                                                        : nullptr;
    if (!table)
        return;
    QComboBox *combo = m_boxes[box];
    // The box's current text is parsed against the table into values and logic, which the picker
    // starts from.
    TPickedIndices picked = ParseCondition(*table, ToGbk(combo->currentText()));
    const QString caption = QStringLiteral("选择") + FromGbk(ConditionKindName(kind));
    // Numbers may be joined by OR, AND NOT and ranges; authors by AND, OR and AND NOT.
    const int allowed = kind == ckAuthor ? 7 : 14;
    // Only a confirmed pick rewrites the text. setEditText also fires editTextChanged, which
    // stores the new text in the model.
    if (SelectFromList(this, *table, picked.values, picked.logic, caption, allowed) == kPickerConfirmed)
        combo->setEditText(FromGbk(FormatCondition(*table, picked.values, &picked.logic)));
}

void TSearchForm::PickSections()
{
    QComboBox *combo = m_boxes[qbSection];
    const TPickerTables tables = m_pickerSource ? m_pickerSource() : TPickerTables{};
    TPickedStrings picked = ParseCondition(std::string_view(ToGbk(combo->currentText())));
    if (SelectFromTree(this, tables.sectionTree, picked.values, picked.logic, QStringLiteral("选择栏目"), false) ==
        kPickerConfirmed)
        combo->setEditText(FromGbk(FormatCondition(picked.values, &picked.logic)));
}

bool TSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    // The property check limits this to the logic edits; the picker buttons carry the property too
    // but are not line edits.
    if (auto *edit = qobject_cast<QLineEdit *>(watched);
        edit && edit->property(kBoxProperty).isValid() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        ShowLogicList(edit);
    } else if (watched == cbLogic && event->type() == QEvent::FocusOut) {
        // The list's own drop-down takes the focus for a moment; that is not leaving it.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            LeaveLogicList();
    }
    // The event is never consumed here; the base class decides the result.
    return QFrame::eventFilter(watched, event);
}

void TSearchForm::ShowLogicList(QLineEdit *edit)
{
    m_logicOwner = edit;
    // The list is laid over the edit at the same geometry. Its current index comes from the edit's
    // tag, which equals the edit's logic.
    cbLogic->setGeometry(edit->geometry());
    cbLogic->setCurrentIndex(TagOf(edit));
    cbLogic->show();
    cbLogic->raise();
    // Focus moves to the list, so its later FocusOut, when not caused by its own popup, ends the
    // choice.
    cbLogic->setFocus(Qt::OtherFocusReason);
}

void TSearchForm::LeaveLogicList()
{
    cbLogic->hide();
    QLineEdit *edit = m_logicOwner;
    m_logicOwner = nullptr;
    // With no owner, nothing is written back.
    if (!edit)
        return;
    // currentIndex is -1 when the list is empty; max turns that into 0, the AND logic.
    const int logic = std::max(0, cbLogic->currentIndex());
    edit->setText(cbLogic->currentText());
    SetTag(edit, logic);
    // The edit's box property leads back to its box in the model, so the model's logic and the
    // edit's tag always match.
    m_model.Box(static_cast<TQueryBox>(edit->property(kBoxProperty).toInt())).logic = static_cast<TLogic>(logic);
}

} // namespace yx
