#pragma once

// The windows were laid out for the classic Windows dialog fonts ("MS Sans
// Serif", "Microsoft Sans Serif", "MS Shell Dlg"). Linux desktops have none of
// them and Qt's fallback (usually DejaVu Sans) is much wider, which clips the
// captions; these map them onto a font of the same widths (Arial's metrics).
// Call once, after the QApplication exists and before any window is built.
void installFontSubstitutes();
