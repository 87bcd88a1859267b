// The page around the rules: it draws what the rules say, hands every click
// and key to them, and asks the player what they ask. It decides no rule.
import createChromalia from './chromalia.js';
import { rules } from './rules.js';

const $ = (id) => document.getElementById(id);
// Work that must not hold up the first frame (pictures the first move does
// not need) starts once that frame is painted.
const afterPaint = (fn) => requestAnimationFrame(() => setTimeout(fn, 0));

// --- Language: the desktop's rule, German unless the browser prefers a
// language we have a translation for.
const available = new Set(['en']);
function chooseLanguage(list) {
  for (let wanted of list) {
    wanted = wanted.replace(/-/g, '_');
    const language = wanted.split('_')[0].toLowerCase();
    if (language === 'de') return 'de';
    if (wanted.split('_').length === 2 && available.has(wanted)) return wanted;
    if (language && available.has(language)) return language;
  }
  return 'de';
}
const language = chooseLanguage(navigator.languages || [navigator.language || 'de']);
let catalogue = {};
// The browser's own few words come from texts.js, a classic script run before
// this module (chromaliaWebTexts), so that lupdate can read them.
const webTexts = chromaliaWebTexts;
const catalogueFile = language !== 'de' ? fetch(`i18n/${language}.json`).then((r) => r.json()) : null;
catalogueFile?.catch(() => {});
function tr(context, source) {
  const c = catalogue[context];
  return (c && c[source]) || source;
}
function arg(text, ...args) {
  return text.replace(/%([1-9])/g, (m, n) => (n - 1 < args.length ? String(args[n - 1]) : m));
}
// A text from the rules: [context, source, arguments...], translated by its
// context and source, then filled.
function trValue([context, source, ...args]) { return arg(tr(context, source), ...args); }

// --- Storage: whatever the browser allows; the game plays on without it and
// says so once.
const storage = (() => {
  try {
    const s = window.localStorage;
    const probe = 'chromalia.probe';
    s.setItem(probe, '1');
    s.removeItem(probe);
    return s;
  } catch {
    return null;
  }
})();
let storageWarned = false;
function keep(key, value) {
  try {
    if (!storage) throw new Error('none');
    storage.setItem('chromalia.' + key, value);
  } catch {
    if (!storageWarned) {
      storageWarned = true;
      queueMicrotask(() => messageBox('Information',
        tr('TForm1', webTexts.noStorage), ['ok']));
    }
  }
}
function recall(key) {
  try { return storage ? storage.getItem('chromalia.' + key) : null; } catch { return null; }
}
const toBase64 = (bytes) => btoa(String.fromCharCode(...bytes));
const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

// --- Sound: Web Audio, woken by the first gesture. The context is made
// once the page is idle after that key or press, or in a task of its own
// when a sound is wanted before that: making one takes milliseconds that no
// key or click should wait for, and a page that has had a gesture may start
// one at any time. A browser that still holds it suspended lets it go at the
// next gesture.
let audio = null;
const buffers = new Map();
let playing = null;
let wakeQueued = false;
function wakeAudio() {
  if (!audio) audio = new AudioContext();
  if (audio.state === 'suspended') audio.resume();
}
function onGesture() {
  if (audio) wakeAudio();
  else if (!wakeQueued) {
    wakeQueued = true;
    if ('requestIdleCallback' in window) requestIdleCallback(wakeAudio, { timeout: 500 });
    else setTimeout(wakeAudio, 0);
  }
}
window.addEventListener('keydown', onGesture, true);
window.addEventListener('pointerdown', onGesture, true);
async function sound(file) {
  if (!wakeQueued) return;
  if (!audio) {
    await new Promise((ok) => setTimeout(ok, 0));
    wakeAudio();
  }
  try {
    if (!buffers.has(file))
      buffers.set(file, fetch('sounds/' + file + '.wav').then((r) => r.arrayBuffer()).then((b) => audio.decodeAudioData(b)));
    const buffer = await buffers.get(file);
    stopSound();
    playing = audio.createBufferSource();
    playing.buffer = buffer;
    playing.connect(audio.destination);
    playing.start();
  } catch { /* no sound is no error */ }
}
function stopSound() {
  if (playing) { try { playing.stop(); } catch { /* ended already */ } playing = null; }
}

// --- Calm mode: no blinking and a still picture for the victory clip.
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
const calmStored = () => recall('calm');
const calm = () => (calmStored() !== null ? calmStored() === '1' : reducedMotion.matches);

// --- The board.
const colourNames = ['', 'Aqua', 'Blau', 'Gelb', 'Grau', 'Grün', 'Rot', 'Violett'];
const targetPlaces = [[0, 0], [73, 172], [44, 225], [97, 225], [20, 277], [73, 277], [125, 277], [44, 330], [97, 330], [73, 382]];
const fieldPlaces = [[0, 0], [593, 172], [564, 225], [617, 225], [540, 277], [592, 277], [645, 277], [564, 330], [617, 330], [592, 382]];
const targets = [], fields = [];
for (let cell = 1; cell <= 9; ++cell) {
  for (const [list, places, parent, prefix] of [[targets, targetPlaces, 'targets', 'v'], [fields, fieldPlaces, 'field', 's']]) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = prefix + cell;
    b.className = 'tile';
    b.tabIndex = -1;
    b.style.left = places[cell][0] + 'px';
    b.style.top = places[cell][1] + 'px';
    if (prefix === 'v') b.setAttribute('aria-disabled', 'true');
    $(parent).append(b);
    list[cell] = b;
  }
}

