// The web build in a real browser: serves build/web/, opens it in headless Chromium (driven over
// its DevTools protocol with puppeteer-core), and plays it as a player would:
//   - a first visit in English at 10 Mbit/s: the loading screen, the bytes the server sent before
//     the title (at most 6 MB), and a reload (at most 200 kB);
//   - the menu walkthrough and level 1 through real mouse and touch events; sound starts with the
//     first tap; progress survives a reload; the back key's question leads to the title screen;
//     level 2 opened while its package is held back at the server waits for it, then opens;
//   - a phone-sized viewport at a device pixel ratio of 3: drawn at the screen's pixels, upright
//     it asks for a turn, turned it plays on where it was;
//   - a plain static server (no isolation headers): the page runs after its service worker
//     reloads it once; where no service worker may run, it says what the host must send;
//   - offline after a first visit: the server stopped, the page still starts.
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
    // A page whose main thread hangs answers nothing at all: say so instead of waiting for ever.
    let timer;
    const silent = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the page did not answer '${line}' within 20 s`)), 20000);
    });
    try {
      return await Promise.race([this.page.evaluate((l) => Module.query(l), line), silent]);
    } finally {
      clearTimeout(timer);
    }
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
const MB = 1000 * 1000;
const FIRST_VISIT_LIMIT = 6 * MB;
const RELOAD_LIMIT = 200 * 1000;

// The game's own server, counting the bytes of the answers it sends.
async function serve(extra) {
  const server = spawn('/usr/bin/python3', [path.join(srcDir, 'web/serve.py'), webDir, '0', '--log', ...(extra || [])],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const state = { server, sent: 0, log: [] };
  state.url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      let nl;
      while ((nl = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, nl);
        text = text.slice(nl + 1);
        const m = /serving (http:\/\/\S+)/.exec(line);
        if (m) resolve(m[1]);
        const s = /^sent (\d+) (\d+) (\S+)/.exec(line);
        if (s) {
          state.sent += Number(s[2]);
          state.log.push(line);
        }
      }
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return state;
}

// Any static host: Python's own file server, which sends no isolation headers.
async function servePlain() {
  const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', webDir],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    const take = (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(`http://127.0.0.1:${m[1]}/`);
    };
    server.stdout.on('data', take);
    server.stderr.on('data', () => {});
    server.on('exit', (code) => reject(new Error(`the plain server stopped (${code})`)));
  });
  return { server, url };
}

