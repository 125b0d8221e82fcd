// Draws the pictures of the demo machine: the clients' icons (thunderbird.ico,
// postbox.ico) and the pictures of the help pages, in French and English
// (<name>_fr.png, <name>_en.png), as simple sketches of the windows the user meets.
//   dessins-demo <output folder> <connector icon, 32 px PNG>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <iostream>
#include <map>

// Qt's offscreen platform keeps its screen objects until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // The pattern matches any leak whose stack passes through that plugin library, when
    // LeakSanitizer is linked in.
    return "leak:libqoffscreen.so\n";
}

namespace {

// Palette shared by all drawings: ink for text, grey for secondary text, a light background,
// borders, red for what the user must notice, and blue for enabled controls and main buttons.
const QColor kEncre(0x22, 0x2b, 0x36);
const QColor kGris(0x6b, 0x72, 0x80);
const QColor kFond(0xf4, 0xf5, 0xf7);
const QColor kBordure(0xc8, 0xcc, 0xd2);
const QColor kAccent(0xd9, 0x30, 0x25);
const QColor kBleu(0x1a, 0x73, 0xe8);

// The texts of the pictures, by language.
using Textes = std::map<QString, QString>;

// Both tables must hold the same keys: Dessin::operator[] uses map::at, which throws
// std::out_of_range for a missing one. Each table is built on its first call.
const Textes& TextesFr() {
    static const Textes textes = {
        {"gestionnaire", "Modules complémentaires et thèmes"},
        {"extensions", "Extensions"},
        {"themes", "Thèmes"},
        {"nom", "Connecteur Brevalto"},
        {"description", "Vérifie vos messages avec Brevalto avant leur envoi."},
        {"desactive", "(désactivé)"},
        {"activer", "Activer"},
        {"options", "Options"},
        {"modules", "Modules complémentaires"},
        {"redaction", "Rédaction : (pas de sujet)"},
        {"envoyer", "Envoyer"},
        {"orthographe", "Orthographe"},
        {"joindre", "Joindre"},
        {"securite", "Sécurité"},
        {"enregistrer", "Enregistrer"},
        {"de", "De :"},
        {"pour", "Pour :"},
        {"sujet", "Sujet :"},
        {"personnaliser", "Personnaliser la barre d’outils"},
        {"glisser", "Glissez un élément sur la barre d’outils"},
        {"termine", "Terminé"},
        {"nouveau", "Nouveau message"},
        {"oubli", "Pièce jointe oubliée ?"},
        {"oubliTexte", "Votre message parle d’une pièce jointe,\nmais aucun fichier n’est joint."},
        {"joindreFichier", "Joindre un fichier"},
        {"envoyerQuandMeme", "Envoyer quand même"},
    };
    return textes;
}

// The connector's name is the same in English.
const Textes& TextesEn() {
    static const Textes textes = {
        {"gestionnaire", "Add-ons and Themes"},
        {"extensions", "Extensions"},
        {"themes", "Themes"},
        {"nom", "Connecteur Brevalto"},
        {"description", "Checks your messages with Brevalto before they are sent."},
        {"desactive", "(disabled)"},
        {"activer", "Enable"},
        {"options", "Options"},
        {"modules", "Add-ons"},
        {"redaction", "Write: (no subject)"},
        {"envoyer", "Send"},
        {"orthographe", "Spelling"},
        {"joindre", "Attach"},
        {"securite", "Security"},
        {"enregistrer", "Save"},
        {"de", "From:"},
        {"pour", "To:"},
        {"sujet", "Subject:"},
        {"personnaliser", "Customize Toolbar"},
        {"glisser", "Drag an item onto the toolbar"},
        {"termine", "Done"},
        {"nouveau", "New Message"},
        {"oubli", "Forgotten attachment?"},
        {"oubliTexte", "Your message mentions an attachment,\nbut no file is attached."},
        {"joindreFichier", "Attach a file"},
        {"envoyerQuandMeme", "Send anyway"},
    };
    return textes;
}

// What every drawing gets: its painter, its texts and the connector's icon.
struct Dessin {
    // Holds references only, so a Dessin must not outlive its painter, its table or the icon;
    // DessineImages makes one per picture on the stack.
    QPainter& p;
    const Textes& t;
    const QImage& icone;