// The legend row: the seven gems in colour-code order, over the frame's top.
[232, 266, 301, 335, 369, 403, 437].forEach((left, i) => {
  const g = document.createElement('div');
  g.className = 'tile c' + (i + 1);
  g.style.left = left + 'px';
  g.style.top = '153px';
  g.setAttribute('aria-hidden', 'true');
  $('Form1').insertBefore(g, $('targets'));
});

// Scaled once the browser has laid the page out anyway: measuring the
// viewport here would lay out a page that is still being built.
new ResizeObserver(([entry]) => {
  const { width, height } = entry.contentRect;
  $('Form1').style.transform = `scale(${Math.min(width / 700, height / 525)}) translate(-350px, -262.5px)`;
}).observe($('viewport'));

let game = 0;            // the rules' handle
let mod = null;
let busy = 0;            // a modal course is running: the rules are suspended
let last = null;         // the last drawing
let blinkTimer = 0, hintTimer = 0;
let lastAnnounced = '';

function colour(code) { return code >= 1 && code <= 7 ? tr('TForm1', colourNames[code]) : tr('TForm1', 'leer'); }

const page = {
  redraw(d) {
    const s = {
      targets: d.slice(0, 9), fields: d.slice(9, 18), shown: d.slice(18, 27), points: d[27], lives: d[28], moves: d[29],
      budget: d[30], running: !!d[31], practice: !!d[32], swapTurn: !!d[33], selected: !!d[34], selectedTile: d[35],
      sound: !!d[36], onlySolvable: !!d[37], ring: d[38], hint: d[39], canUndo: !!d[40], canRedo: !!d[41], blinkHidden: !!d[42],
    };
    last = s;
    for (let cell = 1; cell <= 9; ++cell) {
      const t = s.targets[cell - 1], f = s.fields[cell - 1];
      targets[cell].className = 'tile' + (t ? ' c' + t : '');
      // Calm: the selected tile stays on the board, marked by the ring instead.
      const hidden = !s.shown[cell - 1] && !calm();
      fields[cell].className = 'tile' + (f ? ' c' + f : '') + (hidden ? ' hidden-phase' : '');
      targets[cell].setAttribute('aria-label', arg(tr('TForm1', 'Aufgabe %1: %2'), cell, colour(t)));
      let name = arg(tr('TForm1', 'Spielfeld %1: %2'), cell, colour(f));
      if (s.selected && s.selectedTile === cell) name += tr('TForm1', ', ausgewählt');
      if (s.hint === cell) name += tr('TForm1', ', Tipp');
      fields[cell].setAttribute('aria-label', name);
      fields[cell].setAttribute('aria-pressed', String(s.selected && s.selectedTile === cell));
    }
    const due = !s.running ? '' : s.swapTurn ? tr('TForm1', 'Tauschen ist an der Reihe') : tr('TForm1', 'Umfärben ist an der Reihe');
    for (let cell = 1; cell <= 9; ++cell) {
      if (due) fields[cell].setAttribute('aria-description', due); else fields[cell].removeAttribute('aria-description');
    }
    if (due && due !== lastAnnounced) say(due);
    lastAnnounced = due;
    counter('ppunkte', 'Punkte', s.points);
    counter('pleben', 'Leben', s.lives);
    counter('pzuege', 'Züge', s.moves);
    // The ring shows the keys' cell; in calm mode the selected tile, which
    // would blink, holds corner brackets, and both can show on one tile.
    place($('ring'), s.ring);
    place($('selmark'), calm() && s.selected ? s.selectedTile : 0);
    place($('hintmark'), s.hint);
    if (s.ring && document.activeElement !== fields[s.ring] && !busy && !menuOpen()) fields[s.ring].focus({ preventScroll: true });
    for (let cell = 1; cell <= 9; ++cell) fields[cell].tabIndex = cell === (s.ring || 5) ? 0 : -1;
    clearTimeout(hintTimer);
    if (s.hint) hintTimer = setTimeout(() => call('chromalia_clear_hint'), 1500);
    if (s.selected && !calm()) {
      if (!blinkTimer) blinkTimer = setInterval(() => { if (!busy) call('chromalia_tick'); }, 350);
    } else if (blinkTimer) { clearInterval(blinkTimer); blinkTimer = 0; }
    updateMenu(s);
  },
  ask: (warning, text) => messageBox(warning ? 'Warning' : 'Confirmation', trValue(text), ['yes', 'no']).then((r) => (r === 'yes' ? 1 : 0)),
  inform: (text) => {
    const t = trValue(text);
    say(t);
    return messageBox('Information', t, ['ok']);
  },
  error: (text) => { messageBox('Error', trValue(text), ['ok']); },
  play: (name) => sound(name.toUpperCase()),
  stopSound,
  victory: () => victory(),
  showPicture(n) {
    picture = n;
    keep('LastPicture', String(n));
    // The first picture fills in after the board's first frame.
    const show = () => {
      if (picture !== n) return;
      const thumb = $('thumb');
      if (n >= 1 && n <= 30) {
        thumb.srcset = `pictures/small/${n}.webp 1x, pictures/${n}.webp 2x`;
        thumb.src = `pictures/small/${n}.webp`;
      } else {
        thumb.removeAttribute('srcset');
        thumb.removeAttribute('src');
      }
    };
    if (painted) show(); else afterPaint(show);
  },
  askName: () => nameEntry(),
  // The box shows the question's first 255 characters, as the desktop's does.
  confirm: (text) => messageBox('Confirmation', [...trValue(text)].slice(0, 255).join(''), ['yes', 'no']).then((r) => (r === 'yes' ? 1 : 0)),
  storeGame: (text) => { if (text || recall('game')) keep('game', text); },
  storeHighscore(bytes) { highscoreBytes = new Uint8Array(bytes); keep('highscore', toBase64(highscoreBytes)); },
};
let picture = 1;
let painted = false;     // the board's first frame is on the screen
let highscoreBytes = null;

