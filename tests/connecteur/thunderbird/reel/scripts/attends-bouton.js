// Run by Marionette in Thunderbird's chrome: waits until a compose window has
// loaded and shows the add-on's button, the id given. With "ferme", closes that
// window as the user would, and answers once it is gone. With "clique", clicks
// the button, waits until the text of the message changes, then closes the window
// and answers the new text. Thunderbird quitting with a compose window still open
// may never end. Waits on window and DOM events only; a window may be opening, or
// already open, when the script starts.
const [idBouton, action, fin] = arguments;
let fini = false;

function ferme(fenetre, reponse) {
  fenetre.addEventListener("unload", () => fin(reponse), { once: true });
  fenetre.close();
}

function cliqueEtAttendsTexte(fenetre, bouton) {
  const editeur = fenetre.document.getElementById("messageEditor").contentDocument;
  const avant = editeur.body.textContent;
  const observateur = new fenetre.MutationObserver(() => {
    const texte = editeur.body.textContent;
    if (texte !== avant) {
      observateur.disconnect();
      ferme(fenetre, texte);
    }
  });
  observateur.observe(editeur, { childList: true, subtree: true, characterData: true });
  bouton.click();
}

// The button may show before the editor has loaded the message.
function quandEditeurPret(fenetre, suite) {
  if (fenetre.composeEditorReady) {
    suite();
  } else {
    fenetre.addEventListener("compose-editor-ready", suite, { once: true });
  }
}

function agis(fenetre) {
  if (!fini) {
    fini = true;
    Services.ww.unregisterNotification(surFenetre);
    if (action === "clique") {
      quandEditeurPret(fenetre, () => cliqueEtAttendsTexte(fenetre, fenetre.document.getElementById(idBouton)));
    } else {
      ferme(fenetre, true);
    }
  }
}

function attendsBouton(fenetre) {
  const document = fenetre.document;
  if (document.getElementById(idBouton)) {
    agis(fenetre);
    return;
  }
  const observateur = new fenetre.MutationObserver(() => {
    if (document.getElementById(idBouton)) {
      observateur.disconnect();
      agis(fenetre);
    }
  });
  observateur.observe(document, { childList: true, subtree: true });
}

function examine(fenetre) {
  const siRedaction = () => {
    if (fenetre.document.documentElement.getAttribute("windowtype") === "msgcompose") {
      attendsBouton(fenetre);
    }
  };
  // A window just opened still shows its first blank page, then loads its own.
  if (fenetre.document.readyState === "complete" && fenetre.location.href !== "about:blank") {
    siRedaction();
  } else {
    fenetre.addEventListener("load", siRedaction, { once: true });
  }
}

function surFenetre(fenetre, sujet) {
  if (sujet === "domwindowopened") {
    examine(fenetre);
  }
}

Services.ww.registerNotification(surFenetre);
for (const fenetre of Services.ww.getWindowEnumerator()) {
  examine(fenetre);
}
