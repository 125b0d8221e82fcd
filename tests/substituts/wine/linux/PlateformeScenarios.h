#pragma once
// The registry scenarios built for Linux: the stand-in's Win32 subset, texts in char16_t.

#include "RegistreWin32.h"

#define TEXTE(s) u##s
