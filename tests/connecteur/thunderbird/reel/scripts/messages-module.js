// Run by Marionette in Thunderbird's chrome: once the add-on's background script
// has started, answers its state, the address of its files and every console
// message about it so far: the add-on manager's warnings and errors, and errors
// of its scripts that have reached this process.
const [idModule, fin] = arguments;

function messages(adresseModule) {
  const nomJournal = `addons.webextension.${idModule}`;
  return Services.console.getMessageArray()
    .filter((message) => {
      if (message instanceof Ci.nsIScriptError) {
        return (adresseModule !== null && message.sourceName.startsWith(adresseModule)) ||
          message.errorMessage.includes(idModule);
      }
      return message.message.includes(nomJournal) || message.message.includes(`'${idModule}'`);
    })
    .map((message) => message instanceof Ci.nsIScriptError
      ? `${message.errorMessage} (${message.sourceName})`
      : message.message.replace(/^\d+\t/, ""));
}

const politique = WebExtensionPolicy.getByID(idModule);
if (!politique || !politique.extension) {
  fin({ arrierePlan: "non démarré", adresse: "", messages: messages(null) });
} else {
  const module = politique.extension;
  const adresse = politique.getURL("");
  module.promiseBackgroundStarted()
    .catch(() => {})
    .then(() => fin({
      arrierePlan: module.backgroundState,
      adresse,
      messages: messages(adresse),
    }));
}
