#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The collection's part of the QA report: the record count and, per record in collection order,
/// its name, level, score, stars, thread skin and decoration count. Null without the storage.
nlohmann::json CollectionReport();
/// The gallery's part: the room on display and the room count, whether a swap runs, the labels
/// shown (name, text, stars, screen centre in pixels), the room dots shown (true for the current
/// room) and whether the empty-collection line shows. Null while the rooms are not loaded.
nlohmann::json GalleryReport();

/// True while the gallery's rooms slide.
bool IsGalleryBusy();

}  // namespace sw
