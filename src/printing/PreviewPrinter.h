#pragma once

#include <QFileInfo>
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

// A print to file proposes pdfFile (without it, the print dialog would propose
// the same "<title>.pdf" in the home folder for every document), and the
// print job takes its base name. The printer keeps its destination: a system
// printer stays the one chosen first, with pdfFile ready should the user pick
// the file instead.
inline void proposePdfFile(QPrinter &printer, const QString &pdfFile)
{
    if (pdfFile.isEmpty())
        return;
    printer.setDocName(QFileInfo(pdfFile).completeBaseName());
    const QPrinter::OutputFormat destination = printer.outputFormat();
    printer.setOutputFileName(pdfFile);
    if (printer.outputFormat() != destination)
        printer.setOutputFormat(destination);
}
