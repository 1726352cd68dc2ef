#include "engine/FormulaRadiazione.h"

#include "data/Province.h"
#include "data/RA.h"
#include "engine/TabellaDanneggiata.h"
#include "runtime/XBaseFunctions.h"

QString FormulaRadiazione::motivo(const QString &provincia) const
{
    if (trovata)
        return QString();
    if (!danno.isEmpty())
        return danno;
    if (!provinciaTrovata)
        return QStringLiteral("La provincia %1 non è nella tabella delle province: manca la "
                              "latitudine per la formula di radiazione.")
            .arg(provincia.trimmed());
    return QStringLiteral("Nessuna formula di radiazione per la latitudine %1 (provincia %2).")
        .arg(latitudine.isEmpty() ? QStringLiteral("vuota") : latitudine, provincia.trimmed());
}

FormulaRadiazione scegliFormulaRadiazione(const QString &provincia)
{
    FormulaRadiazione scelta;
    double latitudine = 0.0;
    {
        Province province;
        scelta.danno = TabellaDanneggiata::delFile(province);
        if (!scelta.danno.isEmpty())
            return scelta;
        const QString chiave = provincia.leftJustified(20, QLatin1Char(' '));
        // A province the file does not give is not a province it lacks.
        const int fallitePrima = province.failedReads();
        if (province.order() > 0) {
            scelta.provinciaTrovata = province.seek(chiave);
        } else {
            // Without its name index (start-up rebuilds it) the table is
            // read through, so a missing index file does not lose the province.
            for (province.goTop(); !province.eof(); province.skip(1)) {
                if (province.Nome().toString().leftJustified(20, QLatin1Char(' ')) == chiave) {
                    scelta.provinciaTrovata = true;
                    break;
                }
            }
        }
        if (province.failedReads() > fallitePrima) {
            scelta.provinciaTrovata = false;
            scelta.danno = TabellaDanneggiata::nonLeggibile(province);
            return scelta;
        }
        // LATITUD is the third field, read by position.
        scelta.latitudine = province.fieldGet(3).toString().trimmed();
        if (scelta.provinciaTrovata && !TabellaDanneggiata::numeroLeggibile(scelta.latitudine)) {
            scelta.danno = TabellaDanneggiata::alRecord(province.filePath(), province.recNo());
            return scelta;
        }
        latitudine = Val(scelta.latitudine);
        province.close();
    }
    if (!scelta.provinciaTrovata)
        return scelta;

    RA ra;
    scelta.danno = TabellaDanneggiata::delFile(ra);
    if (!scelta.danno.isEmpty())
        return scelta;
    // Every record is read: the last that matches wins, so one the file
    // does not give may be the formula.
    const int fallitePrima = ra.failedReads();
    for (ra.goTop(); !ra.eof(); ra.skip(1)) {
        const QString latitudineRa = ra.fieldGet(1).toString();
        if (!TabellaDanneggiata::numeroLeggibile(latitudineRa.trimmed())) {
            scelta.danno = TabellaDanneggiata::alRecord(ra.filePath(), ra.recNo());
            scelta.trovata = false;
            scelta.formula.clear();
            return scelta;
        }
        if (Val(latitudineRa) == latitudine) {
            scelta.trovata = true;
            scelta.formula = ra.Formula().toString();
        }
    }
    if (ra.failedReads() > fallitePrima) {
        scelta.danno = TabellaDanneggiata::nonLeggibile(ra);
        scelta.trovata = false;
        scelta.formula.clear();
    }
    ra.close();
    return scelta;
}
