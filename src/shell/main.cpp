#include "gui/ProgramApplication.h"
#include "shell/App.h"

int main(int argc, char **argv)
{
    ProgramApplication application(argc, argv);
    App app;
    return app.Start();
}
