/*
 * Builds the import check dialog: a framed browse of the owner's provisional table, a province
 * combo filled from the Province file, and OK/Annulla picture buttons. InAttesa, set by PostInit,
 * makes QueryClose refuse until a button clears it. OK needs a chosen province, releases the
 * browse, then hands the latitude to the owner's Conferma. Annulla asks the owner to delete the
 * conversion. Both end this dialog and then the owner through chiudiTutto.
 */
#include "views/Nuovo.h"

#include "controls/Icons.h"
#include "data/Province.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"
#include "runtime/DriverMessages.h"
#include "views/ImageTextButton.h"
#include "views/SbVedi.h"
#include "views/TabelleUtenteLook.h"
#include "views/WinAggiungi.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
// Sentinel for no province: CbLat returns it and setCbLat takes it to clear the choice.
const QString kNessuna = QStringLiteral("NN");

QLabel *etichetta(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    TabelleUtenteLook::dipingi(label);
    label->setGeometry(geometry);
    return label;
}
} // namespace

Nuovo::Nuovo(WinAggiungi *owner)
    : DataDialog(owner)
    , m_owner(owner)
{
    using DialogUnits::rect;
    setObjectName(QStringLiteral("Nuovo"));
    setWindowTitle(QStringLiteral("Nuova Tabella"));
    setAccessibleName(QStringLiteral("Nuova Tabella"));
    setFont(DialogStyle::dialogFont());
    setFixedSize(DialogUnits::x(300), DialogUnits::y(214));
    setBackground(DialogStyle::teal);

    m_cornice = new QFrame(this);
    m_cornice->setObjectName(QStringLiteral("Cornice"));
    m_cornice->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_cornice->setGeometry(rect(8, 8, 200, 180));

    m_pbOk = ImageTextButton::create(this, "PbOk", QStringLiteral("OK"), IEsegui().icon(),
        rect(214, 150, 36, 34), QStringLiteral("Conferma"));
    m_pbAnnulla = ImageTextButton::create(this, "PbAnnulla", QStringLiteral("Annulla"),
        IUscita().icon(), rect(256, 150, 36, 34), QStringLiteral("Annulla"));
    m_fixedText1 = etichetta(this, "FixedText1", QStringLiteral("PROVINCIA"), rect(214, 8, 78, 10));
    m_fixedText3 = etichetta(
        this, "FixedText3", QStringLiteral("VERIFICARNE LA CORRETTEZZA"), rect(8, 194, 200, 12));

    m_cbLat = new QComboBox(this);
    m_cbLat->setObjectName(QStringLiteral("CbLat"));
    m_cbLat->setAccessibleName(QStringLiteral("PROVINCIA"));
    m_cbLat->setEditable(false);
    m_cbLat->setGeometry(rect(214, 20, 78, 14));
    m_fixedText1->setBuddy(m_cbLat);
    // Filled before PostInit sets "NN", so the combo holds items but has none current.
    fillProvinces();

    // The converted table, in the frame.
    m_sbVedi = new SbVedi(m_cornice, m_owner->Provvisorio());
    auto *layout = new QVBoxLayout(m_cornice);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_sbVedi);

    connect(m_pbOk, &QPushButton::clicked, this, [this] { PbOk(); });
    connect(m_pbAnnulla, &QPushButton::clicked, this, [this] { PbAnnulla(); });
    // A virtual call from a constructor runs Nuovo::PostInit, not a derived one, so a derived
    // class calls its own PostInit again.
    PostInit();
}

Nuovo::~Nuovo() = default;

void Nuovo::fillProvinces()
{
    // One item per province row, in name order: the name shown, the
    // latitude as its value.
    std::vector<std::pair<QString, QString>> rows;
    Province province;
    // An open failure is reported but does not stop the dialog.
    if (!province.isOpen())
        ErrorBox(this,
            QStringLiteral("Impossibile leggere l'elenco delle province: %1.")
                .arg(asClause(province.status())));
    // letto stays true while each move succeeds. If 3 rows are read and the 4th skip fails, the
    // loop ends with letto false, the list keeps 3 rows and the box below reports it.
    bool letto = province.goTop();
    for (; letto && !province.eof(); letto = province.skip())
        rows.emplace_back(
            province.Nome().toString().trimmed(), province.Latitud().toString().trimmed());
    // A row the file does not give would drop a province from the list unsaid.
    if (province.isOpen() && !letto)
        ErrorBox(this,
            QStringLiteral("L'elenco delle province è incompleto: %1.")
                .arg(asClause(province.status())));
    province.close();
    // stable_sort keeps the file order among equal names.
    std::stable_sort(
        rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[nome, latitudine] : rows)
        m_cbLat->addItem(nome, latitudine);
}

void Nuovo::PostInit()
{
    InAttesa = true;
    setCbLat(kNessuna);
}

QString Nuovo::CbLat() const
{
    // Index -1, nothing chosen, reads as "NN".
    if (m_cbLat->currentIndex() < 0)
        return kNessuna;
    return m_cbLat->currentData().toString();
}

void Nuovo::setCbLat(const QString &latitudine)
{
    m_cbLatBuffer = latitudine;
    // findData gives -1 for a latitude not in the list, so an unknown latitude also leaves nothing
    // chosen.
    m_cbLat->setCurrentIndex(latitudine == kNessuna ? -1 : m_cbLat->findData(latitudine));
}

bool Nuovo::QueryClose()
{
    // While InAttesa is set, closing from the frame is refused.
    return DataDialog::QueryClose() && !InAttesa;
}

void Nuovo::PbOk()
{
    // The dialog stays open with InAttesa still set.
    if (CbLat() == kNessuna) {
        ErrorBox(this, QStringLiteral("Provincia non specificata!!!"));
        return;
    }
    // The table must be let go before it is renamed.
    m_sbVedi->chiudi();
    m_owner->Conferma(CbLat());
    InAttesa = false;
    chiudiTutto(QDialog::Accepted);
}

void Nuovo::PbAnnulla()
{
    InAttesa = false;
    m_owner->Elimina(true);
    m_sbVedi->chiudi();
    chiudiTutto(QDialog::Rejected);
}

void Nuovo::chiudiTutto(int result)
{
    // The same result goes to this dialog first, then to the owner.
    EndWindow(result);
    m_owner->EndWindow(result);
}
