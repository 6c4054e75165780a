// The three catalogue trees: filling them when the data set opens, making a node current, and
// changing the left tab.
#include "app/dialogs/message_form.h"
#include "mainwindow/article_list_model.h"
#include "mainwindow/catalogue_tree.h"
#include "mainwindow/main_form.h"
#include "mainwindow/page_control.h"
#include "mainwindow/status_texts.h"
#include "platform/gbk_codec.h"
#include "store/data_set.h"

namespace yx {

void TfrmMain::OpenDataSetInWindow()
{
    Messages messages;
    const bool opened = OpenDataSet(messages);
    for (const std::string &message : messages)
        ShowMessageBox(FromGbk(message));
    if (opened)
        FillTrees();
}

void TfrmMain::FillTrees()
{
    // The trees now hold the new set's nodes; nothing of the old one stays current.
    m_currentNode = nullptr;
    TDataSet &set = DataSet();

    tvResult->clear();
    if (set.resultTree)
        tvResult->AddTreeLevel(set.resultTree.get(), nullptr);

    const auto fill = [](TCatalogueTree *tree, const TDataTree &root, bool complete) {
        tree->clear();
        if (!complete || !root)
            return;
        tree->AddTreeLevel(root.get(), nullptr);
        if (QTreeWidgetItem *first = tree->topLevelItem(0))
            tree->setCurrentItem(first);
    };
    fill(tvLanMu, set.sectionTree, set.sectionTreeComplete);
    fill(tvRiQi, set.dateTree, set.dateTreeComplete);
    SetActiveTreePage(pcTreeList->widget(0));
}

void TfrmMain::TreeSelectionChanged(TCatalogueTree *tree, QTreeWidgetItem *item)
{
    if (item)
        MakeNodeCurrent(tree, item, true);
}

void TfrmMain::MakeNodeCurrent(TCatalogueTree *tree, QTreeWidgetItem *item, bool addChildren)
{
    SwitchAutoScrollOff();
    TDataTreeNode *node = TCatalogueTree::NodeOf(item);
    if (!node)
        return;
    m_currentNode = node;
    const bool childrenPending = node->firstChild && item->childCount() == 0;
    if (childrenPending && addChildren) {
        // First visit: the next level joins the tree and its first node becomes current in turn.
        if (QTreeWidgetItem *first = tree->AddTreeLevel(node->firstChild.get(), item)) {
            item->setExpanded(true);
            tree->setCurrentItem(first);
            return;
        }
    }
    // Here the node's children are in the tree, or none of them is ever shown (article lists
    // without articles): the node shows its own list.
    if (m_currentNode->list1.empty())
        m_currentNode = nullptr;
    ShowNodeList();
    SetStatus(spObjects, ObjectCountText(item->childCount()));
}

TCatalogueTree *TfrmMain::TreeOfPage(int index) const
{
    const QWidget *page = pcTreeList->widget(index);
    if (page == tsRiQi)
        return tvRiQi;
    if (page == tsLanMu)
        return tvLanMu;
    if (page == tsSearch)
        return tvResult;
    return page ? page->findChild<TCatalogueTree *>() : nullptr;
}

void TfrmMain::TreePageChanged(int index)
{
    if (m_programmaticTreePage > 0)
        return;
    SwitchAutoScrollOff();
    TCatalogueTree *tree = TreeOfPage(index);
    if (!tree)
        return;
    QTreeWidgetItem *item = tree->currentItem();
    if (item && TCatalogueTree::NodeOf(item) != m_currentNode)
        MakeNodeCurrent(tree, item, false);
}

} // namespace yx
