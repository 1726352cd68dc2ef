/*
 * Builds the one-action menu of the calculator edits, titled "&File"; its "&Calculator" action
 * carries kCommandCalculator as its QAction data.
 */
#include "controls/CalcSLEContextMenu.h"

CalcSLEContextMenu::CalcSLEContextMenu(QWidget *owner)
    : QMenu(QStringLiteral("&File"), owner)
{
    setObjectName(QStringLiteral("CalcSLEContextMenu"));
    m_calculator = addAction(QStringLiteral("&Calculator"));
    m_calculator->setObjectName(QStringLiteral("File_Calculator"));
    m_calculator->setStatusTip(QStringLiteral("Popup Calculator"));
    m_calculator->setData(kCommandCalculator);
}