function counter(id, label, value) {
  const el = $(id);
  el.textContent = String(value);
  el.setAttribute('aria-label', tr('TForm1', label) + ': ' + value);
}
// Centres a mark on a field cell; hidden for cell 0.
function place(el, cell) {
  el.hidden = !cell;
  if (!cell) return;
  el.style.left = fieldPlaces[cell][0] + 16 - el.offsetWidth / 2 + 'px';
  el.style.top = fieldPlaces[cell][1] + 16 - el.offsetHeight / 2 + 'px';
}
function say(text) {
  const a = $('announce');
  a.textContent = '';
  setTimeout(() => { a.textContent = text; }, 30);
}

// Every call into the rules goes through here: one at a time, never while a
// modal course holds them suspended.
async function call(name, ...args) {
  if (!game || busy) return;
  ++busy;
  try {
    await mod.ccall(name, null, ['number', ...args.map(() => 'number')], [game, ...args], { async: true });
  } finally {
    --busy;
    if (last) page.redraw(lastData());
  }
}
function lastData() {
  const s = last;
  return [...s.targets, ...s.fields, ...s.shown, s.points, s.lives, s.moves, s.budget, s.running, s.practice, s.swapTurn, s.selected,
    s.selectedTile, s.sound, s.onlySolvable, s.ring, s.hint, s.canUndo, s.canRedo, s.blinkHidden].map(Number);
}

// --- Input on the field.
let pressType = 'mouse';
let longPressed = false;
let pressedAt = 0;
const kLongPressMs = 500;
$('Form1').addEventListener('contextmenu', (e) => {
  e.preventDefault();
  const cell = fields.indexOf(e.target);
  // A long press on a touch screen is the right button.
  if (pressType === 'touch' && cell > 0) {
    longPressed = true;
    call('chromalia_mouse_up', cell, 2);
  }
});
for (let cell = 1; cell <= 9; ++cell) {
  const f = fields[cell];
  f.addEventListener('pointerdown', (e) => { pressType = e.pointerType; pressedAt = e.timeStamp; longPressed = false; });
  f.addEventListener('pointerup', (e) => {
    if (longPressed) { longPressed = false; return; }
    // A browser that sends no contextmenu for a held finger still gets its
    // right button: the press was long.
    const button = e.pointerType === 'touch' && e.timeStamp - pressedAt >= kLongPressMs ? 2 : e.button;
    if (button >= 0 && button <= 2) call('chromalia_mouse_up', cell, button);
  });
  // Space and Return reach the rules as keys, not as a button's click.
  f.addEventListener('click', (e) => e.preventDefault());
}
$('ThumbView1').setAttribute('aria-label', webTexts.fullSize);
$('ThumbView1').addEventListener('click', () => { if (!busy && picture >= 1 && picture <= 30) fullPicture(); });

const keyKinds = { ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, ' ': 6, Enter: 6, Escape: 7 };
document.addEventListener('keydown', (e) => {
  if (dialogOpen() || !game) return;
  if (menuKey(e)) return;
  const ctrl = e.ctrlKey || e.metaKey;
  const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  let handled = true;
  if (ctrl && !e.altKey && k === 'z' && !e.shiftKey) command('Rueckgaengig1');
  else if (ctrl && !e.altKey && (k === 'y' || (k === 'z' && e.shiftKey))) command('Wiederholen1');
  else if (ctrl && !e.altKey && k === 'n') command('Neu1');
  else if (ctrl && !e.altKey && k === 'q') command('Beenden1');
  else if (ctrl || e.altKey) handled = false;
  else if (k === 'h') command('Tipp1');
  else if (k === 'F1') command('Hilfe2');
  else if (k === 'F2') command('Programminfo1');
  else if (keyKinds[e.key] !== undefined) { if (!(e.repeat && keyKinds[e.key] >= 6)) call('chromalia_key', keyKinds[e.key], 0); }
  else if (/^Digit[1-9]$|^Numpad[1-9]$/.test(e.code)) call('chromalia_key', 5, Number(e.code.slice(-1)));
  else handled = false;
  if (handled) e.preventDefault();
});

