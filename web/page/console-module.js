// SPDX-License-Identifier: MIT
// The Emscripten module's settings, loaded before the program's script so
// that the program downloads and compiles while the page's script starts.
// main() waits until the page (console-page.js) is ready for it.
'use strict';

// Compiling starts here, off the main thread, while the other scripts
// run; Emscripten's own loader would only start once they have.
// page-loading.js reports a file that fails to come.
const programCode = pageLoading.compileProgram(`${document.body.dataset.program}.wasm`);

globalThis.Module = {
  instantiateWasm: (imports, receiveInstance) => {
    programCode
      .then((code) => WebAssembly.instantiate(code, imports).then((instance) => receiveInstance(instance, code)))
      .catch((error) => Module.onAbort(`the program could not be loaded: ${error.message}`));
    return {};
  },
  // The program's files sit beside the page.
  locateFile: (path) => path,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => {
    // A file that did not load is reported as such already.
    if (globalThis.consolePage && !pageLoading.failed()) consolePage.aborted(what);
    else console.error(what);
  },
  preRun: [() => {
    if (globalThis.consolePage) return;
    Module.addRunDependency('console-page');
    Module.awaitingPage = true;
  }],
};
