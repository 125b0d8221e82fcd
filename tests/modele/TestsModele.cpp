// Random sequences of agent commands, user acts in the client stand-in and
// outside events on the demo machine, each checked against the model: the exit
// code, both clients' states in `list --json`, and the other client's profiles
// left as they were. A failure prints its seed and the shrunk sequence.
#include "AgentDeTest.h"
#include "MachineDemo.h"
#include "Modele.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>
#include <set>

namespace {

// A bound on a process's end that only a fault reaches.
constexpr int kFinMs = 120000;

const char* const kProfilsThunderbird = "C:\\Users\\Camille\\AppData\\Roaming\\Thunderbird\\Profiles";
const char* const kProfilsPostbox = "C:\\Users\\Camille\\AppData\\Roaming\\PostboxApp\\Profiles";

const char* Profils(Client client) {
    return client == Client::Thunderbird ? kProfilsThunderbird : kProfilsPostbox;
}

const char* Code(Client client) {
    return client == Client::Thunderbird ? "thunderbird" : "postbox";
}

const char* Module(Client client) {
    return client == Client::Thunderbird ? "connecteur-thunderbird@brevalto.com"
                                         : "connecteur-postbox@brevalto.com";
}

} // namespace

class MachineModele : public AgentDeTest {
public:
    struct Resultat {
        int code = -1;
        std::string sortie;
    };

    void SetUp() override {
        AgentDeTest::SetUp();
        MachineDemo::Cree(Racine());
        // The model knows the demo machine's profiles by their rank in this order.
        for (Client client : {Client::Thunderbird, Client::Postbox})
            RC_ASSERT(static_cast<std::size_t>(DossiersProfils(client).size()) ==
                      Modele::Initial().De(client).profils.size());
    }

    Resultat Lance(const QStringList& arguments) const {
        const Execution execution = Agent(arguments);
        return {execution.code, (execution.sortie + execution.erreurs).toStdString()};
    }

    Resultat Acte(Client client, const QStringList& commande) const {
        QProcess processus;
        processus.start(Binaire("client-messagerie"),
                        QStringList{"--machine", Racine(), "--application", Code(client)} + commande);
        processus.closeWriteChannel();
        const bool fini = processus.waitForFinished(kFinMs);
        return {fini && processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1,
                (processus.readAllStandardOutput() + processus.readAllStandardError()).toStdString()};
    }

