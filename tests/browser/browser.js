// Starting the installed Chromium headless for the viewer's tests and benchmark: found on PATH
// or through DUCT_CHROMIUM, a fresh profile each time, never a downloaded browser.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

function findChromium() {
  const named = process.env.DUCT_CHROMIUM;
  if (named) return fs.existsSync(named) ? named : null;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// `extraArgs`: more switches (the benchmark lifts the frame-rate limit).
async function launchChromium({ extraArgs = [] } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('chromium not found on PATH (or DUCT_CHROMIUM); ./run test installs it');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'duct-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // WebGL without a GPU (the viewer's 3-D view): the software renderer, which Chromium no longer
  // falls back to by itself. The pages driven here are the project's own.
  args.push('--enable-unsafe-swiftshader');
  args.push(...extraArgs);
  // Chromium refuses to start its sandbox as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  // The profile goes once the browser process has ended and stopped writing to it.
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return browser;
}

// Opens a page file and waits until the viewer says it is ready; collects console errors.
async function openViewer(browser, file, { width = 1280, height = 800 } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
  page.on('pageerror', (err) => errors.push(String(err)));
  page.on('requestfailed', (req) => errors.push(`request failed: ${req.url()}`));
  await page.setViewport({ width, height });
  await page.goto('file://' + path.resolve(file), { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="yes"]');
  return { page, errors };
}

module.exports = { findChromium, launchChromium, openViewer };
