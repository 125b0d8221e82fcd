// A native-messaging host for the interop tests, in the agent's place. Thunderbird
// starts it as `hote-natif-essai <manifest> <add-on id>` and talks to it on its
// standard input and output, each message a 4-byte native-endian length then
// UTF-8 JSON. It writes the add-on's id, then every message it receives, one line
// each, to the FIFO "messages-recus" beside its manifest, which the test reads;
// it answers a text to check as the agent does, with the text marked corrected.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

bool LisMessage(std::string& texte) {
    std::uint32_t longueur = 0;
    if (std::fread(&longueur, sizeof longueur, 1, stdin) != 1)
        return false;
    texte.resize(longueur);
    return std::fread(texte.data(), 1, longueur, stdin) == longueur;
}

void EcrisMessage(const std::string& texte) {
    const auto longueur = static_cast<std::uint32_t>(texte.size());
    std::fwrite(&longueur, sizeof longueur, 1, stdout);
    std::fwrite(texte.data(), 1, texte.size(), stdout);
    std::fflush(stdout);
}

json Reponse(const json& message) {
    return {{"type", "texteCorrige"},
            {"onglet", message.at("onglet")},
            {"html", message.at("html")},
            {"texte", "Corrigé : " + message.at("texte").get<std::string>()}};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string manifeste = argv[1];
    // Opening the FIFO waits for the test to read it.
    std::ofstream recus(manifeste.substr(0, manifeste.rfind('/') + 1) + "messages-recus");
    recus << argv[2] << std::endl;
    std::string texte;
    while (LisMessage(texte)) {
        recus << texte << std::endl;
        const json message = json::parse(texte, nullptr, false);
        if (message.is_object() && message.value("type", std::string()) == "verifieTexte")
            EcrisMessage(Reponse(message).dump());
    }
    return 0;
}
