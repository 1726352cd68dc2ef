#pragma once

#include "data/StrutturaBilancio.h"
#include "gui/TableGridModel.h"

#include <QColor>
#include <array>
#include <vector>

// The balance as a read-only table for the balance window's grid: one row per
// live record in record order (which is day order), one column per entry of
// the column list. Reading, caching and following the server are the general
// table grid's; this model adds the balance's columns, their texts and colours.
class BilancioModel : public TableGridModel
{
    Q_OBJECT

public:
    // One column per balance field, each worth its field's place in the
    // stored order, so the columns cannot drift from the fields.
    enum Colonna : int {
        Nprog = StrutturaBilancio::Nprog,
        Data = StrutturaBilancio::Data,
        Max = StrutturaBilancio::Max,
        Min = StrutturaBilancio::Min,
        Ra = StrutturaBilancio::Ra,
        Et0 = StrutturaBilancio::Et0,
        Et0cd = StrutturaBilancio::Et0cd,
        Kc = StrutturaBilancio::Kc,
        Etc = StrutturaBilancio::Etc,
        Pdf = StrutturaBilancio::Pdf,
        Etf = StrutturaBilancio::Etf,
        Preci = StrutturaBilancio::Prec, // PREC shown only when above 0
        Irrig = StrutturaBilancio::Irri, // IRRI shown only when above 0
        Deficit = StrutturaBilancio::Deficit,
        Risultato = StrutturaBilancio::Risultato,
        NumeroColonne = StrutturaBilancio::NumeroCampi
    };
    // The columns of every level but the administrator's, in order; a
    // portrait page holds them.
    static constexpr auto colonneOperatore
        = std::to_array<Colonna>({ Nprog, Data, Max, Min, Pdf, Preci, Irrig, Deficit, Risultato });

    explicit BilancioModel(DBServer &server, QObject *parent = nullptr);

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

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row of the server's current record; -1 past the last record or on
    // a record the grid does not show.
    int rigaCorrente() const { return currentRow(); }
    // Moves the server to the record of row (the grid's row changed).
    void vaiARiga(int row) { goToRow(row); }
    // Rows decoded from the file since the model was made.
    qint64 righeLette() const { return rowsRead(); }

private:
    static std::vector<TableGridColumn> colonneDellaGriglia(const std::vector<Colonna> &colonne);

    std::vector<Colonna> m_colonne;
};
