#include "views/BilancioBrowser.h"

#include "gui/DialogStyle.h"

#include <QHeaderView>

BilancioBrowser::BilancioBrowser(QWidget *owner)
    : TableGrid(QStringLiteral("BilancioBrowser"), QStringLiteral("Bilancio"), owner)
{
    setFont(DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 12));
    // Rows as high as the balance's font needs.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}
