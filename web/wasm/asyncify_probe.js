// web/wasm/asyncify_probe.js: linked (--pre-js) into the probe build of web/wasm/asyncify_list.sh
// only: at each sleep, prints the wasm functions on the stack once for each distinct stack, so
// that the list of functions Asyncify instruments can be taken from real runs.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var seen = {};
  var handleSleep = Asyncify.handleSleep;
  Asyncify.handleSleep = function (startAsync) {
    // A sleep begins (the same call ends it, once the stack is back).
    if (Asyncify.state === Asyncify.State.Normal) {
      var limit = Error.stackTraceLimit;
      Error.stackTraceLimit = Infinity;
      var stack = new Error().stack;
      Error.stackTraceLimit = limit;
      var names = [];
      stack.split('\n').forEach(function (line) {
        // A wasm frame: "at NAME (URL:wasm-function[INDEX]:OFFSET)", the name as in the names section.
        var frame = /^\s*at (.*) \([^()]*:wasm-function\[\d+\]:[^()]*\)$/.exec(line);
        if (frame) names.push(frame[1]);
      });
      var key = names.join('\n');
      if (!seen[key]) {
        seen[key] = true;
        console.log('asyncify-stack: ' + JSON.stringify(names));
      }
    }
    return handleSleep.apply(this, arguments);
  };
});
