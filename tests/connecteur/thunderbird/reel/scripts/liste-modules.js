// Run by Marionette in Thunderbird's chrome: answers the ids of the extensions
// the add-on manager lists, enabled or not.
const [fin] = arguments;
const { AddonManager } = ChromeUtils.importESModule("resource://gre/modules/AddonManager.sys.mjs");

AddonManager.getAddonsByTypes(["extension"])
  .then((modules) => fin(modules.map((module) => module.id)), (erreur) => fin(String(erreur)));
