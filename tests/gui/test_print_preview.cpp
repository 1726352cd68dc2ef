#include "ScriptedPrompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Two pages, each with its number in words.
void paintTwoPages(QPrinter &printer, int &calls)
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
        nullptr, "Stampa bilancio", [&calls](QPrinter &p) { paintTwoPages(p, calls); });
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
        nullptr, "Stampa parametri", [&calls](QPrinter &p) { paintTwoPages(p, calls); });
    EXPECT_EQ(title, "Stampa parametri");
    EXPECT_GE(calls, 1);
}

} // namespace
