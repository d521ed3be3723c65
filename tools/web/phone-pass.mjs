// The browser test's phone: a fresh browser profile (a first visit) with
// Chromium's device emulation at a phone's screen (412 x 915 CSS pixels at
// 2.625, portrait, touch), driven by touch events only. It holds the first
// visit's transfer to 3 MB, plays a level of the two truck games and of the
// car runner, checks the layout on every screen it passes (the layout check
// `minihaul layout` runs, and the canvas inside the screen), then reloads
// with the network off and finds the hub and every stored key as they were,
// with nothing asked of the server. Before that a new build goes up: its
// service worker must replace the old one and its cache, and the next start
// be the new build.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true,
                       screenOrientation: { type: "portraitPrimary", angle: 0 } };

// "KEY: A, then B" for the first stored key that is not the same, or "".
function changedKey(before, after) {
  for (const key of new Set([...Object.keys(before), ...Object.keys(after)]))
    if (before[key] !== after[key]) return `${key}: ${before[key]}, then ${after[key]}`;
  return "";
}

// Counts the mouse events the page sees: touches alone must drive the game.
const MOUSE_SPY = `window.minihaulMouseEvents = 0;
  for (const type of ["mousedown", "mouseup", "mousemove", "click", "wheel"])
    window.addEventListener(type, () => { ++window.minihaulMouseEvents; }, true);`;

// Chromium's own view: the manifest reads without errors and nothing keeps
// the page from being installed (icons, service worker, secure origin).
async function installable(t, cdp) {
  const manifest = await cdp.send("Page.getAppManifest");
  if (!manifest.url || manifest.errors.length)
    t.fail(`phone: the manifest ${manifest.url || "(none)"}: ${manifest.errors.map((e) => e.message).join("; ")}`);
  // A fresh browser context is an incognito one, which never installs: that is the test's, not the site's.
  const errors = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors.filter((e) => e.errorId !== "in-incognito");
  if (errors.length) t.fail("phone: not installable: " + errors.map((e) => e.errorId).join(", "));
}

// t: the browser test's helpers (Cdp, fail, until, sleep, state, probe, waitScene, toPage, touch, firstVisit).
export async function phonePass(t, devtoolsPort, url, server) {
  const version = await (await fetch(`http://127.0.0.1:${devtoolsPort}/json/version`)).json();
  const browser = new t.Cdp(version.webSocketDebuggerUrl);
  await browser.open();
  const { browserContextId } = await browser.send("Target.createBrowserContext");
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank", browserContextId });
  const cdp = new t.Cdp(`ws://127.0.0.1:${devtoolsPort}/devtools/page/${targetId}`, targetId);
  try {
    await cdp.open();
    for (const domain of ["Runtime", "Page", "Log", "Network"]) await cdp.send(`${domain}.enable`);
    await cdp.send("Emulation.setDeviceMetricsOverride", PHONE);
    await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await cdp.send("Page.addScriptToEvaluateOnNewDocument", { source: MOUSE_SPY });
    const phone = new Phone(t, cdp);

    const mark = server.mark();
    await cdp.send("Page.navigate", { url });
    const hub = await t.waitScene(cdp, "Hub", 90);
    const firstFrame = await cdp.eval("window.minihaulFirstFrameMs");
    await t.firstVisit(cdp, server, mark, "phone: ");
    if (hub.height <= hub.width) t.fail(`phone: the game is ${hub.width} x ${hub.height}, not portrait`);
    await installable(t, cdp);
    await phone.checkLayout("Hub");

    const played = [];
    for (const game of [1, 2]) played.push(await phone.truckLevel(game));
    played.push(await phone.runnerLevel());
    const mice = await cdp.eval("window.minihaulMouseEvents");
    if (mice) t.fail(`phone: touches only, yet the page saw ${mice} mouse events`);
    console.log(`browser-test: phone (${PHONE.width} x ${PHONE.height} at ${PHONE.deviceScaleFactor}, ` +
                `${hub.width} x ${hub.height} drawn, first frame ${firstFrame.toFixed(0)} ms after navigation): ` +
                `played by touch: ${played.join(", ")}`);
    await phone.newBuild(server);
    await phone.offlineReload(server);
    if (cdp.browserErrors.length) t.fail("phone: the page reported: " + cdp.browserErrors.join("; "));
  } catch (e) {
    console.error("browser-test: phone: the page's last messages:\n  " + (cdp.logs.slice(-15).join("\n  ") || "(none)"));
    throw e;
  } finally {
    await browser.send("Target.closeTarget", { targetId });
    await browser.send("Target.disposeBrowserContext", { browserContextId });
    browser.ws.close();
  }
}

