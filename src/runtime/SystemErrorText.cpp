#include "runtime/SystemErrorText.h"

#include <cerrno>

namespace {
// The reasons a user can meet with the program's files, in the words of the
// program's own language: the system's text would change with the desktop's
// language, and some of it is English whatever the desktop. Every reason
// the calls on those files can give (open, read, pread, lseek, stat, write,
// the syncs, rename, link, mkdir, unlink, readlink, realpath, fchmod, the
// locks) has its sentence; a disk that answers what its calls should not
// (FUSE passes on anything) is said by number.
const char *italianReason(int errnum)
{
    switch (errnum) {
    case EACCES:
    case EPERM:
        return "permesso negato";
    case ENOENT:
        return "il file o la cartella non esiste";
    case EROFS:
        return "il disco è in sola lettura";
    case EISDIR:
        return "è una cartella";
    case ENOTDIR:
        return "una parte del percorso non è una cartella";
    case EIO:
        return "errore di lettura o scrittura del disco";
    case ENOMEM:
        return "memoria insufficiente";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case ENAMETOOLONG:
        return "nome del file troppo lungo";
    case ELOOP:
        return "troppi collegamenti simbolici nel percorso";
    case EEXIST:
        return "il file esiste già";
    case EBUSY:
    case ETXTBSY:
        return "il file è in uso";
    case EAGAIN:
        return "il file è momentaneamente occupato";
    case EXDEV:
        return "il file è su un altro disco";
    case ENOTEMPTY:
        return "la cartella non è vuota";
    case ENXIO:
    case ENODEV:
        return "il dispositivo non esiste";
    case EINVAL:
        return "operazione non valida per questo file";
    case ESPIPE:
        // A read at an offset of a pipe, a socket or a terminal: a name the
        // user gave may lead to one.
        return "non è un file su disco ma una pipe o un flusso";
    case ESTALE:
        return "il file non è più raggiungibile";
    case EOPNOTSUPP:
        return "operazione non permessa da questo disco";
    case ENOSYS:
        return "operazione non disponibile su questo disco";
    case EMLINK:
        return "la cartella ha già troppe sottocartelle, o il file troppi nomi";
    case EOVERFLOW:
        return "il file è troppo grande per essere aperto";
    case ENOLCK:
        return "il file non si può riservare per l'uso esclusivo";
    case EINTR:
        return "l'operazione è stata interrotta";
    case EPIPE:
    case EDESTADDRREQ:
        return "nessun programma riceve più ciò che vi si scrive";
    case EBADF:
    case EFAULT:
        return "errore interno del programma";
    case 0:
        return "errore sconosciuto";
    default:
        return nullptr;
    }
}
} // namespace

QString systemErrorText(int errnum)
{
    if (errnum == ENOSPC || errnum == EFBIG || errnum == EDQUOT)
        return kDiskFullText;
    if (const char *reason = italianReason(errnum))
        return QString::fromUtf8(reason);
    // A rarer reason by its number, for whoever helps the user: the
    // system's own words would follow the desktop's language.
    return QStringLiteral("errore di sistema n. %1").arg(errnum);
}
