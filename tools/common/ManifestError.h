#pragma once
#include <stdexcept>
#include <string>

namespace rrtools {

// A mistake in a manifest. The message names the entry and the field, so the author can fix it
// from the build log alone.
class ManifestError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace rrtools
