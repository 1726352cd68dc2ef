#include "gui/ProgramApplication.h"
#include "runtime/FolderNote.h"
#include "shell/App.h"

int main(int argc, char **argv)
{
    // Started again as a start's look at the folders outside: nothing else.
    if (const std::optional<int> look = FolderNote::lookIfAsked(argc, argv))
        return *look;
    ProgramApplication application(argc, argv);
    App app;
    return app.Start();
}
