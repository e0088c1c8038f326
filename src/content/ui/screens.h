#pragma once
#include "platform/core/object.h"

#include <vector>

namespace sw {

class GUIScreen;

using ScreenBuilder = GUIScreen* (*)(Transform* canvas);
/// The builders of every screen of the general scene, in the order the screen manager lists them.
const std::vector<ScreenBuilder>& ScreenBuilders();
/// Every screen of the general scene, in the order the screen manager lists them.
std::vector<GUIScreen*> BuildScreens(Transform* canvas);
/// The full-screen cover above everything; it also catches every touch while it is up.
GameObject* BuildTransitionCover(Transform* canvas);
/// The once-a-run notice that progress will not be kept, above the cover.
GameObject* BuildProgressNotice(Transform* canvas);

GUIScreen* BuildMainScreen(Transform* canvas);
GUIScreen* BuildGameScreen(Transform* canvas);
GUIScreen* BuildSettingsScreen(Transform* canvas);
GUIScreen* BuildGalleryScreen(Transform* canvas);
GUIScreen* BuildShopScreen(Transform* canvas);
GUIScreen* BuildRateUsScreen(Transform* canvas);
GUIScreen* BuildResultScreen(Transform* canvas);
/// The balance in the top bar of the screens that deal in money.
GameObject* BuildSoftCurrencyCounter(Transform* canvas);
/// The popup that says why a rewarded video was not shown, above the screens.
GameObject* BuildSystemMessage(Transform* canvas);

}  // namespace sw
