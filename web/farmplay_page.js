// What the game tells its page (frontend/web_page.h). The page's handlers are optional. What the
// page and this code share on Module is named in quotes, which the minifier leaves as they are.
mergeInto(LibraryManager.library, {
  farm_web_mark: function (name) {
    performance.mark(UTF8ToString(name));
  },
  farm_web_frame_shown: function () {
    if (Module['farmFirstFrameShown']) return;
    Module['farmFirstFrameShown'] = true;
    if (Module['onFarmFirstFrame']) Module['onFarmFirstFrame']();
  },
  farm_web_quit: function () {
    Module['farmGame'] = 0;  // gone with the loop
    if (Module['onFarmQuit']) Module['onFarmQuit']();
  },
  farm_web_fresh_canvas: function () {
    var old = Module['canvas'];
    var fresh = old.cloneNode(false);
    old.parentNode.replaceChild(fresh, old);
    Module['canvas'] = fresh;
  },
  // A frame of the software renderer onto the canvas, its pixels already opaque. SDL's own
  // present would make a 2D context of its own, whose memory the first frame then waits for;
  // this one the page made ahead (web/shell.html).
  farm_web_put_frame: function (pixels, width, height) {
    var canvas = Module['canvas'];
    if (Module['farmFrameCanvas'] !== canvas) {
      Module['farmFrameCanvas'] = canvas;
      // Held in memory, not on the GPU, and opaque: putting pixels into it is then a copy. (The
      // page may have made it so already.)
      Module['ctx'] = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module['ctx'].putImageData(new ImageData(bytes, width, height), 0, 0);
  },
  farm_web_later_files_in: function () {
    return Module['farmLaterFilesIn'] ? 1 : 0;
  },
  farm_web_attach: function (game) {
    Module['farmGame'] = game;
  },

  // A hidden page (the screen off, another app in front) neither draws nor sounds nor counts the
  // game's time: the loop and the sound stop, and come back as they were once it is shown.
  $farmPageLife: {
    watching: false,
    hiddenMs: 0,         // all the time the page was hidden, up to hiddenSince
    hiddenSince: null,   // performance.now() when it was hidden; null while shown
    loopStopped: false,  // the loop was running when the page was hidden
    soundStopped: false, // so was the sound
  },
  farm_web_watch_page__deps: ['$farmPageLife', '$Browser'],
  farm_web_watch_page: function () {
    var life = farmPageLife;
    if (life.watching) return;
    life.watching = true;
    var audio = function () { return Module['SDL2'] && Module['SDL2']['audioContext']; };
    var hide = function () {
      if (life.hiddenSince !== null) return;
      life.hiddenSince = performance.now();
      if (Browser.mainLoop.func) {
        Browser.mainLoop.pause();
        life.loopStopped = true;
      }
      var context = audio();
      if (context && context.state === 'running') {
        context.suspend();
        life.soundStopped = true;
      }
    };
    var show = function () {
      if (life.hiddenSince === null) return;
      life.hiddenMs += performance.now() - life.hiddenSince;
      life.hiddenSince = null;
      if (life.soundStopped) {
        life.soundStopped = false;
        var context = audio();
        if (context) context.resume();
      }
      // The game may have quit meanwhile (its loop is gone then).
      if (life.loopStopped) {
        life.loopStopped = false;
        if (Browser.mainLoop.func) Browser.mainLoop.resume();
      }
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') hide(); else show();
    });
    if (document.visibilityState === 'hidden') hide();
  },
  farm_web_shown_seconds__deps: ['$farmPageLife'],
  farm_web_shown_seconds: function () {
    var life = farmPageLife;
    var now = performance.now();
    var hidden = life.hiddenMs + (life.hiddenSince === null ? 0 : now - life.hiddenSince);
    return (now - hidden) / 1000;
  },
});
