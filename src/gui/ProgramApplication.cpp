#include "gui/ProgramApplication.h"

#include "gui/AccessibleCaption.h"
#include "gui/ProgramStyle.h"
#include "runtime/NumberLocale.h"

ProgramApplication::ProgramApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // QApplication's constructor has just set the C library's locale from
    // the environment: nothing has formatted a number since.
    useLocaleFreeNumbers();
    AccessibleCaption::installForMenuItems();
    // Before any window is built, so that every widget is polished by it.
    setStyle(new ProgramStyle);
}
