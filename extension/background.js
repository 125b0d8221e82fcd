// Brevalto connector: the compose button hands the message being written to the
// Vireline agent, which checks it with Brevalto and sends back the corrected text.
//
// To the agent: {"type": "verifieTexte", "onglet": <tab id>, "html": <bool>,
//                "sujet": <subject>, "texte": <body>}
// From the agent: {"type": "texteCorrige", "onglet": <tab id>, "html": <bool>, "texte": <body>}
"use strict";

const HOTE_NATIF = "com.brevalto.vireline";

let port = null;

// One port while the client runs; the agent may go away, so it is opened again when needed.
function portAgent() {
  if (port === null) {
    port = browser.runtime.connectNative(HOTE_NATIF);
    port.onMessage.addListener(recoisReponse);
    port.onDisconnect.addListener((ferme) => {
      if (ferme.error) {
        console.error("Brevalto : l’agent Vireline ne répond pas :", ferme.error.message);
      }
      if (port === ferme) {
        port = null;
      }
    });
  }
  return port;
}

async function recoisReponse(reponse) {
  if (!reponse || reponse.type !== "texteCorrige" || typeof reponse.onglet !== "number" ||
      typeof reponse.texte !== "string") {
    return;
  }
  const details = reponse.html ? { body: reponse.texte } : { plainTextBody: reponse.texte };
  try {
    await browser.compose.setComposeDetails(reponse.onglet, details);
  } catch (erreur) {
    // The compose window may have been closed while the agent was working.
    console.error("Brevalto : le texte corrigé n’a pas pu être remis :", erreur.message);
  }
}

async function verifieMessage(onglet) {
  const details = await browser.compose.getComposeDetails(onglet.id);
  const html = !details.isPlainText;
  portAgent().postMessage({
    type: "verifieTexte",
    onglet: onglet.id,
    html,
    sujet: details.subject || "",
    texte: (html ? details.body : details.plainTextBody) || "",
  });
}

browser.composeAction.onClicked.addListener((onglet) => {
  verifieMessage(onglet).catch((erreur) => {
    console.error("Brevalto : le message n’a pas pu être envoyé à l’agent :", erreur.message);
    port = null;
  });
});
