// Plays the web build in headless Chromium as a player would: taps through
// the hub into the first truck level, drags the parts onto their outlines
// (with a finger while a second one is down, with the mouse, and once across
// a hidden tab), presses the sound key, turns the wheel, reloads the page and
// checks the level counter was kept, and saves a screenshot of each step with
// its layout (the widgets the renderer drew) for mh_screenshot_check; then
// plays every game's timeline headless here and on the desktop build
// (same-game.mjs), plays the arena as a phone would (a touch-first page taken
// for a handheld; the thumb on the stick while a second finger taps Fire),
// and takes a fresh profile through a phone (phone-pass.mjs). It measures
// the first visit's transfer and fails on any file missing. Object and widget
// positions come from the page's probes (what is on screen), never from
// fixed pixels.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, mkdirSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { startSiteServer, holdFirstVisit } from "./site-server.mjs";
import { sameGame } from "./same-game.mjs";
import { phonePass } from "./phone-pass.mjs";

const [dir, check, minihaul] = process.argv.slice(2);
const repo = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
const root = resolve(dir);
const out = join(root, "screenshots");
mkdirSync(out, { recursive: true });
const W = 450, H = 800;

function fail(message) {
  console.error("browser-test: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

const chromiumPath = process.env.CHROMIUM || "chromium";
async function launch(profile) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`, "--remote-debugging-port=0",
                `--window-size=${W},${H}`, "about:blank"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium will not start as root without it
  const browser = spawn(chromiumPath, args, { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  browser.stderr.on("data", (d) => { said = (said + d).slice(-2000); });
  const portFile = join(profile, "DevToolsActivePort");
  // The file's two lines (port, path) once Chromium listens; a slow first start on a busy machine is allowed for.
  let lines = [];
  for (const deadline = Date.now() + 60000; lines.length < 2 && Date.now() < deadline && browser.exitCode === null;) {
    await sleep(100);
    if (existsSync(portFile)) lines = readFileSync(portFile, "utf8").split("\n").filter(Boolean);
  }
  if (lines.length < 2) { browser.kill(); fail(`chromium did not start (${chromiumPath}); it said:\n${said}`); }
  const targets = await (await fetch(`http://127.0.0.1:${lines[0]}/json/list`)).json();
  const page = targets.find((t) => t.type === "page");
  return { browser, ws: page.webSocketDebuggerUrl, targetId: page.id, port: lines[0] };
}

function sleep(ms) { return new Promise((ok) => setTimeout(ok, ms)); }

// One DevTools connection to the page. Every call has an answer or fails
// within a minute, and a browser that goes away fails what was waiting.
class Cdp {
  constructor(url, targetId) {
    this.ws = new WebSocket(url); this.targetId = targetId; this.next = 1; this.waiting = new Map(); this.logs = []; this.browserErrors = [];
  }
  async open() {
    await new Promise((ok, bad) => { this.ws.onopen = ok; this.ws.onerror = () => bad(new Error("no DevTools connection")); });
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) this.waiting.get(msg.id)(msg);
      if (msg.method === "Runtime.consoleAPICalled")
        this.logs.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
      if (msg.method === "Log.entryAdded" && msg.params.entry.level === "error") {  // a failed load, say
        const entry = `${msg.params.entry.text} ${msg.params.entry.url ?? ""}`;
        this.browserErrors.push(entry);
        this.logs.push("error: " + entry);
      }
      if (msg.method === "Runtime.exceptionThrown")
        this.logs.push("uncaught: " + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
    };
    this.ws.onclose = () => { for (const answer of this.waiting.values()) answer({ error: { message: "the browser went away" } }); };
  }
  send(method, params = {}) {
    const id = this.next++;
    return new Promise((ok, bad) => {
      const timer = setTimeout(() => this.waiting.get(id)?.({ error: { message: "no answer in 60 s" } }), 60000);
      this.waiting.set(id, (msg) => {
        this.waiting.delete(id);
        clearTimeout(timer);
        msg.error ? bad(new Error(`${method}: ${msg.error.message}`)) : ok(msg.result);
      });
      this.ws.send(JSON.stringify({ id, method, params }));
    }).catch((e) => fail(e.message));
  }
  async eval(expression, awaitPromise = false) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise });
    if (r.exceptionDetails) fail(`${expression}: ${r.exceptionDetails.exception?.description ?? "threw"}`);
    return r.result.value;
  }
}

