/*
 * Sets up the application, then runs App::Start and returns its result.
 */
#include "gui/ProgramApplication.h"
#include "tempeditor/App.h"

int main(int argc, char **argv)
{
    ProgramApplication application(argc, argv);
    Pravello::App app;
    return app.Start();
}
