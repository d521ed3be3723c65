// The same game on the desktop and in the browser: each timeline the games
// declare for their pictures (`minihaul games --screenshots`: one or more a
// game, its scene, seconds, stored keys, seed and input) is played headless
// by the desktop build (`minihaul run --dump -`) and by the page (its
// `window.minihaulRun` hook, web/main.cpp), and every label's text and every
// stored key must be the same in both.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// A line of `minihaul games --screenshots` into words, as the shell reads it
// (single quotes only, which is all it writes).
export function shellWords(line) {
  const words = [];
  let word = null;
  for (let i = 0; i < line.length; ++i) {
    const c = line[i];
    if (c === "'") {
      const end = line.indexOf("'", i + 1);
      if (end < 0) throw new Error(`an unclosed quote in: ${line}`);
      word = (word ?? "") + line.slice(i + 1, end);
      i = end;
    } else if (c === " ") {
      if (word !== null) words.push(word);
      word = null;
    } else {
      word = (word ?? "") + c;
    }
  }
  if (word !== null) words.push(word);
  return words;
}

// NAME SCENE SECONDS [--set K=V]... [--seed N] [--timeline-file F | --timeline-tool TOOL ARGS... --] -- CHECKS
export function readRun(line, repo) {
  const [name, scene, seconds, ...rest] = shellWords(line);
  const run = { name, scene, seconds: Number(seconds), seed: 0, sets: {}, script: "" };
  for (let i = 0; i < rest.length && rest[i] !== "--"; ++i) {
    const option = rest[i];
    if (option === "--set") {
      const [key, value] = rest[++i].split("=");
      run.sets[key] = Number(value);
    } else if (option === "--seed") {
      run.seed = Number(rest[++i]);
    } else if (option === "--timeline-file") {
      run.script = readFileSync(join(repo, rest[++i]), "utf8");
    } else if (option === "--timeline-tool") {
      const tool = [];
      while (rest[++i] !== "--") tool.push(rest[i]);
      const made = spawnSync("python3", tool, { cwd: repo, encoding: "utf8" });
      if (made.status !== 0) throw new Error(`${name}: ${tool.join(" ")} failed: ${made.stderr}`);
      run.script = made.stdout;
    } else {
      throw new Error(`${name}: the same-game check does not know the picture option ${option}`);
    }
  }
  return run;
}

function desktopRun(minihaul, repo, run, folder) {
  const args = ["run", "--scene", run.scene, "--seconds", String(run.seconds), "--seed", String(run.seed), "--dump", "-"];
  for (const [key, value] of Object.entries(run.sets)) args.push("--set", `${key}=${value}`);
  if (run.script) {
    const file = join(folder, run.name + ".timeline");
    writeFileSync(file, run.script);
    args.push("--script", file);
  }
  const done = spawnSync(minihaul, args, { cwd: repo, encoding: "utf8", maxBuffer: 64 << 20 });
  if (!done.stdout.trim()) throw new Error(`${run.name}: minihaul ${args.join(" ")} gave no dump: ${done.stderr}`);
  return JSON.parse(done.stdout);
}

// Each label's text by path (a path twice keeps both, in scene order), and the stored keys.
const labels = (dump) => {
  const texts = new Map();
  for (const o of dump.objects) if ("text" in o) texts.set(o.path, [...(texts.get(o.path) ?? []), o.text]);
  return texts;
};

// Every difference between two dumps' labels and stored keys, each a line.
export function differences(desktop, browser) {
  const out = [];
  if (desktop.scene !== browser.scene) out.push(`scene: desktop ${desktop.scene}, browser ${browser.scene}`);
  const a = labels(desktop), b = labels(browser);
  for (const path of new Set([...a.keys(), ...b.keys()])) {
    const here = JSON.stringify(a.get(path) ?? null), there = JSON.stringify(b.get(path) ?? null);
    if (here !== there) out.push(`label ${path}: desktop ${here}, browser ${there}`);
  }
  for (const key of new Set([...Object.keys(desktop.prefs), ...Object.keys(browser.prefs)]))
    if (desktop.prefs[key] !== browser.prefs[key])
      out.push(`stored key ${key}: desktop ${desktop.prefs[key]}, browser ${browser.prefs[key]}`);
  return out;
}

async function browserRun(t, cdp, url, run) {
  const request = { scene: run.scene, seconds: run.seconds, seed: run.seed, sets: run.sets, script: run.script };
  const { identifier } = await cdp.send("Page.addScriptToEvaluateOnNewDocument",
                                        { source: `window.minihaulRun = ${JSON.stringify(request)};` });
  try {
    await cdp.send("Page.navigate", { url });
    const text = await t.until(`the page to play ${run.name} headless`,
                               () => cdp.eval("window.Module && Module.minihaulRunResult || null"), 60);
    const dump = JSON.parse(text);
    if (dump.error) t.fail(`${run.name}: the page's run failed: ${dump.error}`);
    return dump;
  } finally {
    await cdp.send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
  }
}

// t: the browser test's fail and until. Leaves the page on a headless run:
// the caller reloads it to play on.
export async function sameGame(t, cdp, url, minihaul, repo) {
  if (!minihaul) t.fail("the same-game check needs the desktop build's minihaul");
  const listed = spawnSync(minihaul, ["games", "--screenshots"], { cwd: repo, encoding: "utf8" });
  if (listed.status !== 0) t.fail(`minihaul games --screenshots failed: ${listed.stderr}`);
  const runs = listed.stdout.split("\n").filter(Boolean).map((line) => readRun(line, repo));
  const folder = mkdtempSync(join(tmpdir(), "minihaul-same-game-"));
  let labelCount = 0, keyCount = 0;
  try {
    for (const run of runs) {
      const desktop = desktopRun(minihaul, repo, run, folder);
      const browser = await browserRun(t, cdp, url, run);
      const found = differences(desktop, browser);
      if (found.length) t.fail(`${run.name} (${run.scene}) differs between the desktop and the browser:\n  ${found.join("\n  ")}`);
      // The comparison itself must see a changed label and a changed key.
      const changed = structuredClone(desktop);
      const label = changed.objects.find((o) => "text" in o);
      if (label) label.text += "!";
      changed.prefs.__sameGameProbe = 1;
      if (differences(desktop, changed).length !== (label ? 2 : 1)) t.fail("the same-game comparison missed a change");
      labelCount += labels(desktop).size;
      keyCount += Object.keys(desktop.prefs).length;
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  console.log(`browser-test: the same game: ${runs.length} timelines, ${labelCount} labels and ${keyCount} stored keys ` +
              "the same on the desktop and in the browser");
}
