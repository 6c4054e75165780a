/*
 * Gives the tab widget a bar whose tabs are never narrower than a set width, and keeps integer
 * tags in a dynamic "Tag" property on any QObject.
 */
#include "mainwindow/page_control.h"

#include <QTabBar>
#include <QVariant>

#include <algorithm>

namespace yx {

namespace {

class TFixedWidthTabBar : public QTabBar
{
public:
    TFixedWidthTabBar(int tabWidth, QWidget *parent)
        : QTabBar(parent)
        , m_tabWidth(tabWidth)
    {
        // With expanding off, the tabs do not stretch across the bar; with no eliding and no
        // scroll buttons, captions stay whole.
        setExpanding(false);
        setElideMode(Qt::ElideNone);
        setUsesScrollButtons(false);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize natural = QTabBar::tabSizeHint(index);
        // The fixed width, unless the caption needs more in this style.
        return {std::max(m_tabWidth, natural.width()), natural.height()};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    int m_tabWidth;
};

} // namespace

TPageControl::TPageControl(int tabWidth, QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new TFixedWidthTabBar(tabWidth, this));
}

void SetTag(QObject *component, int tag)
{
    component->setProperty("Tag", tag);
}

int TagOf(const QObject *component)
{
    // A component that was never tagged has no such property, and the empty QVariant converts to
    // 0.
    return component->property("Tag").toInt();
}

} // namespace yx