// `what` is what the failure says: text, or a function that tells the last state seen.
async function until(what, test, seconds = 30) {
  for (const deadline = Date.now() + seconds * 1000; Date.now() < deadline;) {
    const v = await test();
    if (v) return v;
    await sleep(50);
  }
  fail(`timed out after ${seconds} s waiting for ${typeof what === "function" ? what() : what}`);
}

const probe = (cdp, fn, arg) =>
  cdp.eval(`window.Module && Module.calledRun ? JSON.parse(Module.ccall("${fn}", "string", ["string"], [${JSON.stringify(arg ?? "")}])) : null`);
const state = (cdp) => probe(cdp, "mh_web_state");

async function waitScene(cdp, name, seconds = 30) {
  return until(`scene ${name}`, async () => {
    const failure = await cdp.eval("window.minihaulFailure || ''");
    if (failure) fail("the page says: " + failure);
    const s = await state(cdp);
    return s && s.scene === name && s.frames > 2 ? s : null;
  }, seconds);
}

// Canvas drawing pixels into page (CSS) pixels.
async function toPage(cdp, [x, y]) {
  const r = await cdp.eval(`(() => { const c = document.getElementById("game"), b = c.getBoundingClientRect();
    return [b.left, b.top, b.width / c.width, b.height / c.height]; })()`);
  return [r[0] + x * r[2], r[1] + y * r[3]];
}

async function mouse(cdp, type, [x, y], buttons) {
  await cdp.send("Input.dispatchMouseEvent", { type, x, y, button: "left", buttons, clickCount: 1 });
  await sleep(40);  // a frame or two between events, as a hand gives
}

async function tapWidget(cdp, path) {
  const s = await state(cdp);
  const w = s.widgets.find((w) => w.path === path);
  if (!w) fail(`no widget ${path} on ${s.scene} (${s.widgets.map((w) => w.path).join(", ")})`);
  const p = await toPage(cdp, [w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2]);
  await mouse(cdp, "mousePressed", p, 1);
  await mouse(cdp, "mouseReleased", p, 0);
}

const between = (a, b, k) => [a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k];

async function drag(cdp, from, to) {
  const a = await toPage(cdp, from), b = await toPage(cdp, to);
  await mouse(cdp, "mousePressed", a, 1);
  for (let i = 1; i <= 8; ++i) await mouse(cdp, "mouseMoved", between(a, b, i / 8), 1);
  await mouse(cdp, "mouseReleased", b, 0);
}

// The fingers on the glass, by id: {id: [x, y]} in page pixels. A start or
// a move lists every finger that is down; an end lists the fingers that
// lift (none: all of them). A finger left out of a move stays down.
async function touch(cdp, type, fingers) {
  const touchPoints = Object.entries(fingers).map(([id, [x, y]]) => ({ id: Number(id), x, y }));
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  await sleep(40);
}

async function key(cdp, type, code, text) {
  await cdp.send("Input.dispatchKeyEvent", { type, code, key: text, windowsVirtualKeyCode: text.toUpperCase().charCodeAt(0) });
  await sleep(40);
}

// The screenshot and its layout, checked like the desktop ones.
async function shoot(cdp, name, checks = []) {
  const s = await state(cdp);
  const glError = await cdp.eval("Module.ctx ? Module.ctx.getError() : -1");
  if (glError !== 0) fail(`WebGL reports error ${glError} on ${s.scene}`);
  // The canvas itself (its drawing buffer is kept), in the layout's pixels.
  const png = await cdp.eval(`document.getElementById("game").toDataURL("image/png").split(",")[1]`);
  const file = join(out, name + ".png");
  writeFileSync(file, Buffer.from(png, "base64"));
  writeFileSync(join(out, name + ".layout.json"),
                JSON.stringify({ scene: s.scene, width: s.width, height: s.height, widgets: s.widgets }, null, 1));
  if (check) execFileSync(check, [file, ...checks], { stdio: "inherit" });
  console.log(`browser-test: ${name}.png (${s.scene})`);
}

