// The viewer page in headless Chromium: the demo page loads cleanly and draws every entity in
// every view, picking the elbow shows its facts and its grips where `grips` puts them, a second
// click reaches the entity under, layers hide, the wheel zooms about the cursor, a drag pans, the
// readout and the measured distance give the drawing's numbers, the 3-D view draws and picks,
// every colour reads on white, drawing texts cannot inject markup, and a page of 10,000 entities
// opens. Screenshots of the demo page (as opened, with the elbow picked, in 3-D) are kept under
// DUCT_ARTEFACT_DIR.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const SKIP = 77;
function missing(why) {
  if (process.env.DUCT_BROWSER_REQUIRED) throw new Error(why);
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}
let browserModule;
try {
  browserModule = require('./browser.js');
} catch (e) {
  missing(`puppeteer-core is not installed (npm ci in tests/browser; ./run test does it): ${e.message}`);
}
const { findChromium, launchChromium, openViewer } = browserModule;
if (!findChromium()) missing('chromium not found on PATH or DUCT_CHROMIUM (./run test installs it)');

const binDir = process.env.DUCT_BIN_DIR || path.resolve('bin');
const artefacts = process.env.DUCT_ARTEFACT_DIR || path.resolve('browser-artefacts');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'duct-viewer-'));

function run(program, args) {
  return execFileSync(path.join(binDir, program), args, { encoding: 'utf8', maxBuffer: 64 << 20 });
}
function ducthost(...args) {
  return run('ducthost', args);
}

// The handle of the entity whose listing names the fitting, from `ducthost list`.
function handleListing(listText, fittingName) {
  for (const block of listText.split(/\n(?=\s+\S+\s+Layer: )/)) {
    if (block.includes(`Fitting Name: ${fittingName}\n`)) return block.match(/Handle = (\w+)/)[1];
  }
  throw new Error(`no entity lists the fitting name ${fittingName}`);
}

let browser;
const demo = path.join(work, 'demo.drw');
const demoPage = path.join(work, 'demo.html');

