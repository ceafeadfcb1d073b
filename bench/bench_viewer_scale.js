// How the viewer page grows with the drawing: pages of N of make_drawing's fittings (default
// 1,000, 10,000 and 100,000), each page's size against its drawing file's, and in the Chromium of
// the browser tests the time to the first drawing, a pan frame while the view moves, and the
// drawing again once it rests; each time as a ratio to the same figure at the first N, set beside
// the ratio of the counts (at or below it: linear or better); and once per page, the time from
// asking for the 3-D view to the first task after its first frame (WebGL drawn by the GPU
// process, in software where there is no GPU).
// Usage: node bench/bench_viewer_scale.js [N...] (needs npm ci in tests/browser; DUCT_BIN_DIR
// names the built programs, default build/bin).
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchChromium } = require('../tests/browser/browser.js');

const counts = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [1000, 10000, 100000];
const binDir = process.env.DUCT_BIN_DIR || path.resolve(__dirname, '..', 'build', 'bin');
const runs = 3;
const steps = 30;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// From navigation to the first drawing on screen (the page's ready mark, then two frames).
async function open(browser, file) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto('file://' + file, { waitUntil: 'load', timeout: 0 });
  const ms = await page.evaluate(async () => {
    await new Promise((r) => {
      if (document.body.dataset.ready === 'yes') r();
      else new MutationObserver(() => document.body.dataset.ready === 'yes' && r()).observe(document.body, { attributes: true });
    });
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return performance.now();
  });
  return { page, ms };
}

// The median time between frames while each frame pans the view by 1%.
function panFrame(page) {
  return page.evaluate(async (steps) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(performance.now())));
    let last = await frame();
    const times = [];
    for (let i = 0; i < steps; i++) {
      const b = window.viewer.box;
      window.viewer.setBox({ ...b, x: b.x + b.w * 0.01 });
      const now = await frame();
      times.push(now - last);
      last = now;
    }
    return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
  }, steps);
}

// The whole drawing drawn again, fitted, once the view rests: the time the page's drawing took.
function redraw(page) {
  return page.evaluate(async () => {
    await new Promise((r) => {
      document.getElementById('drawing').addEventListener('settled', r, { once: true });
      document.getElementById('fit').click();
    });
    return window.viewer.lastDrawMs;
  });
}

// From the 3-D button's click to the first task after the view's first frame.
function show3d(page) {
  return page.evaluate(async () => {
    const t0 = performance.now();
    document.querySelector('button[data-view="3d"]').click();
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    return performance.now() - t0;
  });
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'duct-bench-viewer-scale-'));
  const browser = await launchChromium({ extraArgs: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
  const rows = [];
  for (const n of counts) {
    const drawing = path.join(work, `fittings-${n}.drw`);
    const file = path.join(work, `fittings-${n}.html`);
    execFileSync(path.join(binDir, 'make_drawing'), [String(n), drawing]);
    const t = Date.now();
    execFileSync(path.join(binDir, 'ducthost'), ['view', drawing, '-o', file]);
    const writeS = (Date.now() - t) / 1000;
    const figures = { open: [], pan: [], redraw: [], three: [] };
    for (let r = 0; r < runs; r++) {
      const { page, ms } = await open(browser, file);
      figures.open.push(ms);
      figures.pan.push(await panFrame(page));
      figures.redraw.push(await redraw(page));
      if (r === 0) figures.three.push(await show3d(page));
      await page.close();
    }
    rows.push({ n, drawMb: fs.statSync(drawing).size / 1e6, pageMb: fs.statSync(file).size / 1e6, writeS,
      open: median(figures.open), pan: median(figures.pan), redraw: median(figures.redraw), three: figures.three[0] });
    fs.rmSync(drawing);
    fs.rmSync(file);
  }
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
  const base = rows[0];
  const ratio = (v, b) => (v / b).toFixed(2);
  console.log(`medians of ${runs} runs; ratios to ${base.n} fittings`);
  console.log('| fittings | drawing MB | page MB | page / drawing | written in | first drawing | ratio | pan frame | ratio | redraw | ratio | 3-D view | ratio | count ratio |');
  console.log('| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |');
  for (const r of rows) {
    console.log(`| ${r.n} | ${r.drawMb.toFixed(1)} | ${r.pageMb.toFixed(1)} | ${ratio(r.pageMb, r.drawMb)} | ${r.writeS.toFixed(1)} s | ` +
      `${r.open.toFixed(0)} ms | ${ratio(r.open, base.open)} | ${r.pan.toFixed(1)} ms | ${ratio(r.pan, base.pan)} | ` +
      `${r.redraw.toFixed(0)} ms | ${ratio(r.redraw, base.redraw)} | ${(r.three / 1000).toFixed(1)} s | ${ratio(r.three, base.three)} | ` +
      `${ratio(r.n, base.n)} |`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
