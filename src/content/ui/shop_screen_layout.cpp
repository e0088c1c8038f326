#include "content/ui/screens.h"

#include "content/ui/card_screen.h"
#include "meta/shop_screen.h"

namespace sw {

GUIScreen* BuildShopScreen(Transform* canvas) {
  Button* close = nullptr;
  GameObject* root =
      CardScreen(canvas, "ShopScreen", "SHOP", "New spools, threads and brushes are on their way.", &close);
  auto* screen = root->AddComponent<ShopScreen>();
  screen->_closeButton = close->SelfRef(close);
  return screen;
}

}  // namespace sw
