/*
 * Maps errno values to short French reasons through one switch. Values that mean the same to the
 * user share a text, and any value not listed gets a numbered text.
 */
#include "platform/services/SystemErrors.h"

#include <cerrno>

namespace platform {

QString systemErrorText(int e) {
    switch (e) {
    // Zero, when no failure was recorded, gets a reason of its own instead of a number.
    case 0:
        return QStringLiteral("raison inconnue");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case EACCES:
    // Both permission failures read the same to the user.
    case EPERM:
        return QStringLiteral("accès refusé");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota d'espace disque est dépassé");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EEXIST:
        return QStringLiteral("le fichier existe déjà");
    case ENOTEMPTY:
        return QStringLiteral("le dossier n'est pas vide");
    case EBUSY:
    // A busy device and a running executable are both reported as a file another program is using.
    case ETXTBSY:
        return QStringLiteral("le fichier est utilisé par un autre programme");
    // A refused non-blocking lock reports EAGAIN (the same value as EWOULDBLOCK on Linux).
    case EAGAIN:
        return QStringLiteral("le fichier est verrouillé par un autre programme");
    case ELOOP:
        return QStringLiteral("le chemin passe par un lien symbolique refusé");
    case ENAMETOOLONG:
        return QStringLiteral("le nom du fichier est trop long");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    case EXDEV:
        return QStringLiteral("les deux fichiers ne sont pas sur le même disque");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    case EINVAL:
        return QStringLiteral("opération refusée par le système");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("le périphérique est absent");
    // Failures of a remote file system or of the link to it all come down to a share that does not
    // answer.
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
        return QStringLiteral("le partage réseau ne répond pas");
    case EINTR:
        return QStringLiteral("opération interrompue");
    // For example 71, not listed, gives that number in the sentence.
    default:
        return QStringLiteral("erreur système n° %1").arg(e);
    }
}

} // namespace platform
