#include "FichierJsonPartage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <iostream>

namespace {

// Long enough for another process's write, short enough that a stuck one is noticed.
constexpr int kAttenteVerrouMs = 10000;

} // namespace

FichierJsonPartage::FichierJsonPartage(const QString& cheminHote, const QString& description_,
                                       Verification verification_)
    : chemin(cheminHote), description(description_), verification(std::move(verification_)) {}

void FichierJsonPartage::Signale(const QString& probleme) const {
    std::cerr << description.toStdString() << " : "
              << (chemin.isEmpty() ? "(sans fichier)" : chemin.toStdString()) << " : "
              << probleme.toStdString() << '\n';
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
        Signale(QStringLiteral("JSON invalide à l’octet %1 ; le fichier est laissé tel quel").arg(e.byte));
        return std::nullopt;
    }
    const QString raison = verification(document);
    if (!raison.isEmpty()) {
        Signale(QStringLiteral("contenu inattendu (%1) ; le fichier est laissé tel quel").arg(raison));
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
    QLockFile verrou(chemin + QStringLiteral(".lock"));
    if (!verrou.tryLock(kAttenteVerrouMs)) {
        Signale(QStringLiteral("verrou non obtenu (%1.lock)").arg(chemin));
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
