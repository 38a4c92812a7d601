// web/test/page_hooks.js: what the browser test adds to the page before any of its scripts run:
// window.game to read the picture, wait for the start, step a stopped clock, count the pictures put on the canvas and list layout shifts, a gamepad the test
// plugs in and presses, and bitmaps taken out of the package before the program starts. The page
// players load has none of it.
'use strict';

// Runs in the page, on its own (the driver sends it as text): nothing from this file's scope.
// options.manualClock: performance.now(), which the program reads time through, stands still
//   until game.advance() moves it, so that ticks fall exactly between the key events sent;
// options.removeFiles: paths in the package to unlink once it is in place;
// options.storedControls: the text stored as the player's controls before the page runs;
// options.gamepad: navigator.getGamepads() gives one pad of the browser's standard mapping
//   once game.gamepad.connect() plugs it in, with the buttons and axes the test sets; it has
//   17 buttons and 4 axes, or options.gamepadButtons and options.gamepadAxes.
function installTestHooks(options) {
  let virtualNow = null;
  // options.storedControls: what the page finds stored as the player's controls.
  if (options.storedControls !== undefined) localStorage.setItem('game-level.controls', options.storedControls);
  if (options.manualClock) {
    // Whole milliseconds, so that the program's clock, which counts from its first reading,
    // reads exactly the steps the test takes.
    virtualNow = Math.ceil(performance.now());
    performance.now = () => virtualNow;
  }
  // One pass of the program's loop runs within a few milliseconds of real time; waiting longer
  // than its own sleeps lets it see what happened before the wait.
  const settle = () => new Promise((resolve) => setTimeout(resolve, 30));

  let started;
  const startedPromise = new Promise((resolve) => { started = resolve; });

  // Every error box the page shows, as it fills in the message.
  const errors = [];
  new MutationObserver((records) => {
    for (const record of records) {
      const target = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
      if (target && target.id === 'error-message') {
        errors.push({ title: document.getElementById('error-title').textContent, message: target.textContent });
      }
    }
  }).observe(document, { childList: true, characterData: true, subtree: true });

  // The page sets window.Module once; the program's scripts assign it again, to itself. The
  // first time, bitmaps are taken away once the package has put them in place, before the
  // program starts, and the end of the start is signalled.
  const wrapped = new WeakSet();
  function hook(module) {
    wrapped.add(module);
    const { onRuntimeInitialized } = module;
    module.onRuntimeInitialized = function () {
      for (const path of options.removeFiles || []) module.FS.unlink('/' + path);
      if (onRuntimeInitialized) return onRuntimeInitialized.apply(this, arguments);
    };
    module.postRun = [].concat(module.postRun || [], () => started());
  }
  let current;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    enumerable: true,
    get: () => current,
    set: (module) => {
      if (module && typeof module === 'object' && !wrapped.has(module)) hook(module);
      current = module;
    },
  });

  // The pad as the browser describes it; SDL reads it on every pass of the program's loop and
  // sees a change by its timestamp.
  let gamepad;
  if (options.gamepad) {
    const pad = {
      id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: false, mapping: 'standard', timestamp: 1,
      axes: new Array(options.gamepadAxes || 4).fill(0),
      buttons: Array.from({ length: options.gamepadButtons || 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    let plugged = false;
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [plugged ? pad : null] });
    const announce = (type) => {
      const event = new Event(type);
      Object.defineProperty(event, 'gamepad', { value: pad });
      window.dispatchEvent(event);
    };
    gamepad = {
      connect() { plugged = true; pad.connected = true; pad.timestamp += 1; announce('gamepadconnected'); },
      disconnect() { plugged = false; pad.connected = false; announce('gamepaddisconnected'); },
      button(index, down) {
        pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp += 1;
      },
      axis(index, value) { pad.axes[index] = value; pad.timestamp += 1; },
    };
  }

  // Every layout shift the browser records from the first paint on, not caused by input, with
  // the elements that moved.
  const shifts = [];
  if (typeof PerformanceObserver === 'function' && PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
    const name = (node) => !node ? '?' : node.id ? '#' + node.id : node.nodeType === Node.ELEMENT_NODE
      ? node.tagName.toLowerCase() + (node.className ? '.' + String(node.className).split(' ').join('.') : '') : node.nodeName;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.hadRecentInput) continue;
        shifts.push(`a shift of ${entry.value.toFixed(4)} at ${Math.round(entry.startTime)} ms moving ` +
                    (entry.sources || []).map((source) => name(source.node)).join(', '));
      }
    }).observe({ type: 'layout-shift', buffered: true });
  }

  // Every picture the program puts on the canvas (SDL's framebuffer is put with putImageData).
  let presents = 0;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    if (this.canvas.id === 'canvas') ++presents;
    return putImageData.apply(this, arguments);
  };

  window.game = {
    errors,
    presents: () => presents,
    layoutShifts: () => shifts.slice(),
    gamepad,
    started: startedPromise.then(settle),
    // The picture on the canvas, as base64 RGBA rows.
    pixels() {
      const canvas = document.getElementById('canvas');
      const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let binary = '';
      const bytes = image.data;
      for (let i = 0; i < bytes.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return { width: image.width, height: image.height, rgba: btoa(binary) };
    },
    // Moves the stopped clock on by `ms`, `count` times, letting the program catch up each time.
    async advance(ms, count = 1) {
      if (virtualNow === null) throw new Error('the clock runs by itself: load with manualClock');
      await settle();
      for (let i = 0; i < count; ++i) {
        virtualNow += ms;
        // The program sleeps until input or its next deadline by the real clock: told at once.
        window.dispatchEvent(new Event('game-wake'));
        await settle();
      }
    },
    settle,
  };
}

module.exports = { installTestHooks };
