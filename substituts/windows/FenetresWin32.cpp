/*
 * Answers FindWindow searches from Bureau::Fenetres, which is read afresh at each call and walked
 * in z-order.
 */
#include "FenetresWin32.h"

#include "Bureau.h"

HWND FindWindowW(LPCWSTR classe, LPCWSTR titre) {
    return FindWindowExW(nullptr, nullptr, classe, titre);
}

HWND FindWindowExW(HWND parent, HWND apres, LPCWSTR classe, LPCWSTR /*titre*/) {
    if (parent != nullptr)
        return nullptr;
    const QString cherchee = classe ? QString::fromUtf16(classe) : QString();
    // When `apres` is not open on the desktop, no window is ever passed and the answer is nullptr.
    bool passee = apres == nullptr;
    for (const Bureau::Fenetre& fenetre : Bureau::Fenetres()) {
        if (!passee) {
            passee = fenetre.poignee == apres;
            continue;
        }
        if (!classe || fenetre.classe.compare(cherchee, Qt::CaseInsensitive) == 0)
            return fenetre.poignee;
    }
    return nullptr;
}
