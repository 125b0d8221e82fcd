// The usage page: the Markdown texts of the usage entries, their images embedded
// and a table of contents made of their first headings.

#include "ImplIntegrationLogiciel.h"

#include "ImageCommune.h"
#include "LiensImages.h"
#include "RessourcesModuleBrevalto.h"
#include "Traductions.h"

namespace {

// The first heading of a text: from its first "#" to the next line feed (or the
// end of the text), without the leading characters that are not alphanumeric.
UniChaine PremierTitre(UniChaine texte) {
    texte.Remplace(UniCaractere('\r'), UniCaractere('\n'));
    long diese = -1;
    if (!texte.Contient(UniCaractere('#'), diese))
        return UniChaine();
    long fin = -1;
    if (!texte.Contient(UniCaractere('\n'), fin, diese))
        fin = texte.Longueur();
    long debut = diese;
    while (debut < fin && !UniCaractere::EstAlphaNumerique(texte[debut]))
        ++debut;
    return texte.SousChaine(debut, fin - debut);
}

UniChaine AncreDuTitre(UniChaine titre) {
    titre.Minusculise();
    UniChaine ancre;
    for (long i = 0; i < titre.Longueur(); ++i) {
        if (UniCaractere::EstLettreSansAccentOuChiffre(titre[i]))
            ancre += UniChaine(titre[i]);
    }
    return ancre;
}

// Each image link whose target a resource can serve becomes the image's data URL.
void IntegreImages(UniChaine& texte, bool specifique) {
    ParcoursLiensImages(texte, true, [&](const UniChaine& nom) {
        ImageCommune image;
        if (RessourcesModuleBrevalto::DonneRessourceImage(nom, specifique, image))
            texte.Remplace(nom, UniChaine(image.DonneRepresentationSerialisee()));
    });
}

} // namespace

UniChaine ImplIntegrationLogiciel::TexteDesInfosUtilisation(const InfosUtilisationIntegration& infos) {
    const UniChaine& nom = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais
                               ? infos.nomRessourceFrancais
                               : infos.nomRessourceAnglais;
    UniChaine texte;
    if (nom.EstVide() ||
        !RessourcesModuleBrevalto::DonneRessourceTexte(nom, infos.ressourceSpecifique, texte))
        return UniChaine();
    return texte;
}

bool ImplIntegrationLogiciel::PossedeInfosUtilisation() {
    UniChaine tout;
    for (const std::shared_ptr<InfosUtilisationIntegration>& infos : infosUtilisation)
        tout += TexteDesInfosUtilisation(*infos);
    return !tout.EstVide();
}

ContenuInfosUtilisation ImplIntegrationLogiciel::DonneInfosUtilisation() {
    if (!texteInfosUtilisation.EstVide() && !sommaireInfosUtilisation.empty())
        return ContenuInfosUtilisation{texteInfosUtilisation, sommaireInfosUtilisation};
    texteInfosUtilisation.Vide();
    sommaireInfosUtilisation.clear();
    for (const std::shared_ptr<InfosUtilisationIntegration>& infos : infosUtilisation) {
        UniChaine texte = TexteDesInfosUtilisation(*infos);
        if (texte.EstVide())
            continue;
        const UniChaine titre = PremierTitre(texte);
        if (!titre.EstVide())
            sommaireInfosUtilisation.emplace_back(titre.PreteCString(), AncreDuTitre(titre).PreteCString());
        IntegreImages(texte, infos->ressourceSpecifique);
        texteInfosUtilisation += texte + "  \n";
    }
    return ContenuInfosUtilisation{texteInfosUtilisation, sommaireInfosUtilisation};
}
