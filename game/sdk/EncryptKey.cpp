/*
 * Holds the build's key in one string, made on the first call and returned by reference after
 * that.
 */
#include "game/sdk/EncryptKey.h"

#ifndef RR_ENCRYPT_KEY
#error "RR_ENCRYPT_KEY must be defined for this file by the build (the CMake cache setting of the same name)"
#endif

namespace TQPluginSDK {

const std::string& ConfigEncryptKey() {
  static const std::string key = RR_ENCRYPT_KEY;
  return key;
}

}  // namespace TQPluginSDK
