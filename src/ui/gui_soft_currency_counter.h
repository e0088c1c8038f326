#pragma once
// The balance in the top bar of the screens that deal in money. It hides itself on the others and
// keeps listening while hidden, so it is right the moment it shows again.
#include "model/screen_types.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

#include <vector>

namespace sw {

class GUISoftCurrencyCounter : public Component {
 public:
  // Authored in the layout.
  Ref<Text> _softCurrencyLabel;
  std::vector<ScreenTypes> _screensWithMoney;
  /// What shows and hides; the counter itself stays active so it keeps listening. None: the
  /// counter's own object.
  Ref<GameObject> _view;

 protected:
  void Awake() override;

 private:
  void SetLabel(int value);
};

}  // namespace sw
