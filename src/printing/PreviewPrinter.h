#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

// The page set-up every print preview starts from: A4 in orientation, with
// margins of 12 mm, named title. Given before the preview is built, so that
// the preview's controls show what the pages are. Inline, so that only code
// that links Qt PrintSupport (the print module, the tests) ever uses it.
inline void preparePreviewPrinter(
    QPrinter &printer, const QString &title, QPageLayout::Orientation orientation)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(title);
}
