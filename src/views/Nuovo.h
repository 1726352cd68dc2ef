#pragma once

#include "gui/DataDialog.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class SbVedi;
class WinAggiungi;

// "Nuova Tabella": the check dialog of an import. It shows the converted
// table for checking and asks for the province whose latitude a new
// temperature table takes. It stays until OK is accepted or Annulla is
// pressed (its frame cannot close it meanwhile), and either button ends the
// import dialog that opened it too.
//
// The rain and irrigation import derives from it: it hides the province
// choice in its PostInit and gives its own OK.
class Nuovo : public DataDialog
{
    Q_OBJECT

public:
    explicit Nuovo(WinAggiungi *owner);
    ~Nuovo() override;

    // The latitude of the chosen province; "NN" while none is chosen.
    QString CbLat() const;
    void setCbLat(const QString &latitudine);

    virtual void PbOk();
    virtual void PbAnnulla();

    SbVedi *sbVedi() const { return m_sbVedi; }

    // True from PostInit until OK is accepted or Annulla is pressed.
    bool InAttesa = false;

protected:
    void PostInit() override;
    bool QueryClose() override;
    // Ends this dialog, then its owner.
    void chiudiTutto(int result);

    WinAggiungi *m_owner;
    QFrame *m_cornice = nullptr;
    QPushButton *m_pbOk = nullptr;
    QPushButton *m_pbAnnulla = nullptr;
    QLabel *m_fixedText1 = nullptr;
    QLabel *m_fixedText3 = nullptr;
    QComboBox *m_cbLat = nullptr;
    SbVedi *m_sbVedi = nullptr;

private:
    void fillProvinces();

    QString m_cbLatBuffer;
};
