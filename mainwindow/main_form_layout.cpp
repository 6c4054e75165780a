// The main window's components: names, captions, hints, sizes and places.
#include "mainwindow/article_list_model.h"
#include "mainwindow/article_list_view.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "mainwindow/splitter_bar.h"
#include "mainwindow/status_texts.h"
#include "mainwindow/tool_bar_icons.h"
#include "platform/widgets/start_screen_control.h"
#include "search/widgets/search_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace yx {

namespace {

// 16108378 as the window system stores colours: 0x00BBGGRR.
const QColor kPanelColour(0x5A, 0xCA, 0xF5);

// Sized in pixels, not points, so the text keeps the same pixel height inside the fixed-size
// buttons and panels it is used in; a point size would grow or shrink with the screen's
// resolution.
QFont SongTi(int pixelSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    return font;
}

// The same text serves as the hover tooltip and as the status tip, which Qt shows in the main
// window's status bar while the pointer is over the widget.
void SetHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// The palette is copied, changed and set back because palette() returns a copy. Without
// setAutoFillBackground a plain child widget does not paint its Window colour, and the fill would
// not show.
void Fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The button is appended to the bar's existing layout, so the bar must already have one, and the
// order of calls sets the left-to-right order of the buttons. With NoFocus a click leaves keyboard
// focus where it was. The fixed 35x45 size holds the icon with its caption under it.
QToolButton *ToolButton(QWidget *bar, const char *name, const QString &caption, ToolIcon icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(ToolBarIcon(icon));
    button->setIconSize(QSize(kToolIconSize, kToolIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(35, 45);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(SongTi(14));
    // The caption text is drawn in red through the ButtonText role.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::red);
    button->setPalette(palette);
    bar->layout()->addWidget(button);
    return button;
}

// A sunken vertical line, 8 pixels wide and 40 high, is placed at the current end of the bar,
// between two groups of buttons.
void ToolSeparator(QWidget *bar)
{
    auto *line = new QFrame(bar);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    line->setFixedSize(8, 40);
    bar->layout()->addWidget(line);
}

// The page is created without a parent. addTab reparents it into the tab widget, which then owns
// it.
QWidget *Page(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

// Passing the page to the constructor installs the layout on it. Zero margins and spacing let the
// single child fill the page edge to edge.
QVBoxLayout *FillingLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A fontPixels of zero or less keeps the inherited window font. tvRiQi passes 0; the other two
// trees pass 15.
TCatalogueTree *Tree(QWidget *page, const char *name, const QString &hint, int fontPixels)
{
    auto *tree = new TCatalogueTree(page);
    tree->setObjectName(QString::fromLatin1(name));
    SetHint(tree, hint);
    if (fontPixels > 0)
        tree->setFont(SongTi(fontPixels));
    return tree;
}

TArticleListView *ListView(QWidget *parent, const char *name, TArticleListModel *model)
{
    auto *list = new TArticleListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->SetListModel(model);
    return list;
}

} // namespace

// The central column stacks the cool bar above a row of left pages, splitter and right pages. The
// overlays need pcViewer as their parent, so they are built after BuildRightPages. The event
// filter sends pcViewer's events through this window's eventFilter.
void TfrmMain::BuildLayout()
{
    // Widgets that set no font of their own inherit this 9-point window font.
    QFont windowFont(QStringLiteral("宋体"));
    windowFont.setPointSize(9);
    setFont(windowFont);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto *column = FillingLayout(central);
    BuildCoolBar(central);
    column->addWidget(CoolBar);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(BuildLeftPages());
    // The splitter is given pcTreeList, so it can only be built once BuildLeftPages has set that
    // member. Its limits of 177 equal the fixed width of that page control.
    Splitter = new TSplitterBar(Qt::Vertical, pcTreeList, 2, central);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->SetPaneLimits(177, 177);
    row->addWidget(Splitter);
    // Stretch factor 1 gives the viewer pages all the extra width, while the left pages and the
    // splitter keep their own sizes.
    row->addWidget(BuildRightPages(), 1);
    column->addLayout(row, 1);
    setCentralWidget(central);

    BuildOverlays(pcViewer);
    pcViewer->installEventFilter(this);
    BuildStatusBar();
}

void TfrmMain::BuildCoolBar(QWidget *parent)
{
    CoolBar = new QFrame(parent);
    CoolBar->setObjectName(QStringLiteral("CoolBar"));
    Fill(CoolBar, kPanelColour);
    CoolBar->setFont(SongTi(16));
    // The palette is read after Fill, so it already holds the panel colour. Adding yellow text to
    // it keeps both settings.
    QPalette yellow = CoolBar->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    CoolBar->setPalette(yellow);
    // 49 equals a 45-pixel button plus the band's top and bottom margins of 2 each.
    CoolBar->setFixedHeight(49);
    auto *band = new QHBoxLayout(CoolBar);
    band->setContentsMargins(2, 2, 2, 2);

    ToolBar = new QWidget(CoolBar);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto *buttons = new QHBoxLayout(ToolBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    band->addWidget(ToolBar);
    // The stretch after the tool bar keeps the buttons packed to the left.
    band->addStretch(1);

    btnBack = ToolButton(ToolBar, "btnBack", QStringLiteral("后退"), ToolIcon::Back);
    btnForward = ToolButton(ToolBar, "btnForward", QStringLiteral("前进"), ToolIcon::Forward);
    ToolSeparator(ToolBar);
    btnFirst = ToolButton(ToolBar, "btnFirst", QStringLiteral("首篇"), ToolIcon::First);
    btnPrior = ToolButton(ToolBar, "btnPrior", QStringLiteral("前篇"), ToolIcon::Prior);
    btnNext = ToolButton(ToolBar, "btnNext", QStringLiteral("后篇"), ToolIcon::Next);
    btnLast = ToolButton(ToolBar, "btnLast", QStringLiteral("末篇"), ToolIcon::Last);
    ToolSeparator(ToolBar);
    btnCopy = ToolButton(ToolBar, "btnCopy", QStringLiteral("另存"), ToolIcon::Save);
    btnPrint = ToolButton(ToolBar, "btnPrint", QStringLiteral("打印"), ToolIcon::Print);
    tbAutoScroll = ToolButton(ToolBar, "tbAutoScroll", QStringLiteral("自播"), ToolIcon::AutoScroll);
    ToolSeparator(ToolBar);
    btnBackStyle = ToolButton(ToolBar, "btnBackStyle", QStringLiteral("视听"), ToolIcon::BackStyle);
    btnTextStyle = ToolButton(ToolBar, "btnTextStyle", QStringLiteral("正文"), ToolIcon::TextStyle);
    btnPictTabStyle = ToolButton(ToolBar, "btnPictTabStyle", QStringLiteral("图表"), ToolIcon::PictTabStyle);
    tbIndexColumn = ToolButton(ToolBar, "tbIndexColumn", QStringLiteral("全屏"), ToolIcon::IndexColumn);
    btnHelp = ToolButton(ToolBar, "btnHelp", QStringLiteral("关于"), ToolIcon::About);
    ToolButton1 = ToolButton(ToolBar, "ToolButton1", QStringLiteral("帮助"), ToolIcon::Help);
    ToolSeparator(ToolBar);
    btnExit = ToolButton(ToolBar, "btnExit", QStringLiteral("退出"), ToolIcon::Exit);

    // Each of the four article-navigation buttons carries its nt code as a tag, read back with
    // TagOf the same way as the history menu items' entry numbers.
    SetTag(btnFirst, ntFirst);
    SetTag(btnPrior, ntPrior);
    SetTag(btnNext, ntNext);
    SetTag(btnLast, ntLast);
    SetHint(btnBack, QStringLiteral("显示最近操作内容"));
    SetHint(btnForward, QStringLiteral("显示最近操作内容"));
    SetHint(btnCopy, QStringLiteral("将当前文章拷贝到磁盘文件"));
    SetHint(btnPrint, QStringLiteral("打印当前文章"));
    SetHint(tbAutoScroll, QStringLiteral("按可变速度连续播放文章"));
    SetHint(btnBackStyle, QStringLiteral("设置正文阅读的背景效果"));
    SetHint(btnTextStyle, QStringLiteral("设置正文的显示参数"));
    SetHint(btnPictTabStyle, QStringLiteral("设置图表的显示参数"));
    SetHint(tbIndexColumn, QStringLiteral("隐藏左侧索引栏"));
    SetHint(btnExit, QStringLiteral("退出本光盘系统"));
    btnHelp->hide();
    for (QToolButton *off : {btnBack, btnForward, btnFirst, btnPrior, btnNext, btnLast, tbAutoScroll})
        off->setEnabled(false);

    tool_swf = new TStartScreenControl(CoolBar);
    tool_swf->setObjectName(QStringLiteral("tool_swf"));
    SetHint(tool_swf, QStringLiteral("多媒体超链区"));
    // The control is placed by hand rather than by the band layout: 156 pixels in from CoolBar's
    // right edge, using the width CoolBar has at this call.
    tool_swf->setGeometry(CoolBar->width() - 156, 0, 156, 47);
    tool_swf->hide();
}

QWidget *TfrmMain::BuildLeftPages()
{
    pcTreeList = new TPageControl(40);
    pcTreeList->setObjectName(QStringLiteral("pcTreeList"));
    pcTreeList->setFixedWidth(177);
    SetHint(pcTreeList, QStringLiteral("目录索引列表"));

    tsRiQi = Page(pcTreeList, "tsRiQi", QStringLiteral("年份"));
    tvRiQi = Tree(tsRiQi, "tvRiQi", QStringLiteral("按日期目录索引列表"), 0);
    FillingLayout(tsRiQi)->addWidget(tvRiQi);

    tsLanMu = Page(pcTreeList, "tsLanMu", QStringLiteral("栏目"));
    tvLanMu = Tree(tsLanMu, "tvLanMu", QStringLiteral("按文章栏目顺序目录索引列表"), 15);
    tvLanMu->SetCaptionHints(true);
    FillingLayout(tsLanMu)->addWidget(tvLanMu);

    tsSearch = Page(pcTreeList, "tsSearch", QStringLiteral("检索"));
    SetHint(tsSearch, QStringLiteral("按给定条件检索文章"));
    auto *searchColumn = FillingLayout(tsSearch);
    // Sch_Bar and m_searchForm point to the same search form.
    Sch_Bar = m_searchForm = new TSearchForm(tsSearch);
    searchColumn->addWidget(Sch_Bar);
    // The result tree gets stretch 1, so the search form keeps its own height at the top and the
    // tree takes the rest of the page.
    tvResult = Tree(tsSearch, "tvResult", QStringLiteral("按检索结果索引列表"), 15);
    tvResult->SetCaptionHints(true);
    searchColumn->addWidget(tvResult, 1);
    return pcTreeList;
}

QWidget *TfrmMain::BuildRightPages()
{
    pcViewer = new TPageControl(40);
    pcViewer->setObjectName(QStringLiteral("pcViewer"));
    pcViewer->setMinimumWidth(100);

    tsList = Page(pcViewer, "tsList", QStringLiteral("目录"));
    auto *listColumn = FillingLayout(tsList);
    // The panel starts one pixel high above its splitter bar, so the list below takes almost all
    // of the page.
    pnlListContent = new QFrame(tsList);
    pnlListContent->setObjectName(QStringLiteral("pnlListContent"));
    pnlListContent->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlListContent->setFixedHeight(1);
    FillingLayout(pnlListContent);
    listColumn->addWidget(pnlListContent);
    spListSplitter = new TSplitterBar(Qt::Horizontal, pnlListContent, 2, tsList);
    spListSplitter->setObjectName(QStringLiteral("spListSplitter"));
    listColumn->addWidget(spListSplitter);
    // Both models have this window as their parent. They therefore live as long as the window,
    // whatever the views do.
    m_listModel = new TArticleListModel(this);
    m_backupModel = new TArticleListModel(this);
    lvList = ListView(tsList, "lvList", m_listModel);
    listColumn->addWidget(lvList, 1);
    lvBackup = ListView(tsList, "lvBackup", m_backupModel);
    lvBackup->hide();

    tsContent = Page(pcViewer, "tsContent", QStringLiteral("正文"));
    FillingLayout(tsContent);
    // The content page starts with its tab disabled.
    pcViewer->setTabEnabled(pcViewer->IndexOfPage(tsContent), false);

    tsBanTuViewer = Page(pcViewer, "tsBanTuViewer", QStringLiteral("版式"));
    FillingLayout(tsBanTuViewer);
    SetTag(tsBanTuViewer, -1);
    return pcViewer;
}

void TfrmMain::BuildOverlays(QWidget *parent)
{
    // The overlays are children of parent but belong to no layout. They float over it at their set
    // geometry, and all of them start hidden. The panel's 193 pixels hold the slider at 0 to 114,
    // enlarge at 116 to 133, the rate field at 134 to 174, and reduce at 176 to 193.
    pnlZhengWenTools = new QFrame(parent);
    pnlZhengWenTools->setObjectName(QStringLiteral("pnlZhengWenTools"));
    pnlZhengWenTools->setFrameStyle(QFrame::NoFrame);
    pnlZhengWenTools->setFixedSize(193, 17);
    pnlZhengWenTools->hide();

    TrackBar = new QSlider(Qt::Horizontal, pnlZhengWenTools);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setRange(1, 11);
    TrackBar->setValue(5);
    TrackBar->setPageStep(1);
    TrackBar->setSingleStep(10);
    TrackBar->setGeometry(0, 0, 114, 17);
    SetHint(TrackBar, QStringLiteral("调节滚屏速度"));
    TrackBar->hide();

    // The lambda captures this so that every zoom button is parented to pnlZhengWenTools.
    const auto zoomButton = [this](const char *name, const QString &glyph, const QString &hint, int left) {
        auto *button = new QToolButton(pnlZhengWenTools);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(glyph);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(left, 0, 17, 17);
        SetHint(button, hint);
        return button;
    };
    btnEnlarge = zoomButton("btnEnlarge", QStringLiteral("＋"), QStringLiteral("按一定比例放大显示文章"), 116);
    edtShowRate = new QLineEdit(QStringLiteral("100%"), pnlZhengWenTools);
    edtShowRate->setObjectName(QStringLiteral("edtShowRate"));
    edtShowRate->setGeometry(134, 0, 40, 17);
    edtShowRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the input method off, key presses go straight into the field, with no composition step,
    // while a rate is typed.
    edtShowRate->setAttribute(Qt::WA_InputMethodEnabled, false);
    SetHint(edtShowRate, QStringLiteral("输入显示比例。范围为20%-400%"));
    btnMinish = zoomButton("btnMinish", QStringLiteral("－"), QStringLiteral("按一定比例缩小显示文章"), 176);

    // The page-number controls are parented to the viewer itself, not to the zoom panel, so they
    // are placed and shown on their own.
    YeMa_Up = new QToolButton(parent);
    YeMa_Up->setObjectName(QStringLiteral("YeMa_Up"));
    YeMa_Up->setText(QStringLiteral("↑"));
    YeMa_Up->setFixedSize(17, 17);
    SetTag(YeMa_Up, 1);
    Yema_Ed = new QLineEdit(QStringLiteral("1000"), parent);
    Yema_Ed->setObjectName(QStringLiteral("Yema_Ed"));
    Yema_Ed->setFrame(false);
    Yema_Ed->setFixedSize(40, 17);
    SetHint(Yema_Ed, QStringLiteral("直接输入版式页码后回车即可"));
    YeMa_Dn = new QToolButton(parent);
    YeMa_Dn->setObjectName(QStringLiteral("YeMa_Dn"));
    YeMa_Dn->setText(QStringLiteral("↓"));
    YeMa_Dn->setFixedSize(17, 17);
    SetTag(YeMa_Dn, 3);
    // The casts give the braced list one element type, QWidget *, so the loop can run over three
    // different control types.
    for (QWidget *control : {static_cast<QWidget *>(YeMa_Up), static_cast<QWidget *>(Yema_Ed),
                             static_cast<QWidget *>(YeMa_Dn)})
        control->hide();
}

void TfrmMain::BuildStatusBar()
{
    // Each of the three panels is a sunken, fixed-width label with its width taken from
    // kStatusPanelWidths. PlainText stops text from being read as markup. m_statusPanels keeps the
    // labels so that their text can be set later.
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    for (int panel = 0; panel < 3; ++panel) {
        auto *label = new QLabel(StatusBar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFixedWidth(kStatusPanelWidths[panel]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        StatusBar->addWidget(label);
        m_statusPanels[panel] = label;
    }
    setStatusBar(StatusBar);
}

} // namespace yx
