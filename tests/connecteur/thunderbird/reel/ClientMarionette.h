#pragma once
// A client of Marionette, the remote protocol Thunderbird serves on a loopback
// port when started with --marionette: each packet is its length in decimal, a
// colon, then a JSON text; a command is [0, id, name, parameters] and its
// answer [1, id, error, result]. Every wait ends at the deadline given.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <nlohmann/json.hpp>
#include <string>

class ClientMarionette {
public:
    // Connects and reads the server's greeting; throws std::runtime_error on failure.
    ClientMarionette(quint16 port, QDeadlineTimer limite);

    // Sends a command and answers its result; throws std::runtime_error with
    // Marionette's message when it answers an error, or when no answer comes in time.
    nlohmann::json Commande(const std::string& nom,
                            const nlohmann::json& parametres = nlohmann::json::object());

private:
    nlohmann::json LisPaquet();
    // Reads more bytes from the socket; throws when the deadline passes first.
    void AttendsOctets(const char* quoi);

    QTcpSocket socket;
    QDeadlineTimer limite;
    QByteArray tampon;
    int prochainIdentifiant = 0;
};
