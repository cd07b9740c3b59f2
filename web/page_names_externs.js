/**
 * @fileoverview What the page (web/shell.html), its tests and the game's own JavaScript read of
 * what SDL's JavaScript makes: kept as written where the minifier renames everything else.
 * @externs
 */

/** @const */
var farmSharedNames = {};
/** SDL's audio context (Module['SDL2'].audioContext), which a hidden page suspends. */
farmSharedNames.audioContext;
/** The canvas's 2D context, which the page asks of Module once the first frame is put. */
farmSharedNames.ctx;
/** The browser tests ask the game's file system (Module['FS']) whether a file has come. */
farmSharedNames.analyzePath;
farmSharedNames.exists;
