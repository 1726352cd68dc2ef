#pragma once

// Helpers of the modification, date-chooser and range-delete tests, on top
// of the entry fixture's data folder and balance.

#include "entry_fixture.h"

#include "ScriptedPrompt.h"
#include "Suoni.h"

#include "controls/rightSLE.h"
#include "data/Bilancio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace modifica {

using ::Suoni;

// The balance window's fixture with the dialogs' seams in place.
class DialogoTest : public ::testing::Test
{
protected:
    // The balance window's server on the day of that date.
    void su(const QDate &data)
    {
        Bilancio &b = f.bilancio();
        for (b.goTop(); !b.eof(); b.skip(1)) {
            if (b.Data().toDate() == data)
                return;
        }
        FAIL() << "no day " << data.toString(Qt::ISODate).toStdString();
    }
    // Consecutive stored days from `primo`, each with this deficit.
    static std::vector<RigaBilancio> giorni(const QDate &primo, int quanti, double deficit = -1)
    {
        std::vector<RigaBilancio> r;
        for (int i = 0; i < quanti; ++i)
            r.push_back(EntryFixture::giorno(primo.addDays(i), deficit));
        return r;
    }
    std::vector<QDate> date() const
    {
        std::vector<QDate> d;
        for (const RigaBilancio &r : f.righe())
            d.push_back(r.data);
        return d;
    }

    EntryFixture f;
    ScriptedPrompt::Scope prompt;
    Suoni suoni;
};

// Types a date into a named date edit the way a user does: digits over the
// picture; a null date blanks the edit.
inline void digitaDataIn(QWidget *dialog, const char *edit, const QDate &date)
{
    auto *e = dialog->findChild<rightSLE *>(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    e->setCursorPosition(0);
    if (date.isValid())
        QTest::keyClicks(e, date.toString(QStringLiteral("ddMMyyyy")));
}

// Types text (digits as the user types them) into a date edit, then moves the
// focus to the named button, as a click on it does.
inline void digitaTestoDataIn(
    QWidget *dialog, const char *edit, const QString &testo, const char *pulsante)
{
    auto *e = dialog->findChild<rightSLE *>(edit);
    ASSERT_NE(e, nullptr) << edit;
    dialog->activateWindow();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    e->setCursorPosition(0);
    QTest::keyClicks(e, testo);
    // Headless windows are never active, so the focus change a click makes
    // is sent by hand.
    dialog->findChild<QWidget *>(pulsante)->setFocus(Qt::MouseFocusReason);
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(e, &away);
}

// Runs action; when a modal window with that object name opens meanwhile,
// hands it to reagisci (which must close it) once.
inline bool conFinestraModale(const char *nome, const std::function<void(QWidget *)> &reagisci,
    const std::function<void()> &action)
{
    bool vista = false;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (vista || !modal || modal->objectName() != QLatin1String(nome))
            return;
        vista = true;
        reagisci(modal);
    });
    watcher.start();
    action();
    watcher.stop();
    return vista;
}

// The notification codes a server sent while action ran.
inline std::vector<int> notifiche(DBServer &server, const std::function<void()> &action)
{
    QSignalSpy spy(&server, &DBServer::notified);
    action();
    std::vector<int> codici;
    for (const auto &n : spy)
        codici.push_back(n.at(0).toInt());
    return codici;
}

} // namespace modifica
