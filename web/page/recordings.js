// recordings.js: the page's recordings: the session saved as a script at any moment, a recording
// opened (by the file picker, or dropped on the picture) and watched with the transport's buttons
// and keys, taken over by touch too, and the game's speed, kept like the other settings. Joined
// ahead of page.js into the site's page script (web/wasm/CMakeLists.txt); page.js takes it as
// GameRecordings.
'use strict';

const GameRecordings = (function () {
  // The program's files for them, in its file system.
  const SESSION = '/home/web_user/session.script';  // the session, recorded as it goes
  const WATCHED = '/home/web_user/watched.script';  // a recording being watched
  const OPENED = '/home/web_user/opened.script';    // a recording the player chose, being checked
  const STORED_WATCH = 'game-level.watch', STORED_SPEED = 'game-level.speed';
  // The most a recording opened here may be: the page keeps it while it starts again to watch it.
  const MAX_BYTES = 4 * 1024 * 1024;
  const SPEEDS = ProgramControls.playSpeeds;
  const PRACTICE_LINE = /^[ \t]*(rewind|savepoint|return)\b/m;
  // The transport's buttons, by the action of the key the window keeps for each while watching
  // (ProgramControls.keptKeys, the program's own table): their label and what they do.
  const TRANSPORT = [
    ['watchstart', '|◀', 'to the start'], ['watchback', '◀◀', 'back while held'], ['watchpause', 'Pause', 'pause or go on'],
    ['watchstep', 'Step', 'a tick on, paused'], ['watchslower', 'Slower', 'slower'], ['watchfaster', 'Faster', 'faster'],
    ['watchend', '▶|', 'to the end'], ['takeover', 'Take over', 'take over from here'],
  ];

  // What the program is started with for the recordings: the session recorded, a recording to
  // watch (kept by the page while it started again), the speed chosen. `stored` is the page's
  // settings; `practising` whether the Practice switch is on.
  function programStart(stored, practising) {
    const args = ['--record', SESSION];
    let watch = null;
    try { watch = JSON.parse(sessionStorage.getItem(STORED_WATCH) || 'null'); } catch (e) { watch = null; }
    try { sessionStorage.removeItem(STORED_WATCH); } catch (e) { /* nothing kept */ }
    if (watch && typeof watch.text === 'string') {
      args.push('--playback', WATCHED);
      if (!practising && PRACTICE_LINE.test(watch.text)) args.push('--practice');
    }
    const speed = Number(stored.get(STORED_SPEED));
    if (SPEEDS.includes(speed) && speed !== 100) args.push('--speed', String(speed));
    return {
      args,
      watching: !!(watch && typeof watch.text === 'string'),
      name: watch && typeof watch.name === 'string' ? watch.name : '',
      // Before the program starts: the recording in its place.
      prepare(FS) {
        FS.mkdirTree('/home/web_user');
        if (watch && typeof watch.text === 'string') FS.writeFile(WATCHED, watch.text);
      },
    };
  }

  // The controls of the side panel and the transport. `$` finds an element; `module` is the
  // program (its calls wait until `isRunning`); `program` its name; `say` shows a word in the
  // panel; `restart` loads the page again.
  function attach({ $, stored, module, program, say, restart, isRunning }) {
    // The speed: kept, the program started again at it.
    const speed = $('speed');
    const chosen = Number(stored.get(STORED_SPEED));
    for (const percent of SPEEDS) speed.add(new Option(percent + ' %', String(percent)));
    speed.value = String(SPEEDS.includes(chosen) ? chosen : 100);
    speed.addEventListener('change', () => {
      if (speed.value === '100') stored.remove(STORED_SPEED);
      else stored.set(STORED_SPEED, speed.value);
      restart();
    });

    // The session so far, as a script: its name says the program and the moment.
    $('record-save').addEventListener('click', (e) => {
      e.currentTarget.blur();
      let bytes = null;
      try { bytes = module.FS.readFile(SESSION); } catch (error) { bytes = null; }
      if (!bytes || !bytes.length) {
        say('Nothing is recorded yet: the recording starts with the first key or tick.');
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      const stamp = new Date().toISOString().slice(0, 19).replace(/[:T]/g, '-');
      link.download = `${program}-${stamp}.script`;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      say(`Saved the session as ${link.download}.`);
    });

    // A recording chosen: checked by the program's own reader, then watched from its start.
    async function open(file) {
      if (!file) return;
      if (file.size > MAX_BYTES) {
        say(`${file.name} is too large to open here (${file.size} bytes; a recording is at most ${MAX_BYTES}).`);
        return;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (!isRunning()) {
        say(`${file.name} can be opened once the game runs.`);
        return;
      }
      module.FS.writeFile(OPENED, bytes);
      const name = module.allocateUTF8(OPENED);
      const refusal = module.UTF8ToString(module._game_refusal_to_watch(name));
      module._free(name);
      try { module.FS.unlink(OPENED); } catch (error) { /* gone already */ }
      if (refusal) {
        say(`${file.name} can't be watched: ${refusal.split(OPENED).join(file.name)}.`);
        return;
      }
      const text = new TextDecoder().decode(bytes);
      try {
        sessionStorage.setItem(STORED_WATCH, JSON.stringify({ name: file.name, text }));
      } catch (error) {
        say(`${file.name} is too large to open here.`);
        return;
      }
      restart();
    }
    const picker = $('record-file');
    $('record-open').addEventListener('click', (e) => {
      e.currentTarget.blur();
      picker.click();
    });
    picker.addEventListener('change', () => {
      const file = picker.files && picker.files[0];
      picker.value = '';
      open(file);
    });
    const screen = $('screen');
    screen.addEventListener('dragover', (e) => { e.preventDefault(); });
    screen.addEventListener('drop', (e) => {
      e.preventDefault();
      open(e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0]);
    });

    // The transport's buttons, each the touch button of the key the window keeps for it: held
    // down while the pointer is (back while held), and let go when it leaves.
    const bar = $('transport');
    for (const [action, symbol, what] of TRANSPORT) {
      const kept = ProgramControls.keptKeys.find((k) => k.action === action && k.when === 'watching');
      if (!kept) continue;
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'transport-button';
      button.dataset.action = action;
      button.textContent = symbol;
      button.title = `${what} (${kept.name})`;
      button.setAttribute('aria-label', what);
      let down = false;
      const send = (pressed) => {
        if (down === pressed) return;
        down = pressed;
        if (isRunning()) module._game_touch_button(kept.vk, pressed ? 1 : 0);
      };
      button.addEventListener('pointerdown', (e) => { e.preventDefault(); send(true); });
      for (const type of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(type, () => send(false));
      button.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') e.stopPropagation(); });
      bar.appendChild(button);
    }
  }

  // The transport shown while a recording is watched, with the recording's name.
  function showWatching($, watching, name) {
    $('transport').hidden = !watching;
    $('transport-name').textContent = watching && name ? `Watching ${name}` : '';
  }

  return { programStart, attach, showWatching };
})();
