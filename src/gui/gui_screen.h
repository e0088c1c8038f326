#pragma once
#include "model/idata.h"
#include "model/screen_types.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

#include <memory>

namespace sw {

/// Base of every full-screen panel. Showing a screen activates its object; hiding deactivates it.
class GUIScreen : public Component {
 public:
  ScreenTypes ScreenType() const { return _screenType; }
  void SetScreenType(ScreenTypes t) { _screenType = t; }
  /// Called after the screen's own become-active steps. The base ignores the data.
  virtual void Show(std::shared_ptr<IData> data) {}
  /// The button that leaves this screen the way the player came (close, back), pressed when the
  /// player asks to go back; none on screens that are a way home themselves.
  virtual Button* BackButton() const { return nullptr; }

 protected:
  ScreenTypes _screenType = ScreenTypes::None;
};

}  // namespace sw
