// Benchmark of the viewer page in the Chromium the browser tests drive: opening a page of N
// entities, pan and zoom frames while the pointer moves, and the redraw once it rests. Each
// figure comes with a reference measured in the same run, in the same browser:
//   open      -> the SVG that `render` writes for the same drawing, opened on its own;
//   pan/zoom  -> the same steps done on that SVG by changing its view box (every entity drawn
//                again per frame, as a viewer without the layer move would);
//   frame     -> the same steps on an empty page (the browser's own frame cost).
// Usage: node bench/bench_viewer.js [N] (needs npm ci in tests/browser; DUCT_BIN_DIR names the
// built programs, default build/bin).
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchChromium } = require('../tests/browser/browser.js');

const count = Number(process.argv[2] || 10000);
const binDir = process.env.DUCT_BIN_DIR || path.resolve(__dirname, '..', 'build', 'bin');
const runs = 5;
const steps = 30;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Opens `file` and answers the milliseconds from navigation to `ready` (a function run in the page).
async function openTime(browser, file, ready) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto('file://' + file, { waitUntil: 'load' });
  const ms = await page.evaluate(ready);
  return { page, ms };
}

// Steps that each change the view and wait for the next frame; answers the median frame time.
function framesIn(page, move) {
  return page.evaluate(async (steps, move) => {
    const step = new Function('i', move);
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(performance.now())));
    let last = await frame();
    const times = [];
    for (let i = 0; i < steps; i++) {
      step(i);
      const now = await frame();
      times.push(now - last);
      last = now;
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  }, steps, move);
}

const viewerReady = async () => {
  await new Promise((r) => {
    if (document.body.dataset.ready === 'yes') r();
    else new MutationObserver(() => document.body.dataset.ready === 'yes' && r()).observe(document.body, { attributes: true });
  });
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  return performance.now();
};
const svgReady = async () => {
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  return performance.now();
};

const viewerPan = 'const b = window.viewer.box; window.viewer.setBox({ ...b, x: b.x + b.w * 0.01 });';
const viewerZoom = 'const b = window.viewer.box; const f = i % 2 ? 1.05 : 1 / 1.05; ' +
  'window.viewer.setBox({ x: b.x + b.w * (1 - f) / 2, y: b.y + b.h * (1 - f) / 2, w: b.w * f, h: b.h * f });';
const svgPan = 'const s = document.documentElement; const v = s.viewBox.baseVal; v.x += v.width * 0.01;';
const svgZoom = 'const v = document.documentElement.viewBox.baseVal; const f = i % 2 ? 1.05 : 1 / 1.05; ' +
  'v.x += v.width * (1 - f) / 2; v.y += v.height * (1 - f) / 2; v.width *= f; v.height *= f;';

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'duct-bench-viewer-'));
  const drawing = path.join(work, 'many.drw');
  const page = path.join(work, 'many.html');
  const svg = path.join(work, 'many.svg');
  const empty = path.join(work, 'empty.html');
  execFileSync(path.join(binDir, 'sampledrawing'), ['many', String(count), drawing]);
  let t = Date.now();
  execFileSync(path.join(binDir, 'ducthost'), ['view', drawing, '-o', page]);
  const writeMs = Date.now() - t;
  t = Date.now();
  execFileSync(path.join(binDir, 'ducthost'), ['render', drawing, '-o', svg, '--size', '1000']);
  const renderMs = Date.now() - t;
  fs.writeFileSync(empty, '<!DOCTYPE html><html><body><div></div></body></html>');

  // Frames are not held to the display's rate, so each one costs what its work costs.
  const browser = await launchChromium({ extraArgs: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
  const figures = { open: [], openRef: [], pan: [], panRef: [], zoom: [], zoomRef: [], frameRef: [], settle: [] };
  for (let r = 0; r < runs; r++) {
    const viewer = await openTime(browser, page, viewerReady);
    figures.open.push(viewer.ms);
    figures.pan.push(await framesIn(viewer.page, viewerPan));
    figures.zoom.push(await framesIn(viewer.page, viewerZoom));
    figures.settle.push(await viewer.page.evaluate(async () => {
      const b = window.viewer.box;
      const t0 = performance.now();
      await new Promise((r) => {
        document.getElementById('drawing').addEventListener('settled', r, { once: true });
        window.viewer.setBox({ ...b, x: b.x + 1 });
      });
      const rested = performance.now();
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return { wait: rested - t0, redraw: performance.now() - rested };
    }).then((s) => s.redraw));
    await viewer.page.close();

    const plain = await openTime(browser, svg, svgReady);
    figures.openRef.push(plain.ms);
    figures.panRef.push(await framesIn(plain.page, svgPan));
    figures.zoomRef.push(await framesIn(plain.page, svgZoom));
    await plain.page.close();

    const blank = await openTime(browser, empty, svgReady);
    figures.frameRef.push(await framesIn(blank.page, 'document.body.firstChild.textContent = String(i);'));
    await blank.page.close();
  }
  await browser.close();
  const m = Object.fromEntries(Object.entries(figures).map(([k, v]) => [k, median(v)]));
  const pageMb = fs.statSync(page).size / 1e6;
  fs.rmSync(work, { recursive: true, force: true });
  const row = (what, ms, refName, ref) =>
    `| ${what} | ${ms.toFixed(0)} ms | ${refName} ${ref.toFixed(0)} ms | ${(ms / ref).toFixed(2)} |`;
  console.log(`entities ${count}, page ${pageMb.toFixed(1)} MB, written in ${writeMs} ms (render of the SVG ${renderMs} ms), medians of ${runs} runs`);
  console.log('| what | viewer | reference | ratio |');
  console.log('| --- | --- | --- | --- |');
  console.log(row('page opens (to drawn)', m.open, 'SVG alone', m.openRef));
  console.log(row('pan frame', m.pan, 'SVG view box', m.panRef));
  console.log(row('zoom frame', m.zoom, 'SVG view box', m.zoomRef));
  console.log(row('pan frame', m.pan, 'empty page', m.frameRef));
  console.log(row('redraw once resting', m.settle, 'SVG view box pan', m.panRef));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
