/*
 * Computes statistics over a period of the balance shown by the Principale window. PostInit reads
 * the balance's date bounds through a separate Bilancio. It proposes a period from the owner's
 * current day to the last date. PbOk checks the period against those bounds and computes through
 * the owner's own server. It then writes nine results into fixed-pitch labels. A rejected period
 * shows a red message and plays the alert. A failed computation blanks every result and shows an
 * error box.
 */
#include "views/WinCalcoli.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "gui/AccessibleCaption.h"
#include "gui/AlertSound.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "runtime/DriverMessages.h"
#include "views/ImageTextButton.h"
#include "views/Principale.h"

#include <QLabel>
#include <QPushButton>

WinCalcoli::WinCalcoli(Principale *owner)
    : DataDialog(owner)
    , m_owner(owner)
{
    using DialogUnits::rect;
    setObjectName(QStringLiteral("WinCalcoli"));
    setWindowTitle(QStringLiteral("Calcoli statistici"));
    setFont(DialogStyle::dialogFont());
    setFixedSize(DialogUnits::x(265), DialogUnits::y(203));
    setBackground(DialogStyle::teal);

    m_sleNRec = editData("SleNRec", QStringLiteral("Data iniziale"), rect(8, 8, 70, 13));
    m_sleUltimoRec = editData("SleUltimoRec", QStringLiteral("Data finale"), rect(187, 8, 70, 13));
    intestazione("FtPioggeTot4", QStringLiteral("TOT. GG              "), rect(95, 6, 75, 10));
    m_ftTotGG = valore("FtTotGG", QStringLiteral("Giorni"), rect(95, 18, 75, 12));

    m_pbOk = new ImageTextButton(QIcon(BCalcolatrice().pixmap()), QStringLiteral("Push"), this);
    m_pbOk->setObjectName(QStringLiteral("PbOk"));
    m_pbOk->setAccessibleName(QStringLiteral("Push"));
    m_pbOk->setToolTip(QStringLiteral("Esegui i calcoli"));
    m_pbOk->setIconSize(QSize(32, 32));
    // OK is the default button, so Enter runs the computation.
    m_pbOk->setDefault(true);
    m_pbOk->setGeometry(rect(40, 36, 41, 39));
    m_pbEsci = new ImageTextButton(IUscita().icon(), QStringLiteral("esci"), this);
    m_pbEsci->setObjectName(QStringLiteral("PbEsci"));
    m_pbEsci->setAccessibleName(QStringLiteral("esci"));
    m_pbEsci->setToolTip(QStringLiteral("Esci"));
    m_pbEsci->setIconSize(QSize(32, 32));
    m_pbEsci->setGeometry(rect(184, 36, 41, 39));

    intestazione("FtPioggeTot2", QStringLiteral("PIOGGE               "), rect(8, 82, 120, 10));
    m_ftNrPiogge = valore("FtNrPiogge", QStringLiteral("Giorni di pioggia"), rect(8, 94, 35, 12));
    m_ftPrecTot = valore("FtPrecTot", QStringLiteral("Pioggia totale"), rect(48, 94, 80, 12));
    intestazione("FtPioggeTot3", QStringLiteral("IRRIGAZIONI            "), rect(137, 82, 120, 10));
    m_ftNrIrrigazioni
        = valore("FtNrIrrigazioni", QStringLiteral("Giorni di irrigazione"), rect(137, 94, 35, 12));
    m_ftIrriTot = valore("FtIrriTot", QStringLiteral("Irrigazione totale"), rect(177, 94, 80, 12));

    intestazione("FSommaEtf", QStringLiteral("SOMMA ETF"), rect(8, 112, 120, 10));
    m_ftSommaEtf = valore("FtSommaEtf", QStringLiteral("SOMMA ETF"), rect(8, 123, 120, 12));
    intestazione("FMediaEtf", QStringLiteral("ETF MEDIA"), rect(8, 139, 120, 10));
    m_ftMediaEft = valore("FtMediaEft", QStringLiteral("ETF MEDIA"), rect(8, 150, 120, 12));
    intestazione("FSommaEtc", QStringLiteral("SOMMA ETC            "), rect(137, 112, 120, 10));
    m_ftSommaEtc = valore("FtSommaEtc", QStringLiteral("SOMMA ETC"), rect(137, 123, 120, 12));
    intestazione("FMediaEtc", QStringLiteral("ETC MEDIA             "), rect(137, 139, 120, 10));
    m_ftMediaEtc = valore("FtMediaEtc", QStringLiteral("ETC MEDIA"), rect(137, 150, 120, 12));

    m_ftMsg = new QLabel(QStringLiteral("MSG"), this);
    m_ftMsg->setObjectName(QStringLiteral("FtMsg"));
    m_ftMsg->setFont(DialogStyle::font(DialogStyle::Face::SansSerif, 12));
    QPalette msg = m_ftMsg->palette();
    msg.setColor(QPalette::Window, DialogStyle::teal);
    msg.setColor(QPalette::WindowText, DialogStyle::red);
    m_ftMsg->setPalette(msg);
    m_ftMsg->setAutoFillBackground(true);
    m_ftMsg->setGeometry(rect(8, 172, 249, 22));
    // Hidden until a period is rejected; a later accepted computation empties its text but leaves
    // the label shown.
    m_ftMsg->hide();

    connect(m_pbOk, &QPushButton::clicked, this, &WinCalcoli::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &WinCalcoli::PbEsci);
    PostInit();
}

