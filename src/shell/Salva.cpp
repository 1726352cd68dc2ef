/*
 * Builds the save dialog on the load dialog's window. The constructor fixes the date. PostInit
 * retitles the window and proposes a path built from the session and that date. Sfoglia replaces
 * the path through a save-as dialog. Esegui checks the name, reads the work files, asks before
 * replacing a file, writes, records success and closes.
 */
#include "shell/Salva.h"

#include "data/SessionState.h"
#include "gui/MessageBoxes.h"
#include "session/ArchivioBilancio.h"
#include "session/SalvataggioArchivio.h"

#include <QLabel>
#include <QPushButton>

Salva::Salva(QMainWindow *owner, const QDate &today)
    : Carica(owner)
    , m_today(today.isValid() ? today : QDate::currentDate())
{
    // Called only after m_today is set, because cDataOggi and the proposed path both depend on it.
    PostInit();
}

void Salva::PostInit()
{
    setObjectName(QStringLiteral("Salva"));
    setWindowTitle(QStringLiteral("Salva"));
    m_pbEsegui->setToolTip(QStringLiteral("Salva"));
    m_pbEsegui->setAccessibleName(QStringLiteral("Esegui"));
    m_pbEsegui->setEnabled(true);
    cDataOggi = SalvataggioArchivio::dataOggi(m_today);
    setSleFileName(SalvataggioArchivio::percorsoProposto(session(), m_today));
    m_ft2->show();
    m_ft1->show();
}

void Salva::PbSfoglia()
{
    setSleFileName(SaveAsDialog(this, SalvataggioArchivio::nomeProposto(session(), m_today),
        QStringLiteral("Sfoglia"), ArchivioBilancio::cartella(),
        QStringLiteral("File dei Bilanci (*.SAV)")));
}

void Salva::PbEsegui()
{
    using namespace SalvataggioArchivio;
    const QString nome = SleFileName();
    // The work files are read whole before the question: one that cannot be
    // saved is said at once, and no archive is offered for replacing.
    Copie copie;
    QString rifiuto = verificaNome(nome, session());
    if (rifiuto.isEmpty())
        rifiuto = leggi(session(), copie);
    if (!rifiuto.isEmpty()) {
        ErrorBox(this, rifiuto);
    } else if (const QString domanda = domandaSostituzione(nome);
               domanda.isEmpty() || YesNoBox(this, kFileEsiste, domanda)) {
        const QString errore = scrivi(nome, copie, session());
        if (errore.isEmpty())
            m_salvato = true;
        else
            ErrorBox(this, errore);
    }
    // Reached on every path, including a refused name, a failed read and a declined replacement.
    EndWindow();
}
