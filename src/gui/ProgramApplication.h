#pragma once

#include <QApplication>

// The application object of both programs (and of the GUI tests, so that
// they run as the programs do): a QApplication whose numbers never follow
// the user's locale, whatever desktop starts it, whose menu items a screen
// reader reads as their captions show them, and whose style is ProgramStyle.
class ProgramApplication : public QApplication
{
public:
    ProgramApplication(int &argc, char **argv);
};
