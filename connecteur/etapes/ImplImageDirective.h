/*
 * Keeps its own copy of the image and name it is built with; the indicator starts false and
 * nothing here sets it.
 */
#pragma once

#include "ImageDirective.h"

class ImplImageDirective : public ImageDirective {
public:
    ImplImageDirective(const ImageCommune& image_, const UniChaine& nom_) : image(image_), nom(nom_) {}

    UniChaine DonneNom() override { return nom; }
    bool DonneIndicateur() override { return indicateur; }
    ImageCommune& DonneImage() override { return image; }

    ImageCommune image;
    UniChaine nom;
    bool indicateur = false;
};
