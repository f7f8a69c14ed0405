// The Emscripten module's settings, loaded before the program's script so
// that the program downloads and compiles while the terminal widget starts.
// main() waits until the page (console-page.js) is ready for it.
'use strict';

globalThis.Module = {
  // The program's files sit beside the page.
  locateFile: (path) => path,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => {
    if (globalThis.consolePage) consolePage.aborted(what);
    else console.error(what);
  },
  preRun: [() => {
    if (globalThis.consolePage) return;
    Module.addRunDependency('console-page');
    Module.awaitingPage = true;
  }],
};
