// Every control of the entry dialogs takes a click at its centre: no group
// box, frame or picture lies over it, in every state that shows more of them.

#include "entry_fixture.h"

#include "ControlsAtCentre.h"
#include "ScriptedPrompt.h"
#include "data/Bilancio.h"
#include "entry/CancellaRecord.h"
#include "entry/Inserimento.h"
#include "entry/Modifica2.h"
#include "entry/Risultato.h"
#include "entry/WinModifica.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct EntryWindow
{
    const char *name;
    std::function<std::unique_ptr<QWidget>(EntryFixture &)> open;
    // Makes the state that shows the dialog's optional controls, if any.
    std::function<void(QWidget &)> showAll;
    // The optional controls that state shows.
    QStringList optional;
};

void PrintTo(const EntryWindow &window, std::ostream *os)
{
    *os << window.name;
}

// The typed temperatures show when "Manuali" is pressed.
void typedTemperatures(QWidget &dialog)
{
    dialog.findChild<QRadioButton *>("RbManuali")->setChecked(true);
}

const EntryWindow kEntryWindows[] = {
    { "Inserimento",
        [](EntryFixture &f) { return std::make_unique<Inserimento>(&f.finestra(), f.bilancio()); },
        {}, {} },
    { "InserimentoManuale",
        [](EntryFixture &f) { return std::make_unique<Inserimento>(&f.finestra(), f.bilancio()); },
        typedTemperatures, { "Max", "Min", "Kc" } },
    { "WinModifica",
        [](EntryFixture &f) {
            f.bilancio().goTop();
            return std::make_unique<WinModifica>(&f.finestra(), f.bilancio());
        },
        {}, { "Max", "Min", "Kc", "ChbPdf", "ChbKc" } },
    { "Modifica2",
        [](EntryFixture &f) { return std::make_unique<Modifica2>(&f.finestra(), f.bilancio()); },
        {}, {} },
    { "CancellaRecord",
        [](EntryFixture &f) {
            return std::make_unique<CancellaRecord>(&f.finestra(), f.bilancio());
        },
        {}, {} },
    { "Risultato", [](EntryFixture &f) { return std::make_unique<Risultato>(&f.finestra()); }, {},
        {} },
};

class EntryControlsAtCentre : public ::testing::TestWithParam<EntryWindow>
{
protected:
    void SetUp() override
    {
        // A manual crop coefficient shows its edit and, when modifying, the
        // box that carries it to the following days.
        f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
        f.scriviBilancio({ EntryFixture::giorno(QDate(2026, 6, 1), -12.5),
            EntryFixture::giorno(QDate(2026, 6, 2), -15) });
    }

    EntryFixture f;
    ScriptedPrompt::Scope prompt;
};

TEST_P(EntryControlsAtCentre, EveryControlIsTheWidgetAtItsCentre)
{
    std::unique_ptr<QWidget> dialog = GetParam().open(f);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    if (GetParam().showAll)
        GetParam().showAll(*dialog);
    // The message line, as a refusal shows it, lies over no control either.
    if (auto *message = dialog->findChild<QLabel *>("FtMsg"))
        message->show();
    for (const QString &name : GetParam().optional) {
        auto *control = dialog->findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_TRUE(control->isVisible()) << name.toStdString();
    }
    EXPECT_TRUE(everyControlAtItsCentre(dialog.get()));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EntryControlsAtCentre, ::testing::ValuesIn(kEntryWindows),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
