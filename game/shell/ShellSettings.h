#pragma once
// Settings of the shell fixed by the build; each can be replaced with a compile definition of the
// same name. The values here are those of a development build.

// Store package names of the maker's other games; entry i belongs to the button named "i".
#ifndef RR_OTHER_GAME_PACKAGES
#define RR_OTHER_GAME_PACKAGES "com.tanquil.mathriddles", "com.tanquil.brainout", "com.tanquil.hiddencat"
#endif
