// SPDX-License-Identifier: MIT
// How a program's page loads: every failure to load in words under the
// screen, with what to do about it, and the site's offline copy (the
// service worker). Loaded first, before the page's other files, so that it
// hears of every file that fails. Plain old JavaScript, so that a browser
// too old for the program still runs this far and says why.
(function () {
  'use strict';

  var box = null;
  var pending = [];
  // Lines by file name, so one file is reported once, in its best words.
  var lines = {};
  // A reason that explains every later failure: nothing more is added.
  var explained = false;
  var failed = false;

  function place(line) {
    if (!box) {
      box = document.createElement('div');
      box.id = 'load-problems';
      box.setAttribute('role', 'alert');
      var screen = document.getElementById('screen');
      if (screen) screen.parentNode.insertBefore(box, screen.nextSibling);
      else document.body.insertBefore(box, document.body.firstChild);
    }
    box.appendChild(line);
  }

  function show(key, text, isFailure) {
    if (explained) return;
    if (isFailure) {
      failed = true;
      hideHint();
    }
    var line = lines[key];
    if (!line) {
      line = document.createElement('p');
      lines[key] = line;
      if (document.body) place(line);
      else pending.push(line);
    }
    line.textContent = text;
  }

  // Beside a failure, the usual key hint would only mislead.
  function hideHint() {
    var hint = document.getElementById('hint');
    if (hint) hint.hidden = true;
  }

  function explain(text) {
    show('', text, true);
    explained = true;
  }

  function fileName(url) {
    var path = String(url).split(/[?#]/)[0];
    var name = path.substring(path.lastIndexOf('/') + 1);
    try {
      return decodeURIComponent(name) || path;
    } catch (error) {
      return name || path;
    }
  }

  function sameSite(url) {
    return String(url).indexOf(location.origin + '/') === 0;
  }

  // status: the server's answer ("404 Not Found"), or nothing when the
  // browser does not tell (a script or a style sheet), or null when no
  // answer came at all.
  function reportFile(url, status) {
    var name = fileName(url);
    if (status === null) {
      show(name, 'Could not load ' + name + ' (no answer from the server): check the connection, then reload.',
           true);
    } else if (status) {
      show(name, 'Could not load ' + name + ' (the server answered ' + status + '): put every file of the ' +
           'built site on the server (tools/web --build-only makes it in build-web/site), then reload.', true);
    } else if (!lines[name]) {
      show(name, 'Could not load ' + name + ': check the connection and that every file of the built site ' +
           'is on the server, then reload.', true);
    }
  }

  if (location.protocol === 'file:') {
    explain('This page was opened as a file, and browsers run no program from a file: ' +
            'open it through a web server: tools/web, or any static server.');
  } else if (typeof WebAssembly !== 'object' || typeof Promise !== 'function') {
    explain('This browser is too old to run the program (it lacks WebAssembly): ' +
            'open the page in an up-to-date browser.');
  }

  document.addEventListener('DOMContentLoaded', function () {
    for (var i = 0; i < pending.length; i += 1) place(pending[i]);
    pending = [];
    if (failed) hideHint();
  });

  // A script, a style sheet or a preloaded file that failed: the error
  // does not bubble, but the window sees it on its way down.
  window.addEventListener('error', function (event) {
    var target = event.target;
    if (!target || target === window) return;
    var url = target.src || target.href;
    if (url && sameSite(url)) reportFile(url);
  }, true);

  // Where the browser tells the status of every file (the program's data
  // file comes by a request no element makes), the status too.
  if (typeof PerformanceObserver === 'function') {
    try {
      new PerformanceObserver(function (list) {
        var entries = list.getEntries();
        for (var i = 0; i < entries.length; i += 1) {
          var status = entries[i].responseStatus;
          if (status >= 400 && sameSite(entries[i].name)) reportFile(entries[i].name, String(status));
        }
      }).observe({ type: 'resource', buffered: true });
    } catch (error) {
      // Resource timing without this entry type: the elements' errors remain.
    }
  }

  // The program's WebAssembly, compiled while it downloads where the
  // server says what it is, and from its bytes where the server calls it
  // something else.
  function compileProgram(url) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) {
        reportFile(url, (response.status + ' ' + response.statusText).trim());
        throw new Error(fileName(url) + ' answered ' + response.status);
      }
      var type = (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
      if (type === 'application/wasm' && typeof WebAssembly.compileStreaming === 'function') {
        return WebAssembly.compileStreaming(response);
      }
      if (type !== 'application/wasm') {
        show(fileName(url), fileName(url) + ' came as ' + (type || 'a file of no type') +
             ', not application/wasm, so it started the slower way; the server should send .wasm files ' +
             'as application/wasm.', false);
      }
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    }, function (error) {
      reportFile(url, null);
      throw error;
    });
  }

  // --- The offline copy ------------------------------------------------------
  // A new build installs in the background while a page of the old one
  // runs, and waits. A page that starts while one waits hands over to it
  // and reloads, wholly on the new build, before anyone has typed.
  var hadController = false;
  function keepOfflineCopy() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    var workers = navigator.serviceWorker;
    hadController = Boolean(workers.controller);
    workers.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting || !hadController) return;
      workers.addEventListener('controllerchange', function () { location.reload(); });
      registration.waiting.postMessage('take-over');
    });
    // After the page's own loads, which come first.
    window.addEventListener('load', function () {
      workers.register('service-worker.js').catch(function (error) {
        // The site still works online; only the offline copy is missing.
        console.warn('No offline copy: ' + error.message);
      });
    });
  }
  if (!explained) keepOfflineCopy();

  window.pageLoading = {
    compileProgram: compileProgram,
    // Whether a failure to load has been shown; whatever else fails after
    // it follows from it.
    failed: function () { return failed; },
  };
})();
