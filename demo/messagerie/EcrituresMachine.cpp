/*
 * Lays files on the machine through RoutinesFichier, turning a false result from EcrisOctets into
 * std::runtime_error that names the path. Copie reads the whole host file into memory before
 * writing it the same way.
 */
#include "EcrituresMachine.h"

#include "RoutinesFichier.h"

#include <QFile>
#include <stdexcept>

namespace EcrituresMachine {

void Ecris(const UniChemin& chemin, const QByteArray& octets) {
    if (!RoutinesFichier::EcrisOctets(chemin, octets))
        throw std::runtime_error("écriture impossible : " + chemin.PreteCString());
}

void Copie(const QString& source, const UniChemin& cible) {
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("lecture impossible : " + source.toStdString());
    Ecris(cible, f.readAll());
}

} // namespace EcrituresMachine
