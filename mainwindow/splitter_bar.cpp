/*
 * Press records where in the pane the grab fell; each move turns the cursor position back into a
 * clamped pane size and emits Moved; a left release ends the drag.
 */
#include "mainwindow/splitter_bar.h"

#include <QMouseEvent>

#include <algorithm>

namespace yx {

TSplitterBar::TSplitterBar(Qt::Orientation orientation, QWidget *pane, int thickness, QWidget *parent)
    : QFrame(parent)
    , m_orientation(orientation)
    , m_pane(pane)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    if (orientation == Qt::Vertical) {
        setFixedWidth(thickness);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(thickness);
        setCursor(Qt::SplitVCursor);
    }
}

void TSplitterBar::SetPaneLimits(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

int TSplitterBar::PaneSize() const
{
    return m_orientation == Qt::Vertical ? m_pane->width() : m_pane->height();
}

void TSplitterBar::SetPaneSize(int size)
{
    // A maximum below the minimum is raised to the minimum, so clamp's bounds stay ordered: limits
    // 100 and 50 pin the size at 100.
    size = std::clamp(size, m_minimum, std::max(m_minimum, m_maximum));
    if (m_orientation == Qt::Vertical)
        m_pane->setFixedWidth(size);
    else
        m_pane->setFixedHeight(size);
}

void TSplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_dragging = true;
    const QPoint inPane = m_pane->mapFromGlobal(event->globalPosition().toPoint());
    // Example: a pane 200 wide pressed at x 203 in pane coordinates gives offset 3, so the pane
    // edge does not jump to the cursor.
    m_grabOffset = (m_orientation == Qt::Vertical ? inPane.x() : inPane.y()) - PaneSize();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QFrame::mouseMoveEvent(event);
    const QPoint inPane = m_pane->mapFromGlobal(event->globalPosition().toPoint());
    const int wanted = (m_orientation == Qt::Vertical ? inPane.x() : inPane.y()) - m_grabOffset;
    // The comparison comes before clamping, so past a limit each move still calls SetPaneSize and
    // emits Moved while the pane keeps its size.
    if (wanted == PaneSize())
        return;
    SetPaneSize(wanted);
    emit Moved();
}

void TSplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

} // namespace yx