const near = (a, b, pixels = 3) => Math.hypot(a[0] - b[0], a[1] - b[1]) <= pixels;

// The first finger carries a part to its outline while a second finger
// lands on another part, moves and lifts: only the first one drags.
async function twoFingerDrag(cdp, where, part, target, other) {
  const a = await toPage(cdp, await where(part)), b = await toPage(cdp, await where(target));
  const otherHome = await where(other), o = await toPage(cdp, otherHome);
  await touch(cdp, "touchStart", { 1: a });
  await touch(cdp, "touchMove", { 1: between(a, b, 0.25) });
  await touch(cdp, "touchStart", { 1: between(a, b, 0.25), 2: o });
  for (let i = 1; i <= 4; ++i) await touch(cdp, "touchMove", { 1: between(a, b, 0.25 + i / 8), 2: [o[0] - 8 * i, o[1] - 8 * i] });
  await touch(cdp, "touchEnd", { 2: [o[0] - 32, o[1] - 32] });  // the second finger lifts
  await touch(cdp, "touchMove", { 1: between(a, b, 0.75) });
  for (let i = 7; i <= 8; ++i) await touch(cdp, "touchMove", { 1: between(a, b, i / 8) });
  await touch(cdp, "touchEnd", {});
  const outline = await where(target);
  await until(`a finger to put ${part} on its outline`, async () => near(await where(part), outline), 10);
  if (!near(await where(other), otherHome)) fail(`a second finger moved ${other}`);
}

// Whether the page is hidden and the game's clock, read at once.
const clock = (cdp) => cdp.eval(`(() => { const s = JSON.parse(Module.ccall("mh_web_state", "string", [], []));
  return { hidden: document.hidden, now: performance.now(), frames: s.frames, frameTimes: s.frameTimes, time: s.time,
           pointerHeld: s.pointerHeld, fingers: s.fingers, muted: s.prefs.soundMuted ?? 0 }; })()`);

// A finger holds a part halfway and the sound key is down when the tab goes
// to the background (a second tab in front). While hidden the game's frames
// and time stand still; afterwards the first frame back does not play the
// time hidden (it starts afresh with 1/60 s, not the 0.1 s a stall gets),
// the finger was let go (the part is back in its tray, and the same finger
// carrying on to the outline does nothing) and so was the key (it toggles again).
async function dragAcrossHiddenTab(cdp, where, part, target) {
  const home = await where(part);
  const a = await toPage(cdp, home), b = await toPage(cdp, await where(target));
  const mutedBefore = (await clock(cdp)).muted;
  await key(cdp, "keyDown", "KeyM", "m");
  await touch(cdp, "touchStart", { 1: a });
  await touch(cdp, "touchMove", { 1: between(a, b, 0.5) });
  let c;
  await until(() => `the finger (held: ${c.pointerHeld}) and the M key (muted: ${c.muted}) to arrive`, async () => {
    c = await clock(cdp);
    return c.pointerHeld && c.muted !== mutedBefore;
  }, 10);

  const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
  const hidden = await until("the page to be hidden", async () => { const c = await clock(cdp); return c.hidden ? c : null; }, 10);
  await sleep(1000);
  const still = await clock(cdp);
  if (still.frames !== hidden.frames || still.time !== hidden.time)
    fail(`while hidden the game ran on: frames ${hidden.frames} -> ${still.frames}, time ${hidden.time} -> ${still.time}`);
  await cdp.send("Target.activateTarget", { targetId: cdp.targetId });
  await cdp.send("Target.closeTarget", { targetId });
  const back = await until("the game to run again", async () => {
    const c = await clock(cdp);
    return !c.hidden && c.frames > still.frames + 2 ? c : null;
  }, 10);
  const firstBack = back.frameTimes.at(still.frames - back.frames);
  if (!(firstBack <= 1 / 60 + 1e-4)) fail(`the first frame after the tab was hidden played ${firstBack} s`);
  if (back.pointerHeld || back.fingers) fail("the finger held when the tab was hidden is still down");

  await touch(cdp, "touchMove", { 1: b });
  await touch(cdp, "touchEnd", {});
  await key(cdp, "keyDown", "KeyM", "m");
  await key(cdp, "keyUp", "KeyM", "m");
  // A second of game time is well past the part's shake home.
  await until("a second of game time", async () => (await clock(cdp)).time >= back.time + 1, 30);
  if (!near(await where(part), home)) fail(`${part} is not back in its tray after the tab was hidden mid-drag`);
  const after = await clock(cdp);
  if (after.muted !== mutedBefore) fail("the sound key held when the tab was hidden was not let go");
  console.log(`browser-test: hidden for ${((back.now - hidden.now) / 1000).toFixed(1)} s: no frames, ` +
              `${firstBack.toFixed(4)} s in the first one back, finger and key let go`);
}

