#include "PreviewOrientation.h"
#include "ScriptedPrompt.h"
#include "TempFolder.h"
#include "gui/ModuleFolders.h"
#include "printing/PrintModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// Two pages, each with its number in words.
void paintTwoPages(QPagedPaintDevice &printer, int &calls)
{
    ++calls;
    QPainter painter(&printer);
    painter.setFont(QFont("Liberation Sans", 14));
    painter.drawText(QPointF(100, 200), "Pagina uno");
    printer.newPage();
    painter.drawText(QPointF(100, 200), "Pagina due");
}

TEST(ScriptedPrompt, APrintPreviewRendersThePagesIntoAPdf)
{
    ScriptedPrompt::Scope prompt;
    int calls = 0;
    Prompt::current().printPreview(
        nullptr, "Stampa bilancio", [&calls](QPagedPaintDevice &p) { paintTwoPages(p, calls); });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(prompt->previews().size(), 1);
    const QString pdf = prompt->previews().front();
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "preview");
    EXPECT_EQ(prompt->shown()[0].title, "Stampa bilancio");

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
    QProcess reader;
    reader.start(pdftotext, { pdf, "-" });
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Pagina uno")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pagina due")) << text.toStdString();
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(text.count(QChar('\f')), 2);
}

// The page of a PDF in whole points ("842x595" for A4 landscape), read by
// pdfinfo.
QString pdfPageSize(const QString &pdfinfo, const QString &pdf)
{
    QProcess reader;
    reader.start(pdfinfo, { pdf });
    EXPECT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QRegularExpressionMatch m = QRegularExpression("Page size:\\s*([0-9.]+) x ([0-9.]+)")
                                          .match(QString::fromUtf8(reader.readAllStandardOutput()));
    return m.hasMatch() ? QStringLiteral("%1x%2")
                              .arg(qRound(m.captured(1).toDouble()))
                              .arg(qRound(m.captured(2).toDouble()))
                        : QString();
}

struct OrientationCase
{
    const char *name;
    std::optional<QPageLayout::Orientation> asked; // none: the default
    QPageLayout::Orientation pages;
    const char *pageSize;
};

void PrintTo(const OrientationCase &c, std::ostream *out)
{
    *out << c.name;
}

class PreviewOrientation : public ::testing::TestWithParam<OrientationCase>
{
};

// The scripted preview renders on the orientation asked for, from the first
// page on: the painter finds it set and the PDF has it.
TEST_P(PreviewOrientation, TheScriptedPdfHasTheOrientationAskedFor)
{
    ScriptedPrompt::Scope prompt;
    int calls = 0;
    std::optional<QPageLayout::Orientation> whenPainted;
    const Prompt::PaintPages paint = [&](QPagedPaintDevice &p) {
        if (!whenPainted)
            whenPainted = p.pageLayout().orientation();
        paintTwoPages(p, calls);
    };
    if (GetParam().asked)
        Prompt::current().printPreview(nullptr, "Stampa", paint, *GetParam().asked);
    else
        Prompt::current().printPreview(nullptr, "Stampa", paint);
    EXPECT_EQ(whenPainted, GetParam().pages);
    ASSERT_EQ(prompt->previews().size(), 1);

    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed: the PDF's page is not checked";
    EXPECT_EQ(pdfPageSize(pdfinfo, prompt->previews().front()).toStdString(), GetParam().pageSize);
}

