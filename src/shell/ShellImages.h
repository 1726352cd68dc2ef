#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// The pictures of the main window and of the initialisation dialog.
namespace ShellImages {
// The small icon of the main window and of the initialisation dialog.
QIcon mainIcon();
// The eight tiles of the main toolbar's strip of 49 x 49 tiles, tile 1 first.
inline constexpr int toolBarTileSize = 49;
QList<QIcon> toolBarTiles();
// The initialisation dialog's pictures: "IRRIGA", "LOGO" and "LOGOQZ".
QPixmap picture(const QString &name);
// The images of the Entra, Esci and Help buttons.
QIcon enterIcon();
QIcon exitIcon();
QIcon helpIcon();
} // namespace ShellImages
