// Parts of emscripten's JavaScript library that SDL's audio and timer code calls by name without
// declaring them; naming them as dependencies here links them in.
mergeInto(LibraryManager.library, {
  rr_web_sdl_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  rr_web_sdl_support: function() {},
});