// --- The menu.
const menus = [
  ['Spiel1', '&Spiel', [
    ['Neu1', '&Neu', 'Strg+N'], ['Rueckgaengig1', '&Rückgängig', 'Strg+Z'], ['Wiederholen1', '&Wiederholen', 'Strg+Y'],
    ['Tipp1', '&Tipp', 'H'], ['Highscoreanzeigen1', '&Highscore anzeigen'], ['Exportieren1', webTexts.exportHighscore],
    ['Importieren1', webTexts.importHighscore], null, ['Beenden1', '&Beenden', 'Strg+Q']]],
  ['Optionen1', '&Optionen', [
    ['Schwierigkeitsgrad1', 'Schwierigkeits&grad', [
      ['Leicht1', '&Leicht (40 Züge)', 40], ['Mittel1', '&Mittel (30 Züge)', 30], ['Schwer1', '&Schwer (20 Züge)', 20], null,
      ['ben1', 'Ü&ben (unbegrenzt, keine Punktwertung)', -1]]],
    ['Loesbar1', '&Nur lösbare Aufgaben', 'check'], null, ['Soundeffekte1', '&Soundeffekte', 'check'], ['WenigerBewegung1', '&Weniger Bewegung', 'check']]],
  ['Hilfe1', '&Hilfe', [['Hilfe2', '&Hilfe', 'F1'], null, ['Programminfo1', '&Programminfo', 'F2']]],
];
const items = {};
function caption(el, text) {
  const at = text.indexOf('&');
  el.textContent = '';
  if (at < 0) { el.append(text); return ''; }
  const u = document.createElement('u');
  u.textContent = text[at + 1];
  el.append(text.slice(0, at), u, text.slice(at + 2));
  return text[at + 1].toLowerCase();
}
function buildMenu(list, container, parentButton) {
  const menu = document.createElement('div');
  menu.className = 'menu';
  menu.setAttribute('role', 'menu');
  menu.hidden = true;
  for (const entry of list) {
    if (!entry) { const sep = document.createElement('div'); sep.className = 'separator'; sep.setAttribute('role', 'separator'); menu.append(sep); continue; }
    const [name, text, extra] = entry;
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'menuitem';
    b.id = name;
    b.tabIndex = -1;
    const label = document.createElement('span');
    b.append(label);
    b.dataset.key = caption(label, tr('TForm1', text));
    b.setAttribute('aria-label', tr('TForm1', text).replace('&', ''));
    if (Array.isArray(extra)) {
      b.setAttribute('role', 'menuitem');
      b.setAttribute('aria-haspopup', 'menu');
      b.setAttribute('aria-expanded', 'false');
      b.submenu = buildMenu(extra, menu, b);
    } else if (typeof extra === 'number') {
      b.setAttribute('role', 'menuitemradio');
      b.dataset.tag = extra;
    } else if (extra === 'check') {
      b.setAttribute('role', 'menuitemcheckbox');
    } else {
      b.setAttribute('role', 'menuitem');
      if (extra) { const k = document.createElement('span'); k.className = 'key'; k.textContent = language === 'de' ? extra : extra.replace('Strg', 'Ctrl'); b.append(k); }
    }
    b.addEventListener('click', () => activate(b));
    b.addEventListener('mouseenter', () => { if (!b.submenu) closeSubmenus(menu); b.focus(); if (b.submenu) openSubmenu(b); });
    items[name] = b;
    menu.append(b);
  }
  menu.parentButton = parentButton;
  container.append(menu);
  return menu;
}
const titles = [];
for (const [name, text, list] of menus) {
  const t = document.createElement('button');
  t.type = 'button';
  t.className = 'menu-title';
  t.id = name;
  t.setAttribute('role', 'menuitem');
  t.setAttribute('aria-haspopup', 'menu');
  t.setAttribute('aria-expanded', 'false');
  t.dataset.key = caption(t, tr('TForm1', text));
  t.setAttribute('aria-label', tr('TForm1', text).replace('&', ''));
  t.tabIndex = titles.length ? -1 : 0;
  $('menubar').append(t);
  t.submenu = buildMenu(list, $('menubar'), t);
  t.addEventListener('click', () => (t.getAttribute('aria-expanded') === 'true' ? closeMenus() : openMenu(t)));
  t.addEventListener('mouseenter', () => { if (menuOpen() && t.getAttribute('aria-expanded') !== 'true') openMenu(t); });
  titles.push(t);
}
function menuOpen() { return titles.some((t) => t.getAttribute('aria-expanded') === 'true'); }
let returnFocus = null;
function openMenu(t, focusFirst = false) {
  if (!menuOpen()) returnFocus = document.activeElement;
  closeMenus(false);
  t.setAttribute('aria-expanded', 'true');
  const m = t.submenu;
  m.style.left = t.offsetLeft + 'px';
  m.style.top = '20px';
  m.hidden = false;
  if (focusFirst) enabledItems(m)[0]?.focus(); else t.focus();
}
function openSubmenu(b) {
  b.setAttribute('aria-expanded', 'true');
  const m = b.submenu;
  m.style.left = b.offsetWidth - 2 + 'px';
  m.style.top = b.offsetTop - 3 + 'px';
  m.hidden = false;
}
function closeSubmenus(menu) {
  for (const b of menu.querySelectorAll(':scope > .menuitem[aria-haspopup]')) { b.setAttribute('aria-expanded', 'false'); b.submenu.hidden = true; }
}
function closeMenus(restore = true) {
  for (const t of titles) { t.setAttribute('aria-expanded', 'false'); t.submenu.hidden = true; closeSubmenus(t.submenu); }
  if (restore) {
    if (returnFocus && returnFocus !== document.body && document.contains(returnFocus)) returnFocus.focus({ preventScroll: true });
    else document.activeElement?.blur?.();
    returnFocus = null;
  }
}
function enabledItems(menu) { return [...menu.querySelectorAll(':scope > .menuitem')].filter((b) => b.getAttribute('aria-disabled') !== 'true'); }
document.addEventListener('pointerdown', (e) => { if (menuOpen() && !$('menubar').contains(e.target)) closeMenus(); }, true);
function activate(b) {
  if (b.getAttribute('aria-disabled') === 'true') return;
  if (b.submenu && b.classList.contains('menuitem')) { openSubmenu(b); enabledItems(b.submenu)[0]?.focus(); return; }
  closeMenus();
  command(b.id);
}
// The menus' keys: Alt and an access letter opens a menu, letters pick items,
// arrows walk, Escape closes.
function menuKey(e) {
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  if (e.altKey && !e.ctrlKey && key.length === 1) {
    const t = titles.find((x) => x.dataset.key === key);
    if (t) { e.preventDefault(); openMenu(t, true); return true; }
  }
  if (e.key === 'F10' && !menuOpen()) { e.preventDefault(); openMenu(titles[0], true); return true; }
  if (!menuOpen()) return false;
  e.preventDefault();
  const focused = document.activeElement;
  const openTitle = titles.find((t) => t.getAttribute('aria-expanded') === 'true');
  const menu = focused?.closest?.('.menu') || openTitle.submenu;
  const list = enabledItems(menu);
  const i = list.indexOf(focused);
  if (key === 'Escape') {
    if (menu.parentButton && menu.parentButton.classList.contains('menuitem')) { closeSubmenus(menu.parentButton.closest('.menu')); menu.parentButton.focus(); }
    else closeMenus();
  } else if (key === 'ArrowDown') (list[i + 1] || list[0])?.focus();
  else if (key === 'ArrowUp') (list[i - 1] || list[list.length - 1])?.focus();
  else if (key === 'ArrowRight') {
    if (focused?.submenu && focused.classList.contains('menuitem')) activate(focused);
    else openMenu(titles[(titles.indexOf(openTitle) + 1) % titles.length], true);
  } else if (key === 'ArrowLeft') {
    if (menu.parentButton?.classList.contains('menuitem')) { closeSubmenus(menu.parentButton.closest('.menu')); menu.parentButton.focus(); }
    else openMenu(titles[(titles.indexOf(openTitle) + titles.length - 1) % titles.length], true);
  } else if (key === 'Enter' || key === ' ') { if (focused?.classList.contains('menuitem')) activate(focused); }
  else if (key.length === 1) {
    const b = [...menu.querySelectorAll(':scope > .menuitem')].find((x) => x.dataset.key === key);
    if (b) activate(b);
  }
  return true;
}
function mark(name, on) { items[name].setAttribute('aria-checked', String(on)); }
function enable(name, on) { items[name].setAttribute('aria-disabled', String(!on)); }
function updateMenu(s) {
  for (const n of ['Leicht1', 'Mittel1', 'Schwer1', 'ben1']) if (Number(items[n].dataset.tag) === s.budget) for (const m of ['Leicht1', 'Mittel1', 'Schwer1', 'ben1']) mark(m, m === n);
  mark('Loesbar1', s.onlySolvable);
  mark('Soundeffekte1', s.sound);
  mark('WenigerBewegung1', calm());
  enable('Tipp1', s.running && s.practice);
  enable('Rueckgaengig1', s.canUndo);
  enable('Wiederholen1', s.canRedo);
}

