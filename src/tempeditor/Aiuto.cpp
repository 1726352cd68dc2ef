/*
 * Builds the editor's help dialog. The constructor lays out a single read-only, wrapping text edit
 * in dialog units and then calls PostInit. PostInit fills the edit from testo, using the data
 * folder App reports. testo builds the text as a plain string without any window, and PostInit
 * turns its CR LF breaks into line feeds before showing it.
 */
#include "tempeditor/Aiuto.h"

#include "gui/DialogUnits.h"
#include "gui/ReadOnlyText.h"
#include "tempeditor/App.h"

#include <QDir>
#include <QFont>
#include <QPlainTextEdit>

namespace Pravello {

Aiuto::Aiuto(QWidget *owner)
    : DataDialog(owner)
{
    setObjectName(QStringLiteral("Aiuto"));
    setWindowTitle(QStringLiteral("Aiuto"));
    setAccessibleName(QStringLiteral("Aiuto"));
    // The dialog deletes itself once closed, so the owner need not keep or free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // Sizes are in dialog units, which DialogUnits turns into pixels: the window is 192 x 146
    // units and the text sits at 10,11 with 168 x 120.
    resize(DialogUnits::x(192), DialogUnits::y(146));

    // Read-only to keyboard, mouse and assistive tools alike.
    m_mleTesto = new ReadOnlyText(this);
    m_mleTesto->setObjectName(QStringLiteral("MleTesto"));
    m_mleTesto->setAccessibleName(QStringLiteral("Aiuto"));
    // Yet the keyboard can still reach, scroll and select the text.
    m_mleTesto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_mleTesto->setFocusPolicy(Qt::StrongFocus);
    m_mleTesto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_mleTesto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mleTesto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mleTesto->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_mleTesto->setGeometry(DialogUnits::rect(10, 11, 168, 120));
    // Runs last, once m_mleTesto exists, since PostInit writes into it.
    PostInit();
}

QString Aiuto::testo(const QString &folder)
{
    // cleanPath drops a trailing or doubled slash and toNativeSeparators gives the platform's
    // separators, so the data directory's trailing '/' never appears in the sentence.
    const QString cartella = QDir::toNativeSeparators(QDir::cleanPath(folder));
    // The leading empty string makes the text open with a line break; join puts CR LF only between
    // items, so none follows the last.
    return QStringList {
        QString(),
        QStringLiteral("Questo programma consente di aprire i file  .TEM di Tervanola per "
                       "modificarne immediatamente i valori."),
        QStringLiteral("E' anche possibile importare un file CSV strutturato come "
                       "'NomeProvincia.csv' collocato in %1 all'interno di un file .TEM, il "
                       "programma provvederà ad assegnare i valori in base ai nr. progressivi "
                       "corrispondenti.")
            .arg(cartella),
        QStringLiteral("Ricordiamo comunque che il file CSV se gestito con EXCEL deve essere "
                       "impostato seguendo questi criteri:"),
        QStringLiteral("a) il punto come notazione decimale"),
        QStringLiteral("b) nessuna cella vuota"),
        QStringLiteral("c) la prima riga come intestazione"),
        QStringLiteral("d) la data nel formato GG/MM/AA (non influente per Tervanola)"),
    }
        .join(QStringLiteral("\r\n"));
}

void Aiuto::PostInit()
{
    // The edit keeps its lines apart with a line feed alone.
    QString text = testo(App::dataDirectory());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_mleTesto->setPlainText(text);
}

} // namespace Pravello