before(async () => {
  ducthost('demo', '--out', work);
  ducthost('view', demo, '-o', demoPage);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Waits until the page has drawn its view box after the last pan or zoom.
async function settled(page) {
  await page.waitForFunction(() => window.viewer.settled);
}

// WCAG contrast of two "#rrggbb" colours.
function contrast(a, b) {
  const lum = (hex) => {
    const c = [1, 3, 5].map((k) => parseInt(hex.slice(k, k + 2), 16) / 255)
      .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// Pixels of the stage's canvas (2-D or 3-D) that differ from its background, counted in the page.
function drawnPixels(page, selector) {
  return page.$eval(selector, (c) => {
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i + 3] > 0 && (px[i] < 250 || px[i + 1] < 250 || px[i + 2] < 250)) n++;
    return n;
  });
}

// A point on one of the entity's lines where it is the first under the cursor.
function clearPointOf(page, handle) {
  return page.evaluate((h) => window.viewer.screenPointsOf(h).find((p) => window.viewer.hitsAt(p.x, p.y)[0] === h) || null, handle);
}

describe('the demo page', () => {
  let page;
  let errors;
  let elbow;
  let drawing;
  before(async () => {
    ({ page, errors } = await openViewer(browser, demoPage));
    elbow = handleListing(ducthost('list', demo), 'FELBOW');
    drawing = JSON.parse(ducthost('draw', demo, '--json')).entities;
  });
  after(async () => {
    await page.close();
  });

  test('loads with no console error, holds every entity and draws each in every view', async () => {
    fs.mkdirSync(artefacts, { recursive: true });
    await page.screenshot({ path: path.join(artefacts, 'demo-page.png') });
    const handles = drawing.map((e) => e.handle);
    assert.ok(handles.length >= 8, 'the demo holds its entities');
    assert.deepEqual(await page.$$eval('#layers td.count', (tds) => tds.reduce((n, td) => n + Number(td.textContent), 0)), handles.length);
    const drawsSomething = drawing.filter((e) => e.primitives.length > 0).map((e) => e.handle).sort();
    for (const view of ['front', 'right', 'iso', 'top']) {
      await page.click(`button[data-view="${view}"]`);
      await settled(page);
      const inView = await page.evaluate((v) => window.viewer.handlesIn(v), view);
      assert.deepEqual([...inView].sort(), drawsSomething, view);
      // Fitted, every one of them is drawn, and the canvas shows it.
      assert.deepEqual([...await page.evaluate(() => window.viewer.shownHandles())].sort(), drawsSomething, view);
      assert.ok(await drawnPixels(page, '#drawing') > 1000, view);
      assert.equal(await page.evaluate(() => window.viewer.view), view);
    }
    assert.deepEqual(errors, []);
  });

  test('a click on the elbow shows its handle, class, list text and grip markers, the selection on top', async () => {
    await page.click('#fit');
    await settled(page);
    const at = await clearPointOf(page, elbow);
    assert.ok(at, 'some line of the elbow can be clicked');
    await page.mouse.click(at.x, at.y);
    assert.equal(await page.evaluate(() => window.viewer.selected), elbow);
    const shown = await page.evaluate(() => ({
      handle: document.getElementById('info-handle').textContent,
      cls: document.getElementById('info-class').textContent,
      list: document.getElementById('info-list').textContent,
      hidden: document.getElementById('info').hidden,
    }));
    assert.equal(shown.hidden, false);
    assert.equal(shown.handle, elbow);
    assert.equal(shown.cls, 'SAGenFitting');
    assert.equal(shown.list, ducthost('list', demo, '--handle', elbow));
    await page.screenshot({ path: path.join(artefacts, 'demo-elbow-picked.png') });

    const grips = JSON.parse(ducthost('grips', demo, '--handle', elbow, '--json')).points;
    const markers = await page.$$eval('#overlay path[data-kind="grip"]', (ms) => ms.map((m) => {
      const r = m.getBoundingClientRect();
      return { point: m.dataset.point.split(',').map(Number), x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }));
    assert.deepEqual(markers.map((m) => m.point), grips);
    // In plan, screen x follows world x and screen y runs against world y, at one scale, and each
    // grip sits on the elbow's picture.
    const box = await page.evaluate((h) => window.viewer.screenBoxOf(h), elbow);
    for (const m of markers) {
      assert.ok(m.x >= box.left - 2 && m.x <= box.right + 2 && m.y >= box.top - 2 && m.y <= box.bottom + 2, JSON.stringify(m));
    }
    for (let i = 1; i < markers.length; ++i) {
      const [a, b] = [markers[0], markers[i]];
      const kx = (b.x - a.x) / (b.point[0] - a.point[0]);
      const ky = -(b.y - a.y) / (b.point[1] - a.point[1]);
      assert.ok(kx > 0 && Math.abs(kx - ky) < 0.02 * kx, `scale ${kx} and ${ky}`);
    }
    // The snap points come as their own symbols.
    const kinds = await page.$$eval('#overlay path[data-kind]', (ms) => [...new Set(ms.map((m) => m.dataset.kind))]);
    assert.ok(kinds.includes('grip') && kinds.length > 1, kinds.join(' '));
    // Every line of the elbow is drawn in the selection's colour, over whatever crosses it.
    const colors = await page.evaluate((h) => {
      const c = document.getElementById('drawing');
      const g = c.getContext('2d');
      const r = c.getBoundingClientRect();
      const k = c.width / r.width;
      return window.viewer.screenPointsOf(h).map((p) => {
        return [...g.getImageData(Math.floor((p.x - r.left) * k), Math.floor((p.y - r.top) * k), 1, 1).data].slice(0, 3);
      });
    }, elbow);
    const want = await page.evaluate(() => window.viewer.selectionColor);
    const rgb = [1, 3, 5].map((k) => parseInt(want.slice(k, k + 2), 16));
    const near = colors.filter((c) => c.every((v, k) => Math.abs(v - rgb[k]) <= 48));
    assert.ok(colors.length > 10);
    assert.ok(near.length >= colors.length * 0.9, `${near.length} of ${colors.length} in ${want}`);
  });

  test('a second click on the same spot picks the entity under the first, all of them listed', async () => {
    await page.click('#fit');
    await settled(page);
    // A point on the elbow's lines where another entity is drawn over it.
    const spot = await page.evaluate((h) => {
      for (const p of window.viewer.screenPointsOf(h)) {
        const hits = window.viewer.hitsAt(p.x, p.y);
        if (hits.length >= 2 && hits[0] !== h && hits.includes(h)) return { ...p, hits };
      }
      return null;
    }, elbow);
    assert.ok(spot, 'some line of the elbow has another entity over it');
    const picked = [];
    for (let k = 0; k < spot.hits.length; ++k) {
      await page.mouse.click(spot.x, spot.y);
      picked.push(await page.evaluate(() => window.viewer.selected));
    }
    assert.deepEqual(picked, spot.hits);
    assert.ok(picked.includes(elbow));
    assert.deepEqual(await page.$$eval('#under li', (lis) => lis.map((li) => li.dataset.handle)), spot.hits);
    // One more goes round to the first.
    await page.mouse.click(spot.x, spot.y);
    assert.equal(await page.evaluate(() => window.viewer.selected), spot.hits[0]);
    await page.mouse.click(5, 5 + (await page.$eval('#stage', (s) => s.getBoundingClientRect().top)));
  });

  test('hiding a layer hides its entities and only those; all off and all on', async () => {
    await page.click('#fit');
    await settled(page);
    const shown = () => page.evaluate(() => window.viewer.shownHandles().map((h) => ({ h, layer: window.viewer.layerOf(h) })));
    const all = await shown();
    assert.ok(all.some((g) => g.layer === 'DUCT'));
    await page.click('#layers input[data-layer="DUCT"]');
    const after = await shown();
    assert.deepEqual(after.map((g) => g.h), all.filter((g) => g.layer !== 'DUCT').map((g) => g.h));
    await page.click('#layers input[data-layer="DUCT"]');
    assert.deepEqual(await shown(), all);
    await page.click('#layers-off');
    assert.deepEqual(await shown(), []);
    assert.equal(await drawnPixels(page, '#drawing'), 0);
    assert.ok(await page.$$eval('#layers input[data-layer]', (ts) => ts.every((t) => !t.checked)));
    await page.click('#layers-on');
    assert.deepEqual(await shown(), all);
  });

  test('the wheel zooms about the cursor and a drag pans; the zoom readout and scale bar follow', async () => {
    await page.click('#fit');
    await settled(page);
    const viewBox = () => page.evaluate(() => { const b = window.viewer.box; return [b.x, b.y, b.w, b.h]; });
    const userAt = (x, y) => page.evaluate((x, y) => { const u = window.viewer.clientToUser(x, y); return [u.x, u.y]; }, x, y);
    const stage = await page.$eval('#stage', (s) => s.getBoundingClientRect().toJSON());
    const cx = stage.left + stage.width * 0.3;
    const cy = stage.top + stage.height * 0.6;
    const before = await viewBox();
    assert.equal(await page.$eval('#zoom', (z) => z.textContent), 'Zoom 100%');
    const bar = () => page.$eval('#scalebar .bar', (b) => ({ px: b.getBoundingClientRect().width, length: Number(b.dataset.length) }));
    const barBefore = await bar();
    const under = await userAt(cx, cy);
    await page.mouse.move(cx, cy);
    await page.mouse.wheel({ deltaY: -240 });
    await settled(page);
    const zoomed = await viewBox();
    assert.ok(zoomed[2] < before[2] * 0.9, `zoomed in: ${before} -> ${zoomed}`);
    const stays = await userAt(cx, cy);
    assert.ok(Math.abs(stays[0] - under[0]) < 0.5 && Math.abs(stays[1] - under[1]) < 0.5, `${under} -> ${stays}`);
    assert.equal(await page.$eval('#zoom', (z) => z.textContent), `Zoom ${Math.round((before[2] / zoomed[2]) * 100)}%`);
    // The bar's pixels per unit grow with the zoom.
    const barAfter = await bar();
    const k = (barAfter.px / barAfter.length) / (barBefore.px / barBefore.length);
    assert.ok(Math.abs(k - before[2] / zoomed[2]) < 0.02 * k, `bar scale ${k}`);

    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 100, cy + 50, { steps: 5 });
    await page.mouse.up();
    await settled(page);
    const panned = await viewBox();
    const scale = stage.width / zoomed[2] < stage.height / zoomed[3] ? stage.width / zoomed[2] : stage.height / zoomed[3];
    assert.ok(Math.abs(panned[0] - (zoomed[0] - 100 / scale)) < 0.5, `${zoomed} -> ${panned}`);
    assert.ok(Math.abs(panned[1] - (zoomed[1] - 50 / scale)) < 0.5, `${zoomed} -> ${panned}`);
    assert.equal(panned[2], zoomed[2]);
  });

  test('the readout under a grip shows its coordinates; a measured distance between two snap points is theirs', async () => {
    await page.click('#fit');
    await settled(page);
    await page.evaluate((h) => window.viewer.select(h), elbow);
    const marks = await page.$$eval('#overlay path[data-kind]', (ms) => ms.map((m) => {
      const r = m.getBoundingClientRect();
      return { kind: m.dataset.kind, point: m.dataset.point.split(',').map(Number), x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }));
    const grip = marks.find((m) => m.kind === 'grip');
    await page.mouse.move(grip.x, grip.y);
    const readout = await page.$eval('#readout', (r) => r.textContent);
    const m = readout.match(/^x (-?[\d.]+) {2}y (-?[\d.]+) {2}(inches|millimetres)$/);
    assert.ok(m, readout);
    // Within a pixel of the grip, in drawing units.
    const px = await page.evaluate(() => {
      const a = window.viewer.clientToUser(0, 0), b = window.viewer.clientToUser(1, 0);
      return (b.x - a.x) / (window.viewer.worldToUser([1, 0, 0]).x - window.viewer.worldToUser([0, 0, 0]).x);
    });
    assert.ok(Math.abs(Number(m[1]) - grip.point[0]) <= px && Math.abs(Number(m[2]) - grip.point[1]) <= px, `${readout} at ${grip.point}`);

    const snaps = marks.filter((k) => ['end', 'mid', 'center', 'node'].includes(k.kind));
    const [a, b] = [snaps[0], snaps.find((k) => Math.hypot(k.x - snaps[0].x, k.y - snaps[0].y) > 30)];
    assert.ok(a && b, 'two snap markers apart');
    await page.click('#measure');
    // A few pixels off each marker: the point snaps to it.
    await page.mouse.click(a.x + 3, a.y - 2);
    await page.mouse.click(b.x - 2, b.y + 3);
    const said = await page.$eval('#distance', (d) => d.textContent);
    const dist = Math.hypot(...[0, 1, 2].map((c) => b.point[c] - a.point[c]));
    const shownDist = Number(said.match(/^Distance (-?[\d.]+) in/)[1]);
    assert.ok(Math.abs(shownDist - dist) < 0.0006, `${said}: ${dist}`);
    assert.equal(await page.evaluate(() => window.viewer.selected), elbow, 'measuring picks no entity');
    await page.click('#measure');
    assert.equal(await page.$eval('#distance', (d) => d.textContent), '');
  });

  test('every colour drawn reads at 3:1 on white; the dark theme shows the drawing\'s own', async () => {
    const light = await page.evaluate(() => window.viewer.drawnColors());
    assert.ok(light.length > 5);
    for (const c of light) assert.ok(contrast(c, '#ffffff') >= 3, `${c}: ${contrast(c, '#ffffff').toFixed(2)}`);
    // Layer TAGS is colour 2, pure yellow: darkened on white, as it is on black.
    const tags = drawing.find((e) => e.layer === 'TAGS');
    assert.ok(tags);
    assert.ok(!light.includes('#ffff00'));
    const swatches = () => page.$$eval('#layers .swatch', (ss) => ss.map((sw) => getComputedStyle(sw).backgroundColor));
    const rgbHex = (c) => '#' + c.match(/\d+/g).slice(0, 3).map((v) => Number(v).toString(16).padStart(2, '0')).join('');
    for (const c of await swatches()) assert.ok(contrast(rgbHex(c), '#ffffff') >= 3, `layer swatch ${c}`);
    await page.click('#theme');
    assert.ok((await page.evaluate(() => window.viewer.drawnColors())).includes('#ffff00'));
    assert.ok((await swatches()).includes('rgb(255, 255, 0)'));
    assert.equal(await page.$eval('#stage', (s) => getComputedStyle(s).backgroundColor), 'rgb(0, 0, 0)');
    await page.click('#theme');
  });

  test('labels sit on their entities, apart from each other', async () => {
    await page.click('#fit');
    await settled(page);
    await page.click('#labels');
    const labels = await page.evaluate(() => window.viewer.labels);
    assert.ok(labels.length >= 8, `${labels.length} labels`);
    for (let i = 0; i < labels.length; ++i) {
      for (let j = i + 1; j < labels.length; ++j) {
        const [p, q] = [labels[i], labels[j]];
        assert.ok(p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y, `${p.handle} and ${q.handle} overlap`);
      }
    }
    // Each anchor is a point its entity draws.
    for (const l of labels) {
      const hits = await page.evaluate((a) => window.viewer.hitsAt(a.x, a.y), l.anchor);
      assert.ok(hits.includes(l.handle), `${l.handle} anchored on ${hits}`);
    }
    await page.click('#labels');
  });

  test('the 3-D view draws shaded bodies, and a click on the body names its handle', async () => {
    const body = drawing.find((e) => e.class === 'Ny3DSolid').handle;
    await page.click('button[data-view="3d"]');
    await page.waitForFunction(() => window.viewer.settled);
    assert.ok(await drawnPixels(page, '#three canvas') > 5000);
    await page.screenshot({ path: path.join(artefacts, 'demo-3d.png') });
    const at = await page.evaluate((h) => window.viewer.three.screenPointOf(h), body);
    const hits = await page.evaluate((p) => window.viewer.hitsAt(p.x, p.y), at);
    assert.equal(hits[0], body, hits.join(' '));
    await page.mouse.click(at.x, at.y);
    assert.equal(await page.$eval('#info-handle', (d) => d.textContent), body);
    assert.equal(await page.$eval('#info-class', (d) => d.textContent), 'Ny3DSolid');
    // Its layer off, it is gone from the picture and cannot be picked.
    const before = await drawnPixels(page, '#three canvas');
    await page.click('#layers input[data-layer="SOLIDS"]');
    assert.ok(await drawnPixels(page, '#three canvas') < before);
    assert.ok(!(await page.evaluate((p) => window.viewer.hitsAt(p.x, p.y), at)).includes(body));
    await page.click('#layers input[data-layer="SOLIDS"]');
    // A drag orbits: the picture changes.
    const still = await page.$eval('#three canvas', (c) => c.toDataURL());
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.mouse.move(at.x + 80, at.y + 30, { steps: 5 });
    await page.mouse.up();
    assert.notEqual(await page.$eval('#three canvas', (c) => c.toDataURL()), still);
    await page.click('button[data-view="top"]');
    assert.deepEqual(errors, []);
  });

  test('the search finds entities by handle, class and fitting name, listed under its box', async () => {
    const find = async (query) => {
      await page.$eval('#search', (s) => { s.value = ''; });
      await page.type('#search', query);
      return page.$$eval('#results li', (lis) => lis.map((li) => li.dataset.handle));
    };
    const byName = await find('elbow');
    assert.ok(byName.includes(elbow), byName.join(' '));
    const [boxRect, listRect] = await page.evaluate(() => ['#search', '#results'].map((s) => document.querySelector(s).getBoundingClientRect().toJSON()));
    assert.ok(Math.abs(listRect.left - boxRect.left) < 2 && listRect.top >= boxRect.bottom - 1 && listRect.top < boxRect.bottom + 6,
      `${JSON.stringify(boxRect)} ${JSON.stringify(listRect)}`);
    assert.equal((await find(elbow.toLowerCase()))[0], elbow, 'a handle is found first, in either case');
    const fittings = drawing.filter((e) => e.class === 'SAGenFitting').map((e) => e.handle);
    assert.deepEqual(await find('SAGenFitting'), fittings);
    await find('elbow');
    await page.click('#results li');
    assert.equal(await page.evaluate(() => window.viewer.selected), elbow);
    assert.deepEqual(await find('no such thing'), []);
  });

  test('the panel folds away and the drawing takes its room; printed, the drawing alone is fitted', async () => {
    const width = () => page.$eval('#stage', (s) => s.getBoundingClientRect().width);
    const open = await width();
    await page.click('#panel-toggle');
    assert.equal(await page.$eval('#panel', (p) => getComputedStyle(p).display), 'none');
    assert.ok(await width() > open + 300);
    await page.click('#panel-toggle');
    assert.equal(await width(), open);

    await page.mouse.move(400, 400);
    await page.mouse.wheel({ deltaY: -240 });
    await settled(page);
    await page.emulateMediaType('print');
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const printed = await page.evaluate(() => ({
      hidden: ['header', 'aside', '#status'].map((s) => getComputedStyle(document.querySelector(s)).display),
      canvas: getComputedStyle(document.getElementById('drawing')).display,
      box: window.viewer.box,
    }));
    assert.deepEqual(printed.hidden, ['none', 'none', 'none']);
    assert.notEqual(printed.canvas, 'none');
    const fitted = await page.evaluate(() => { const f = window.viewer.box; return f; });
    assert.equal(fitted.x, 0);
    assert.equal(fitted.y, 0);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await page.emulateMediaType(null);
  });
});

test('texts of the drawing stay text: layer names and texts cannot inject markup', async () => {
  const drawing = path.join(work, 'hostile.drw');
  const file = path.join(work, 'hostile.html');
  run('sampledrawing', ['hostile', drawing]);
  ducthost('view', drawing, '-o', file);
  const { page, errors } = await openViewer(browser, file);
  assert.deepEqual(errors, []);
  assert.equal(await page.evaluate(() => window.injected), undefined);
  assert.equal(await page.$$eval('img', (imgs) => imgs.length), 0);
  const layers = await page.$$eval('#layers td:nth-child(3)', (tds) => tds.map((td) => td.textContent));
  assert.ok(layers.includes('<img src=x onerror="window.injected=1">'), layers.join('|'));
  assert.equal((await page.evaluate(() => window.viewer.handlesIn('top'))).length, 3);
  await page.close();
});

test('an empty drawing opens in every view and picks nothing', async () => {
  const drawing = path.join(work, 'empty.drw');
  const file = path.join(work, 'empty.html');
  run('sampledrawing', ['many', '0', drawing]);
  ducthost('view', drawing, '-o', file);
  const { page, errors } = await openViewer(browser, file);
  for (const view of ['front', 'right', 'iso', '3d', 'top']) {
    await page.click(`button[data-view="${view}"]`);
    await page.mouse.click(300, 300);
    assert.equal(await page.evaluate(() => window.viewer.selected), null, view);
  }
  assert.deepEqual(await page.evaluate(() => window.viewer.handlesIn('top')), []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a drawing of 10,000 entities opens', async () => {
  const drawing = path.join(work, 'many.drw');
  const file = path.join(work, 'many.html');
  run('sampledrawing', ['many', '10000', drawing]);
  ducthost('view', drawing, '-o', file);
  const { page, errors } = await openViewer(browser, file);
  for (const view of ['top', 'iso']) assert.equal((await page.evaluate((v) => window.viewer.handlesIn(v), view)).length, 10000);
  await page.click('button[data-view="top"]');
  await settled(page);
  assert.equal((await page.evaluate(() => window.viewer.shownHandles())).length, 10000);
  const counts = await page.$$eval('#layers td.count', (tds) => tds.map((td) => Number(td.textContent)));
  assert.deepEqual(counts, [2000, 2000, 2000, 2000, 2000]);
  assert.deepEqual(errors, []);
  await page.close();
});
