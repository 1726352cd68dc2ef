#include "shell/Password.h"

#include "controls/Icons.h"
#include "data/SessionState.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/MessageBoxes.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

Password::Password(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("Password");
    setWindowTitle("Inserisci la Password");
    setFixedSize(DialogUnits::x(120), DialogUnits::y(36));
    setWindowIcon(IPass().icon());
    QPalette background = palette();
    background.setColor(QPalette::Window, DialogStyle::teal);
    setPalette(background);
    setAutoFillBackground(true);

    m_slePass = new QLineEdit(this);
    m_slePass->setObjectName("SlePass");
    m_slePass->setAccessibleName("Password");
    m_slePass->setEchoMode(QLineEdit::Password);
    m_slePass->setGeometry(DialogUnits::rect(9, 11, 47, 19));
    m_slePass->setFont(DialogStyle::font(DialogStyle::Face::SansSerif, 12));
    // Eight positions, each a letter or a digit, in the case typed.
    m_slePass->setMaxLength(8);
    m_slePass->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]{0,8}")), m_slePass));

    // Picture buttons: the picture shows, the caption is the accessible name.
    m_pbOk = new QPushButton(this);
    m_pbOk->setObjectName("PbOk");
    m_pbOk->setAccessibleName("Ok");
    m_pbOk->setIcon(IEsegui().icon());
    m_pbOk->setToolTip("Conferma");
    m_pbOk->setDefault(true);
    m_pbOk->setEnabled(false);
    m_pbOk->setGeometry(DialogUnits::rect(62, 11, 21, 19));

    m_pbEsci = new QPushButton(this);
    m_pbEsci->setObjectName("PbEsci");
    m_pbEsci->setAccessibleName("eSCI");
    m_pbEsci->setIcon(IUscita().icon());
    m_pbEsci->setGeometry(DialogUnits::rect(89, 11, 21, 19));
    for (QPushButton *button : { m_pbOk, m_pbEsci })
        button->setIconSize(button->size() - QSize(6, 6));

    connect(m_slePass, &QLineEdit::textChanged, this, &Password::EditChange);
    connect(m_pbOk, &QPushButton::clicked, this, &Password::PbOk);
    connect(m_pbEsci, &QPushButton::clicked, this, &Password::PbEsci);
}

QString Password::SlePass() const
{
    return m_slePass->text();
}

void Password::setSlePass(const QString &value)
{
    m_slePassBuffer = value;
    m_slePass->setText(value);
}

void Password::EditChange()
{
    // Once anything was typed Ok stays on, even if the entry is erased again.
    m_pbOk->setEnabled(true);
}

void Password::PbOk()
{
    SessionState &s = session();
    if (SlePass().trimmed() == s.cPasswordAmministratore) {
        s.cAbilitazione = QStringLiteral("Amministratore");
        accept();
        for (int item : kParameterItems)
            emit enableItem(item);
        return;
    }
    // The error box carries the platform's own title, not the dialog's.
    ErrorBox(this, QStringLiteral("Password non corretta"));
    s.cAbilitazione = QStringLiteral("Operatore");
    // The parameter items follow the level at once, not only at the next
    // rebuilding of the menu.
    for (int item : kParameterItems)
        emit disableItem(item);
    reject();
}

void Password::PbEsci()
{
    reject();
}
