// Plays the web build in headless Chromium as a player would: taps through
// the hub into the first truck level, drags the parts onto their outlines,
// reloads the page and checks the level counter was kept, and saves a
// screenshot of each step with its layout (the widgets the renderer drew) for
// mh_screenshot_check. Object and widget positions come from the page's
// probes (what is on screen), never from fixed pixels.
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, writeFileSync, mkdirSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, extname, resolve } from "node:path";

const [dir, check] = process.argv.slice(2);
const root = resolve(dir);
const out = join(root, "screenshots");
mkdirSync(out, { recursive: true });
const W = 450, H = 800;

function fail(message) {
  console.error("browser-test: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
function serve() {
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const path = join(root, name === "/" ? "index.html" : name);
    if (!path.startsWith(root) || !existsSync(path)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
    res.end(readFileSync(path));
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

const chromiumPath = process.env.CHROMIUM || "chromium";
async function launch(profile) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                `--user-data-dir=${profile}`, "--remote-debugging-port=0", `--window-size=${W},${H}`, "about:blank"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium will not start as root without it
  const browser = spawn(chromiumPath, args, { stdio: "ignore" });
  const portFile = join(profile, "DevToolsActivePort");
  for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(50);
  if (!existsSync(portFile)) fail("chromium did not start");
  await sleep(100);
  const port = readFileSync(portFile, "utf8").split("\n")[0];
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === "page");
  return { browser, ws: page.webSocketDebuggerUrl };
}

function sleep(ms) { return new Promise((ok) => setTimeout(ok, ms)); }

class Cdp {
  constructor(url) { this.ws = new WebSocket(url); this.next = 1; this.waiting = new Map(); this.logs = []; }
  async open() {
    await new Promise((ok, bad) => { this.ws.onopen = ok; this.ws.onerror = bad; });
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) { this.waiting.get(msg.id)(msg); this.waiting.delete(msg.id); }
      if (msg.method === "Runtime.consoleAPICalled")
        this.logs.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
    };
  }
  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((ok) => this.waiting.set(id, (msg) => {
      if (msg.error) fail(`${method}: ${msg.error.message}`);
      ok(msg.result);
    }));
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true });
    if (r.exceptionDetails) fail(`${expression}: ${r.exceptionDetails.exception?.description ?? "threw"}`);
    return r.result.value;
  }
}

async function until(what, test, seconds = 30) {
  for (let t = 0; t < seconds * 20; ++t) {
    const v = await test();
    if (v) return v;
    await sleep(50);
  }
  fail("timed out waiting for " + what);
}

const probe = (cdp, fn, arg) =>
  cdp.eval(`window.Module && Module.calledRun ? JSON.parse(Module.ccall("${fn}", "string", ["string"], [${JSON.stringify(arg ?? "")}])) : null`);
const state = (cdp) => probe(cdp, "mh_web_state");

async function waitScene(cdp, name) {
  return until(`scene ${name}`, async () => {
    const failure = await cdp.eval("window.minihaulFailure || ''");
    if (failure) fail("the page says: " + failure);
    const s = await state(cdp);
    return s && s.scene === name && s.frames > 2 ? s : null;
  });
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

async function drag(cdp, from, to) {
  const a = await toPage(cdp, from), b = await toPage(cdp, to);
  await mouse(cdp, "mousePressed", a, 1);
  for (let i = 1; i <= 8; ++i)
    await mouse(cdp, "mouseMoved", [a[0] + (b[0] - a[0]) * i / 8, a[1] + (b[1] - a[1]) * i / 8], 1);
  await mouse(cdp, "mouseReleased", b, 0);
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
  for (const part of parts) {
    const name = part.split("/").pop();
    const target = paths.find((p) => p.endsWith(`/Truck/${name}Target`));
    if (!target) fail(`no outline for ${part}`);
    const from = await probe(cdp, "mh_web_where", part), to = await probe(cdp, "mh_web_where", target);
    if (!from || !to) fail(`${part} or its outline is not on screen`);
    await drag(cdp, from, to);
  }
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

async function play(cdp, url) {
  await cdp.open();
  await cdp.send("Runtime.enable");
  await cdp.send("Page.enable");
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: W, height: H, deviceScaleFactor: 1, mobile: false });
  await cdp.send("Page.navigate", { url });
  await waitScene(cdp, "Hub");
  const firstFrame = await cdp.eval("window.minihaulFirstFrameMs");
  await shoot(cdp, "web_hub", ["--min-buttons", "9", "--label", ""]);

  const { parts, before, kept } = await playTruckLevel(cdp);
  const again = await reloadToHub(cdp);
  if ((again.prefs.levelTruckGame1 ?? 0) !== kept)
    fail(`after a reload the level counter is ${again.prefs.levelTruckGame1}, not ${kept}`);
  await shootEveryGame(cdp, again);

  const sizes = ["game.wasm", "game.data", "game.js"].map((f) => `${f} ${(readFileSync(join(root, f)).length / 1e6).toFixed(2)} MB`);
  console.log(`browser-test: hub's first frame ${firstFrame.toFixed(0)} ms after navigation; ${sizes.join(", ")}`);
  console.log(`browser-test: ${parts} parts placed, level counter ${before} -> ${kept}, kept over a reload`);
}

async function run() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), "minihaul-chromium-"));
  const { browser, ws } = await launch(profile);
  const cdp = new Cdp(ws);
  try {
    await play(cdp, url);
  } catch (e) {
    console.error("browser-test: the page's last messages:\n  " + cdp.logs.slice(-15).join("\n  "));
    throw e;
  } finally {
    // Chromium writes its profile until it has exited: wait, then remove it.
    const exited = new Promise((ok) => browser.once("exit", ok));
    browser.kill();
    await Promise.race([exited, sleep(5000)]);
    server.close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}

run().catch((e) => { if (!process.exitCode) { console.error(e); process.exitCode = 1; } });
