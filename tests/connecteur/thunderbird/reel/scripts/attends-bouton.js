// Run by Marionette in Thunderbird's chrome: waits until a compose window has
// loaded and shows the add-on's button, the id given, then closes that window as
// the user would, and answers once it is gone. Thunderbird quitting with a
// compose window still setting itself up may never end. Waits on window and DOM
// events only; a window may be opening, or already open, when the script starts.
const [idBouton, fin] = arguments;
let fini = false;

function ferme(fenetre) {
  if (!fini) {
    fini = true;
    Services.ww.unregisterNotification(surFenetre);
    fenetre.addEventListener("unload", () => fin(true), { once: true });
    fenetre.close();
  }
}

function attendsBouton(fenetre) {
  const document = fenetre.document;
  if (document.getElementById(idBouton)) {
    ferme(fenetre);
    return;
  }
  const observateur = new fenetre.MutationObserver(() => {
    if (document.getElementById(idBouton)) {
      observateur.disconnect();
      ferme(fenetre);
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
