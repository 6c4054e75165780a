#include "mainwindow/catalogue_tree.h"

#include "mainwindow/tool_bar_icons.h"
#include "platform/gbk_codec.h"
#include "store/tree_view_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QToolTip>

namespace yx {

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

} // namespace

TCatalogueTree::TCatalogueTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

QTreeWidgetItem *TCatalogueTree::AddTreeLevel(const TDataTreeNode *first, QTreeWidgetItem *parentItem)
{
    QTreeWidgetItem *firstAdded = nullptr;
    for (const TTreeViewItem &shown : TreeLevelItems(first)) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, FromGbk(shown.node->caption));
        item->setIcon(0, TreeItemIcon(shown.imageIndex, shown.selectedImageIndex));
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(shown.node)));
        if (shown.topLevel || !parentItem)
            addTopLevelItem(item);
        else
            parentItem->addChild(item);
        if (!firstAdded)
            firstAdded = item;
    }
    return firstAdded;
}

TDataTreeNode *TCatalogueTree::NodeOf(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    // The trees hand out const nodes; the window changes a result node's page list as rows are read.
    return reinterpret_cast<TDataTreeNode *>(item->data(0, kNodeRole).value<quintptr>());
}

void TCatalogueTree::SetCaptionHints(bool on)
{
    m_captionHints = on;
}

void TCatalogueTree::focusInEvent(QFocusEvent *event)
{
    // The item views make their first item current when focused without one; a catalogue tree
    // changes its node only when the user or the program chooses one.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TCatalogueTree::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    // Choosing a group on its first visit makes its first child current while the press is still
    // being handled, and the view then selects the pressed item: the selection follows the
    // current item again.
    if (QTreeWidgetItem *current = currentItem(); current && !current->isSelected())
        setCurrentItem(current);
}

void TCatalogueTree::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    if (!m_captionHints)
        return;
    const QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (!item || item->text(0) == toolTip())
        return;
    setToolTip(item->text(0));
    QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this);
}

} // namespace yx
