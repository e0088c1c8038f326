#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The shop screen's part of the QA report: the open tab, its page and pages, the cells on
/// display, the price, the buy control and the roulette. Null while the shop is not on screen.
nlohmann::json ShopReport();
/// The shop preview's pieces: the ids of the spool body, thread skin and brush on display. Null
/// without the shop scene.
nlohmann::json PreviewReport();
/// Both, as the report's keys "shop" and "preview".
void AddShopReport(nlohmann::json& report);

}  // namespace sw
