// The stand-in's whole game: New deals nine random gems; two left clicks
// swap, and a swap counts a move. The wasm module is compiled (not run) so
// that the page pays for it as the game would and the CSP is tried on it.
import { registerOffline } from './offline.js';

const field = document.getElementById('field');
const moves = document.getElementById('moves');
let left = 0;
let picked = null;
const colours = [];

const gem = (c) => `art/gem-${c}.png`;
const show = () => {
  moves.textContent = String(left);
  moves.setAttribute('aria-label', `Züge: ${left}`);
};

for (let i = 0; i < 9; ++i) {
  const b = document.createElement('button');
  b.setAttribute('aria-label', `Spielfeld ${i + 1}: leer`);
  b.addEventListener('click', () => {
    if (!left)
      return;
    if (picked === null) {
      picked = i;
      b.classList.add('picked');
      return;
    }
    field.children[picked].classList.remove('picked');
    [colours[picked], colours[i]] = [colours[i], colours[picked]];
    picked = null;
    left -= 1;
    paint();
  });
  b.append(document.createElement('img'));
  field.append(b);
}

function paint() {
  [...field.children].forEach((b, i) => {
    const img = b.firstChild;
    img.src = gem(colours[i]);
    img.srcset = `${gem(colours[i])} 1x, art/gem-${colours[i]}@2x.png 2x`;
    img.alt = '';
    b.setAttribute('aria-label', `Spielfeld ${i + 1}: ${colours[i]}`);
  });
  show();
}

const menu = document.getElementById('spielmenu');
document.getElementById('spiel').addEventListener('click', () => { menu.hidden = !menu.hidden; });
document.getElementById('neu').addEventListener('click', () => {
  menu.hidden = true;
  for (let i = 0; i < 9; ++i)
    colours[i] = 1 + Math.floor(Math.random() * 7);
  left = 40;
  paint();
});

WebAssembly.compileStreaming(fetch('chromalia.wasm')).catch((e) => console.error(`wasm: ${e.message}`));
registerOffline();
