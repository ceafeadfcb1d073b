// The viewer page in headless Chromium: the demo page loads cleanly with an element for every
// entity, picking the elbow shows its facts and its grips where `grips` puts them, layers hide,
// the wheel zooms about the cursor, a drag pans, drawing texts cannot inject markup, and a page
// of 10,000 entities opens. Screenshots of the demo page, as opened and with the elbow picked,
// are kept under DUCT_ARTEFACT_DIR.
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

describe('the demo page', () => {
  let page;
  let errors;
  before(async () => {
    ({ page, errors } = await openViewer(browser, demoPage));
  });
  after(async () => {
    await page.close();
  });

  test('loads with no console error and an element for every entity in every view', async () => {
    fs.mkdirSync(artefacts, { recursive: true });
    await page.screenshot({ path: path.join(artefacts, 'demo-page.png') });
    const handles = JSON.parse(ducthost('draw', demo, '--json')).entities.map((e) => e.handle);
    assert.ok(handles.length >= 8, 'the demo holds its entities');
    for (const view of ['front', 'right', 'iso', 'top']) {
      await page.click(`button[data-view="${view}"]`);
      const shown = await page.$$eval('#view g[data-handle]', (gs) => gs.map((g) => g.dataset.handle));
      assert.deepEqual([...shown].sort(), [...handles].sort(), view);
      assert.equal(await page.evaluate(() => window.viewer.view), view);
    }
    assert.deepEqual(errors, []);
  });

  test('a click on the elbow shows its handle, class, list text and grip markers', async () => {
    const elbow = handleListing(ducthost('list', demo), 'FELBOW');
    await page.click('#fit');
    await settled(page);
    // A point on one of the elbow's lines that no other entity covers.
    const at = await page.evaluate((handle) => {
      const g = document.querySelector(`#view g[data-handle="${handle}"]`);
      for (const el of g.querySelectorAll('polyline, polygon, path')) {
        const length = el.getTotalLength();
        for (const t of [0.5, 0.3, 0.7, 0.1, 0.9]) {
          const p = el.getPointAtLength(length * t);
          const q = new DOMPoint(p.x, p.y).matrixTransform(el.getScreenCTM());
          const top = document.elementFromPoint(q.x, q.y);
          if (top && top.closest('g[data-handle]') === g) return { x: q.x, y: q.y };
        }
      }
      return null;
    }, elbow);
    assert.ok(at, 'some line of the elbow can be clicked');
    await page.mouse.click(at.x, at.y);
    assert.equal(await page.evaluate(() => window.viewer.selected), elbow);
    const shown = await page.evaluate(() => ({
      handle: document.getElementById('info-handle').textContent,
      cls: document.getElementById('info-class').textContent,
      list: document.getElementById('info-list').textContent,
      hidden: document.getElementById('info').hidden,
      highlighted: [...document.querySelectorAll('#view g.selected')].map((g) => g.dataset.handle),
    }));
    assert.equal(shown.hidden, false);
    assert.equal(shown.handle, elbow);
    assert.equal(shown.cls, 'SAGenFitting');
    assert.equal(shown.list, ducthost('list', demo, '--handle', elbow));
    assert.deepEqual(shown.highlighted, [elbow]);
    await page.screenshot({ path: path.join(artefacts, 'demo-elbow-picked.png') });

    const grips = JSON.parse(ducthost('grips', demo, '--handle', elbow, '--json')).points;
    const markers = await page.$$eval('#overlay path[data-kind="grip"]', (ms) => ms.map((m) => {
      const r = m.getBoundingClientRect();
      return { point: m.dataset.point.split(',').map(Number), x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }));
    assert.deepEqual(markers.map((m) => m.point), grips);
    // In plan, screen x follows world x and screen y runs against world y, at one scale, and each
    // grip sits on the elbow's picture.
    const box = await page.$eval(`#view g[data-handle="${elbow}"]`, (g) => g.getBoundingClientRect().toJSON());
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
  });

  test('hiding a layer hides its entities and only those', async () => {
    const visible = () => page.$$eval('#view g[data-handle]', (gs) =>
      gs.map((g) => {
        let shown = true;
        for (let el = g; el && el.id !== 'drawing'; el = el.parentElement) shown &&= getComputedStyle(el).display !== 'none';
        return { layer: g.dataset.layer, shown };
      }));
    assert.ok((await visible()).every((g) => g.shown));
    await page.click('#layers input[data-layer="DUCT"]');
    const after = await visible();
    assert.ok(after.some((g) => g.layer === 'DUCT'));
    for (const g of after) assert.equal(g.shown, g.layer !== 'DUCT', g.layer);
    await page.click('#layers input[data-layer="DUCT"]');
    assert.ok((await visible()).every((g) => g.shown));
  });

  test('the wheel zooms about the cursor and a drag pans', async () => {
    await page.click('#fit');
    await settled(page);
    const viewBox = () => page.$eval('#drawing', (s) => s.getAttribute('viewBox').split(' ').map(Number));
    const userAt = (x, y) => page.$eval('#drawing', (s, x, y) => {
      const p = new DOMPoint(x, y).matrixTransform(s.getScreenCTM().inverse());
      return [p.x, p.y];
    }, x, y);
    const stage = await page.$eval('#stage', (s) => s.getBoundingClientRect().toJSON());
    const cx = stage.left + stage.width * 0.3;
    const cy = stage.top + stage.height * 0.6;
    const before = await viewBox();
    const under = await userAt(cx, cy);
    await page.mouse.move(cx, cy);
    await page.mouse.wheel({ deltaY: -240 });
    await settled(page);
    const zoomed = await viewBox();
    assert.ok(zoomed[2] < before[2] * 0.9, `zoomed in: ${before} -> ${zoomed}`);
    const stays = await userAt(cx, cy);
    assert.ok(Math.abs(stays[0] - under[0]) < 0.5 && Math.abs(stays[1] - under[1]) < 0.5, `${under} -> ${stays}`);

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

  test('the search finds entities by handle, class and fitting name', async () => {
    const find = async (query) => {
      await page.$eval('#search', (s) => { s.value = ''; });
      await page.type('#search', query);
      return page.$$eval('#results li', (lis) => lis.map((li) => li.dataset.handle));
    };
    const elbow = handleListing(ducthost('list', demo), 'FELBOW');
    const entities = JSON.parse(ducthost('draw', demo, '--json')).entities;
    const byName = await find('elbow');
    assert.ok(byName.includes(elbow), byName.join(' '));
    assert.equal((await find(elbow.toLowerCase()))[0], elbow, 'a handle is found first, in either case');
    const fittings = entities.filter((e) => e.class === 'SAGenFitting').map((e) => e.handle);
    assert.deepEqual(await find('SAGenFitting'), fittings);
    await find('elbow');
    await page.click('#results li');
    assert.equal(await page.evaluate(() => window.viewer.selected), elbow);
    assert.deepEqual(await find('no such thing'), []);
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
  assert.equal(await page.$$eval('#view g[data-handle]', (gs) => gs.length), 3);
  await page.close();
});

test('a drawing of 10,000 entities opens', async () => {
  const drawing = path.join(work, 'many.drw');
  const file = path.join(work, 'many.html');
  run('sampledrawing', ['many', '10000', drawing]);
  ducthost('view', drawing, '-o', file);
  const { page, errors } = await openViewer(browser, file);
  assert.equal(await page.$$eval('#view g[data-handle]', (gs) => gs.length), 10000);
  const counts = await page.$$eval('#layers td.count', (tds) => tds.map((td) => Number(td.textContent)));
  assert.deepEqual(counts, [2000, 2000, 2000, 2000, 2000]);
  assert.deepEqual(errors, []);
  await page.close();
});
