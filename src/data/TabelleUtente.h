#pragma once

#include <QString>
#include <QStringList>

// The provinces a user adds from a CSV file of their own: a row of the
// province table whose name begins with "+ " and a temperature table named
// after it in the data folder (index "<name>.ntx" beside it once a session
// has used it).
namespace TabelleUtente {

// The names (trimmed) of the user provinces other than the current one, in
// ascending order: the ones that may be removed. When the province table
// cannot be opened the list is empty, and when a row of it cannot be read
// the list stops there; errore (if given) says why.
QStringList elenco(const QString &provinciaCorrente, QString *errore = nullptr);

// The province row of a new or replaced table: the row whose name is exactly
// nome gets the latitude; when there is none, a row with name and latitude
// is appended. No other row changes. Answers why not, empty when done.
[[nodiscard]] QString scriviProvincia(const QString &nome, const QString &latitudine);

// Empty when the province table opens and takes changes; else why not, as a
// sentence naming the file (a damaged table takes none). Asked before a
// table file is put in place or erased, so that a province row that cannot
// be written never leaves the tables and their list apart.
[[nodiscard]] QString elencoModificabile();

// Puts the converted table at its final path in one step (a rename that
// replaces what is there), so that a reader sees the old table or the new
// one, never a part of either. On failure the old table stays as it was,
// the converted one is erased and the answer says why.
[[nodiscard]] QString installa(const QString &provvisorio, const QString &nomeFile);

// Removes a user province: its table and index (letter case ignored; a
// missing index is no error), then its row, then packs the province table
// (when the pack is refused the row stays hidden as deleted until the next
// start packs it). When the table cannot be erased, or the province table
// takes no change (elencoModificabile), nothing is removed and the answer
// says why.
[[nodiscard]] QString rimuovi(const QString &nome, const QString &dataDirectory);

} // namespace TabelleUtente