// The dialog parents the label, so a caller may drop the returned pointer, as every heading here
// does. The heading is white text on teal in a plain panel.
QLabel *WinCalcoli::intestazione(const char *nome, const QString &testo, const QRect &dove)
{
    auto *label = new QLabel(testo, this);
    label->setObjectName(QLatin1String(nome));
    label->setFrameStyle(QFrame::Panel | QFrame::Plain);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, DialogStyle::teal);
    p.setColor(QPalette::WindowText, DialogStyle::white);
    label->setPalette(p);
    label->setAutoFillBackground(true);
    label->setGeometry(dove);
    return label;
}

// A result box: a sunken white panel with black text aligned right. Its accessible name gives
// screen readers the caption that the box itself does not show.
QLabel *WinCalcoli::valore(const char *nome, const QString &etichetta, const QRect &dove)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(nome));
    label->setAccessibleName(etichetta);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The outputs are padded to 8 characters: a fixed pitch keeps them in line.
    QFont fisso(QStringLiteral("Monospace"));
    fisso.setStyleHint(QFont::TypeWriter);
    label->setFont(fisso);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, DialogStyle::white);
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(p);
    label->setGeometry(dove);
    return label;
}

rightSLE *WinCalcoli::editData(const char *nome, const QString &etichetta, const QRect &dove)
{
    auto *edit = new rightSLE(this);
    edit->setObjectName(QLatin1String(nome));
    edit->setAccessibleName(etichetta);
    // Each date edit gets its own Bilancio_DATA field spec; dateValue() and setDateValue() go
    // through it.
    edit->setFieldSpec(std::make_shared<Bilancio_DATA>());
    edit->setGeometry(dove);
    return edit;
}

QDate WinCalcoli::SleNRec() const
{
    return m_sleNRec->dateValue();
}

void WinCalcoli::setSleNRec(const QDate &date)
{
    m_sleNRec->setDateValue(date);
}

QDate WinCalcoli::SleUltimoRec() const
{
    return m_sleUltimoRec->dateValue();
}

void WinCalcoli::setSleUltimoRec(const QDate &date)
{
    m_sleUltimoRec->setDateValue(date);
}

void WinCalcoli::PostInit()
{
    {
        // A second server only for the bounds: the window's server stays put.
        Bilancio bilancio;
        // A separate Bilancio reads the bounds and any damage report without moving the owner's
        // server; it is closed before the rest of PostInit runs.
        m_limiti = LeggiLimitiBilancio(bilancio);
        bilancio.close();
    }
    // Every period would look wrong: the reason is said instead.
    if (!m_limiti.danno.isEmpty())
        ErrorBox(this,
            QStringLiteral("Il bilancio non si può leggere: %1.").arg(asClause(m_limiti.danno)));
    // The end of the period is proposed as the balance's last date, even after the read reported
    // damage.
    setSleUltimoRec(m_limiti.ultimaData);
    // The period proposed runs from the day under the window's cursor.
    setSleNRec(m_owner->server().Data().toDate());
}

void WinCalcoli::PbOk()
{
    // The period is checked against the bounds read once at PostInit.
    if (!PeriodoValido(SleNRec(), SleUltimoRec(), m_limiti)) {
        m_ftMsg->setText(QStringLiteral("DATA NON VALIDA !!"));
        AlertSound::play();
        m_ftMsg->show();
        // The day count and the sums keep the last accepted result.
        for (QLabel *label : { m_ftMediaEft, m_ftMediaEtc, m_ftIrriTot, m_ftPrecTot, m_ftNrPiogge,
                 m_ftNrIrrigazioni })
            AccessibleCaption::showValue(label, QString());
        return;
    }
    // Only the text is emptied; the message label is not hidden again.
    m_ftMsg->setText(QString());
    // Both dates are read again from the edits, so the computation uses exactly the period just
    // checked.
    const Statistiche s = CalcolaStatistiche(m_owner->server(), SleNRec(), SleUltimoRec());
    if (!s.danno.isEmpty()) {
        // A failed computation blanks every result, the day count and sums included, unlike a
        // rejected period, which keeps them.
        for (QLabel *label : { m_ftTotGG, m_ftSommaEtf, m_ftSommaEtc, m_ftMediaEft, m_ftMediaEtc,
                 m_ftIrriTot, m_ftPrecTot, m_ftNrPiogge, m_ftNrIrrigazioni })
            AccessibleCaption::showValue(label, QString());
        // The balance's report names its file and says why: the end of our sentence.
        ErrorBox(this, QStringLiteral("Statistiche non calcolate: %1.").arg(asClause(s.danno)));
        return;
    }
    // The second argument differs by kind: 0 for the day counts, 2 for the ETF and ETC sums and
    // averages, 1 for the rain and irrigation totals.
    const std::pair<QLabel *, QString> risultati[] = {
        { m_ftTotGG, FormattaStatistica(s.giorni, 0) },
        { m_ftSommaEtf, FormattaStatistica(s.sommaEtf, 2) },
        { m_ftSommaEtc, FormattaStatistica(s.sommaEtc, 2) },
        { m_ftMediaEft, FormattaStatistica(s.mediaEtf(), 2) },
        { m_ftMediaEtc, FormattaStatistica(s.mediaEtc(), 2) },
        { m_ftIrriTot, FormattaStatistica(s.sommaIrri, 1) },
        { m_ftPrecTot, FormattaStatistica(s.sommaPrec, 1) },
        { m_ftNrPiogge, FormattaStatistica(s.giorniPioggia, 0) },
        { m_ftNrIrrigazioni, FormattaStatistica(s.giorniIrrigazione, 0) },
    };
    for (const auto &[label, testo] : risultati)
        AccessibleCaption::showValue(label, testo);
}

void WinCalcoli::PbEsci()
{
    // Esci ends the dialog without computing or changing anything.
    EndWindow();
}