// The desktop preview is built on a printer already in the orientation asked
// for: the first rendering finds it, and the preview's portrait/landscape
// buttons show it checked.
TEST_P(PreviewOrientation, TheDesktopPreviewOpensInTheOrientationAskedFor)
{
    DesktopPrompt prompt;
    int calls = 0;
    std::optional<QPageLayout::Orientation> whenPainted, ofThePrinter, checked, shown;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        ofThePrinter = preview->printer()->pageLayout().orientation();
        checked = checkedPreviewOrientation(*preview);
        if (auto *pages = preview->findChild<QPrintPreviewWidget *>())
            shown = pages->orientation();
        preview->reject();
    });
    const Prompt::PaintPages paint = [&](QPagedPaintDevice &p) {
        if (!whenPainted)
            whenPainted = p.pageLayout().orientation();
        paintTwoPages(p, calls);
    };
    if (GetParam().asked)
        prompt.printPreview(nullptr, "Stampa", paint, *GetParam().asked);
    else
        prompt.printPreview(nullptr, "Stampa", paint);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(whenPainted, GetParam().pages);
    EXPECT_EQ(ofThePrinter, GetParam().pages);
    EXPECT_EQ(checked, GetParam().pages);
    EXPECT_EQ(shown, GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewOrientation,
    ::testing::Values(OrientationCase { "Default", std::nullopt, QPageLayout::Portrait, "595x842" },
        OrientationCase { "Portrait", QPageLayout::Portrait, QPageLayout::Portrait, "595x842" },
        OrientationCase { "Landscape", QPageLayout::Landscape, QPageLayout::Landscape, "842x595" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptedPrompt, OpeningADocumentIsRecordedWithTheScriptedResult)
{
    ScriptedPrompt::Scope prompt;
    EXPECT_TRUE(Prompt::current().openDocument("/tmp/bilancio.xlsx"));
    prompt->setOpenDocumentResult(false);
    EXPECT_FALSE(Prompt::current().openDocument("/tmp/bilancio.csv"));
    EXPECT_EQ(
        prompt->openedDocuments(), QStringList({ "/tmp/bilancio.xlsx", "/tmp/bilancio.csv" }));
    EXPECT_EQ(prompt->shown().back().kind, "document");
}

TEST(DesktopPrompt, APrintPreviewShowsThePagesUntilItIsClosed)
{
    DesktopPrompt prompt;
    int calls = 0;
    QString title;
    QTimer::singleShot(0, [&title] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        title = preview->windowTitle();
        preview->reject();
    });
    prompt.printPreview(
        nullptr, "Stampa parametri", [&calls](QPagedPaintDevice &p) { paintTwoPages(p, calls); });
    EXPECT_EQ(title, "Stampa parametri");
    EXPECT_GE(calls, 1);
}

// A print to file from the preview proposes the document's own file, and the
// print job carries its name: not one "Report di stampa.pdf" for every report.
TEST(DesktopPrompt, APrintToFileProposesTheDocumentsOwnFile)
{
    TempFolder folder;
    const QString pdf = folder.filePath("Bilancio MODENA 03-03-2010.pdf");
    DesktopPrompt prompt;
    QString proposed;
    QString job;
    QString title;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        proposed = preview->printer()->outputFileName();
        job = preview->printer()->docName();
        title = preview->windowTitle();
        preview->reject();
    });
    int calls = 0;
    prompt.printPreview(
        nullptr, "Report di stampa", [&calls](QPagedPaintDevice &p) { paintTwoPages(p, calls); },
        QPageLayout::Landscape, pdf);
    EXPECT_EQ(proposed, pdf);
    EXPECT_EQ(job, "Bilancio MODENA 03-03-2010");
    EXPECT_EQ(title, "Report di stampa");
    EXPECT_FALSE(QFileInfo::exists(pdf)); // proposed, not written
}

// The preview lives in a module loaded on the first print; without it the
// user is told printing is unavailable and which file is missing, and no page
// is painted.
TEST(DesktopPrompt, WithoutThePrintModuleAnErrorBoxSaysWhy)
{
    TempFolder empty;
    ModuleFolders::setFolders({ empty.path() });
    DesktopPrompt prompt;
    int calls = 0;
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->reject();
    });
    prompt.printPreview(
        nullptr, "Stampa parametri", [&calls](QPagedPaintDevice &p) { paintTwoPages(p, calls); });
    EXPECT_EQ(title, "Stampa parametri");
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("La stampa non è disponibile")))
        << text.toStdString();
    // One sentence in the user's language, the missing file and where it was looked for.
    EXPECT_TRUE(text.contains(QString::fromUtf8(
        "il modulo di stampa \"libtervanola-print.so\" non è in nessuna delle cartelle ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(empty.path())) << text.toStdString();
    EXPECT_EQ(calls, 0);
}

struct BrokenPrintModule
{
    const char *name;
    bool library; // a real library without the preview's entry point, else no library at all
    const char *fault;
};

class BrokenPrintModuleTest : public ::testing::TestWithParam<BrokenPrintModule>
{
};

// A print module that is there but cannot serve is named by its path, with
// what is wrong with it, in Italian: the loader's own reason is English and
// goes to the log.
TEST_P(BrokenPrintModuleTest, AnErrorBoxNamesItAndWhatIsWrong)
{
    const BrokenPrintModule &broken = GetParam();
    TempFolder folder;
    const QString module = QDir(folder.path()).filePath(printModuleFileName());
    if (broken.library) {
        QString searched;
        const QString chime
            = ModuleFolders::find(QStringLiteral("libtervanola-chime.so"), &searched);
        ASSERT_FALSE(chime.isEmpty()) << searched.toStdString();
        ASSERT_TRUE(QFile::copy(chime, module));
    } else {
        QFile file(module);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write("non una libreria"), 0);
    }
    ModuleFolders::setFolders({ folder.path() });
    DesktopPrompt prompt;
    int calls = 0;
    QString text;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->reject();
    });
    prompt.printPreview(
        nullptr, "Stampa parametri", [&calls](QPagedPaintDevice &p) { paintTwoPages(p, calls); });
    EXPECT_EQ(text,
        QString::fromUtf8("La stampa non è disponibile: il modulo di stampa \"%1\" %2.")
            .arg(module, QString::fromUtf8(broken.fault)));
    EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPrintModuleTest,
    ::testing::Values(BrokenPrintModule { "NoLibrary", false, "non si carica" },
        BrokenPrintModule { "NoEntryPoint", true, "non è della versione di questo programma" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
