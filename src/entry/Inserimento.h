#pragma once

#include "gui/DataDialog.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Bilancio;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class rightSLE;
struct EsitoCalcolo;
struct InserimentoGiorno;

// "Inserimento e Calcolo": the user enters one day of the balance (date,
// rain, irrigation, water-table depth, and when he wants them the day's
// temperatures and crop coefficient typed by hand) and Calcola computes it.
// The dialog has no table of its own: it reads and extends the balance
// through its owner's server, which stands on the last day while the dialog
// is open. The deficit-reset and Kc-mode choices go to the session profile
// at the click that makes them.
//
// WinModifica derives from it: it reuses every control, the bound values, the
// reading of the inputs, the refusal line, Esci, Help and the close rule, and
// brings its own opening state, clicks and Calcola.
class Inserimento : public DataDialog
{
    Q_OBJECT

public:
    // owner: the balance window; bilancio: its server.
    Inserimento(QWidget *owner, Bilancio &bilancio);
    ~Inserimento() override;

    // The bound values, read from and written to the controls.
    QDate SleDate() const;
    void setSleDate(const QDate &date);
    QString CbPdf() const;
    void setCbPdf(const QString &pdf);
    double Prec() const;
    void setPrec(double value);
    double Irri() const;
    void setIrri(double value);
    double Min() const;
    void setMin(double value);
    double Max() const;
    void setMax(double value);
    double Kc() const;
    void setKc(double value);
    bool CbAzzera() const;
    void setCbAzzera(bool ticked);
    bool ChbPdf() const;
    void setChbPdf(bool ticked);
    bool ChbKc() const;
    void setChbKc(bool ticked);
    // The pressed button's value ("rbAutomatiche", "rbManuali"; "rbAutomatico",
    // "rbManuale"), empty when none is pressed.
    QString RbgTemp() const;
    QString RbgKc() const;

    // "ASS", then the depths 90 to 230 cm in steps of 5 as three digits.
    static QStringList APdf();

    bool calcoloInCorso() const { return lCalcoloInCorso; }

    // The buttons' handlers.
    virtual void PbCalcola();
    void PbEsci();
    void PbHelp();

protected:
    // For a derived dialog that replaces the opening state: builds every
    // control but leaves PostInit to the derived constructor.
    struct SenzaPostInit
    {
    };
    Inserimento(QWidget *owner, Bilancio &bilancio, SenzaPostInit);

    void PostInit() override;
    bool QueryClose() override;
    // A choice on a check box or radio button of the dialog: its state
    // changed, whatever changed it (a click, the keyboard, an assistive
    // tool), or a click landed on a radio button already pressed.
    virtual void ButtonClick(QAbstractButton *control);

    // While it lives, the dialog is setting its own controls (its opening
    // state, a refused choice put back, a bound value written): their state
    // changes are not the user's choices and reach no handler.
    class StatoProprio
    {
    public:
        explicit StatoProprio(Inserimento &dialogo)
            : m_dialogo(dialogo)
        {
            ++m_dialogo.m_statoProprio;
        }
        ~StatoProprio() { --m_dialogo.m_statoProprio; }
        StatoProprio(const StatoProprio &) = delete;
        StatoProprio &operator=(const StatoProprio &) = delete;

    private:
        Inserimento &m_dialogo;
    };

    // The inputs as the computations take them. A number edit whose text is
    // no number reads as minus infinity, which every range check refuses.
    InserimentoGiorno ingresso() const;
    // A refused input: the message in the red line, the alert sound.
    void rifiuta(const QString &messaggio);
    // Ends this dialog and shows the advice over the balance window.
    void chiudiConRisultato();
    // What a run that did not end normally has to say (a message box);
    // true when the dialog must stay open because nothing was changed.
    bool segnalaEsito(const EsitoCalcolo &esito);
    // Ends a run of Calcola: a refusal goes to the red line; otherwise the
    // outcome is reported and, unless the dialog must stay, the advice opens.
    void concludiCalcolo(const EsitoCalcolo &esito);

    void mostraTemperature(bool shown);
    void mostraKc(bool shown);

    Bilancio &server() const { return m_bilancio; }
    QWidget *owner() const { return m_owner; }

    bool lBisestile = false;
    bool lCalcoloInCorso = false;

    rightSLE *m_sleDate = nullptr;
    QComboBox *m_cbPdf = nullptr;
    QLineEdit *m_prec = nullptr;
    QLineEdit *m_irri = nullptr;
    QLineEdit *m_min = nullptr;
    QLineEdit *m_max = nullptr;
    QLineEdit *m_kc = nullptr;
    QCheckBox *m_cbAzzera = nullptr;
    QGroupBox *m_rbgTemp = nullptr;
    QRadioButton *m_rbAutomatiche = nullptr;
    QRadioButton *m_rbManuali = nullptr;
    QGroupBox *m_rbgKc = nullptr;
    QRadioButton *m_rbAutomatico = nullptr;
    QRadioButton *m_rbManuale = nullptr;
    QLabel *m_scMax = nullptr;
    QLabel *m_scMin = nullptr;
    QLabel *m_scPdf = nullptr;
    QLabel *m_scPrec = nullptr;
    QLabel *m_scIrri = nullptr;
    QLabel *m_ftTemp = nullptr;
    QLabel *m_ftPrec = nullptr;
    QLabel *m_ftIrri = nullptr;
    QLabel *m_ftKc = nullptr;
    QLabel *m_ftMsg = nullptr;
    QLabel *m_ftData = nullptr;
    QLabel *m_fbPrec = nullptr;
    QLabel *m_fbIrri = nullptr;
    QLabel *m_fbTemp = nullptr;
    QPushButton *m_pbCalcola = nullptr;
    QPushButton *m_pbEsci = nullptr;
    QPushButton *m_pbHelp = nullptr;
    QLabel *m_fbFalda = nullptr;
    QLabel *m_fbIrriga = nullptr;
    QCheckBox *m_chbPdf = nullptr;
    QCheckBox *m_chbKc = nullptr;

private:
    void buildControls();
    void connectHandlers();
    void mostraImmagini();
    // The deficit-reset choice follows the check box after every click.
    void sincronizzaAzzera();
    void statoCambiato(QAbstractButton *control, bool on);
    void cliccato(QAbstractButton *control);
    static double numero(const QLineEdit *edit);

    QWidget *m_owner;
    Bilancio &m_bilancio;
    QButtonGroup *m_gruppoTemp = nullptr;
    QButtonGroup *m_gruppoKc = nullptr;
    int m_statoProprio = 0;
    // Whether the press under way has changed a button's state yet.
    bool m_clicCambiaStato = false;
};
