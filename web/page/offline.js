// Starts game.js once its files are at hand. A later visit has them in the
// service worker's cache (sw.js) and starts at once, network or not (and
// asks for a newer sw.js, which the next start then uses); on the
// first one the worker fetches them, the loading bar showing how far, and
// the game then loads them from it: they come down once. Where there is no
// service worker (a file:// page, an old browser), the game loads as it is.
"use strict";
(function () {
  var started = false;
  function start() {
    if (started) return;
    started = true;
    var script = document.createElement("script");
    script.src = "game.js";
    document.body.appendChild(script);
  }
  var workers = navigator.serviceWorker;
  if (!workers || location.protocol === "file:") return start();
  workers.addEventListener("message", function (e) {
    var p = e.data && e.data.minihaulInstall;
    if (p && !started) document.getElementById("bar-fill").style.width = (100 * p.loaded / p.total) + "%";
  });
  workers.register("sw.js").then(function (registration) {
    if (workers.controller) {
      start();
      // A new build, if there is one, installs beside this one for the next start.
      if (navigator.onLine) registration.update().catch(function () {});
      return;
    }
    workers.addEventListener("controllerchange", start);
    // A worker that fails to install (storage refused, a file missing) leaves the game to the network.
    var installing = registration.installing || registration.waiting;
    if (!installing) return start();
    installing.addEventListener("statechange", function () {
      if (installing.state === "redundant") {
        console.warn("minihaul: offline play is off: the service worker did not install");
        start();
      }
    });
  }, function (error) {
    console.warn("minihaul: offline play is off: " + error.message);
    start();
  });
})();
