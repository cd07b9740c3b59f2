// What the game tells its page (frontend/web_page.h). The page's handlers are optional.
mergeInto(LibraryManager.library, {
  farm_web_mark: function (name) {
    performance.mark(UTF8ToString(name));
  },
  farm_web_frame_shown: function () {
    if (Module.farmFirstFrameShown) return;
    Module.farmFirstFrameShown = true;
    if (Module.onFarmFirstFrame) Module.onFarmFirstFrame();
  },
  farm_web_quit: function () {
    Module.farmGame = 0;  // gone with the loop
    if (Module.onFarmQuit) Module.onFarmQuit();
  },
  farm_web_fresh_canvas: function () {
    var old = Module.canvas;
    var fresh = old.cloneNode(false);
    old.parentNode.replaceChild(fresh, old);
    Module.canvas = fresh;
  },
  farm_web_attach: function (game) {
    Module.farmGame = game;
  },
});
