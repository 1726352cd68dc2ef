#pragma once

#include "Seam.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBServer.h"

// The driver's failures reported as the programs report them (logged, no
// box: installTableErrorReporting) while it lives, so that a test sees
// whether a window says a failure once, or not at all; whatever collected
// them before is put back when it goes.
class ReportingAsInTheProgram
{
public:
    ReportingAsInTheProgram() { installTableErrorReporting(); }

private:
    const Seam<DBServer::ErrorHook> m_before { DBServer::setErrorHook, DBServer::ErrorHook() };
};
