// The page around one program: the 80x25 screen drawn by the terminal
// widget, the keyboard and the on-screen keys, printing and downloads. The
// program (fablewick.js or tallybook.js) reaches all of it through
// globalThis.consolePage.
'use strict';

(function () {
  const programName = document.body.dataset.program;

  // The VGA text palette in the ANSI order the renderer writes: PC colour 4
  // (red) is ANSI 1, PC 6 (brown, with the hardware's halved green) is
  // ANSI 3, PC 1 (blue) is ANSI 4, PC 3 (cyan) is ANSI 6.
  const vgaTheme = {
    background: '#000000', foreground: '#aaaaaa',
    cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55',
    brightYellow: '#ffff55', brightBlue: '#5555ff', brightMagenta: '#ff55ff',
    brightCyan: '#55ffff', brightWhite: '#ffffff',
  };

  // Every new size redraws every glyph: the first guess keeps a few per
  // cent to spare, and the screen only grows when the window has room for
  // it to grow by more than that.
  const kSpare = 0.96;
  const kGrowBeyond = 1.08;
  const fontFamily = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
  const screenArea = document.getElementById('screen');

  // The font size at which 80x25 cells fill the screen's area, from the
  // size of a probe in that font; the widget then draws once, at the right
  // size, instead of drawing and redrawing. The widget rounds its cells to
  // whole pixels, which the probe cannot know: a few per cent to spare keep
  // the guess on the small side, where fit() leaves it alone.
  function fittingFontSize() {
    const probe = document.createElement('span');
    probe.style.cssText = `position:absolute;visibility:hidden;white-space:pre;font:100px ${fontFamily}`;
    probe.textContent = 'W'.repeat(10);
    document.body.append(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    const area = screenArea.getBoundingClientRect();
    const cellWidth = box.width / 10 / 100;
    const cellHeight = box.height / 100;
    const size = Math.min(area.width / (80 * cellWidth), area.height / (25 * cellHeight));
    return Math.max(6, Math.floor(size * kSpare * 4) / 4);
  }

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 0,
    theme: vgaTheme,
    fontFamily,
    fontSize: fittingFontSize(),
    // The PC's underline cursor; steady, so a waiting program costs nothing.
    cursorStyle: 'underline',
    cursorBlink: false,
    // Box-drawing and block characters drawn by the widget, so lines join
    // whatever the font.
    customGlyphs: true,
    drawBoldTextInBrightColors: false,
  });
  terminal.open(screenArea);
  terminal.loadAddon(new CanvasAddon.CanvasAddon());

  // --- Keys -------------------------------------------------------------
  // Each input event (a key, a paste, a mouse report) is one chunk; the
  // program decodes it whole. Nothing polls: the program waits on a promise
  // that the next chunk resolves.
  const queued = [];
  let wake = null;
  const hint = document.getElementById('hint');
  const hintText = hint.textContent;

  function input(chunk) {
    stats.lastInputAt = performance.now();
    showHint();
    // For whoever watches the page (the browser tests record what was typed).
    document.dispatchEvent(new CustomEvent('console-input', { detail: chunk }));
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve(chunk);
    } else {
      queued.push(chunk);
    }
  }
  terminal.onData(input);
  // Function keys are the programs' keys while the screen has focus: the
  // browser's own use of them (help, search, reload...) is held back. F11
  // and F12 stay the browser's, as no screen uses them.
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.type === 'keydown' && /^F([1-9]|10)$/.test(event.key)) event.preventDefault();
    return true;
  });

  // The on-screen keys send what the widget sends for the real ones.
  const buttonBytes = {
    Escape: '\x1b', F1: '\x1bOP', F2: '\x1bOQ', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
    ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowLeft: '\x1b[D', ArrowRight: '\x1b[C',
    Enter: '\r', Backspace: '\x7f',
  };
  for (const button of document.querySelectorAll('#keys button[data-key]')) {
    // Keep the focus on the screen, so typing goes on after a tap.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      input(buttonBytes[button.dataset.key]);
      terminal.focus();
    });
  }

  // --- Fitting the screen to the window ------------------------------------
  function fit() {
    const area = screenArea.getBoundingClientRect();
    const shown = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    if (shown.width === 0 || shown.height === 0) return false;
    const scale = Math.min(area.width / shown.width, area.height / shown.height);
    // Fits and fills most of it: stays as it is.
    if (scale >= 1 && scale < kGrowBeyond) return false;
    const size = Math.max(6, Math.floor(terminal.options.fontSize * scale * 4) / 4);
    if (Math.abs(size - terminal.options.fontSize) < 0.25) return false;
    terminal.options.fontSize = size;
    return true;
  }
  // A new font size changes the cell size the widget measures; a second
  // pass corrects the rounding of the first.
  function fitTwice() {
    if (fit()) requestAnimationFrame(() => fit());
  }
  let resizeTimer = null;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(fitTwice, 50);
  });
  // The probe's guess is usually right; the widget's own measure settles it
  // once the page has come to rest.
  window.addEventListener('load', () => setTimeout(fitTwice, 0));

  // --- Messages under the screen --------------------------------------------
  function showHint() {
    if (hint.classList.contains('notice') && !hint.classList.contains('ended')) {
      hint.textContent = hintText;
      hint.classList.remove('notice');
    }
  }
  function notice(text) {
    hint.textContent = text;
    hint.classList.add('notice');
  }

  // --- Printing --------------------------------------------------------------
  // The printout as the printer gets it (UTF-8, CR LF line ends, a form feed
  // after each page) laid out as paper sheets in the print view, which is
  // all that the print style shows (print-view.js and print-view.css).
  const printView = document.getElementById('print-view');
  window.addEventListener('afterprint', () => terminal.focus());

  // --- Sound -------------------------------------------------------------------
  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      volume.gain.value = 0.05;
      tone.frequency.value = 800;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (error) {
      // No sound to be had: the line editor's beep is only a hint.
    }
  }

  // --- What leaving would lose ----------------------------------------------
  let workAtRisk = '';
  window.addEventListener('beforeunload', (event) => {
    if (workAtRisk === '') return;
    event.preventDefault();
    event.returnValue = '';
  });

  // For the tests and the benchmark: what the page has done so far.
  const stats = { frames: 0, firstFrameAt: null, lastFrameAt: null, lastInputAt: null,
                  firstWriteAt: null, firstFrameShownAt: null, lastFrameShownAt: null,
                  writesInFlight: 0, prints: 0, downloads: 0, ended: false };

  globalThis.consolePage = {
    terminal,
    stats,
    program: programName,

    // One frame of the renderer's bytes.
    write(bytes) {
      if (stats.firstWriteAt === null) stats.firstWriteAt = performance.now();
      stats.writesInFlight += 1;
      terminal.write(bytes, () => {
        stats.writesInFlight -= 1;
        stats.frames += 1;
        stats.lastFrameAt = performance.now();
        if (stats.firstFrameAt === null) stats.firstFrameAt = stats.lastFrameAt;
        // The widget draws on the next animation frame, before this runs.
        requestAnimationFrame(() => {
          stats.lastFrameShownAt = performance.now();
          if (stats.firstFrameShownAt === null) stats.firstFrameShownAt = stats.lastFrameShownAt;
        });
      });
    },
    nextInput() {
      if (queued.length > 0) return Promise.resolve(queued.shift());
      return new Promise((resolve) => { wake = resolve; });
    },
    takeInput() {
      return queued.length > 0 ? queued.shift() : null;
    },
    // Whether the program sits waiting for a key with every frame drawn.
    idle() {
      return (wake !== null || stats.ended) && queued.length === 0 && stats.writesInFlight === 0;
    },
    beep,
    // `title` says what the printout is, for a PDF saved from the dialog.
    print(bytes, title = '') {
      try {
        printView.replaceChildren(...consolePrintView.layOutPrintout(bytes));
        stats.prints += 1;
        // After the program has shown its next screen; whatever becomes of
        // the dialog, the program goes on.
        setTimeout(() => {
          try {
            consolePrintView.titleWhilePrinting(title);
            window.print();
          } catch (error) {
            notice(`The print dialog could not open (${error.message}). Try F1 again.`);
          }
        }, 0);
      } catch (error) {
        notice(`The printout could not be laid out (${error.message}). Try again.`);
      }
    },
    download(name, bytes) {
      try {
        const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        stats.downloads += 1;
      } catch (error) {
        notice(`${name} could not be downloaded (${error.message}). The order is still here: save it again.`);
      }
    },
    setWorkAtRisk(text) { workAtRisk = text; },
    // The WebAssembly runtime gave up (out of memory, say).
    aborted(what) {
      stats.ended = true;
      notice(`${programName} stopped unexpectedly (${what}). Reload the page to start again.`);
    },
    notice,
    ended(exitCode, report) {
      stats.ended = true;
      workAtRisk = '';
      // As the terminal goes back to its own screen, with the report on it;
      // no control character in it can reach the widget as one.
      const shown = report.replace(/[\x00-\x1f\x7f-\x9f]/g, '?');
      terminal.write('\x1b[0m\x1b[2J\x1b[H\x1b[?25l' + (shown ? `${shown}\r\n` : ''));
      hint.replaceChildren(exitCode === 0 ? `${programName} has ended. ` : `${programName} stopped. `);
      const again = document.createElement('a');
      again.href = location.pathname;
      again.textContent = 'Start again';
      hint.append(again);
      hint.classList.add('notice', 'ended');
    },
  };

  terminal.focus();
  // The program may start now (console-module.js held it back if it was
  // ready first).
  if (Module.awaitingPage) Module.removeRunDependency('console-page');
})();
