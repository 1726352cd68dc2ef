// Every caption of the entry dialogs is read whole in its fixed box, in the
// fonts the dialogs use, and light captions sit on the teal they belong on.

#include "entry_fixture.h"

#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "entry/CancellaRecord.h"
#include "entry/FittedLabel.h"
#include "entry/Inserimento.h"
#include "entry/Modifica2.h"
#include "entry/Risultato.h"
#include "entry/WinModifica.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The teal behind light captions. The option test compares grabbed pixels to it exactly, so any
// other shade fails.
const QColor kTeal(54, 135, 152);

// One parameter of the Impaginazione suite: a name for the instance and its messages, and a
// factory that builds the dialog over the fixture's window and balance.
struct Dialogo
{
    const char *nome;
    std::function<std::unique_ptr<QWidget>(EntryFixture &)> crea;
};

// Lets gtest print the dialog's name in its messages in place of the struct's bytes.
void PrintTo(const Dialogo &d, std::ostream *os)
{
    *os << d.nome;
}

// The instance names come from nome, so each must stay unique and valid as a test name.
const Dialogo kDialoghi[] = {
    { "Inserimento",
        [](EntryFixture &f) {
            return std::make_unique<Inserimento>(&f.finestra(), f.bilancio());
        } },
    { "WinModifica",
        [](EntryFixture &f) {
            // WinModifica opens on the current day, so the balance is placed on its first record
            // before the dialog is built.
            f.bilancio().goTop();
            return std::make_unique<WinModifica>(&f.finestra(), f.bilancio());
        } },
    { "Modifica2",
        [](EntryFixture &f) { return std::make_unique<Modifica2>(&f.finestra(), f.bilancio()); } },
    { "CancellaRecord",
        [](EntryFixture &f) {
            return std::make_unique<CancellaRecord>(&f.finestra(), f.bilancio());
        } },
    { "Risultato", [](EntryFixture &f) { return std::make_unique<Risultato>(&f.finestra()); } },
};

// SetUp writes the profile and two days, then builds and shows the dialog. Every test therefore
// reads sizes and pixels of a shown dialog.
class Impaginazione : public ::testing::TestWithParam<Dialogo>
{
protected:
    void SetUp() override
    {
        // Widest dates and figures: two-digit day and month, a large volume.
        f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
        // 28/11 and 30/12 give two-digit days and months, the widest dates, and 188.88 is a wide
        // figure.
        f.scriviBilancio({ EntryFixture::giorno(QDate(2026, 11, 28), 188.88),
            EntryFixture::giorno(QDate(2026, 12, 30), 188.88) });
        dialogo = GetParam().crea(f);
        dialogo->show();
        // One event pass lets the shown dialog finish its layout before the sizes are read.
        QApplication::processEvents();
    }

    EntryFixture f;
    std::unique_ptr<QWidget> dialogo;
};

// The messages the dialogs write into their message lines, the longest ones.
const char *const kMessaggi[] = {
    "DATA NON VALIDA !!",
    "DATA ERRATA !!!",
    "DATA 30/12/2026 FUORI CAMPAGNA!!",
    "COEFFICIENTE COLTURALE ERRATO!!!",
    "LIVELLO PRECIPITAZIONI ERRATO!!!",
    "TABELLA TEMPERATURE PROVA NON TROVATA!!!",
    "TABELLA TEMPERATURE PROVA.TEM IN USO IN UN ALTRO PROGRAMMA: CHIUDERLA L\u00cc!!!",
};

// Computes the rectangle the label's text needs, in the font and flags it draws with, laid out in
// the room it has. The test fails if that rectangle leaves the room, or if the font is below 6
// points.
void verificaEtichetta(QLabel *l, const QString &contesto)
{
    // What the label draws: a fitted label says so, a plain one draws in its
    // own font, on one line unless it wraps.
    FittedLabel::Fit fit { l->font(), l->wordWrap() ? int(Qt::TextWordWrap) : 0 };
    // A plain label's room is its contents rectangle less its margin on all four sides.
    QRect room = l->contentsRect().marginsRemoved(
        QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    // A FittedLabel may shrink its font or change its flags, so its own fit and room replace the
    // plain ones.
    if (auto *adattata = qobject_cast<FittedLabel *>(l)) {
        fit = adattata->shownFit();
        room = adattata->textRoom();
    }
    // With TextWordWrap the text breaks at the room's width and grows in height. Without it, the
    // text stays on one line and overflows in width.
    const QRect needed = QFontMetrics(fit.font).boundingRect(room, fit.flags, l->text());
    EXPECT_TRUE(room.contains(needed))
        << contesto.toStdString() << " needs " << needed.width() << "x" << needed.height()
        << ", has " << room.width() << "x" << room.height();
    // Shrinking is the last resort: never below a legible size.
    EXPECT_GE(fit.font.pointSizeF(), 6.0) << contesto.toStdString();
}

// Counts the labels that hold text, so the final check fails if the dialog yields none rather than
// passing with nothing checked.
TEST_P(Impaginazione, EveryLabelShowsItsWholeText)
{
    int etichette = 0;
    for (QLabel *l : dialogo->findChildren<QLabel *>()) {
        if (l->text().isEmpty())
            continue; // a picture
        ++etichette;
        // Each long message is written in turn into the message line and checked there;
        // Risultato's message line keeps its own text.
        if (l->objectName() == QLatin1String("FtMsg")
            && GetParam().nome != std::string("Risultato")) {
            for (const char *messaggio : kMessaggi) {
                l->setText(QString::fromUtf8(messaggio));
                verificaEtichetta(l, l->objectName() + QStringLiteral(": ") + l->text());
            }
        } else {
            verificaEtichetta(l, l->objectName() + QStringLiteral(": ") + l->text());
        }
    }
    EXPECT_GT(etichette, 0);
}

TEST_P(Impaginazione, EveryOptionShowsItsWholeCaptionOnTeal)
{
    for (QAbstractButton *b : dialogo->findChildren<QAbstractButton *>()) {
        const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
        // Only radio buttons and check boxes are checked.
        if (!radio && !qobject_cast<QCheckBox *>(b))
            continue;
        const std::string nome = b->objectName().toStdString();
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        // The style's contents rectangle gives where the caption starts after the indicator; that
        // start plus the caption's advance must stay within the button's width.
        const QRect contents = b->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, b);
        const int serve = b->fontMetrics().horizontalAdvance(b->text());
        EXPECT_LE(contents.left() + serve, b->width()) << nome;

        // The whole box is teal where the caption does not write, with no
        // lighter box behind the caption.
        const QImage image = b->grab().toImage();
        // Three samples: the right edge at mid height, the top right corner, and the top row where
        // the caption begins. None of them lies under the caption's letters, so each should be
        // plain teal.
        const int y = image.height() / 2;
        EXPECT_EQ(QColor(image.pixel(image.width() - 1, y)), kTeal) << nome;
        EXPECT_EQ(QColor(image.pixel(image.width() - 1, 0)), kTeal) << nome;
        EXPECT_EQ(QColor(image.pixel(contents.left(), 0)), kTeal) << nome;
    }
}

