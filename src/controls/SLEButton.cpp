#include "controls/SLEButton.h"

#include "controls/ImageResource.h"
#include "controls/rightSLE.h"

#include <QCoreApplication>
#include <QMouseEvent>

SLEButton *SLEButton::attachTo(rightSLE *edit, const Fit &fit)
{
    const QRect place = edit->geometry();
    QWidget *owner = edit->parentWidget();
    // An edit standing alone as a window has no owner to put the button
    // beside it: the button then sits over the edit's right end and the text
    // keeps clear of it.
    QRect geometry;
    if (owner) {
        geometry = QRect(
            place.x() + place.width() - fit.fromRight, place.y(), fit.width, place.height() + 1);
    } else {
        owner = edit;
        geometry = QRect(place.width() - fit.width, 0, fit.width, place.height());
    }
    auto *button = new SLEButton(owner, geometry, edit);
    button->m_fit = fit;
    button->hBitmapUp = pixmapResource(QString::fromLatin1(fit.up));
    button->hBitmapDown = pixmapResource(QString::fromLatin1(fit.down));
    button->setAccessibleName(QString::fromUtf8(fit.accessibleName));
    button->setToolTip(button->accessibleName());
    if (owner == edit) {
        QMargins margins = edit->textMargins();
        margins.setRight(margins.right() + fit.width);
        edit->setTextMargins(margins);
    } else {
        edit->resize(place.width() - fit.narrowBy, place.height());
    }
    button->followEditState();
    return button;
}

SLEButton::SLEButton(QWidget *owner, const QRect &geometry, rightSLE *edit)
    : WMBitmapButton(owner, geometry)
    , oEdit(edit)
{
    setObjectName(QStringLiteral("SLEButton"));
    setFocusPolicy(Qt::NoFocus);
    if (!edit)
        return;
    edit->installEventFilter(this);
    connect(edit, &QObject::destroyed, this, &QObject::deleteLater);
    // The mouse never makes the button report a click (see mouseReleaseEvent):
    // a click reported all the same comes from an assistive tool's press
    // action or a program, and runs the edit's action like the mouse.
    connect(this, &QAbstractButton::clicked, this, &SLEButton::postToEdit);
}

SLEButton::~SLEButton() = default;

void SLEButton::mousePressEvent(QMouseEvent *event)
{
    // Only a plain press arms the button: the second press of a quick double
    // click arrives as a double click, which shows the pushed face but runs
    // nothing on its release.
    if (event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
        lPressed = true;
    WMBitmapButton::mousePressEvent(event);
}

void SLEButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        WMBitmapButton::mouseReleaseEvent(event);
        return;
    }
    // The release ends the pushed look and the mouse capture, and is kept
    // from the platform button so that it reports no click to the owner:
    // wherever the pointer went meanwhile, the press on this button decides.
    const bool armed = lPressed;
    lPressed = false;
    setDown(false);
    WMBitmapButton::mouseReleaseEvent(event);
    event->accept();
    if (armed)
        postToEdit();
}

void SLEButton::postToEdit()
{
    if (!oEdit || !oEdit->isEnabled())
        return;
    oEdit->lSendFromButton = true;
    QEvent *message = nullptr;
    switch (nMessage) {
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButtons held
            = nMessage == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        message = new QMouseEvent(nMessage, QPointF(0, 0), oEdit->mapToGlobal(QPointF(0, 0)),
            Qt::LeftButton, held, Qt::NoModifier);
        break;
    }
    default:
        message = new QEvent(nMessage);
        break;
    }
    QCoreApplication::postEvent(oEdit, message);
}

void SLEButton::followEdit()
{
    if (!oEdit || !m_fit.width)
        return;
    if (parentWidget() == oEdit) {
        setGeometry(oEdit->width() - m_fit.width, 0, m_fit.width, oEdit->height());
        return;
    }
    // The edit was narrowed by narrowBy when the button was attached.
    const QRect edit = oEdit->geometry();
    setGeometry(edit.x() + edit.width() + m_fit.narrowBy - m_fit.fromRight, edit.y(), m_fit.width,
        edit.height() + 1);
}

void SLEButton::followEditState()
{
    if (oEdit)
        setEnabled(oEdit->isEnabled() && !oEdit->isReadOnly());
}

bool SLEButton::eventFilter(QObject *watched, QEvent *event)
{
    // While the edit is being destroyed it is no longer an edit: the events its
    // destruction sends (a hide among them) are not followed.
    if (!qobject_cast<rightSLE *>(watched) || watched != oEdit)
        return WMBitmapButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        followEdit();
        break;
    case QEvent::ParentChange:
        if (parentWidget() != oEdit && oEdit->parentWidget()) {
            setParent(oEdit->parentWidget());
            followEdit();
            setVisible(!oEdit->isHidden());
        }
        break;
    case QEvent::Show:
        // A hidden edit gets its move and resize events only now.
        followEdit();
        if (isHidden())
            show();
        break;
    case QEvent::Hide:
        if (oEdit->isHidden())
            hide();
        break;
    case QEvent::EnabledChange:
    case QEvent::ReadOnlyChange:
        followEditState();
        break;
    default:
        break;
    }
    return WMBitmapButton::eventFilter(watched, event);
}
