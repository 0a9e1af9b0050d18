// SDL's browser back end calls two helpers of Emscripten's own (resuming the sound on the first
// touch or click, and calling back into the game), which Emscripten's packaged SDL pulls in for
// itself. This library pulls them in for the SDL that tools/setup-web builds.
mergeInto(LibraryManager.library, {
  rr_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  rr_sdl_helpers: function() {},
});