TEST_P(Impaginazione, RadioGroupTitlesFitTheirFrames)
{
    // The title's advance must leave 8 pixels of the frame's width free.
    for (QGroupBox *g : dialogo->findChildren<QGroupBox *>())
        EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()), g->width() - 8)
            << g->objectName().toStdString();
}

TEST_P(Impaginazione, DatesShowWhole)
{
    // Empty edits are skipped. A shown date must be 10 characters long, like 01/06/2026, and its
    // advance plus 4 pixels must fit in the contents width less the text margins.
    for (rightSLE *e : dialogo->findChildren<rightSLE *>()) {
        if (e->text().isEmpty())
            continue;
        EXPECT_EQ(e->text().size(), 10) << e->objectName().toStdString();
        const QMargins m = e->textMargins();
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()),
            e->contentsRect().width() - m.left() - m.right() - 4)
            << e->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Dialoghi, Impaginazione, ::testing::ValuesIn(kDialoghi),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(ImpaginazioneInserimento, RadioCaptionsEndBeforeTheNextRadio)
{
    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    auto *automatico = d.findChild<QRadioButton *>("RbAutomatico");
    auto *manuale = d.findChild<QRadioButton *>("RbManuale");
    QStyleOptionButton option;
    option.initFrom(automatico);
    option.text = automatico->text();
    const QRect contents
        = automatico->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, automatico);
    // Where the Automatico caption ends, in dialog coordinates: the button's x, plus the caption's
    // start, plus its advance.
    const int fine = automatico->x() + contents.left()
        + automatico->fontMetrics().horizontalAdvance(automatico->text());
    EXPECT_LT(fine, manuale->x());
}

TEST(ImpaginazioneInserimento, MessageLineLiesOverTheBanner)
{
    EntryFixture f;
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    auto *msg = d.findChild<QWidget *>("FtMsg");
    msg->show();
    const QRect r = msg->geometry();
    // childAt at the middle of the message line's bottom row must find the line itself, so nothing
    // is stacked above it there.
    EXPECT_EQ(d.childAt(r.left() + r.width() / 2, r.bottom()), msg);
}

TEST(ImpaginazioneWinModifica, TheLockedDateLooksDisabledAndStaysLegible)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2026, 6, 1), 3) });
    f.bilancio().goTop();
    WinModifica d(&f.finestra(), f.bilancio());
    d.show();
    auto *data = d.findChild<rightSLE *>("SleDate");
    auto *prec = d.findChild<QWidget *>("Prec");
    // The date edit is disabled in WinModifica.
    ASSERT_FALSE(data->isEnabled());
    const QPalette spento = data->palette();
    const QPalette acceso = prec->palette();
    // Its disabled base and text must differ from an enabled edit's active colours, and their
    // lightness must differ by more than 0.4, so the date stays readable.
    EXPECT_NE(spento.color(QPalette::Disabled, QPalette::Base),
        acceso.color(QPalette::Active, QPalette::Base));
    EXPECT_NE(spento.color(QPalette::Disabled, QPalette::Text),
        acceso.color(QPalette::Active, QPalette::Text));
    const auto luce = [](const QColor &c) { return c.lightnessF(); };
    EXPECT_GT(std::abs(luce(spento.color(QPalette::Disabled, QPalette::Base))
                  - luce(spento.color(QPalette::Disabled, QPalette::Text))),
        0.4);
    // The date shown is the one stored day.
    EXPECT_EQ(data->text(), "01/06/2026");
}

} // namespace
