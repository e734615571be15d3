#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class Runtime;
struct PictureWords;

// Draws the words of a picture (Sprite::words) over every Image that shows it, in the player's
// language (AssetDatabase::languageVariant): a first child "words" of the image's object, whose
// Text is placed on the words' box of the picture and set at the words' size (in the picture's
// pixels: a picture shown at half its design size shows its words at half their size), smaller
// where the words need it to fit the box. This component marks that child and remembers what it was laid
// out for; the text is laid out again when the picture, the language or the box's size changes,
// and hidden when the picture has no words.
//
// Being a real Text, the words are drawn, measured and checked like any other label. The pass
// runs every frame after the updates and before anything is drawn (a picture swapped in an
// update never shows the old words), and at once through Refresh.
class ImageWords : public Component {
  RR_COMPONENT(ImageWords)
public:
  static constexpr const char* kChildName = "words";

  // Registers the per-frame pass with `rt` (once; later calls do nothing). Every Image does so as
  // it is enabled.
  static void Install(Runtime& rt);
  // Brings the words of every image below the running roots up to date now.
  static void Refresh(Runtime& rt);

private:
  friend struct ImageWordsSync;
  // What the text was last laid out for. Not fields: a clone starts afresh and lays itself out.
  const PictureWords* m_words = nullptr;
  std::string m_language;
  Vector2 m_box{-1, -1};
};

}  // namespace engine
