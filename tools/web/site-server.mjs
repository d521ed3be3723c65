// The browser test's server: tools/web/serve.py, the one `make web-serve`
// runs (each file's .br or .gz copy with its Content-Encoding), on a free
// port. Every response it reports is kept, so a step can add up what it
// transferred and the run can fail on any file that was not there.
import { spawn } from "node:child_process";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const script = join(dirname(fileURLToPath(import.meta.url)), "serve.py");

export async function startSiteServer(root) {
  const server = spawn("/usr/bin/python3", [script, root, "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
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
    missing: () => responses.filter((r) => r.status !== 200),
    close: () => server.kill(),
  };
}

// What a list of responses transferred, in bytes, and the files by size.
export function transferred(responses) {
  const bytes = responses.reduce((sum, r) => sum + r.bytes, 0);
  const largest = [...responses].sort((a, b) => b.bytes - a.bytes).slice(0, 4)
    .map((r) => `${r.path} ${(r.bytes / 1e6).toFixed(2)} MB ${r.encoding}`);
  return { bytes, text: `${(bytes / 1e6).toFixed(2)} MB in ${responses.length} responses (${largest.join(", ")})` };
}
