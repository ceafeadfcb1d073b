// The drawing viewer: four views, pan and zoom, layers, picking with grip and snap markers, search.
(() => {
  'use strict';
  performance.mark('viewer-start');
  const SVGNS = 'http://www.w3.org/2000/svg';
  const data = JSON.parse(document.getElementById('drawing-data').textContent);
  const svg = document.getElementById('drawing');
  const overlay = document.getElementById('overlay');
  const stage = document.getElementById('stage');
  const byHandle = new Map(data.entities.map((e) => [e.handle, e]));
  const hiddenLayers = new Set();
  const viewGroups = new Map();
  let viewName = null;
  let frame = null;
  let box = { x: 0, y: 0, w: 1, h: 1 };
  let selected = null;
  let redrawPending = false;

  // ---- views ----------------------------------------------------------------------------

  // Each view's drawing waits as SVG text until first shown, then is kept for the next time.
  function viewGroup(name) {
    if (!viewGroups.has(name)) {
      const source = document.getElementById('view-' + name);
      const doc = new DOMParser().parseFromString(
        `<svg xmlns="${SVGNS}"><g class="drawing">${source.textContent}</g></svg>`, 'image/svg+xml');
      const group = doc.querySelector('g.drawing');
      if (!group) throw new Error(`the ${name} view cannot be read`);
      viewGroups.set(name, document.adoptNode(group));
      source.remove();
    }
    return viewGroups.get(name);
  }

  function applyLayers(group) {
    for (const layer of group.children) layer.style.display = hiddenLayers.has(layer.dataset.layer) ? 'none' : '';
  }

  function showView(name) {
    const group = viewGroup(name);
    applyLayers(group);
    document.getElementById('view').replaceChildren(group);
    viewName = name;
    frame = data.views[name];
    drawnBox = null;   // another drawing: drawn afresh, not moved from the last one
    for (const b of document.querySelectorAll('button[data-view]')) b.classList.toggle('active', b.dataset.view === name);
    fit();
    if (selected) highlight(selected.handle);
  }

  // ---- pan and zoom ---------------------------------------------------------------------

  // A pan or zoom moves the drawing's rendered layer at once (the compositor shifts and scales
  // it), and the drawing is drawn again for the new view box once the pointer rests: a redraw of
  // every entity per frame would not keep up with a large drawing.
  let drawnBox = null;
  let settleTimer = 0;
  const SETTLE_MS = 120;

  function setBox(b) {
    box = b;
    if (!redrawPending) {
      redrawPending = true;
      requestAnimationFrame(() => {
        redrawPending = false;
        placeDrawing();
        drawMarkers();
      });
    }
    clearTimeout(settleTimer);
    settleTimer = setTimeout(settle, drawnBox ? SETTLE_MS : 0);
  }

  function placeDrawing() {
    if (!drawnBox) return;
    stage.classList.add('moving');
    const now = placement(box);
    const then = placement(drawnBox);
    const k = now.s / then.s;
    const tx = now.dx - k * then.dx + (drawnBox.x - box.x) * now.s;
    const ty = now.dy - k * then.dy + (drawnBox.y - box.y) * now.s;
    svg.style.transform = `matrix(${k},0,0,${k},${tx},${ty})`;
  }

  function settle() {
    drawnBox = { ...box };
    svg.setAttribute('viewBox', `${box.x} ${box.y} ${box.w} ${box.h}`);
    svg.style.transform = '';
    stage.classList.remove('moving');
    svg.dispatchEvent(new Event('settled'));
  }

  function fit() {
    setBox({ x: 0, y: 0, w: frame.width, h: frame.height });
  }

  // How a view box sits in the stage (preserveAspectRatio meet, centred).
  function placement(b = box) {
    const r = stage.getBoundingClientRect();
    const s = Math.min(r.width / b.w, r.height / b.h);
    return { r, s, dx: (r.width - b.w * s) / 2, dy: (r.height - b.h * s) / 2 };
  }

  function clientToUser(cx, cy) {
    const p = placement();
    return { x: box.x + (cx - p.r.left - p.dx) / p.s, y: box.y + (cy - p.r.top - p.dy) / p.s };
  }

  function worldToUser(pt) {
    const dot = (v) => pt[0] * v[0] + pt[1] * v[1] + pt[2] * v[2];
    return { x: (dot(frame.right) - frame.originX) * frame.scale, y: (frame.originY - dot(frame.up)) * frame.scale };
  }

  function zoomAt(cx, cy, factor) {
    const p = clientToUser(cx, cy);
    setBox({ x: p.x - (p.x - box.x) * factor, y: p.y - (p.y - box.y) * factor, w: box.w * factor, h: box.h * factor });
  }

  stage.addEventListener('wheel', (e) => {
    e.preventDefault();
    zoomAt(e.clientX, e.clientY, Math.exp(Math.max(-100, Math.min(100, e.deltaY)) * 0.002));
  }, { passive: false });

  let drag = null;
  stage.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    drag = { x: e.clientX, y: e.clientY, box: { ...box }, moved: false, s: placement().s };
    stage.setPointerCapture(e.pointerId);
  });
  stage.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    if (!drag.moved && Math.hypot(dx, dy) < 3) return;
    drag.moved = true;
    stage.classList.add('panning');
    setBox({ ...drag.box, x: drag.box.x - dx / drag.s, y: drag.box.y - dy / drag.s });
  });
  stage.addEventListener('pointerup', (e) => {
    if (!drag) return;
    const click = !drag.moved;
    drag = null;
    stage.classList.remove('panning');
    if (click) select(pick(e.clientX, e.clientY));
  });

  // ---- picking --------------------------------------------------------------------------

  // The entity under the pointer, or the nearest within a few pixels: lines are one pixel wide.
  function pick(cx, cy) {
    for (const r of [0, 2, 4, 6]) {
      const offsets = r === 0 ? [[0, 0]] : [[r, 0], [-r, 0], [0, r], [0, -r], [r, r], [-r, -r], [r, -r], [-r, r]];
      for (const [ox, oy] of offsets) {
        for (const el of document.elementsFromPoint(cx + ox, cy + oy)) {
          const g = el.closest && el.closest('g[data-handle]');
          if (g && svg.contains(g)) return g.dataset.handle;
        }
      }
    }
    return null;
  }

  function groupOf(handle) {
    return svg.querySelector(`g[data-handle="${CSS.escape(handle)}"]`);
  }

  function highlight(handle) {
    for (const g of svg.querySelectorAll('g.selected')) g.classList.remove('selected');
    const g = groupOf(handle);
    if (g) g.classList.add('selected');
  }

  function text(id, value) {
    document.getElementById(id).textContent = value;
  }

  function select(handle) {
    selected = handle ? byHandle.get(handle) || null : null;
    const info = document.getElementById('info');
    if (!selected) {
      highlight('');
      info.hidden = true;
      drawMarkers();
      return;
    }
    highlight(selected.handle);
    text('info-handle', selected.handle);
    text('info-class', selected.class);
    text('info-dxf', selected.dxfName);
    text('info-layer', selected.layer);
    text('info-proxy', selected.proxy ? 'yes' : 'no');
    text('info-name', selected.name || '\u2014');
    text('info-list', selected.list);
    info.hidden = false;
    drawMarkers();
  }

  // ---- grip and snap markers ------------------------------------------------------------

  // Each kind of point in its own symbol, drawn in pixels around (0, 0).
  const SYMBOLS = {
    grip: { d: 'M-4,-4h8v8h-8z', fill: '#2a6fd6' },
    end: { d: 'M-6,-6h12v12h-12z' },
    mid: { d: 'M0,-7L6.5,5H-6.5z' },
    center: { d: 'M-6,0a6,6 0 1,0 12,0a6,6 0 1,0 -12,0' },
    node: { d: 'M-6,0a6,6 0 1,0 12,0a6,6 0 1,0 -12,0M-4,-4L4,4M-4,4L4,-4' },
    quadrant: { d: 'M0,-7L7,0L0,7L-7,0z' },
    insertion: { d: 'M-7,-7h8v8h-8zM-1,-1h8v8h-8z' },
  };

  function marker(kind, pt, p) {
    const u = worldToUser(pt);
    const symbol = SYMBOLS[kind];
    const path = document.createElementNS(SVGNS, 'path');
    path.setAttribute('class', 'marker');
    path.setAttribute('d', symbol.d);
    path.setAttribute('fill', symbol.fill || 'none');
    path.setAttribute('stroke', symbol.fill ? 'none' : '#0a8f3c');
    path.setAttribute('stroke-width', '1.5');
    path.setAttribute('transform', `translate(${p.dx + (u.x - box.x) * p.s},${p.dy + (u.y - box.y) * p.s})`);
    path.dataset.kind = kind;
    path.dataset.point = pt.join(',');
    return path;
  }

  function drawMarkers() {
    const markers = [];
    if (selected) {
      const p = placement();
      for (const pt of selected.grips) markers.push(marker('grip', pt, p));
      for (const [mode, points] of Object.entries(selected.snaps)) {
        if (SYMBOLS[mode]) for (const pt of points) markers.push(marker(mode, pt, p));
      }
    }
    overlay.replaceChildren(...markers);
  }

  // ---- layers ---------------------------------------------------------------------------

  function buildLayerPanel() {
    const body = document.querySelector('#layers tbody');
    for (const layer of data.layers) {
      const row = document.createElement('tr');
      const toggle = document.createElement('input');
      toggle.type = 'checkbox';
      toggle.checked = true;
      toggle.dataset.layer = layer.name;
      toggle.title = 'Show or hide the layer';
      toggle.addEventListener('change', () => {
        if (toggle.checked) hiddenLayers.delete(layer.name);
        else hiddenLayers.add(layer.name);
        applyLayers(viewGroup(viewName));
      });
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = layer.color;
      const cells = [toggle, swatch, document.createTextNode(layer.name), document.createTextNode(String(layer.count))];
      cells.forEach((content, i) => {
        const td = document.createElement('td');
        if (i === 3) td.className = 'count';
        td.append(content);
        row.append(td);
      });
      body.append(row);
    }
  }

  // ---- search ---------------------------------------------------------------------------

  const search = document.getElementById('search');
  const results = document.getElementById('results');

  function matches(query) {
    const q = query.trim().toLowerCase();
    if (!q) return [];
    // The entity with that handle first, then those whose class or fitting name holds the text.
    const exact = data.entities.filter((e) => e.handle.toLowerCase() === q);
    const others = data.entities.filter(
      (e) => e.handle.toLowerCase() !== q && (e.class.toLowerCase().includes(q) || e.name.toLowerCase().includes(q)));
    return exact.concat(others);
  }

  function zoomTo(handle) {
    const g = groupOf(handle);
    if (!g) return;
    const b = g.getBBox();
    if (!(b.width > 0 || b.height > 0)) {
      if (b.width === 0 && b.height === 0 && (b.x !== 0 || b.y !== 0)) setBox({ x: b.x - 50, y: b.y - 50, w: 100, h: 100 });
      return;
    }
    const size = Math.max(b.width, b.height, 20) * 1.5;
    setBox({ x: b.x + b.width / 2 - size / 2, y: b.y + b.height / 2 - size / 2, w: size, h: size });
  }

  function choose(entity) {
    results.replaceChildren();
    select(entity.handle);
    zoomTo(entity.handle);
  }

  search.addEventListener('input', () => {
    const found = matches(search.value);
    results.replaceChildren(...found.slice(0, 50).map((e) => {
      const li = document.createElement('li');
      li.textContent = `${e.handle}  ${e.class}${e.name ? '  ' + e.name : ''}`;
      li.dataset.handle = e.handle;
      li.addEventListener('click', () => choose(e));
      return li;
    }));
  });
  search.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      const found = matches(search.value);
      if (found.length) choose(found[0]);
    } else if (e.key === 'Escape') {
      results.replaceChildren();
    }
  });

  // ---- start ----------------------------------------------------------------------------

  for (const b of document.querySelectorAll('button[data-view]')) b.addEventListener('click', () => showView(b.dataset.view));
  document.getElementById('fit').addEventListener('click', fit);
  window.addEventListener('resize', () => setBox(box));
  buildLayerPanel();
  showView('top');
  // For the tests and the benchmark that drive the page.
  window.viewer = {
    get view() { return viewName; },
    get box() { return { ...box }; },
    get settled() { return drawnBox !== null && drawnBox.x === box.x && drawnBox.y === box.y && drawnBox.w === box.w; },
    get selected() { return selected && selected.handle; },
    setBox, showView, select, worldToUser,
  };
  svg.addEventListener('settled', () => {
    performance.mark('viewer-ready');
    document.body.dataset.ready = 'yes';
  }, { once: true });
})();
