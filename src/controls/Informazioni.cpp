#include "controls/Informazioni.h"

#include "controls/Icons.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "gui/HelpTexts.h"
#include "gui/ModalDialog.h"
#include "gui/ReadOnlyText.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

Informazioni::Informazioni(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("Informazioni");
    setWindowTitle("Informazioni");
    setFixedSize(DialogUnits::x(411), DialogUnits::y(175));
    QPalette background = palette();
    background.setColor(QPalette::Window, DialogStyle::teal);
    setPalette(background);
    setAutoFillBackground(true);

    setWindowIcon(IHelp().icon());

    // A picture button: the picture shows, the caption is its accessible name.
    m_pbEsci = new QPushButton(this);
    m_pbEsci->setIcon(IUscita().icon());
    m_pbEsci->setObjectName("PbEsci");
    m_pbEsci->setToolTip("Esci");
    m_pbEsci->setAccessibleName("Esci");
    m_pbEsci->setDefault(true);
    m_pbEsci->setGeometry(DialogUnits::rect(354, 128, 43, 40));
    m_pbEsci->setIconSize(m_pbEsci->size() - QSize(8, 8));

    m_mleInfo = new ReadOnlyText(this);
    m_mleInfo->setObjectName("MleInfo");
    m_mleInfo->setAccessibleName("Informazioni");
    m_mleInfo->setReadOnly(true);
    // The guide's lines are longer than the box is wide: they wrap at the
    // box's edge and the text scrolls only vertically.
    m_mleInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mleInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mleInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_mleInfo->setGeometry(DialogUnits::rect(8, 6, 388, 111));
    QPalette text = m_mleInfo->palette();
    text.setColor(QPalette::Base, DialogStyle::white);
    text.setColor(QPalette::Text, QColor(64, 0, 64));
    // The selection stays visible when the box loses the focus.
    text.setColor(
        QPalette::Inactive, QPalette::Highlight, text.color(QPalette::Active, QPalette::Highlight));
    text.setColor(QPalette::Inactive, QPalette::HighlightedText,
        text.color(QPalette::Active, QPalette::HighlightedText));
    m_mleInfo->setPalette(text);

    connect(m_pbEsci, &QPushButton::clicked, this, &Informazioni::PbEsci);
    PostInit();
}

void Informazioni::PostInit()
{
    // The owner's own class decides, never a base class: the modification
    // dialog derives from the entry dialog but has a help of its own.
    if (!parentWidget())
        return;
    QString ownerClass = QString::fromLatin1(parentWidget()->metaObject()->className());
    ownerClass = ownerClass.section(QStringLiteral("::"), -1);
    const QString text = helpTextFor(ownerClass);
    if (!text.isEmpty())
        setMleInfo(text);
}

QString Informazioni::MleInfo() const
{
    // The text box shows lines; the stored text separates them with CR LF.
    return m_mleInfo->toPlainText().replace('\n', QStringLiteral("\r\n"));
}

void Informazioni::setMleInfo(const QString &text)
{
    m_mleInfoBuffer = text;
    QString shown = text;
    m_mleInfo->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Informazioni::PbEsci()
{
    accept();
}

void Informazioni::showFor(QWidget *owner)
{
    ModalDialog<Informazioni>(owner).run();
}
