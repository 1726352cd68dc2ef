#pragma once

#include <QString>

class QLabel;

// What a screen reader reads for a control that shows a caption: the
// caption without its mnemonic marks. A single "&" marks the letter shown
// underlined (a caption may mark more than one, as "&Ca&lcoli" does), "&&"
// shows one "&".
namespace AccessibleCaption {

QString withoutMnemonics(const QString &caption);

// Makes every menu item, of a menu bar or of a popup menu, read as its
// caption without mnemonic marks: the toolkit's own menu items drop only the
// first mark, so "&Ca&lcoli" would be spelt "Ca&lcoli". Everything else a
// menu item tells a screen reader stays as the toolkit tells it. Run once,
// by the application object, before a menu is read.
void installForMenuItems();

// Shows text in a label that a caption names to screen readers in place of
// what it shows (a result under its heading, a message line): the caption
// stays its name, and the text becomes its description, so that a screen
// reader reads both, and hears of each change. Every change of such a
// label's text goes through here. The label shows the text as given, blanks
// and all (a result padded to its column, a key as wide as its field); the
// description is the text without the blanks around it, which a screen
// reader would otherwise read out one by one.
void showValue(QLabel *label, const QString &text);

} // namespace AccessibleCaption
