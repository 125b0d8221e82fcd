#pragma once
// A lock shared by every process of the machine, held through an open file
// (flock): the system drops it when its holder ends, however it ends, so a
// lock file left on disk by a killed process costs nothing. The lock file is
// never removed; its content means nothing.
//
// A folder can be locked as well, without writing anything in it.

#include <QString>
#include <functional>

class VerrouFichier {
public:
    enum Sorte { Fichier, Dossier };

    // How long a machine store waits for another process's write, and after how
    // long that wait is worth a line: an ordinary write is far shorter.
    static constexpr int kAttenteStockageMs = 10000;
    static constexpr int kAnnonceStockageMs = 1000;

    // Nothing is opened until Prends.
    explicit VerrouFichier(const QString& chemin, Sorte sorte = Fichier);
    ~VerrouFichier();
    VerrouFichier(const VerrouFichier&) = delete;
    VerrouFichier& operator=(const VerrouFichier&) = delete;

    // Takes the lock, waiting at most `attenteMs` while another process holds it.
    // `enAttente` runs once, when the wait has lasted `annonceMs`. False, with
    // Erreur() telling why, when the lock file cannot be opened or the wait ran out.
    bool Prends(int attenteMs, const std::function<void()>& enAttente = {}, int annonceMs = 0);
    void Rends();
    bool EstPris() const { return pris; }

    // Why the last Prends failed, in words for a message.
    const QString& Erreur() const { return erreur; }
    // The last Prends failed because another process kept the lock.
    bool EstTenuAilleurs() const { return tenuAilleurs; }

private:
    bool Ouvre();

    QString chemin;
    Sorte sorte;
    int descripteur = -1;
    bool pris = false;
    bool tenuAilleurs = false;
    QString erreur;
};
