#pragma once
// The key of the encrypted plug-in configuration assets. It is a build setting (RR_ENCRYPT_KEY),
// compiled into exactly one translation unit; the build's encryption tool links the same unit, so
// the assets it writes always open with the key the game carries. Never log it.
#include <string>

namespace TQPluginSDK {
const std::string& ConfigEncryptKey();
}
