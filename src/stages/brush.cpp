/*
 * Keeps the paint colour in the material itself, so OnDisable can undo SetColor from the copy
 * OnEnable took.
 */
#include "stages/brush.h"

#include "platform/render/material.h"

namespace sw {

Color Brush::GetColor() const { return _colorMaterial ? _colorMaterial->GetColor("_Color") : _defaultColor; }

// Without a material the colour is dropped.
void Brush::SetColor(const Color& color) {
  if (_colorMaterial) _colorMaterial->SetColor("_Color", color);
}

void Brush::OnEnable() {
  if (_colorMaterial) _defaultColor = _colorMaterial->GetColor("_Color");
}

void Brush::OnDisable() {
  if (_colorMaterial) _colorMaterial->SetColor("_Color", _defaultColor);
}

}  // namespace sw
