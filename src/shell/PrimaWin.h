#pragma once

#include "gui/DataDialog.h"

#include <memory>

class MainWindow;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Utente;

// "Inizializzazione": the user fixes the province, the crop season, the
// irrigation system with its volume and the plant efficiency. Opening it
// without a session names the session's work files and makes a default
// profile; Entra starts (or restarts) the session and opens the balance window.
class PrimaWin : public DataDialog
{
    Q_OBJECT

public:
    explicit PrimaWin(MainWindow *owner);
    ~PrimaWin() override;

    QString CbProvincia() const;
    void setCbProvincia(const QString &name);
    int SleEff() const;
    void setSleEff(int value);
    int SleVi() const;
    void setSleVi(int value);
    // The pressed member's value ("rbAutunnale", "rbPrimaverile"), empty when none.
    QString RadioButtonGroup1() const;
    // The pressed member's value ("rbIG", "rbMS", "rbRot", "rbPers"), empty when none.
    QString RbgVi() const;

    void PbOk();
    void PbEsci();
    void PbHelp();

protected:
    void PostInit() override;

private:
    void buildControls();
    void fillProvinces();
    void ListBoxSelect();
    // The volume and its edit as the pressed system asks.
    void systemChosen(QRadioButton *radio);
    void showVolume(bool shown);

    MainWindow *m_owner;
    std::unique_ptr<Utente> m_provinceRule;

    QComboBox *m_cbProvincia;
    QLineEdit *m_sleEff;
    QLineEdit *m_sleVi;
    QGroupBox *m_radioButtonGroup1;
    QRadioButton *m_rbAutunnale;
    QRadioButton *m_rbPrimaverile;
    QGroupBox *m_rbgVi;
    QRadioButton *m_rbIG;
    QRadioButton *m_rbMS;
    QRadioButton *m_rbRot;
    QRadioButton *m_rbPers;
    QPushButton *m_pbOk;
    QPushButton *m_pbEsci;
    QPushButton *m_pbHelp;
    QLabel *m_ftVi;
    QLabel *m_ftProv;
    QLabel *m_ftEff1;
    QLabel *m_ftEff2;
    QLabel *m_fbIrriga;
    QLabel *m_fbLogo;
    QLabel *m_fbLogoQZ;
    QButtonGroup *m_seasons;
    QButtonGroup *m_systems;
    // The dialog is pressing the profile's system itself.
    bool m_initialising = false;
    bool m_senzaProfilo = false; // the new session's profile could not be made
};
