// Run by Marionette in Thunderbird's chrome: the user clicks "Write" in the main
// window, once it has loaded; answers when the command is given, before the
// compose window opens.
const [fin] = arguments;

function ecris(fenetre) {
  fenetre.goDoCommand("cmd_newMessage");
  fin(true);
}

const principale = Services.wm.getMostRecentWindow("mail:3pane");
if (!principale) {
  fin("aucune fenêtre principale");
} else if (principale.document.readyState === "complete") {
  ecris(principale);
} else {
  principale.addEventListener("load", () => ecris(principale), { once: true });
}
