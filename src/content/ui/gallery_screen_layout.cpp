#include "content/ui/screens.h"

#include "content/ui/card_screen.h"
#include "meta/gallery_screen.h"

namespace sw {

GUIScreen* BuildGalleryScreen(Transform* canvas) {
  Button* back = nullptr;
  GameObject* root =
      CardScreen(canvas, "GalleryScreen", "GALLERY", "Every spool you finish gets its place in these rooms.", &back);
  back->gameObject()->SetName("BackButton");
  auto* screen = root->AddComponent<GalleryScreen>();
  screen->_backButton = back->SelfRef(back);
  return screen;
}

}  // namespace sw
