// page.js: starts one of the two programs on the page (?program=pedrow for the walking
// prototype, the level otherwise), scales its picture by whole steps, offers full screen, shows
// the program's error boxes.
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
  function showError(title, message) {
    $('error-title').textContent = title || 'Game';
    $('error-message').textContent = message;
    $('error').hidden = false;
    $('error-ok').focus();
  }
  $('error-ok').addEventListener('click', () => { $('error').hidden = true; $('error-ok').blur(); });

  window.Module = {
    canvas,
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    showError,
    postRun: [() => { status.textContent = ''; }],
    setStatus: (text) => { status.textContent = text ? 'Loading…' : ''; },
    onAbort: (what) => showError('Game', 'The game stopped: ' + what),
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
