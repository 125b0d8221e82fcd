// Run by Marionette in Thunderbird's chrome: the user disables the add-on in the
// add-on manager; answers once it is disabled.
const [idModule, fin] = arguments;
const { AddonManager } = ChromeUtils.importESModule("resource://gre/modules/AddonManager.sys.mjs");

AddonManager.getAddonByID(idModule)
  .then((module) => module.disable())
  .then(() => fin(true), (erreur) => fin(String(erreur)));
