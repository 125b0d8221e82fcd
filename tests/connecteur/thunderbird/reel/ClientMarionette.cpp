/*
 * Implements the Marionette client declared in the header. The constructor connects to the
 * loopback port and checks the greeting. Each Commande frames one JSON array with a length prefix,
 * sends it and reads exactly one answer packet. Bytes read past a packet stay in tampon for the
 * next read, and every wait draws on the single deadline given to the constructor.
 */
#include "ClientMarionette.h"

#include <QHostAddress>
#include <stdexcept>

using nlohmann::json;

ClientMarionette::ClientMarionette(quint16 port, QDeadlineTimer limite_) : limite(limite_) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The connection wait uses the time left before the deadline, not a fixed timeout.
    if (!socket.waitForConnected(static_cast<int>(limite.remainingTime())))
        throw std::runtime_error("Marionette injoignable sur le port " + std::to_string(port) + " : " +
                                 socket.errorString().toStdString());
    const json accueil = LisPaquet();
    // The greeting must name gecko as its applicationType; any other greeting is rejected.
    if (accueil.value("applicationType", std::string()) != "gecko")
        throw std::runtime_error("Marionette : accueil inattendu " + accueil.dump());
}

json ClientMarionette::Commande(const std::string& nom, const json& parametres) {
    // Identifiers start at 0 and grow by one per command, so an answer can be matched to the
    // command it replies to.
    const int identifiant = prochainIdentifiant++;
    const std::string texte = json::array({0, identifiant, nom, parametres}).dump();
    // The array [0,0,"x",{}] is 12 bytes, so the packet sent is 12:[0,0,"x",{}].
    const QByteArray paquet =
        QByteArray::number(static_cast<qulonglong>(texte.size())) + ':' + QByteArray::fromStdString(texte);
    if (socket.write(paquet) != paquet.size())
        throw std::runtime_error("Marionette : " + nom + " n’a pas pu être envoyé");
    socket.flush();
    json reponse;
    try {
        reponse = LisPaquet();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " en réponse à " + nom);
    }
    if (!reponse.is_array() || reponse.size() != 4 || reponse.at(1) != identifiant)
        throw std::runtime_error("Marionette : réponse inattendue à " + nom + " : " + reponse.dump());
    // Element 2 holds the error, and it is null on success.
    if (!reponse.at(2).is_null())
        throw std::runtime_error("Marionette : " + nom +
                                 " a échoué : " + reponse.at(2).value("message", reponse.at(2).dump()));
    return reponse.at(3);
}

// Waits until a colon has arrived, then reads the decimal length before it and waits for that many
// bytes after it. It removes exactly that packet from tampon and parses its body.
json ClientMarionette::LisPaquet() {
    int deuxPoints = tampon.indexOf(':');
    while (deuxPoints < 0) {
        AttendsOctets("la longueur d’un paquet");
        deuxPoints = tampon.indexOf(':');
    }
    bool nombre = false;
    const int longueur = tampon.left(deuxPoints).toInt(&nombre);
    if (!nombre || longueur < 0)
        throw std::runtime_error("Marionette : longueur de paquet illisible : " +
                                 tampon.left(deuxPoints).toStdString());
    // For example, with tampon holding "12:[0,0" the loop keeps reading until 12 bytes follow the
    // colon.
    while (tampon.size() - deuxPoints - 1 < longueur)
        AttendsOctets("la fin d’un paquet");
    const QByteArray texte = tampon.mid(deuxPoints + 1, longueur);
    tampon.remove(0, deuxPoints + 1 + longueur);
    return json::parse(texte.toStdString());
}

void ClientMarionette::AttendsOctets(const char* quoi) {
    // Blocks only when the socket has nothing buffered, and then for at most the time left before
    // the deadline.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(limite.remainingTime())))
        throw std::runtime_error(std::string("Marionette : ") + quoi + " n’est pas venue (" +
                                 socket.errorString().toStdString() + ")");
    tampon += socket.readAll();
}
