// The agent's HTML pages as a real browser shows them: headless Chromium takes
// a screenshot of each, whose pixels tell that the text and the embedded image
// were drawn.
#include "AgentDeTest.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// The same size is asked of chromium and checked on the capture: 900 × 1100 is 990,000 pixels, so
// the white check at the end needs at least 495,000 of them.
const QSize kFenetre(900, 1100);

class TestsPagesNavigateur : public AgentDeTest {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        chromium = QStandardPaths::findExecutable("chromium");
        // Without chromium the test is skipped on a developer machine, but when the CI environment
        // variable is set the ASSERT below fails instead, so a CI run cannot pass without the
        // browser.
        if (chromium.isEmpty() && !qEnvironmentVariableIsSet("CI"))
            GTEST_SKIP() << "chromium est absent : « scripts/prepare navigateur » l’installe";
        ASSERT_FALSE(chromium.isEmpty()) << "chromium est absent, et la CI en a besoin";
        PrepareThunderbird();
    }

    // The screenshot of a page, in a profile of its own that nothing else sees.
    QImage Capture(const QString& page) const {
        // The temporary directory and everything chromium wrote into it are deleted when Capture
        // returns, which is why the PNG is loaded into a QImage before then.
        QTemporaryDir profil;
        const QString image = profil.filePath("capture.png");
        QProcess navigateur;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // HOME is pointed into the temporary profile, together with --user-data-dir, so chromium
        // keeps its caches and settings there and no capture sees another's state.
        environnement.insert("HOME", profil.path());
        navigateur.setProcessEnvironment(environnement);
        navigateur.start(
            chromium,
            {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--user-data-dir=" + profil.filePath("donnees"), "--screenshot=" + image,
             QString("--window-size=%1,%2").arg(kFenetre.width()).arg(kFenetre.height()), "file://" + page});
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; if chromium fails or times out, the PNG is missing, QImage is null, and the size
        // ASSERT in the test stops the case.
        EXPECT_TRUE(navigateur.waitForFinished(120000));
        EXPECT_EQ(navigateur.exitCode(), 0) << navigateur.readAllStandardError().toStdString();
        return QImage(image);
    }

    // How many pixels are close to the colour.
    static int Pixels(const QImage& image, const QColor& couleur) {
        int nombre = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Sum of the channel differences, below 60 counts as a match; the bool adds 1 or
                // 0. For example (0x30,0x30,0x30) is 14+14+14 = 42 from 0x222222 and counts, while
                // alpha is ignored.
                nombre += std::abs(c.red() - couleur.red()) + std::abs(c.green() - couleur.green()) +
                              std::abs(c.blue() - couleur.blue()) <
                          60;
            }
        }
        return nombre;
    }

    QString chromium;
};

TEST_F(TestsPagesNavigateur, LesPagesMontrentLeurTexteEtLeursImages) {
    EcrisRessource("ActivationConnecteurThunderbird_fr.md",
                   "**Activez le connecteur Brevalto dans Thunderbird.**\n\n1. Cliquez sur **Continuer**.\n\n"
                   "![Le connecteur à activer](activation-thunderbird_fr.png)\n");
    EcrisRessource("activation-thunderbird_fr.png", OctetsPng(200, 100, Qt::red));
    EcrisRessource("ConnecteurThunderbirdFr.md", "# Brevalto dans Thunderbird\n\nCliquez sur le bouton.\n\n"
                                                 "![Le bouton](bouton-thunderbird_fr.png)\n");
    EcrisRessource("bouton-thunderbird_fr.png", OctetsPng(200, 100, Qt::blue));
    const QString instructions = Racine() + "/instructions.html";
    const QString utilisation = Racine() + "/utilisation.html";
    // Exit code 1 is what this add gives in this setup; the HTML page must still be written, since
    // it is captured below.
    ASSERT_EQ(Agent({"add", "thunderbird", "--html", instructions}).code, 1);
    ASSERT_EQ(Agent({"usage", "thunderbird", "--html", utilisation}).code, 0);

    struct Cas {
        QString page;
        QColor image;
    };
    for (const Cas& c : {Cas{instructions, Qt::red}, Cas{utilisation, Qt::blue}}) {
        const QImage capture = Capture(c.page);
        // A wrong size also catches a failed capture, whose QImage is null.
        ASSERT_EQ(capture.size(), kFenetre) << c.page.toStdString();
        // The whole image, 200 × 100, drawn at its size.
        EXPECT_GE(Pixels(capture, c.image), 19000) << c.page.toStdString();
        // And text, dark on the light page.
        EXPECT_GE(Pixels(capture, QColor(0x22, 0x22, 0x22)) + Pixels(capture, QColor(0x17, 0x32, 0x4d)), 500)
            << c.page.toStdString();
        // At least half the window is near white, so the page has its light background and is not
        // a blank or error screen.
        EXPECT_GE(Pixels(capture, Qt::white), kFenetre.width() * kFenetre.height() / 2);
    }
}

} // namespace
