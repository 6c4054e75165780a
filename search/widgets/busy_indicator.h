#pragma once
// A small spinner shown while a search runs: a ring of dots whose bright spot walks round.
#include <QWidget>

class QTimer;

namespace yx {

class TBusyIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit TBusyIndicator(QWidget *parent = nullptr);

    void Start();
    void Stop();
    bool Active() const;
    // The dot drawn brightest; it advances on every tick while active.
    int Step() const { return m_step; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kDots = 12;
    QTimer *m_timer = nullptr;
    int m_step = 0;
};

} // namespace yx
