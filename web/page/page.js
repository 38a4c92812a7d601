// page.js: starts one of the two programs on the page (?program=pedrow for the walking
// prototype, the level otherwise), scales its picture by whole steps, offers full screen, shows
// the program's error boxes, and gives tests a hook to read the picture and step the clock.
'use strict';

(function () {
  const WIDTH = 835, HEIGHT = 480;
  const PROGRAMS = {
    game: {
      heading: 'Game: the level',
      other: ['pedrow', 'Play the walking prototype'],
      controls: [
        ['D', 'walk right'], ['A', 'walk left'], ['W', 'face right'], ['S', 'face left'],
        ['E', 'climb a ledge on the right, standing under its edge'],
        ['Q', 'climb a ledge on the left, standing under its edge'],
        ['F', 'kill the enemy at close range'],
      ],
      note: 'Releasing a key ends the move. Avoid the red alarm zones: touch them three times and the enemy fires.',
    },
    pedrow: {
      heading: 'Game: the walking prototype',
      other: ['game', 'Play the level'],
      controls: [['D', 'walk right'], ['A', 'walk left'], ['W', 'face right'], ['S', 'face left']],
      note: 'Releasing any key stops the hero.',
    },
  };

  const params = new URLSearchParams(location.search);
  const name = PROGRAMS[params.get('program')] ? params.get('program') : 'game';
  const program = PROGRAMS[name];
  const hooks = window.gameTestHooks || {};
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas'), screen = $('screen'), status = $('status');

  // The side panel: this program's keys and the way to the other one.
  document.title = name === 'game' ? 'Game' : 'Game: walking prototype';
  $('heading').textContent = program.heading;
  const rows = $('controls').tBodies[0];
  for (const [key, what] of program.controls.concat([['F11', 'full screen on and off']])) {
    const row = rows.insertRow();
    row.insertCell().innerHTML = '<kbd></kbd>';
    row.cells[0].firstChild.textContent = key;
    row.insertCell().textContent = what;
  }
  const note = document.createElement('p');
  note.textContent = program.note;
  $('controls').after(note);
  $('other').href = '?program=' + program.other[0];
  $('other').textContent = program.other[1];

  // Whole-step scaling: the largest multiple of the picture's size, in device pixels, that fits
  // the room there is; never smaller than one step.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    let roomW, roomH;
    if (document.fullscreenElement === screen) {
      roomW = screen.clientWidth; roomH = screen.clientHeight;
    } else {
      const side = $('side').getBoundingClientRect();
      const sideBeside = window.innerWidth - side.width - 48 >= WIDTH;
      roomW = sideBeside ? window.innerWidth - side.width - 48 : window.innerWidth - 32;
      roomH = window.innerHeight - 32;
    }
    const step = Math.max(1, Math.floor(Math.min(roomW * ratio / WIDTH, roomH * ratio / HEIGHT)));
    screen.style.setProperty('--shown-width', (WIDTH * step / ratio) + 'px');
    screen.style.setProperty('--shown-height', (HEIGHT * step / ratio) + 'px');
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // Full screen by the browser's own API. F11 and Alt+Enter are taken here, before SDL's
  // handlers see them, so the browser's full screen shows the page's picture, scaled.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (screen.requestFullscreen) screen.requestFullscreen().catch(() => {});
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
  const errors = [];
  function showError(title, message) {
    errors.push({ title, message });
    $('error-title').textContent = title || 'Game';
    $('error-message').textContent = message;
    $('error').hidden = false;
    $('error-ok').focus();
  }
  $('error-ok').addEventListener('click', () => { $('error').hidden = true; $('error-ok').blur(); });

  // Tests stop the clock and move it on themselves, so that ticks fall exactly between the
  // key events they send. The program reads time through performance.now().
  let virtualNow = null;
  if (hooks.manualClock) {
    virtualNow = performance.now();
    performance.now = () => virtualNow;
  }
  // One pass of the program's loop runs within a few milliseconds of real time; waiting longer
  // than its own sleeps lets it see what happened before the wait.
  const settle = () => new Promise((resolve) => setTimeout(resolve, 30));

  let started;
  const startedPromise = new Promise((resolve) => { started = resolve; });

  window.Module = {
    canvas,
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    showError,
    // Tests take bitmaps away once the package has put them in place, before the program starts.
    onRuntimeInitialized: () => {
      for (const path of hooks.removeFiles || []) window.Module.FS.unlink('/' + path);
    },
    postRun: [() => { status.textContent = ''; started(); }],
    setStatus: (text) => { status.textContent = text ? 'Loading…' : ''; },
    onAbort: (what) => showError('Game', 'The game stopped: ' + what),
  };

  window.game = {
    program: name,
    errors,
    started: startedPromise.then(settle),
    // The picture on the canvas, as base64 RGBA rows.
    pixels() {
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
        await settle();
      }
    },
    settle,
  };

  const failed = (what) => () => showError('Game', 'Cannot load ' + what + ': serve this folder over HTTP.');
  function load(src, onload) {
    const script = document.createElement('script');
    script.src = src;
    script.onload = onload;
    script.onerror = failed(src);
    document.body.appendChild(script);
  }
  // The shared bitmaps first: their loader registers with Module before the program starts.
  load('assets.js', () => load(name + '.js'));
})();