function command(name) {
  if (busy) return;
  switch (name) {
    case 'Neu1': return call('chromalia_new');
    case 'Rueckgaengig1': return call('chromalia_undo');
    case 'Wiederholen1': return call('chromalia_redo');
    case 'Tipp1': return call('chromalia_hint');
    case 'Highscoreanzeigen1': return highscoreWindow();
    case 'Exportieren1': return exportHighscore();
    case 'Importieren1': return importHighscore();
    case 'Beenden1': return quit();
    case 'Leicht1': case 'Mittel1': case 'Schwer1': case 'ben1': return call('chromalia_difficulty', Number(items[name].dataset.tag));
    case 'Loesbar1': return call('chromalia_only_solvable').then(() => keep('OnlySolvable', last.onlySolvable ? '1' : '0'));
    case 'Soundeffekte1': return call('chromalia_sound');
    case 'WenigerBewegung1': keep('calm', calm() ? '0' : '1'); return page.redraw(lastData());
    case 'Hilfe2': return void window.open('help/' + (language === 'de' ? 'de' : 'en') + '.html', '_blank', 'noopener');
    case 'Programminfo1': return infoWindow();
  }
}

// --- Dialogs: modal as on the desktop, the page behind them inert.
function dialogOpen() { return $('dialogs').childElementCount > 0; }
function modal(className, title, build, role = 'dialog') {
  return new Promise((resolve) => {
    const back = document.createElement('div');
    back.className = 'backdrop';
    const win = document.createElement('div');
    win.className = 'window ' + className;
    win.setAttribute('role', role);
    win.setAttribute('aria-modal', 'true');
    const cap = namingPart(win, 'aria-labelledby', 'caption', title);
    const body = document.createElement('div');
    body.className = 'body';
    win.append(cap, body);
    back.append(win);
    const before = document.activeElement;
    $('menubar').inert = true;
    $('viewport').inert = true;
    $('dialogs').append(back);
    const close = (value) => {
      back.remove();
      if (!dialogOpen()) { $('menubar').inert = false; $('viewport').inert = false; }
      before?.focus?.({ preventScroll: true });
      resolve(value);
    };
    win.addEventListener('keydown', (e) => e.stopPropagation());
    build(body, close, win);
    // Measured in the frame that lays it out, not before.
    requestAnimationFrame(() => fitWindow(win));
  });
}
// A part of a window that names or describes it to the screen reader.
function namingPart(win, attribute, className, text) {
  const part = document.createElement('div');
  part.className = className;
  part.id = className + Math.random().toString(36).slice(2);
  part.textContent = text;
  win.setAttribute(attribute, part.id);
  return part;
}
// A window larger than the browser's (the info window on a phone) shrinks to
// fit, as the board does.
function fitWindow(win) {
  win.style.zoom = '';
  const scale = Math.min(1, (innerWidth * 0.98) / win.offsetWidth, (innerHeight * 0.98) / win.offsetHeight);
  if (scale < 1) win.style.zoom = String(scale);
}
window.addEventListener('resize', () => { for (const w of document.querySelectorAll('#dialogs .window')) fitWindow(w); });

