#include "entry/Risultato.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/Consiglio.h"
#include "entry/DialogControls.h"
#include "entry/FittedLabel.h"
#include "entry/Semaforo.h"
#include "gui/DialogStyle.h"
#include "gui/MessageBoxes.h"
#include "runtime/DriverMessages.h"
#include "runtime/XBaseFunctions.h"

#include <QLabel>
#include <QPushButton>

using DialogControls::place;

namespace {

QFont fontF()
{
    return DialogStyle::font(DialogStyle::Face::SansSerif, 14, true);
}

QString dueDecimali(double valore)
{
    const double v = Round(valore, 2);
    return QString::number(v == 0.0 ? 0.0 : v, 'f', 2);
}
} // namespace

Risultato::Risultato(QWidget *owner)
    : DataDialog(owner)
{
    setObjectName(QStringLiteral("Risultato"));
    setWindowTitle(QString());
    setWindowIcon(IGenerica().icon());
    setFixedSize(DialogUnits::x(241), DialogUnits::y(170));
    setBackground(DialogStyle::teal);
    buildControls();
    PostInit();
}

void Risultato::buildControls()
{
    m_pbOk = place(new QPushButton(this), "PbOk", 212, 138, 22, 20);
    m_pbOk->setIcon(IUscita().icon());
    // The button shows only the exit picture: a screen reader says what it does.
    m_pbOk->setAccessibleName(QStringLiteral("Chiudi"));
    m_pbOk->setDefault(true);
    connect(m_pbOk, &QPushButton::clicked, this, &Risultato::PbOk);

    m_fb1 = place(new QLabel(this), "Fb1", 110, 70, 22, 20);
    m_fb2 = place(new QLabel(this), "Fb2", 110, 89, 22, 19);
    m_fb3 = place(new QLabel(this), "Fb3", 110, 108, 22, 20);
    for (QLabel *lampada : { m_fb1, m_fb2, m_fb3 })
        lampada->setAlignment(Qt::AlignCenter);

    m_ftMsg = place(new FittedLabel(QString(), this), "FtMsg", 10, 140, 194, 15);
    m_ftDeficit = place(new FittedLabel(QString(), this), "FtDeficit", 67, 26, 107, 18);
    m_ftData = place(new FittedLabel(QString(), this), "FtData", 92, 4, 57, 18);
    m_ftVi = place(new FittedLabel(QString(), this), "FtVi", 36, 48, 169, 19);
    const QFont f = fontF();
    for (QLabel *testo : { m_ftMsg, m_ftDeficit, m_ftData, m_ftVi }) {
        testo->setFont(f);
        testo->setAlignment(Qt::AlignCenter);
        testo->setTextFormat(Qt::PlainText);
    }
    for (QLabel *testo : { m_ftDeficit, m_ftData, m_ftVi })
        DialogControls::colours(testo, DialogStyle::white, DialogStyle::teal);
    // The captions keep their blanks, as they are laid out to.
    m_ftMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Risultato::PostInit()
{
    const BSpento spento;
    const BGiallo giallo;
    const BVerde verde;
    const BRosso rosso;

    // A server of its own: the balance window's stays where it is. A value
    // of the day that is damaged (a deficit that is no number) makes the day
    // as unreadable as a record the disk does not give: never shown as 0.
    DriverMessages messaggi;
    Bilancio bilancio;
    const int danneggiatiPrima = bilancio.damagedReads();
    bool letto = bilancio.goBottom();
    const QDate data = bilancio.Data().toDate();
    const double deficit = bilancio.Deficit().toDouble();
    const QString risultato = bilancio.Risultato().toString();
    QString perche = bilancio.status();
    if (letto && bilancio.damagedReads() > danneggiatiPrima) {
        letto = false;
        perche = messaggi.why(bilancio);
    }
    bilancio.close();

    const SessionState &stato = session();
    m_ftVi->setText(QStringLiteral("VOLUME IRRIGUO: ")
        + dueDecimali(Consiglio::volumeLordo(stato.nVolumeIrriguo, stato.nEfficienza)));
    // A day the file does not give has no deficit and no advice to show:
    // every lamp stays off, and the user hears why.
    if (letto) {
        m_ftData->setText(DToC(data));
        m_ftDeficit->setText(QStringLiteral("DEFICIT: ") + dueDecimali(deficit));
    }

    const Semaforo semaforo = Semaforo::perConsiglio(risultato);
    // A screen reader cannot see which lamp is lit: each lamp says it.
    const struct
    {
        QLabel *lampada;
        Semaforo::Lampada colore;
        const QPixmap accesa;
        QString nome;
    } lampade[] = {
        { m_fb1, Semaforo::Rossa, rosso.pixmap(), QStringLiteral("Luce rossa") },
        { m_fb2, Semaforo::Gialla, giallo.pixmap(), QStringLiteral("Luce gialla") },
        { m_fb3, Semaforo::Verde, verde.pixmap(), QStringLiteral("Luce verde") },
    };
    for (const auto &l : lampade) {
        const bool accesa = letto && semaforo.accesa == l.colore;
        l.lampada->setPixmap(accesa ? l.accesa : spento.pixmap());
        l.lampada->setAccessibleName(
            l.nome + (accesa ? QStringLiteral(" accesa") : QStringLiteral(" spenta")));
    }
    if (!letto) {
        ErrorBox(this,
            QStringLiteral("L'ultimo giorno del bilancio non si può leggere: %1.")
                .arg(asClause(perche)));
        return;
    }
    m_ftMsg->setText(semaforo.messaggio);
    DialogControls::colours(m_ftMsg, semaforo.testo, semaforo.sfondo);
}

void Risultato::PbOk()
{
    EndWindow(QDialog::Accepted);
}
