/*
 * Keeps a label equal to the saved soft currency and shows its view on the listed screens alone.
 */
#include "ui/gui_soft_currency_counter.h"

#include "gui/gui_manager.h"
#include "model/saves/saves.h"

#include <algorithm>

namespace sw {

void GUISoftCurrencyCounter::Awake() {
  SetLabel(Saves::SoftCurrency().Value());
  // The line above fills in the present balance; this listener takes over for later changes.
  ListenUntilDestroyed(Saves::SoftCurrency().OnValueChanged, [this](std::int32_t v) { SetLabel(v); });
  // Without a view the counter switches off its own object, so this listener must outlive being
  // disabled to switch it on again.
  ListenUntilDestroyed(GUIManager::OnCurrentChanged, [this](ScreenTypes type) {
    const bool shown = std::find(_screensWithMoney.begin(), _screensWithMoney.end(), type) != _screensWithMoney.end();
    if (GameObject* view = _view.Get())
      view->SetActive(shown);
    else
      gameObject()->SetActive(shown);
  });
}

void GUISoftCurrencyCounter::SetLabel(int value) {
  if (Text* t = _softCurrencyLabel.Get()) t->SetText(std::to_string(value));
}

}  // namespace sw
