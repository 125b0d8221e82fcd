// Run by Marionette in Thunderbird's chrome: the user enables the add-on in the
// add-on manager; answers once it is enabled.
const [idModule, fin] = arguments;
const { AddonManager } = ChromeUtils.importESModule("resource://gre/modules/AddonManager.sys.mjs");

AddonManager.getAddonByID(idModule)
  .then((module) => module.enable())
  .then(() => fin(true), (erreur) => fin(String(erreur)));
