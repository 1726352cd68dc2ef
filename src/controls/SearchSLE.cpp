/*
 * Finds the nearest ancestor that has a search method fitting the edit, and calls it with the edit
 * and its current text. The ancestor is found by walking the QObject parent chain, and the method
 * is matched by name, parameter count and parameter types through Qt's meta-object data. The
 * magnifier button posts a double click to the edit and marks lSendFromButton, so the button and a
 * real double click both arrive in mouseDoubleClickEvent. Ctrl+Enter queues the same Search so
 * that it runs only after the key has been handled.
 */
#include "controls/SearchSLE.h"

#include "controls/SLEButton.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

namespace {
// The types under which the owner may take the edit; all of them point at
// the same object, so one pointer serves each.
bool takesTheEdit(const QByteArray &type)
{
    // Compared with the type name as the meta-object records it, so only these pointer types
    // match; a reference or value parameter never does.
    static const QByteArrayList accepted { "SearchSLE*", "rightSLE*", "QLineEdit*", "QWidget*",
        "QObject*" };
    return accepted.contains(type);
}

QMetaMethod searchMethod(const QObject *owner, const QByteArray &name)
{
    const QMetaObject *meta = owner->metaObject();
    // Indexes include inherited methods with base classes first, so the first fitting method in
    // that order is the one called.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == name && method.parameterCount() == 2
            && takesTheEdit(method.parameterTypeName(0))
            && method.parameterType(1) == QMetaType::QString)
            return method;
    }
    // An invalid QMetaMethod tells searchOwner that this object has no fitting method.
    return {};
}
} // namespace

SearchSLE::SearchSLE(QWidget *owner, const QRect &geometry)
    : rightSLE(owner)
{
    setObjectName(QStringLiteral("SearchSLE"));
    setAccessibleName(QStringLiteral("Cerca"));
    symMethod = "sleSearch";
    if (geometry.isValid())
        setGeometry(geometry);
    attachButton(SLEButton::attachTo(this, SLEButton::kSearchFit));
    ShowPB();
}

SearchSLE::~SearchSLE() = default;

QObject *SearchSLE::searchOwner(QMetaMethod *method) const
{
    // The search starts at the parent, so the edit's own methods are never considered, and it
    // stops at the first ancestor that fits.
    for (QObject *owner = parent(); owner; owner = owner->parent()) {
        const QMetaMethod found = searchMethod(owner, symMethod);
        if (found.isValid()) {
            if (method)
                *method = found;
            return owner;
        }
    }
    return nullptr;
}

bool SearchSLE::Search()
{
    QMetaMethod method;
    QObject *owner = searchOwner(&method);
    if (!owner)
        return false;
    // QGenericArgument keeps the address of its value, so the pointer needs a variable. The
    // method's own first parameter type is passed, so the argument matches whichever accepted
    // pointer type the owner declared.
    SearchSLE *edit = this;
    const QString text = CurrentText();
    const QByteArray editType = method.parameterTypeName(0);
    // A direct call: the owner's search has finished by the time Search returns true.
    method.invoke(owner, Qt::DirectConnection, QGenericArgument(editType.constData(), &edit),
        Q_ARG(QString, text));
    return true;
}

void SearchSLE::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Read and cleared on every double click, so a flag left by the button never carries over to a
    // later double click by the user.
    const bool fromButton = std::exchange(lSendFromButton, false);
    if (!isReadOnly() && Search()) {
        event->accept();
        return;
    }
    // The button's click is no double click in the text: nothing to select.
    if (fromButton) {
        event->accept();
        return;
    }
    rightSLE::mouseDoubleClickEvent(event);
}

void SearchSLE::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The owner is checked before the key is taken, so without one Ctrl+Enter reaches rightSLE
    // unchanged.
    if (enter && (event->modifiers() & Qt::ControlModifier) && !isReadOnly() && searchOwner()) {
        event->accept();
        // As the button does, once this key has been handled.
        QMetaObject::invokeMethod(this, &SearchSLE::Search, Qt::QueuedConnection);
        return;
    }
    rightSLE::keyPressEvent(event);
}
