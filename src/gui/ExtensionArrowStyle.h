#pragma once

#include <QProxyStyle>

// The stock style, unchanged but for the arrows of the menu bar's and the
// toolbars' overflow buttons; the programs' own style, ProgramStyle, builds on
// it. The stock style loads those arrows with a reader that probes every
// image-format plugin installed (SVG, JPEG, GIF, ICO and their libraries) on
// the first menu bar; the program itself shows only PNG pictures, so it reads
// the same PNG arrows directly and starts without the plugins. An overflow
// button shows only when its bar is too narrow, so the arrows are decoded the
// first time one is drawn, not at start.
class ExtensionArrowStyle : public QProxyStyle
{
public:
    ExtensionArrowStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};
