// What Windows reads of an executable's resources, for the stand-ins' readers to
// agree with: the file version through version.dll, whether it has icons and the
// images of its first icon group through shell32 and user32.
//   LecteurRessources <exe>...   one block of lines per file:
//     fichier <name>
//     version <a.b.c.d>            0.0.0.0 without a version resource
//     icones oui|non              whether ExtractIconExW counts icon groups
//     icone <w>x<h> <sum>          each image of the first group, with a sum of its pixels

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Large(const char* texte) {
    const int taille = MultiByteToWideChar(CP_UTF8, 0, texte, -1, nullptr, 0);
    std::wstring large(static_cast<std::size_t>(taille), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texte, -1, large.data(), taille);
    large.resize(static_cast<std::size_t>(taille - 1));
    return large;
}

void EcrisVersion(const std::wstring& fichier) {
    DWORD inutile = 0;
    unsigned long haute = 0, basse = 0;
    const DWORD taille = GetFileVersionInfoSizeW(fichier.c_str(), &inutile);
    std::vector<BYTE> donnees(taille);
    VS_FIXEDFILEINFO* fixe = nullptr;
    UINT longueur = 0;
    if (taille > 0 && GetFileVersionInfoW(fichier.c_str(), 0, taille, donnees.data()) &&
        VerQueryValueW(donnees.data(), L"\\", reinterpret_cast<void**>(&fixe), &longueur) &&
        longueur >= sizeof(VS_FIXEDFILEINFO)) {
        haute = fixe->dwFileVersionMS;
        basse = fixe->dwFileVersionLS;
    }
    std::printf("version %lu.%lu.%lu.%lu\n", haute >> 16, haute & 0xFFFF, basse >> 16, basse & 0xFFFF);
}

BOOL CALLBACK PremierGroupe(HMODULE, LPCWSTR, LPWSTR nom, LONG_PTR resultat) {
    auto* groupe = reinterpret_cast<std::wstring*>(resultat);
    *groupe = IS_INTRESOURCE(nom) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(nom)) : nom;
    return FALSE;
}

// Width and height of each image of the first icon group (0 stands for 256).
std::vector<int> TaillesPremierGroupe(const std::wstring& fichier) {
    std::vector<int> tailles;
    HMODULE module = LoadLibraryExW(fichier.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return tailles;
    std::wstring groupe;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), PremierGroupe, reinterpret_cast<LONG_PTR>(&groupe));
    HRSRC ressource = groupe.empty() ? nullptr : FindResourceW(module, groupe.c_str(), MAKEINTRESOURCEW(14));
    const auto* octets =
        ressource ? static_cast<const BYTE*>(LockResource(LoadResource(module, ressource))) : nullptr;
    if (octets != nullptr && SizeofResource(module, ressource) >= 6) {
        const unsigned nombre = octets[4] | (octets[5] << 8);
        for (unsigned i = 0; i < nombre && 6 + 14 * (i + 1) <= SizeofResource(module, ressource); ++i)
            tailles.push_back(octets[6 + 14 * i] == 0 ? 256 : octets[6 + 14 * i]);
    }
    FreeLibrary(module);
    return tailles;
}

// FNV-1a over the pixels, 32 bits each in B, G, R, A order, rows from the top.
unsigned long Somme(const std::vector<BYTE>& pixels) {
    unsigned long somme = 2166136261UL;
    for (BYTE octet : pixels)
        somme = ((somme ^ octet) * 16777619UL) & 0xFFFFFFFFUL;
    return somme;
}

void EcrisIcone(const std::wstring& fichier, int taille) {
    HICON icone = nullptr;
    UINT id = 0;
    if (PrivateExtractIconsW(fichier.c_str(), 0, taille, taille, &icone, &id, 1, 0) != 1 ||
        icone == nullptr) {
        std::printf("icone %dx%d absente\n", taille, taille);
        return;
    }
    ICONINFO info{};
    GetIconInfo(icone, &info);
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> pixels(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight * 4);
    HDC contexte = GetDC(nullptr);
    GetDIBits(contexte, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, contexte);
    std::printf("icone %ldx%ld %08lx\n", bitmap.bmWidth, bitmap.bmHeight, Somme(pixels));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icone);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring fichier = Large(argv[i]);
        const char* nom = argv[i];
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            if (*c == '\\' || *c == '/')
                nom = c + 1;
        }
        std::printf("fichier %s\n", nom);
        EcrisVersion(fichier);
        std::printf("icones %s\n",
                    ExtractIconExW(fichier.c_str(), -1, nullptr, nullptr, 0) > 0 ? "oui" : "non");
        for (int taille : TaillesPremierGroupe(fichier))
            EcrisIcone(fichier, taille);
    }
    return 0;
}
