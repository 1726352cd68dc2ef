#include "printing/PreviewPrinter.h"
#include "printing/PrintModule.h"

#include <QPointer>
#include <QPrintPreviewDialog>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) void tvPrintPreview(QWidget *owner,
    const QString &title, const std::function<void(QPagedPaintDevice &)> &paint,
    QPageLayout::Orientation orientation, const QString &pdfFile)
{
    QPrinter printer(QPrinter::HighResolution);
    // The preview reads the printer's orientation once, when it is built, to
    // check its portrait or landscape button.
    preparePreviewPrinter(printer, title, orientation);
    proposePdfFile(printer, pdfFile);
    // On the heap and watched: the owner may go away while the preview runs
    // and take it along.
    QPointer<QPrintPreviewDialog> preview = new QPrintPreviewDialog(&printer, owner);
    preview->setWindowTitle(title);
    QObject::connect(preview.data(), &QPrintPreviewDialog::paintRequested, preview.data(),
        [&paint](QPrinter *p) { paint(*p); });
    preview->exec();
    delete preview.data();
}

static_assert(std::is_same_v<decltype(&tvPrintPreview), TvPrintPreviewFn>);
