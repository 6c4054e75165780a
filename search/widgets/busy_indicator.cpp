/*
 * Draws a ring of kDots dots whose brightest dot steps round every 80 ms while the timer runs.
 * Start and Stop only switch the timer on and off. Each tick advances m_step and requests a
 * repaint, and paintEvent turns the step into the alpha of each dot.
 */
#include "search/widgets/busy_indicator.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace yx {

TBusyIndicator::TBusyIndicator(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The step wraps at kDots, so with 12 dots it runs 0 to 11 and back to 0.
        m_step = (m_step + 1) % kDots;
        update();
    });
}

void TBusyIndicator::Start()
{
    m_timer->start();
}

void TBusyIndicator::Stop()
{
    m_timer->stop();
}

bool TBusyIndicator::Active() const
{
    return m_timer->isActive();
}

void TBusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double radius = side * 0.36;
    const double dot = std::max(1.5, side * 0.07);
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        // Dots behind the bright one fade out, like a trail.
        const int behind = (m_step - i + kDots) % kDots;
        QColor colour(0x1E, 0x4B, 0x9B);
        // Alpha falls linearly from 1.0 at the bright dot (behind 0) to 0.2 at the dot just ahead
        // of it: with 12 dots, behind 11 gives 1 - 0.8 * 11 / 11.
        colour.setAlphaF(1.0 - 0.8 * behind / double(kDots - 1));
        painter.setBrush(colour);
        // Subtracting pi/2 puts dot 0 at the top. Because screen y points down, the angles grow
        // clockwise.
        const double angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), dot, dot);
    }
}

} // namespace yx
