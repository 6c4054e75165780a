#pragma once
// A tabbed page control whose tabs all have one fixed width, and whose pages can hide their tabs.
#include <QTabWidget>

namespace yx {

class TPageControl : public QTabWidget
{
    Q_OBJECT

public:
    TPageControl(int tabWidth, QWidget *parent = nullptr);

    int IndexOfPage(const QWidget *page) const { return indexOf(const_cast<QWidget *>(page)); }
};

// Component tags: a number any component may carry for its handlers.
void SetTag(QObject *component, int tag);
int TagOf(const QObject *component);

} // namespace yx
