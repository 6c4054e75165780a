#pragma once
// A catalogue tree view: read-only, each item carrying its catalogue node. Levels are added one
// at a time, the first time a node is visited, so a large catalogue costs nothing until used.
#include <QTreeWidget>

namespace yx {

struct TDataTreeNode;

class TCatalogueTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TCatalogueTree(QWidget *parent = nullptr);

    // Adds first and its following siblings that are shown (leaves without articles are not) under
    // parentItem, roots as top-level items. Returns the first item added, or null.
    QTreeWidgetItem *AddTreeLevel(const TDataTreeNode *first, QTreeWidgetItem *parentItem);

    static TDataTreeNode *NodeOf(const QTreeWidgetItem *item);
    TDataTreeNode *SelectedNode() const { return NodeOf(currentItem()); }

    // The item's caption becomes the hint whenever the mouse moves onto another caption.
    void SetCaptionHints(bool on);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_captionHints = false;
};

} // namespace yx
