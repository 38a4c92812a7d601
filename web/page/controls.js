// controls.js: the page's model of the controls: the game's keys and practice's, the names of
// keyboard keys and pad controls as the program's controls file writes them, the player's
// stored choice checked, and the controls file written for a choice. Joined ahead of page.js
// into the site's one page script (web/wasm/CMakeLists.txt), after the program's own tables
// (ProgramControls, written by the build); page.js takes it as GameControls.
'use strict';

const GameControls = (function () {
  // The game's keys: what each does and its touch button (a symbol and a word); the gamepad
  // control each has by default comes from the program's own default layout.
  const WORDS = {
    D: { what: 'walk right', symbol: '▶', word: 'walk' },
    A: { what: 'walk left', symbol: '◀', word: 'walk' },
    W: { what: 'face right', symbol: '▷', word: 'face' },
    S: { what: 'face left', symbol: '◁', word: 'face' },
    E: { what: 'climb a ledge on the right, standing under its edge', symbol: '⬈', word: 'climb' },
    Q: { what: 'climb a ledge on the left, standing under its edge', symbol: '⬉', word: 'climb' },
    F: { what: 'kill the enemy at close range', symbol: '✖', word: 'knife' },
  };
  // Practice's own keys, by what the window keeps them for: the window's keys, never the game's,
  // and only with the Practice switch on (the program's --practice).
  const PRACTICE_WORDS = {
    rewind: { what: 'go back in time while held', symbol: '«', word: 'back' },
    savepoint: { what: 'mark a save point', symbol: '⚑', word: 'mark' },
    return: { what: 'return to the save point', symbol: '↺', word: 'return' },
    clock: { what: 'show or hide the tick clock and the keys held', symbol: '◷', word: 'clock' },
  };
  const KEYS = {};
  for (const key of Object.keys(WORDS)) KEYS[key] = { ...WORDS[key], pad: ProgramControls.defaultPads[key] || 'none' };
  for (const action of Object.keys(PRACTICE_WORDS)) {
    const kept = ProgramControls.keptKeys.find((k) => k.action === action);
    KEYS[kept.name] = { ...PRACTICE_WORDS[action], pad: ProgramControls.defaultPads[kept.name] || 'none', vk: kept.vk,
                        practice: true };
  }
  const ALL_KEYS = Object.keys(KEYS);
  const GAME_KEYS = ALL_KEYS.filter((key) => !KEYS[key].practice);
  const PRACTICE_KEYS = ALL_KEYS.filter((key) => KEYS[key].practice);
  // The gamepad's controls as the panel lists them, by their names in the controls file: the
  // program's controls, in the order and with the words the panel shows them in.
  const PAD_LABELS = [
    ['dpleft', 'D-pad left'], ['dpright', 'D-pad right'], ['dpup', 'D-pad up'], ['dpdown', 'D-pad down'],
    ['a', 'A (bottom)'], ['b', 'B (right)'], ['x', 'X (left)'], ['y', 'Y (top)'],
    ['leftshoulder', 'Left shoulder'], ['rightshoulder', 'Right shoulder'],
    ['lefttrigger', 'Left trigger'], ['righttrigger', 'Right trigger'],
    ['leftx-', 'Left stick left'], ['leftx+', 'Left stick right'], ['lefty-', 'Left stick up'], ['lefty+', 'Left stick down'],
    ['rightx-', 'Right stick left'], ['rightx+', 'Right stick right'], ['righty-', 'Right stick up'],
    ['righty+', 'Right stick down'], ['leftstick', 'Left stick press'], ['rightstick', 'Right stick press'],
    ['back', 'Back'], ['start', 'Start'], ['guide', 'Guide'],
  ];
  const labelled = new Map(PAD_LABELS);
  const PAD_CONTROLS = [
    ['none', '—'],
    ...PAD_LABELS.filter(([name]) => ProgramControls.padControls.includes(name)),
    ...ProgramControls.padControls.filter((name) => !labelled.has(name)).map((name) => [name, name]),
  ];
  const PAD_NAMES = new Map(PAD_CONTROLS);


  // A key's name in the controls file (runtime/input/bindings.cpp) for a browser key event, giving what
  // the program would make of the key: letters by their label, other keys by their place.
  const CODE_NAMES = {
    Backspace: 'Backspace', Tab: 'Tab', Enter: 'Enter', NumpadEnter: 'Enter', ShiftLeft: 'Shift', ShiftRight: 'Shift',
    ControlLeft: 'Ctrl', ControlRight: 'Ctrl', AltLeft: 'Alt', AltRight: 'Alt', Pause: 'Pause', CapsLock: 'CapsLock',
    Space: 'Space', PageUp: 'PageUp', PageDown: 'PageDown', End: 'End', Home: 'Home', ArrowLeft: 'Left',
    ArrowUp: 'Up', ArrowRight: 'Right', ArrowDown: 'Down', PrintScreen: 'PrintScreen', Insert: 'Insert',
    Delete: 'Delete', MetaLeft: 'LeftWindows', MetaRight: 'RightWindows', ContextMenu: 'Menu',
    NumpadMultiply: 'NumpadMultiply', NumpadAdd: 'NumpadAdd', NumpadSubtract: 'NumpadSubtract',
    NumpadDivide: 'NumpadDivide', NumLock: 'NumLock', ScrollLock: 'ScrollLock',
  };
  // The keypad's digits without Num Lock: the editing keys.
  const KEYPAD_EDITING = ['Insert', 'End', 'Down', 'PageDown', 'Left', 'Clear', 'Right', 'Home', 'Up', 'PageUp'];
  const PUNCTUATION = {
    ';': 'Semicolon', '=': 'Equals', ',': 'Comma', '-': 'Minus', '.': 'Period', '/': 'Slash', '`': 'Grave',
    '[': 'LeftBracket', '\\': 'Backslash', ']': 'RightBracket', "'": 'Apostrophe',
  };
  const PLACES = {
    Semicolon: 'Semicolon', Equal: 'Equals', Comma: 'Comma', Minus: 'Minus', Period: 'Period', Slash: 'Slash',
    Backquote: 'Grave', BracketLeft: 'LeftBracket', Backslash: 'Backslash', BracketRight: 'RightBracket',
    Quote: 'Apostrophe', IntlBackslash: 'NonUSBackslash',
  };
  function keyName(e) {
    const code = e.code || '';
    let m;
    if ((m = /^F(\d\d?)$/.exec(code)) && +m[1] >= 1 && +m[1] <= 24) return code;
    if ((m = /^Numpad(\d)$/.exec(code))) return /^\d$/.test(e.key) ? code : KEYPAD_EDITING[+m[1]];
    if (code === 'NumpadDecimal') return e.key === 'Delete' ? 'Delete' : code;
    if (CODE_NAMES[code]) return CODE_NAMES[code];
    if (/^[a-z]$/i.test(e.key)) return e.key.toUpperCase();
    if (/^\d$/.test(e.key)) return e.key;
    if ((m = /^Digit(\d)$/.exec(code))) return m[1];
    if (PUNCTUATION[e.key]) return PUNCTUATION[e.key];
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1];
    return PLACES[code] || null;
  }
  const SHOWN_KEYS = { Left: '←', Right: '→', Up: '↑', Down: '↓' };

  // `toggles`: the game keys set to tap instead of hold (one press holds, the next lets go).
  function defaultControls() {
    const controls = { keys: {}, pads: {}, toggles: {} };
    for (const key of ALL_KEYS) { controls.keys[key] = key; controls.pads[key] = KEYS[key].pad; }
    return controls;
  }
  // A keyboard key the program keeps for practice can't give a game key there.
  const keptForPractice = (practising, key, input) =>
    practising && !KEYS[key].practice && PRACTICE_KEYS.includes(input);
  // Every name keyName() can give: the keys the panel offers.
  const KEY_NAMES = new Set([
    ...Object.values(CODE_NAMES), ...KEYPAD_EDITING, ...Object.values(PUNCTUATION), ...Object.values(PLACES),
    ...Array.from({ length: 24 }, (_, i) => 'F' + (i + 1)), ...Array.from({ length: 10 }, (_, i) => 'Numpad' + i),
    'NumpadDecimal', ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',
  ]);
  // The keys the window always keeps for itself (full screen, the screenshot): a controls file
  // can't give them a game key. keptUse says what one is kept for, or null for a key the
  // player may choose (`practising`: practice's keys are kept too, for every game key).
  const PAGE_KEYS = new Set(ProgramControls.keptKeys.filter((k) => k.when === 'always' && k.reservedAs).map((k) => k.name));
  function keptUse(practising, key, input) {
    const kept = ProgramControls.keptKeys.find((k) => k.name === input && k.reservedAs &&
      (k.when === 'always' || (k.when === 'practice' && practising)));
    if (!kept || (kept.when === 'practice' && !keptForPractice(practising, key, input))) return null;
    return kept.reservedAs;
  }

  // The stored choice (`text`, as kept), each entry checked: an unknown key, one of the page's
  // own keys, a key or pad control given to two game keys, keeps that game key's default, and
  // while practising (`practising`) so does a practice key given to a game key. What was dropped
  // is said once, in the panel (`dropped`).
  function loadControls(text, practising, dropped) {
    const controls = defaultControls();
    let saved = null;
    try { saved = JSON.parse(text); } catch (e) { saved = null; }
    if (!saved || typeof saved !== 'object') return controls;
    const fromStore = { keys: new Set(), pads: new Set() };
    for (const key of ALL_KEYS) {
      const k = saved.keys && saved.keys[key], p = saved.pads && saved.pads[key];
      if (k !== undefined && k !== key) {
        if (typeof k === 'string' && KEY_NAMES.has(k) && !PAGE_KEYS.has(k) && !keptForPractice(practising, key, k)) {
          controls.keys[key] = k;
          fromStore.keys.add(key);
        } else {
          dropped.push(`${typeof k === 'string' ? k.slice(0, 20) : 'a bad entry'} for ${KEYS[key].what}`);
        }
      }
      if (p !== undefined && p !== KEYS[key].pad) {
        if (typeof p === 'string' && PAD_NAMES.has(p)) {
          controls.pads[key] = p;
          fromStore.pads.add(key);
        } else {
          dropped.push(`pad control ${typeof p === 'string' ? p.slice(0, 20) : 'a bad entry'} for ${KEYS[key].what}`);
        }
      }
    }
    const toggles = saved.toggles && typeof saved.toggles === 'object' ? saved.toggles : {};
    for (const key of Object.keys(toggles)) {
      if (GAME_KEYS.includes(key) && toggles[key] === true) controls.toggles[key] = true;
      else dropped.push(`tapping for ${GAME_KEYS.includes(key) ? KEYS[key].what : String(key).slice(0, 20)}`);
    }
    // One input for two game keys: the later stored one goes back to its default, until none
    // is shared (the defaults share none).
    for (const kind of ['keys', 'pads']) {
      for (let again = true; again;) {
        again = false;
        const owner = new Map();
        for (const key of ALL_KEYS) {
          const input = controls[kind][key];
          if (kind === 'pads' && input === 'none') continue;
          const first = owner.get(input);
          if (first === undefined) { owner.set(input, key); continue; }
          const back = fromStore[kind].has(key) ? key : first;
          dropped.push(`${kind === 'pads' ? 'pad control ' : ''}${input} for ${KEYS[back].what}, which ` +
                       `${KEYS[back === key ? first : key].what} has`);
          controls[kind][back] = kind === 'keys' ? back : KEYS[back].pad;
          fromStore[kind].delete(back);
          again = true;
          break;
        }
      }
    }
    return controls;
  }


  // The controls file for the choice: each game key comes from its chosen keyboard key alone
  // (a letter chosen for nothing gives nothing) and from its chosen pad control; the left
  // stick walks as well, as by default, unless chosen for something.
  // Practice's keys are written only while practising: without --practice they would be keys
  // of the game's. Their own keyboard keys always keep working: the program keeps them.
  function controlsText(c, practising) {
    const lines = ['# The controls chosen on the page.'];
    const keys = practising ? ALL_KEYS : GAME_KEYS;
    const keysChosen = new Set(keys.map((key) => c.keys[key]));
    for (const key of keys) if (c.keys[key] !== key) lines.push(`key ${c.keys[key]} = ${key}`);
    for (const key of GAME_KEYS) if (!keysChosen.has(key)) lines.push(`key ${key} = none`);
    const padsChosen = new Set(keys.map((key) => c.pads[key]));
    for (const key of keys) if (KEYS[key].pad !== 'none' && !padsChosen.has(KEYS[key].pad)) lines.push(`pad ${KEYS[key].pad} = none`);
    for (const key of keys) if (c.pads[key] !== 'none') lines.push(`pad ${c.pads[key]} = ${key}`);
    for (const key of GAME_KEYS) if (c.toggles[key]) lines.push(`toggle ${key}`);
    return lines.join('\n') + '\n';
  }

  return { KEYS, ALL_KEYS, PRACTICE_KEYS, PAD_CONTROLS, SHOWN_KEYS, keyName, defaultControls, keptForPractice, keptUse, loadControls,
           controlsText };
})();
