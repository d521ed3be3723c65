// The page around game.js: the loading bar while the content downloads, and
// a message if the game cannot start. Module is emscripten's hook object.
"use strict";
var Module = {
  canvas: document.getElementById("game"),
  setStatus: function (text) {
    // emscripten reports "Downloading data... (done/total)".
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m) document.getElementById("bar-fill").style.width = (100 * m[1] / m[2]) + "%";
  },
  onFirstFrame: function () {
    document.getElementById("loading").style.display = "none";
    window.minihaulFirstFrameMs = performance.now();
  },
  onFailure: function (message) {
    document.getElementById("loading-text").textContent = "The game could not start: " + message;
    window.minihaulFailure = message;
  },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
};
window.addEventListener("error", function (e) { Module.onFailure(String(e.message)); });