class Phone {
  constructor(t, cdp) { this.t = t; this.cdp = cdp; }

  async state() { return this.t.state(this.cdp); }

  async where(path) {
    return (await this.t.probe(this.cdp, "mh_web_where", path)) ?? this.t.fail(`phone: ${path} is not on screen`);
  }

  async finger(type, points) { await this.t.touch(this.cdp, type, points); }

  async tap(path) {
    const s = await this.state();
    const w = s.widgets.find((w) => w.path === path) ?? this.t.fail(`phone: no ${path} on ${s.scene}`);
    const p = await this.t.toPage(this.cdp, [w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2]);
    await this.finger("touchStart", { 1: p });
    await this.finger("touchEnd", {});
  }

  async drag(from, to) {
    const a = await this.t.toPage(this.cdp, from), b = await this.t.toPage(this.cdp, to);
    await this.finger("touchStart", { 1: a });
    for (let i = 1; i <= 8; ++i) await this.finger("touchMove", { 1: [a[0] + (b[0] - a[0]) * i / 8, a[1] + (b[1] - a[1]) * i / 8] });
    await this.finger("touchEnd", {});
  }

  // The layout check over what is on screen, and the canvas inside the screen.
  async checkLayout(where) {
    const faults = await this.t.probe(this.cdp, "mh_web_layout");
    if (faults.length) this.t.fail(`phone: ${where}: ${faults.join("; ")}`);
    const [left, top, right, bottom, width, height] = await this.cdp.eval(`(() => {
      const b = document.getElementById("game").getBoundingClientRect();
      return [b.left, b.top, b.right, b.bottom, innerWidth, innerHeight]; })()`);
    if (left < -0.5 || top < -0.5 || right > width + 0.5 || bottom > height + 0.5)
      this.t.fail(`phone: ${where}: the canvas [${left}, ${top}, ${right}, ${bottom}] leaves the ${width} x ${height} screen`);
  }

  // A busy machine draws the phone's 1082 x 1923 pixels in software slowly,
  // and a frame plays at most 0.1 s of game time: the wait is in game time.
  async endPanel(what, gameSeconds) {
    const start = (await this.state()).time;
    let s;
    return this.t.until(() => `phone: ${what}'s end panel (${(s.time - start).toFixed(1)} s of play)`, async () => {
      s = await this.state();
      if (s.time - start > gameSeconds) this.t.fail(`phone: no end panel after ${gameSeconds} s of ${what}`);
      return s.widgets.some((w) => w.path.startsWith("Canvas/LevelComplete/") && w.kind === "button") ? s : null;
    }, 240);
  }

  // Hub -> truck game N -> its level 1, every part carried onto its outline
  // by a finger, the end panel's Next: the level counter one higher.
  async truckLevel(game) {
    const key = `levelTruckGame${game}`;
    await this.tap(`Canvas/Game${game}Menu`);
    await this.t.waitScene(this.cdp, `Game${game}Menu`);
    await this.checkLayout(`Game${game}Menu`);
    await this.tap("Canvas/Page1/Level1");
    const level = await this.t.waitScene(this.cdp, `Game${game}Level`);
    const before = level.prefs[key] ?? 0;
    await this.t.sleep(1500);  // past the scene's fade-in
    await this.checkLayout(`Game${game}Level`);
    const paths = await this.t.probe(this.cdp, "mh_web_objects", "");
    const parts = paths.filter((p) => /\/Parts\/[^/]+$/.test(p));
    if (!parts.length) this.t.fail(`phone: no parts on Game${game}Level`);
    for (const part of parts) {
      const target = paths.find((p) => p.endsWith(`/Truck/${part.split("/").pop()}Target`)) ?? this.t.fail(`phone: no outline for ${part}`);
      await this.drag(await this.where(part), await this.where(target));
    }
    await this.endPanel(`Game${game}Level`, 10);
    await this.t.sleep(1500);  // the panel's entrance
    await this.checkLayout(`Game${game}Level's end panel`);
    const next = (await this.state()).widgets.find((w) => w.path.startsWith("Canvas/LevelComplete/") && w.kind === "button");
    await this.tap(next.path);
    await this.t.until(`phone: ${key} to rise`, async () => ((await this.state()).prefs[key] ?? 0) > before, 10);
    await this.backToHub();
    return `truck game ${game} (${parts.length} parts)`;
  }

