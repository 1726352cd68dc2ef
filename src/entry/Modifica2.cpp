#include "entry/Modifica2.h"

#include "controls/Icons.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "entry/DialogControls.h"
#include "entry/FittedLabel.h"
#include "entry/WinModifica.h"
#include "gui/AlertSound.h"
#include "gui/DialogStyle.h"
#include "gui/MessageBoxes.h"
#include "gui/ModalDialog.h"

#include <QLabel>
#include <QPushButton>

using DialogControls::pictureButton;
using DialogControls::place;

namespace {

const QString kTitolo = QStringLiteral("Seleziona la data");

QFont fontF()
{
    return DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 14);
}

} // namespace

Modifica2::Modifica2(QWidget *owner, Bilancio &bilancio)
    : DataDialog(owner)
    , m_owner(owner)
    , m_bilancio(bilancio)
{
    setObjectName(QStringLiteral("Modifica2"));
    setWindowTitle(kTitolo);
    setAccessibleName(kTitolo);
    setFixedSize(DialogUnits::x(150), DialogUnits::y(87));
    setBackground(DialogStyle::teal);
    buildControls();
    PostInit();
}

void Modifica2::buildControls()
{
    m_pbOk = pictureButton(this, "PbOk", QStringLiteral("Ok"), IEsegui().icon(), 49, 41, 21, 19);
    m_pbOk->setDefault(true);
    m_pbEsci
        = pictureButton(this, "PbEsci", QStringLiteral("Esci"), IUscita().icon(), 78, 40, 22, 20);
    m_pbEsci->setAutoDefault(false);

    m_sleData = place(new rightSLE(this), "SleData", 41, 12, 71, 20);
    m_sleData->setFieldSpec(std::make_shared<Bilancio_DATA>());
    m_sleData->setPicture(QStringLiteral("D"));
    m_sleData->setFont(fontF());
    m_sleData->setAccessibleName(kTitolo);
    // Tab order: the date first, as the user comes to type it.
    setTabOrder(m_sleData, m_pbOk);
    setTabOrder(m_pbOk, m_pbEsci);

    m_ftMsg = place(new FittedLabel(QStringLiteral("MSG"), this), "FtMsg", 13, 69, 123, 13);
    m_ftMsg->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ftMsg->setFont(fontF());
    m_ftMsg->setAlignment(Qt::AlignCenter);
    QPalette pal = m_ftMsg->palette();
    pal.setColor(QPalette::WindowText, DialogStyle::red);
    pal.setColor(QPalette::Window, DialogStyle::white);
    m_ftMsg->setPalette(pal);
    m_ftMsg->setAutoFillBackground(true);
    m_ftMsg->hide();

    connect(m_pbOk, &QPushButton::clicked, this, &Modifica2::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &Modifica2::PbEsci);
}

void Modifica2::PostInit()
{
    // The day under the balance window's cursor; blank on an empty balance.
    setSleData(m_bilancio.Data().toDate());
}

QDate Modifica2::SleData() const
{
    return m_sleData->dateValue();
}

void Modifica2::setSleData(const QDate &date)
{
    m_sleData->setDateValue(date);
}

bool Modifica2::cerca(const QDate &data, QString *errore)
{
    // The balance holds one record per day in ascending date order: the scan
    // stops on the day, on the first later day or at the end.
    // A refused move (the day being left keeps a change the file did not
    // take, or the next day cannot be read) ends the scan and is said: the
    // server would stay on one record for ever, or a day be passed over.
    bool trovato = false;
    bool mosso = m_bilancio.goTop();
    while (mosso && !m_bilancio.eof() && data >= m_bilancio.Data().toDate() && !trovato) {
        if (data == m_bilancio.Data().toDate())
            trovato = true;
        else
            mosso = m_bilancio.skip(1);
    }
    if (!mosso && errore)
        *errore = m_bilancio.status();
    return trovato;
}

void Modifica2::PbOk()
{
    const QDate data = SleData();
    // The browser does not follow each step of the scan, only where it ends.
    m_bilancio.suspendNotification();
    QString errore;
    const bool trovato = cerca(data, &errore);
    m_bilancio.resetNotification();
    m_bilancio.notify(NotifyFileChange);

    if (!errore.isEmpty()) {
        // Not a wrong date: the balance cannot be moved through.
        ErrorBox(this, errore);
        return;
    }
    if (!trovato) {
        m_ftMsg->setText(QStringLiteral("DATA NON VALIDA !!"));
        AlertSound::play();
        m_ftMsg->show();
        m_bilancio.goBottom();
        return;
    }
    EndWindow(QDialog::Accepted);
    ModalDialog<WinModifica>(m_owner, m_bilancio).run();
}

void Modifica2::PbEsci()
{
    EndWindow();
}

void Modifica2::done(int result)
{
    DataDialog::done(result);
    m_bilancio.resetNotification();
}
