// Thunderbird and Postbox on one machine share the agent's folder and the
// native-messaging registration: a command on one client leaves the other as
// it was (its list entry, its profile files and, while it keeps the connector,
// the registration it uses), whatever state the other is in.
#include "AgentDeTest.h"
#include "Machine.h"
#include "PseudoPrefsVireline.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

const char* const kManifeste =
    "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json";

struct Client {
    const char* nom;
    const char* executable;
    const char* dossier;
    const char* pe;
    const char* profils;
    const char* module;
    // Thunderbird 78 and later also wait for the compose button.
    bool bouton;
};

const Client kThunderbird = {"Thunderbird",
                             "thunderbird.exe",
                             "C:\\Program Files\\Mozilla Thunderbird",
                             "pe/thunderbird-91.0.exe",
                             "C:\\Users\\Utilisateur\\AppData\\Roaming\\Thunderbird\\Profiles",
                             "connecteur-thunderbird@brevalto.com",
                             true};
const Client kPostbox = {"Postbox",
                         "postbox.exe",
                         "C:\\Program Files\\Postbox",
                         "pe/postbox-7.0.exe",
                         "C:\\Users\\Utilisateur\\AppData\\Roaming\\PostboxApp\\Profiles",
                         "connecteur-postbox@brevalto.com",
                         false};

enum EtatClient { Absent, NonAjoute, AjoutInacheve, Ajoute, Abandonne };

const char* Nom(EtatClient etat) {
    switch (etat) {
    case Absent:
        return "absent";
    case NonAjoute:
        return "non ajouté";
    case AjoutInacheve:
        return "ajout inachevé";
    case Ajoute:
        return "ajouté";
    case Abandonne:
        break;
    }
    return "abandonné";
}

struct Cas {
    const Client* commande;
    const Client* autre;
    const char* verbe; // the command, given the client's name when it takes one
};

class TestsDeuxClients : public AgentDeTest, public ::testing::WithParamInterface<Cas> {
protected:
    // The client installed in that state, with one profile.
    void Prepare(const Client& client, EtatClient etat) const {
        if (etat == Absent)
            return;
        InstalleClient(client.executable, client.dossier, client.pe);
        const bool copie = etat != NonAjoute;
        const QByteArray extensions = copie ? ExtensionsJson(client.module, etat != AjoutInacheve)
                                            : R"({"schemaVersion":35,"addons":[]})";
        const QByteArray xulstore = client.bouton && etat == Ajoute ? XulstoreAvecBouton() : QByteArray();
        AjouteProfil(client.profils, "p.default", extensions, xulstore);
        if (copie) {
            EcrisExtension(client.profils,
                           {"p.default", (QString(client.module) + ".xpi").toUtf8().constData(),
                            Paquet(client.module, "3.2.0")});
            Enregistre();
        }
        if (etat == Abandonne) {
            ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(
                std::string("zarozezs.") + client.nom + ".Multiversions.x86.IC", true));
        }
    }
    // The native-messaging host, registered for the user and for the machine.
    void Enregistre() const {
        MetsRegistre(kCleHoteUtilisateur, ".", kManifeste);
        MetsRegistre(kCleHoteMachine, ".", kManifeste);
    }

    // The client's entry in `list --json`.
    json Entree(const Client& client) const {
        const Execution liste = Agent({"list", "--json"});
        EXPECT_EQ(liste.code, 0) << liste.erreurs.toStdString();
        const json document = json::parse(liste.sortie.toStdString());
        for (const json& entree : document.at("integrations")) {
            if (entree.at("application") == std::string(client.nom))
                return entree;
        }
        ADD_FAILURE() << client.nom << " manque à la liste";
        return json();
    }

    // The files under the client's profiles, with their bytes.
    QMap<QString, QByteArray> FichiersProfils(const Client& client) const {
        const QString dossier = Machine::CheminHote(client.profils).mid(Racine().size());
        QMap<QString, QByteArray> fichiers;
        const QMap<QString, QByteArray> tous = Instantane();
        for (auto it = tous.begin(); it != tous.end(); ++it) {
            if (it.key().startsWith(dossier))
                fichiers.insert(it.key(), it.value());
        }
        return fichiers;
    }

    std::pair<QString, QString> Enregistrements() const {
        return {Registre(kCleHoteUtilisateur), Registre(kCleHoteMachine)};
    }
};

