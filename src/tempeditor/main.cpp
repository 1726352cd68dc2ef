#include "tempeditor/App.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Pravello::App app;
    return app.Start();
}
