#include "views/ParameterRowEditor.h"

#include "controls/Icons.h"
#include "entry/DialogControls.h"
#include "entry/FittedLabel.h"
#include "gui/AccessibleCaption.h"
#include "gui/AlertSound.h"
#include "gui/DialogStyle.h"
#include "gui/MessageBoxes.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using DialogControls::pictureButton;
using DialogControls::place;

namespace {

const QString kFormula = QStringLiteral("FORMULA");
// The width of FORMULA in both tables, should a table not say it.
constexpr int kLarghezzaFormula = 200;
// A line edit's own limit, as it has without a field rule.
constexpr int kSenzaLimite = 32767;

QFont carattere(bool grassetto)
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, 12, grassetto);
}

QString senzaBlanchiFinali(QString testo)
{
    while (!testo.isEmpty() && testo.back() == QLatin1Char(' '))
        testo.chop(1);
    return testo;
}

} // namespace

ParameterRowEditor::ParameterRowEditor(
    QWidget *owner, DBServer &server, const Aspetto &aspetto, QLineEdit *edit)
    : DataDialog(owner)
    , m_server(server)
    , m_aspetto(aspetto)
{
    setObjectName(QLatin1String(aspetto.objectName));
    setWindowTitle(aspetto.titolo);
    setAccessibleName(aspetto.titolo);
    setFont(DialogStyle::dialogFont());
    setFixedSize(DialogUnits::x(340), DialogUnits::y(86));
    setBackground(DialogStyle::teal);
    buildControls(edit);
    PostInit();
}

void ParameterRowEditor::buildControls(QLineEdit *edit)
{
    m_ftChiave = place(new QLabel(this), m_aspetto.nomeChiave, 10, 6, 200, 16);
    m_ftChiave->setFont(carattere(true));
    m_ftChiave->setAccessibleName(m_aspetto.didascaliaChiave);
    AccessibleCaption::showValue(m_ftChiave, m_aspetto.segnapostoChiave);

    const int pos = m_server.fieldPos(kFormula);
    m_larghezza = pos > 0 ? m_server.dbStruct()[size_t(pos - 1)].length : kLarghezzaFormula;
    m_sleFormula = place(edit, "SleFormula", 10, 26, 320, 16);
    m_sleFormula->setParent(this);
    m_sleFormula->setFont(carattere(false));
    // No limit on the edit, whatever its field rule sets: a limit cuts a
    // pasted formula without a word, and the cut text would be tried and
    // stored. OK refuses a formula longer than the field instead.
    m_sleFormula->setMaxLength(kSenzaLimite);
    m_sleFormula->setAccessibleName(QStringLiteral("Formula"));

    m_pbOk = pictureButton(this, "PbOk", QStringLiteral("OK"), IEsegui().icon(), 278, 50, 24, 24);
    m_pbOk->setDefault(true);
    m_pbEsci
        = pictureButton(this, "PbEsci", QStringLiteral("Esci"), IUscita().icon(), 306, 50, 24, 24);
    m_pbEsci->setAutoDefault(false);
    m_pbEsci->setToolTip(QStringLiteral("Esci"));

    m_ftMsg = place(new FittedLabel(QString(), this), "FtMsg", 10, 54, 260, 16);
    m_ftMsg->setFont(carattere(false));
    m_ftMsg->setAlignment(Qt::AlignCenter);
    m_ftMsg->setAccessibleName(QStringLiteral("Messaggio"));
    // Red reads on white, not on the teal: the line shows only with a message.
    DialogControls::colours(m_ftMsg, DialogStyle::red, DialogStyle::white);
    m_ftMsg->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ftMsg->hide();

    setTabOrder(m_sleFormula, m_pbOk);
    setTabOrder(m_pbOk, m_pbEsci);
    connect(m_pbOk, &QPushButton::clicked, this, &ParameterRowEditor::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &ParameterRowEditor::PbEsci);
}

QString ParameterRowEditor::SleFormula() const
{
    return m_sleFormula->text();
}

void ParameterRowEditor::setSleFormula(const QString &text)
{
    m_sleFormula->setText(text);
}

QString ParameterRowEditor::chiave() const
{
    return m_ftChiave->text();
}

QString ParameterRowEditor::FtMsg() const
{
    return m_ftMsg->text();
}

void ParameterRowEditor::FromServerToScreen()
{
    m_recNo = m_server.eof() ? 0 : m_server.recNo();
    m_chiave = m_server.fieldGet(m_aspetto.campoChiave);
    AccessibleCaption::showValue(m_ftChiave, m_chiave.toString());
    // The field is filled with blanks up to its width; with them in the edit
    // no character could be added.
    setSleFormula(senzaBlanchiFinali(m_server.fieldGet(kFormula).toString()));
    m_sleFormula->setCursorPosition(0);
}

void ParameterRowEditor::rifiuta(const QString &messaggio)
{
    AccessibleCaption::showValue(m_ftMsg, messaggio);
    m_ftMsg->show();
    AlertSound::play();
}

QString ParameterRowEditor::formulaTroppoLunga(int larghezza)
{
    return QStringLiteral("FORMULA PIÙ LUNGA DI %1 CARATTERI!!!").arg(larghezza);
}

void ParameterRowEditor::PbOk()
{
    // The field keeps only its width: a longer formula would be stored cut,
    // which is another formula than the one tried.
    if (senzaBlanchiFinali(SleFormula()).size() > m_larghezza) {
        rifiuta(formulaTroppoLunga(m_larghezza));
        return;
    }
    if (const QString rifiuto = prova(SleFormula()); !rifiuto.isEmpty()) {
        rifiuta(rifiuto);
        return;
    }
    if (FromScreenToServer())
        EndWindow(QDialog::Accepted);
}

bool ParameterRowEditor::FromScreenToServer()
{
    if (m_recNo <= 0)
        return false;
    DriverMessages messaggi;
    // The grid cannot move while the editor runs, but the row is sought
    // again all the same: it is the loaded row that gets the new formula.
    const bool scritto = (m_server.recNo() == m_recNo || m_server.goTo(m_recNo))
        && m_server.fieldPut(m_aspetto.campoChiave, m_chiave)
        && m_server.fieldPut(kFormula, senzaBlanchiFinali(SleFormula())) && m_server.commit();
    if (scritto)
        return true;
    ErrorBox(this,
        QStringLiteral("La formula della riga %1 di %2 non è stata salvata: %3.")
            .arg(m_recNo)
            .arg(QFileInfo(m_server.filePath()).fileName(), asClause(messaggi.why(m_server))));
    return false;
}

void ParameterRowEditor::PbEsci()
{
    EndWindow();
}
