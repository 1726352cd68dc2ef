#pragma once

#include "data/Bilancio.h"
#include "gui/DataWindow.h"

#include <memory>

class BilancioBrowser;
class BilancioModel;
class MenuPrincipale;

// The balance window: the session's work balance as a grid, one row per day,
// with its own menu and toolbar. It owns the Bilancio server through which the
// dialogs it opens read and change the balance, so the grid shows their work.
// Modeless; it deletes itself once closed and says so with closed(), after
// which the main window switches its own menu and toolbar back on.
class Principale : public DataWindow
{
    Q_OBJECT

public:
    // Without a server it opens the session's work balance.
    explicit Principale(QWidget *owner = nullptr, std::unique_ptr<Bilancio> server = {});
    ~Principale() override;

    // The balance shown: its current record is the grid's current row.
    Bilancio &server() const { return *m_server; }
    BilancioBrowser *browser() const { return m_browser; }
    BilancioModel *model() const { return m_model.get(); }
    MenuPrincipale *menuPrincipale() const { return m_menu; }

public slots:
    // The window's commands, run by the menu items and toolbar buttons.
    virtual void Inserisci();
    virtual void Modifica2();
    virtual void ApriCancellaRecord();
    void Inizio();
    void Fine();
    virtual void StampaBilancio();
    virtual void EsportaFile();
    virtual void Calcoli();
    virtual void Informazioni();
    // Opens the export dialog; no item or button runs it.
    virtual void WinEsporta();
    // The grid's double click: the record of the clicked row is current.
    virtual void ApriWinModifica();

protected:
    void PostInit() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void collegaMenu();
    void adattaDimensioni();

    std::unique_ptr<Bilancio> m_server;
    // The grid's model reads through a reader of its own on the server's
    // file: held here, after the server, it goes before the server does.
    std::unique_ptr<BilancioModel> m_model;
    BilancioBrowser *m_browser = nullptr;
    MenuPrincipale *m_menu = nullptr;
};
