#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("云岫文库(2003)"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("云岫文库(2003)"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
