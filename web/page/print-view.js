// SPDX-License-Identifier: MIT
// A printout laid out as paper: the bytes the printer gets (UTF-8, CR LF
// line ends, a form feed after each page) become one sheet per page, one
// block per line, for print-view.css to set at 12 characters per inch.
// The text of each sheet is the page's text exactly: the layout adds no
// character, it only marks which lines belong together.
'use strict';

(function () {
  // An order form's amounts and the lines after them (where to send the
  // form): from the last line that starts with "Sub-total", with the rule
  // just above it, to the end of the page. The last such line, so that a
  // ship-to line typed as "Sub-total" further up cannot move it.
  const kTotalsStart = /^\s*Sub-total\b/;
  const kRule = /^-{20,}\s*$/;

  function totalsBlockStart(lines) {
    for (let i = lines.length - 1; i >= 0; i -= 1) {
      if (kTotalsStart.test(lines[i])) return i > 0 && kRule.test(lines[i - 1]) ? i - 1 : i;
    }
    return -1;
  }

  function pagesOf(bytes) {
    const text = new TextDecoder('utf-8').decode(bytes);
    const pages = text.split('\f');
    if (pages.length > 1 && pages[pages.length - 1] === '') pages.pop();
    return pages.map((page) => page.replace(/\r\n|\r|\n/g, '\n').replace(/\n$/, ''));
  }

  function lineElement(text) {
    const line = document.createElement('div');
    line.className = 'print-line';
    line.textContent = text;
    return line;
  }

  // Lines joined by the line ends they had, so that a sheet's text is the
  // page's text; the sheet's own white space rule does not show them.
  function fill(parent, lines) {
    lines.forEach((text, index) => {
      if (index > 0) parent.append('\n');
      parent.append(lineElement(text));
    });
  }

  // The sheets for a printout, ready to go into the print view.
  function layOutPrintout(bytes) {
    return pagesOf(bytes).map((page) => {
      const sheet = document.createElement('div');
      sheet.className = 'print-page';
      const lines = page.split('\n');
      const totals = totalsBlockStart(lines);
      if (totals < 0) {
        fill(sheet, lines);
      } else {
        fill(sheet, lines.slice(0, totals));
        if (totals > 0) sheet.append('\n');
        const block = document.createElement('div');
        block.className = 'print-keep-together';
        fill(block, lines.slice(totals));
        sheet.append(block);
      }
      return sheet;
    });
  }

  // While the dialog is open the page's title is the printout's, which is
  // what a PDF saved from it is named after; afterwards it is the page's
  // own again.
  let ownTitle = null;
  function titleWhilePrinting(title) {
    if (ownTitle === null) ownTitle = document.title;
    if (title !== '') document.title = title;
  }
  window.addEventListener('afterprint', () => {
    if (ownTitle === null) return;
    document.title = ownTitle;
    ownTitle = null;
  });

  globalThis.consolePrintView = { layOutPrintout, titleWhilePrinting };
})();
