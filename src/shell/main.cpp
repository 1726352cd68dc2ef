#include "shell/App.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    App app;
    return app.Start();
}
