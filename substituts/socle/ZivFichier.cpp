#include "ZivFichier.h"

#include "RoutinesFichier.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace ziv {

void Fichier::OuvreEnLectureSeule(const UniChemin& chemin_) {
    const UniChaine message = "Impossible d’ouvrir le fichier : " + chemin_;
    chemin = chemin_;
    octets.clear();
    const QString hote = RoutinesFichier::CheminHote(chemin_);
    if (hote.isEmpty())
        throw exceptions::OuvertureEchouee(message, "le chemin ne désigne aucun fichier de la machine");
    if (QFileInfo(hote).isDir())
        throw exceptions::OuvertureEchouee(message, "c’est un dossier");
    QFile f(hote);
    if (!f.open(QIODevice::ReadOnly))
        throw exceptions::OuvertureEchouee(message, UniChaine(f.errorString()));
    octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw exceptions::OuvertureEchouee(message, UniChaine(f.errorString()));
}

UniChaine Fichier::DonneToutLeTexte() const {
    return DecodeTexte(octets);
}

UniChaine Fichier::DecodeTexte(const QByteArray& octets) {
    if (octets.startsWith("\xEF\xBB\xBF"))
        return UniChaine(QString::fromUtf8(octets.mid(3)));
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF"))
        return UniChaine(QTextCodec::codecForName("UTF-16")->toUnicode(octets));
    QTextCodec::ConverterState etat(QTextCodec::ConvertInvalidToNull);
    const QString texte =
        QTextCodec::codecForName("UTF-8")->toUnicode(octets.constData(), octets.size(), &etat);
    if (etat.invalidChars == 0)
        return UniChaine(texte);
    return UniChaine(QTextCodec::codecForName("Windows-1252")->toUnicode(octets));
}

bool Fichier::FichierExiste(const UniChemin& chemin, bool& estDossier) {
    const QString hote = RoutinesFichier::CheminHote(chemin);
    const QFileInfo info(hote);
    estDossier = !hote.isEmpty() && info.isDir();
    return !hote.isEmpty() && info.exists();
}

} // namespace ziv
