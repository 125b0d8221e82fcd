// Runs the connector's background script against a small imitation of the mail
// client's API and checks what goes to the agent and what comes back into the
// compose window. Prints "ok", or the first difference and exits with 1.
//   node essai-arriere-plan.js <background.js>
"use strict";
const assert = require("assert");
const fs = require("fs");
const vm = require("vm");

const hotes = [];
const envoyes = [];
const remis = {};
const erreurs = [];
let surClic = null;

function NouveauPort() {
  const port = {
    postMessage(message) {
      if (port.ferme) throw new Error("port fermé");
      envoyes.push(JSON.stringify(message));
    },
    onMessage: { addListener(f) { port.recoit = f; } },
    onDisconnect: { addListener(f) { port.deconnecte = f; } },
  };
  return port;
}
const ports = [];

const messages = {
  1: { isPlainText: true, plainTextBody: "Bonjour a tous", body: "", subject: "Essai" },
  2: { isPlainText: false, plainTextBody: "", body: "<p>Salut</p>", subject: "" },
};

const browser = {
  runtime: {
    connectNative(nom) {
      hotes.push(nom);
      const port = NouveauPort();
      ports.push(port);
      return port;
    },
  },
  composeAction: { onClicked: { addListener(f) { surClic = f; } } },
  compose: {
    async getComposeDetails(onglet) { return messages[onglet]; },
    async setComposeDetails(onglet, details) {
      if (!(onglet in messages)) throw new Error("onglet fermé");
      remis[onglet] = JSON.stringify(details);
    },
  },
};

const attente = () => new Promise((fini) => setImmediate(fini));

(async () => {
  vm.runInNewContext(fs.readFileSync(process.argv[2], "utf8"), {
    browser,
    console: { error: (...morceaux) => erreurs.push(morceaux.join(" ")) },
  });
  assert.strictEqual(typeof surClic, "function", "le bouton de rédaction n’a pas d’écouteur");
  assert.deepStrictEqual(hotes, [], "l’agent est contacté avant le premier clic");

  surClic({ id: 1 });
  await attente();
  surClic({ id: 2 });
  await attente();
  assert.deepStrictEqual(hotes, ["com.brevalto.vireline"]);
  assert.deepStrictEqual(envoyes, [
    JSON.stringify({ type: "verifieTexte", onglet: 1, html: false, sujet: "Essai", texte: "Bonjour a tous" }),
    JSON.stringify({ type: "verifieTexte", onglet: 2, html: true, sujet: "", texte: "<p>Salut</p>" }),
  ]);

  await ports[0].recoit({ type: "texteCorrige", onglet: 1, html: false, texte: "Bonjour à tous" });
  await ports[0].recoit({ type: "texteCorrige", onglet: 2, html: true, texte: "<p>Salut !</p>" });
  await ports[0].recoit({ type: "autreChose", onglet: 1, texte: "ignoré" });
  await ports[0].recoit({ type: "texteCorrige", onglet: 9, html: false, texte: "onglet fermé" });
  assert.deepStrictEqual(remis, {
    1: JSON.stringify({ plainTextBody: "Bonjour à tous" }),
    2: JSON.stringify({ body: "<p>Salut !</p>" }),
  });
  assert.strictEqual(erreurs.length, 1, "une remise dans un onglet fermé se signale");

  // The agent went away: the next click opens a new port.
  ports[0].ferme = true;
  ports[0].error = { message: "hôte absent" };
  ports[0].deconnecte(ports[0]);
  surClic({ id: 1 });
  await attente();
  assert.deepStrictEqual(hotes, ["com.brevalto.vireline", "com.brevalto.vireline"]);
  assert.strictEqual(envoyes.length, 3);
  console.log("ok");
})().catch((erreur) => {
  console.log(erreur.message);
  process.exit(1);
});
