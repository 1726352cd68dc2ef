#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Answers the desktop's real message boxes as a user does, while it lives:
// each box that comes up takes the next answer, a key pressed where the
// keyboard is (on the box's focused button), the close box of its title bar,
// or a click on one of its buttons. It notes what each box offered, so a test
// sees which button Enter and Esc stood on. The boxes must be shown by the
// desktop prompt (no ScriptedPrompt in force).
class BoxAnswers
{
public:
    enum Way { Escape, Enter, TitleBarClose, ClickYes, ClickNo, ClickCancel };

    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton focused; // where the keyboard was when it came up
        QMessageBox::StandardButton byDefault;
        QMessageBox::StandardButton byEscape;
    };

    explicit BoxAnswers(std::initializer_list<Way> ways = {})
        : m_ways(ways)
    {
        // Each look runs from the event loop of the box's own exec.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(5);
    }

    void add(Way way) { m_ways.push_back(way); }
    bool allUsed() const { return m_ways.empty(); }
    const std::vector<Seen> &seen() const { return m_seen; }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box == m_answered) {
            // Every way of answering closes the box at once: one still up
            // would hold its caller for good, so the test fails instead.
            ADD_FAILURE() << "the box \"" << box->text().toStdString()
                          << "\" stayed open after its answer";
            box->done(QMessageBox::Cancel);
            return;
        }
        if (m_ways.empty()) {
            ADD_FAILURE() << "unscripted box: " << box->text().toStdString();
            box->done(QMessageBox::Cancel);
            return;
        }
        // The keys go where the keyboard is: wait until the box has it.
        if (QApplication::activeWindow() != box)
            return;
        const Way way = m_ways.front();
        m_ways.pop_front();
        m_answered = box;
        auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        m_seen.push_back({ box->windowTitle(), box->text(), box->standardButtons(),
            box->standardButton(focused), box->standardButton(box->defaultButton()),
            box->standardButton(box->escapeButton()) });
        switch (way) {
        case Escape:
        case Enter:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                way == Escape ? Qt::Key_Escape : Qt::Key_Return);
            break;
        case TitleBarClose: {
            // What the window system sends its window when the close box is
            // pressed.
            QCloseEvent close;
            QCoreApplication::sendEvent(box->windowHandle(), &close);
            break;
        }
        case ClickYes:
        case ClickNo:
        case ClickCancel: {
            const auto which = way == ClickYes ? QMessageBox::Yes
                : way == ClickNo               ? QMessageBox::No
                                               : QMessageBox::Cancel;
            if (QAbstractButton *button = box->button(which)) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                ADD_FAILURE() << "the box \"" << box->text().toStdString()
                              << "\" has no such button";
                box->done(QMessageBox::Cancel);
            }
            break;
        }
        }
    }

    std::deque<Way> m_ways;
    std::vector<Seen> m_seen;
    QPointer<QMessageBox> m_answered;
    QTimer m_timer;
};
