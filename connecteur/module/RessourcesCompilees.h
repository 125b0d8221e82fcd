#pragma once
// The compiled-in resource set (the three catalogues), registered with Qt.

void EnregistreRessourcesCompilees();
void DesenregistreRessourcesCompilees();
bool RessourcesCompileesEnregistrees();
