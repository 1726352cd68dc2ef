#pragma once

#include "gui/ExtensionArrowStyle.h"

// The style of both programs, set by their application object: the stock
// style of the desktop, with the overflow arrows read directly
// (ExtensionArrowStyle), and a menu bar whose current item always shows.
//
// The stock style marks an item of a menu bar only while the item's menu is
// open. An item of the bar itself (the balance window's ten commands, "I&nfo",
// "Primo") never opens one, so the keyboard's place on it after F10 and the
// arrows, and the item under the mouse, went unseen. Here the current item of
// a bar is drawn as the stock style draws an item whose menu is open, with the
// window's own highlight colours, whether or not a menu opens.
class ProgramStyle : public ExtensionArrowStyle
{
public:
    ProgramStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};
