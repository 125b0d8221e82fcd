/*
 * Reads and writes one JSON file of a profile, turning each failure into an ErreurProfil whose
 * message starts with the file's path. Lis checks, in order, that the file exists, that it can be
 * read, its nesting depth, that it parses, and finally that it is an object.
 */
#include "FichierProfil.h"

#include "ImbricationJson.h"
#include "RoutinesFichier.h"

FichierProfil::FichierProfil(const UniChemin& chemin_) : chemin(chemin_) {}

bool FichierProfil::Existe() const {
    return RoutinesFichier::FichierExiste(chemin);
}

ErreurProfil FichierProfil::Erreur(const QString& raison) const {
    return ErreurProfil((chemin.DonneQString() + QStringLiteral(" : ") + raison).toStdString());
}

nlohmann::ordered_json FichierProfil::Lis(const nlohmann::ordered_json& siAbsent) const {
    if (!Existe())
        return siAbsent;
    QByteArray octets;
    if (!RoutinesFichier::LisOctets(chemin, octets))
        throw Erreur(QStringLiteral("fichier illisible"));
    // The depth is measured on the raw bytes before nlohmann parses them.
    if (!ImbricationJson::EstRaisonnable(octets.constData(), static_cast<std::size_t>(octets.size())))
        throw Erreur(
            QStringLiteral("JSON imbriqué sur plus de %1 niveaux").arg(ImbricationJson::kProfondeurMaximale));
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(octets.begin(), octets.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the position in the bytes where parsing stopped.
        throw Erreur(QStringLiteral("JSON invalide à l’octet %1").arg(e.byte));
    }
    if (!document.is_object())
        throw Erreur(QStringLiteral("le document n’est pas un objet JSON"));
    return document;
}

void FichierProfil::Ecris(const nlohmann::ordered_json& document) const {
    // An indent of -1 gives compact text. The replace handler substitutes U+FFFD for invalid UTF-8
    // in strings instead of throwing, so Ecris fails only when the bytes cannot be written.
    const std::string texte = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!RoutinesFichier::EcrisOctets(chemin, QByteArray::fromStdString(texte)))
        throw Erreur(QStringLiteral("écriture impossible"));
}
