/*
 * Builds the dialog for loading a saved balance and runs the load. The file name box is read-only
 * and is filled only by Sfoglia, which also switches Esegui on. Esegui checks the chosen path with
 * verifica, which fills a Piano, then copies with carica while a note shows in the owner's status
 * bar, and on success closes the dialog as accepted. lCaricamentoInCorso is set for the copy so
 * that QueryClose refuses to close, and m_caricato records that a load went through.
 */
#include "shell/Carica.h"

#include "controls/Icons.h"
#include "data/SessionState.h"
#include "gui/BusyCursor.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "gui/Prompt.h"
#include "gui/StatusNote.h"
#include "session/ArchivioBilancio.h"
#include "session/CaricamentoArchivio.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

namespace {

QLabel *avviso(QWidget *parent, const char *name, const QString &text, const QColor &testo,
    const QColor &sfondo, bool grassetto, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAutoFillBackground(true);
    QPalette colori = label->palette();
    colori.setColor(QPalette::Window, sfondo);
    colori.setColor(QPalette::WindowText, testo);
    label->setPalette(colori);
    label->setFont(DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 10, grassetto));
    label->setGeometry(geometry);
    // Both notices are created hidden.
    label->hide();
    return label;
}

QPushButton *pulsante(QWidget *parent, const char *name, const QString &text, const QIcon &icon,
    const QString &tip, QRect geometry)
{
    auto *button = new QPushButton(icon, QString(), parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(text);
    button->setToolTip(tip);
    // The icon is 8 pixels smaller than the button in each direction, 4 on each side.
    button->setIconSize(QSize(geometry.width() - 8, geometry.height() - 8));
    button->setGeometry(geometry);
    return button;
}
} // namespace

Carica::Carica(QMainWindow *owner)
    : DataDialog(owner)
    , m_owner(owner)
{
    using DialogUnits::rect;
    setObjectName(QStringLiteral("Carica"));
    setWindowTitle(QStringLiteral("Carica Bilancio Salvato"));
    setFixedSize(DialogUnits::x(320), DialogUnits::y(64));
    setBackground(DialogStyle::teal);

    m_sleFileName = new QLineEdit(this);
    m_sleFileName->setObjectName(QStringLiteral("SleFileName"));
    m_sleFileName->setAccessibleName(QStringLiteral("Bilancio salvato"));
    m_sleFileName->setReadOnly(true);
    m_sleFileName->setGeometry(rect(11, 4, 297, 20));
    m_sleFileName->setFont(DialogStyle::font(DialogStyle::Face::SansSerif, 12));
    QPalette colori = m_sleFileName->palette();
    colori.setColor(QPalette::Base, DialogStyle::teal);
    colori.setColor(QPalette::Text, DialogStyle::white);
    m_sleFileName->setPalette(colori);

    m_pbSfoglia = pulsante(this, "PbSfoglia", QStringLiteral("Sfoglia"), ISfoglia().icon(),
        QStringLiteral("Sfoglia"), rect(258, 35, 22, 19));
    // As the default button, Sfoglia takes Enter while no other button has focus.
    m_pbSfoglia->setDefault(true);
    m_pbEsegui = pulsante(this, "PbEsegui", QStringLiteral("Esegui"), IEsegui().icon(),
        QStringLiteral("Carica"), rect(287, 35, 21, 19));
    // Off until Sfoglia, so Esegui cannot run on an empty path.
    m_pbEsegui->setEnabled(false);

    m_ft1 = avviso(this, "FT1", QStringLiteral("NON LASCIARE SPAZI PRIMA DI .SAV"),
        DialogStyle::red, DialogStyle::white, false, rect(11, 50, 163, 11));
    m_ft2 = avviso(this, "FT2", QStringLiteral("ATTENZIONE:"), DialogStyle::white, DialogStyle::red,
        true, rect(11, 39, 69, 11));

    // Through lambdas, so that the save dialog's own handlers run in it.
    connect(m_pbSfoglia, &QPushButton::clicked, this, [this] { PbSfoglia(); });
    connect(m_pbEsegui, &QPushButton::clicked, this, [this] { PbEsegui(); });
    PostInit();
}

QString Carica::SleFileName() const
{
    return m_sleFileName->text();
}

void Carica::setSleFileName(const QString &path)
{
    m_sleFileNameBuffer = path;
    m_sleFileName->setText(path);
}

bool Carica::QueryClose()
{
    // Closing needs both the base class's consent and no load in progress.
    return DataDialog::QueryClose() && !lCaricamentoInCorso;
}

void Carica::PbSfoglia()
{
    // Esegui comes on before the choice and stays on after a cancel.
    m_pbEsegui->setEnabled(true);
    // Whatever OpenDialog returns replaces both the box text and the buffer.
    setSleFileName(OpenDialog(this, QStringLiteral("*.SAV"), QStringLiteral("Sfoglia"),
        ArchivioBilancio::cartella(), QStringLiteral("Bilanci salvati (*.SAV)")));
}

void Carica::PbEsegui()
{
    using namespace CaricamentoArchivio;
    const QString percorso = SleFileName();
    Piano piano;
    // An empty result means the path was accepted and piano is filled; otherwise the reason is
    // shown and the dialog stays open, with neither flag changed.
    const QString rifiuto = verifica(percorso, piano);
    if (!rifiuto.isEmpty()) {
        ErrorBox(this, rifiuto);
        return;
    }

    // Set before the busy cursor and the note, so a close attempt during the copy is refused.
    lCaricamentoInCorso = true;
    {
        // The busy cursor covers the copy and also the boxes that report its outcome.
        BusyCursor busy;
        QString errore;
        {
            // The line is there while the files are copied; the boxes that
            // follow say how the load went.
            const StatusNote inCorso(m_owner->statusBar(), kInCorso);
            // The note's scope ends here, so the status line is gone before any box appears.
            errore = carica(piano, session());
        }
        if (!errore.isEmpty()) {
            // Cleared before the error box so that the user can close the dialog after a failed
            // copy; m_caricato stays false.
            lCaricamentoInCorso = false;
            ErrorBox(this, errore);
            return;
        }
        m_caricato = true;
        // A missing profile is reported, but the load still counts as done and the dialog still
        // closes as accepted.
        if (piano.profilo.isEmpty())
            ErrorBox(this, kProfiloMancante);
        // The report carries no title of its own.
        Prompt::current().textBox(this, QString(), kRiuscito);
        EndWindow(QDialog::Accepted);
    }
    // Reached only on success, after the busy cursor is gone; every failure path clears the flag
    // itself before returning.
    lCaricamentoInCorso = false;
}
