/*
 * Drives modal windows and start-dialog choices for the whole-program tests. ModalDriver polls
 * every 5 ms for the active modal widget, records each new one once by object name, and dispatches
 * it to its handler on a zero-delay timer. The other helpers locate the shared tables and choose a
 * province or click a button with the mouse.
 */
#include "program_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

ModalDriver::ModalDriver()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
}

void ModalDriver::tick()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // QPointer entries turn null when their window is deleted, so a new window created at a freed
    // address is never taken as already handled.
    for (const QPointer<QWidget> &done : m_handled) {
        if (done == modal)
            return;
    }
    m_handled.push_back(modal);
    seen << modal->objectName();
    const auto handler = handlers.find(modal->objectName());
    if (handler == handlers.end()) {
        ADD_FAILURE() << "unexpected window " << modal->objectName().toStdString();
        // The close is scheduled with the window as context, so it is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, modal, [modal] { modal->close(); });
        return;
    }
    // The handler is copied and the window is guarded, so it runs only if the window still exists
    // when the zero-delay timer fires.
    QPointer<QWidget> target(modal);
    auto action = handler->second;
    QTimer::singleShot(0, modal, [target, action] {
        if (target)
            action(target);
    });
}

QString shareFolder()
{
    // TV_SHARE_DIR overrides the location; otherwise the build directory's share/tervanola folder
    // is used.
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(TV_BINARY_DIR "/share/tervanola") : fromEnv;
}

void scegliProvincia(QWidget *primaWin, const QString &nome)
{
    auto *province = primaWin->findChild<QComboBox *>("CbProvincia");
    ASSERT_NE(province, nullptr);
    const int i = province->findText(nome);
    ASSERT_GE(i, 0) << nome.toStdString();
    province->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal is emitted by hand.
    emit province->activated(i);
}

void cliccaMouse(QWidget *window, const char *name)
{
    auto *b = window->findChild<QAbstractButton *>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    // Unlike clicca, this sends real press and release events.
    QTest::mouseClick(b, Qt::LeftButton);
}
