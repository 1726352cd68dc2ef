#pragma once

#include "controls/ImageResource.h"

// The icon classes: each loads the icon of its own name in capitals.  Hand the object's
// icon() to a window (setWindowIcon) or a push button (setIcon).

// IUscita: an open door with a green arrow: the image of every leave button.
class IUscita : public IconResource
{
public:
    IUscita()
        : IconResource("IUSCITA", QSize(32, 32))
    {
    }
};

// ISfoglia: a hand leafing through a card index: the browse buttons.
class ISfoglia : public IconResource
{
public:
    ISfoglia()
        : IconResource("ISFOGLIA", QSize(32, 32))
    {
    }
};

// ICalcola: a pocket calculator: small icon of the entry and modification dialogs.
class ICalcola : public IconResource
{
public:
    ICalcola()
        : IconResource("ICALCOLA", QSize(32, 32))
    {
    }
};

// IGenerica: a sheet of text with a yellow lightning bolt: small icon of the balance window, the
// advice window and the About box.
class IGenerica : public IconResource
{
public:
    IGenerica()
        : IconResource("IGENERICA", QSize(32, 32))
    {
    }
};

// IExcel: the spreadsheet emblem: small icon of the export dialog.
class IExcel : public IconResource
{
public:
    IExcel()
        : IconResource("IEXCEL", QSize(16, 16))
    {
    }
};

// IEmail: a letter above a mailbox with a red flag: the About box's mail buttons.
class IEmail : public IconResource
{
public:
    IEmail()
        : IconResource("IEMAIL", QSize(32, 32))
    {
    }
};

// IEsegui: a finger pressing a button on a panel with a green and a red lamp: the confirm buttons.
class IEsegui : public IconResource
{
public:
    IEsegui()
        : IconResource("IESEGUI", QSize(32, 32))
    {
    }
};

// IHelp: a cracked light bulb with a red question mark: small icon of the help dialog.
class IHelp : public IconResource
{
public:
    IHelp()
        : IconResource("IHELP", QSize(62, 62))
    {
    }
};

// IPass: a yellow key: small icon of the login dialog.
class IPass : public IconResource
{
public:
    IPass()
        : IconResource("IPASS", QSize(32, 32))
    {
    }
};

// IVesk1: the product's logo lettering in blue: small icon of the main window and the
// initialisation dialog.
class IVesk1 : public IconResource
{
public:
    IVesk1()
        : IconResource("IVESK1", QSize(32, 32))
    {
    }
};

// IVesk: the product's logo on a green disc with a yellow triangle (no window shows it).
class IVesk : public IconResource
{
public:
    IVesk()
        : IconResource("IVESK", QSize(32, 32))
    {
    }
};

// PopupCalcIco: a teal pocket calculator: the icon of the popup calculator.
class PopupCalcIco : public IconResource
{
public:
    PopupCalcIco()
        : IconResource("POPUPCALCICO", QSize(32, 32))
    {
    }
};
