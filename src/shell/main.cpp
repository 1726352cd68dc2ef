#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tervanola");
    QMainWindow window;
    window.setObjectName("MainWindow");
    window.show();
    return app.exec();
}
