#pragma once
// The registry scenarios built for Windows: the real Win32 API, texts in wchar_t.

#include <windows.h>

#define TEXTE(s) L##s
