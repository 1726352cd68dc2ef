#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The print module's entry point, looked up by name with QLibrary::resolve:
// shows the pages paint draws in a print preview titled title, starting in
// orientation, and returns when the preview closes. A print to file proposes
// pdfFile when it is given.
using TvPrintPreviewFn = void (*)(QWidget *owner, const QString &title,
    const std::function<void(QPagedPaintDevice &)> &paint, QPageLayout::Orientation orientation,
    const QString &pdfFile);

#define TV_PRINT_PREVIEW "tvPrintPreview"

inline QString printModuleFileName()
{
    return QStringLiteral("libtervanola-print.so");
}