function button(text, onClick) {
  const b = document.createElement('button');
  b.type = 'button';
  b.dataset.key = caption(b, text);
  b.addEventListener('click', onClick);
  return b;
}
const boxCaptions = { Warning: 'Warnung', Error: 'Fehler', Information: 'Information', Confirmation: 'Bestätigung' };
const boxIcons = { Warning: '!', Error: '×', Information: 'i', Confirmation: '?' };
function messageBox(type, text, buttons) {
  return modal('msg', tr('Dialogs', boxCaptions[type]), (body, close, win) => {
    const icon = document.createElement('div');
    icon.className = 'icon ' + type;
    icon.textContent = boxIcons[type];
    icon.setAttribute('aria-hidden', 'true');
    const p = namingPart(win, 'aria-describedby', 'text', text);
    body.append(icon, p);
    const row = document.createElement('div');
    row.className = 'buttons';
    const labels = { yes: tr('Dialogs', '&Ja'), no: tr('Dialogs', '&Nein'), ok: tr('Dialogs', 'OK') };
    const made = buttons.map((b) => { const x = button(labels[b], () => close(b)); x.value = b; row.append(x); return x; });
    win.append(row);
    win.addEventListener('keydown', (e) => {
      const k = e.key.toLowerCase();
      if (e.key === 'Escape') { e.preventDefault(); close(buttons.includes('no') ? 'no' : 'ok'); return; }
      const hit = made.find((b) => b.dataset.key && b.dataset.key === k);
      if (hit) { e.preventDefault(); hit.click(); }
    });
    made[0].classList.add('default');
    made[0].focus();
  }, 'alertdialog');
}

// Windows-1252 holds Latin-1 and these few more.
const cp1252Extra = new Set('€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ');
const fitsCp1252 = (ch) => { const c = ch.codePointAt(0); return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff) || cp1252Extra.has(ch); };
function nameEntry() {
  return modal('entry', tr('highscore::NameInputBox', 'Highscoreeintrag'), (body, close) => {
    const label = document.createElement('label');
    label.textContent = tr('highscore::NameInputBox', 'Bitte Name angeben');
    const input = document.createElement('input');
    input.id = 'NameEntry';
    input.maxLength = 255;
    input.autocomplete = 'off';
    label.htmlFor = 'NameEntry';
    const hint = document.createElement('div');
    hint.className = 'hint';
    hint.setAttribute('aria-live', 'polite');
    input.addEventListener('input', () => {
      const clean = [...input.value].filter(fitsCp1252).join('');
      hint.textContent = clean !== input.value ? tr('highscore::NameInputBox', 'Dieses Zeichen ist nicht möglich.') : '';
      if (clean !== input.value) input.value = clean;
    });
    const row = document.createElement('div');
    row.className = 'buttons';
    const ok = button(tr('highscore::NameInputBox', 'OK'), () => close(input.value));
    ok.className = 'default';
    const cancel = button(tr('highscore::NameInputBox', 'Abbrechen'), () => close(null));
    row.append(ok, cancel);
    body.append(label, input, hint, row);
    body.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') { e.preventDefault(); ok.click(); }
      if (e.key === 'Escape') { e.preventDefault(); cancel.click(); }
    });
    input.focus();
  });
}

