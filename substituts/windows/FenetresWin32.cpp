#include "FenetresWin32.h"

#include "Bureau.h"

HWND FindWindowW(LPCWSTR classe, LPCWSTR /*titre*/) {
    const QString cherchee = classe ? QString::fromUtf16(classe) : QString();
    for (const Bureau::Fenetre& fenetre : Bureau::Fenetres()) {
        if (!classe || fenetre.classe.compare(cherchee, Qt::CaseInsensitive) == 0)
            return fenetre.poignee;
    }
    return nullptr;
}
