// The bars the options screen draws its items on. A bar holds its item's
// pointing area with room around the text, and the bars of one column or
// row share their width, so that the column ends in one straight edge
// whatever each item's area is. The picture generator paints the bars and
// the drawing rings the hovered one, both from here.
#pragma once

#include <algorithm>

#include "core/option_areas.h"

namespace vx {

struct Bar {
    int x0, x1, y0, y1;  // exclusive on the right and bottom
};

inline constexpr int kBarRadius = 6;

// Every bar of a group spans the group's widest area, plus the margins.
inline Bar BarOf(Item name) {
    const ItemArea* a = AreaOf(name);
    if (a == nullptr) return {0, 0, 0, 0};
    int x0 = a->x0, x1 = a->x1;
    auto span = [&](std::initializer_list<Item> group) {
        if (std::find(group.begin(), group.end(), name) == group.end()) return;
        int widest = 0;
        for (Item i : group) widest = std::max(widest, AreaOf(i)->x1 - AreaOf(i)->x0);
        x1 = std::max(x1, x0 + widest);
    };
    span({item::Iup, item::Idown, item::Ileft, item::Iright});
    span({item::Iturnleft, item::Iturnright, item::Ipause, item::Inext});
    span({item::Modea, item::Modeb, item::Modec});
    span({item::Fading, item::Borderline});
    return {x0 - 6, std::min(x1 + 6, 794), a->y0 - 2, a->y1 + 2};
}

}  // namespace vx
