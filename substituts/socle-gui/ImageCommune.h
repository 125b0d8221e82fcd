#pragma once
// An image shared between the module and the agent (icons, directive images).

#include <QPixmap>
#include <string>

class ImageCommune {
public:
    ImageCommune() = default;

    void Prends(const QPixmap& image) { pixmap = image; }
    const QPixmap& DonnePixmap() const { return pixmap; }
    bool EstVide() const { return pixmap.isNull(); }

    // The image as a PNG data URL ("data:image/png;base64,..."), which can stand in
    // a Markdown text in place of the image's file name; empty for an empty image.
    std::string DonneRepresentationSerialisee() const;

private:
    QPixmap pixmap;
};
