#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The administrator login: the right password switches the user level to
// "Amministratore" and turns the parameter items of the main menu on; a wrong
// one says so and sets the level back to "Operatore".
class Password : public QDialog
{
    Q_OBJECT

public:
    explicit Password(QWidget *owner);

    QString SlePass() const;
    void setSlePass(const QString &value);

    // The main menu items the login switches: "&RA", "&Altri", "&Stampa Parametri".
    static constexpr int kParameterItems[] = { 22038, 22039, 22040 };

signals:
    // The owner's menu item with this id is to be enabled or disabled.
    void enableItem(int itemId);
    void disableItem(int itemId);

private:
    void EditChange();
    void PbOk();
    void PbEsci();

    QLineEdit *m_slePass;
    QPushButton *m_pbOk;
    QPushButton *m_pbEsci;
    QString m_slePassBuffer;
};
