#pragma once
// Reports every key pressed in one widget before the widget handles it (as a key-press event of
// the component would), without consuming the key.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace yx {

class TKeyPressWatcher : public QObject
{
public:
    // Owned by watched, so it lives exactly as long as the widget it watches.
    TKeyPressWatcher(QObject *watched, std::function<void(int key)> onKeyPress)
        : QObject(watched)
        , m_onKeyPress(std::move(onKeyPress))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_onKeyPress)
            m_onKeyPress(static_cast<QKeyEvent *>(event)->key());
        return false;
    }

private:
    std::function<void(int key)> m_onKeyPress;
};

} // namespace yx
