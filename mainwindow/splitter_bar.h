#pragma once
// A thin bar between two panes that the user drags to resize the pane before it (the pane to its
// left, or above it). The pane's size stays within the given limits; every drag step reports
// Moved.
#include <QFrame>

namespace yx {

class TSplitterBar : public QFrame
{
    Q_OBJECT

public:
    // pane: the widget resized by dragging; its width (vertical bar) or height (horizontal bar).
    TSplitterBar(Qt::Orientation orientation, QWidget *pane, int thickness, QWidget *parent = nullptr);

    void SetPaneLimits(int minimum, int maximum);

signals:
    void Moved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int PaneSize() const;
    void SetPaneSize(int size);

    Qt::Orientation m_orientation;
    QWidget *m_pane;
    int m_minimum = 0;
    int m_maximum = QWIDGETSIZE_MAX;
    int m_grabOffset = 0;
    bool m_dragging = false;
};

} // namespace yx
