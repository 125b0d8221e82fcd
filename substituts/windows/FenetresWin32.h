#pragma once
// The window functions of Win32 that the module calls, on the machine's desktop (Bureau).

#include "TypesWin32.h"

extern "C" {

// The first top-level window in z-order whose class is `classe`, compared ignoring
// case as Windows does; any class when `classe` is null. The title is not looked
// at. nullptr when no window matches or the desktop cannot be read.
HWND FindWindowW(LPCWSTR classe, LPCWSTR titre);
// The same search among the top-level windows that follow `apres` in z-order
// (from the first when null), as FindWindowExW with no parent; `parent` must be
// null, as the desktop has no child windows.
HWND FindWindowExW(HWND parent, HWND apres, LPCWSTR classe, LPCWSTR titre);
}
