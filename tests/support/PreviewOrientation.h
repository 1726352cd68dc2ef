#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <optional>

// The orientation whose button is checked in a print preview's tool bar, as
// the user sees it; none when neither is. The buttons carry no object name,
// so they are found by their own (translated) captions.
inline std::optional<QPageLayout::Orientation> checkedPreviewOrientation(
    const QPrintPreviewDialog &preview)
{
    const QString portrait = QCoreApplication::translate("QPrintPreviewDialog", "Portrait");
    const QString landscape = QCoreApplication::translate("QPrintPreviewDialog", "Landscape");
    for (const QAction *action : preview.findChildren<QAction *>()) {
        if (!action->isCheckable() || !action->isChecked())
            continue;
        if (action->text() == portrait)
            return QPageLayout::Portrait;
        if (action->text() == landscape)
            return QPageLayout::Landscape;
    }
    return std::nullopt;
}
