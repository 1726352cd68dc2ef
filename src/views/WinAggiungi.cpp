/*
 * Turns a CSV file of daily temperatures into a staging table and hands it to the Nuovo check
 * dialog, whose OK calls Conferma to install it. Control runs from Sfoglia, which fills the path,
 * to Esegui, then Converti and apriVerifica. m_provvisorio names the staging table, and
 * m_installato records whether Conferma put it in place. Close is reached once, through done() or
 * the destructor under the m_chiuso guard, and erases the staging table unless it was installed.
 */
#include "views/WinAggiungi.h"

#include "controls/Icons.h"
#include "data/CsvStaging.h"
#include "data/ImportazioneTemperature.h"
#include "data/SessionState.h"
#include "data/TabelleUtente.h"
#include "gui/BusyCursor.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "gui/ModalDialog.h"
#include "gui/ReadOnlyText.h"
#include "runtime/DriverMessages.h"
#include "runtime/ImportFile.h"
#include "views/ImageTextButton.h"
#include "views/Nuovo.h"
#include "views/TabelleUtenteLook.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

WinAggiungi::WinAggiungi(QWidget *owner)
    : DataDialog(owner)
{
    using DialogUnits::rect;
    setObjectName(QStringLiteral("WinAggiungi"));
    setWindowTitle(QStringLiteral("Aggiungi Tabella Temperature"));
    setAccessibleName(QStringLiteral("Aggiungi Tabella Temperature"));
    setFont(DialogStyle::dialogFont());
    setFixedSize(DialogUnits::x(300), DialogUnits::y(200));
    setBackground(DialogStyle::teal);

    m_sleFileCsv = new QLineEdit(this);
    m_sleFileCsv->setObjectName(QStringLiteral("SleFileCsv"));
    m_sleFileCsv->setAccessibleName(QStringLiteral("File CSV"));
    m_sleFileCsv->setReadOnly(true);
    m_sleFileCsv->setGeometry(rect(8, 14, 190, 14));

    m_pbSfoglia = ImageTextButton::create(
        this, "PbSfoglia", QStringLiteral("Sfoglia"), ISfoglia().icon(), rect(206, 4, 40, 32));
    // Sfoglia is the default button, so Enter opens the file picker rather than starting a
    // conversion.
    m_pbSfoglia->setDefault(true);
    m_pbEsegui = ImageTextButton::create(
        this, "PbEsegui", QStringLiteral("Esegui"), IEsegui().icon(), rect(252, 4, 40, 32));

    m_mleSpiegazione = new ReadOnlyText(this);
    m_mleSpiegazione->setObjectName(QStringLiteral("MleSpiegazione"));
    m_mleSpiegazione->setAccessibleName(QStringLiteral("Spiegazione"));
    m_mleSpiegazione->setReadOnly(true);
    m_mleSpiegazione->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mleSpiegazione->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mleSpiegazione->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mleSpiegazione->setFrameShape(QFrame::NoFrame);
    TabelleUtenteLook::dipingi(m_mleSpiegazione);
    // The text is painted on the viewport, a child widget of the edit, so it needs its own fill to
    // show the teal set on the edit.
    m_mleSpiegazione->viewport()->setAutoFillBackground(true);
    m_mleSpiegazione->setGeometry(rect(8, 42, 284, 150));

    connect(m_pbSfoglia, &QPushButton::clicked, this, [this] { PbSfoglia(); });
    connect(m_pbEsegui, &QPushButton::clicked, this, [this] { PbEsegui(); });
    // Called from this constructor, the virtual PostInit resolves to this class's version only; a
    // derived dialog must call its own again, as WinPrecipitazioni does.
    PostInit();
}

WinAggiungi::~WinAggiungi()
{
    // A dialog destroyed without ending still leaves nothing behind.
    if (!m_chiuso) {
        // The flag is set before Close, so done() and the destructor between them clean up only
        // once.
        m_chiuso = true;
        // Qualified because in a destructor the derived part is already gone: only this class's
        // clean-up can run here.
        WinAggiungi::Close();
    }
}

QString WinAggiungi::testoSpiegazione()
{
    const QString cartella
        = QDir::toNativeSeparators(QDir::cleanPath(SessionState::dataDirectory()));
    // Lines are joined with CR LF; setMleSpiegazione keeps that form in its buffer and gives the
    // edit line feeds only.
    return QStringList { QStringLiteral("Il file *.csv deve riportare: "),
        QStringLiteral("1a colonna: nr. progressivo del giorno"),
        QStringLiteral("con formato cella Numero con 0 decimali"),
        QStringLiteral("2a colonna: data (GG/MM/AAAA)"), QStringLiteral("3a colonna: temp. max"),
        QStringLiteral("con formato cella Numero con 1 decimali"),
        QStringLiteral("4a colonna: temp. min"),
        QStringLiteral("con formato cella Numero con 1 decimali"),
        QStringLiteral("IL 29/2 VA SEMPRE OMESSO!!"),
        QStringLiteral("IL SEGNO DECIMALE DEVE ESSERE IL PUNTO!!"),
        QStringLiteral("NESSUNA CELLA DEVE ESSERE VUOTA!!"),
        QStringLiteral("IL FILE .TEM GENERATO DEVE STARE NELLA CARTELLA"), cartella,
        QStringLiteral("Puoi lavorare sull'esempio 'Nomeprovincia.csv'") }
        .join(QStringLiteral("\r\n"));
}

void WinAggiungi::PostInit()
{
    setMleSpiegazione(testoSpiegazione());
}