  // Hub -> the car menu -> Start, a finger held on the road to the finish,
  // the speed read as a plain number, Next: the level counter one higher.
  async runnerLevel() {
    const key = "levelTruckGame3";
    await this.tap("Canvas/Game3Menu");
    await this.t.waitScene(this.cdp, "Game3Menu");
    await this.checkLayout("Game3Menu");
    await this.tap("Canvas/Start");
    const level = await this.t.waitScene(this.cdp, "Game3Level");
    const before = level.prefs[key] ?? 0;
    await this.t.sleep(500);
    await this.checkLayout("Game3Level");
    const road = await this.t.toPage(this.cdp, [level.width / 2, level.height * 0.62]);
    await this.finger("touchStart", { 1: road });
    const done = await this.endPanel("the runner", 30);
    await this.finger("touchEnd", {});
    const speed = done.widgets.find((w) => w.path === "Canvas/SpeedText")?.text ?? this.t.fail("phone: no speed on the runner");
    if (!/^-?\d+(\.\d+)?$/.test(speed)) this.t.fail(`phone: the runner's speed reads "${speed}"`);
    await this.t.sleep(1500);
    await this.checkLayout("Game3Level's end panel");
    const next = (await this.state()).widgets.find((w) => w.path.startsWith("Canvas/LevelComplete/") && w.kind === "button");
    await this.tap(next.path);
    await this.t.until(`phone: ${key} to rise`, async () => ((await this.state()).prefs[key] ?? 0) > before, 10);
    await this.backToHub();
    return `the car runner (speed ${speed} mph)`;
  }

  async backToHub() {
    await this.cdp.send("Page.reload");
    await this.t.waitScene(this.cdp, "Hub");
  }

  // A new build on the server: a reload finds its sw.js, which fills a cache
  // of its own, takes over and deletes the old one; the reload after that
  // starts the new build (its page.css), the stored keys as they were.
  async newBuild(server) {
    const caches = () => this.cdp.eval("caches.keys()", true);
    const before = await caches();
    const prefs = (await this.state()).prefs;
    const version = server.nextBuild();
    await this.cdp.send("Page.reload");
    await this.t.waitScene(this.cdp, "Hub");
    let now = before;
    await this.t.until(() => `the cache of the new build ${version} alone (caches: ${now.join(", ")})`, async () => {
      now = await caches();
      return now.length === 1 && now[0] === `minihaul-${version}`;
    }, 30);
    await this.cdp.send("Page.reload");
    const hub = await this.t.waitScene(this.cdp, "Hub");
    const css = await this.cdp.eval(`fetch("page.css").then((r) => r.text())`, true);
    if (!css.includes("the next build")) this.t.fail("phone: after the new build the page still gets the old page.css");
    const changed = changedKey(prefs, hub.prefs);
    if (changed) this.t.fail(`phone: a stored key changed over the new build: ${changed}`);
    console.log(`browser-test: phone: a new build: cache ${before.join(", ")} replaced by ${now[0]}, its files served`);
  }

  // The network off, a reload: the hub from the service worker's cache, the
  // stored keys as they were, and not one request reaches the server.
  async offlineReload(server) {
    const before = await this.state();
    await this.cdp.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const mark = server.mark();
    await this.cdp.send("Page.reload");
    const hub = await this.t.waitScene(this.cdp, "Hub", 60);
    const asked = server.since(mark);
    if (asked.length) this.t.fail(`phone: offline, the page still asked the server for ${asked.map((r) => r.path).join(", ")}`);
    const changed = changedKey(before.prefs, hub.prefs);
    if (changed) this.t.fail(`phone: a stored key changed over the offline reload: ${changed}`);
    await this.tap("Canvas/Game1Menu");
    const menu = await this.t.waitScene(this.cdp, "Game1Menu");
    await this.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    console.log(`browser-test: phone: offline reload: the hub and ${Object.keys(hub.prefs).length} stored keys ` +
                `(${Object.entries(hub.prefs).map(([k, v]) => `${k} ${v}`).join(", ")}), then ${menu.scene}, no request to the server`);
  }
}