    // An unknown key throws instead of drawing an empty text.
    QString operator[](const char* cle) const { return t.at(QString::fromLatin1(cle)); }

    // Fonts are sized in pixels so text keeps the same size whatever resolution the platform
    // reports; Qt falls back to another family when DejaVu Sans is missing.
    void Police(int pixels, bool gras = false) {
        QFont police(QStringLiteral("DejaVu Sans"));
        police.setPixelSize(pixels);
        police.setBold(gras);
        p.setFont(police);
    }

    // Font and pen are set on each call, so callers need not restore what other drawings left on
    // the painter.
    void Texte(const QRectF& zone, const QString& texte, int pixels, const QColor& couleur = kEncre,
               int alignement = Qt::AlignLeft | Qt::AlignVCenter, bool gras = false) {
        Police(pixels, gras);
        p.setPen(couleur);
        p.drawText(zone, alignement, texte);
    }

    // A window with its title bar; answers the area inside.
    QRectF Fenetre(const QRectF& cadre, const QString& titre) {
        p.setPen(QPen(kBordure, 1));
        p.setBrush(Qt::white);
        p.drawRect(cadre);
        // The title bar is 30 pixels tall; the title leaves 90 pixels on the right for the three
        // window buttons.
        const QRectF barre(cadre.left(), cadre.top(), cadre.width(), 30);
        p.setBrush(QColor(0xe3, 0xe6, 0xea));
        p.drawRect(barre);
        Texte(barre.adjusted(12, 0, -90, 0), titre, 13, kEncre, Qt::AlignLeft | Qt::AlignVCenter, true);
        // Minimise, maximise, close.
        p.setPen(QPen(kGris, 1.5));
        const qreal y = barre.center().y();
        // The three window buttons are 10 pixels wide and start 26 apart, the cross ending 16 from
        // the right edge: a frame from x 10 to 550 puts them at 472, 498 and 524.
        const qreal x = barre.right() - 78;
        p.drawLine(QPointF(x, y + 4), QPointF(x + 10, y + 4));
        p.drawRect(QRectF(x + 26, y - 5, 10, 10));
        p.drawLine(QPointF(x + 52, y - 5), QPointF(x + 62, y + 5));
        p.drawLine(QPointF(x + 52, y + 5), QPointF(x + 62, y - 5));
        // The inside starts past the 1-pixel border and the 30-pixel bar: a 540 by 270 frame at
        // (10, 10) leaves 538 by 238 at (11, 41).
        return cadre.adjusted(1, 31, -1, -1);
    }

    // The main button is filled blue with white text; the others are light grey with ink.
    void Bouton(const QRectF& zone, const QString& texte, bool principal = false) {
        p.setPen(QPen(principal ? kBleu : kBordure, 1));
        p.setBrush(principal ? kBleu : kFond);
        p.drawRoundedRect(zone, 4, 4);
        Texte(zone, texte, 12, principal ? Qt::white : kEncre, Qt::AlignCenter);
    }

    // A toolbar button: an icon over its label.
    void BoutonBarre(const QPointF& origine, const QString& texte, const QColor& couleur) {
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawRoundedRect(QRectF(origine.x() + 18, origine.y() + 6, 20, 20), 4, 4);
        Texte(QRectF(origine.x() - 6, origine.y() + 28, 68, 16), texte, 10, kEncre, Qt::AlignCenter);
    }

    // The 24-pixel icon and the 56-pixel label are both centred at origin.x() + 28, in line with
    // BoutonBarre buttons.
    void BoutonConnecteur(const QPointF& origine) {
        p.drawImage(QRectF(origine.x() + 16, origine.y() + 4, 24, 24), icone);
        Texte(QRectF(origine.x(), origine.y() + 28, 56, 16), QStringLiteral("Brevalto"), 10, kEncre,
              Qt::AlignCenter);
    }

