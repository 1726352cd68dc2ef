#pragma once

#include "controls/rightSLE.h"

class QMetaMethod;

// An edit with a magnifier button: a double click in the edit, Ctrl+Enter or
// a click on the button asks the owner to search for the edit's text. The
// owner is the nearest window around the edit with an invokable method named
// by symMethod ("sleSearch") that takes the edit (as a SearchSLE, rightSLE,
// QLineEdit, QWidget or QObject pointer) and the text:
//     Q_INVOKABLE void sleSearch(SearchSLE *edit, const QString &text);
// Without such an owner, or on a read-only edit, the edit behaves as a
// rightSLE (Ctrl+Enter then is a plain Enter).
class SearchSLE : public rightSLE
{
    Q_OBJECT

public:
    explicit SearchSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~SearchSLE() override;

    // Calls the owner's search with this edit and its text; false when no
    // owner has the method.
    bool Search();

private:
    // The nearest owner with the search method, and the method; none when
    // no owner has it.
    QObject *searchOwner(QMetaMethod *method = nullptr) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
