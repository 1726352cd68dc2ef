#pragma once

#include "Seam.h"
#include "controls/CalcSingleLineEdit.h"
#include "controls/PopupCalc.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <functional>

// Runs the popup calculator without a blocking loop while it lives: the popup
// is shown, the script drives it like a user, and its close is awaited; a
// popup the script leaves open is quit after a short wait, so no test hangs.
class ScriptedPopupCalc
{
public:
    using Script = std::function<void(PopupCalc &)>;

    explicit ScriptedPopupCalc(Script script)
        : m_script(std::move(script))
    {
    }

    int opened = 0;
    QString startText; // what the display showed when it opened
    QString exported; // sExport when it closed
    QRect geometry;

private:
    void run(PopupCalc &popup)
    {
        ++opened;
        popup.show();
        startText = popup.displayText();
        geometry = popup.frameGeometry();
        if (m_script)
            m_script(popup);
        QElapsedTimer waited;
        waited.start();
        while (popup.isVisible() && waited.elapsed() < 1000)
            QTest::qWait(5);
        if (popup.isVisible())
            popup.QuitButton();
        exported = popup.sExport;
    }

    Script m_script;
    const Seam<PopupCalc::Runner> m_runner { PopupCalc::installRunner,
        [this](PopupCalc &popup) { run(popup); } };
};

// Clicks the calculator keys of a sequence of captions separated by blanks;
// a run of digits and points is clicked key by key.
inline void clickKeys(PopupCalc &calc, const QString &sequence)
{
    static const QHash<QString, QString> names = { { QStringLiteral("+"), QStringLiteral("BPlus") },
        { QStringLiteral("-"), QStringLiteral("BMinus") },
        { QStringLiteral("x"), QStringLiteral("BTimes") },
        { QStringLiteral("/"), QStringLiteral("BDivide") },
        { QStringLiteral("="), QStringLiteral("BEquals") },
        { QStringLiteral("C"), QStringLiteral("BClear") },
        { QStringLiteral("CE"), QStringLiteral("BClearEntry") },
        { QStringLiteral("%"), QStringLiteral("BPercent") },
        { QStringLiteral("^"), QStringLiteral("BPower") },
        { QStringLiteral("M+"), QStringLiteral("BMemPlus") },
        { QStringLiteral("MR"), QStringLiteral("BMemRecall") },
        { QStringLiteral("SAVE/EXIT"), QStringLiteral("SaveExitButton") },
        { QStringLiteral("QUIT"), QStringLiteral("QuitButton") } };
    for (const QString &key : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QStringList buttons;
        if (names.contains(key)) {
            buttons << names.value(key);
        } else {
            for (const QChar c : key)
                buttons << (c == QLatin1Char('.') ? QStringLiteral("BDot")
                                                  : QStringLiteral("B") + c);
        }
        for (const QString &name : buttons) {
            QPushButton *b = calc.button(name);
            if (!b)
                throw std::runtime_error("no key " + name.toStdString());
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }
}
