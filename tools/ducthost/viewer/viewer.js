// The drawing viewer: four drawn views on a canvas and a shaded 3-D view; pan and zoom, layers,
// picking (the same spot again picks the entity under), grip and snap markers, measuring, labels,
// search. The geometry is one array of floats that every view draws from (see pagegeometry.h).
(() => {
  'use strict';
  performance.mark('viewer-start');
  const SVGNS = 'http://www.w3.org/2000/svg';
  const data = JSON.parse(document.getElementById('drawing-data').textContent);
  const canvas = document.getElementById('drawing');
  const ctx = canvas.getContext('2d');
  const overlay = document.getElementById('overlay');
  const stage = document.getElementById('stage');
  const threeBox = document.getElementById('three');
  const VIEWS = { top: 0, front: 1, right: 2, iso: 3, '3d': 4 };
  const VIEW_COUNT = 5;
  // Kinds of primitive, as pagegeometry.h numbers them.
  const LINES = 1, CLOSED = 2, SEGMENTS = 3, ARC = 4, TEXT = 5, DOT = 6, TRIANGLES = 7;
  const SELECTED_WIDTH = 3;
  const PICK_PX = 5;
  const SNAP_PX = 10;
  const TINY_PX = 3;

  // ---- the drawing's data -----------------------------------------------------------------

  function bytesOf(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const bin = atob(text);
    const out = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; ++i) out[i] = bin.charCodeAt(i);
    return out;
  }

  // A stream's script elements decoded and joined; the elements go once read.
  function stream(name, Type) {
    const parts = [];
    for (const el of document.querySelectorAll(`script.geometry[data-stream="${name}"]`)) {
      parts.push(bytesOf(el.textContent));
      el.remove();
    }
    if (parts.length === 1) return new Type(parts[0].buffer, 0, parts[0].length / 4);
    const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return new Type(all.buffer, 0, all.length / 4);
  }

  const F = stream('numbers', Float32Array);
  const R = stream('ranges', Uint32Array);
  const entities = data.entities;   // [handle, class index, layer index, name]
  const N = entities.length;
  const indexOfHandle = new Map(entities.map((e, i) => [e[0], i]));
  const handleOf = (i) => entities[i][0];
  const classOf = (i) => data.classes[entities[i][1]];
  const layerOf = (i) => data.layers[entities[i][2]].name;
  const first = (i, v) => R[(i * VIEW_COUNT + v) * 2];
  const end = (i, v) => R[(i * VIEW_COUNT + v) * 2 + 1];

  function payload(kind, count) {
    switch (kind) {
      case LINES: case CLOSED: return 3 * count;
      case SEGMENTS: return 6 * count;
      case TRIANGLES: return 9 * count;
      case ARC: return 10;
      case TEXT: return 11;
      default: return 3;
    }
  }

  // Facts made on demand: one JSON text a line, an entity's line parsed when it is wanted.
  let factsText = null;
  let factStarts = null;
  const factsCache = new Map();
  function factsOf(i) {
    if (!factsCache.has(i)) {
      if (!factStarts) {
        factsText = document.getElementById('drawing-facts').textContent;
        factStarts = new Uint32Array(N + 1);
        let at = 0;
        for (let k = 0; k < N; ++k) {
          factStarts[k] = at;
          at = factsText.indexOf('\n', at) + 1;
        }
        factStarts[N] = at;
      }
      factsCache.set(i, JSON.parse(factsText.slice(factStarts[i], factStarts[i + 1] - 1)));
    }
    return factsCache.get(i);
  }

  // ---- colours ------------------------------------------------------------------------------

  function luminance(hex) {
    const c = [1, 3, 5].map((k) => parseInt(hex.slice(k, k + 2), 16) / 255)
      .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  }
  function contrast(a, b) {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  }
  const hex2 = (v) => Math.round(Math.max(0, Math.min(255, v))).toString(16).padStart(2, '0');
  // A colour darkened, hue kept, until it reads at 3:1 on white (as a plot style does).
  function legibleOnWhite(hex) {
    if (contrast(hex, '#ffffff') >= 3) return hex;
    const rgb = [1, 3, 5].map((k) => parseInt(hex.slice(k, k + 2), 16));
    for (let k = 1; k >= 0; k -= 0.01) {
      const dark = '#' + rgb.map((v) => hex2(v * k)).join('');
      if (contrast(dark, '#ffffff') >= 3) return dark;
    }
    return '#000000';
  }
  let dark = false;
  const themeColors = { light: {}, dark: {} };
  for (const [index, hex] of Object.entries(data.palette)) {
    themeColors.light[index] = legibleOnWhite(hex);
    // On black, colour 7 is white, as a drawing's black-or-white is.
    themeColors.dark[index] = index === '7' ? '#ffffff' : hex;
  }
  const UI = {
    light: { selected: '#d35400', grip: '#2a6fd6', snap: '#0a8f3c', measure: '#c2185b', label: '#444444', leader: '#666666' },
    dark: { selected: '#ff9f40', grip: '#5b9bff', snap: '#3fd67a', measure: '#ff5fa0', label: '#dddddd', leader: '#aaaaaa' },
  };
  const colorOf = (index) => (dark ? themeColors.dark : themeColors.light)[index] || (dark ? '#ffffff' : '#000000');
  const ui = () => (dark ? UI.dark : UI.light);

  // ---- views --------------------------------------------------------------------------------

  const hiddenLayers = new Set();
  let viewName = null;
  let frame = null;
  let proj = null;
  let box = { x: 0, y: 0, w: 1, h: 1 };
  let selected = -1;
  let drawn = [];   // the entities the last drawing drew, in order

  // World point (relative to the origin) to the view's user units: x = ax.p + bx, y = ay.p + by.
  function projectionOf(f) {
    const o = data.origin;
    const dot = (v, w) => v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
    return {
      ax: f.right.map((c) => c * f.scale), bx: (dot(o, f.right) - f.originX) * f.scale,
      ay: f.up.map((c) => -c * f.scale), by: (f.originY - dot(o, f.up)) * f.scale,
    };
  }

  // A view's frame and each entity's bounds in its user units (NaN where it draws nothing), made
  // when the view is first shown. User units are the pixels of a picture 1000 wide that holds
  // what the view draws with a margin, y down, from its top-left corner: x = ((p . right) -
  // originX) * scale, y = (originY - (p . up)) * scale.
  const PICTURE_WIDTH = 1000;
  const frames = new Map();
  function frameOf(name) {
    if (frames.has(name)) return frames.get(name);
    const v = VIEWS[name];
    const { right, up } = data.views[name];
    // First in drawing units about the origin (x along right, y against up).
    const p = { ax: right, bx: 0, ay: up.map((c) => -c), by: 0 };
    const b = new Float32Array(4 * N).fill(NaN);
    const [a0, a1, a2] = p.ax, [c0, c1, c2] = p.ay;
    let X0 = Infinity, Y0 = Infinity, X1 = -Infinity, Y1 = -Infinity;
    for (let i = 0; i < N; ++i) {
      let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      const add = (x, y, z, rx = 0, ry = 0) => {
        const u = a0 * x + a1 * y + a2 * z, w = c0 * x + c1 * y + c2 * z;
        if (u - rx < x0) x0 = u - rx;
        if (u + rx > x1) x1 = u + rx;
        if (w - ry < y0) y0 = w - ry;
        if (w + ry > y1) y1 = w + ry;
      };
      for (let k = first(i, v), e = end(i, v); k < e;) {
        const kind = F[k], count = F[k + 3];
        const q = k + 4;
        if (kind === ARC) {
          // The ellipse the circle projects to lies within these half-sizes.
          const rx = Math.abs(a0 * F[q + 3] + a1 * F[q + 4] + a2 * F[q + 5]) + Math.abs(a0 * F[q + 6] + a1 * F[q + 7] + a2 * F[q + 8]);
          const ry = Math.abs(c0 * F[q + 3] + c1 * F[q + 4] + c2 * F[q + 5]) + Math.abs(c0 * F[q + 6] + c1 * F[q + 7] + c2 * F[q + 8]);
          add(F[q], F[q + 1], F[q + 2], rx, ry);
        } else if (kind === TEXT) {
          const len = data.texts[F[q + 10]].length * 0.6;
          for (const [s, t] of [[0, 0], [len, 0], [0, 1], [len, 1]]) {
            add(F[q] + s * F[q + 3] + t * F[q + 6], F[q + 1] + s * F[q + 4] + t * F[q + 7], F[q + 2] + s * F[q + 5] + t * F[q + 8]);
          }
        } else if (kind !== TRIANGLES) {
          const n = payload(kind, count) / 3;
          for (let j = 0; j < n; ++j) add(F[q + 3 * j], F[q + 3 * j + 1], F[q + 3 * j + 2]);
        }
        k = q + payload(kind, count);
      }
      if (x0 <= x1) {
        b[4 * i] = x0; b[4 * i + 1] = y0; b[4 * i + 2] = x1; b[4 * i + 3] = y1;
        X0 = Math.min(X0, x0); Y0 = Math.min(Y0, y0); X1 = Math.max(X1, x1); Y1 = Math.max(Y1, y1);
      }
    }
    if (!(X0 <= X1)) { X0 = Y0 = 0; X1 = Y1 = 0; }
    const size = Math.max(X1 - X0, Y1 - Y0);
    const margin = size > 0 ? 0.05 * size : 1;
    const left = X0 - margin, top = Y0 - margin;
    const scale = PICTURE_WIDTH / (X1 - X0 + 2 * margin);
    const dot = (w) => data.origin[0] * w[0] + data.origin[1] * w[1] + data.origin[2] * w[2];
    const f = { right, up, scale, width: PICTURE_WIDTH, height: (Y1 - Y0 + 2 * margin) * scale,
      originX: dot(right) + left, originY: dot(up) - top };
    for (let j = 0; j < b.length; j += 2) {
      b[j] = (b[j] - left) * scale;
      b[j + 1] = (b[j + 1] - top) * scale;
    }
    frames.set(name, { frame: f, bounds: b });
    return frames.get(name);
  }
  const boundsOf = (name) => frameOf(name).bounds;

  const is3d = () => viewName === '3d';

  function showView(name) {
    if (!(name in VIEWS)) throw new Error(`no view ${name}`);
    viewName = name;
    for (const b of document.querySelectorAll('button[data-view]')) b.classList.toggle('active', b.dataset.view === name);
    canvas.hidden = is3d();
    threeBox.hidden = !is3d();
    document.getElementById('measure').disabled = is3d();
    document.getElementById('status').hidden = is3d();
    if (is3d()) {
      setMeasuring(false);
      overlay.replaceChildren();
      three.show();
      return;
    }
    frame = frameOf(name).frame;
    proj = projectionOf(frame);
    drawnBox = null;
    fit();
  }

  // ---- pan and zoom -------------------------------------------------------------------------

  // While the view moves the last drawing is moved as a picture (a large drawing cannot be drawn
  // again each frame); once it rests it is drawn again. A drawing that draws fast is drawn each frame.
  let drawnBox = null;
  let drawnPicture = null;
  let lastDrawMs = 0;
  let settleTimer = 0;
  let framePending = false;
  const SETTLE_MS = 120;
  const FAST_MS = 8;

  function setBox(b) {
    box = { ...b };
    if (!framePending) {
      framePending = true;
      requestAnimationFrame(() => {
        framePending = false;
        if (is3d()) return;
        if (!drawnBox || lastDrawMs < FAST_MS) draw();
        else movePicture();
        drawOverlay();
        showScale();
      });
    }
    clearTimeout(settleTimer);
    if (drawnBox && lastDrawMs >= FAST_MS) settleTimer = setTimeout(() => { if (!is3d()) { draw(); drawOverlay(); } }, SETTLE_MS);
  }

  function fitBox() {
    return { x: 0, y: 0, w: frame.width, h: frame.height };
  }
  function fit() {
    if (is3d()) three.fit();
    else setBox(fitBox());
  }

  // How a view box sits in the stage (centred, its whole shown).
  function placement(b = box) {
    const r = stage.getBoundingClientRect();
    const s = Math.min(r.width / b.w, r.height / b.h);
    return { r, s, dx: (r.width - b.w * s) / 2, dy: (r.height - b.h * s) / 2 };
  }

  function clientToUser(cx, cy) {
    const p = placement();
    return { x: box.x + (cx - p.r.left - p.dx) / p.s, y: box.y + (cy - p.r.top - p.dy) / p.s };
  }
  function userToClient(u) {
    const p = placement();
    return { x: p.r.left + p.dx + (u.x - box.x) * p.s, y: p.r.top + p.dy + (u.y - box.y) * p.s };
  }

  function worldToUser(pt) {
    const dot = (v) => pt[0] * v[0] + pt[1] * v[1] + pt[2] * v[2];
    return { x: (dot(frame.right) - frame.originX) * frame.scale, y: (frame.originY - dot(frame.up)) * frame.scale };
  }
  // A user point back on the view's plane: its coordinates along the view's right and up axes.
  function userToPlane(u) {
    return { x: u.x / frame.scale + frame.originX, y: frame.originY - u.y / frame.scale };
  }

  function zoomAt(cx, cy, factor) {
    const p = clientToUser(cx, cy);
    setBox({ x: p.x - (p.x - box.x) * factor, y: p.y - (p.y - box.y) * factor, w: box.w * factor, h: box.h * factor });
  }

  stage.addEventListener('wheel', (e) => {
    if (is3d()) return;
    e.preventDefault();
    zoomAt(e.clientX, e.clientY, Math.exp(Math.max(-100, Math.min(100, e.deltaY)) * 0.002));
  }, { passive: false });

  let drag = null;
  stage.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || is3d()) return;
    drag = { x: e.clientX, y: e.clientY, box: { ...box }, moved: false, s: placement().s };
    stage.setPointerCapture(e.pointerId);
  });
  stage.addEventListener('pointermove', (e) => {
    if (is3d()) return;
    showReadout(e.clientX, e.clientY);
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
    if (!click) return;
    if (measuring) measureClick(e.clientX, e.clientY);
    else clickAt(e.clientX, e.clientY, hitsAt(e.clientX, e.clientY));
  });

  // ---- drawing ------------------------------------------------------------------------------

  function sizeCanvas() {
    const r = stage.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    return dpr;
  }

  // Draws entity i's primitives of the view into the current path and text; `style` is called
  // whenever the colour or width changes, before what it is for.
  function drawEntity(i, v, t, style) {
    const [a0, a1, a2] = proj.ax, [c0, c1, c2] = proj.ay;
    const X = (q) => (a0 * F[q] + a1 * F[q + 1] + a2 * F[q + 2] + proj.bx) * t.s + t.dx;
    const Y = (q) => (c0 * F[q] + c1 * F[q + 1] + c2 * F[q + 2] + proj.by) * t.s + t.dy;
    for (let k = first(i, v), e = end(i, v); k < e;) {
      const kind = F[k], count = F[k + 3];
      const q = k + 4;
      const color = F[k + 1], width = F[k + 2];
      k = q + payload(kind, count);
      if (kind === TRIANGLES) continue;
      style(color, width, kind);
      switch (kind) {
        case LINES: case CLOSED:
          ctx.moveTo(X(q), Y(q));
          for (let j = 1; j < count; ++j) ctx.lineTo(X(q + 3 * j), Y(q + 3 * j));
          if (kind === CLOSED) ctx.closePath();
          break;
        case SEGMENTS:
          for (let j = 0; j < count; ++j) {
            ctx.moveTo(X(q + 6 * j), Y(q + 6 * j));
            ctx.lineTo(X(q + 6 * j + 3), Y(q + 6 * j + 3));
          }
          break;
        case ARC: arcPath(q, X, Y, t); break;
        case TEXT: textAt(q, t); break;
        case DOT: {
          const x = X(q), y = Y(q);
          ctx.moveTo(x + 0.01, y);
          ctx.lineTo(x, y);
          break;
        }
      }
    }
  }

  // An arc in any view: the unit circle drawn through the affine map of its plane onto the screen.
  function arcPath(q, X, Y, t) {
    const cx = X(q), cy = Y(q);
    const sx = (o) => (proj.ax[0] * F[o] + proj.ax[1] * F[o + 1] + proj.ax[2] * F[o + 2]) * t.s;
    const sy = (o) => (proj.ay[0] * F[o] + proj.ay[1] * F[o + 1] + proj.ay[2] * F[o + 2]) * t.s;
    const xa = sx(q + 3), xb = sy(q + 3), ya = sx(q + 6), yb = sy(q + 6);
    const sweep = F[q + 9];
    const det = xa * yb - xb * ya;
    const size = Math.hypot(xa, xb) * Math.hypot(ya, yb);
    if (!(Math.abs(det) > 1e-6 * size)) {
      // Seen edge-on: points along it.
      const n = 24;
      for (let j = 0; j <= n; ++j) {
        const a = (sweep * j) / n;
        const x = cx + xa * Math.cos(a) + ya * Math.sin(a), y = cy + xb * Math.cos(a) + yb * Math.sin(a);
        if (j === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
      }
      return;
    }
    ctx.save();
    ctx.transform(xa, xb, ya, yb, cx, cy);
    ctx.moveTo(1, 0);
    ctx.arc(0, 0, 1, 0, sweep, sweep < 0);
    ctx.restore();
  }

  function textAt(q, t) {
    const [a0, a1, a2] = proj.ax, [c0, c1, c2] = proj.ay;
    const sx = (o) => (a0 * F[o] + a1 * F[o + 1] + a2 * F[o + 2]) * t.s;
    const sy = (o) => (c0 * F[o] + c1 * F[o + 1] + c2 * F[o + 2]) * t.s;
    const dx = sx(q + 3), dy = sy(q + 3), ux = sx(q + 6), uy = sy(q + 6);
    const size = Math.hypot(ux, uy);
    if (!(size > 1.5)) return;   // too small to read
    const slant = F[q + 9];
    const x = (a0 * F[q] + a1 * F[q + 1] + a2 * F[q + 2] + proj.bx) * t.s + t.dx;
    const y = (c0 * F[q] + c1 * F[q + 1] + c2 * F[q + 2] + proj.by) * t.s + t.dy;
    const downX = -ux - dx * slant, downY = -uy - dy * slant;
    ctx.save();
    ctx.transform(dx / size, dy / size, downX / size, downY / size, x, y);
    ctx.font = `${size}px sans-serif`;
    ctx.fillText(data.texts[F[q + 10]], 0, 0);
    ctx.restore();
  }

  // What is in view: the entities whose bounds meet the stage, on shown layers.
  function inView(b, i, ux0, uy0, ux1, uy1) {
    const x0 = b[4 * i];
    return x0 === x0 && x0 <= ux1 && b[4 * i + 2] >= ux0 && b[4 * i + 1] <= uy1 && b[4 * i + 3] >= uy0 &&
      !hiddenLayers.has(layerOf(i));
  }

  function draw() {
    const t0 = performance.now();
    const dpr = sizeCanvas();
    const p = placement();
    // Device pixels: user x -> (x - box.x) * s + dx, times the pixel ratio.
    const t = { s: p.s * dpr, dx: (p.dx - box.x * p.s) * dpr, dy: (p.dy - box.y * p.s) * dpr };
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    const v = VIEWS[viewName];
    const b = boundsOf(viewName);
    const ux0 = box.x - p.dx / p.s, uy0 = box.y - p.dy / p.s;
    const ux1 = ux0 + p.r.width / p.s, uy1 = uy0 + p.r.height / p.s;
    let color = -1, width = -1, dotted = false;
    const flush = () => { if (color >= 0) ctx.stroke(); ctx.beginPath(); };
    const style = (c, w, kind) => {
      const dot = kind === DOT;
      if (c === color && w === width && dot === dotted) return;
      flush();
      color = c; width = w; dotted = dot;
      ctx.strokeStyle = ctx.fillStyle = colorOf(c);
      ctx.lineWidth = (dot ? 7 : w) * dpr;
    };
    ctx.beginPath();
    drawn = [];
    for (let i = 0; i < N; ++i) {
      if (!inView(b, i, ux0, uy0, ux1, uy1)) continue;
      drawn.push(i);
      // A few pixels across at most: its bounds, which is all that could be seen of it.
      const w = (b[4 * i + 2] - b[4 * i]) * t.s, h = (b[4 * i + 3] - b[4 * i + 1]) * t.s;
      if (w < TINY_PX && h < TINY_PX && i !== selected) {
        const k = first(i, v);
        style(F[k + 1], 1, LINES);
        ctx.rect(b[4 * i] * t.s + t.dx, b[4 * i + 1] * t.s + t.dy, Math.max(w, 1), Math.max(h, 1));
        continue;
      }
      drawEntity(i, v, t, style);
    }
    flush();
    // The selection over everything.
    if (selected >= 0 && !hiddenLayers.has(layerOf(selected))) {
      ctx.strokeStyle = ctx.fillStyle = ui().selected;
      ctx.lineWidth = SELECTED_WIDTH * dpr;
      ctx.beginPath();
      drawEntity(selected, v, t, (c, w, kind) => { ctx.lineWidth = (kind === DOT ? 9 : SELECTED_WIDTH) * dpr; });
      ctx.stroke();
    }
    if (labelsOn) drawLabels(t, dpr);
    drawnBox = { ...box };
    drawnPicture = null;
    lastDrawMs = performance.now() - t0;
    canvas.dispatchEvent(new Event('settled'));
  }
  // The last drawing moved and scaled to the box now, until the drawing is drawn again.
  function movePicture() {
    if (!drawnPicture) {
      drawnPicture = document.createElement('canvas');
      drawnPicture.width = canvas.width;
      drawnPicture.height = canvas.height;
      drawnPicture.getContext('2d').drawImage(canvas, 0, 0);
    }
    const dpr = window.devicePixelRatio || 1;
    const now = placement(box), then = placement(drawnBox);
    const k = now.s / then.s;
    const tx = (now.dx - k * then.dx + (drawnBox.x - box.x) * now.s) * dpr;
    const ty = (now.dy - k * then.dy + (drawnBox.y - box.y) * now.s) * dpr;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(k, 0, 0, k, tx, ty);
    ctx.drawImage(drawnPicture, 0, 0);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  // ---- labels -------------------------------------------------------------------------------

  let labelsOn = false;
  let labelBoxes = [];
  const LABEL_FONT = 11;
  const MAX_LABELS = 400;

  // A point the entity draws, near the middle of what it draws: its label's anchor.
  function anchorOf(i, v, t) {
    const b = boundsOf(viewName);
    const mx = (b[4 * i] + b[4 * i + 2]) / 2, my = (b[4 * i + 1] + b[4 * i + 3]) / 2;
    let best = null, bestD = Infinity;
    const [a0, a1, a2] = proj.ax, [c0, c1, c2] = proj.ay;
    const consider = (wx, wy, wz) => {
      const x = a0 * wx + a1 * wy + a2 * wz + proj.bx, y = c0 * wx + c1 * wy + c2 * wz + proj.by;
      const d = (x - mx) ** 2 + (y - my) ** 2;
      if (d < bestD) { bestD = d; best = { x: x * t.s + t.dx, y: y * t.s + t.dy }; }
    };
    for (let k = first(i, v), e = end(i, v); k < e;) {
      const kind = F[k], count = F[k + 3], q = k + 4;
      k = q + payload(kind, count);
      if (kind === TRIANGLES) continue;
      if (kind === ARC) {
        // Points on the arc, not its centre.
        for (let j = 0; j <= 8; ++j) {
          const a = (F[q + 9] * j) / 8, cs = Math.cos(a), sn = Math.sin(a);
          consider(F[q] + F[q + 3] * cs + F[q + 6] * sn, F[q + 1] + F[q + 4] * cs + F[q + 7] * sn, F[q + 2] + F[q + 5] * cs + F[q + 8] * sn);
        }
      } else if (kind === TEXT || kind === DOT) consider(F[q], F[q + 1], F[q + 2]);
      else for (let j = 0; j < payload(kind, count) / 3; ++j) consider(F[q + 3 * j], F[q + 3 * j + 1], F[q + 3 * j + 2]);
    }
    return best;
  }

  // Each label beside its anchor; where it would cover one placed before, moved outward in rings
  // until it is clear, with a leader line back to the anchor.
  function drawLabels(t, dpr) {
    labelBoxes = [];
    const at = canvas.getBoundingClientRect();
    const v = VIEWS[viewName];
    const placed = [];
    const overlaps = (r) => placed.some((o) => r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h);
    ctx.font = `${LABEL_FONT * dpr}px sans-serif`;
    ctx.textBaseline = 'top';
    for (const i of drawn.slice(0, MAX_LABELS)) {
      const a = anchorOf(i, v, t);
      if (!a) continue;
      const text = entities[i][3] || handleOf(i);
      const w = ctx.measureText(text).width + 4 * dpr, h = (LABEL_FONT + 4) * dpr;
      let spot = null;
      for (let ring = 0; ring < 12 && !spot; ++ring) {
        const reach = ring * h;
        const tries = ring === 0 ? [[0, 0]] : [[0, -1], [1, -1], [1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1]];
        for (const [sx, sy] of tries) {
          const r = { x: a.x + 3 * dpr + sx * reach, y: a.y - h - 3 * dpr + sy * reach, w, h };
          if (!overlaps(r)) { spot = { r, moved: ring > 0 }; break; }
        }
      }
      if (!spot) continue;
      placed.push(spot.r);
      if (spot.moved) {
        ctx.strokeStyle = ui().leader;
        ctx.lineWidth = dpr;
        ctx.beginPath();
        ctx.moveTo(a.x, a.y);
        const lx = Math.max(spot.r.x, Math.min(a.x, spot.r.x + w)), ly = Math.max(spot.r.y, Math.min(a.y, spot.r.y + h));
        ctx.lineTo(lx, ly);
        ctx.stroke();
      }
      ctx.fillStyle = dark ? 'rgba(0,0,0,0.7)' : 'rgba(255,255,255,0.8)';
      ctx.fillRect(spot.r.x, spot.r.y, w, h);
      ctx.fillStyle = ui().label;
      ctx.fillText(text, spot.r.x + 2 * dpr, spot.r.y + 2 * dpr);
      // In client pixels, as the page's other answers are.
      labelBoxes.push({ handle: handleOf(i), x: at.left + spot.r.x / dpr, y: at.top + spot.r.y / dpr, w: w / dpr, h: h / dpr,
        anchor: { x: at.left + a.x / dpr, y: at.top + a.y / dpr }, moved: spot.moved });
    }
    ctx.textBaseline = 'alphabetic';
  }

  // ---- picking ------------------------------------------------------------------------------

  // Distance in screen pixels from (px, py) to what entity i draws in the view.
  function distanceTo(i, px, py, t) {
    const v = VIEWS[viewName];
    const [a0, a1, a2] = proj.ax, [c0, c1, c2] = proj.ay;
    const X = (q) => (a0 * F[q] + a1 * F[q + 1] + a2 * F[q + 2] + proj.bx) * t.s + t.dx;
    const Y = (q) => (c0 * F[q] + c1 * F[q + 1] + c2 * F[q + 2] + proj.by) * t.s + t.dy;
    let best = Infinity;
    const seg = (x0, y0, x1, y1) => {
      const dx = x1 - x0, dy = y1 - y0, l = dx * dx + dy * dy;
      const u = l > 0 ? Math.max(0, Math.min(1, ((px - x0) * dx + (py - y0) * dy) / l)) : 0;
      best = Math.min(best, Math.hypot(px - x0 - u * dx, py - y0 - u * dy));
    };
    for (let k = first(i, v), e = end(i, v); k < e;) {
      const kind = F[k], count = F[k + 3], q = k + 4;
      k = q + payload(kind, count);
      switch (kind) {
        case LINES: case CLOSED:
          for (let j = 1; j < count; ++j) seg(X(q + 3 * j - 3), Y(q + 3 * j - 3), X(q + 3 * j), Y(q + 3 * j));
          if (count === 1) seg(X(q), Y(q), X(q), Y(q));
          if (kind === CLOSED && count > 2) seg(X(q + 3 * count - 3), Y(q + 3 * count - 3), X(q), Y(q));
          break;
        case SEGMENTS:
          for (let j = 0; j < count; ++j) seg(X(q + 6 * j), Y(q + 6 * j), X(q + 6 * j + 3), Y(q + 6 * j + 3));
          break;
        case ARC: {
          const cx = X(q), cy = Y(q);
          const sx = (o) => (a0 * F[o] + a1 * F[o + 1] + a2 * F[o + 2]) * t.s;
          const sy = (o) => (c0 * F[o] + c1 * F[o + 1] + c2 * F[o + 2]) * t.s;
          const n = 96;
          let lx = 0, ly = 0;
          for (let j = 0; j <= n; ++j) {
            const a = (F[q + 9] * j) / n;
            const x = cx + sx(q + 3) * Math.cos(a) + sx(q + 6) * Math.sin(a), y = cy + sy(q + 3) * Math.cos(a) + sy(q + 6) * Math.sin(a);
            if (j > 0) seg(lx, ly, x, y);
            lx = x; ly = y;
          }
          break;
        }
        case TEXT: {
          const len = data.texts[F[q + 10]].length * 0.6;
          const corner = (s, r) => [0, 1, 2].map((c) => F[q + c] + s * F[q + 3 + c] + r * F[q + 6 + c]);
          const pts = [corner(0, 0), corner(len, 0), corner(len, 1), corner(0, 1)]
            .map((w) => [(a0 * w[0] + a1 * w[1] + a2 * w[2] + proj.bx) * t.s + t.dx, (c0 * w[0] + c1 * w[1] + c2 * w[2] + proj.by) * t.s + t.dy]);
          // Inside the text's box (on one side of all four edges, whichever way it turns), or near an edge.
          const sides = new Set();
          for (let j = 0; j < 4; ++j) {
            const [x0, y0] = pts[j], [x1, y1] = pts[(j + 1) % 4];
            seg(x0, y0, x1, y1);
            sides.add(Math.sign((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)));
          }
          if (!(sides.has(1) && sides.has(-1))) best = 0;
          break;
        }
        case DOT: best = Math.min(best, Math.max(0, Math.hypot(px - X(q), py - Y(q)) - 3.5)); break;
      }
    }
    return best;
  }

  // Every entity within a few pixels of the point, the nearest first; at the same distance (lines
  // under the pointer) the one drawn last, which is drawn on top.
  function hitsAt(cx, cy) {
    if (is3d()) return three.hitsAt(cx, cy);
    const p = placement();
    const t = { s: p.s, dx: p.r.left + p.dx - box.x * p.s, dy: p.r.top + p.dy - box.y * p.s };
    const u = clientToUser(cx, cy);
    const tol = PICK_PX / p.s;
    const b = boundsOf(viewName);
    const hits = [];
    for (let i = 0; i < N; ++i) {
      if (!inView(b, i, u.x - tol, u.y - tol, u.x + tol, u.y + tol)) continue;
      const d = distanceTo(i, cx, cy, t);
      if (d <= PICK_PX) hits.push({ i, d: d <= 1.5 ? 0 : d });
    }
    hits.sort((x, y) => x.d - y.d || y.i - x.i);
    return hits.map((h) => handleOf(h.i));
  }

  // A click picks the entity under it; the same spot again picks the next one under it.
  let lastClick = null;
  function clickAt(cx, cy, hits) {
    let at = 0;
    if (lastClick && Math.hypot(cx - lastClick.x, cy - lastClick.y) <= 3 && lastClick.hits.join() === hits.join() && hits.length) {
      at = (lastClick.at + 1) % hits.length;
    }
    lastClick = { x: cx, y: cy, hits, at };
    showUnder(hits, at);
    select(hits.length ? hits[at] : null);
  }

  function showUnder(hits, at) {
    const list = document.getElementById('under');
    list.replaceChildren(...hits.map((h, k) => {
      const li = document.createElement('li');
      const i = indexOfHandle.get(h);
      li.textContent = `${h}  ${classOf(i)}${entities[i][3] ? '  ' + entities[i][3] : ''}`;
      li.dataset.handle = h;
      li.classList.toggle('current', k === at);
      li.addEventListener('click', () => {
        if (lastClick) lastClick.at = k;
        showUnder(hits, k);
        select(h);
      });
      return li;
    }));
    document.getElementById('under-section').hidden = hits.length === 0;
  }

  function text(id, value) {
    document.getElementById(id).textContent = value;
  }

  function select(handle) {
    selected = handle != null && indexOfHandle.has(handle) ? indexOfHandle.get(handle) : -1;
    const info = document.getElementById('info');
    if (selected >= 0) {
      const facts = factsOf(selected);
      text('info-handle', handleOf(selected));
      text('info-class', classOf(selected));
      text('info-dxf', facts.dxfName);
      text('info-layer', layerOf(selected));
      text('info-proxy', facts.proxy ? 'yes' : 'no');
      text('info-name', entities[selected][3] || '\u2014');
      text('info-list', facts.list);
    }
    info.hidden = selected < 0;
    if (is3d()) three.highlight();
    else { draw(); drawOverlay(); }
  }

  // ---- grip and snap markers, the measured distance ----------------------------------------

  // Each kind of point in its own symbol, drawn in pixels around (0, 0).
  const SYMBOLS = {
    grip: { d: 'M-4,-4h8v8h-8z', fill: 'grip' },
    end: { d: 'M-6,-6h12v12h-12z' },
    mid: { d: 'M0,-7L6.5,5H-6.5z' },
    center: { d: 'M-6,0a6,6 0 1,0 12,0a6,6 0 1,0 -12,0' },
    node: { d: 'M-6,0a6,6 0 1,0 12,0a6,6 0 1,0 -12,0M-4,-4L4,4M-4,4L4,-4' },
    quadrant: { d: 'M0,-7L7,0L0,7L-7,0z' },
    insertion: { d: 'M-7,-7h8v8h-8zM-1,-1h8v8h-8z' },
  };
  // The markers a measurement snaps to.
  const SNAP_KINDS = ['end', 'mid', 'center', 'node'];

  function svgEl(name, attrs) {
    const el = document.createElementNS(SVGNS, name);
    for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
    return el;
  }

  function screenOf(pt) {
    const p = placement();
    const u = worldToUser(pt);
    return { x: p.dx + (u.x - box.x) * p.s, y: p.dy + (u.y - box.y) * p.s };
  }

  function marker(kind, pt) {
    const symbol = SYMBOLS[kind];
    const at = screenOf(pt);
    const path = svgEl('path', {
      class: 'marker', d: symbol.d, fill: symbol.fill ? ui()[symbol.fill] : 'none',
      stroke: symbol.fill ? 'none' : ui().snap, 'stroke-width': '1.5', transform: `translate(${at.x},${at.y})`,
    });
    path.dataset.kind = kind;
    path.dataset.point = pt.join(',');
    return path;
  }

  // The selected entity's markers: each with its kind and world point.
  function markersOf() {
    if (selected < 0) return [];
    const facts = factsOf(selected);
    const list = facts.grips.map((pt) => ({ kind: 'grip', pt }));
    for (const [mode, points] of Object.entries(facts.snaps)) {
      if (SYMBOLS[mode]) for (const pt of points) list.push({ kind: mode, pt });
    }
    return list;
  }

  function drawOverlay() {
    if (is3d()) return;
    const shown = selected >= 0 && !hiddenLayers.has(layerOf(selected)) ? markersOf().map((m) => marker(m.kind, m.pt)) : [];
    if (measured.length) {
      const pts = measured.map((m) => screenOf(m.pt));
      const c = ui().measure;
      if (pts.length === 2) {
        shown.push(svgEl('line', { x1: pts[0].x, y1: pts[0].y, x2: pts[1].x, y2: pts[1].y, stroke: c, 'stroke-width': 2, class: 'measure' }));
      }
      for (const q of pts) shown.push(svgEl('circle', { cx: q.x, cy: q.y, r: 4, fill: c, class: 'measure' }));
    }
    overlay.replaceChildren(...shown);
  }

  // ---- measuring ----------------------------------------------------------------------------

  let measuring = false;
  let measured = [];   // { pt: world point, snap: kind or null }
  const measureButton = document.getElementById('measure');

  function setMeasuring(on) {
    measuring = on;
    measured = [];
    measureButton.setAttribute('aria-pressed', String(on));
    text('distance', on ? 'Pick the first point' : '');
    drawOverlay();
  }
  measureButton.addEventListener('click', () => setMeasuring(!measuring));

  const fmt = (v) => (Math.abs(v) < 5e-7 ? 0 : v).toFixed(3);

  // A picked point: the nearest snap marker drawn within reach, else the point on the view's plane.
  function measureClick(cx, cy) {
    const r = stage.getBoundingClientRect();
    let best = null, bestD = SNAP_PX;
    for (const m of markersOf()) {
      if (!SNAP_KINDS.includes(m.kind)) continue;
      const s = screenOf(m.pt);
      const d = Math.hypot(s.x + r.left - cx, s.y + r.top - cy);
      if (d <= bestD) { bestD = d; best = m; }
    }
    let pt;
    if (best) pt = best.pt;
    else {
      const q = userToPlane(clientToUser(cx, cy));
      pt = [0, 1, 2].map((c) => q.x * frame.right[c] + q.y * frame.up[c]);
    }
    if (measured.length === 2) measured = [];
    measured.push({ pt, snap: best ? best.kind : null });
    const u = data.units.symbol;
    if (measured.length === 1) {
      text('distance', `From ${measured[0].snap || 'point'}: pick the second point`);
    } else {
      const [a, b] = measured.map((m) => m.pt);
      const d = [0, 1, 2].map((c) => b[c] - a[c]);
      text('distance', `Distance ${fmt(Math.hypot(...d))} ${u}  (dx ${fmt(d[0])}, dy ${fmt(d[1])}, dz ${fmt(d[2])})`);
    }
    drawOverlay();
  }

  // ---- readouts -----------------------------------------------------------------------------

  const AXES = { top: ['x', 'y'], front: ['x', 'z'], right: ['y', 'z'], iso: ['u', 'v'] };
  function showReadout(cx, cy) {
    const q = userToPlane(clientToUser(cx, cy));
    const [a, b] = AXES[viewName];
    text('readout', `${a} ${fmt(q.x)}  ${b} ${fmt(q.y)}  ${data.units.name}`);
  }

  // The zoom against the fitted view, and a bar of a round length about 100 pixels long.
  function showScale() {
    const p = placement();
    const fitted = placement(fitBox());
    text('zoom', `Zoom ${Math.round((p.s / fitted.s) * 100)}%`);
    const unitsPerPx = 1 / (p.s * frame.scale);
    const raw = unitsPerPx * 100;
    const step = 10 ** Math.floor(Math.log10(raw));
    const length = [1, 2, 5, 10].map((k) => k * step).find((l) => l >= raw * 0.75) || raw;
    const bar = document.querySelector('#scalebar .bar');
    bar.style.width = `${length / unitsPerPx}px`;
    bar.dataset.length = String(length);
    document.querySelector('#scalebar .length').textContent = `${Number(length.toPrecision(6))} ${data.units.symbol}`;
  }

  // ---- the 3-D view -------------------------------------------------------------------------

  const three = (() => {
    let T = null, renderer = null, scene = null, camera = null, controls = null;
    let faces = null, lines = null, chosen = null, built = null;
    let faceOwners = null, lineOwners = null, sphere = null, failed = false;

    const rgbCache = new Map();
    function colorRgb(index) {
      const key = `${dark}:${index}`;
      if (!rgbCache.has(key)) {
        const hex = colorOf(index);
        rgbCache.set(key, [1, 3, 5].map((k) => parseInt(hex.slice(k, k + 2), 16) / 255));
      }
      return rgbCache.get(key);
    }
    // Segments of an arc: as few as keep it within a small part of the drawing's size of the
    // true arc, 24 to a whole turn at most (each vertex costs where WebGL has no GPU).
    let arcTolerance = 0;
    function arcSteps(q) {
      const sweep = Math.abs(F[q + 9]);
      const r = Math.hypot(F[q + 3], F[q + 4], F[q + 5]);
      const step = Math.min(Math.PI / 12, r > 0 ? Math.sqrt((8 * arcTolerance) / r) : Math.PI);
      return Math.max(2, Math.ceil(sweep / Math.max(step, 1e-6)));
    }

    // The entities' faces as triangles and their edges and lines as segments, each triangle and
    // segment knowing its entity: counted first, then written into arrays of that size.
    function geometryOf(list) {
      const v = VIEWS['3d'];
      let triangles = 0, segments = 0;
      for (const i of list) {
        for (let k = first(i, v), e = end(i, v); k < e;) {
          const kind = F[k], count = F[k + 3], q = k + 4;
          k = q + payload(kind, count);
          if (kind === TRIANGLES) triangles += count;
          else if (kind === LINES) segments += Math.max(0, count - 1);
          else if (kind === CLOSED) segments += count > 2 ? count : Math.max(0, count - 1);
          else if (kind === SEGMENTS) segments += count;
          else if (kind === ARC) segments += arcSteps(q);
        }
      }
      const fp = new Float32Array(9 * triangles), fc = new Float32Array(9 * triangles), fo = new Uint32Array(triangles);
      const lp = new Float32Array(6 * segments), lc = new Float32Array(6 * segments), lo = new Uint32Array(segments);
      let t = 0, s = 0;
      const seg = (i, c, x0, y0, z0, x1, y1, z1) => {
        lp[6 * s] = x0; lp[6 * s + 1] = y0; lp[6 * s + 2] = z0; lp[6 * s + 3] = x1; lp[6 * s + 4] = y1; lp[6 * s + 5] = z1;
        lc[6 * s] = lc[6 * s + 3] = c[0]; lc[6 * s + 1] = lc[6 * s + 4] = c[1]; lc[6 * s + 2] = lc[6 * s + 5] = c[2];
        lo[s++] = i;
      };
      const pointSeg = (i, c, a, b) => seg(i, c, F[a], F[a + 1], F[a + 2], F[b], F[b + 1], F[b + 2]);
      for (const i of list) {
        for (let k = first(i, v), e = end(i, v); k < e;) {
          const kind = F[k], count = F[k + 3], q = k + 4;
          const c = colorRgb(F[k + 1]);
          k = q + payload(kind, count);
          switch (kind) {
            case TRIANGLES:
              fp.set(F.subarray(q, q + 9 * count), 9 * t);
              for (let j = 0; j < 3 * count; ++j) fc.set(c, 9 * t + 3 * j);
              fo.fill(i, t, t + count);
              t += count;
              break;
            case LINES: case CLOSED:
              for (let j = 1; j < count; ++j) pointSeg(i, c, q + 3 * j - 3, q + 3 * j);
              if (kind === CLOSED && count > 2) pointSeg(i, c, q + 3 * count - 3, q);
              break;
            case SEGMENTS: {
              // A mesh's edges darker than its faces, so that both show.
              const edge = c.map((x) => x * 0.55);
              for (let j = 0; j < count; ++j) pointSeg(i, edge, q + 6 * j, q + 6 * j + 3);
              break;
            }
            case ARC: {
              const n = arcSteps(q);
              const at = (a) => [0, 1, 2].map((m) => F[q + m] + F[q + 3 + m] * Math.cos(a) + F[q + 6 + m] * Math.sin(a));
              let last = at(0);
              for (let j = 1; j <= n; ++j) { const p = at((F[q + 9] * j) / n); seg(i, c, ...last, ...p); last = p; }
              break;
            }
            default: break;   // texts and dots are for the drawn views
          }
        }
      }
      return { fp, fc, fo, lp, lc, lo };
    }

    function build() {
      const plan = frameOf('top').frame;
      arcTolerance = (Math.max(plan.width, plan.height) / plan.scale) * 2e-4;
      const list = [];
      for (let i = 0; i < N; ++i) if (!hiddenLayers.has(layerOf(i))) list.push(i);
      const g = geometryOf(list);
      if (faces) { scene.remove(faces); faces.geometry.dispose(); }
      if (lines) { scene.remove(lines); lines.geometry.dispose(); }
      const fg = new T.BufferGeometry();
      fg.setAttribute('position', new T.BufferAttribute(g.fp, 3));
      fg.setAttribute('color', new T.BufferAttribute(g.fc, 3));
      fg.computeVertexNormals();
      // Pushed back a little so that the edges on the faces show.
      faces = new T.Mesh(fg, new T.MeshLambertMaterial({ vertexColors: true, side: T.DoubleSide,
        polygonOffset: true, polygonOffsetFactor: 1, polygonOffsetUnits: 1 }));
      const lg = new T.BufferGeometry();
      lg.setAttribute('position', new T.BufferAttribute(g.lp, 3));
      lg.setAttribute('color', new T.BufferAttribute(g.lc, 3));
      lines = new T.LineSegments(lg, new T.LineBasicMaterial({ vertexColors: true }));
      faceOwners = g.fo;
      lineOwners = g.lo;
      scene.add(faces, lines);
      built = { dark, layers: [...hiddenLayers].join('\n') };
    }

    function init() {
      T = window.THREE3D;
      try {
        renderer = new T.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
      } catch (e) {
        failed = true;
        const note = document.createElement('div');
        note.className = 'message';
        note.textContent = 'The 3-D view needs WebGL, which this browser does not give.';
        threeBox.append(note);
        return;
      }
      renderer.setPixelRatio(window.devicePixelRatio || 1);
      threeBox.append(renderer.domElement);
      scene = new T.Scene();
      camera = new T.PerspectiveCamera(35, 1, 0.01, 1e7);
      camera.up.set(0, 0, 1);
      // Light from above, front and right, and a weaker one from below behind: faces that turn
      // differently shade differently.
      scene.add(new T.AmbientLight(0xffffff, 0.35));
      const key = new T.DirectionalLight(0xffffff, 1.3);
      key.position.set(0.5, -0.8, 1);
      const fill = new T.DirectionalLight(0xffffff, 0.4);
      fill.position.set(-0.6, 0.4, -0.3);
      scene.add(key, fill, camera);
      controls = new T.OrbitControls(camera, renderer.domElement);
      controls.addEventListener('change', render);
      let down = null;
      renderer.domElement.addEventListener('pointerdown', (e) => { down = { x: e.clientX, y: e.clientY }; });
      renderer.domElement.addEventListener('pointerup', (e) => {
        if (down && Math.hypot(e.clientX - down.x, e.clientY - down.y) < 3 && e.button === 0) clickAt(e.clientX, e.clientY, hitsAt(e.clientX, e.clientY));
        down = null;
      });
      build();
      fit();
    }

    function resize() {
      const r = threeBox.getBoundingClientRect();
      renderer.setSize(Math.max(1, r.width), Math.max(1, r.height), false);
      renderer.domElement.style.width = '100%';
      renderer.domElement.style.height = '100%';
      camera.aspect = Math.max(1, r.width) / Math.max(1, r.height);
      camera.updateProjectionMatrix();
    }

    function render() {
      if (!renderer || threeBox.hidden) return;
      resize();
      renderer.setClearColor(dark ? 0x000000 : 0xffffff);
      renderer.render(scene, camera);
      canvas.dispatchEvent(new Event('settled'));
    }

    // Seen from the iso view's side, the whole in the window.
    function fit() {
      if (!renderer) return;
      const bounds = new T.Box3();
      for (const o of [faces, lines]) { o.geometry.computeBoundingBox(); if (o.geometry.attributes.position.count) bounds.union(o.geometry.boundingBox); }
      const centre = bounds.isEmpty() ? new T.Vector3() : bounds.getCenter(new T.Vector3());
      const radius = bounds.isEmpty() ? 1 : Math.max(bounds.getSize(new T.Vector3()).length() / 2, 1e-6);
      sphere = { centre, radius };
      const distance = radius / Math.sin((camera.fov * Math.PI) / 360) * 1.05;
      camera.position.copy(centre).add(new T.Vector3(1, -1, 1).normalize().multiplyScalar(distance));
      camera.near = distance / 1000;
      camera.far = distance * 10;
      controls.target.copy(centre);
      controls.update();
      render();
    }

    function hitsAt(cx, cy) {
      if (!renderer) return [];
      const r = renderer.domElement.getBoundingClientRect();
      const ray = new T.Raycaster();
      ray.params.Line.threshold = (sphere ? sphere.radius : 1) * 0.004;
      ray.setFromCamera(new T.Vector2(((cx - r.left) / r.width) * 2 - 1, -((cy - r.top) / r.height) * 2 + 1), camera);
      const seen = [];
      for (const hit of ray.intersectObjects([faces, lines], false)) {
        const i = hit.object === faces ? faceOwners[hit.faceIndex] : lineOwners[Math.floor(hit.index / 2)];
        const h = handleOf(i);
        if (!seen.includes(h)) seen.push(h);
      }
      return seen;
    }

    // The selection over everything: drawn last, through whatever is in front of it.
    function highlight() {
      if (!renderer) return;
      if (chosen) { scene.remove(chosen); chosen.children.forEach((c) => c.geometry.dispose()); chosen = null; }
      if (selected >= 0 && !hiddenLayers.has(layerOf(selected))) {
        const g = geometryOf([selected]);
        chosen = new T.Group();
        const color = new T.Color(ui().selected);
        if (g.fp.length) {
          const fg = new T.BufferGeometry();
          fg.setAttribute('position', new T.BufferAttribute(g.fp, 3));
          const m = new T.Mesh(fg, new T.MeshLambertMaterial({ color, side: T.DoubleSide, depthTest: false, transparent: true, opacity: 0.6 }));
          m.renderOrder = 10;
          chosen.add(m);
        }
        if (g.lp.length) {
          const lg = new T.BufferGeometry();
          lg.setAttribute('position', new T.BufferAttribute(g.lp, 3));
          const l = new T.LineSegments(lg, new T.LineBasicMaterial({ color, depthTest: false }));
          l.renderOrder = 11;
          chosen.add(l);
        }
        scene.add(chosen);
      }
      render();
    }

    return {
      show() {
        if (!renderer && !failed) init();
        if (!renderer) return;
        if (built.dark !== dark || built.layers !== [...hiddenLayers].join('\n')) build();
        highlight();
      },
      fit, hitsAt, highlight,
      refresh() { if (renderer && !threeBox.hidden) { build(); highlight(); } },
      // Where an entity's faces are on the screen: the middle of its triangles' projected points.
      screenPointOf(handle) {
        const i = indexOfHandle.get(handle);
        const g = geometryOf([i]);
        const pts = g.fp.length ? g.fp : g.lp;
        if (!pts.length) return null;
        const c = new T.Vector3();
        for (let j = 0; j < pts.length; j += 3) c.add(new T.Vector3(pts[j], pts[j + 1], pts[j + 2]));
        c.multiplyScalar(3 / pts.length).project(camera);
        const r = renderer.domElement.getBoundingClientRect();
        return { x: r.left + ((c.x + 1) / 2) * r.width, y: r.top + ((1 - c.y) / 2) * r.height };
      },
      get ready() { return !!renderer; },
      canvas: () => renderer && renderer.domElement,
    };
  })();

  // ---- layers -------------------------------------------------------------------------------

  function layersChanged() {
    if (is3d()) three.refresh();
    else { draw(); drawOverlay(); }
  }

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
        layersChanged();
      });
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.dataset.color = layer.color;
      const cells = [toggle, swatch, document.createTextNode(layer.name), document.createTextNode(String(layer.count))];
      cells.forEach((content, i) => {
        const td = document.createElement('td');
        if (i === 3) td.className = 'count';
        td.append(content);
        row.append(td);
      });
      body.append(row);
    }
    paintSwatches();
  }

  // Each layer's swatch in its colour as the drawing shows it.
  function paintSwatches() {
    for (const swatch of document.querySelectorAll('#layers .swatch')) {
      swatch.style.background = dark ? swatch.dataset.color : legibleOnWhite(swatch.dataset.color);
    }
  }

  function allLayers(on) {
    for (const toggle of document.querySelectorAll('#layers input[data-layer]')) {
      toggle.checked = on;
      if (on) hiddenLayers.delete(toggle.dataset.layer);
      else hiddenLayers.add(toggle.dataset.layer);
    }
    layersChanged();
  }
  document.getElementById('layers-on').addEventListener('click', () => allLayers(true));
  document.getElementById('layers-off').addEventListener('click', () => allLayers(false));

  // ---- search -------------------------------------------------------------------------------

  const search = document.getElementById('search');
  const results = document.getElementById('results');

  function matches(query) {
    const q = query.trim().toLowerCase();
    if (!q) return [];
    // The entity with that handle first, then those whose class or fitting name holds the text.
    const found = [];
    const exact = entities.findIndex((e) => e[0].toLowerCase() === q);
    if (exact >= 0) found.push(exact);
    for (let i = 0; i < N; ++i) {
      if (i !== exact && (classOf(i).toLowerCase().includes(q) || entities[i][3].toLowerCase().includes(q))) found.push(i);
    }
    return found;
  }

  function zoomTo(i) {
    if (is3d()) return;
    const b = boundsOf(viewName);
    const x0 = b[4 * i], y0 = b[4 * i + 1], w = b[4 * i + 2] - x0, h = b[4 * i + 3] - y0;
    if (!(x0 === x0)) return;
    const size = Math.max(w, h, 20) * 1.5;
    setBox({ x: x0 + w / 2 - size / 2, y: y0 + h / 2 - size / 2, w: size, h: size });
  }

  function choose(i) {
    results.replaceChildren();
    select(handleOf(i));
    zoomTo(i);
  }

  search.addEventListener('input', () => {
    const found = matches(search.value);
    results.replaceChildren(...found.slice(0, 50).map((i) => {
      const li = document.createElement('li');
      li.textContent = `${handleOf(i)}  ${classOf(i)}${entities[i][3] ? '  ' + entities[i][3] : ''}`;
      li.dataset.handle = handleOf(i);
      li.addEventListener('click', () => choose(i));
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

  // ---- the panel, the theme, labels, printing ---------------------------------------------

  const panel = document.getElementById('panel');
  const panelToggle = document.getElementById('panel-toggle');
  panelToggle.addEventListener('click', () => {
    panel.hidden = !panel.hidden;
    panelToggle.setAttribute('aria-expanded', String(!panel.hidden));
    redrawAll();
  });

  function redrawAll() {
    if (is3d()) three.show();
    else { draw(); drawOverlay(); showScale(); }
  }

  const themeButton = document.getElementById('theme');
  function setDark(on) {
    dark = on;
    document.body.classList.toggle('dark', on);
    themeButton.setAttribute('aria-pressed', String(on));
    paintSwatches();
    redrawAll();
  }
  themeButton.addEventListener('click', () => setDark(!dark));

  const labelsButton = document.getElementById('labels');
  labelsButton.addEventListener('click', () => {
    labelsOn = !labelsOn;
    labelsButton.setAttribute('aria-pressed', String(labelsOn));
    redrawAll();
  });

  // The drawing alone, fitted to the sheet, on white; back as it was afterwards.
  let beforePrint = null;
  window.addEventListener('beforeprint', () => {
    beforePrint = { box: { ...box }, dark };
    dark = false;
    if (is3d()) { three.show(); return; }
    box = fitBox();
    draw();
  });
  window.addEventListener('afterprint', () => {
    if (!beforePrint) return;
    dark = beforePrint.dark;
    if (!is3d()) box = beforePrint.box;
    beforePrint = null;
    redrawAll();
  });

  // ---- start --------------------------------------------------------------------------------

  for (const b of document.querySelectorAll('button[data-view]')) b.addEventListener('click', () => showView(b.dataset.view));
  document.getElementById('fit').addEventListener('click', fit);
  window.addEventListener('resize', () => { if (is3d()) three.show(); else setBox(box); });
  buildLayerPanel();
  showView('top');

  // For the tests and the benchmark that drive the page.
  window.viewer = {
    get view() { return viewName; },
    get box() { return { ...box }; },
    get settled() { return is3d() ? three.ready : drawnBox !== null && drawnBox.x === box.x && drawnBox.y === box.y && drawnBox.w === box.w; },
    get selected() { return selected >= 0 ? handleOf(selected) : null; },
    get selectionColor() { return ui().selected; },
    get lastDrawMs() { return lastDrawMs; },
    get labels() { return labelBoxes.map((l) => ({ ...l })); },
    setBox, showView, select, worldToUser, hitsAt, setDark,
    layerOf: (handle) => layerOf(indexOfHandle.get(handle)),
    clientToUser, userToClient,
    // The handles that draw something in a view, and those drawn now (on shown layers, in the window).
    handlesIn: (name) => entities.map((e, i) => i).filter((i) => end(i, VIEWS[name]) > first(i, VIEWS[name])).map(handleOf),
    shownHandles: () => (is3d() ? entities.map((e, i) => i).filter((i) => !hiddenLayers.has(layerOf(i))) : drawn).map(handleOf),
    // An entity's bounds on the screen (client pixels), in the view shown.
    screenBoxOf(handle) {
      const i = indexOfHandle.get(handle);
      const b = boundsOf(viewName);
      const a = userToClient({ x: b[4 * i], y: b[4 * i + 1] }), c = userToClient({ x: b[4 * i + 2], y: b[4 * i + 3] });
      return { left: a.x, top: a.y, right: c.x, bottom: c.y };
    },
    // Points on what an entity draws, on the screen: the ends and middles of its lines.
    screenPointsOf(handle) {
      const i = indexOfHandle.get(handle);
      const v = VIEWS[viewName];
      const pts = [];
      const user = (q) => ({ x: proj.ax[0] * F[q] + proj.ax[1] * F[q + 1] + proj.ax[2] * F[q + 2] + proj.bx,
        y: proj.ay[0] * F[q] + proj.ay[1] * F[q + 1] + proj.ay[2] * F[q + 2] + proj.by });
      for (let k = first(i, v), e = end(i, v); k < e;) {
        const kind = F[k], count = F[k + 3], q = k + 4;
        k = q + payload(kind, count);
        if (kind !== LINES && kind !== CLOSED && kind !== SEGMENTS) continue;
        const n = payload(kind, count) / 3;
        for (let j = 0; j + 1 < n; ++j) {
          if (kind === SEGMENTS && j % 2) continue;
          const a = user(q + 3 * j), b = user(q + 3 * j + 3);
          for (const t of [0.5, 0.3, 0.7]) pts.push(userToClient({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }));
        }
      }
      return pts;
    },
    // Every colour the page draws with now, the drawing's and its own.
    drawnColors() {
      const colors = new Set(Object.keys(data.palette).map(colorOf));
      for (const c of Object.values(ui())) colors.add(c);
      return [...colors];
    },
    three: { screenPointOf: (h) => three.screenPointOf(h), canvas: () => three.canvas() },
  };
  canvas.addEventListener('settled', () => {
    performance.mark('viewer-ready');
    document.body.dataset.ready = 'yes';
  }, { once: true });
})();