function artWindow(className, title, width, height, art, build) {
  return modal('artwin ' + className, title, (body, close, win) => {
    body.style.width = width + 'px';
    body.style.height = height + 'px';
    const a = document.createElement('div');
    a.className = 'art';
    // The window is up at once; its art fills in after that frame.
    afterPaint(() => { a.style.backgroundImage = `image-set(url(art/${art}.webp) 1x, url(art/${art}@2x.webp) 2x)`; });
    body.append(a);
    win.addEventListener('keydown', (e) => { if (e.key === 'Escape') { e.preventDefault(); close(); } });
    build(body, close);
  });
}
const cp1252 = new TextDecoder('windows-1252');
async function highscoreWindow() {
  if (!game) return;
  ++busy;
  let ptr;
  try { ptr = mod.ccall('chromalia_highscore', 'number', ['number'], [game]); } finally { --busy; }
  if (!ptr) return;
  const bytes = mod.HEAPU8.slice(ptr, ptr + 1300);
  const view = new DataView(bytes.buffer);
  if (last?.sound) sound('Highscore');
  await artWindow('hs', tr('highscore::TForm6', 'Highscore'), 501, 399, 'Highscore', (body, close) => {
    for (let i = 0; i < 5; ++i) {
      const r = bytes.subarray(i * 260, i * 260 + 256);
      const name = cp1252.decode(r.subarray(1, 1 + r[0]));
      const points = view.getInt32(i * 260 + 256, true);
      const top = 80 + 24 * i;
      // A place of the default file is the program's word, shown in the player's language.
      const cells = [[272, 11, `${i + 1}.`], [288, 120, name === 'leer' && points === 0 ? tr('highscore::TForm6', 'leer') : name],
        [410, 80, String(points)]];
      for (const [left, width, text] of cells) {
        const d = document.createElement('div');
        d.className = left === 410 ? 'row points' : 'row';
        Object.assign(d.style, { left: left + 'px', top: top + 'px', width: width + 'px' });
        d.textContent = text;
        if (left === 288) d.id = 'n' + (i + 1);
        if (left === 410) d.id = 'p' + (i + 1);
        body.append(d);
      }
    }
    const ok = button(tr('highscore::TForm6', 'OK'), () => close());
    ok.className = 'okbtn speed flat';
    Object.assign(ok.style, { left: '360px', top: '360px', width: '49px', height: '22px' });
    body.append(ok);
    ok.focus();
  });
  stopSound();
}

// Only web addresses open, each in a tab of its own.
function safeLink(url) { try { const u = new URL(url); return u.protocol === 'https:' || u.protocol === 'http:' ? u.href : null; } catch { return null; } }
async function infoWindow() {
  if (last?.sound) sound('Intro');
  const en = language !== 'de' ? 'En' : '';
  await artWindow('info', tr('info::TForm3', 'Programminfo'), 651, 381, 'InfoBackground', (body, close) => {
    // Each link picture with its label beneath, which shows its address.
    const links = [['InfoLink3', 'https://chromalia.de/', 392, 72, 200, 73, 504, 128],
      ['InfoLink1' + en, 'https://chromalia.de/bilder', 208, 112, 152, 81, 208, 192],
      ['InfoLink2' + en, 'https://chromalia.de/hilfe', 368, 168, 263, 81, 368, 248]];
    const link = (href, className, left, top) => {
      const a = document.createElement('a');
      a.className = className;
      a.href = href;
      a.target = '_blank';
      a.rel = 'noopener noreferrer';
      a.style.left = left + 'px';
      a.style.top = top + 'px';
      body.append(a);
      return a;
    };
    for (const [art, url, left, top, w, h, labelLeft, labelTop] of links) {
      const href = safeLink(url);
      if (!href) continue;
      const a = link(href, 'link', left, top);
      Object.assign(a.style, { width: w + 'px', height: h + 'px' });
      const img = document.createElement('img');
      img.alt = href;
      afterPaint(() => { img.srcset = `art/${art}.webp 1x, art/${art}@2x.webp 2x`; img.src = `art/${art}.webp`; });
      a.append(img);
      const label = link(href, 'url', labelLeft, labelTop);
      label.textContent = url;
      // Visited for as long as the window is open, as the desktop's label.
      label.addEventListener('click', () => label.classList.add('visited'));
    }
    const labels = [['presented by', 344, 56, 'presented'], ['Spiel, Programmgrafiken & Musik:', 224, 280, 'heading'],
      ['Das Chromalia-Team', 240, 296, 'name'], ['Fotos:', 224, 328, 'heading'], ['Computergeneriert', 240, 344, 'name'],
      ['© 2026 Das Chromalia-Team', 8, 312, 'credit']];
    for (const [text, left, top, kind] of labels) {
      const d = document.createElement('div');
      d.className = 'lbl ' + kind;
      Object.assign(d.style, { left: left + 'px', top: top + 'px' });
      d.textContent = tr('info::TForm3', text);
      body.append(d);
    }
    const b = button(tr('info::TForm3', 'Schließen'), () => close());
    b.className = 'close speed';
    Object.assign(b.style, { left: '456px', top: '312px', width: '185px', height: '49px' });
    body.append(b);
    // Opened at the start, before the player did anything, the button holds
    // the focus unmarked, as the desktop's; a key shows the mark.
    b.focus(navigator.userActivation?.hasBeenActive ? {} : { focusVisible: false });
  });
  stopSound();
}

