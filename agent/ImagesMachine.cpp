/*
 * Turns a PNG data URL into a file in the machine's images folder. Ecris checks the header and the
 * length, decodes the base64 strictly, and takes the file name from NomDeFichier. It checks the
 * path before and after making the folder, then writes the bytes through FichiersHote::Remplace.
 * Any failure gives an empty path with the reason in `erreur`.
 */
#include "ImagesMachine.h"

#include "FichiersHote.h"
#include "Machine.h"
#include "TexteAgent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

namespace {

const QLatin1String kEnteteDonnees("data:image/png;base64,");
// An image of a page is small; a larger one is not worth a file.
constexpr int kTailleMaximale = 16 * 1024 * 1024;

} // namespace

QString ImagesMachine::Dossier() {
    const QString agent = Machine::DossierAgent();
    // When Machine::DossierAgent gives nothing, the folder is empty too, and Ecris then refuses to
    // write.
    return agent.isEmpty() ? QString() : agent + QStringLiteral("/images");
}

QString ImagesMachine::NomDeFichier(const QString& nom, const QByteArray& png) {
    // A name is kept as given only when it starts with a letter or digit, has at most 100
    // characters before ".png", and holds only letters, digits, dots, underscores and dashes. So
    // it has no slash and cannot start with a dot; "Photo.PNG" passes because case is ignored.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}\\.png$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (simple.match(nom).hasMatch())
        return nom;
    // Any other name, such as "../x.png" or a description with spaces, becomes "image-" plus the
    // first 16 hex digits of the SHA-256 of the decoded bytes. Writing the same image again
    // therefore replaces the same file.
    return QStringLiteral("image-") +
           QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex().left(16)) +
           QStringLiteral(".png");
}

QString ImagesMachine::Ecris(const QString& nom, const QString& urlDonnees, QString& erreur) {
    // The length limit counts the characters of the whole URL, header included, before decoding:
    // 16 MiB of base64 decodes to about 12 MiB.
    if (!urlDonnees.startsWith(kEnteteDonnees) || urlDonnees.size() > kTailleMaximale) {
        erreur = TexteAgent("ce n’est pas une image PNG");
        return {};
    }
    // AbortOnBase64DecodingErrors makes a stray character fail the whole decode instead of giving
    // a partial image.
    const auto decodage = QByteArray::fromBase64Encoding(urlDonnees.mid(kEnteteDonnees.size()).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    const QString dossier = Dossier();
    if (!decodage || dossier.isEmpty()) {
        erreur = TexteAgent("ce n’est pas une image PNG");
        return {};
    }
    const QByteArray& png = *decodage;
    const QString chemin = dossier + QLatin1Char('/') + NomDeFichier(nom, png);
    // Looked at before the folder is made and again before writing: a link
    // planted on the way would lead the file out of the machine folder.
    erreur = FichiersHote::VerifieFichierMachine(chemin);
    if (erreur.isEmpty() && !QDir().mkpath(dossier))
        erreur = TexteAgent("le dossier des images ne peut pas être créé");
    if (erreur.isEmpty())
        erreur = FichiersHote::VerifieFichierMachine(chemin);
    if (!erreur.isEmpty())
        return {};
    QString raison;
    // The reason given by Remplace becomes the caller's error text unchanged.
    if (!FichiersHote::Remplace(chemin, png, raison)) {
        erreur = raison;
        return {};
    }
    return chemin;
}