async function until(page, fn, arg, what, seconds) {
  try {
    await page.waitForFunction(fn, { timeout: (seconds || 60) * 1000, polling: 100 }, arg);
  } catch (e) {
    const shown = await page.evaluate(() => Array.from(document.querySelectorAll('.screen.shown'))
      .map((el) => `${el.id}: ${el.textContent.trim().slice(0, 200)}`).join('; ')).catch(() => '');
    throw new Error(`${what}: not within ${seconds || 60} s${shown ? ` (on show: ${shown})` : ''}`);
  }
}
const titleUp = () => window.Module && Module.calledRun && Module.query('expect frame MainFrame').ok;

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  const shots = path.join(outDir, 'shots');
  fs.mkdirSync(shots, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rr-chromium-'));
  let game = await serve();
  const plain = await servePlain();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--window-size=1136,640', '--mute-audio',
                // A host name that is not this machine's own: no secure context, so no service worker.
                '--host-resolver-rules=MAP rr-insecure.test 127.0.0.1'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true, args,
                                           defaultViewport: { width: 1136, height: 640, hasTouch: true } });
  const problems = [];
  // Each fresh context is a first visit: storage and caches of its own, nothing saved yet. The
  // previous one is done with by then; closing it keeps one game (and its threads) running.
  let context = null;
  const firstVisit = async (viewport) => {
    if (context) await context.close();
    context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (viewport) await page.setViewport(viewport);
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console: ${m.text()}`);
      fs.appendFileSync(path.join(outDir, 'console.log'), `${m.type()}: ${m.text()}\n`);
    });
    return page;
  };
  const open = async (page, base) => {
    await page.goto(`${base || game.url}?lang=en`, { waitUntil: 'load' });
    await until(page, titleUp, null, 'the title screen');
  };
  try {
    // A first visit at 10 Mbit/s: the loading screen shows its progress, then the title; what
    // came before the title is counted at the server.
    let page = await firstVisit();
    // Throttling applies to the page's own requests, not to those of its service worker: the
    // first visit goes past the worker (which does not keep anything of it then).
    await page.setBypassServiceWorker(true);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    game.sent = 0;
    game.log = [];
    await page.goto(`${game.url}?lang=en`, { waitUntil: 'domcontentloaded' });
    await until(page, () => /\d+ %/.test(document.getElementById('loading-note').textContent) &&
                            parseInt(document.getElementById('loading-fill').style.width, 10) >= 20,
                null, 'the loading screen with its progress bar', 60);
    await page.screenshot({ path: path.join(shots, 'web-loading.png') });
    await until(page, titleUp, null, 'the title screen after the first visit', 120);
    // The server's lines arrive a moment after its answers; the level packages that follow the
    // title by design are not counted.
    await new Promise((done) => setTimeout(done, 1000));
    const firstBytes = game.log.filter((line) => !/ \/pack-(lv|extra)/.test(line))
      .reduce((sum, line) => sum + Number(line.split(' ')[2]), 0);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.setBypassServiceWorker(false);
    if (firstBytes > FIRST_VISIT_LIMIT)
      throw new Error(`the first visit fetched ${firstBytes} bytes before the title (at most ${FIRST_VISIT_LIMIT})\n${game.log.join('\n')}`);
    let player = new Player(page, shots);
    const isolated = await page.evaluate(() => crossOriginIsolated);
    if (!isolated) throw new Error('the page is not cross-origin isolated (the server must send COOP/COEP)');
    const ratioOk = await page.evaluate(() => document.getElementById('canvas').width === Math.round(innerWidth * devicePixelRatio));
    if (!ratioOk) throw new Error('the canvas is not drawn at the device pixel ratio');

    // Everything of this language arrives while the player plays; then a reload asks the server
    // about the page only.
    await until(page, () => Module.rrPackages().every((p) => p.state === 'in'), null, 'the remaining packages', 120);
    game.sent = 0;
    game.log = [];
    await open(page);
    const reloadBytes = game.sent;
    const reloadAnswers = game.log.slice();
    if (reloadBytes > RELOAD_LIMIT)
      throw new Error(`a reload fetched ${reloadBytes} bytes (at most ${RELOAD_LIMIT})\n${game.log.join('\n')}`);

    // A page opened over DevTools already counts as touched by the user (navigator.userActivation),
    // so the browser would let sound start by itself; put the sound back in the state a player's
    // browser starts it in, and the first tap must start it.
    player = new Player(page, shots);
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

    // Offline after that first visit: the server gone, the page starts from what its worker kept.
    game.server.kill();
    await open(page);
    await player.screenshot('web-offline-title.png');
    game = await serve();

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
    // The back key's question in a page leads to the title screen, and the game goes on there.
    await page.keyboard.press('Escape');
    await player.await(['active', 'DialogOK'], 5);
    await player.screenshot('web-quit-question.png');
    await player.tap('DialogOK');
    await player.await(['frame', 'MainFrame'], 5);
    await player.tap('startBtn');
    await player.await(['active', 'selectPanel'], 5);

    // A level opened before its package arrived: the page shows the wait, the grid stays, and the
    // level opens once the package is in. (Past the service worker and the browser's cache, so
    // that the package must come from the server, where it is held back.)
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    const held = [];
    let holding = true;
    const onRequest = (request) => {
      if (holding && /pack-lv2-10-/.test(request.url())) held.push(request);
      else request.continue();
    };
    page.on('request', onRequest);
    await open(page);
    await player.run(path.join(srcDir, 'tests/web/open-level2.txt'));
    await until(page, () => document.getElementById('wait').classList.contains('shown') &&
                            /level 2/.test(document.getElementById('wait-note').textContent),
                null, 'the wait for level 2\'s pictures', 20);
    await player.frames(10);
    await player.await(['frame', 'MainFrame'], 1);
    await page.screenshot({ path: path.join(shots, 'web-level-wait.png') });
    if (!held.length) throw new Error('level 2\'s package was not asked for');
    holding = false;
    held.forEach((request) => request.continue());
    await player.await(['frame', 'Lv_2'], 30);
    if (await page.evaluate(() => document.getElementById('wait').classList.contains('shown')))
      throw new Error('the wait stayed on show over level 2');
    page.off('request', onRequest);
    await page.setRequestInterception(false);
    await page.setBypassServiceWorker(false);

    // A phone held upright, then turned: drawn at its pixels, asked to turn, playing on.
    page = await firstVisit({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(`${game.url}?lang=en`, { waitUntil: 'load' });
    await until(page, () => document.getElementById('turn').classList.contains('shown'), null, 'the turn screen upright');
    await page.screenshot({ path: path.join(shots, 'web-phone-upright.png') });
    await until(page, () => window.Module && Module.calledRun, null, 'the game under the turn screen');
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await until(page, titleUp, null, 'the title screen after the turn');
    player = new Player(page, shots);
    await player.frames(2);
    const phone = await page.evaluate(() => ({ turn: document.getElementById('turn').classList.contains('shown'),
                                               w: document.getElementById('canvas').width, want: innerWidth * devicePixelRatio }));
    if (phone.turn) throw new Error('the turn screen stayed after the turn');
    if (Math.abs(phone.w - phone.want) > 1) throw new Error(`the canvas is ${phone.w} pixels wide on a screen of ${phone.want}`);
    await player.tap('startBtn');
    await player.await(['active', 'selectPanel'], 5);
    // Upright again and back: still where the player was.
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await until(page, () => document.getElementById('turn').classList.contains('shown'), null, 'the turn screen again');
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await until(page, () => !document.getElementById('turn').classList.contains('shown'), null, 'the turn screen gone');
    await player.await(['active', 'selectPanel'], 5);
    await player.screenshot('web-phone-grid.png');

    // A plain static host: the page reloads itself once through its service worker, then runs.
    page = await firstVisit();
    await page.goto(`${plain.url}?lang=en`, { waitUntil: 'load' });
    await until(page, titleUp, null, 'the title screen from a plain static server', 120);
    if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error('the plain host\'s page runs without isolation');
    await until(page, () => document.getElementById('fullscreen').classList.contains('shown'), null,
                'the full-screen button over the title screen', 10);
    await page.screenshot({ path: path.join(shots, 'web-plain-host.png') });
    // Where no service worker may run (not a secure context), the page says what the host must send.
    page = await firstVisit();
    const port = new URL(plain.url).port;
    await page.goto(`http://rr-insecure.test:${port}/?lang=jp`, { waitUntil: 'load' });
    await until(page, () => document.getElementById('problem').classList.contains('shown') &&
                            /Cross-Origin-Embedder-Policy/.test(document.getElementById('problem').textContent) &&
                            /ヘッダー/.test(document.getElementById('problem').textContent),
                null, 'the message for a host without isolation, in Japanese', 30);
    await page.screenshot({ path: path.join(shots, 'web-host-message.png') });

    if (problems.length) throw new Error(problems.join('\n'));
    console.log(`web test: ${firstBytes} bytes before the title, ${reloadBytes} on a reload (${reloadAnswers.join(', ')}); menu walkthrough and ` +
                'level 1 played; progress kept across a reload; a level waiting for its package; offline start; quit to the title; phone turned; ' +
                'plain host served');
  } finally {
    await browser.close();
    game.server.kill();
    plain.server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`web test failed: ${e.message}`);
  process.exit(1);
});
