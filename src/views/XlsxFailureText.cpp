/*
 * Turns an XlsxWriteResult into the user's Italian reason by checking, in order, the errno, the
 * library code and the incomplete flag, and wording the first that is set.
 */
#include "views/XlsxFailureText.h"

#include "runtime/SystemErrorText.h"

namespace {

// Maps each XlsxLibError value to its own text; it gives nullptr for None and for any code outside
// the enum, which falls past the switch.
const char *libraryReason(int lxwError)
{
    switch (XlsxLibError(lxwError)) {
    case XlsxLibError::None:
        return nullptr;
    case XlsxLibError::MemoryMallocFailed:
        return "memoria insufficiente";
    case XlsxLibError::CreatingXlsxFile:
        return "il file non si può creare";
    case XlsxLibError::CreatingTmpfile:
        return "non si possono creare i file provvisori della scrittura";
    case XlsxLibError::ReadingTmpfile:
        return "non si possono rileggere i file provvisori della scrittura";
    case XlsxLibError::ZipFileOperation:
        return "la scrittura del file non è riuscita";
    case XlsxLibError::ZipParameterError:
    case XlsxLibError::ZipInternalError:
        return "la compressione del file non è riuscita";
    case XlsxLibError::ZipBadZipFile:
        return "il file compresso è troppo grande o non valido";
    case XlsxLibError::ZipFileAdd:
        return "una parte del foglio non si è potuta aggiungere al file";
    case XlsxLibError::ZipClose:
        return "il file non si è potuto completare";
    case XlsxLibError::MaxStringLengthExceeded:
        return "un testo supera i 32767 caratteri di una cella";
    case XlsxLibError::WorksheetIndexOutOfRange:
        return "il bilancio supera le righe o le colonne di un foglio";
    }
    return nullptr;
}

} // namespace

QString xlsxFailureText(const XlsxWriteResult &result)
{
    // The system's reason is the one the user can act on: a full disk, a
    // folder without permission.
    if (result.errnum != 0)
        return systemErrorText(result.errnum);
    // A library error with no errno gets its own text when the code is known; an unknown code, say
    // 42, reads "errore 42 della libreria di scrittura".
    if (result.lxwError != 0) {
        if (const char *reason = libraryReason(result.lxwError))
            return QString::fromUtf8(reason);
        return QStringLiteral("errore %1 della libreria di scrittura").arg(result.lxwError);
    }
    // Every call succeeded but the read-back found the workbook cut short, so the likely cause, a
    // full disk, is named.
    if (result.incomplete)
        return QStringLiteral("il foglio scritto è incompleto, di solito perché %1")
            .arg(kDiskFullText);
    // Nothing is set: the write succeeded.
    return QString();
}
