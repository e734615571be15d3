#pragma once
// Settings fixed by the build. Each one can be replaced with a compile definition of the same
// name (for a store build: -DRR_ANDROID_FAVO_URL="\"market://details?id=...\""); the values here
// are the defaults of a development build.

// Prefix of another game of the maker; the game's package name is appended.
#ifndef RR_ANDROID_OTHER_URL
#define RR_ANDROID_OTHER_URL "market://details?id="
#endif

// The maker's list of games in the store.
#ifndef RR_ANDROID_MORE_URL
#define RR_ANDROID_MORE_URL "market://search?q=pub:Tanquil"
#endif

// This game's own store page, for rating.
#ifndef RR_ANDROID_FAVO_URL
#define RR_ANDROID_FAVO_URL "market://details?id=com.tanquil.remoteriddles"
#endif
