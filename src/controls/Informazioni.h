#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The help window: a read-only text with the help of the window that opened
// it, chosen by the class of that owner window.
class Informazioni : public QDialog
{
    Q_OBJECT

public:
    explicit Informazioni(QWidget *owner);

    QString MleInfo() const;
    void setMleInfo(const QString &text);

    // Opens the help of owner, modally, as every help button does.
    static void showFor(QWidget *owner);

private:
    void PostInit();
    void PbEsci();

    QPushButton *m_pbEsci;
    QPlainTextEdit *m_mleInfo;
    QString m_mleInfoBuffer;
};