// Hub -> first truck menu -> level 1, every part onto its outline, Next:
// the level counter before and after.
async function playTruckLevel(cdp) {
  await tapWidget(cdp, "Canvas/Game1Menu");
  await waitScene(cdp, "Game1Menu");
  await shoot(cdp, "web_truck_menu", ["--label", ""]);
  await tapWidget(cdp, "Canvas/Page1/Level1");
  const level = await waitScene(cdp, "Game1Level");
  const before = level.prefs.levelTruckGame1 ?? 0;

  const paths = await probe(cdp, "mh_web_objects", "");
  const parts = paths.filter((p) => /\/Parts\/[^/]+$/.test(p));
  if (!parts.length) fail("no parts on the truck level");
  await sleep(1500);  // past the scene's fade-in
  await shoot(cdp, "web_truck_level");
  const where = async (path) => (await probe(cdp, "mh_web_where", path)) ?? fail(`${path} is not on screen`);
  const targetOf = (part) => paths.find((p) => p.endsWith(`/Truck/${part.split("/").pop()}Target`)) ?? fail(`no outline for ${part}`);
  if (parts.length < 3) fail(`the truck level has ${parts.length} parts; the test needs three`);
  await twoFingerDrag(cdp, where, parts[0], targetOf(parts[0]), parts[1]);
  await dragAcrossHiddenTab(cdp, where, parts[1], targetOf(parts[1]));
  for (const part of parts.slice(1)) await drag(cdp, await where(part), await where(targetOf(part)));
  await until("the level's end", async () => {
    const s = await state(cdp);
    return s.widgets.some((w) => w.path.startsWith("Canvas/LevelComplete")) ? s : null;
  }, 10);
  await sleep(1500);
  await shoot(cdp, "web_truck_done", ["--label", "Next level"]);
  await tapWidget(cdp, "Canvas/LevelComplete/Card/Next");
  const next = await until("the next level", async () => {
    const s = await state(cdp);
    return (s.prefs.levelTruckGame1 ?? 0) > before ? s : null;
  }, 10);
  return { parts: parts.length, before, kept: next.prefs.levelTruckGame1 };
}

// The M key mutes and unmutes in every scene; the hub's Sound button says which.
async function soundKey(cdp) {
  for (const [muted, label] of [[1, "Sound off"], [0, "Sound on"]]) {
    await key(cdp, "keyDown", "KeyM", "m");
    await key(cdp, "keyUp", "KeyM", "m");
    await until(`the M key to make the sound button say ${label}`, async () => {
      const s = await state(cdp);
      return (s.prefs.soundMuted ?? 0) === muted && s.widgets.some((w) => w.path === "Canvas/Sound" && w.text === label);
    }, 10);
  }
}

// The page's state dump, as `minihaul run --dump` writes it: objects with
// their world positions and, for the UI, their rects on the canvas.
const dump = (cdp) => probe(cdp, "mh_web_dump");
const dumped = (d, path) => d.objects.find((o) => o.path === path);

// One notch of the mouse wheel, turned away from the player, reaches the
// game as one notch (the desktop's sign and size).
async function wheelNotch(cdp) {
  const before = (await state(cdp)).wheel;
  const s = await state(cdp);
  const [x, y] = await toPage(cdp, [s.width / 2, s.height / 2]);
  await cdp.send("Input.dispatchMouseEvent", { type: "mouseWheel", x, y, deltaX: 0, deltaY: -100 });
  const after = await until("the wheel to reach the game", async () => {
    const w = (await state(cdp)).wheel;
    return w !== before ? w : null;
  }, 10);
  if (Math.abs(after - before - 1) > 1e-3) fail(`a wheel notch up read as ${after - before} notches, not 1`);
}

