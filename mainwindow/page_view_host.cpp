/*
 * Builds the page-document view in multi-page mode, fitted to the width, with the caller's menu
 * shown on right-click.
 */
#include "mainwindow/page_view_host.h"

#include <QMenu>
#include <QPdfView>

namespace yx {

QWidget *CreatePageView(QWidget *parent, QMenu *popup)
{
    auto *view = new QPdfView(parent);
    view->setObjectName(QStringLiteral("PdfView"));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, popup](const QPoint &at) { popup->popup(view->mapToGlobal(at)); });
    return view;
}

} // namespace yx
