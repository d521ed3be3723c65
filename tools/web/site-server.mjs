// The browser test's server: tools/web/serve.py, the one `make web-serve`
// runs (each file's .br or .gz copy with its Content-Encoding), on a free
// port, over a copy of the site, so that a step can put a new build in its
// place. Every response it reports is kept, so a step can add up what it
// transferred and the run can fail on any file that was not there.
import { spawn } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const script = join(dirname(fileURLToPath(import.meta.url)), "serve.py");
const FILES = /^const FILES = (.*);$/m, VERSION = /^const VERSION = (.*);$/m;

// The site's files (the service worker's list and sw.js) with their compressed copies, into `to`.
function copySite(from, to) {
  const listed = JSON.parse(FILES.exec(readFileSync(join(from, "sw.js"), "utf8"))[1]).map((f) => f.url);
  for (const name of [...listed, "sw.js"])
    for (const file of [name, name + ".br", name + ".gz"]) {
      if (!existsSync(join(from, file))) continue;
      mkdirSync(dirname(join(to, file)), { recursive: true });
      copyFileSync(join(from, file), join(to, file));
    }
}

// What a new build does to the site, in small: page.css changes, and sw.js
// says so with a new version and the file's new size (its compressed copies
// go, so both are served as they now are). Returns the new version.
function nextBuild(site) {
  const css = join(site, "page.css"), sw = join(site, "sw.js");
  writeFileSync(css, readFileSync(css, "utf8") + "/* the next build */\n");
  let worker = readFileSync(sw, "utf8");
  const version = JSON.parse(VERSION.exec(worker)[1]) + "-next";
  const files = JSON.parse(FILES.exec(worker)[1]).map((f) => f.url === "page.css" ? { ...f, bytes: statSync(css).size } : f);
  worker = worker.replace(VERSION, `const VERSION = ${JSON.stringify(version)};`)
                 .replace(FILES, `const FILES = ${JSON.stringify(files)};`);
  writeFileSync(sw, worker);
  for (const file of [css, sw]) for (const suffix of [".br", ".gz"]) rmSync(file + suffix, { force: true });
  return version;
}

export async function startSiteServer(root) {
  const site = mkdtempSync(join(tmpdir(), "minihaul-site-"));
  copySite(root, site);
  const server = spawn("/usr/bin/python3", [script, site, "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
  const responses = [];
  let said = "", url = null;
  const ready = new Promise((ok, bad) => {
    server.stdout.setEncoding("utf8");
    let partial = "";
    server.stdout.on("data", (chunk) => {
      const lines = (partial + chunk).split("\n");
      partial = lines.pop();
      for (const line of lines) {
        const m = /^serve: (\d+) (\S+) (\S+) (\d+)$/.exec(line);
        if (m) responses.push({ status: Number(m[1]), path: m[2], encoding: m[3], bytes: Number(m[4]) });
        const address = /^minihaul on (http:\S+)$/.exec(line);
        if (address) { url = address[1]; ok(); }
      }
    });
    server.stderr.on("data", (d) => { said = (said + d).slice(-2000); });
    server.on("exit", (code) => bad(new Error(`tools/web/serve.py stopped (${code}): ${said}`)));
  });
  const timeout = new Promise((_, bad) => setTimeout(() => bad(new Error("tools/web/serve.py did not start in 20 s")), 20000));
  await Promise.race([ready, timeout]);
  return {
    url,
    // Responses from the `mark` on: a mark is a count of responses so far.
    mark: () => responses.length,
    since: (mark) => responses.slice(mark),
    // Once no response has come for a second: a line can trail the browser's own view of a load.
    settled: async () => {
      for (let seen = -1; seen !== responses.length;) {
        seen = responses.length;
        await new Promise((ok) => setTimeout(ok, 1000));
      }
    },
    missing: () => responses.filter((r) => r.status !== 200),
    nextBuild: () => nextBuild(site),
    close: () => { server.kill(); rmSync(site, { recursive: true, force: true }); },
  };
}

// What a first visit's responses transferred, printed with the largest
// files; over 3 MB fails (`fail` is the browser test's).
const FIRST_VISIT_LIMIT = 3e6;
export function holdFirstVisit(who, responses, fail) {
  const bytes = responses.reduce((sum, r) => sum + r.bytes, 0);
  const largest = [...responses].sort((a, b) => b.bytes - a.bytes).slice(0, 4)
    .map((r) => `${r.path} ${(r.bytes / 1e6).toFixed(2)} MB ${r.encoding}`);
  console.log(`browser-test: ${who}the first visit transferred ${(bytes / 1e6).toFixed(2)} MB in ${responses.length} ` +
              `responses (${largest.join(", ")})`);
  if (bytes > FIRST_VISIT_LIMIT) fail(`${who}the first visit transferred ${(bytes / 1e6).toFixed(2)} MB, over 3 MB`);
}
