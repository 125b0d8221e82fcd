#pragma once
// What the connector draws from a file, kept while the file's fingerprint (size,
// write and change times, file index) stays the same: a file left alone is read
// once per command, a file rewritten or replaced in the meantime is read again.

#include "RoutinesFichier.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

template <typename Contenu> class CacheParEmpreinte {
public:
    using Lecture = std::function<std::shared_ptr<const Contenu>(const UniChemin&)>;

    explicit CacheParEmpreinte(Lecture lecture_) : lecture(std::move(lecture_)) {}

    std::shared_ptr<const Contenu> Donne(const UniChemin& fichier) {
        RoutinesFichier::EmpreinteFichier avant;
        if (!RoutinesFichier::DonneEmpreinte(fichier, avant))
            return lecture(fichier);
        const QString cle = fichier.DonneQString();
        {
            std::lock_guard<std::mutex> garde(verrou);
            const auto trouvee = entrees.find(cle);
            if (trouvee != entrees.end() && trouvee->second.empreinte == avant)
                return trouvee->second.contenu;
        }
        std::shared_ptr<const Contenu> contenu = lecture(fichier);
        // A file written within the clock's last tick, or changed while it was
        // read, is read again next time.
        RoutinesFichier::EmpreinteFichier apres;
        if (avant.sure && RoutinesFichier::DonneEmpreinte(fichier, apres) && apres == avant) {
            std::lock_guard<std::mutex> garde(verrou);
            entrees[cle] = Entree{avant, contenu};
        }
        return contenu;
    }

private:
    struct Entree {
        RoutinesFichier::EmpreinteFichier empreinte;
        std::shared_ptr<const Contenu> contenu;
    };

    Lecture lecture;
    std::mutex verrou;
    std::map<QString, Entree> entrees;
};
