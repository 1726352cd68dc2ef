/*
 * Sets up the table-removal dialog: a non-editable list of the names TabelleUtente::elenco gives
 * for the session's province, with OK and Esci buttons. PbOk takes the chosen name and has
 * TabelleUtente::rimuovi remove it from the data directory. The dialog ends as accepted only when
 * that returns no error; any error is shown and the dialog stays open. PbEsci ends it with
 * EndWindow's default result.
 */
#include "views/WinRimuovi.h"

#include "controls/Icons.h"
#include "data/SessionState.h"
#include "data/TabelleUtente.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "views/ImageTextButton.h"
#include "views/TabelleUtenteLook.h"

#include <QComboBox>

WinRimuovi::WinRimuovi(QWidget *owner)
    : DataDialog(owner)
{
    using DialogUnits::rect;
    setObjectName(QStringLiteral("WinRimuovi"));
    setWindowTitle(QStringLiteral("Rimuovi una tabella"));
    setAccessibleName(QStringLiteral("Rimuovi una tabella"));
    setFont(DialogStyle::dialogFont());
    setFixedSize(DialogUnits::x(200), DialogUnits::y(62));
    setBackground(DialogStyle::teal);

    m_cbTabelle = new QComboBox(this);
    m_cbTabelle->setObjectName(QStringLiteral("CbTabelle"));
    m_cbTabelle->setAccessibleName(QStringLiteral("Tabella da rimuovere"));
    // A typed name could name a shipped table or the one in use.
    m_cbTabelle->setEditable(false);
    m_cbTabelle->setGeometry(rect(8, 8, 184, 14));
    // The list as AProvince() gives it; a province table that does not open
    // is said rather than shown as an empty list.
    QString erroreElenco;
    m_cbTabelle->addItems(TabelleUtente::elenco(session().cProvincia, &erroreElenco));
    if (!erroreElenco.isEmpty())
        ErrorBox(this, erroreElenco);
    // No item is chosen at the start, so CbTabelle() is empty and OK without a choice shows
    // "Nessuna selezione!!!" instead of removing the first name.
    m_cbTabelle->setCurrentIndex(-1);

    m_pbOk = ImageTextButton::create(
        this, "PbOk", QStringLiteral("OK"), IEsegui().icon(), rect(110, 26, 38, 32));
    m_pbEsci = ImageTextButton::create(
        this, "PbEsci", QStringLiteral("Esci"), IUscita().icon(), rect(154, 26, 38, 32));

    connect(m_pbOk, &QPushButton::clicked, this, &WinRimuovi::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &WinRimuovi::PbEsci);
    PostInit();
}

QStringList WinRimuovi::AProvince()
{
    return TabelleUtente::elenco(session().cProvincia);
}

QString WinRimuovi::CbTabelle() const
{
    return m_cbTabelle->currentIndex() < 0 ? QString() : m_cbTabelle->currentText();
}

void WinRimuovi::setCbTabelle(const QString &nome)
{
    // The buffer keeps the name asked for even when findText finds none; then the index is -1 and
    // CbTabelle() reads empty.
    m_cbTabelleBuffer = nome;
    m_cbTabelle->setCurrentIndex(m_cbTabelle->findText(nome));
}

void WinRimuovi::PbOk()
{
    const QString nome = CbTabelle().trimmed();
    if (nome.isEmpty()) {
        ErrorBox(this, QStringLiteral("Nessuna selezione!!!"));
        return;
    }
    // An empty string from rimuovi means success; any text is its reason, shown to the user as it
    // is.
    const QString errore = TabelleUtente::rimuovi(nome, SessionState::dataDirectory());
    if (!errore.isEmpty()) {
        ErrorBox(this, errore);
        return;
    }
    EndWindow(QDialog::Accepted);
}

void WinRimuovi::PbEsci()
{
    EndWindow();
}