TEST_P(TestsDeuxClients, LAutreClientResteCommeIlEtait) {
    const Cas& cas = GetParam();
    const bool ajout = QString(cas.verbe) == "add";
    const bool lift = QString(cas.verbe) == "lift";
    const bool execution = ajout || QString(cas.verbe) == "remove";
    for (EtatClient etatAutre : {Absent, NonAjoute, AjoutInacheve, Ajoute, Abandonne}) {
        SCOPED_TRACE(std::string(cas.autre->nom) + " " + Nom(etatAutre));
        TearDown();
        SetUp();
        InstalleAgent();
        Prepare(*cas.commande, ajout ? NonAjoute : lift ? Abandonne : Ajoute);
        Prepare(*cas.autre, etatAutre);
        // The other client keeps the connector, and with it the registration it uses.
        const bool autreGarde = etatAutre == AjoutInacheve || etatAutre == Ajoute || etatAutre == Abandonne;

        const json entree = Entree(*cas.autre);
        const QMap<QString, QByteArray> fichiers = FichiersProfils(*cas.autre);
        const auto enregistrements = Enregistrements();
        QStringList arguments{cas.verbe};
        if (execution || lift)
            arguments << cas.commande->nom;
        if (execution)
            arguments << "--non-interactif";
        const Execution commande = Agent(arguments);
        EXPECT_NE(commande.code, 2) << commande.erreurs.toStdString();

        EXPECT_EQ(Entree(*cas.autre), entree);
        EXPECT_EQ(FichiersProfils(*cas.autre), fichiers);
        if (autreGarde) {
            EXPECT_EQ(Enregistrements(), enregistrements);
        } else if (ajout) {
            EXPECT_EQ(Enregistrements(), std::make_pair(QString(kManifeste), QString(kManifeste)))
                << "the first install of the shared registration";
        }
    }
}

// Removing the connector from a client that never had it, while the other
// client keeps it, changes nothing and says it is already removed.
TEST_F(TestsDeuxClients, RetirerPostboxQuiNeLAJamaisEuNeCoupePasThunderbird) {
    InstalleAgent();
    Prepare(kThunderbird, Ajoute);
    Prepare(kPostbox, NonAjoute);
    const QMap<QString, QByteArray> avant = FichiersProfils(kThunderbird);
    const Execution retrait = Agent({"remove", "Postbox", "--non-interactif"});
    EXPECT_EQ(retrait.code, 0) << retrait.erreurs.toStdString();
    EXPECT_THAT(retrait.sortie.toStdString(), ::testing::HasSubstr("  Le connecteur est déjà retiré.\n"));
    EXPECT_EQ(Entree(kThunderbird).at("state"), "added");
    EXPECT_EQ(FichiersProfils(kThunderbird), avant);
    EXPECT_EQ(Registre(kCleHoteMachine), kManifeste);
    EXPECT_EQ(Registre(kCleHoteUtilisateur), kManifeste);

    // Once Thunderbird's connector is gone, Postbox's removal takes the registration too.
    const Execution retraitThunderbird = Agent({"remove", "Thunderbird", "--non-interactif"});
    EXPECT_EQ(retraitThunderbird.code, 0) << retraitThunderbird.sortie.toStdString();
    EXPECT_TRUE(Registre(kCleHoteMachine).isEmpty());
    EXPECT_TRUE(Registre(kCleHoteUtilisateur).isEmpty());
}

std::vector<Cas> TousLesCas() {
    std::vector<Cas> cas;
    for (const auto& [commande, autre] :
         {std::pair(&kThunderbird, &kPostbox), std::pair(&kPostbox, &kThunderbird)})
        for (const char* verbe : {"add", "remove", "lift", "list", "diagnostic"})
            cas.push_back({commande, autre, verbe});
    return cas;
}

INSTANTIATE_TEST_SUITE_P(Commandes, TestsDeuxClients, ::testing::ValuesIn(TousLesCas()),
                         [](const ::testing::TestParamInfo<Cas>& cas) {
                             return std::string(cas.param.verbe) + "_" + cas.param.commande->nom;
                         });

} // namespace
