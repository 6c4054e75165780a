/*
 * Stands in for a movie player. It paints a vertical blue gradient with the movie's file name
 * centred on it, repaints when the movie changes, and re-emits text given to SendCommand as
 * OnFSCommand.
 */
#include "platform/widgets/start_screen_control.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

namespace yx {

TStartScreenControl::TStartScreenControl(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent fills the whole rect with the gradient, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStartScreenControl::SetMovie(const QString &movie)
{
    m_movie = movie;
    update();
}

void TStartScreenControl::SendCommand(const QString &command, const QString &args)
{
    emit OnFSCommand(command, args);
}

void TStartScreenControl::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    QLinearGradient shade(rect().topLeft(), rect().bottomLeft());
    shade.setColorAt(0.0, QColor(40, 70, 120));
    shade.setColorAt(1.0, QColor(15, 30, 60));
    painter.fillRect(rect(), shade);
    // With no movie only the gradient is painted.
    if (m_movie.isEmpty())
        return;
    painter.setPen(QColor(200, 220, 255));
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    // Folders and the last extension are dropped: /x/intro.v1.swf shows as intro.v1.
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     QFileInfo(m_movie).completeBaseName());
}

} // namespace yx
