/*
 * Supplies the one lock, built on first call, that TQSingleton's accessors share.
 */
#include "game/framework/TQSingleton.h"

namespace Tanquil::detail {

std::recursive_mutex& SingletonMutex() {
  static std::recursive_mutex m;
  return m;
}

}  // namespace Tanquil::detail
