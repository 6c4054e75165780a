/*
 * Opens a top-level, self-deleting scroll window that shows one picture at its own size.
 */
#include "mainwindow/picture_note_window.h"

#include "app/dialogs/app_title.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>

namespace yx {

QWidget *ShowPictureNote(const QImage &picture, QWidget *owner)
{
    auto *window = new QScrollArea(owner);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("PictureNote"));
    window->setWindowTitle(ApplicationTitle());
    window->setAlignment(Qt::AlignCenter);
    auto *label = new QLabel(window);
    label->setPixmap(QPixmap::fromImage(picture));
    window->setWidget(label);
    // The picture gets 4 pixels of room, is cut to at most nine tenths of the available screen,
    // and is raised to at least 160 by 120: a 50 by 40 picture opens at 160 by 120.
    QSize size = picture.size() + QSize(4, 4);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    window->resize(size.expandedTo(QSize(160, 120)));
    window->show();
    return window;
}

} // namespace yx
