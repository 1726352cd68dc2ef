#pragma once

#include "views/Nuovo.h"

class WinPrecipitazioni;

// The check dialog of the rain and irrigation import: "Nuova Tabella" with
// the converted table and no province choice. OK brings the rows into the
// current balance, tells how many were applied and ends the import; Annulla
// drops the conversion. Its frame cannot close it until one of the two.
class NuovePrecipitazioni : public Nuovo
{
    Q_OBJECT

public:
    explicit NuovePrecipitazioni(WinPrecipitazioni *owner);

    void PbOk() override;

protected:
    void PostInit() override;

private:
    WinPrecipitazioni *m_importazione;
};
