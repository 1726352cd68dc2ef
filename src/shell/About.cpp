/*
 * Builds the fixed-size About dialog: framed captions, picture buttons, and a read-only text box
 * whose font shrinks until every line fits. The constructor lays out each control in dialog units,
 * connects the four buttons to their slots and then calls PostInit, which sets the picture and
 * shows informationText(). Any text for the box, from PostInit or setMleInfo, goes through
 * showInformation, which turns CR LF into LF and sets the font from fittedInformationFont before
 * the text; MleInfo turns LF back into CR LF. The link buttons call one process-wide opener, which
 * setLinkOpener swaps.
 */
#include "shell/About.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"
#include "shell/Contacts.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>

#include <cmath>

namespace {

About::LinkOpener &linkOpener()
{
    // A function-local static: one opener for the whole process, made on first use, which by
    // default hands the URL to the desktop services.
    static About::LinkOpener opener
        = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

QLabel *sectorLabel(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Box frame and word wrap let a long caption break inside its fixed rectangle instead of being
    // cut.
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, DialogStyle::teal);
    palette.setColor(QPalette::WindowText, DialogStyle::white);
    label->setPalette(palette);
    label->setFont(DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 8));
    label->setGeometry(geometry);
    return label;
}

// A picture button: the picture shows, the caption is its accessible name.
QPushButton *linkButton(QWidget *parent, const char *name, const QString &text, const QString &tip,
    QRect geometry, const QIcon &picture)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setIcon(picture);
    // The picture is 6 pixels smaller each way than the button, so the button's frame stays
    // visible around it.
    button->setIconSize(geometry.size() - QSize(6, 6));
    // With autoDefault the focused button takes the Enter key.
    button->setAutoDefault(true);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    button->setGeometry(geometry);
    return button;
}
} // namespace

About::About(QWidget *owner)
    : QDialog(owner)
{
    using DialogUnits::rect;
    setObjectName("About");
    setWindowTitle("Informazioni su Irrigazione");
    setFixedSize(DialogUnits::x(220), DialogUnits::y(166));
    setWindowIcon(IGenerica().icon());
    QPalette background = palette();
    background.setColor(QPalette::Window, DialogStyle::teal);
    setPalette(background);
    setAutoFillBackground(true);

    m_fbVesk = new QLabel(this);
    m_fbVesk->setObjectName("FbVesk");
    m_fbVesk->setGeometry(rect(4, 11, 33, 30));
    m_fbVesk->setAlignment(Qt::AlignCenter);

    auto *esci
        = linkButton(this, "PbEsci", "Esci", QString(), rect(192, 137, 22, 19), IUscita().icon());
    auto *invia = linkButton(this, "PbInvia", "Invia",
        "Invia messaggio di posta al Settore Irrigazioni", rect(158, 89, 21, 20), IEmail().icon());

    m_mleInfo = new QPlainTextEdit(this);
    m_mleInfo->setObjectName("MleInfo");
    m_mleInfo->setAccessibleName("Informazioni su Irrigazione");
    m_mleInfo->setReadOnly(true);
    m_mleInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mleInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mleInfo->setGeometry(rect(39, 11, 141, 72));
    // Kept as the starting point, so each refit begins from the designed size and shrinking never
    // builds up over several texts.
    m_infoFont = DialogStyle::font(DialogStyle::Face::SansSerif, 12, true);
    m_mleInfo->setFont(m_infoFont);
    QPalette infoColours = m_mleInfo->palette();
    infoColours.setColor(QPalette::Base, Qt::black);
    infoColours.setColor(QPalette::Text, QColor(0, 255, 0));
    m_mleInfo->setPalette(infoColours);

    sectorLabel(this, "FtIrri", "SETTORE IRRIGAZIONE", rect(39, 89, 116, 20));
    sectorLabel(
        this, "FtIrri2", "SETTORE COMUNICAZIONE   SERVIZIO INFORMATICO", rect(39, 113, 116, 19));
    auto *invia2
        = linkButton(this, "PbInvia2", "Invia", "Invia messaggio di posta al Servizio Informatico",
            rect(158, 113, 21, 19), IEmail().icon());
    auto *naviga = linkButton(this, "PbNaviga", "Naviga", "Vai al nostro sito",
        rect(158, 137, 21, 19), BExplorer().icon());
    sectorLabel(this, "FtIrri1", "AGGIORNAMENTI DAL NOSTRO SITO", rect(39, 136, 116, 20));

    connect(esci, &QPushButton::clicked, this, &About::PbEsci);
    connect(invia, &QPushButton::clicked, this, &About::PbInvia);
    connect(invia2, &QPushButton::clicked, this, &About::PbInvia2);
    connect(naviga, &QPushButton::clicked, this, &About::PbNaviga);
    PostInit();
}

