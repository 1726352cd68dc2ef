#include "tempeditor/UnicaWin.h"

#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "tempeditor/Aiuto.h"
#include "tempeditor/App.h"
#include "tempeditor/ImportaCsv.h"
#include "tempeditor/SubTem.h"
#include "tempeditor/TemFields.h"
#include "tempeditor/UnicaMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace Pravello {

UnicaWin::UnicaWin(QWidget *owner)
    : DataWindow(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("UnicaWin"));
    // The frame shows each editor window as a tab: its title names the
    // table, or says that there is none yet.
    setWindowTitle(titoloSenzaTabella());
    setAccessibleName(QStringLiteral("UnicaWin"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);

    m_ftNomeFile = new QLabel(central);
    m_ftNomeFile->setObjectName(QStringLiteral("FtNomeFile"));
    // A label's own text is what a screen reader reads, unless it is given a
    // name: the name says what the line is and carries the path as well.
    m_ftNomeFile->setAccessibleName(nomeAccessibile(QString()));
    m_ftNomeFile->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ftNomeFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_ftNomeFile->setMinimumHeight(m_ftNomeFile->fontMetrics().height() + 6);
    layout->addWidget(m_ftNomeFile);

    m_subTem = new SubTem(central);
    m_subTem->setMinimumWidth(m_subTem->larghezzaColonne());
    layout->addWidget(m_subTem, 1);

    m_ftMsg = new QLabel(avviso(), central);
    m_ftMsg->setObjectName(QStringLiteral("FtMsg"));
    m_ftMsg->setWordWrap(true);
    m_ftMsg->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    QPalette red = m_ftMsg->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_ftMsg->setPalette(red);
    // Its room is kept while it is hidden, so the window does not have to
    // grow when a table is opened.
    QSizePolicy policy = m_ftMsg->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_ftMsg->setSizePolicy(policy);
    m_ftMsg->hide();
    layout->addWidget(m_ftMsg);
    setCentralWidget(central);

    m_menu = new UnicaMenu(this);
    const std::pair<int, void (UnicaWin::*)()> commands[] = {
        { UnicaMenu::Apri, &UnicaWin::Apri },
        { UnicaMenu::Importa, &UnicaWin::Importa },
        { UnicaMenu::Primo, &UnicaWin::Primo },
        { UnicaMenu::Ultimo, &UnicaWin::Ultimo },
        { UnicaMenu::Esci, &UnicaWin::Esci },
        { UnicaMenu::Aiuto, &UnicaWin::Aiuto },
    };
    for (const auto &[id, method] : commands) {
        const auto run = method;
        connect(m_menu->item(id), &QAction::triggered, this, [this, run] { (this->*run)(); });
    }
    PostInit();
}

UnicaWin::~UnicaWin()
{
    chiudiTabella();
}

QString UnicaWin::avviso()
{
    return QStringLiteral("ATTENZIONE: le modifiche avranno direttamente effetto! "
                          "Tervanola legge queste tabelle: non deve essere in uso mentre "
                          "vengono modificate.");
}

QString UnicaWin::avvisoSolaLettura()
{
    return QStringLiteral("SOLA LETTURA: il file non può essere modificato; la tabella è aperta "
                          "soltanto in lettura.");
}

QString UnicaWin::tabellaDanneggiata(const QString &danno)
{
    return danno
        + QStringLiteral(" La tabella non viene aperta: modificarla ne perderebbe dei giorni; il "
                         "file resta com'è.");
}

QString UnicaWin::nomeAccessibile(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("File aperto: nessuno")
                          : QStringLiteral("File aperto: %1").arg(path);
}

QString UnicaWin::titoloSenzaTabella()
{
    return QStringLiteral("(nessuna tabella)");
}

void UnicaWin::PostInit()
{
    m_menu->DisableItem(UnicaMenu::Importa);
}

void UnicaWin::closeEvent(QCloseEvent *event)
{
    DataWindow::closeEvent(event);
    // Closing the window lets the table go, so another window can open it.
    if (event->isAccepted())
        chiudiTabella();
}

void UnicaWin::Apri()
{
    const QString chosen = OpenDialog(this, QStringLiteral("*.Tem"), QStringLiteral("Sfoglia"),
        App::dataDirectory(), QStringLiteral("File Tem (*.Tem *.TEM *.tem)"));
    if (chosen.isEmpty())
        return;
    const QString path = resolveFilePath(chosen);
    if (!QFileInfo(path).isFile())
        return;
    // The table open now goes first: choosing it again reopens it, which an
    // exclusive open could not do while it is still held.
    chiudiTabella();
    apriTabella(QFileInfo(path).absoluteFilePath());
}