    // The host folders of the client's profiles, by name.
    QStringList DossiersProfils(Client client) const {
        const QDir dossier(Hote(UniChemin(Profils(client))));
        QStringList chemins;
        for (const QString& nom : dossier.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            chemins << dossier.filePath(nom);
        return chemins;
    }

    QString CheminCopie(Client client, std::size_t profil) const {
        return DossiersProfils(client).at(static_cast<int>(profil)) + "/extensions/" + Module(client) +
               ".xpi";
    }

    // Every file under the client's profiles, with its bytes.
    QMap<QString, QByteArray> FichiersProfils(Client client) const {
        QMap<QString, QByteArray> fichiers;
        const QString racine = Hote(UniChemin(Profils(client)));
        for (QDirIterator it(racine, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString chemin = it.next();
            QFile f(chemin);
            fichiers[chemin.mid(racine.size())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        }
        return fichiers;
    }

    // Each client's "state", and whether it runs, from `list --json`.
    std::map<std::string, std::pair<std::string, bool>> Liste() const {
        const Execution liste = Agent({"list", "--json"});
        // Every store still parses.
        if (liste.code != 0)
            RC_FAIL("list --json : code " + std::to_string(liste.code) + "\n" + liste.erreurs.toStdString());
        std::map<std::string, std::pair<std::string, bool>> etats;
        for (const QJsonValue entree :
             QJsonDocument::fromJson(liste.sortie.toUtf8()).object().value("integrations").toArray()) {
            const QJsonObject objet = entree.toObject();
            const std::string application = objet.value("application").toString().toStdString();
            etats[application] = {objet.value("state").toString().toStdString(),
                                  objet.value("running").toBool()};
            vus.insert(application + " " + etats[application].first);
        }
        return etats;
    }

    // Whether a client was seen in that state during the sequence.
    bool Vu(Client client, const char* etat) const {
        return vus.count(std::string(NomClient(client)) + " " + etat) > 0;
    }

private:
    mutable std::set<std::string> vus;
};

namespace {

using Commande = rc::state::Command<Modele, MachineModele>;

std::string Texte(const QStringList& arguments) {
    return arguments.join(' ').toStdString();
}

// After every act: both clients' states as the model says, and the machine's
// stores still parse.
void VerifieEtats(const Modele& modele, const MachineModele& machine) {
    const auto etats = machine.Liste();
    for (Client client : {Client::Thunderbird, Client::Postbox}) {
        const auto trouve = etats.find(NomClient(client));
        RC_ASSERT(trouve != etats.end());
        if (trouve->second.first != modele.Etat(client))
            RC_FAIL(std::string(NomClient(client)) + " : état « " + trouve->second.first +
                    " », le modèle attend « " + modele.Etat(client) + " »");
        if (trouve->second.second != modele.De(client).ouvert)
            RC_FAIL(std::string(NomClient(client)) + " : running " +
                    (trouve->second.second ? "true" : "false") + ", le modèle attend " +
                    (modele.De(client).ouvert ? "true" : "false"));
    }
}

void VerifieCode(const MachineModele::Resultat& resultat, int attendu, const std::string& quoi) {
    if (resultat.code != attendu)
        RC_FAIL(quoi + " : code " + std::to_string(resultat.code) + ", le modèle attend " +
                std::to_string(attendu) + "\n" + resultat.sortie);
}

// An act on one client, which must leave the other client's profiles as they were.
class ActeSurUnClient : public Commande {
public:
    explicit ActeSurUnClient(Client client_) : client(client_) {}

    void run(const Modele& avant, MachineModele& machine) const override {
        const auto autres = machine.FichiersProfils(AutreClient(client));
        Modele apres = avant;
        const int attendu = Applique(apres);
        const MachineModele::Resultat resultat = Execute(machine);
        VerifieCode(resultat, attendu, Texte(Arguments()));
        RC_ASSERT(machine.FichiersProfils(AutreClient(client)) == autres);
        VerifieEtats(apres, machine);
        VerifieBut(machine, resultat.code);
    }
    void apply(Modele& modele) const override { Applique(modele); }
    void show(std::ostream& flux) const override { flux << Texte(Arguments()); }
    void checkPreconditions(const Modele& modele) const override {
        Modele apres = modele;
        Applique(apres);
        RC_PRE(modele.permis.copiesToutesAbimees || !apres.SeulementDesCopiesAbimees(client));
    }

protected:
    virtual QStringList Arguments() const = 0;
    virtual int Applique(Modele& modele) const = 0;
    virtual MachineModele::Resultat Execute(const MachineModele& machine) const = 0;
    // Exit code 0 only when the command's goal holds.
    virtual void VerifieBut(const MachineModele&, int) const {}

    const Client client;
};

class CommandeAgent : public ActeSurUnClient {
public:
    CommandeAgent(Client client_, const char* verbe_) : ActeSurUnClient(client_), verbe(verbe_) {}

protected:
    QStringList Arguments() const override {
        QStringList arguments{verbe, NomClient(client)};
        if (verbe != QLatin1String("lift"))
            arguments << "--non-interactif";
        return arguments;
    }
    MachineModele::Resultat Execute(const MachineModele& machine) const override {
        return machine.Lance(Arguments());
    }
    void VerifieBut(const MachineModele& machine, int code) const override {
        if (code != 0)
            return;
        const std::string etat = machine.Liste().at(NomClient(client)).first;
        if (verbe == QLatin1String("lift"))
            RC_ASSERT(etat != "abandoned");
        else
            RC_ASSERT(etat == (verbe == QLatin1String("add") ? "added" : "not-added"));
    }

private:
    const char* verbe;
};

class Ajout : public CommandeAgent {
public:
    explicit Ajout(Client client_) : CommandeAgent(client_, "add") {}
    int Applique(Modele& modele) const override { return modele.Ajoute(client); }
};

class Retrait : public CommandeAgent {
public:
    explicit Retrait(Client client_) : CommandeAgent(client_, "remove") {}
    int Applique(Modele& modele) const override { return modele.Retire(client); }
};

class Levee : public CommandeAgent {
public:
    explicit Levee(Client client_) : CommandeAgent(client_, "lift") {}
    int Applique(Modele& modele) const override { return modele.Leve(client); }
};

enum Geste { Active, Desactive, Ecrit, Quitte };

// The user in the client stand-in.
class ActeUtilisateur : public ActeSurUnClient {
public:
    ActeUtilisateur(Client client_, Geste quoi_) : ActeSurUnClient(client_), quoi(quoi_) {}

protected:
    QStringList Arguments() const override {
        switch (quoi) {
        case Active:
            return {"active", Module(client)};
        case Desactive:
            return {"desactive", Module(client)};
        case Ecrit:
            return {"ecrit"};
        case Quitte:
        default:
            return {"quitte"};
        }
    }
    int Applique(Modele& modele) const override {
        switch (quoi) {
        case Active:
            return modele.ChangeActivation(client, true);
        case Desactive:
            return modele.ChangeActivation(client, false);
        case Ecrit:
            return modele.Ecrit(client);
        case Quitte:
        default:
            return modele.Quitte(client);
        }
    }
    MachineModele::Resultat Execute(const MachineModele& machine) const override {
        return machine.Acte(client, Arguments());
    }
    void show(std::ostream& flux) const override {
        flux << "client-messagerie --application " << Code(client) << ' ' << Texte(Arguments());
    }

private:
    const Geste quoi;
};

// A profile's connector copy deleted, or replaced by a few junk bytes, by
// something else than the agent.
class EvenementExterieur : public ActeSurUnClient {
public:
    EvenementExterieur(Client client_, bool abime_, std::size_t profil_)
        : ActeSurUnClient(client_), abime(abime_), profil(profil_) {}

    void checkPreconditions(const Modele& modele) const override {
        RC_PRE(profil < modele.De(client).profils.size());
        RC_PRE(modele.De(client).profils.at(profil).copie != Copie::Absente);
        ActeSurUnClient::checkPreconditions(modele);
    }

protected:
    QStringList Arguments() const override {
        return {abime ? "abîme" : "efface", "la copie du profil", QString::number(profil), "de",
                NomClient(client)};
    }
    int Applique(Modele& modele) const override {
        if (abime)
            modele.AbimeCopie(client, profil);
        else
            modele.EffaceCopie(client, profil);
        return 0;
    }
    MachineModele::Resultat Execute(const MachineModele& machine) const override {
        QFile copie(machine.CheminCopie(client, profil));
        const bool fait = abime ? copie.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                      copie.write("\x01\x02junk", 6) == 6
                                : copie.remove();
        return {fait ? 0 : 1, copie.errorString().toStdString()};
    }

private:
    const bool abime;
    const std::size_t profil;
};

using ActeP = std::shared_ptr<const Commande>;

Client UnClient() {
    return *rc::gen::element(Client::Thunderbird, Client::Postbox);
}

// What a user following the instructions does next for the client, so that
// sequences often go as far as the end of an add.
ActeP PasVersAjoute(const Modele& modele, Client client) {
    const ClientModele& c = modele.De(client);
    const auto tous = [&](auto condition) {
        return std::all_of(c.profils.begin(), c.profils.end(), condition);
    };
    const bool copiesEnPlace =
        modele.enregistre && tous([](const ProfilModele& p) { return p.copie == Copie::Actuelle; });
    if (modele.Etat(client) == "added" || !copiesEnPlace)
        return c.ouvert ? std::make_shared<ActeUtilisateur>(client, Quitte)
                        : ActeP(std::make_shared<Ajout>(client));
    if (!tous([](const ProfilModele& p) { return p.liste; }))
        return std::make_shared<ActeUtilisateur>(client, c.ouvert ? Quitte : Ecrit);
    if (!tous([](const ProfilModele& p) { return p.active; }))
        return std::make_shared<ActeUtilisateur>(client, Active);
    return std::make_shared<ActeUtilisateur>(client, Ecrit);
}

// Nearly half the acts follow the instructions, the rest are any act on either client:
// pure chance seldom gets through the five acts an add of Thunderbird needs.
rc::Gen<ActeP> ActeSuivant(const Modele& modele) {
    return rc::gen::exec([modele]() -> ActeP {
        const Client client = UnClient();
        switch (*rc::gen::weightedElement<int>({{8, 0}, {2, 1}, {1, 2}, {1, 3}, {4, 4}, {2, 5}})) {
        case 0:
            return PasVersAjoute(modele, client);
        case 1:
            return std::make_shared<Ajout>(client);
        case 2:
            return std::make_shared<Retrait>(client);
        case 3:
            return std::make_shared<Levee>(client);
        case 4:
            return std::make_shared<ActeUtilisateur>(
                client, *rc::gen::element(Geste::Active, Geste::Desactive, Geste::Ecrit, Geste::Quitte));
        default:
            return std::make_shared<EvenementExterieur>(
                client, *rc::gen::arbitrary<bool>(),
                static_cast<std::size_t>(
                    *rc::gen::inRange(0, static_cast<int>(modele.De(client).profils.size()))));
        }
    });
}

} // namespace

// Where the product and the model part, the sequences of the first property
// do not go; each disabled property below goes to one such place
// (`scripts/modele --tout` runs them):
// - a client whose only copies are damaged is `not-added` for the agent, which
//   the README leaves open.
RC_GTEST_FIXTURE_PROP(MachineModele, SequencesDActes, ()) {
    rc::state::check(Modele::Initial(), *this, &ActeSuivant);
    // How often the sequences reach the end of an add, printed with the results.
    RC_TAG(Vu(Client::Thunderbird, "added") ? "Thunderbird added" : "-",
           Vu(Client::Postbox, "added") ? "Postbox added" : "-");
}

RC_GTEST_FIXTURE_PROP(MachineModele, DISABLED_SequencesDActesCopiesToutesAbimees, ()) {
    EcartsPermis permis;
    permis.copiesToutesAbimees = true;
    rc::state::check(Modele::Initial(permis), *this, &ActeSuivant);
}