    // A red ring around what the user must click.
    void Entoure(const QRectF& zone) {
        // The ring stands 5 pixels outside the area on every side.
        p.setPen(QPen(kAccent, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(zone.adjusted(-5, -5, 5, 5), 8, 8);
    }

    // The head is a triangle with its tip on `arrivee` and its base 14 pixels back along the line,
    // 6 pixels to each side; pointAt takes a fraction of the length, hence the divisions.
    void Fleche(const QPointF& depart, const QPointF& arrivee) {
        p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(depart, arrivee);
        const QLineF ligne(arrivee, depart);
        QPainterPath pointe;
        pointe.moveTo(arrivee);
        pointe.lineTo(ligne.pointAt(14 / ligne.length()) +
                      QPointF(-ligne.dy(), ligne.dx()) * (6 / ligne.length()));
        pointe.lineTo(ligne.pointAt(14 / ligne.length()) +
                      QPointF(ligne.dy(), -ligne.dx()) * (6 / ligne.length()));
        pointe.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawPath(pointe);
    }

    // The knob's diameter is the track height less 6, leaving a 3-pixel margin; it sits at the
    // right end when on, at the left when off. The 40 by 22 switch gets a 16-pixel knob.
    void Interrupteur(const QRectF& zone, bool actif) {
        p.setPen(Qt::NoPen);
        p.setBrush(actif ? kBleu : QColor(0xb0, 0xb5, 0xbd));
        p.drawRoundedRect(zone, zone.height() / 2, zone.height() / 2);
        const qreal d = zone.height() - 6;
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(actif ? zone.right() - d - 3 : zone.left() + 3, zone.top() + 3, d, d));
    }

    // The compose window's header fields under its toolbar.
    void EnTetesRedaction(const QRectF& zone) {
        // Three rows 28 pixels apart, each with a 70-pixel label and a field box starting 74
        // pixels in.
        const char* champs[] = {"de", "pour", "sujet"};
        for (int i = 0; i < 3; ++i) {
            const QRectF ligne(zone.left() + 12, zone.top() + 8 + i * 28, zone.width() - 24, 22);
            Texte(QRectF(ligne.left(), ligne.top(), 70, 22), (*this)[champs[i]], 12, kGris);
            p.setPen(QPen(kBordure, 1));
            p.setBrush(Qt::white);
            p.drawRect(ligne.adjusted(74, 0, 0, 0));
        }
    }
};

// Thunderbird's add-ons manager, the connector listed and disabled.
void ActivationThunderbird(Dessin& d) {
    // The 140-pixel left column is the category list, with Extensions highlighted as the selected
    // one.
    const QRectF dedans = d.Fenetre(QRectF(10, 10, 540, 270), d["gestionnaire"]);
    d.p.setPen(Qt::NoPen);
    d.p.setBrush(kFond);
    d.p.drawRect(QRectF(dedans.left(), dedans.top(), 140, dedans.height()));
    d.p.setBrush(QColor(0xdc, 0xe8, 0xfb));
    d.p.drawRect(QRectF(dedans.left(), dedans.top() + 16, 140, 30));
    d.Texte(QRectF(dedans.left() + 14, dedans.top() + 16, 120, 30), d["extensions"], 13, kBleu);
    d.Texte(QRectF(dedans.left() + 14, dedans.top() + 50, 120, 30), d["themes"], 13);

    const QRectF carte(dedans.left() + 160, dedans.top() + 24, 360, 78);
    d.p.setPen(QPen(kBordure, 1));
    d.p.setBrush(Qt::white);
    d.p.drawRoundedRect(carte, 6, 6);
    d.p.drawImage(QRectF(carte.left() + 14, carte.top() + 14, 32, 32), d.icone);
    d.Texte(QRectF(carte.left() + 58, carte.top() + 10, 220, 22), d["nom"], 14, kEncre,
            Qt::AlignLeft | Qt::AlignVCenter, true);
    d.Texte(QRectF(carte.left() + 58, carte.top() + 34, 220, 36), d["description"], 11, kGris,
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // The switch is drawn off; the arrow rises from below the card to just under the switch, with
    // the "Enable" label near its tail.
    const QRectF interrupteur(carte.right() - 56, carte.top() + 12, 40, 22);
    d.Interrupteur(interrupteur, false);
    d.Entoure(interrupteur);
    d.Fleche(QPointF(interrupteur.center().x() - 60, carte.bottom() + 70),
             QPointF(interrupteur.center().x() - 6, interrupteur.bottom() + 10));
    d.Texte(QRectF(carte.left() + 40, carte.bottom() + 62, 200, 24), d["activer"], 15, kAccent,
            Qt::AlignRight | Qt::AlignVCenter, true);
}

// Postbox's add-ons list, the connector disabled, its "Enable" button.
void ActivationPostbox(Dessin& d) {
    const QRectF dedans = d.Fenetre(QRectF(10, 10, 540, 250), d["modules"]);
    d.Texte(QRectF(dedans.left() + 16, dedans.top() + 10, 200, 26), d["extensions"], 14, kEncre,
            Qt::AlignLeft | Qt::AlignVCenter, true);
    const QRectF ligne(dedans.left() + 16, dedans.top() + 44, dedans.width() - 32, 84);
    d.p.setPen(QPen(kBordure, 1));
    d.p.setBrush(kFond);
    d.p.drawRect(ligne);
    d.p.drawImage(QRectF(ligne.left() + 12, ligne.top() + 12, 32, 32), d.icone);
    // Name, version and "(disabled)" share one grey bold line, as for a disabled entry.
    d.Texte(QRectF(ligne.left() + 56, ligne.top() + 8, 380, 22),
            d["nom"] + QStringLiteral(" 3.2.0 ") + d["desactive"], 13, kGris,
            Qt::AlignLeft | Qt::AlignVCenter, true);
    d.Texte(QRectF(ligne.left() + 56, ligne.top() + 30, 380, 18), d["description"], 11, kGris);
    // The Enable button sits 12 pixels from the row's right edge and 8 from its bottom, and the
    // Options button ends 8 pixels left of it.
    const QRectF activer(ligne.right() - 100, ligne.bottom() - 32, 88, 24);
    d.Bouton(QRectF(activer.left() - 96, activer.top(), 88, 24), d["options"]);
    d.Bouton(activer, d["activer"], true);
    d.Entoure(activer);
    d.Fleche(QPointF(activer.center().x() - 80, ligne.bottom() + 80),
             QPointF(activer.center().x() - 8, activer.bottom() + 10));
}

// The compose window of a client, its toolbar holding the connector's button.
void BoutonRedaction(Dessin& d, const QString& titre, const QColor& teinte) {
    const QRectF dedans = d.Fenetre(QRectF(10, 10, 540, 250), titre);
    d.p.setPen(Qt::NoPen);
    d.p.setBrush(kFond);
    d.p.drawRect(QRectF(dedans.left(), dedans.top(), dedans.width(), 52));
    // Five buttons at 70-pixel steps from 8 pixels in; the connector starts 16 past where a sixth
    // would, at 11 + 8 + 350 + 16 = 385 for an inside starting at x 11.
    const char* boutons[] = {"envoyer", "orthographe", "joindre", "securite", "enregistrer"};
    qreal x = dedans.left() + 8;
    for (const char* bouton : boutons) {
        d.BoutonBarre(QPointF(x, dedans.top() + 2), d[bouton], teinte);
        x += 70;
    }
    const QPointF connecteur(x + 16, dedans.top() + 2);
    d.BoutonConnecteur(connecteur);
    d.Entoure(QRectF(connecteur.x(), connecteur.y() + 2, 56, 44));
    // The header fields start 56 below the inside top, 4 under the 52-pixel toolbar.
    d.EnTetesRedaction(QRectF(dedans.left(), dedans.top() + 56, dedans.width(), 100));
    d.Fleche(QPointF(connecteur.x() + 120, dedans.top() + 120),
             QPointF(connecteur.x() + 64, connecteur.y() + 30));
}

void BoutonThunderbird(Dessin& d) {
    BoutonRedaction(d, d["redaction"], QColor(0x3a, 0x7b, 0xd5));
}

void BoutonPostbox(Dessin& d) {
    // Postbox's compose window is titled with the client name and "New Message", and its toolbar
    // icons are green.
    BoutonRedaction(d, QStringLiteral("Postbox — ") + d["nouveau"], QColor(0x2f, 0x9e, 0x6e));
}

// Thunderbird's toolbar customisation: the connector's button dragged onto the compose toolbar.
void PersonnaliserBarre(Dessin& d) {
    const QRectF dedans = d.Fenetre(QRectF(10, 10, 540, 300), d["redaction"]);
    d.p.setPen(Qt::NoPen);
    d.p.setBrush(kFond);
    d.p.drawRect(QRectF(dedans.left(), dedans.top(), dedans.width(), 52));
    // Security is left off the toolbar here, because it stands in the palette below, next to the
    // connector.
    const char* boutons[] = {"envoyer", "orthographe", "joindre", "enregistrer"};
    qreal x = dedans.left() + 8;
    for (const char* bouton : boutons) {
        d.BoutonBarre(QPointF(x, dedans.top() + 2), d[bouton], QColor(0x3a, 0x7b, 0xd5));
        x += 70;
    }
    // The dashed box marks where the dragged button lands, 8 pixels past the last button.
    const QRectF place(x + 8, dedans.top() + 6, 48, 40);
    d.p.setPen(QPen(kBleu, 2, Qt::DashLine));
    d.p.setBrush(Qt::NoBrush);
    d.p.drawRoundedRect(place, 4, 4);

    // The palette's button lies right under its place on the toolbar.
    const QRectF dialogue = d.Fenetre(QRectF(place.center().x() - 90, 120, 300, 190), d["personnaliser"]);
    d.Texte(QRectF(dialogue.left() + 14, dialogue.top() + 6, 280, 22), d["glisser"], 11, kGris);
    // 28 is half the connector button's 56-pixel width, so the palette button is centred under the
    // drop place and the arrow goes straight up.
    const QPointF connecteur(place.center().x() - 28, dialogue.top() + 46);
    d.BoutonConnecteur(connecteur);
    d.Entoure(QRectF(connecteur.x(), connecteur.y() + 2, 56, 44));
    // A greyed Security button stands 72 pixels to the right as another palette item.
    d.BoutonBarre(QPointF(connecteur.x() + 72, connecteur.y()), d["securite"], QColor(0xb0, 0xb5, 0xbd));
    d.Bouton(QRectF(dialogue.right() - 100, dialogue.bottom() - 36, 86, 26), d["termine"], true);
    d.Fleche(QPointF(connecteur.x() + 28, connecteur.y() - 8),
             QPointF(place.center().x(), place.bottom() + 8));
}

// The forgotten-attachment warning of Oubliex.
void Oubliex(Dessin& d) {
    // A warning triangle with a white "!" over it, then the title and the explanation to its
    // right.
    const QRectF dedans = d.Fenetre(QRectF(10, 10, 440, 200), QStringLiteral("Oubliex"));
    d.p.setPen(Qt::NoPen);
    d.p.setBrush(QColor(0xf5, 0xa6, 0x23));
    QPainterPath triangle;
    triangle.moveTo(dedans.left() + 40, dedans.top() + 22);
    triangle.lineTo(dedans.left() + 64, dedans.top() + 64);
    triangle.lineTo(dedans.left() + 16, dedans.top() + 64);
    triangle.closeSubpath();
    d.p.drawPath(triangle);
    d.Texte(QRectF(dedans.left() + 16, dedans.top() + 30, 48, 34), QStringLiteral("!"), 22, Qt::white,
            Qt::AlignCenter, true);
    d.Texte(QRectF(dedans.left() + 84, dedans.top() + 18, 330, 26), d["oubli"], 16, kEncre,
            Qt::AlignLeft | Qt::AlignVCenter, true);
    d.Texte(QRectF(dedans.left() + 84, dedans.top() + 50, 330, 50), d["oubliTexte"], 12, kGris,
            Qt::AlignLeft | Qt::AlignTop);
    // Two 150-pixel buttons 8 pixels apart, ending 14 from the right edge, the main one on the
    // left.
    d.Bouton(QRectF(dedans.right() - 322, dedans.bottom() - 44, 150, 28), d["joindreFichier"], true);
    d.Bouton(QRectF(dedans.right() - 164, dedans.bottom() - 44, 150, 28), d["envoyerQuandMeme"]);
}

// One picture: its file stem, its canvas size in pixels and the function that draws it.
struct Image {
    const char* nom;
    QSize taille;
    std::function<void(Dessin&)> dessine;
};

bool DessineImages(const QString& dossier, const QImage& icone) {
    const std::vector<Image> images = {
        {"activation-thunderbird", {560, 290}, ActivationThunderbird},
        {"activation-postbox", {560, 270}, ActivationPostbox},
        {"bouton-thunderbird", {560, 270}, BoutonThunderbird},
        {"bouton-postbox", {560, 270}, BoutonPostbox},
        {"personnaliser-barre", {560, 320}, PersonnaliserBarre},
        {"oubliex", {460, 220}, Oubliex},
    };
    // Each picture is drawn once per language, as in activation-thunderbird_fr.png and
    // activation-thunderbird_en.png: twelve files for six pictures.
    const std::vector<std::pair<QString, const Textes*>> langues = {{"fr", &TextesFr()}, {"en", &TextesEn()}};
    for (const Image& image : images) {
        for (const auto& [langue, textes] : langues) {
            // Each file gets a fresh white canvas, so no drawing carries over; the painter is
            // ended before the save so all painting is done on the image.
            QImage toile(image.taille, QImage::Format_ARGB32);
            toile.fill(Qt::white);
            QPainter peintre(&toile);
            peintre.setRenderHint(QPainter::Antialiasing);
            peintre.setRenderHint(QPainter::TextAntialiasing);
            Dessin dessin{peintre, *textes, icone};
            image.dessine(dessin);
            peintre.end();
            const QString fichier =
                QStringLiteral("%1/%2_%3.png").arg(dossier, QString::fromLatin1(image.nom), langue);
            // The first failed write stops the run; files already written stay in place.
            if (!toile.save(fichier, "PNG")) {
                std::cerr << "dessins-demo : écriture impossible : " << fichier.toStdString() << '\n';
                return false;
            }
        }
    }
    return true;
}

// A client's icon: an envelope on a disc of its colour.
QImage IconeClient(const QColor& couleur) {
    // A transparent 32 by 32 image so only the disc shows; the envelope flap is two lines meeting
    // at (16, 17).
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 10, 16, 12));
    p.setPen(QPen(couleur, 1.5));
    p.drawLine(QPointF(8, 10), QPointF(16, 17));
    p.drawLine(QPointF(24, 10), QPointF(16, 17));
    return image;
}

bool DessineIcones(const QString& dossier) {
    const std::vector<std::pair<QString, QColor>> clients = {{"thunderbird", QColor(0x1f, 0x6f, 0xd0)},
                                                             {"postbox", QColor(0x2f, 0x9e, 0x6e)}};
    for (const auto& [nom, couleur] : clients) {
        const QString fichier = dossier + QLatin1Char('/') + nom + QStringLiteral(".ico");
        // The .ico files are written through Qt's ICO image format, and the save fails when that
        // format is unavailable.
        if (!IconeClient(couleur).save(fichier, "ICO")) {
            std::cerr << "dessins-demo : écriture impossible : " << fichier.toStdString() << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before the application is created, so drawing with fonts works
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Exit code 2 means bad arguments or an unreadable icon, 1 a folder or file that cannot be
    // written.
    if (argc != 3) {
        std::cerr << "usage : dessins-demo <dossier> <icône du connecteur>\n";
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    // The icon is loaded at whatever size it has and scaled when drawn into 24- or 32-pixel boxes.
    const QImage icone(QString::fromLocal8Bit(argv[2]));
    if (icone.isNull()) {
        std::cerr << "dessins-demo : icône illisible : " << argv[2] << '\n';
        return 2;
    }
    // mkpath also succeeds when the folder already exists, and files with the same names are then
    // overwritten.
    if (!QDir().mkpath(dossier)) {
        std::cerr << "dessins-demo : dossier impossible à créer : " << argv[1] << '\n';
        return 1;
    }
    // The icons are drawn first; when they fail, the pictures are not drawn.
    return DessineIcones(dossier) && DessineImages(dossier, icone) ? 0 : 1;
}