bool UnicaWin::apriTabella(const QString &path)
{
    auto table = std::make_unique<DBServer>();
    QString problem;
    // What the driver says of an open that succeeds (a journal it set aside,
    // say) is news the user gets once, with the outcome of the open.
    QStringList notizie;
    {
        DriverMessages messages;
        if (!table->open(path, false))
            problem = messages.lastOr(table->status());
        else
            notizie = messages.all();
    }
    QString why;
    if (problem.isEmpty() && !TemFields::verifica(*table, &why)) {
        table->close();
        problem = QStringLiteral("\"%1\" non è una tabella delle temperature: %2.").arg(path, why);
    }
    // A table whose header disagrees with its size is not edited: the first
    // change written would set the header's count and lose the records past
    // it, or claim records the file does not hold.
    if (problem.isEmpty() && !table->damage().isEmpty()) {
        problem = tabellaDanneggiata(table->damage());
        notizie.removeAll(table->damage()); // the driver says it on open as well
        table->close();
    }
    if (!problem.isEmpty()) {
        ErrorBox(this,
            notizie.isEmpty()
                ? problem
                : problem + QStringLiteral("\n\n") + notizie.join(QStringLiteral("\n\n")),
            QStringLiteral("Apri"));
        return false;
    }
    m_tabella = std::move(table);
    m_subTem->Use(m_tabella.get());
    const bool soloLettura = m_tabella->isReadOnly();
    m_ftNomeFile->setText(path);
    m_ftNomeFile->setAccessibleName(nomeAccessibile(path));
    setWindowTitle(soloLettura ? QFileInfo(path).fileName() + QStringLiteral(" (sola lettura)")
                               : QFileInfo(path).fileName());
    // A file that cannot be written is shown for reading: the window says so
    // instead of beeping at every edit, and offers no import into it.
    m_ftMsg->setText(soloLettura ? avvisoSolaLettura() : avviso());
    m_ftMsg->show();
    if (!soloLettura)
        m_menu->EnableItem(UnicaMenu::Importa);
    if (!notizie.isEmpty())
        WarningBox(this, notizie.join(QStringLiteral("\n\n")), QStringLiteral("Attenzione!!"));
    return true;
}

void UnicaWin::chiudiTabella()
{
    if (!m_tabella)
        return;
    m_subTem->Use(nullptr);
    // A change the file did not take would go with the table unsaid.
    if (!m_tabella->commit())
        ErrorBox(this,
            QStringLiteral("L'ultima modifica non è stata salvata: %1.")
                .arg(asClause(m_tabella->status()))); // the driver's reason names the file
    m_tabella->close();
    m_tabella.reset();
    m_ftNomeFile->clear();
    m_ftNomeFile->setAccessibleName(nomeAccessibile(QString()));
    setWindowTitle(titoloSenzaTabella());
    m_ftMsg->hide();
    m_menu->DisableItem(UnicaMenu::Importa);
}

void UnicaWin::Importa()
{
    // The item is off while no table is open; a keyboard or assistive route
    // to it must not reach a table that is not there either.
    if (!m_tabella)
        return;
    const QString chosen = OpenDialog(this, QStringLiteral("*.CSV"), QStringLiteral("Sfoglia"),
        App::dataDirectory(), QStringLiteral("File CSV (*.CSV *.csv)"));
    if (chosen.isEmpty())
        return;
    // Whatever the chosen name holds (a folder, a pipe, no file at all) is
    // refused by the import with the file's name, never passed over in silence.
    const QString path = resolveFilePath(chosen);
    ImportaCsv::Esito esito;
    {
        BusyCursor busy;
        esito = ImportaCsv::importa(*m_tabella, path);
    }
    if (!esito.errore.isEmpty())
        ErrorBox(this, esito.errore, QStringLiteral("Importa CSV"));
}

void UnicaWin::Primo()
{
    // Refused when the record being left keeps a change the file did not
    // take (the cursor stays on it) or the first record cannot be read: the
    // user hears why.
    if (m_tabella && !m_tabella->goTop())
        ErrorBox(this, m_tabella->status());
}

void UnicaWin::Ultimo()
{
    if (m_tabella && !m_tabella->goBottom())
        ErrorBox(this, m_tabella->status());
}

void UnicaWin::Esci()
{
    if (!YesNoBox(this, QStringLiteral("Uscita dal programma!!"), QStringLiteral(" Confermi? ")))
        return;
    if (m_owner)
        m_owner->close();
    else
        close();
}

void UnicaWin::Aiuto()
{
    auto *help = new Pravello::Aiuto(this);
    help->Show(ShowDefault);
}

} // namespace Pravello