// As on a phone (touch emulation: a coarse pointer that can be touched):
// the page is taken for a handheld, and in the arena the thumb holds the
// stick up while a second finger taps Fire. The hero runs on and a bolt
// flies while the thumb is still down. Aimed by the dump's rects.
async function fingersInTheArena(cdp) {
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  const hub = await reloadToHub(cdp);
  if (hub.device !== "Handheld") fail(`a touch-first page was taken for a ${hub.device} device`);
  const tapped = hub.widgets.find((w) => w.path === "Canvas/ArenaShooter") ?? fail("no arena button on the hub");
  const t = await toPage(cdp, [tapped.rect[0] + tapped.rect[2] / 2, tapped.rect[1] + tapped.rect[3] / 2]);
  await touch(cdp, "touchStart", { 1: t });
  await touch(cdp, "touchEnd", {});
  await waitScene(cdp, "ArenaShooter");
  await sleep(500);

  const d = await dump(cdp);
  const rectOf = (path) => dumped(d, path)?.rect ?? fail(`no rect for ${path} in the arena's dump`);
  const centre = (r) => [r[0] + r[2] / 2, r[1] + r[3] / 2];
  const stick = rectOf("Canvas/Joystick"), fire = rectOf("Canvas/FireButton");
  const shots = (d) => d.objects.filter((o) => o.path === "bolt" || o.path === "burst").length;
  if (shots(d)) fail("bolts in the arena before Fire was pressed");
  const hero = async () => dumped(await dump(cdp), "Man2Hero").position;

  const thumb = await toPage(cdp, centre(stick));
  const pushed = await toPage(cdp, [centre(stick)[0], centre(stick)[1] - stick[3]]);
  const finger = await toPage(cdp, centre(fire));
  await touch(cdp, "touchStart", { 1: thumb });
  await touch(cdp, "touchMove", { 1: pushed });
  await sleep(300);
  const before = await hero();
  await touch(cdp, "touchStart", { 1: pushed, 2: finger });
  await touch(cdp, "touchEnd", { 2: finger });  // the second finger lifts: a click on Fire
  // A bolt, or the burst it leaves where it hits, from the frame of the click on.
  const fired = await until("a bolt from the Fire button", async () => {
    const now = await dump(cdp);
    return shots(now) ? now : null;
  }, 10);
  const held = await state(cdp);
  const ran = Math.hypot(...dumped(fired, "Man2Hero").position.map((v, i) => v - before[i]));
  await touch(cdp, "touchEnd", {});
  if (!held.pointerHeld) fail("the thumb on the stick was let go when the second finger tapped Fire");
  if (!(ran > 0.2)) fail(`the hero ran ${ran} units while the second finger tapped Fire`);
  console.log(`browser-test: arena: thumb on the stick, a second finger on Fire: ` +
              `the hero ran ${ran.toFixed(2)} units and fired`);
}

async function reloadToHub(cdp) {
  await cdp.send("Page.reload");
  await sleep(200);
  return waitScene(cdp, "Hub");
}

// Every game the hub offers, from its own button; a reload brings the hub back.
async function shootEveryGame(cdp, hub) {
  const games = hub.widgets.filter((w) => w.kind === "button" && w.path !== "Canvas/Sound").map((w) => w.path);
  if (games.length < 8) fail(`the hub showed ${games.length} game buttons`);
  for (const button of games) {
    await tapWidget(cdp, button);
    const shown = await until(`a scene from ${button}`, async () => {
      const s = await state(cdp);
      return s.scene !== "Hub" && s.frames > 2 ? s : null;
    });
    // Past a "tap to play" prompt, as the desktop pictures do, then let it play a little.
    await sleep(500);
    const centre = await toPage(cdp, [shown.width / 2, shown.height / 2]);
    await mouse(cdp, "mousePressed", centre, 1);
    await mouse(cdp, "mouseReleased", centre, 0);
    await sleep(1500);
    await shoot(cdp, "web_game_" + shown.scene);
    await reloadToHub(cdp);
  }
}

