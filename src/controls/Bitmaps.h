#pragma once

#include "controls/ImageResource.h"

// The bitmap classes: each loads the bitmap of its own name in capitals.  Hand the object's
// pixmap() to a fixed picture (QLabel::setPixmap) or its icon() to a push button; a toolbar
// takes its buttons' images from a strip's cell(n).

// BSpento: the unlit lamp of the advice window's traffic light.
class BSpento : public BitmapResource
{
public:
    BSpento()
        : BitmapResource("BSPENTO", QSize(32, 32))
    {
    }
};

// BRosso: the red lamp of the traffic light.
class BRosso : public BitmapResource
{
public:
    BRosso()
        : BitmapResource("BROSSO", QSize(32, 32))
    {
    }
};

// BGiallo: the yellow lamp of the traffic light.
class BGiallo : public BitmapResource
{
public:
    BGiallo()
        : BitmapResource("BGIALLO", QSize(32, 32))
    {
    }
};

// BVerde: the green lamp of the traffic light.
class BVerde : public BitmapResource
{
public:
    BVerde()
        : BitmapResource("BVERDE", QSize(32, 32))
    {
    }
};

// BPioggia: a grey cloud with falling rain, beside the rain of the entry dialog.
class BPioggia : public BitmapResource
{
public:
    BPioggia()
        : BitmapResource("BPIOGGIA", QSize(62, 62))
    {
    }
};

// BTemom: a thermometer, beside the temperatures of the entry dialog.
class BTemom : public BitmapResource
{
public:
    BTemom()
        : BitmapResource("BTEMOM", QSize(61, 61))
    {
    }
};

// BIrri: a red watering can, beside the irrigation of the entry dialog.
class BIrri : public BitmapResource
{
public:
    BIrri()
        : BitmapResource("BIRRI", QSize(61, 61))
    {
    }
};

// BFalda: a spade standing in the soil, beside the water-table depth of the entry dialog.
class BFalda : public BitmapResource
{
public:
    BFalda()
        : BitmapResource("BFALDA", QSize(61, 61))
    {
    }
};

// BCalcola: an adding machine with a question mark on yellow: the Calcola button.
class BCalcola : public BitmapResource
{
public:
    BCalcola()
        : BitmapResource("BCALCOLA", QSize(62, 62))
    {
    }
};

// BHelp64: the cracked light bulb of IHelp: the Help buttons.
class BHelp64 : public BitmapResource
{
public:
    BHelp64()
        : BitmapResource("BHELP64", QSize(62, 62))
    {
    }
};

// BCalcolatrice: a calculator with a paper roll: the statistics dialog's compute button.
class BCalcolatrice : public BitmapResource
{
public:
    BCalcolatrice()
        : BitmapResource("BCALCOLATRICE", QSize(57, 62))
    {
    }
};

// BExplorer: the web browser's emblem: the About box's web button.
class BExplorer : public BitmapResource
{
public:
    BExplorer()
        : BitmapResource("BEXPLORER", QSize(32, 32))
    {
    }
};

// BVesk: the maker's logo in the About box.
class BVesk : public BitmapResource
{
public:
    BVesk()
        : BitmapResource("BVESK", QSize(50, 50))
    {
    }
};

// BUscita16: a small open door with a green arrow (no window shows it).
class BUscita16 : public BitmapResource
{
public:
    BUscita16()
        : BitmapResource("BUSCITA16", QSize(16, 16))
    {
    }
};

// BSalva: a small blue and red glyph on white (no window shows it).
class BSalva : public BitmapResource
{
public:
    BSalva()
        : BitmapResource("BSALVA", QSize(15, 15))
    {
    }
};

// RMain: the main toolbar's strip of eight cells; button i shows cell i (key, notepad, hatched
// sheet, folder with an up arrow, folder with a down arrow, basket, door, INFO book).
class RMain : public ImageStrip
{
public:
    RMain()
        : ImageStrip("RMAIN", 8)
    {
    }
};

// RPrincipale: the balance window's strip of ten cells: 1 hand writing (green frame), 2 hand with
// a red pen, 3 hand with a red eraser (red frames), 4 hand pointing up, 5 hand pointing down
// (blue frames), 6 spreadsheet emblem, 7 door, 8 light bulb with a question mark, 9 printer,
// 10 calculator.  The window's toolbar follows its menu order, so it shows cells
// 1, 2, 3, 4, 5, 9, 6, 10, 7, 8 from left to right.
class RPrincipale : public ImageStrip
{
public:
    RPrincipale()
        : ImageStrip("RPRINCIPALE", 10)
    {
    }
};
