#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The colours and fonts the program's dialogs share, so that a window reads
// as one of the family and a change of shade is made in one place.
namespace DialogStyle {
// The background of the dialogs and of the balance window.
inline const QColor teal(54, 135, 152);
// Warnings, refusals and the figures that need the user's eye.
inline const QColor red(255, 0, 0);
// Captions on the teal, and the fields warnings stand in.
inline const QColor white(255, 255, 255);

// The classic dialog faces the windows were laid out in; installFontSubstitutes()
// maps them onto fonts of the same widths.
enum class Face { ShellDlg, SansSerif, MicrosoftSansSerif };

inline QString family(Face face)
{
    switch (face) {
    case Face::ShellDlg:
        return QStringLiteral("MS Shell Dlg");
    case Face::SansSerif:
        return QStringLiteral("MS Sans Serif");
    case Face::MicrosoftSansSerif:
        return QStringLiteral("Microsoft Sans Serif");
    }
    return {};
}

inline QFont font(Face face, int points, bool bold = false)
{
    QFont built(family(face), points);
    built.setBold(bold);
    return built;
}

// The 8-point font every dialog is laid out in (its dialog units follow it).
inline QFont dialogFont()
{
    return font(Face::ShellDlg, 8);
}
} // namespace DialogStyle
