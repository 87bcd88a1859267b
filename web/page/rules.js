// The rules' wasm, fetched and compiled off the main thread from the first
// moment: the HTML loads this module on its own (async), so the compile runs
// while the page parses, styles and builds the board; page.js imports the
// same module and instantiates what it compiled.
// A host that sends the wasm with another type gets it compiled from bytes.
export const rules = fetch('chromalia.wasm', { credentials: 'same-origin' }).then((r) => {
  if (!r.ok) throw new Error(`chromalia.wasm: HTTP ${r.status}`);
  return WebAssembly.compileStreaming(r.clone()).catch(() => r.arrayBuffer().then((b) => WebAssembly.compile(b)));
});
rules.catch(() => {});
