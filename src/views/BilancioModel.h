#pragma once

#include "runtime/DBServer.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <array>
#include <map>
#include <vector>

// The balance as a read-only table for the balance window's grid: one row per
// live record in record order (which is day order), one column per entry of
// the column list.
//
// Rows are read through a reader of its own on the same file, so that painting
// never moves the window's server; only the rows the grid asks for are read,
// a block at a time, and kept in a small cache. The record current in the
// server is always the model's current row: the model follows the server's
// notifications (moves, appends, deletions, field writes, and a full re-read
// on NotifyFileChange, which the driver also sends when another server on the
// same file changes it) and moves the server when the grid's row changes.
class BilancioModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonna {
        Nprog,
        Data,
        Max,
        Min,
        Ra,
        Et0,
        Et0cd,
        Kc,
        Etc,
        Pdf,
        Etf,
        Preci, // PREC shown only when above 0
        Irrig, // IRRI shown only when above 0
        Deficit,
        Risultato,
        NumeroColonne
    };
    explicit BilancioModel(DBServer &server, QObject *parent = nullptr);
    ~BilancioModel() override;

    // The columns shown, in order; all fifteen at first.
    void setColonne(const std::vector<Colonna> &colonne);
    const std::vector<Colonna> &colonne() const { return m_colonne; }
    int colonnaDi(Colonna colonna) const; // -1 when not shown

    // The columns a user level sees, in order: all fifteen for the
    // administrator, nine for any other level.
    static std::vector<Colonna> colonneDelLivello(const QString &abilitazione);

    static QString caption(Colonna colonna);
    // The balance field the column reads (PREC and IRRI for Prec and Irri).
    static QString campo(Colonna colonna);
    // The text of a cell holding value, as the grid shows it; the printed
    // balance uses the same texts so that paper and screen agree.
    static QString testoCella(const QVariant &value, Colonna colonna);
    // Numbers and dates right-aligned, texts left-aligned.
    static Qt::Alignment allineamento(Colonna colonna);
    static int larghezza(Colonna colonna); // in characters
    // The widest text the column commonly shows (a deficit of three digits,
    // the longest advice): the column is never narrower than it.
    static QString testoCampione(Colonna colonna);
    static QColor sfondo(Colonna colonna);
    static QColor testo(Colonna colonna);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row of the server's current record; -1 past the last record or on
    // a record the grid does not show.
    int rigaCorrente() const { return m_rigaCorrente; }
    // Moves the server to the record of row (the grid's row changed).
    void vaiARiga(int row);

    // Rows decoded from the file since the model was made (the grid should
    // read only what it shows).
    qint64 righeLette() const { return m_righeLette; }

signals:
    void rigaCorrenteChanged(int row);

private:
    using Riga = std::array<QVariant, 15>;
    static constexpr int RigheBlocco = 64;
    static constexpr int BlocchiInCache = 6;

    void onNotified(int code);
    void rileggi();
    void seguiServer();
    void dimenticaRiga(int row);
    const Riga *riga(int row) const;
    Riga leggiRiga(int recNo) const;
    QVariant valore(int row, Colonna colonna) const;
    int rigaDiRecNo(int recNo) const;

    DBServer &m_server;
    mutable DBServer m_lettore;
    std::vector<Colonna> m_colonne;
    std::vector<int> m_recNo; // live records in order
    int m_rigaCorrente = -1;
    mutable std::map<int, std::vector<Riga>> m_cache; // block number -> rows
    mutable std::vector<int> m_usoBlocchi; // most recent last
    mutable qint64 m_righeLette = 0;
    bool m_inAggiornamento = false;
};
