// SPDX-License-Identifier: MIT
// The page around one program: the 80x25 screen as 25 rows of text, the
// keyboard, the pointer and the on-screen keys, printing and downloads. The
// program (fablewick.js or tallybook.js) reaches all of it through
// globalThis.consolePage.
'use strict';

(function () {
  const programName = document.body.dataset.program;
  const kRows = 25;
  const kColumns = 80;
  const area = document.getElementById('screen-area');
  const screen = document.getElementById('screen');
  const typing = document.getElementById('typing');

  // For the tests and the benchmark: what the page has done so far.
  const stats = { frames: 0, firstFrameAt: null, lastFrameAt: null, lastInputAt: null,
                  firstFrameShownAt: null, lastFrameShownAt: null, drawing: false,
                  prints: 0, downloads: 0, ended: false };

  // --- The screen ------------------------------------------------------------
  // 25 rows of real text (selectable, copied as text), each a run of spans
  // with the colour classes of screen-colours.css; the PC's underline
  // cursor on top.
  const rows = [];
  for (let row = 0; row < kRows; row += 1) {
    const element = document.createElement('div');
    element.className = 'row';
    rows.push(element);
  }
  const cursor = document.createElement('div');
  cursor.id = 'cursor';
  cursor.hidden = true;
  screen.replaceChildren(...rows, cursor);

  // Loading starts now rather than when the first row asks for the font.
  let fontReady = false;
  const screenFont = document.fonts.load('16px Screen').then(() => { fontReady = true; });

  // One row of a screen update as spans, one for each run of a colour pair.
  function spansOf(characters, colours) {
    const spans = [];
    let start = 0;
    for (let column = 1; column <= kColumns; column += 1) {
      if (column < kColumns && colours[column] === colours[start]) continue;
      const span = document.createElement('span');
      span.className = `f${colours[start] & 15} b${colours[start] >> 4}`;
      span.textContent = String.fromCharCode(...characters.subarray(start, column));
      spans.push(span);
      start = column;
    }
    return spans;
  }

  // What has come since the last animation frame: the newest of each row.
  const waitingRows = new Map();
  let waitingCursor = null;
  let frameRequested = false;

  // Runs `then` once the browser has painted what the current animation
  // frame changed: a message posted from the frame is handled after it.
  const afterPaint = new MessageChannel();
  let painted = null;
  afterPaint.port1.onmessage = () => painted();
  function whenPainted(then) {
    const post = () => { painted = then; afterPaint.port2.postMessage(0); };
    // Until the font is in, the rows show nothing: that is not a frame shown.
    if (fontReady) post();
    else screenFont.then(() => requestAnimationFrame(post));
  }

  function draw() {
    frameRequested = false;
    for (const [row, { characters, colours }] of waitingRows) {
      rows[row - 1].replaceChildren(...spansOf(characters, colours));
    }
    if (stats.lastInputAt !== null) announce([...waitingRows.keys()].sort((a, b) => a - b));
    if (waitingRows.size > 0) pageChanged();
    waitingRows.clear();
    if (waitingCursor) {
      const { row, column, shown } = waitingCursor;
      cursor.hidden = !shown;
      if (shown) {
        cursor.style.left = `${(column - 1) / 2}em`;
        cursor.style.top = `${row - 1}em`;
        const colours = rows[row - 1].children;
        let at = 0;
        // The cursor takes the colour of the character under it.
        for (const span of colours) {
          at += span.textContent.length;
          if (at >= column) {
            cursor.className = span.className.split(' ')[0];
            break;
          }
        }
      }
      waitingCursor = null;
    }
    whenPainted(() => {
      stats.lastFrameShownAt = performance.now();
      if (stats.firstFrameShownAt === null) stats.firstFrameShownAt = stats.lastFrameShownAt;
      stats.drawing = frameRequested;
    });
  }

  // One screen update from the program (web/screen_update.h): the cursor,
  // then each changed row's characters and colours.
  function showScreen(numbers) {
    stats.frames += 1;
    stats.lastFrameAt = performance.now();
    if (stats.firstFrameAt === null) stats.firstFrameAt = stats.lastFrameAt;
    waitingCursor = { row: numbers[0], column: numbers[1], shown: numbers[2] === 1 };
    const count = numbers[3];
    for (let index = 0, at = 4; index < count; index += 1, at += 1 + 2 * kColumns) {
      waitingRows.set(numbers[at], {
        characters: numbers.subarray(at + 1, at + 1 + kColumns),
        colours: numbers.subarray(at + 1 + kColumns, at + 1 + 2 * kColumns),
      });
    }
    stats.drawing = true;
    if (!frameRequested) {
      frameRequested = true;
      requestAnimationFrame(draw);
    }
  }

  // --- Screen readers ------------------------------------------------------------
  // The rows are text, in a labelled region, for whoever reads the screen.
  // After a key, the rows it changed are also said through a polite live
  // region: gathered for a moment, so a burst of keys is said once, and
  // capped, so a whole new screen does not flood the listener. A switch on
  // the page turns this off, and the page remembers it.
  const spoken = document.getElementById('spoken');
  const announceSwitch = document.getElementById('announce');
  const kAnnounceKey = 'announce-changes';
  const kMostRowsSaid = 20;
  const kGatherMs = 150;
  let announcing = true;
  try {
    announcing = localStorage.getItem(kAnnounceKey) !== 'off';
  } catch (error) {
    // No storage (a private window, say): announcements stay on.
  }
  announceSwitch.checked = announcing;
  announceSwitch.addEventListener('change', () => {
    announcing = announceSwitch.checked;
    try {
      localStorage.setItem(kAnnounceKey, announcing ? 'on' : 'off');
    } catch (error) {
      // Kept for this visit only.
    }
  });
  const changedRows = new Set();
  let announceTimer = null;
  function announce(rowNumbers) {
    if (!announcing) return;
    for (const row of rowNumbers) changedRows.add(row);
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => {
      const lines = [...changedRows].sort((a, b) => a - b)
        .map((row) => rows[row - 1].textContent.trim()).filter((line) => line !== '');
      changedRows.clear();
      spoken.textContent = lines.slice(0, kMostRowsSaid).join('\n');
    }, kGatherMs);
  }

  // --- Read aloud ------------------------------------------------------------------
  // On fablewick's story pages (the ones whose key bar turns pages), a page
  // key reads the page out with the browser's speech synthesis, so a child
  // who cannot read yet hears the story with their own name in it. The
  // lines of a paragraph are joined, so sentences are read whole; a page
  // turned, ESC or any other change stops it. Where the browser cannot
  // speak, the key never shows.
  const readAloud = document.getElementById('read-aloud');
  const canSpeak = readAloud !== null && 'speechSynthesis' in window &&
    typeof SpeechSynthesisUtterance === 'function';
  const kStoryPageBar = /PgDn - Next Page|PgUp - Previous Page/;
  function storyPageText() {
    const lines = rows.map((row) => row.textContent);
    if (!kStoryPageBar.test(lines[kRows - 2])) return null;
    const paragraphs = [];
    let paragraph = [];
    const close = () => {
      if (paragraph.length > 0) paragraphs.push(paragraph.join(' '));
      paragraph = [];
    };
    // A paragraph starts indented (the title, centred, is one of its own)
    // and ends at a blank line; its other lines start at the margin.
    for (const line of lines.slice(0, kRows - 2)) {
      if (line.trim() === '') close();
      else {
        if (line.startsWith(' ')) close();
        paragraph.push(line.trim());
      }
    }
    close();
    return paragraphs.join('\n');
  }
  function stopReading() {
    if (canSpeak) speechSynthesis.cancel();
  }
  function pageChanged() {
    if (!canSpeak) return;
    stopReading();
    readAloud.hidden = storyPageText() === null;
  }
  if (canSpeak) {
    readAloud.addEventListener('mousedown', (event) => event.preventDefault());
    readAloud.addEventListener('click', () => {
      const text = storyPageText();
      stopReading();
      if (text !== null) {
        const utterance = new SpeechSynthesisUtterance(text);
        utterance.lang = document.documentElement.lang;
        speechSynthesis.speak(utterance);
      }
      focusScreen();
    });
  }

  // --- Fitting the screen to the window ----------------------------------------
  // The font's cell is 8x16 pixels. On an ordinary screen the page takes the
  // largest whole multiple of it that fits, so every font pixel is whole
  // pixels and box lines and blocks join pixel for pixel. Where not even
  // one fits, and on dense screens (phones, tablets, where a font pixel is
  // two device pixels or more anyway), the cell is as many whole device
  // pixels as fit, an even number high so that it is whole pixels wide too:
  // rows and colour runs then meet without seams. Its corner sits on a
  // whole device pixel too.
  // A phone held sideways fills its width: the page scrolls a little for
  // the keys below.
  const sideways = window.matchMedia('(pointer: coarse) and (orientation: landscape)');
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const fillWidth = sideways.matches;
    area.style.height = '';
    const box = area.getBoundingClientRect();
    // What the on-screen keyboard leaves of the window, when it is up.
    const visibleHeight = window.visualViewport
      ? Math.min(box.height, window.visualViewport.height - Math.max(0, box.top)) : box.height;
    const byWidth = box.width / (kColumns * 8);
    const scale = fillWidth ? byWidth : Math.min(byWidth, Math.max(visibleHeight, 50) / (kRows * 16));
    const whole = Math.floor(scale);
    const cell = whole >= 1 && ratio < 2 ? 16 * whole
      : Math.max(4, 2 * Math.floor(8 * scale * ratio)) / ratio;
    if (fillWidth) area.style.height = `${cell * kRows}px`;
    const height = fillWidth ? cell * kRows : box.height;
    const left = Math.round((box.left + (box.width - cell * 40) / 2) * ratio) / ratio - box.left;
    const top = Math.round((box.top + (Math.min(height, visibleHeight) - cell * kRows) / 2) * ratio) / ratio - box.top;
    screen.style.fontSize = `${cell}px`;
    screen.style.left = `${Math.max(0, left)}px`;
    screen.style.top = `${Math.max(0, top)}px`;
  }
  fit();
  window.addEventListener('resize', fit);
  sideways.addEventListener('change', fit);
  window.visualViewport?.addEventListener('resize', fit);

  // --- Input -------------------------------------------------------------------
  // Each input event is one line of text for the program (web/browser_input.h):
  // a key with its modifiers, typed text, or the pointer on a cell. Nothing
  // polls: the program waits on a promise that the next event resolves.
  const queued = [];
  let wake = null;
  const hint = document.getElementById('hint');
  const hintText = hint.textContent;

  function input(event) {
    stats.lastInputAt = performance.now();
    if (event === 'k Escape') stopReading();
    showHint();
    // For whoever watches the page (the browser tests replay what was given).
    document.dispatchEvent(new CustomEvent('console-input', { detail: event }));
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve(event);
    } else {
      queued.push(event);
    }
  }

  // The keys the program gets by name. F11 and F12 stay the browser's, as no
  // screen uses them; F1-F10 are the program's while the screen has focus,
  // held back from the browser's own use of them (help, search, reload...).
  const programKeys = new Set([
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10',
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End',
    'Insert', 'Delete', 'Escape', 'Enter', 'Backspace',
  ]);
  // Tab is left to the browser: it moves the focus from the screen to the
  // page's keys and links and back, and no screen uses it.
  const modifiers = (event) => `${event.shiftKey ? 'S' : ''}${event.ctrlKey ? 'C' : ''}${event.altKey ? 'A' : ''}`;

  area.addEventListener('keydown', (event) => {
    // An input method's or a phone keyboard's key: its text comes as input.
    if (event.isComposing || event.keyCode === 229) return;
    if (programKeys.has(event.key)) {
      event.preventDefault();
      input(`k${modifiers(event)} ${event.key}`);
      return;
    }
    // Shift, a dead key, an unnamed key: nothing yet.
    if ([...event.key].length !== 1) return;
    const altGraph = event.getModifierState('AltGraph');
    // Copy, paste, find and the rest stay the browser's.
    if (event.metaKey || (event.ctrlKey && !altGraph)) return;
    event.preventDefault();
    input(altGraph ? `t${event.key}` : `k${modifiers(event)} ${event.key}`);
  });

  // Text that arrives without a key of its own: a phone's keyboard, an
  // input method, a dead key and its letter, a paste.
  function takeTyped() {
    const text = typing.value;
    typing.value = '';
    if (text !== '') input(`t${text}`);
  }
  typing.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  typing.addEventListener('compositionend', takeTyped);
  // A phone keyboard's Backspace and Enter come as edits of the text box.
  typing.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'deleteContentBackward' && typing.value === '') {
      event.preventDefault();
      input('k Backspace');
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      input('k Enter');
    }
  });

  function focusScreen() {
    typing.focus({ preventScroll: true });
  }

  // Whether keys reach the program: while they cannot, the screen says so
  // instead of letting them go nowhere, and a click or tap on it brings
  // them back (from the keyboard, Tab comes back to the screen).
  const awayNote = document.getElementById('away');
  function showFocus() {
    awayNote.hidden = area.contains(document.activeElement) || stats.ended;
  }
  area.addEventListener('focusin', showFocus);
  area.addEventListener('focusout', () => setTimeout(showFocus, 0));
  window.addEventListener('blur', showFocus);
  window.addEventListener('focus', showFocus);
  awayNote.addEventListener('click', focusScreen);

  // The pointer on a cell: a press and a release on a place the screen
  // declared are its key; the console decides.
  function cellAt(event) {
    const box = screen.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) / box.width) * kColumns) + 1;
    const row = Math.floor(((event.clientY - box.top) / box.height) * kRows) + 1;
    if (column < 1 || column > kColumns || row < 1 || row > kRows) return null;
    return `${row} ${column}`;
  }
  screen.addEventListener('pointerdown', (event) => {
    const cell = cellAt(event);
    if (event.button === 0 && cell) input(`p${cell}`);
  });
  // A drag that selected text (to copy it) is no click.
  screen.addEventListener('pointerup', (event) => {
    const cell = cellAt(event);
    if (event.button === 0 && cell && String(window.getSelection()) === '') input(`r${cell}`);
  });
  // A click anywhere on the screen's area gives the keys back to the
  // program, unless it selected text to copy; the keys go on reaching the
  // program meanwhile, through the area itself.
  area.addEventListener('click', () => {
    if (String(window.getSelection()) === '') focusScreen();
    else area.focus({ preventScroll: true });
  });

  // Wheel steps: a notch of a mouse wheel is one; a touchpad's small moves
  // add up to one.
  const kPixelsPerStep = 100;
  const kLinesPerStep = 3;
  let wheelTravel = 0;
  screen.addEventListener('wheel', (event) => {
    event.preventDefault();
    const cell = cellAt(event);
    if (!cell) return;
    const perStep = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? kPixelsPerStep
      : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? kLinesPerStep : 1;
    wheelTravel += event.deltaY;
    while (Math.abs(wheelTravel) >= perStep) {
      input(`${wheelTravel < 0 ? 'u' : 'd'}${cell}`);
      wheelTravel -= Math.sign(wheelTravel) * perStep;
    }
  }, { passive: false });

  // The "Keyboard" key brings up a phone's or tablet's on-screen keyboard:
  // the hidden text box takes the focus from a tap, which is what it needs.
  document.getElementById('keyboard')?.addEventListener('click', focusScreen);

  // The on-screen keys are the keys of the same names.
  for (const button of document.querySelectorAll('#keys button[data-key]')) {
    // Keep the focus on the screen, so typing goes on after a tap.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      input(`k ${button.dataset.key}`);
      focusScreen();
    });
  }

  // --- Messages under the screen --------------------------------------------------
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

  // --- Printing ------------------------------------------------------------------
  // The printout as the printer gets it (UTF-8, CR LF line ends, a form feed
  // after each page) laid out as paper sheets in the print view, which is
  // all that the print style shows (print-view.js and print-view.css).
  const printView = document.getElementById('print-view');
  window.addEventListener('afterprint', focusScreen);

  // --- Sound -----------------------------------------------------------------------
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

  // --- What leaving would lose --------------------------------------------------
  let workAtRisk = '';
  window.addEventListener('beforeunload', (event) => {
    if (workAtRisk === '') return;
    event.preventDefault();
    event.returnValue = '';
  });

  globalThis.consolePage = {
    stats,
    program: programName,
    showScreen,
    nextInput() {
      if (queued.length > 0) return Promise.resolve(queued.shift());
      return new Promise((resolve) => { wake = resolve; });
    },
    takeInput() {
      return queued.length > 0 ? queued.shift() : null;
    },
    // Whether the program sits waiting for input with every frame shown.
    idle() {
      return (wake !== null || stats.ended) && queued.length === 0 && !stats.drawing;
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
      // As the terminal goes back to its own screen, with the report on it,
      // light grey on black; its control characters show as '?'.
      const shown = report.replace(/[\x00-\x1f\x7f-\x9f]/g, '?');
      waitingRows.clear();
      waitingCursor = null;
      for (let row = 0; row < kRows; row += 1) {
        const text = shown.slice(row * kColumns, (row + 1) * kColumns);
        const span = document.createElement('span');
        span.className = 'f7 b0';
        span.textContent = text.padEnd(kColumns);
        rows[row].replaceChildren(span);
      }
      cursor.hidden = true;
      hint.replaceChildren(exitCode === 0 ? `${programName} has ended. ` : `${programName} stopped. `);
      const again = document.createElement('a');
      again.href = location.pathname;
      again.textContent = 'Start again';
      hint.append(again);
      hint.classList.add('notice', 'ended');
      // Enter starts it again.
      awayNote.hidden = true;
      again.focus();
    },
  };

  focusScreen();
  // The program may start now (console-module.js held it back if it was
  // ready first).
  if (Module.awaitingPage) Module.removeRunDependency('console-page');
})();
