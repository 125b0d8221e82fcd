/*
 * Implements UniChaine as a thin wrapper over QString: narrow input is decoded as UTF-8 or through
 * a Windows-1252 codec, and every search, replacement and slice works in UTF-16 units. Index and
 * range arguments are clamped or rejected before they reach QString, so out-of-range positions
 * give an empty text, a zero character or an unchanged string. UniChaineJetonise splits through
 * QString::split and then filters the pieces by its two flags.
 */
#include "UniChaine.h"

#include <QTextCodec>
#include <ostream>

const UniChaine kUniChaineNulle;

namespace {

// Looked up once, on the first call; when Qt has no such codec it stays null, and both Decode and
// PreteCString then fall back to UTF-8.
QTextCodec* CodecSysteme() {
    static QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}

QString Decode(const char* texte, int taille, UniChaine::Codage codage) {
    if (codage == UniChaine::Systeme && CodecSysteme() != nullptr)
        return CodecSysteme()->toUnicode(texte, taille);
    return QString::fromUtf8(texte, taille);
}

// Only the MalgrayCasse bit (4) is read; any other bit in `options` is ignored.
Qt::CaseSensitivity Casse(unsigned options) {
    return (options & UniChaine::MalgrayCasse) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

} // namespace

// A null pointer gives an empty text instead of reaching strlen.
UniChaine::UniChaine(const char* texte, Codage codage)
    : q(texte == nullptr ? QString() : Decode(texte, static_cast<int>(strlen(texte)), codage)) {}

UniChaine::UniChaine(const std::string& texte, Codage codage)
    : q(Decode(texte.data(), static_cast<int>(texte.size()), codage)) {}

UniChaine::UniChaine(const wchar_t* texte)
    : q(texte == nullptr ? QString() : QString::fromWCharArray(texte)) {}

UniChaine::UniChaine(const char16_t* texte) : q(texte == nullptr ? QString() : QString::fromUtf16(texte)) {}

UniChaine::UniChaine(const char16_t* texte, size_t unites)
    : q(QString::fromUtf16(texte, static_cast<int>(unites))) {}

UniChaine::UniChaine(const std::u16string& texte) : q(QString::fromStdU16String(texte)) {}

UniChaine::UniChaine(UniCaractere c) : q(QChar(c.Unite())) {}

bool UniChaine::Egal(const UniChaine& autre, unsigned options) const {
    return q.compare(autre.q, Casse(options)) == 0;
}

UniChaine& UniChaine::operator+=(const UniChaine& autre) {
    q += autre.q;
    return *this;
}

UniChaine operator+(const char* gauche, const UniChaine& droite) {
    return UniChaine(gauche) + droite;
}

// On "abc", index 3 and index -1 both read as UniCaractere(), unit 0, the same value as a real NUL
// unit inside the text.
UniCaractere UniChaine::operator[](long index) const {
    if (index < 0 || index >= q.size())
        return UniCaractere();
    return UniCaractere(q[static_cast<int>(index)]);
}

void UniChaine::MetsCarAIndex(long index, UniCaractere c) {
    if (index >= 0 && index < q.size())
        q[static_cast<int>(index)] = QChar(c.Unite());
}

// A negative start moves to 0, a start at or past the end gives an empty text, and a negative
// count becomes -1, which QString::mid reads as "to the end"; SousChaine(2, 10) on "abcd" gives
// "cd".
UniChaine UniChaine::SousChaine(long debut, long nombre) const {
    if (debut < 0)
        debut = 0;
    if (debut >= q.size())
        return UniChaine();
    return UniChaine(q.mid(static_cast<int>(debut), nombre < 0 ? -1 : static_cast<int>(nombre)));
}

// `position` is set to -1 first so it is defined even when the start is rejected; a start equal to
// the length is accepted, where only an empty `quoi` can match.
bool UniChaine::Contient(const UniChaine& quoi, long& position, long debut, unsigned options) const {
    position = -1;
    if (debut < 0 || debut > q.size())
        return false;
    position = q.indexOf(quoi.q, static_cast<int>(debut), Casse(options));
    return position >= 0;
}

bool UniChaine::Contient(const UniChaine& quoi, unsigned options) const {
    long position = -1;
    return Contient(quoi, position, 0, options);
}

bool UniChaine::Contient(UniCaractere c, long& position, long debut, unsigned options) const {
    return Contient(UniChaine(c), position, debut, options);
}

// An empty `ancien` is refused up front, since it would match between every unit; the count is
// taken before replacing because QString::replace does not report one.
long UniChaine::Remplace(const UniChaine& ancien, const UniChaine& nouveau) {
    if (ancien.q.isEmpty())
        return 0;
    const long nombre = q.count(ancien.q);
    q.replace(ancien.q, nouveau.q);
    return nombre;
}

// The count is clipped to what lies after `debut`: on "abcdef", Remplace(4, 10, "X") replaces "ef"
// and gives "abcdX".
void UniChaine::Remplace(long debut, long nombre, const UniChaine& nouveau) {
    if (debut < 0 || debut > q.size() || nombre < 0)
        return;
    q.replace(static_cast<int>(debut), static_cast<int>(std::min<long>(nombre, q.size() - debut)), nouveau.q);
}

long UniChaine::Remplace(UniCaractere ancien, UniCaractere nouveau) {
    const long nombre = q.count(QChar(ancien.Unite()));
    q.replace(QChar(ancien.Unite()), QChar(nouveau.Unite()));
    return nombre;
}

bool UniChaine::TerminePar(const UniChaine& fin, unsigned options) const {
    return q.endsWith(fin.q, Casse(options));
}

// A count larger than the text empties it; zero or a negative count leaves it unchanged.
void UniChaine::EnleveFin(long nombre) {
    if (nombre > 0)
        q.chop(static_cast<int>(std::min<long>(nombre, q.size())));
}

UniChaine& UniChaine::Minusculise() {
    q = q.toLower();
    return *this;
}

UniChaine& UniChaine::Majusculise() {
    q = q.toUpper();
    return *this;
}

// A base outside 2 to 36, the range QString::number accepts, falls back to 10.
UniChaine UniChaine::DepuisNombre(long long nombre, int base) {
    return UniChaine(QString::number(nombre, (base >= 2 && base <= 36) ? base : 10));
}

// The system form goes through the Windows-1252 codec when Qt has it; otherwise the bytes are
// UTF-8, the same as the default.
std::string UniChaine::PreteCString(Codage codage) const {
    if (codage == Systeme && CodecSysteme() != nullptr)
        return CodecSysteme()->fromUnicode(q).toStdString();
    return q.toStdString();
}

// The UTF-8 bytes are written with an explicit length, so a NUL unit inside the text is written
// too.
std::ostream& operator<<(std::ostream& flux, const UniChaine& texte) {
    const QByteArray utf8 = texte.DonneQString().toUtf8();
    return flux.write(utf8.constData(), utf8.size());
}

// Trimming happens before the empty test: "a,,b " split on ',' gives "a", "", "b " by default,
// "a", "b " without garderVides, and "a", "", "b" with enleverEspaces; a piece of spaces only is
// dropped when garderVides is false and enleverEspaces is true.
UniChaineJetonise::UniChaineJetonise(const UniChaine& texte, UniCaractere separateur, bool garderVides,
                                     bool enleverEspaces) {
    const QStringList morceaux = texte.DonneQString().split(QChar(separateur.Unite()));
    for (const QString& morceau : morceaux) {
        const QString piece = enleverEspaces ? morceau.trimmed() : morceau;
        if (garderVides || !piece.isEmpty())
            emplace_back(piece);
    }
}
