#include "entry/CancellaRecord.h"

#include "controls/Icons.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "entry/DialogControls.h"
#include "entry/FittedLabel.h"
#include "gui/AlertSound.h"
#include "gui/DialogStyle.h"
#include "gui/MessageBoxes.h"
#include "runtime/DriverMessages.h"
#include "runtime/XBaseFunctions.h"

#include <QLabel>
#include <QPushButton>

using DialogControls::pictureButton;
using DialogControls::place;

namespace {

const QString kTitolo = QStringLiteral("Cancella Record");

QFont sansSerif(int points, bool bold = false)
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, points, bold);
}

rightSLE *dateEdit(QWidget *parent, const char *name, const QString &label, int x, int y)
{
    auto *edit = place(new rightSLE(parent), name, x, y, 72, 20);
    edit->setFieldSpec(std::make_shared<Bilancio_DATA>());
    edit->setPicture(QStringLiteral("D"));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(sansSerif(14));
    edit->setAccessibleName(label);
    return edit;
}

} // namespace

CancellaRecord::CancellaRecord(QWidget *owner, Bilancio &bilancio)
    : DataDialog(owner)
    , m_bilancio(bilancio)
{
    setObjectName(QStringLiteral("CancellaRecord"));
    setWindowTitle(kTitolo);
    setAccessibleName(kTitolo);
    setFixedSize(DialogUnits::x(151), DialogUnits::y(114));
    buildControls();
    PostInit();
}

void CancellaRecord::buildControls()
{
    // In the order of their ids, which is also the tab order.
    m_ftDa = place(new FittedLabel(QStringLiteral("DA"), this), "FtDa", 27, 14, 21, 20);
    m_ftDa->setFont(sansSerif(14, true));
    m_sleNrec = dateEdit(this, "SleNrec", QStringLiteral("DA"), 52, 14);
    m_pbOk = pictureButton(this, "PbOk", QStringLiteral("OK"), IEsegui().icon(), 51, 65, 21, 19);
    m_pbOk->setDefault(true);

    m_ftMsg = place(new FittedLabel(QStringLiteral("MSG"), this), "FtMsg", 2, 89, 146, 21);
    m_ftMsg->setFont(sansSerif(12));
    m_ftMsg->setAlignment(Qt::AlignCenter);
    QPalette pal = m_ftMsg->palette();
    pal.setColor(QPalette::WindowText, DialogStyle::red);
    m_ftMsg->setPalette(pal);
    m_ftMsg->hide();

    m_pbEsci
        = pictureButton(this, "PbEsci", QStringLiteral("Esci"), IUscita().icon(), 78, 65, 22, 19);
    m_pbEsci->setAutoDefault(false);
    m_ftA1 = place(new FittedLabel(QStringLiteral("A"), this), "FtA1", 28, 41, 22, 19);
    m_ftA1->setFont(sansSerif(14, true));
    // "A" only shows the last day: the deletion always runs to the end.
    m_sleUltimoRec = dateEdit(this, "SleUltimoRec", QStringLiteral("A"), 52, 36);
    m_sleUltimoRec->setEnabled(false);

    connect(m_pbOk, &QPushButton::clicked, this, &CancellaRecord::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &CancellaRecord::PbEsci);
}

void CancellaRecord::PostInit()
{
    {
        // A server of its own: the balance window's stays where it is. A
        // first or last day the file does not give leaves its date blank,
        // which no day passes, and is said.
        Bilancio bilancio;
        const bool ultimo = bilancio.goBottom();
        setSleUltimoRec(bilancio.Data().toDate());
        const bool primo = ultimo && bilancio.goTop();
        dPrimoRec = bilancio.Data().toDate();
        if (!primo)
            ErrorBox(this,
                QStringLiteral("Il bilancio non si può leggere: %1.")
                    .arg(asClause(bilancio.status())));
    }
    setSleNrec(m_bilancio.Data().toDate());
}

QDate CancellaRecord::SleNrec() const
{
    return m_sleNrec->dateValue();
}

void CancellaRecord::setSleNrec(const QDate &date)
{
    m_sleNrec->setDateValue(date);
}

QDate CancellaRecord::SleUltimoRec() const
{
    return m_sleUltimoRec->dateValue();
}

void CancellaRecord::setSleUltimoRec(const QDate &date)
{
    m_sleUltimoRec->setDateValue(date);
}

void CancellaRecord::PbOk()
{
    // A blank date sorts before every day: on an empty balance a blank "DA"
    // passes (and deletes nothing), on any other it is refused.
    const QDate da = SleNrec();
    if (da < dPrimoRec || da > SleUltimoRec()) {
        m_ftMsg->setText(QStringLiteral("DATA NON VALIDA !!"));
        AlertSound::play();
        m_ftMsg->show();
        return;
    }

    // The browser does not follow each step, only the shortened balance.
    m_bilancio.suspendNotification();
    // A day the file does not take, or a move refused because the day being
    // left keeps such a change, stops the run, and the user hears so.
    QString errore;
    bool trovato = false;
    if (!m_bilancio.goTop())
        errore = m_bilancio.status();
    while (errore.isEmpty() && !m_bilancio.eof() && !trovato) {
        if (m_bilancio.Data().toDate() == da)
            trovato = true;
        else if (!m_bilancio.skip(1))
            errore = m_bilancio.status();
    }
    // From the chosen day to the end; nothing when no day has that date.
    while (!m_bilancio.eof() && errore.isEmpty()) {
        if (!m_bilancio.deleteRecord() || !m_bilancio.skip(1))
            errore = m_bilancio.status();
    }
    if (errore.isEmpty() && !(m_bilancio.goBottom() && m_bilancio.commit()))
        errore = m_bilancio.status();
    m_bilancio.resetNotification();
    m_bilancio.notify(NotifyFileChange);
    if (!errore.isEmpty()) {
        ErrorBox(this,
            QStringLiteral("Cancellazione dei giorni dal %1 non completata: %2.")
                .arg(DToC(da), asClause(errore)));
        return;
    }
    EndWindow(QDialog::Accepted);
}

void CancellaRecord::PbEsci()
{
    EndWindow();
}
