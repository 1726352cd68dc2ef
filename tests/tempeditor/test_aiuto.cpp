// The editor's help: its fixed text, read-only and wrapping, open with or
// without a table, as often as asked.

#include "tempeditor_fixture.h"

#include "tempeditor/Aiuto.h"
#include "tempeditor/App.h"
#include "tempeditor/MainWindow.h"
#include "tempeditor/UnicaWin.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using Pravello::Aiuto;
using Pravello::UnicaWin;

namespace {
// Gathers every visible top-level Aiuto window, so a closed or hidden one is not counted and the
// tests can wait for the count to change.
QList<Aiuto *> helpDialogs()
{
    QList<Aiuto *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = qobject_cast<Aiuto *>(w); a && a->isVisible())
            out << a;
    return out;
}
} // namespace

using AiutoTest = PravelloTest;

TEST_F(AiutoTest, TextIsTheEightLinesByteForByteWithTheRealDataFolder)
{
    // Lines are separated by CRLF, the text begins with one and has none after the last line; the
    // folder passed with a trailing slash appears in the sentence without it.
    const QByteArray expected = "\r\n"
                                "Questo programma consente di aprire i file  .TEM di Tervanola "
                                "per modificarne immediatamente i valori.\r\n"
                                "E' anche possibile importare un file CSV strutturato come "
                                "'NomeProvincia.csv' collocato in /dati/Vesk/irrigazione "
                                "all'interno di un file .TEM, il programma provveder\xc3\xa0 ad "
                                "assegnare i valori in base ai nr. progressivi corrispondenti.\r\n"
                                "Ricordiamo comunque che il file CSV se gestito con EXCEL deve "
                                "essere impostato seguendo questi criteri:\r\n"
                                "a) il punto come notazione decimale\r\n"
                                "b) nessuna cella vuota\r\n"
                                "c) la prima riga come intestazione\r\n"
                                "d) la data nel formato GG/MM/AA (non influente per Tervanola)";
    // The comparison is on UTF-8 bytes, so an accented letter must match byte for byte.
    EXPECT_EQ(Aiuto::testo("/dati/Vesk/irrigazione/").toUtf8(), expected);
}

TEST_F(AiutoTest, OpensBeforeAndWhileATableIsOpenReadOnlyAndWrapping)
{
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    esegui(azione(editor, "Aiuto"));
    // The dialog appears through the event loop, so the test polls rather than checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return helpDialogs().size() == 1; }));
    Aiuto *help = helpDialogs().first();
    EXPECT_EQ(help->windowTitle(), "Aiuto");
    EXPECT_FALSE(help->isModal());
    QPlainTextEdit *text = help->findChild<QPlainTextEdit *>("MleTesto");
    ASSERT_NE(text, nullptr);
    QString shown = Aiuto::testo(Pravello::App::dataDirectory());
    // QPlainTextEdit gives back its lines joined by a plain newline, so each CRLF pair becomes one
    // newline before comparing; the leading "\r\n" therefore shows as a single "\n".
    shown.replace("\r\n", "\n");
    EXPECT_EQ(text->toPlainText(), shown);
    EXPECT_TRUE(text->toPlainText().startsWith('\n')); // the first line is empty
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Typing changes nothing.
    text->setFocus();
    // Keys sent to the read-only editor must leave the text exactly as shown.
    QTest::keyClicks(text, "xyz");
    EXPECT_EQ(text->toPlainText(), shown);

    // With a table open, the help still opens: one more each time.
    apri(editor, creaTemCampione());
    ASSERT_TRUE(editor->tabellaAperta());
    esegui(azione(editor, "Aiuto"));
    // A second command opens a second dialog beside the first rather than reusing it, so the count
    // goes from 1 to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return helpDialogs().size() == 2; }));
    for (Aiuto *a : helpDialogs())
        a->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return helpDialogs().size() == 0; }));
    // Closing the help dialogs leaves the editor's table open.
    EXPECT_TRUE(editor->tabellaAperta());
}

TEST_F(AiutoTest, TheTextIsReadOnlyThroughTheAccessibilityInterfaceToo)
{
    auto frame = avvia();
    UnicaWin *editor = frame->editors().first();
    esegui(azione(editor, "Aiuto"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return helpDialogs().size() == 1; }));
    QPlainTextEdit *text = helpDialogs().first()->findChild<QPlainTextEdit *>("MleTesto");
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    ASSERT_FALSE(shown.isEmpty());

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(text);
    ASSERT_NE(iface, nullptr);
    // The accessible name is the dialog's title "Aiuto".
    EXPECT_EQ(iface->text(QAccessible::Name), "Aiuto");
    EXPECT_TRUE(iface->state().readOnly);
    // An assistive tool reads the whole text and moves through it...
    QAccessibleTextInterface *reading = iface->textInterface();
    ASSERT_NE(reading, nullptr);
    // characterCount counts the same UTF-16 units as QString::size, so the two lengths must agree.
    ASSERT_EQ(reading->characterCount(), shown.size());
    EXPECT_EQ(reading->text(0, reading->characterCount()).toStdString(), shown.toStdString());
    // Selection number 0 runs from offset 1 up to offset 8, which is 7 characters and skips the
    // leading newline, as mid(1, 7) does.
    reading->setSelection(0, 1, 8);
    EXPECT_EQ(text->textCursor().selectedText().toStdString(), shown.mid(1, 7).toStdString());
    // ...and whatever it tries, the text stays as it is.
    if (QAccessibleEditableTextInterface *editing = iface->editableTextInterface()) {
        editing->replaceText(0, 10, "sostituito");
        editing->insertText(0, "aggiunto");
        editing->deleteText(0, 20);
    }
    // Setting the accessible value is a further route that must also leave the text as it was.
    iface->setText(QAccessible::Value, "sostituito");
    EXPECT_EQ(text->toPlainText().toStdString(), shown.toStdString());
    // Closes the dialogs this test opened.
    for (Aiuto *a : helpDialogs())
        a->close();
}
