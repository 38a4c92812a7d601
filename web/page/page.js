// page.js: starts one of the two programs on the page (?program=pedrow for the walking
// prototype, the level otherwise), scales its picture to the room there is, offers full screen,
// touch buttons and a gamepad, lets the player change the controls (their model is
// controls.js), shows the program's error boxes.
'use strict';

(function () {
  const WIDTH = 835, HEIGHT = 480;
  // The controls' model (controls.js, joined ahead of this file).
  const {
    KEYS, ALL_KEYS, PRACTICE_KEYS, PAD_CONTROLS, SHOWN_KEYS, keyName, defaultControls, keptForPractice, keptUse,
    loadControls, controlsText,
  } = GameControls;
  const PROGRAMS = {
    game: {
      heading: 'Game: the level',
      other: ['pedrow', 'Play the walking prototype'],
      keys: ['D', 'A', 'W', 'S', 'E', 'Q', 'F'],
      // The touch buttons: walking under the left thumb, the rest under the right one.
      left: [['A', 'D']],
      right: [['Q', 'E'], ['S', 'W'], ['F']],
      note: 'Releasing a key ends the move. Avoid the red alarm zones: touch them three times and the enemy fires.',
    },
    pedrow: {
      heading: 'Game: the walking prototype',
      other: ['game', 'Play the level'],
      keys: ['D', 'A', 'W', 'S'],
      left: [['A', 'D']],
      right: [['S', 'W']],
      note: 'Releasing any key stops the hero.',
    },
  };
  // Emscripten's home folder: the program reads the player's controls from here at start, as
  // it reads ~/.config/game-level/controls on the desktop.
  const CONTROLS_DIR = '/home/web_user/.config/game-level';
  const CONTROLS_FILE = CONTROLS_DIR + '/controls';
  const STORED_CONTROLS = 'game-level.controls', STORED_TOUCH = 'game-level.touch';
  const STORED_PRACTICE = 'game-level.practice';

  const params = new URLSearchParams(location.search);
  // Only the programs' own names: "constructor" and the like are names of every object's, not programs.
  const asked = params.get('program');
  const name = asked !== null && Object.prototype.hasOwnProperty.call(PROGRAMS, asked) ? asked : 'game';
  const program = PROGRAMS[name];

  // The program's files are downloading already: index.html asked for them before this script
  // (the loaders below take them from the browser's preloads).
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas'), screen = $('screen'), play = $('play'), status = $('status');
  let running = false;  // the program's loop runs: its exports may be called
  let changedWhileStarting = false;  // the controls changed after the program read them

  const stored = {
    get(key) { try { return localStorage.getItem(key); } catch (e) { return null; } },
    set(key, value) { try { localStorage.setItem(key, value); } catch (e) { /* private mode: not kept */ } },
    remove(key) { try { localStorage.removeItem(key); } catch (e) { /* as above */ } },
  };
  // The Practice switch: the program starts with --practice, its keys get rows in the panel and
  // touch buttons of their own.
  const practising = stored.get(STORED_PRACTICE) === 'on';
  const rowKeys = practising ? [...program.keys, ...PRACTICE_KEYS] : program.keys;

  // ---- the controls: a keyboard key and a pad control for each of the game's keys

  const droppedControls = [];
  let controls = loadControls(stored.get(STORED_CONTROLS), practising, droppedControls);

  // Into the program's file system: before it starts (preRun), and on every change, after
  // which the program reads it again.
  function writeControlsFile() {
    const FS = window.Module && window.Module.FS;
    if (!FS) return false;
    FS.mkdirTree(CONTROLS_DIR);
    FS.writeFile(CONTROLS_FILE, controlsText(controls, practising));
    return true;
  }
  function controlsChanged() {
    if (JSON.stringify(controls) === JSON.stringify(defaultControls())) stored.remove(STORED_CONTROLS);
    else stored.set(STORED_CONTROLS, JSON.stringify(controls));
    showControls();
    if (!writeControlsFile()) return;
    if (running) window.Module._game_controls_changed();
    else changedWhileStarting = true;
  }

  // A keyboard key or pad control chosen for one game key: the game key that had it takes the
  // chosen one's old input in exchange.
  // A practice key can't go to a game key that way: the program keeps it for practice.
  function choose(kind, key, input) {
    const table = controls[kind];
    const other = ALL_KEYS.find((k) => k !== key && table[k] === input);
    const kept = (k, i) => keptForPractice(practising, k, i);
    // A key the window keeps (the screenshot key, practice's) is refused here, said in the panel:
    // the program would refuse it, and the game key would be on no key at all.
    const use = kind === 'keys' ? keptUse(practising, key, input) : null;
    refused(use ? `${input} is the window's ${use} and can't be a game key.` : '');
    if (use || (kind === 'keys' && (kept(key, input) || (other && kept(other, table[key]))))) {
      showControls();
      return;
    }
    if (other && !(kind === 'pads' && input === 'none')) table[other] = table[key];
    table[key] = input;
    controlsChanged();
  }

  // The table of keys: each row the game key's keyboard key (a button: click, then press the
  // new key), its pad control (a list) and what it does. Built after the program has been
  // started (buildSide): nothing of it is needed for the first picture.
  const keyButtons = {}, padLists = {}, tapBoxes = {};
  let capturing = null;  // the game key whose new keyboard key is awaited
  let sideBuilt = false;
  function buildControlsTable() {
    const rows = $('controls').tBodies[0];
    for (const key of rowKeys) {
      const row = rows.insertRow();
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'key';
      button.addEventListener('click', () => startCapture(key));
      row.insertCell().appendChild(button);
      keyButtons[key] = button;
      const list = document.createElement('select');
      list.setAttribute('aria-label', 'Gamepad control: ' + KEYS[key].what);
      for (const [value, label] of PAD_CONTROLS) list.add(new Option(label, value));
      list.addEventListener('change', () => { choose('pads', key, list.value); list.blur(); });
      row.insertCell().appendChild(list);
      padLists[key] = list;
      row.insertCell().textContent = KEYS[key].what;
      // Tap instead of hold, for the game's keys: the program holds the key from one press to the next.
      const tap = row.insertCell();
      if (KEYS[key].practice) continue;
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.setAttribute('aria-label', 'Tap to hold: ' + KEYS[key].what);
      box.addEventListener('change', () => {
        if (box.checked) controls.toggles[key] = true;
        else delete controls.toggles[key];
        box.blur();
        controlsChanged();
      });
      tap.appendChild(box);
      tapBoxes[key] = box;
  }
  const fullRow = rows.insertRow();
  fullRow.insertCell().innerHTML = '<kbd>F11</kbd>';
  fullRow.insertCell();
  fullRow.insertCell().textContent = 'full screen on and off';
  fullRow.insertCell();
  }

  // Why the key last chosen was refused, under the table; empty once a choice is taken.
  function refused(why) {
    let note = $('controls-refused');
    if (!why) {
      if (note) note.remove();
      return;
    }
    if (!note) {
      note = document.createElement('p');
      note.id = 'controls-refused';
      note.setAttribute('role', 'status');
      $('controls-help').after(note);
    }
    note.textContent = why;
  }

  function showControls() {
    if (!sideBuilt) return;
    for (const key of rowKeys) {
      const k = controls.keys[key];
      keyButtons[key].textContent = capturing === key ? 'press a key' : SHOWN_KEYS[k] || k;
      keyButtons[key].title = capturing === key ? 'Esc keeps ' + k : 'Click, then press the key to ' + KEYS[key].what;
      keyButtons[key].classList.toggle('waiting', capturing === key);
      padLists[key].value = controls.pads[key];
      if (tapBoxes[key]) tapBoxes[key].checked = controls.toggles[key] === true;
    }
  }
  function startCapture(key) {
    capturing = capturing === key ? null : key;
    showControls();
  }
  function endCapture() {
    if (capturing) keyButtons[capturing].blur();
    capturing = null;
    showControls();
  }
  // While a key is awaited, the next key press is the choice and the game does not see it.
  // Esc keeps the old key; F11 and Alt+Enter stay the page's.
  window.addEventListener('keydown', (e) => {
    if (!capturing || e.key === 'F11' || (e.key === 'Enter' && e.altKey)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (e.repeat) return;
    const key = capturing, chosen = e.key === 'Escape' ? null : keyName(e);
    endCapture();
    if (chosen) choose('keys', key, chosen);
  }, true);
  window.addEventListener('blur', () => { if (capturing) endCapture(); });
  $('controls-reset').addEventListener('click', (e) => {
    controls = defaultControls();
    capturing = null;
    controlsChanged();
    e.currentTarget.blur();
  });

  // ---- the side panel: this program's heading, its table of keys and notes, the way to the
  // other one. Built in a task of its own once the program's scripts have been asked for, and
  // shown whole: its place beside or under the picture is kept from the first layout.

  document.title = name === 'game' ? 'Game' : 'Game: walking prototype';
  function buildSide() {
    $('heading').textContent = program.heading;
    buildControlsTable();
    sideBuilt = true;
    showControls();
    if (droppedControls.length) {
      const dropped = document.createElement('p');
      dropped.id = 'controls-dropped';
      dropped.textContent = 'Stored controls that cannot be used were set back to their defaults: ' +
        droppedControls.join('; ') + '.';
      $('controls-help').after(dropped);
      console.warn(dropped.textContent);
    }
    const note = document.createElement('p');
    note.textContent = program.note + ' The left stick walks as the d-pad does.' + (practising
      ? ' Practice: hold Backspace (or the pad\'s Back button) to go back in time, F6 marks a save point and F7' +
        ' returns to it, F4 shows the tick clock.' : '');
    $('controls').after(note);
    $('other').href = '?program=' + program.other[0];
    $('other').textContent = program.other[1];
    $('side').classList.remove('building');
  }

  // ---- gamepads: the browser shows one once one of its buttons is pressed; SDL reads it

  // The program holds at most 64 buttons and 64 axes of a pad: a pad that reports more is cut
  // down to those before the program asks for it.
  const PAD_LIMIT = 64;
  if (typeof navigator.getGamepads === 'function') {
    const getGamepads = navigator.getGamepads.bind(navigator);
    const within = (pad) => !pad || (pad.buttons.length <= PAD_LIMIT && pad.axes.length <= PAD_LIMIT) ? pad : {
      id: pad.id, index: pad.index, connected: pad.connected, mapping: pad.mapping, timestamp: pad.timestamp,
      buttons: Array.prototype.slice.call(pad.buttons, 0, PAD_LIMIT),
      axes: Array.prototype.slice.call(pad.axes, 0, PAD_LIMIT),
    };
    Object.defineProperty(navigator, 'getGamepads', {
      configurable: true, value: () => Array.prototype.map.call(getGamepads(), within),
    });
    // A pad's arrival and departure carry the pad too: such an event is stopped before the
    // program hears it and sent again with the pad cut down.
    for (const type of ['gamepadconnected', 'gamepaddisconnected']) {
      window.addEventListener(type, (e) => {
        if (!e.gamepad || within(e.gamepad) === e.gamepad) return;
        e.stopImmediatePropagation();
        const again = new Event(type);
        Object.defineProperty(again, 'gamepad', { value: within(e.gamepad) });
        window.dispatchEvent(again);
      }, true);
    }
  }

  const gamepads = new Map();
  function showGamepads() {
    const names = [...gamepads.values()];
    $('gamepad').textContent = names.length
      ? 'Gamepad connected: ' + names.join(', ') + '.'
      : 'No gamepad yet: a gamepad shows up here once one of its buttons is pressed.';
    $('gamepad').classList.toggle('connected', names.length > 0);
  }
  window.addEventListener('gamepadconnected', (e) => { gamepads.set(e.gamepad.index, e.gamepad.id || 'gamepad'); showGamepads(); });
  window.addEventListener('gamepaddisconnected', (e) => { gamepads.delete(e.gamepad.index); showGamepads(); });

  // ---- touch buttons: one for each of the program's keys, several held at once

  // Practising, going back sits under walking, the save point above the right thumb's keys.
  const touchLeft = practising ? [...program.left, ['Backspace', 'F4']] : program.left;
  const touchRight = practising ? [['F6', 'F7'], ...program.right] : program.right;
  for (const [side, layout] of [['pad-left', touchLeft], ['pad-right', touchRight]]) {
    for (const line of layout) {
      for (const key of line) {
        const button = document.createElement('div');
        button.className = 'touch-button' + (line.length === 1 ? ' wide' : '');
        button.dataset.key = key;
        button.setAttribute('role', 'button');
        // The name starts with the words the button shows, as a voice command would say them.
        button.setAttribute('aria-label', KEYS[key].word + ' ' + key + ': ' + KEYS[key].what);
        // The symbol is drawn by the style sheet: a picture, not words of the button's name.
        button.dataset.symbol = KEYS[key].symbol;
        button.innerHTML = '<span class="word"></span>';
        button.lastChild.textContent = KEYS[key].word + ' ' + key;
        $(side).appendChild(button);
      }
    }
  }
  // Each finger (pointer) holds one button; a key goes down with its first finger and up with
  // its last. A finger slid onto another button moves the hold there: the old key comes up
  // first, since in the game any key coming up stops the hero.
  const fingers = new Map();  // pointer id -> the button it holds
  const holders = new Map();  // key -> how many fingers hold its button
  function sendTouch(key, down) {
    if (running) window.Module._game_touch_button(KEYS[key].vk || key.charCodeAt(0), down ? 1 : 0);
  }
  function hold(button) {
    const key = button.dataset.key, count = holders.get(key) || 0;
    holders.set(key, count + 1);
    if (count > 0) return;
    button.classList.add('held');
    sendTouch(key, true);
  }
  function letGo(button) {
    const key = button.dataset.key, count = (holders.get(key) || 1) - 1;
    holders.set(key, count);
    if (count > 0) return;
    button.classList.remove('held');
    sendTouch(key, false);
  }
  function buttonAt(x, y) {
    const element = document.elementFromPoint(x, y);
    return element && element.closest('.touch-button');
  }
  for (const pad of document.querySelectorAll('.touch-pad')) {
    pad.addEventListener('pointerdown', (e) => {
      const button = e.target.closest('.touch-button');
      if (!button || fingers.has(e.pointerId)) return;
      e.preventDefault();
      // A touch is held by the element it began on: let go, so that the finger's moves are
      // seen over the other buttons too.
      if (e.target.hasPointerCapture(e.pointerId)) e.target.releasePointerCapture(e.pointerId);
      fingers.set(e.pointerId, button);
      hold(button);
    });
    pad.addEventListener('contextmenu', (e) => e.preventDefault());
  }
  window.addEventListener('pointermove', (e) => {
    const held = fingers.get(e.pointerId);
    if (!held) return;
    const under = buttonAt(e.clientX, e.clientY);
    if (!under || under === held) return;
    fingers.set(e.pointerId, under);
    letGo(held);
    hold(under);
  });
  function lift(e) {
    const held = fingers.get(e.pointerId);
    if (!held) return;
    fingers.delete(e.pointerId);
    letGo(held);
  }
  window.addEventListener('pointerup', lift);
  window.addEventListener('pointercancel', lift);
  // Leaving the page or its losing the focus lets go of every button.
  function liftAll() {
    for (const button of fingers.values()) letGo(button);
    fingers.clear();
  }
  window.addEventListener('blur', liftAll);
  window.addEventListener('pagehide', liftAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) liftAll(); });

  // Shown on touch screens, or anywhere by the switch, whose choice is kept.
  const coarse = window.matchMedia('(pointer: coarse)');
  function touchWanted() {
    const choice = stored.get(STORED_TOUCH);
    return choice === 'on' || (choice !== 'off' && coarse.matches);
  }
  function showTouch() {
    const on = touchWanted();
    $('touch-switch').checked = on;
    if (!on) liftAll();
    document.body.classList.toggle('touch', on);
    fit();
  }
  // The program takes --practice at its start: the page starts again with the new choice.
  $('practice-switch').checked = practising;
  $('practice-switch').addEventListener('change', (e) => {
    stored.set(STORED_PRACTICE, e.currentTarget.checked ? 'on' : 'off');
    location.reload();
  });
  $('touch-switch').addEventListener('change', (e) => {
    stored.set(STORED_TOUCH, e.currentTarget.checked ? 'on' : 'off');
    e.currentTarget.blur();
    showTouch();
  });
  if (coarse.addEventListener) coarse.addEventListener('change', showTouch);

  // ---- the picture's size

  // On the desktop: the largest whole multiple of the picture's size, in device pixels, that
  // fits, never smaller than one step. With touch buttons (phones and tablets): the buttons
  // beside the picture, or under it when the screen stands upright, and the picture scaled to
  // fill the rest, by fractions too, so that the whole level shows on a small screen.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === play;
    const touch = document.body.classList.contains('touch');
    let width, height;
    if (touch) {
      // The viewport's own size: a phone's browser widens innerWidth to a page wider than
      // the screen, as this one is until it is fitted.
      const view = document.documentElement;
      const roomW = (full ? play.clientWidth : view.clientWidth) - 16;
      const roomH = (full ? play.clientHeight : view.clientHeight) - 16;
      const beside = roomW >= roomH;
      document.body.classList.toggle('beside', beside);
      document.body.classList.toggle('below', !beside);
      const left = $('pad-left').getBoundingClientRect(), right = $('pad-right').getBoundingClientRect();
      const w = beside ? roomW - left.width - right.width - 16 : roomW;
      const h = beside ? roomH : roomH - Math.max(left.height, right.height) - 8;
      const scale = Math.max(0.1, Math.min(w / WIDTH, h / HEIGHT));
      width = Math.floor(WIDTH * scale * ratio) / ratio;
      height = Math.floor(HEIGHT * scale * ratio) / ratio;
      $('turn').hidden = beside || scale >= 1;
      screen.classList.toggle('smooth', scale * ratio < 1);
    } else {
      let roomW, roomH;
      if (full) {
        roomW = play.clientWidth; roomH = play.clientHeight;
      } else {
        const side = $('side').getBoundingClientRect();
        const sideBeside = window.innerWidth - side.width - 48 >= WIDTH;
        roomW = sideBeside ? window.innerWidth - side.width - 48 : window.innerWidth - 32;
        roomH = window.innerHeight - 32;
      }
      const step = Math.max(1, Math.floor(Math.min(roomW * ratio / WIDTH, roomH * ratio / HEIGHT)));
      width = WIDTH * step / ratio;
      height = HEIGHT * step / ratio;
      $('turn').hidden = true;
      screen.classList.remove('smooth');
    }
    screen.style.setProperty('--shown-width', width + 'px');
    screen.style.setProperty('--shown-height', height + 'px');
  }
  // Whatever may have cleared the canvas (a new size, full screen, the tab shown again, the
  // browser dropping the canvas's memory) has the program paint its whole picture again: it
  // paints only what changes, and standing still nothing does.
  function repaint() { if (running) window.Module._game_repaint(); }
  window.addEventListener('resize', () => { fit(); repaint(); });
  document.addEventListener('fullscreenchange', () => { fit(); repaint(); });
  document.addEventListener('visibilitychange', () => { if (!document.hidden) repaint(); });
  canvas.addEventListener('contextrestored', repaint);
  showTouch();
  // Built and sized: shown from here on. Until now the page kept its place hidden, so that
  // nothing on it moves as the controls and the touch buttons come in.
  document.body.classList.remove('building');

  // ---- full screen, focus, error boxes

  // Full screen by the browser's own API, the touch buttons with the picture. F11 and
  // Alt+Enter are taken here, before SDL's handlers see them, so the browser's full screen
  // shows the page's picture, scaled.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (play.requestFullscreen) play.requestFullscreen().catch(() => {});
  }
  $('fullscreen').addEventListener('click', (e) => { toggleFullscreen(); e.currentTarget.blur(); });
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, (e) => {
      if (e.key !== 'F11' && !(e.key === 'Enter' && e.altKey)) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      if (type === 'keydown' && !e.repeat) toggleFullscreen();
    }, true);
  }

  // Keys reach the game only while the page has the focus: say so when it is elsewhere.
  function showFocus() { $('focus').classList.toggle('lost', !document.hasFocus()); }
  window.addEventListener('focus', showFocus);
  window.addEventListener('blur', showFocus);
  showFocus();

  // The program's error boxes: shown over the picture until dismissed; the game goes on.
  function showError(title, message) {
    $('error-title').textContent = title || 'Game';
    $('error-message').textContent = message;
    $('error').hidden = false;
    $('error-ok').focus();
  }
  $('error-ok').addEventListener('click', () => { $('error').hidden = true; $('error-ok').blur(); });

  // ---- the program

  // The recordings: the session recorded, a recording to watch, the speed (recordings.js).
  const recordings = GameRecordings.programStart(stored, practising);
  window.Module = {
    canvas,
    arguments: [...(practising ? ['--practice'] : []), ...recordings.args],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    showError,
    // The player's controls are in place before the program reads them at its start.
    preRun: [() => {
      writeControlsFile();
      recordings.prepare(window.Module.FS);
    }],
    // A recording watched, or no longer: the transport's buttons with it.
    watching: (on) => GameRecordings.showWatching($, on, recordings.name),
    // The picture is shown at the page's size once the window is open: before, SDL would take
    // that size for the window's own.
    windowOpened: () => document.body.classList.add('running'),
    postRun: [() => {
      status.textContent = '';
      running = true;
      if (changedWhileStarting) window.Module._game_controls_changed();
      // Buttons held while it started: pressed now.
      for (const [key, count] of holders) if (count > 0) sendTouch(key, true);
      keepOffline();
    }],
    setStatus: (text) => { status.textContent = text ? 'Loading…' : ''; },
    onAbort: (what) => stop(what),
    // The program's start is the page's to make: once the runtime is up, with the bitmaps in
    // place, they are decoded one a task (the loader's decodeAhead), then the program starts,
    // then what waits for the end of its start runs, as it would have straight after it.
    noInitialRun: true,
    onRuntimeInitialized() {
      const module = window.Module;
      const afterStart = [].concat(module.postRun || []);
      module.postRun = [];
      GameAssets.decodeAhead(module, name).then(() => {
        module.callMain(module.arguments || []);
        for (const run of afterStart) run();
      }).catch((error) => stop(String(error && error.message || error)));
    },
  };
  // Saving and opening recordings, and the transport's buttons.
  GameRecordings.attach({
    $, stored, module: window.Module, program: name,
    say: (text) => { $('record-said').textContent = text; },
    restart: () => location.reload(),
    isRunning: () => running,
  });

  // Any other fault of the program (a trap in its code, an error in a callback it runs) stops
  // it too: said on the page rather than leaving a picture that no longer moves.
  let stopped = false;
  const stop = (what) => {
    if (stopped) return;
    stopped = true;
    running = false;
    status.textContent = "";
    showError('Game', 'The game stopped: ' + what);
  };
  window.addEventListener('error', (e) => stop(e.error ? String(e.error) : e.message));
  window.addEventListener('unhandledrejection', (e) => stop(String(e.reason && e.reason.message || e.reason)));

  // ---- offline: the site kept by the service worker (sw.js)

  // Registered once the program runs, so that neither the worker nor its download of the whole
  // site comes before the first picture. A new build's worker, once installed, waits for this
  // page to tell it to take over (sw.js says why): by now the page has every file it loads.
  // The browser looks for a new worker on each load; the update asked here finds one at once.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    const takeOver = (worker) => { if (worker) worker.postMessage('take-over'); };
    navigator.serviceWorker.register('sw.js').then((registration) => {
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(worker); });
      });
      // A first registration is installing already.
      if (!registration.installing) return registration.update();
    }).catch((error) => console.warn('The page cannot be kept for playing offline: ' + error.message));
  }

  const failed = (what) => () => showError('Game', 'Cannot load ' + what + ': serve this folder over HTTP.');
  // Scripts added with async off download at once, side by side, and still run in the order
  // they were added.
  function load(src) {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onerror = failed(src);
    document.body.appendChild(script);
  }
  // The bitmaps' loader, joined after this file, registers with Module before the program starts.
  load(name + '.js');
  setTimeout(buildSide, 0);
})();
