// Where each options item takes the pointer: the menu finds the item under
// the mouse with these and the drawing marks the hovered one with them, so
// the highlight always covers exactly what a click would hit.
#pragma once

#include "core/names.h"

namespace vx {

enum class ItemSide : uint8_t { Always, Host, OnePlayer };

struct ItemArea {
    Item name;
    int x0, x1, y0, y1;  // exclusive bounds
    ItemSide side;       // which side of the game the item takes the pointer on
};

// Tested in this order; a later match replaces an earlier one.
inline constexpr ItemArea kItemAreas[] = {
    {item::Start, 330, 493, 537, 582, ItemSide::Always},
    {item::Fading, 68, 295, 451, 482, ItemSide::Always},
    {item::Borderline, 438, 765, 450, 482, ItemSide::Always},
    {item::Modea, 100, 261, 307, 339, ItemSide::Host},
    {item::Modeb, 325, 485, 307, 339, ItemSide::OnePlayer},
    {item::Level, 21, 158, 374, 405, ItemSide::OnePlayer},
    {item::Modec, 551, 709, 307, 339, ItemSide::Host},
    {item::High, 238, 361, 374, 405, ItemSide::Always},
    {item::Music, 635, 790, 374, 405, ItemSide::Always},
    {item::Gfxset, 419, 596, 374, 405, ItemSide::Always},
    {item::Iup, 17, 326, 119, 147, ItemSide::Always},
    {item::Idown, 17, 390, 160, 188, ItemSide::Always},
    {item::Ileft, 17, 358, 199, 228, ItemSide::Always},
    {item::Iright, 17, 385, 240, 269, ItemSide::Always},
    {item::Iturnleft, 417, 754, 119, 147, ItemSide::Always},
    {item::Iturnright, 417, 780, 160, 188, ItemSide::Always},
    {item::Ipause, 417, 679, 199, 228, ItemSide::Always},
    {item::Inext, 417, 657, 240, 269, ItemSide::Always},
};

// The item's area, nullptr for item::None.
inline const ItemArea* AreaOf(Item name) {
    for (const ItemArea& a : kItemAreas)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace vx
