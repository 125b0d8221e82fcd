/*
 * Reads a whole file into memory after resolving its Windows path to a host path through
 * Machine::Resous, and decodes the bytes to text on demand. Every failure to open is reported as
 * OuvertureEchouee with a French reason, and the previous bytes are cleared before any check, so a
 * failed open leaves none behind.
 */
#include "ZivFichier.h"

#include "FichiersHote.h"
#include "Machine.h"

#include <QFileInfo>
#include <QTextCodec>
#include <climits>

namespace ziv {

void Fichier::OuvreEnLectureSeule(const UniChemin& chemin_) {
    const UniChaine message = "Impossible d’ouvrir le fichier : " + chemin_;
    chemin = chemin_;
    octets.clear();
    const Machine::Resolution entree = Machine::Resous(chemin_.DonneQString());
    if (entree.refuse)
        throw exceptions::OuvertureEchouee(
            message, "un lien du chemin est refusé : il mène hors de son lecteur ou nulle part");
    if (entree.hote.isEmpty())
        throw exceptions::OuvertureEchouee(message, "le chemin ne désigne aucun fichier de la machine");
    QString erreur;
    // Any answer other than Lu throws; an empty error text is reported as the file being absent.
    if (FichiersHote::Lis(entree.hote, INT_MAX, octets, erreur) != FichiersHote::Lu)
        throw exceptions::OuvertureEchouee(
            message, UniChaine(erreur.isEmpty() ? QStringLiteral("fichier absent") : erreur));
}

UniChaine Fichier::DonneToutLeTexte() const {
    return DecodeTexte(octets);
}

UniChaine Fichier::DecodeTexte(const QByteArray& octets) {
    if (octets.startsWith("\xEF\xBB\xBF"))
        return UniChaine(QString::fromUtf8(octets.mid(3)));
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF"))
        return UniChaine(QTextCodec::codecForName("UTF-16")->toUnicode(octets));
    // ConvertInvalidToNull makes the codec count bad sequences in invalidChars, so one invalid
    // byte sends the whole text to Windows-1252.
    QTextCodec::ConverterState etat(QTextCodec::ConvertInvalidToNull);
    const QString texte =
        QTextCodec::codecForName("UTF-8")->toUnicode(octets.constData(), octets.size(), &etat);
    if (etat.invalidChars == 0)
        return UniChaine(texte);
    return UniChaine(QTextCodec::codecForName("Windows-1252")->toUnicode(octets));
}

bool Fichier::FichierExiste(const UniChemin& chemin, bool& estDossier) {
    // A refused link exists: it is a folder when it leads to one.
    const Machine::Resolution entree = Machine::Resous(chemin.DonneQString());
    const QFileInfo info(entree.hote);
    estDossier = !entree.hote.isEmpty() && info.isDir();
    // An empty host path means the path names nothing on the machine, so both answers are false.
    return !entree.hote.isEmpty() && (entree.refuse || info.exists());
}

} // namespace ziv