QString WinAggiungi::SleFileCsv() const
{
    return m_sleFileCsv->text();
}

void WinAggiungi::setSleFileCsv(const QString &path)
{
    m_sleFileCsvBuffer = path;
    m_sleFileCsv->setText(path);
}

QString WinAggiungi::MleSpiegazione() const
{
    return m_mleSpiegazione->toPlainText();
}

void WinAggiungi::setMleSpiegazione(const QString &text)
{
    m_mleSpiegazioneBuffer = text;
    // The edit keeps its lines apart by line feeds alone.
    m_mleSpiegazione->setPlainText(QString(text).replace(QStringLiteral("\r\n"), "\n"));
}

bool WinAggiungi::Elimina(bool value)
{
    m_elimina = value;
    return value;
}

void WinAggiungi::PbSfoglia()
{
    // The data folder holds the example the help text names.
    setSleFileCsv(OpenDialog(this, QStringLiteral("*.CSV"), QStringLiteral("Sfoglia"),
        SessionState::dataDirectory(), QStringLiteral("File CSV (*.CSV *.csv)")));
}

void WinAggiungi::PbEsegui()
{
    // A path of blanks alone counts as no choice.
    if (SleFileCsv().trimmed().isEmpty()) {
        ErrorBox(this, QStringLiteral("Nessuna selezione!!!"));
        return;
    }
    Converti(SleFileCsv());
    // Converti may have ended the dialog (province in use, overwrite refused), so the check dialog
    // opens only after a successful conversion on a dialog still open.
    if (m_convertito && !isEnded())
        apriVerifica();
}

void WinAggiungi::Converti(const QString &cFile)
{
    // Cleared first so that every early return below leaves the dialog saying nothing was
    // converted.
    m_presente = false;
    m_convertito = false;
    m_elimina = false;
    // A second conversion in the same dialog replaces the first one's table.
    if (!m_provvisorio.isEmpty() && !m_installato)
        CsvStaging::cancella(m_provvisorio);
    m_provvisorio.clear();

    // What lies at the path is looked at first: a folder or a pipe makes no
    // province and is worth no overwrite question.
    if (const QString why = ImportFile::check(cFile); !why.isEmpty()) {
        ErrorBox(this, why);
        return;
    }
    const QString cartella = SessionState::dataDirectory();
    const ImportazioneTemperature::Nomi nomi = ImportazioneTemperature::nomi(cFile, cartella);
    if (!nomi.errore.isEmpty()) {
        ErrorBox(this, nomi.errore);
        return;
    }
    m_nomeFile = nomi.nomeFile;
    m_nuovaProvincia = nomi.nuovaProvincia;

    // The table of the province in use is never replaced.
    if (m_nuovaProvincia.trimmed() == session().cProvincia.trimmed()) {
        ErrorBox(this, QStringLiteral("Provincia in esecuzione"));
        // Unlike the other refusals, this one ends the dialog, so the user must start the import
        // again.
        EndWindow();
        return;
    }
    // If the table file exists, No ends the dialog; Yes goes on and is remembered in m_presente.
    if (QFileInfo::exists(m_nomeFile)) {
        if (!YesNoBox(this, QStringLiteral("Attenzione!!"),
                QStringLiteral("Vuoi sovrascrivere il file? "))) {
            EndWindow();
            return;
        }
        m_presente = true;
    }

    const ImportazioneTemperature::FileAppoggio files
        = ImportazioneTemperature::fileAppoggio(cartella);
    // The session gets the staging table's name before the import runs, so it holds that name
    // whether or not the import succeeds.
    session().cFileProvvisorio = files.tabella;
    QString errore;
    {
        BusyCursor busy;
        errore = ImportazioneTemperature::importa(cFile, files);
    }
    if (!errore.isEmpty()) {
        ErrorBox(this, errore);
        return;
    }
    // Recorded only after a successful import; until then Close has no table of this import to
    // erase.
    m_provvisorio = files.tabella;
    m_convertito = true;
}

void WinAggiungi::apriVerifica()
{
    // run() blocks until the check dialog closes.
    ModalDialog<Nuovo>(this).run();
}

bool WinAggiungi::Conferma(const QString &latitudine)
{
    // The table is put in place only when its province row can follow.
    if (const QString rifiuto = TabelleUtente::elencoModificabile(); !rifiuto.isEmpty()) {
        ErrorBox(
            this, QStringLiteral("La tabella non è stata installata: %1.").arg(asClause(rifiuto)));
        // Refused before anything is written: m_installato stays false, so Close still erases the
        // staging table.
        return false;
    }
    const QString errore = TabelleUtente::installa(m_provvisorio, m_nomeFile);
    if (!errore.isEmpty()) {
        ErrorBox(this, errore);
        return false;
    }
    // Set as soon as the table is in place and before the province row, so Close keeps the table
    // even if that row fails.
    m_installato = true;
    const QString erroreRiga = TabelleUtente::scriviProvincia(m_nuovaProvincia, latitudine);
    if (!erroreRiga.isEmpty())
        ErrorBox(this, erroreRiga);
    // A failed province row is reported but still returns true, since the table is already
    // installed.
    return true;
}

void WinAggiungi::done(int result)
{
    // The base ends the dialog first; the one-time clean-up follows.
    DataDialog::done(result);
    if (!m_chiuso) {
        m_chiuso = true;
        Close();
    }
}

void WinAggiungi::Close()
{
    // Only a table this dialog converted and did not install is erased.
    if (!m_provvisorio.isEmpty() && !m_installato)
        CsvStaging::cancella(m_provvisorio);
    m_elimina = false;
    m_presente = false;
}