// The first visit's transfer, as served (compressed), up to the game's first
// frame with its files in the service worker's cache: at most 3 MB.
async function firstVisit(cdp, server, mark = 0, who = "") {
  await until("the service worker to hold the game", () => cdp.eval("!!(navigator.serviceWorker && navigator.serviceWorker.controller)"), 30);
  await server.settled();
  holdFirstVisit(who, server.since(mark), fail);
}

async function play(cdp, url, server) {
  await cdp.open();
  await cdp.send("Runtime.enable");
  await cdp.send("Page.enable");
  await cdp.send("Log.enable");
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: W, height: H, deviceScaleFactor: 1, mobile: false });
  await cdp.send("Page.navigate", { url });
  await waitScene(cdp, "Hub", 90);  // the first load compiles the wasm
  const firstFrame = await cdp.eval("window.minihaulFirstFrameMs");
  await firstVisit(cdp, server);
  await shoot(cdp, "web_hub", ["--min-buttons", "9", "--label", ""]);
  const desk = await state(cdp);
  if (desk.device !== "Desktop") fail(`a page with a mouse was taken for a ${desk.device} device`);
  await soundKey(cdp);
  await wheelNotch(cdp);

  const { parts, before, kept } = await playTruckLevel(cdp);
  const again = await reloadToHub(cdp);
  if ((again.prefs.levelTruckGame1 ?? 0) !== kept)
    fail(`after a reload the level counter is ${again.prefs.levelTruckGame1}, not ${kept}`);
  await shootEveryGame(cdp, again);
  await sameGame({ until, fail }, cdp, url, minihaul, repo);
  await fingersInTheArena(cdp);

  const sizes = ["game.wasm", "game.data", "game.js"].map((f) => `${f} ${(readFileSync(join(root, f)).length / 1e6).toFixed(2)} MB`);
  console.log(`browser-test: hub's first frame ${firstFrame.toFixed(0)} ms after navigation; ${sizes.join(", ")}`);
  console.log(`browser-test: ${parts} parts placed, level counter ${before} -> ${kept}, kept over a reload`);
}

// The whole run is bounded too: a hang anywhere ends it with the page's messages.
const LIMIT_MINUTES = 10;

async function run() {
  const server = await startSiteServer(root);
  const url = server.url;
  const profile = mkdtempSync(join(tmpdir(), "minihaul-chromium-"));
  let browser = null, cdp = null;
  const lastWords = () => console.error("browser-test: the page's last messages:\n  " + (cdp?.logs.slice(-15).join("\n  ") || "(none)"));
  const watchdog = setTimeout(() => {
    console.error(`browser-test: not done after ${LIMIT_MINUTES} minutes`);
    lastWords();
    browser?.kill();
    process.exit(1);
  }, LIMIT_MINUTES * 60000);
  try {
    const started = await launch(profile);
    browser = started.browser;
    cdp = new Cdp(started.ws, started.targetId);
    await play(cdp, url, server);
    await phonePass({ Cdp, fail, until, sleep, state, probe, waitScene, toPage, touch, firstVisit }, started.port, url, server);
    // Nothing the page asked for may be missing (a favicon, an icon, a file of the build).
    const missing = [...server.missing().map((r) => `${r.status} ${r.path}`), ...cdp.browserErrors];
    if (missing.length) fail("the page asked for what is not there: " + missing.join("; "));
  } catch (e) {
    lastWords();
    throw e;
  } finally {
    clearTimeout(watchdog);
    // Chromium and its helpers write the profile until they have exited:
    // wait for that, then remove it. A profile left behind is only a warning.
    if (browser && browser.exitCode === null) {
      const exited = new Promise((ok) => browser.once("exit", ok));
      browser.kill();
      if (await Promise.race([exited.then(() => false), sleep(10000).then(() => true)])) browser.kill("SIGKILL");
    }
    server.close();
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 });
    } catch (e) {
      console.error(`browser-test: warning: the browser profile ${profile} was not removed (${e.code})`);
    }
  }
}

run().catch((e) => { if (!process.exitCode) { console.error(e); process.exitCode = 1; } });
