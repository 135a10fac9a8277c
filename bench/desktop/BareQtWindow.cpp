// A bare Qt window to measure the drill's start-up against: the drill's size, place and title, and
// one button in Qt's default face, the least that draws text through Qt's font machinery.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ホルネマ"));
    window.setFixedSize(336, 207);
    window.move(192, 107);
    QPushButton start(QStringLiteral("START"), &window);
    start.setGeometry(128, 32, 75, 25);
    window.show();
    return QApplication::exec();
}