QString About::informationText()
{
    return QStringList { QStringLiteral("Tervanola+ 1.8 "),
        QString::fromUtf8(Contacts::kCompanyLine), QString::fromUtf8(Contacts::kLocalityLine),
        QString::fromUtf8(Contacts::kTownLine), QString::fromUtf8(Contacts::kPhoneLine) }
        .join(QStringLiteral("\r\n"));
}

void About::PostInit()
{
    m_fbVesk->setPixmap(BVesk().pixmap());
    showInformation(informationText());
}

void About::showInformation(QString text)
{
    // With LF only, the split in fittedInformationFont gives one entry per line, and no CR is
    // measured as part of a line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The font first: the box measures its lines when it takes the text.
    m_mleInfo->setFont(fittedInformationFont(text));
    m_mleInfo->setPlainText(text);
}

// The box has no scroll bar, so every line must show: a line wider than the
// box breaks at a blank, and when the lines then run below the box the text
// takes a smaller size of its font.
QFont About::fittedInformationFont(const QString &text) const
{
    // No scroll bars: the text has the whole inside of the frame, less the
    // document's margin at the sides and above, and a pixel below.
    const int margin = int(m_mleInfo->document()->documentMargin());
    const QRect room = m_mleInfo->contentsRect();
    // For example, a contents width of 200 with a margin of 4 leaves 200 - 8 - 1 = 191 pixels per
    // row.
    const qreal lineWidth = room.width() - 2 * margin - 1;
    const int lastRow = room.height() - margin - 1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Each source line gets its own layout, wrapped at a blank or, for a word wider than the row,
    // anywhere; its rows' heights are summed and rounded up to a whole pixel before being added to
    // the total.
    const auto height = [&](const QFont &font) {
        int total = 0;
        for (const QString &line : lines) {
            QTextLayout layout(line, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            qreal blockHeight = 0;
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                row.setLineWidth(lineWidth);
                blockHeight += row.height();
            }
            layout.endLayout();
            total += int(std::ceil(blockHeight));
        }
        return total;
    };
    QFont font = m_infoFont;
    // The size drops by half a point until the text fits or reaches 6 points: from 12 points that
    // is at most 12 steps, and at 6 points the text is kept even if it still runs below.
    while (height(font) > lastRow && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

QString About::MleInfo() const
{
    // CR LF is restored so that the text read back matches the form informationText() gives.
    return m_mleInfo->toPlainText().replace('\n', QStringLiteral("\r\n"));
}

void About::setMleInfo(const QString &text)
{
    // The buffer keeps the text exactly as given, with CR LF, while the box holds the converted
    // text.
    m_mleInfoBuffer = text;
    showInformation(text);
}

About::LinkOpener About::setLinkOpener(LinkOpener opener)
{
    // The previous opener is returned so that a test can put it back afterwards.
    LinkOpener previous = linkOpener();
    linkOpener() = std::move(opener);
    return previous;
}

void About::PbEsci()
{
    accept();
}

// The links are handed to the desktop and their outcome is not examined: a
// machine without a mail program simply shows nothing.
void About::PbInvia()
{
    // The opener's boolean result is dropped here.
    linkOpener()(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(Contacts::kIrrigationMail)));
}

void About::PbInvia2()
{
    linkOpener()(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(Contacts::kItServiceMail)));
}

void About::PbNaviga()
{
    linkOpener()(QUrl(QString::fromUtf8(Contacts::kDownloadPage)));
}
