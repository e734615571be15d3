// The web build in a real browser: serves build/web/, opens it in headless Chromium (driven over
// its DevTools protocol with puppeteer-core), plays the menu walkthrough and level 1 through real
// mouse and touch events, reloads the page and checks that the progress survived in the browser's
// storage, and that sound starts with the first tap.
//   node browser-test.cjs WEB_DIR NODE_MODULES SOURCE_DIR OUTPUT_DIR
// Exit 77 (skipped) when Chromium, the web build or puppeteer-core is missing.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [webDir, modules, srcDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const SKIP = 77;

function skip(why) {
  console.log(`web test skipped: ${why}`);
  process.exit(SKIP);
}

function which(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
  } catch (e) {
    return '';
  }
}

const chromium = which('chromium') || which('chromium-browser');
if (!chromium) skip('chromium is not on PATH (apt-get install chromium)');
if (!fs.existsSync(path.join(webDir, 'index.html'))) skip(`no web build in ${webDir} (scripts/web.sh build)`);
let puppeteer;
try {
  puppeteer = require(path.join(modules, 'puppeteer-core'));
} catch (e) {
  skip(`puppeteer-core is not installed in ${modules} (scripts/web.sh installs it)`);
}

// --- the script language, played in the page --------------------------------------------------
// The walkthrough scripts of the desktop tests, run here with real input: a tap is a press and a
// release at the object's centre on screen; frames and waits follow the page's own clock. Every
// expectation is awaited for a while, since the browser runs frames on its own schedule.
function words(line) {
  const out = [];
  const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
  let m;
  while ((m = re.exec(line))) {
    if (m[2] !== undefined && m[2].startsWith('#')) break;
    out.push(m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]);
  }
  return out;
}