async function fullPicture() {
  if (last?.sound) sound('Foto');
  await modal('full', tr('pictures::TForm5', 'Vollbild (Schließen durch Mausklick innerhalb des Fensters)'), (body, close, win) => {
    const img = document.createElement('img');
    img.src = 'pictures/' + picture + '.webp';
    img.alt = '';
    body.append(img);
    body.addEventListener('click', () => close());
    win.addEventListener('keydown', (e) => { if (e.key === 'Escape' || e.key === 'Enter' || e.key === ' ') { e.preventDefault(); close(); } });
    win.tabIndex = -1;
    win.focus();
  });
  stopSound();
}

// The victory screen plays the clip and closes at its end; calm shows its
// still for as long, with the clip's sound.
function victory() {
  return modal('victory', 'Chromalia', (body, close) => {
    const screen = document.createElement('div');
    screen.className = 'screen';
    const video = document.createElement('video');
    video.id = 'xmp';
    video.src = `video/victory-${language === 'de' ? 'de' : 'en'}.webm`;
    video.playsInline = true;
    screen.append(video);
    if (calm()) {
      const still = document.createElement('img');
      still.src = `video/victory-${language === 'de' ? 'de' : 'en'}.jpg`;
      still.alt = '';
      screen.append(still);
    }
    body.append(screen);
    let done = false;
    const finish = () => { if (!done) { done = true; video.pause(); close(); } };
    video.addEventListener('ended', finish);
    video.addEventListener('error', finish);
    video.play().catch(() => { video.muted = true; video.play().catch(finish); });
  });
}

// --- The highscore file between the desktop and the browser.
function exportHighscore() {
  if (!highscoreBytes) return;
  const url = URL.createObjectURL(new Blob([highscoreBytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = 'Highscore.cmz';
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
function importHighscore() {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = '.cmz';
  input.id = 'ImportFile';
  input.hidden = true;
  input.addEventListener('change', async () => {
    const file = input.files[0];
    input.remove();
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const p = mod.ccall('chromalia_alloc', 'number', ['number'], [Math.max(1, bytes.length)]);
    mod.HEAPU8.set(bytes, p);
    const ok = mod.ccall('chromalia_import', 'number', ['number', 'number', 'number'], [game, p, bytes.length]);
    mod.ccall('chromalia_free', null, ['number'], [p]);
    if (ok) highscoreWindow();
  });
  document.body.append(input);
  input.click();
}

async function quit() {
  const r = await messageBox('Confirmation', tr('TForm1', 'Programm beenden?'), ['yes', 'no']);
  if (r !== 'yes') return;
  window.close();
  // A tab the page did not open stays: the game is kept, the page goes blank.
  document.body.textContent = '';
}

// --- Start.
async function start() {
  if (language !== 'de') {
    document.documentElement.lang = language;
    try { catalogue = await catalogueFile; } catch { catalogue = {}; }
    for (const el of document.querySelectorAll('[data-tr]')) el.textContent = tr('TForm1', el.dataset.tr);
    $('ThumbView1').setAttribute('aria-label', tr('TForm1', webTexts.fullSize));
    $('menubar').setAttribute('aria-label', tr('TForm1', webTexts.menuBar));
    for (const t of titles) { t.dataset.key = caption(t, tr('TForm1', menus.find((m) => m[0] === t.id)[1])); }
    for (const [, , list] of menus) relabel(list);
  }
  let failed;
  const failure = new Promise((_, reject) => { failed = reject; });
  mod = await Promise.race([failure, createChromalia({
    page,
    instantiateWasm(imports, done) {
      rules.then((m) => WebAssembly.instantiate(m, imports).then((instance) => done(instance, m))).catch(failed);
      return {};
    },
  })]);
  const storedHs = recall('highscore');
  let hs = null;
  try { hs = storedHs ? fromBase64(storedHs) : null; } catch { hs = null; }
  if (hs) highscoreBytes = hs;
  const savedGame = recall('game') || '';
  const last = Number.parseInt(recall('LastPicture') ?? '1', 10);
  const hsPtr = mod.ccall('chromalia_alloc', 'number', ['number'], [Math.max(1, hs ? hs.length : 1)]);
  if (hs) mod.HEAPU8.set(hs, hsPtr);
  ++busy;
  game = mod.ccall('chromalia_create', 'number', ['number', 'number', 'number', 'number', 'number'],
    [Number.isFinite(last) ? last : 1, recall('OnlySolvable') === '1' ? 1 : 0, Date.now() % 86400000, hsPtr, hs ? hs.length : 0]);
  mod.ccall('chromalia_free', null, ['number'], [hsPtr]);
  // A saved game the rules refuse is kept aside for the player, never lost.
  if (savedGame && !mod.ccall('chromalia_resume', 'number', ['number', 'string'], [game, savedGame])) keep('game.refused', savedGame);
  --busy;
  page.redraw(lastData());
  document.documentElement.dataset.ready = '1';
  afterPaint(() => { painted = true; });
  if (mod.ccall('chromalia_first_activation', 'number', ['number'], [game])) infoWindow();
  // Offline support is a page of its own; the game never waits for it.
  import('./offline.js').then((m) => m.registerOffline(), () => {});
}
function relabel(list) {
  for (const entry of list) {
    if (!entry) continue;
    const b = items[entry[0]];
    b.dataset.key = caption(b.firstChild, tr('TForm1', entry[1]));
    b.setAttribute('aria-label', tr('TForm1', entry[1]).replace('&', ''));
    if (Array.isArray(entry[2])) relabel(entry[2]);
  }
}
start();
