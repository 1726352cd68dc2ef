// The start-up anchor: a bare Qt main window built with the project's own
// flags, shown and closed at once, as the program does when asked to leave
// as soon as its main window is shown. The program's start-up is measured
// against this one.
#include <QApplication>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("Anchor"));
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        QTextStream(stdout) << (window.isVisible() ? window.objectName() : QStringLiteral("hidden"))
                            << '\n';
        window.close();
    });
    return QApplication::exec();
}