function quote(w) {
  return /[\s"\\]/.test(w) ? `"${w.replace(/[\\"]/g, '\\$&')}"` : w;
}

class Player {
  constructor(page, shots) {
    this.page = page;
    this.shots = shots;
    this.useTouch = false;  // taps alternate between mouse and touch
  }
  async query(line) {
    return this.page.evaluate((l) => Module.query(l), line);
  }
  async frames(n) {
    await this.page.evaluate((count) => new Promise((done) => {
      let left = count + 1;
      const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
  }
  async centre(pathName) {
    const a = await this.query(`rect ${quote(pathName)}`);
    if (!a.ok) throw new Error(a.error);
    // Window pixels to CSS pixels of the canvas.
    const box = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, sx: r.width / c.width, sy: r.height / c.height };
    });
    const [x, y, w, h] = a.rect;
    return { x: box.x + (x + w / 2) * box.sx, y: box.y + (y + h / 2) * box.sy };
  }
  async press(p) {
    if (this.useTouch) await this.page.touchscreen.touchStart(p.x, p.y);
    else {
      await this.page.mouse.move(p.x, p.y);
      await this.page.mouse.down();
    }
  }
  async release(p) {
    if (this.useTouch) await this.page.touchscreen.touchEnd();
    else {
      await this.page.mouse.move(p.x, p.y);
      await this.page.mouse.up();
    }
  }
  async tap(pathName) {
    const p = await this.centre(pathName);
    await this.press(p);
    await this.frames(1);
    await this.release(p);
    await this.frames(1);
    this.useTouch = !this.useTouch;
  }
  async drag(from, to) {
    const a = await this.centre(from);
    const b = await this.centre(to);
    await this.press(a);
    await this.frames(1);
    for (let i = 1; i <= 6; ++i) {
      const x = a.x + ((b.x - a.x) * i) / 6, y = a.y + ((b.y - a.y) * i) / 6;
      if (this.useTouch) await this.page.touchscreen.touchMove(x, y);
      else await this.page.mouse.move(x, y);
      await this.frames(1);
    }
    await this.release(b);
    await this.frames(1);
    this.useTouch = !this.useTouch;
  }
  async await(expectation, seconds) {
    const line = `expect ${expectation.map(quote).join(' ')}`;
    const until = Date.now() + seconds * 1000;
    let a;
    for (;;) {
      a = await this.query(line);
      if (a.ok || Date.now() > until) break;
      await this.frames(1);
    }
    if (!a.ok) throw new Error(a.error);
  }
  async screenshot(name) {
    await this.frames(2);
    await this.page.screenshot({ path: path.join(this.shots, name) });
  }
  async run(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    for (let i = 0; i < lines.length; ++i) {
      const w = words(lines[i]);
      if (w.length === 0) continue;
      try {
        await this.command(w);
      } catch (e) {
        throw new Error(`${path.basename(file)}:${i + 1}: ${lines[i].trim()}: ${e.message}`);
      }
    }
  }
  async command(w) {
    switch (w[0]) {
      case 'frames': return this.frames(Number(w[1]));
      case 'wait': return new Promise((done) => setTimeout(done, Number(w[1]) * 1000));
      case 'tap': return this.tap(w[1]);
      case 'drag': return this.drag(w[1], w[2]);
      case 'expect':
        if (w[1] === 'screenshot') return undefined;
        return this.await(w.slice(1), 5);
      case 'await': return this.await(w.slice(1, -1), Number(w[w.length - 1]) + 5);
      case 'screenshot': return this.screenshot(w[1]);
      case 'dump': return undefined;
      default: throw new Error(`the browser test does not play '${w[0]}'`);
    }
  }
}

// --- the run -----------------------------------------------------------------------------------
async function serve() {
  const server = spawn('/usr/bin/python3', [path.join(srcDir, 'web/serve.py'), webDir, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { server, url };
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  const shots = path.join(outDir, 'shots');
  fs.mkdirSync(shots, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rr-chromium-'));
  const { server, url } = await serve();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--window-size=1136,640', '--mute-audio'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true, args,
                                           defaultViewport: { width: 1136, height: 640, hasTouch: true } });
  const problems = [];
  // Each fresh context is a first visit: storage of its own, nothing saved yet.
  const firstVisit = async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console: ${m.text()}`);
      fs.appendFileSync(path.join(outDir, 'console.log'), `${m.type()}: ${m.text()}\n`);
    });
    return page;
  };
  const open = async (page) => {
    await page.goto(`${url}?lang=en`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.calledRun && Module.query('expect frame MainFrame').ok,
                               { timeout: 60000, polling: 100 });
  };
  try {
    let page = await firstVisit();
    await open(page);
    let player = new Player(page, shots);
    const isolated = await page.evaluate(() => crossOriginIsolated);
    if (!isolated) throw new Error('the page is not cross-origin isolated (the server must send COOP/COEP)');

    // A page opened over DevTools already counts as touched by the user (navigator.userActivation),
    // so the browser would let sound start by itself; put the sound back in the state a player's
    // browser starts it in, and the first tap must start it.
    const soundBefore = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return 'no audio context';
      await ctx.suspend();
      return ctx.state;
    });
    await player.screenshot('web-title.png');
    await player.run(path.join(srcDir, 'tests/scripts/menu-walkthrough.txt'));
    const soundAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    if (soundBefore !== 'suspended' || soundAfter !== 'running')
      throw new Error(`sound: '${soundBefore}' before the first tap and '${soundAfter}' after (want suspended, running)`);

    // Level 1 on a first visit, solved; the game writes its saves, the page stores them.
    page = await firstVisit();
    await open(page);
    player = new Player(page, shots);
    await player.run(path.join(srcDir, 'tests/scripts/levels/level1.txt'));
    await player.screenshot('web-level2.png');
    const written = await page.evaluate(() => Module.rrSavesWritten);
    await page.waitForFunction((n) => Module.rrSavesWritten >= n + 2, { timeout: 10000 }, written);

    await open(page);
    await player.await(['frame', 'MainFrame'], 5);
    await player.run(path.join(srcDir, 'tests/web/after-reload.txt'));
    if (problems.length) throw new Error(problems.join('\n'));
    console.log('web test: menu walkthrough and level 1 played in Chromium; progress kept across a reload');
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`web test failed: ${e.message}`);
  process.exit(1);
});
