#include "FichierJsonPartage.h"

#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <iostream>

namespace {

// Long enough for another process's write, short enough that a stuck one is noticed.
constexpr int kAttenteVerrouMs = 10000;
// A wait this long is worth a line: an ordinary write of another process is shorter.
constexpr int kAnnonceMs = 1000;

const char* const kLaisse = " ; le fichier est laissé tel quel";

} // namespace

FichierJsonPartage::FichierJsonPartage(const QString& cheminHote, const QString& description_,
                                       Verification verification_)
    : chemin(cheminHote), description(description_), verification(std::move(verification_)) {}

void FichierJsonPartage::Signale(const QString& probleme, const char* suite) const {
    erreur = probleme;
    std::cerr << description.toStdString() << " : "
              << (chemin.isEmpty() ? "(sans fichier)" : chemin.toStdString()) << " : "
              << probleme.toStdString() << suite << '\n';
}

std::optional<nlohmann::json> FichierJsonPartage::Lis() const {
    if (chemin.isEmpty()) {
        Signale(QStringLiteral("aucune machine n’est choisie"));
        return std::nullopt;
    }
    QFile f(chemin);
    if (!f.exists())
        return nlohmann::json::object();
    if (!f.open(QIODevice::ReadOnly)) {
        Signale(QStringLiteral("lecture impossible (%1)").arg(f.errorString()));
        return std::nullopt;
    }
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        Signale(QStringLiteral("lecture impossible (%1)").arg(f.errorString()));
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(octets.begin(), octets.end());
    } catch (const nlohmann::json::parse_error& e) {
        Signale(QStringLiteral("JSON invalide à l’octet %1").arg(e.byte), kLaisse);
        return std::nullopt;
    }
    const QString raison = verification(document);
    if (!raison.isEmpty()) {
        Signale(QStringLiteral("contenu inattendu (%1)").arg(raison), kLaisse);
        return std::nullopt;
    }
    return document;
}

bool FichierJsonPartage::Modifie(const std::function<bool(nlohmann::json&)>& modification) const {
    if (chemin.isEmpty()) {
        Signale(QStringLiteral("aucune machine n’est choisie"));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) {
        Signale(QStringLiteral("dossier impossible à créer"));
        return false;
    }
    VerrouFichier verrou(chemin + QStringLiteral(".lock"));
    const auto annonce = [&] {
        Signale(QStringLiteral("un autre processus le modifie depuis %1 s ; attente de %2 s au plus")
                    .arg(kAnnonceMs / 1000)
                    .arg(kAttenteVerrouMs / 1000));
    };
    if (!verrou.Prends(kAttenteVerrouMs, annonce, kAnnonceMs)) {
        Signale(QStringLiteral("modification refusée : ") + verrou.Erreur());
        return false;
    }
    std::optional<nlohmann::json> document = Lis();
    if (!document || !modification(*document))
        return false;
    return Enregistre(*document);
}

bool FichierJsonPartage::Enregistre(const nlohmann::json& document) const {
    std::string texte;
    try {
        texte = document.dump(2) + '\n';
    } catch (const nlohmann::json::exception& e) {
        Signale(QStringLiteral("document impossible à écrire (%1)").arg(QString::fromUtf8(e.what())));
        return false;
    }
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(texte.data(), static_cast<qint64>(texte.size())) < 0 ||
        !f.commit()) {
        Signale(QStringLiteral("écriture impossible (%1)").arg(f.errorString()));
        return false;
    }
    return true;
}

QString FichierJsonPartage::Verifie(bool ecriture) const {
    const bool bon = ecriture ? Modifie([](nlohmann::json&) { return true; }) : Lis().has_value();
    return bon ? QString() : (chemin.isEmpty() ? QStringLiteral("(sans fichier)") : chemin) + " : " + erreur;
}
