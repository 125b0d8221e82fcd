#pragma once
// An image of a directive, as the agent reads it.

#include "ImageCommune.h"
#include "PartageAgent.h"
#include "UniChaine.h"

class PARTAGE_AGENT ImageDirective {
public:
    virtual ~ImageDirective() = default;
    // The file name as written in the directive's text.
    virtual UniChaine DonneNom() = 0;
    virtual bool DonneIndicateur() = 0;
    virtual ImageCommune& DonneImage() = 0;
};
